#include "graphs/CurveMaths.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace curvemaths {
namespace {

// 10 log10(x) for a positive, normal x to about 1e-14 dB: the exponent from
// the bits, the logarithm of the mantissa (brought into [0.707, 1.414)) from
// the series of atanh. No library call and no branch, so a loop over the
// points vectorises; a block's 4096 points are its costliest step.
[[gnu::always_inline]] inline double TenLog10(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  // The exponent through a 32-bit integer, which vector units convert.
  const auto high32 = static_cast<std::int32_t>(bits >> 32);
  double e = double((high32 >> 20) & 0x7FF) - 1023.0;
  double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const bool high = m > std::numbers::sqrt2;
  m = high ? 0.5 * m : m;
  e = high ? e + 1.0 : e;
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  const double p =
      1.0 / 3 + s2 * (1.0 / 5 + s2 * (1.0 / 7 + s2 * (1.0 / 9 + s2 * (1.0 / 11 + s2 * (1.0 / 13 + s2 * (1.0 / 15 + s2 * (1.0 / 17 + s2 * (1.0 / 19 + s2 * (1.0 / 21 + s2 / 23)))))))));
  const double ln = e * std::numbers::ln2 + 2.0 * s * (1.0 + s2 * p);
  return ln * (10.0 / std::numbers::ln10);
}

// The squared magnitudes of numerator and denominator at every point, their
// ratio in dB. Inlined into each copy, where it is vectorised for that
// copy's processors.
[[gnu::always_inline]] inline void MagnitudeDb(const PlotBlock::Coefficients& c, double* out) {
  const PointAngles& t = Angles();
  const double* c1 = t.c1.data();
  const double* s1 = t.s1.data();
  const double* c2 = t.c2.data();
  const double* s2 = t.s2.data();
  for (int k = 0; k < kCurvePoints; ++k) {
    const double nr = c.b0 + c.b1 * c1[k] + c.b2 * c2[k];
    const double ni = c.b1 * s1[k] + c.b2 * s2[k];
    const double dr = c.a0 + c.a1 * c1[k] + c.a2 * c2[k];
    const double di = c.a1 * s1[k] + c.a2 * s2[k];
    // 20 log10(|Num| / |Den|), taken on the squared magnitudes.
    out[k] = TenLog10((nr * nr + ni * ni) / (dr * dr + di * di));
  }
}

void MagnitudeDbPlain(const PlotBlock::Coefficients& c, double* out) { MagnitudeDb(c, out); }

#ifdef QE_WIDE_CURVE_MATHS
__attribute__((target("arch=x86-64-v3"))) void MagnitudeDbWide(const PlotBlock::Coefficients& c, double* out) {
  MagnitudeDb(c, out);
}
#endif

}  // namespace

PointAngles::PointAngles() {
  for (int k = 0; k < kCurvePoints; ++k) {
    const double w = std::numbers::pi * CurveIndexToFrequency(k) / 48000.0;
    c1[k] = std::cos(w);
    s1[k] = std::sin(-w);
    c2[k] = std::cos(2.0 * w);
    s2[k] = std::sin(-2.0 * w);
  }
}

const PointAngles& Angles() {
  static const PointAngles angles;
  return angles;
}

Kernel PlainKernel() { return &MagnitudeDbPlain; }

Kernel WideKernel() {
#ifdef QE_WIDE_CURVE_MATHS
  __builtin_cpu_init();
  if (__builtin_cpu_supports("x86-64-v3")) return &MagnitudeDbWide;
#endif
  return nullptr;
}

Kernel ChosenKernel() {
  static const Kernel chosen = WideKernel() ? WideKernel() : PlainKernel();
  return chosen;
}

}  // namespace curvemaths
