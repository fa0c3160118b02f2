/*
 * Builds each block's dB magnitude curve over 4096 log-spaced points from its gain, frequency, Q
 * and kind, sums blocks 0..33 into block 34 and hands curves and band handles to an LMyFFTDraw
 * display. Set or SetCut clamps the design values, DesignFilter turns them into coefficients
 * normalised to a0 = 1, and ComputeResponse evaluates them through the curvemaths kernel,
 * recomputing points it cannot give. Curves at 0 dB hold no storage, and const reads of them go
 * through shared zeros.
 */
#include "graphs/Plot.h"

#include "graphs/CurveMaths.h"
#include "graphs/LMyFFTDraw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Point k lies at 10^(k·log10(48000)/4096) Hz. So k = 0 is 1 Hz, k = 2048 is about 219 Hz and k =
// 4096 is 48000 Hz, while 1000 Hz maps to index about 2625.
const double kLog48000 = std::log10(48000.0);

// Frequencies stay inside the curve's span and below the Nyquist frequency,
// where the design's tangent is finite; Q values stay positive.
constexpr double kMinFrequency = 1.0;
constexpr double kMaxFrequency = 47950.0;
constexpr double kMinQ = 0.01;
constexpr double kMaxQ = 1000.0;

constexpr std::array<TColor, 14> kBandCycle = {
    0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x00FF00, 0xFF0000, 0xF0CAA6,
    0x800080, 0x808000, 0x000080, 0xF0FBFF, 0x008080, 0x808080, 0x800000,
};
constexpr TColor kSkyBlue = 0xF0CAA6;
constexpr int kTotalColorCount = 11;
constexpr TColor kSelectedReadoutColor = 0x00FFFF;

}  // namespace

// A flat source stays flat; otherwise its 4096 values are copied into new storage.
CurveValues::CurveValues(const CurveValues& other)
    : values_(other.values_ ? std::make_unique<Array>(*other.values_) : nullptr) {}

// Self-assignment returns at once. Storage already held is reused instead of reallocated, and a
// flat source drops it.
CurveValues& CurveValues::operator=(const CurveValues& other) {
  if (this == &other) return *this;
  if (!other.values_) {
    values_.reset();
  } else if (values_) {
    *values_ = *other.values_;
  } else {
    values_ = std::make_unique<Array>(*other.values_);
  }
  return *this;
}

const double* CurveValues::data() const {
  // Shared by every flat curve, so const readers get 4096 zeros and no curve allocates.
  static const Array zeros{};
  return values_ ? values_->data() : zeros.data();
}

// Allocates on the first non-const access, so even a read through a non-const curve gives it
// storage.
CurveValues::Array& CurveValues::Values() {
  if (!values_) values_ = std::make_unique<Array>();  // all 0
  return *values_;
}

void CurveValues::fill(double v) {
  if (v == 0.0) {
    values_.reset();
  } else {
    Values().fill(v);
  }
}

bool operator==(const CurveValues& a, const CurveValues& b) {
  // A flat side compares through the shared zeros, so stored all-zero values equal a flat curve.
  if (a.IsFlat() && b.IsFlat()) return true;
  return std::equal(a.begin(), a.end(), b.begin());
}

double CurveIndexToFrequency(double k) {
  return std::pow(10.0, k * kLog48000 / kCurvePoints);
}

double FrequencyToCurveIndex(double hz) {
  return kCurvePoints * std::log10(hz) / kLog48000;
}

void PlotBlock::StoreDesignValues(double g, double f, double qValue, int t) {
  // Non-finite input falls back to 0 dB, 1000 Hz and Q 0.4. Finite values are clamped: 50000 Hz
  // becomes 47950, and Q 0 becomes 0.01.
  gain = std::isfinite(g) ? g : 0.0;
  frequency = std::isfinite(f) ? std::clamp(f, kMinFrequency, kMaxFrequency) : 1000.0;
  q = std::isfinite(qValue) ? std::clamp(qValue, kMinQ, kMaxQ) : 0.4;
  type = t;
}

// Leaves sectionS1 and sectionS2 as they were, so a cut kind keeps the values of the last SetCut.
void PlotBlock::Set(double g, double f, double qValue, int t) {
  StoreDesignValues(g, f, qValue, t);
  ComputeResponse();
}

void PlotBlock::SetCut(double g, double f, double qValue, int t, float s1, float s2) {
  StoreDesignValues(g, f, qValue, t);
  sectionS1 = s1;
  sectionS2 = s2;
  ComputeResponse();
}

bool PlotBlock::DesignFilter(Coefficients& c) const {
  // Reset first, so a false return leaves the pass-through 1, 0, 0 over 1, 0, 0.
  c = Coefficients{};
  // At 1000 Hz, K = tan(π/96) ≈ 0.0327.
  const double K = std::tan(std::numbers::pi * frequency / kCurveSampleRate);
  const double K2 = K * K;
  const double Q = q;
  // A is the linear amplitude of |gain|, so −6 dB and +6 dB both give about 1.995. The sign only
  // picks the branch.
  const double A = (gain >= 0) ? std::pow(10.0, 0.05 * gain) : std::pow(10.0, -0.05 * gain);
  const double sA = std::sqrt(A);
  const double S1 = sectionS1;
  const double S2 = sectionS2;
  // Dividing every coefficient by d keeps a0 at exactly 1.
  auto setRow = [&c](double d, double b0, double b1, double b2, double a1, double a2) {
    c.b0 = b0 / d;
    c.b1 = b1 / d;
    c.b2 = b2 / d;
    c.a0 = 1.0;
    c.a1 = a1 / d;
    c.a2 = a2 / d;
  };
  // A cut section whose parameters were never set would divide by zero or
  // resonate without bound: it stays flat.
  const bool s1Unset = !(std::isfinite(S1) && S1 != 0.0);
  const bool s2Unset = !(std::isfinite(S2) && S2 != 0.0);

  switch (type) {
    case 1:
      // A cut is the boost with numerator and denominator swapped, so +x and −x dB cancel. At 0
      // dB, A = 1 and the two expressions match exactly.
      if (gain >= 0) {
        setRow(1 + K / Q + K2, 1 + A * K / Q + K2, 2 * (K2 - 1), 1 - A * K / Q + K2, 2 * (K2 - 1),
               1 - K / Q + K2);
      } else {
        setRow(1 + A * K / Q + K2, 1 + K / Q + K2, 2 * (K2 - 1), 1 - K / Q + K2, 2 * (K2 - 1),
               1 - A * K / Q + K2);
      }
      return true;
    case 2:
      // At DC (z = 1) the numerator sums to 4AK² over a denominator of 4K², so the gain applies at
      // low frequencies while Nyquist stays at 0 dB.
      if (gain >= 0) {
        setRow(1 + K / Q + K2, 1 + sA * K / Q + A * K2, 2 * (A * K2 - 1), 1 - sA * K / Q + A * K2,
               2 * (K2 - 1), 1 - K / Q + K2);
      } else {
        setRow(1 + sA * K / Q + A * K2, 1 + K / Q + K2, 2 * (K2 - 1), 1 - K / Q + K2,
               2 * (A * K2 - 1), 1 - sA * K / Q + A * K2);
      }
      return true;
    case 3:
      if (gain >= 0) {
        setRow(1 + K / Q + K2, A + sA * K / Q + K2, 2 * (K2 - A), A - sA * K / Q + K2, 2 * (K2 - 1),
               1 - K / Q + K2);
      } else {
        // The numerator is normalised by d, the denominator by d' = d / A.
        const double d = A + sA * K / Q + K2;
        const double isA = std::sqrt(1.0 / A);
        const double dp = 1 + isA * K / Q + K2 / A;
        c.b0 = (1 + K / Q + K2) / d;
        c.b1 = 2 * (K2 - 1) / d;
        c.b2 = (1 - K / Q + K2) / d;
        c.a0 = 1.0;
        c.a1 = 2 * (K2 / A - 1) / dp;
        c.a2 = (1 - isA * K / Q + K2 / A) / dp;
      }
      return true;
    case 4:
      // The numerator 1, −2, 1 sums to zero at DC, giving a zero there.
      setRow(1 + K / Q + K2, 1, -2, 1, 2 * (K2 - 1), 1 - K / Q + K2);
      return true;
    case 5:
      setRow(1 + K / Q + K2, K2, 2 * K2, K2, 2 * (K2 - 1), 1 - K / Q + K2);
      return true;
    case 6:
      setRow(Q + K + Q * K2, 2 * K, 0, -2 * K, 2 * Q * (K2 - 1), Q - K + Q * K2);
      return true;
    case 7: {
      const double d = 1 + K;
      c.b0 = (1 - K) / d;
      c.b1 = -1;
      c.b2 = 0;
      c.a1 = -(1 - K) / d;
      c.a2 = 0;
      return true;
    }
    case 8:
      setRow(1 + K, K, K, 0, K - 1, 0);
      return true;
    case 9:
      setRow(1 + K, -1, 1, 0, K - 1, 0);
      return true;
    case 10:
      // Keeps the reset pass-through, so this kind is always flat.
      return true;
    case 11:
      // Kinds 11 to 16 shape the section with S1, and kinds 13 and 16 also with S2, in place of Q.
      if (s1Unset) return false;
      setRow(1 + K / S1, K / S1, K / S1, 0, K / S1 - 1, 0);
      return true;
    case 12:
      if (s1Unset) return false;
      setRow(1 + S1 * K + K2, K2, 2 * K2, K2, 2 * (K2 - 1), 1 - S1 * K + K2);
      return true;
    case 13:
      if (s1Unset || s2Unset) return false;
      setRow(1 + (S1 / S2) * K + K2 / S2, K2 / S2, 2 * K2 / S2, K2 / S2, 2 * (K2 / S2 - 1),
             1 - (S1 / S2) * K + K2 / S2);
      return true;
    case 14:
      if (s1Unset) return false;
      setRow(1 + S1 * K, 1, -1, 0, S1 * K - 1, 0);
      return true;
    case 15:
      if (s1Unset) return false;
      setRow(1 + S1 * K + K2, 1, -2, 1, 2 * (K2 - 1), 1 - S1 * K + K2);
      return true;
    case 16:
      if (s1Unset || s2Unset) return false;
      setRow(1 + S1 * K + S2 * K2, 1, -2, 1, 2 * (S2 * K2 - 1), 1 - S1 * K + S2 * K2);
      return true;
    case 17:
      // The numerator is the denominator reversed, so the magnitude is 0 dB everywhere. Because b0
      // differs from a0, the kernel still runs.
      setRow(1 + K / Q + K2, 1 - K / Q + K2, 2 * K2 - 2, 1 + K / Q + K2, 2 * K2 - 2, 1 - K / Q + K2);
      return true;
    default:
      return false;
  }
}

void PlotBlock::ComputeResponse() {
  Coefficients c;
  // The return value is not read: a false return leaves the pass-through, which the test below
  // catches.
  DesignFilter(c);
  // A pass-through (a flat kind, an unused section, a boost or cut of 0 dB,
  // whose numerator equals its denominator) is 0 dB everywhere.
  if (c.b0 == c.a0 && c.b1 == c.a1 && c.b2 == c.a2) {
    response.fill(0.0);
    return;
  }
  // The non-const data() allocates the storage before the kernel writes its 4096 dB values.
  curvemaths::ChosenKernel()(c, response.data());
  const curvemaths::PointAngles& t = curvemaths::Angles();
  // A notch's zero, a pole's infinity or anything not normal: the library
  // gives its exact limit.
  for (int k = 0; k < kCurvePoints; ++k) {
    const double v = response[k];
    // Such points are recomputed directly as 10·log10(|B|²/|A|²) from the shared angle tables.
    if (!std::isfinite(v) || std::abs(v) > 3000.0) {
      const double nr = c.b0 + c.b1 * t.c1[k] + c.b2 * t.c2[k];
      const double ni = c.b1 * t.s1[k] + c.b2 * t.s2[k];
      const double dr = c.a0 + c.a1 * t.c1[k] + c.a2 * t.c2[k];
      const double di = c.a1 * t.s1[k] + c.a2 * t.s2[k];
      response[k] = 10.0 * std::log10((nr * nr + ni * ni) / (dr * dr + di * di));
    }
  }
}

Plot::Plot(LMyFFTDraw* d) : display(d) {
  for (auto& b : blocks) {
    b = std::make_unique<PlotBlock>();
    // Gain 0 with kind 3 makes the numerator equal the denominator, so every block starts flat and
    // holds no storage.
    b->Set(0.0, 1000.0, 0.4, 3);
  }
}

PlotBlock* Plot::Block(int index) {
  if (index < 0 || index >= kBlockCount) return nullptr;
  return blocks[static_cast<std::size_t>(index)].get();
}

TColor Plot::BandColor(int index) {
  if (index < 0 || index >= kBlockCount) return kSkyBlue;
  // Indices 42 to 48 and out-of-range ones get kSkyBlue. Indices 0 to 41 cycle through the 14
  // entries, so block 15 shares block 1's colour.
  if (index >= 42) return kSkyBlue;
  return kBandCycle[static_cast<std::size_t>(index % 14)];
}

TColor Plot::TotalColor(int colourIndex) {
  (void)kTotalColorCount;  // every entry of the table is the same sky blue
  return kSkyBlue;
}

void Plot::DrawBlock(int index, float y, int shape) {
  PlotBlock* b = Block(index);
  if (!b || !display) return;
  const double x = FrequencyToCurveIndex(b->frequency);
  display->DrawBlock(y, x, BandColor(index), index, false, shape);
  display->SetBlockParameter(index, b->frequency, b->gain, b->q, b->type);
}

void Plot::SumTotal() {
  // Point by point across the blocks, four points at a time held in
  // registers: the sum costs one load per block value and one store per
  // point. Flat blocks add nothing and are left out.
  std::array<const double*, kSummedBlocks> r{};
  // used counts the non-flat blocks, at most 34.
  std::size_t used = 0;
  for (int i = 0; i < kSummedBlocks; ++i) {
    const CurveValues& values = blocks[static_cast<std::size_t>(i)]->response;
    if (!values.IsFlat()) r[used++] = values.data();
  }
  // The non-const data() gives block 34 storage even when no block contributes, so the total is
  // then stored zeros rather than flat.
  double* total = blocks[kTotalBlock]->response.data();
  static_assert(kCurvePoints % 4 == 0, "the sum takes four points at a time");
  for (int k = 0; k < kCurvePoints; k += 4) {
    // Adding dB values multiplies the sections' magnitudes, which is the response of the blocks in
    // series.
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (std::size_t j = 0; j < used; ++j) {
      const double* b = r[j];
      s0 += b[k];
      s1 += b[k + 1];
      s2 += b[k + 2];
      s3 += b[k + 3];
    }
    total[k] = s0;
    total[k + 1] = s1;
    total[k + 2] = s2;
    total[k + 3] = s3;
  }
}

void Plot::DrawTotal(int colourIndex) {
  // Summing first makes the drawn total match the current blocks; the sum is kept even without a
  // display.
  SumTotal();
  if (!display) return;
  display->FFTDraw(blocks[kTotalBlock]->response.data(), kCurvePoints, kTotalBlock,
                   TotalColor(colourIndex), 0);
}

void Plot::DrawBlockCurve(int index, TColor colour) {
  PlotBlock* b = Block(index);
  if (!b || !display) return;
  // std::as_const picks the const data(), so drawing a flat block reads the shared zeros and
  // allocates nothing.
  display->FFTDraw(std::as_const(b->response).data(), kCurvePoints, index, colour, 0);
}

void Plot::ShowBlock(int bandType, int index, float gain, float q, bool show) {
  if (!display) return;
  // A negative index falls back to block 0, while one above 48 returns without showing or hiding.
  if (index < 0) index = 0;
  PlotBlock* b = Block(index);
  if (!b) return;
  if (show) {
    const double x = FrequencyToCurveIndex(b->frequency);
    // Gain and q are shown as passed in, while the frequency and position come from the stored
    // block.
    display->DrawParam(bandType, gain, x, static_cast<float>(b->frequency), q,
                       kSelectedReadoutColor);
    display->DrawCurveFill(bandType, std::as_const(b->response).data(), kCurvePoints);
    display->SetCurveDisplay(true);
  } else {
    display->SetCurveDisplay(false);
  }
}
