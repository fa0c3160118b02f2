// Responses of the filter kinds, the summed curve and the drawing calls of
// the response calculator.
#include "graphs/CurveMaths.h"
#include "graphs/LMyFFTDraw.h"
#include "graphs/Plot.h"
#include "GraphsTestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// Normalised analog section (n2 s^2 + n1 s + n0) / (d2 s^2 + d1 s + d0); the
// bilinear transform with prewarping maps digital frequency f onto the
// analog frequency W = tan(pi f / 96000) / tan(pi f0 / 96000), so the
// digital response at f is the analog magnitude at W.
struct Analog {
  // Coefficients of s^2, s and 1, numerator first; a zero d2 makes a first-order section, and zero
  // numerator terms put the response's zeros at DC or at high W.
  double n2, n1, n0, d2, d1, d0;
};

// Evaluates the section at s = jW and returns the magnitude ratio in dB. At f = f0 the tangent
// ratio is exactly 1; for kind 4 with Q = 0.70710678 that gives num = -1 and den = j/Q, so
// |num|/|den| = Q and the result is 20·log10(0.7071) = -3.01 dB. f0 must lie strictly between 0
// and 48000 for its tangent to be finite and non-zero.
double AnalogDb(const Analog& a, double f, double f0) {
  const double W = std::tan(std::numbers::pi * f / 96000.0) / std::tan(std::numbers::pi * f0 / 96000.0);
  const std::complex<double> s(0.0, W);
  const auto num = a.n2 * s * s + a.n1 * s + a.n0;
  const auto den = a.d2 * s * s + a.d1 * s + a.d0;
  return 20.0 * std::log10(std::abs(num) / std::abs(den));
}

// Exchanging numerator and denominator inverts the magnitude, so every dB value changes sign; this
// is how a negative gain turns a boost into its exact cut.
Analog Swap(const Analog& a) { return {a.d2, a.d1, a.d0, a.n2, a.n1, a.n0}; }

// The analog form of each kind, read off its digital coefficients.
Analog Prototype(int type, double gain, double Q, double S1, double S2) {
  // A is the linear factor of |gain| dB, e.g. 6 dB gives A ≈ 1.995; the sign of gain only chooses
  // between the boost and its Swap.
  const double A = std::pow(10.0, 0.05 * std::fabs(gain));
  const double sA = std::sqrt(A);
  switch (type) {
    case 1: {
      // At W = 1 this reads jA/Q over j/Q, so the corner shows exactly the gain in dB, which
      // FilterAnchors checks.
      const Analog boost{1, A / Q, 1, 1, 1 / Q, 1};
      return gain >= 0 ? boost : Swap(boost);
    }
    case 2: {
      // At W = 0 the ratio is A and it tends to 1 as W grows, so the boost lies below f0.
      const Analog boost{1, sA / Q, A, 1, 1 / Q, 1};
      return gain >= 0 ? boost : Swap(boost);
    }
    case 3: {
      // Mirror of kind 2: the ratio is 1 at W = 0 and tends to A as W grows, so the boost lies
      // above f0.
      const Analog boost{A, sA / Q, 1, 1, 1 / Q, 1};
      return gain >= 0 ? boost : Swap(boost);
    }
    // Kinds 4 and 5 share the denominator s^2 + s/Q + 1; the s^2 numerator here passes high W,
    // while kind 5's constant passes low W.
    case 4: return {1, 0, 0, 1, 1 / Q, 1};
    case 5: return {0, 0, 1, 1, 1 / Q, 1};
    // At W = 1 the denominator is j and the numerator 2j, so the peak is 2, or 6.02 dB.
    case 6: return {0, 2, 0, Q, 1, Q};
    // (1 - s)/(1 + s) has magnitude 1 at every W, so kind 7 draws flat; kinds 8 and 9 are
    // first-order and read -3.01 dB at W = 1.
    case 7: return {0, -1, 1, 0, 1, 1};
    case 8: return {0, 0, 1, 0, 1, 1};
    case 9: return {0, -1, 0, 0, 1, 1};
    // Kinds 11 to 16 take their shape from S1 and S2, not from Q; kind 12 with S1 = √2, for
    // example, gives 1/|j√2| = -3.01 dB at W = 1.
    case 11: return {0, 0, 1, 0, S1, 1};
    case 12: return {0, 0, 1, 1, S1, 1};
    case 13: return {0, 0, 1, S2, S1, 1};
    case 14: return {0, 1, 0, 0, 1, S1};
    case 15: return {1, 0, 0, 1, S1, 1};
    case 16: return {1, 0, 0, 1, S1, S2};
    // Numerator and denominator are conjugates on s = jW, so the magnitude is 1 everywhere and
    // kind 17 draws flat.
    case 17: return {1, -1 / Q, 1, 1, 1 / Q, 1};
    // Unity section: any other kind, 10 included, reads 0 dB everywhere.
    default: return {0, 0, 1, 0, 0, 1};
  }
}

// Corner frequencies that fall exactly on a curve point.
constexpr int kLowCorner = 1900;   // about 118 Hz
constexpr int kHighCorner = 3300;  // about 4.2 kHz
// One octave in curve points (not a whole number; checked at the nearest points).
const double kOctave = kCurvePoints * std::log10(2.0) / std::log10(48000.0);

// One filter setting per run. corner is a curve index rather than a frequency, so the corner falls
// on a point where W is exactly 1; s1 and s2 matter only for kinds 11 to 16.
struct KindCase {
  int type;
  double gain;
  double q;
  float s1, s2;
  int corner;
};

class FilterKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(FilterKinds, ResponseMatchesTheAnalogSectionEverywhere) {
  const KindCase c = GetParam();
  // f0 comes from the corner index, so response[c.corner] is the value at W = 1.
  const double f0 = CurveIndexToFrequency(c.corner);
  PlotBlock b;
  // SetCut, unlike Set, also stores the section parameters s1 and s2.
  b.SetCut(c.gain, f0, c.q, c.type, c.s1, c.s2);
  // Prototype gets the same arguments, so both sides see the same gain sign and section
  // parameters.
  const Analog a = Prototype(c.type, c.gain, c.q, c.s1, c.s2);
  // kOctave is not a whole number, so these points lie near an octave rather than on it; the match
  // stays exact because AnalogDb is evaluated at the same point's frequency.
  const int up = c.corner + static_cast<int>(std::lround(kOctave));
  const int down = c.corner - static_cast<int>(std::lround(kOctave));
  // 0 and 4095 are the two ends of the axis, where the tangent in AnalogDb is at its smallest and
  // its largest.
  for (int k : {c.corner, up, down, 0, 4095}) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(b.response[k], AnalogDb(a, CurveIndexToFrequency(k), f0), 1e-6);
  }
  // A sweep every 97 points; ASSERT stops at the first miss, so a broken kind reports once rather
  // than dozens of times.
  for (int k = 0; k < kCurvePoints; k += 97) {
    ASSERT_NEAR(b.response[k], AnalogDb(a, CurveIndexToFrequency(k), f0), 1e-6) << k;
  }
}

// The inner loop's two copies, for every processor and for wide vector
// units: from the same coefficients, the same bits at every point, so the
// test above holds for both and the copy a processor picks never changes a
// curve.
TEST_P(FilterKinds, BothCopiesGiveTheSameBits) {
  // WideKernel yields a null kernel when neither the build nor the processor has a wide copy.
  const curvemaths::Kernel wide = curvemaths::WideKernel();
  if (!wide) GTEST_SKIP() << "this build or this processor has no copy for wide vector units";
  // Where a wide copy exists, ChosenKernel must pick it, so the comparison below covers what is
  // actually drawn.
  EXPECT_EQ(curvemaths::ChosenKernel(), wide);
  const KindCase c = GetParam();
  PlotBlock b;
  b.SetCut(c.gain, CurveIndexToFrequency(c.corner), c.q, c.type, c.s1, c.s2);
  PlotBlock::Coefficients coefficients;
  // Both kernels are fed these same coefficients, so any difference comes from the kernels alone.
  b.DesignFilter(coefficients);
  std::array<double, kCurvePoints> plain{}, wideOut{};
  curvemaths::PlainKernel()(coefficients, plain.data());
  wide(coefficients, wideOut.data());
  int differing = 0;
  double worst = 0.0;
  for (int k = 0; k < kCurvePoints; ++k) {
    // Bit patterns are compared rather than values within a tolerance, so even -0.0 against 0.0
    // counts as a difference.
    if (std::bit_cast<std::uint64_t>(plain[k]) == std::bit_cast<std::uint64_t>(wideOut[k])) continue;
    ++differing;
    // worst only feeds the failure message.
    worst = std::max(worst, std::fabs(plain[k] - wideOut[k]));
  }
  EXPECT_EQ(differing, 0) << "points differ, by up to " << worst << " dB";
}

// Each kind from 1 to 17 appears once or twice. The negative gains exercise the Swap path of kinds
// 1 to 3, and kind 10 has no prototype of its own, so both sides read 0 dB.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, FilterKinds,
    ::testing::Values(KindCase{1, 6.0, 1.0, 0, 0, kLowCorner}, KindCase{1, -9.5, 4.0, 0, 0, kHighCorner},
                      KindCase{2, 8.0, 0.7, 0, 0, kLowCorner}, KindCase{2, -5.0, 1.4, 0, 0, kLowCorner},
                      KindCase{3, 4.0, 0.7, 0, 0, kHighCorner}, KindCase{3, -12.0, 2.0, 0, 0, kHighCorner},
                      KindCase{4, 0.0, 0.707, 0, 0, kLowCorner}, KindCase{5, 0.0, 2.5, 0, 0, kHighCorner},
                      KindCase{6, 0.0, 3.0, 0, 0, kLowCorner}, KindCase{7, 0.0, 1.0, 0, 0, kHighCorner},
                      KindCase{8, 0.0, 1.0, 0, 0, kHighCorner}, KindCase{9, 0.0, 1.0, 0, 0, kLowCorner},
                      KindCase{10, 3.0, 1.0, 0, 0, kLowCorner}, KindCase{11, 0.0, 0.05, 0.756f, 0, kHighCorner},
                      KindCase{12, 0.0, 0.05, 1.4142f, 0, kHighCorner},
                      KindCase{13, 0.0, 0.05, 1.3617f, 0.618f, kHighCorner},
                      KindCase{14, 0.0, 0.05, 1.0f, 0, kLowCorner}, KindCase{15, 0.0, 0.05, 0.7654f, 0, kLowCorner},
                      KindCase{16, 0.0, 0.05, 0.9996f, 0.4772f, kLowCorner},
                      KindCase{17, 0.0, 5.0, 0, 0, kHighCorner}),
    [](const auto& info) {
      // Kinds repeat, so the case index is appended to keep names unique: the second case, kind 1
      // at -9.5 dB, becomes type1cut_1.
      return "type" + std::to_string(info.param.type) + (info.param.gain < 0 ? "cut" : "") + "_" +
             std::to_string(info.index);
    });

// Values known without the formulas: the corner of a peak is its gain, a
// Butterworth corner is 3.01 dB down, the band-pass peaks at twice unity.
TEST(FilterAnchors, CornerValues) {
  // expected is the dB value at kLowCorner.
  struct Anchor {
    int type;
    double gain, q;
    float s1, s2;
    double expected;
  } anchors[] = {
      {1, 6.0, 1.0, 0, 0, 6.0},           {1, -7.5, 8.0, 0, 0, -7.5},
      {6, 0.0, 2.0, 0, 0, 6.0206},        {12, 0.0, 0.05, 1.41421356f, 0, -3.0103},
      {15, 0.0, 0.05, 1.41421356f, 0, -3.0103}, {11, 0.0, 0.05, 1.0f, 0, -3.0103},
      {14, 0.0, 0.05, 1.0f, 0, -3.0103},  {8, 0.0, 1.0, 0, 0, -3.0103},
      {4, 0.0, 0.70710678, 0, 0, -3.0103}, {5, 0.0, 0.70710678, 0, 0, -3.0103},
  };
  // Every anchor uses this f0, so kLowCorner is where W = 1; 6.0206 is 20·log10(2) and -3.0103 is
  // 20·log10(1/√2).
  const double f0 = CurveIndexToFrequency(kLowCorner);
  for (const Anchor& a : anchors) {
    PlotBlock b;
    b.SetCut(a.gain, f0, a.q, a.type, a.s1, a.s2);
    // 2e-4 absorbs the rounding of √2 to float and of 1/√2 to eight digits.
    EXPECT_NEAR(b.response[kLowCorner], a.expected, 2e-4) << "type " << a.type;
  }
  // The band-pass falls off on both sides of its peak.
  PlotBlock bp;
  // Set carries no section parameters, which kind 6 does not need.
  bp.Set(0.0, f0, 2.0, 6);
  // Points 100 to either side of the corner must both read lower than the peak.
  EXPECT_LT(bp.response[kLowCorner - 100], bp.response[kLowCorner]);
  EXPECT_LT(bp.response[kLowCorner + 100], bp.response[kLowCorner]);
}

// 2500 Hz lies between curve points, so the symmetry is also checked off the grid. Swap in
// Prototype makes the cut the exact inverse, and 1e-9 allows only rounding.
TEST(FilterSymmetry, CutIsTheExactInverseOfTheBoost) {
  for (int type : {1, 2, 3}) {
    for (double g : {0.5, 3.0, 12.0, 18.0}) {
      PlotBlock boost, cut;
      boost.Set(g, 2500.0, 1.3, type);
      cut.Set(-g, 2500.0, 1.3, type);
      for (int k = 0; k < kCurvePoints; ++k) {
        ASSERT_NEAR(cut.response[k], -boost.response[k], 1e-9) << type << " " << g << " " << k;
      }
    }
  }
}

// Gain 0 makes A = 1 for kinds 1 to 3, so numerator equals denominator. Kinds 7 and 17 have
// magnitude 1, kind 10 has no prototype, and 0, 18 and -3 lie outside 1 to 17.
TEST(FilterFlat, FlatKindsReadZeroEverywhere) {
  struct Flat {
    int type;
    double gain;
  } cases[] = {{1, 0.0}, {2, 0.0}, {3, 0.0}, {7, 0.0}, {10, 9.0}, {17, 0.0}, {0, 9.0}, {18, 5.0}, {-3, 5.0}};
  for (const Flat& c : cases) {
    PlotBlock b;
    b.Set(c.gain, 700.0, 2.0, c.type);
    double worst = 0;
    for (double v : b.response) worst = std::max(worst, std::fabs(v));
    EXPECT_LT(worst, 1e-9) << "type " << c.type;
    PlotBlock::Coefficients co;
    // DesignFilter reports true for every kind from 1 to 17, including 10, whose curve is still
    // flat, and false outside that range.
    EXPECT_EQ(b.DesignFilter(co), c.type >= 1 && c.type <= 17) << "type " << c.type;
  }
}

// Kinds 11 to 16 with S1 or S2 left at zero, including cases with S1 set and S2 zero, must give
// exactly 0.0 at every point instead of a curve.
TEST(FilterFlat, CutSectionsWithoutParametersStayFlat) {
  struct Unset {
    int type;
    float s1, s2;
  } cases[] = {{11, 0, 0}, {12, 0, 0}, {13, 0, 0}, {13, 1.3f, 0}, {14, 0, 0}, {15, 0, 0}, {16, 0, 0}, {16, 1.0f, 0}};
  for (const Unset& c : cases) {
    PlotBlock b;
    // Set keeps the section parameters: a fresh block has none.
    if (c.s1 == 0 && c.s2 == 0) {
      b.Set(0.0, 1000.0, 0.05, c.type);
    } else {
      b.SetCut(0.0, 1000.0, 0.05, c.type, c.s1, c.s2);
    }
    // Exact equality, because a tolerance would let a nearly flat curve pass.
    for (double v : b.response) ASSERT_EQ(v, 0.0) << "type " << c.type;
  }
}

// Frequencies at or beyond 0 and 48000, NaN, and a Q of zero, below zero or NaN must never reach
// the curve as inf or NaN.
TEST(FilterRange, OutOfRangeFrequencyAndQStillGiveFiniteCurves) {
  struct Bad {
    double f, q;
  } cases[] = {{0.0, 1.0}, {-50.0, 1.0}, {48000.0, 1.0}, {1e9, 1.0}, {NAN, 1.0}, {1000.0, 0.0}, {1000.0, -2.0}, {1000.0, NAN}};
  for (const Bad& c : cases) {
    for (int type : {1, 2, 3, 4, 5, 6, 17}) {
      PlotBlock b;
      b.Set(6.0, c.f, c.q, type);
      for (double v : b.response) ASSERT_TRUE(std::isfinite(v)) << c.f << " " << c.q << " " << type;
      // The stored frequency stays inside the open range (0, 48000) and Q stays positive, so the
      // inputs are brought into range before use.
      EXPECT_GT(b.frequency, 0.0);
      EXPECT_LT(b.frequency, 48000.0);
      EXPECT_GT(b.q, 0.0);
    }
  }
}

TEST(CurveAxis, IndexAndFrequency) {
  // These cases fit index = 4096·log10 f / log10 48000, so index 0 is 1 Hz and 1000 Hz gives
  // 4096·3 / 4.6812 ≈ 2624.9.
  EXPECT_NEAR(CurveIndexToFrequency(0), 1.0, 1e-12);
  EXPECT_NEAR(CurveIndexToFrequency(4095), 47873.85, 0.01);
  EXPECT_NEAR(FrequencyToCurveIndex(1000.0), 2624.94, 0.01);
  EXPECT_NEAR(FrequencyToCurveIndex(20.0), 1138.38, 0.01);
  EXPECT_NEAR(FrequencyToCurveIndex(20000.0), 3763.32, 0.01);
}

// The cut slopes as the main window builds them: sections summed in dB.
struct Section {
  // Each section names the kind used for a high cut and the kind used for a low cut; both share
  // the same S1 and S2.
  int lowPassType, highPassType;
  float s1, s2;
};
struct Slope {
  const char* name;
  std::vector<Section> sections;
  // NaN marks a slope with no known corner value; only the analog comparison applies to it.
  double cornerDb;  // known for Butterworth (-3.01) and Linkwitz-Riley (-6.02)
};

class CutSlopes : public ::testing::TestWithParam<Slope> {};

// Each section is evaluated alone and the dB values are summed. The cascade is then compared with
// the sum of its analog sections at the corner and one octave to either side.
TEST_P(CutSlopes, CornerAndOctavesMatchTheAnalogCascade) {
  const Slope s = GetParam();
  const double f0 = CurveIndexToFrequency(kHighCorner);
  for (bool lowCut : {true, false}) {
    SCOPED_TRACE(lowCut ? "low cut" : "high cut");
    std::array<double, kCurvePoints> sum{};
    std::vector<Analog> analog;
    for (const Section& sec : s.sections) {
      // A low cut removes the lows, so it uses the section's high-pass kind, and a high cut uses
      // its low-pass kind.
      const int type = lowCut ? sec.highPassType : sec.lowPassType;
      PlotBlock b;
      // Prototype below gets the same gain 0 and Q 0.05, so the comparison checks shape only.
      b.SetCut(0.0, f0, 0.05, type, sec.s1, sec.s2);
      for (int k = 0; k < kCurvePoints; ++k) sum[k] += b.response[k];
      analog.push_back(Prototype(type, 0.0, 0.05, sec.s1, sec.s2));
    }
    auto expected = [&](int k) {
      double db = 0;
      for (const Analog& a : analog) db += AnalogDb(a, CurveIndexToFrequency(k), f0);
      return db;
    };
    const int octave = static_cast<int>(std::lround(kOctave));
    for (int k : {kHighCorner, kHighCorner - octave, kHighCorner + octave}) {
      EXPECT_NEAR(sum[k], expected(k), 1e-6) << k;
    }
    // Slopes with a NaN cornerDb skip this check.
    if (!std::isnan(s.cornerDb)) {
      EXPECT_NEAR(sum[kHighCorner], s.cornerDb, 2e-3);
    }
  }
}

// Worked corner sums: LK12 is two first-order sections at -3.01 dB each, giving -6.02, and BW24
// gives 20·log10(1/0.7654) + 20·log10(1/1.8478) ≈ 2.32 - 5.33 = -3.01.
INSTANTIATE_TEST_SUITE_P(
    AllSlopes, CutSlopes,
    ::testing::Values(Slope{"BW6", {{11, 14, 1.0f, 0}}, -3.0103},
                      Slope{"BW12", {{12, 15, 1.4142f, 0}}, -3.0103},
                      Slope{"BL12", {{13, 16, 1.3617f, 0.618f}}, NAN},
                      Slope{"LK12", {{11, 14, 1.0f, 0}, {11, 14, 1.0f, 0}}, -6.0206},
                      Slope{"BW18", {{11, 14, 1.0f, 0}, {12, 15, 1.0f, 0}}, -3.0103},
                      Slope{"BL18", {{11, 14, 0.756f, 0}, {13, 16, 0.9996f, 0.4772f}}, NAN},
                      Slope{"BW24", {{12, 15, 0.7654f, 0}, {12, 15, 1.8478f, 0}}, -3.0103},
                      Slope{"BL24", {{13, 16, 1.3397f, 0.4889f}, {13, 16, 0.7743f, 0.389f}}, NAN},
                      Slope{"LK24", {{12, 15, 1.4142f, 0}, {12, 15, 1.4142f, 0}}, -6.0206}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the calculator with a display -----------------------------------------

class PlotOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // A QApplication must exist before any widget is made.
    EnsureApp();
    display = std::make_unique<LMyFFTDraw>();
    display->resize(1030, 231);
    // Fixed scales make ScreenX and ScreenY map the same way on every run; the x range 966 to 3840
    // is in curve indices.
    display->SetXAutoScale(false);
    display->SetYAutoScale(false);
    display->SetXMin(966);
    display->SetXMax(3840);
    // 96 kHz matches the 96000 behind the prewarped curves.
    display->SetSampleRate(n96000);
    display->show();
    display->grab();
    plot = std::make_unique<Plot>(display.get());
  }
  void TearDown() override {
    // Released in the reverse order of making, so plot never outlives the display it was given.
    plot.reset();
    display.reset();
  }
  std::unique_ptr<LMyFFTDraw> display;
  std::unique_ptr<Plot> plot;
};

TEST_F(PlotOnDisplay, NewCalculatorHasFortyNineFlatBlocks) {
  // A new Plot holds 49 blocks, each of kind 3 at 0 dB, hence each with a flat curve.
  ASSERT_EQ(plot->blockCount, 49);
  for (int i = 0; i < 49; ++i) {
    const PlotBlock* b = plot->Block(i);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, 3);
    EXPECT_EQ(b->gain, 0.0);
    EXPECT_EQ(b->frequency, 1000.0);
    EXPECT_EQ(b->q, 0.4);
    for (double v : b->response) ASSERT_NEAR(v, 0.0, 1e-12);
  }
  // Block returns nullptr for indices outside 0 to 48.
  EXPECT_EQ(plot->Block(-1), nullptr);
  EXPECT_EQ(plot->Block(49), nullptr);
}

TEST_F(PlotOnDisplay, TotalSumsBlocksZeroToThirtyThreeOnly) {
  // Blocks 0 to 33 are summed into plot 34, and the sum is also kept in blocks[34]; blocks 35 and
  // 48 are set but must not appear in it.
  plot->blocks[0]->Set(6.0, 100.0, 1.0, 1);
  plot->blocks[5]->Set(-4.0, 3000.0, 2.0, 1);
  plot->blocks[33]->SetCut(0.0, 15000.0, 0.05, 12, 1.4142f, 0);
  plot->blocks[35]->Set(12.0, 1000.0, 1.0, 1);  // scratch: never summed
  plot->blocks[48]->Set(12.0, 50.0, 1.0, 2);
  // The argument 3 is a colour index; the next test shows that every index gives the same colour.
  plot->DrawTotal(3);
  std::vector<double> y(kCurvePoints);
  // GetPlotY reports false when no plot with that id exists.
  ASSERT_TRUE(display->GetPlotY(y.data(), 34));
  for (int k = 0; k < kCurvePoints; k += 7) {
    const double expected = plot->blocks[0]->response[k] + plot->blocks[5]->response[k] +
                            plot->blocks[33]->response[k];
    ASSERT_NEAR(y[k], expected, 1e-12) << k;
    // Exact equality: the stored total and the drawn total are the same numbers.
    ASSERT_EQ(plot->blocks[34]->response[k], y[k]);
  }
  TColor c = 0;
  ASSERT_TRUE(display->GetPlotColor(c, 34));
  EXPECT_EQ(c, 0xF0CAA6u);
  int n = 0;
  ASSERT_TRUE(display->GetPlotNumPoints(n, 34));
  EXPECT_EQ(n, kCurvePoints);
}

TEST_F(PlotOnDisplay, FreshTotalIsFlatAndEveryColourIndexGivesSkyBlue) {
  // Includes the indices 99 and -1, which lie outside any range.
  for (int index : {0, 10, 11, 99, -1}) {
    Plot fresh(display.get());
    // A plot that already exists keeps its first colour, so the total is removed before each draw
    // to read a fresh one.
    display->RemovePlot(34);
    fresh.DrawTotal(index);
    TColor c = 0;
    ASSERT_TRUE(display->GetPlotColor(c, 34));
    EXPECT_EQ(c, 0xF0CAA6u) << index;
    std::vector<double> y(kCurvePoints);
    display->GetPlotY(y.data(), 34);
    // A fresh Plot has only flat blocks, so its total is 0 dB everywhere.
    for (double v : y) ASSERT_NEAR(v, 0.0, 1e-12);
  }
}

TEST_F(PlotOnDisplay, HandleSitsAtTheBandFrequencyInItsColour) {
  struct HandleCase {
    int block;
    double frequency;
    float y;
    TColor colour;
  } cases[] = {{0, 1000.0, 6.0f, 0x0000FF},  {1, 20.0, -3.0f, 0x00FFFF}, {13, 5000.0, 0.0f, 0x800000},
               {14, 300.0, 12.0f, 0x0000FF}, {32, 40.0, 0.0f, 0x00FF00}, {33, 15000.0, 0.0f, 0xFF0000},
               {42, 800.0, 1.0f, 0xF0CAA6},  {48, 800.0, 1.0f, 0xF0CAA6}};
  for (const HandleCase& c : cases) {
    // The gain equals the handle's y, so the handle and the curve agree.
    plot->blocks[c.block]->Set(c.y, c.frequency, 2.0, 1);
    plot->DrawBlock(c.block, c.y, 1);
    // Blocks at or beyond kHandleCount have no handle to check, so their rows stop here.
    if (c.block >= FFTDrawBase::kHandleCount) continue;
    // The handle's x is the band frequency on the curve axis: 1000 Hz gives 4096·3 / 4.6812 ≈
    // 2624.94.
    const double x = 4096.0 * std::log10(c.frequency) / std::log10(48000.0);
    const QPoint expected(static_cast<int>(display->ScreenX(x)), static_cast<int>(display->ScreenY(c.y)));
    EXPECT_EQ(display->GetBlockPos(c.block), expected) << c.block;
    EXPECT_EQ(Plot::BandColor(c.block), c.colour) << c.block;
  }
  // A 1000 Hz band's handle lies at curve index 2624.94.
  plot->blocks[2]->Set(0.0, 1000.0, 1.0, 1);
  plot->DrawBlock(2, 0.0f, 1);
  EXPECT_EQ(display->GetBlockPos(2).x(), static_cast<int>(display->ScreenX(2624.94)));
}

TEST_F(PlotOnDisplay, OutOfRangeBlocksAreIgnored) {
  // Block 0's handle position is recorded first, so any move caused by the ignored calls would
  // show.
  const QPoint before = display->GetBlockPos(0);
  plot->DrawBlock(49, 3.0f, 1);
  plot->DrawBlock(-1, 3.0f, 1);
  plot->DrawBlockCurve(49, 0xFF);
  plot->DrawBlockCurve(-5, 0xFF);
  // Index 60 is past block 48 and must not open the curve readout.
  plot->ShowBlock(0, 60, 0.0f, 1.0f, true);
  EXPECT_EQ(display->GetBlockPos(0), before);
  // None of the calls may add a plot.
  EXPECT_EQ(display->PlotList().Count(), 0);
  EXPECT_FALSE(display->CurveDisplay());
}

TEST_F(PlotOnDisplay, ShowBlockSelectsAndHidesTheReadout) {
  plot->blocks[0]->Set(5.0, 1000.0, 2.0, 1);
  plot->DrawBlock(0, 5.0f, 1);
  plot->ShowBlock(0, -1, 5.0f, 2.0f, true);  // a negative index is block 0
  EXPECT_TRUE(display->CurveDisplay());
  // The readout texts are built only when the curve page is updated.
  display->UpdateCurvePage();
  std::vector<QString> texts;
  for (const auto& t : display->OverlayTexts()) texts.push_back(t.text);
  // Readout format: 1000 Hz shows as 1.00KHz, Q with two decimals, and the gain with one decimal
  // behind a space.
  EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("1.00KHz")), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("Q:2.00")), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral(" 5.0dB")), texts.end());
  // Passing false hides the readout again.
  plot->ShowBlock(0, 0, 5.0f, 2.0f, false);
  EXPECT_FALSE(display->CurveDisplay());
}

TEST_F(PlotOnDisplay, DrawingAFlatBlockLeavesItHoldingNothing) {
  // Block 7 is still the flat default.
  plot->DrawBlockCurve(7, 0x123456);
  plot->ShowBlock(0, 7, 0.0f, 1.0f, true);
  // A flat response keeps no points: IsFlat holds and its view is empty.
  EXPECT_TRUE(plot->blocks[7]->response.IsFlat());
  EXPECT_TRUE(plot->blocks[7]->response.View().empty());
  // Prefilled with 1.0, so reading zeros proves the plot's points were written as 0 dB.
  std::vector<double> y(kCurvePoints, 1.0);
  display->GetPlotY(y.data(), 7);
  EXPECT_EQ(y, std::vector<double>(kCurvePoints, 0.0));
}

TEST_F(PlotOnDisplay, BlockCurveKeepsItsFirstColour) {
  plot->blocks[4]->Set(3.0, 500.0, 1.0, 1);
  // The first draw adds plot 4 in this colour.
  plot->DrawBlockCurve(4, 0x123456);
  plot->blocks[4]->Set(-3.0, 500.0, 1.0, 1);
  // Redrawing with another colour updates the points but keeps 0x123456.
  plot->DrawBlockCurve(4, 0x654321);
  TColor c = 0;
  ASSERT_TRUE(display->GetPlotColor(c, 4));
  EXPECT_EQ(c, 0x123456u);
  std::vector<double> y(kCurvePoints);
  display->GetPlotY(y.data(), 4);
  EXPECT_EQ(y[2000], plot->blocks[4]->response[2000]);
  // Truncating the index puts the point just below 500 Hz, so the -3 dB cut reads slightly above
  // -3 there; -2.9 allows for that.
  EXPECT_LT(y[static_cast<int>(FrequencyToCurveIndex(500.0))], -2.9);
}

}  // namespace
