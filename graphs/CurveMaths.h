// The inner loop of the response curves: one section's magnitude in dB at
// every curve point. Where the compiler can, it is built twice, for every
// x86-64 processor and for those with wide vector units (x86-64-v3), and the
// processor's own copy is chosen when first asked for. Neither copy fuses a
// multiply with an add, so from the same coefficients and angles both give
// the same bits: which copy runs never changes a curve. The angles here and
// the coefficients come from the C maths library (cos, sin, pow, tan), which
// itself picks code by the processor, and whose results may differ in the
// last bit from one machine to another: so may a curve's last bits.
#pragma once

#include "graphs/Plot.h"

#include <array>

namespace curvemaths {

// cos and sin of one and two times the angle of every curve point; the same
// for every block, so they are computed once.
struct PointAngles {
  std::array<double, kCurvePoints> c1, s1, c2, s2;
  PointAngles();
};
const PointAngles& Angles();

// Writes 20 log10(|Num| / |Den|) of the coefficients at every curve point.
using Kernel = void (*)(const PlotBlock::Coefficients& c, double* out);
// The copy for every processor.
Kernel PlainKernel();
// The copy for wide vector units, or nullptr when this build has none or
// this processor cannot run it.
Kernel WideKernel();
// The copy this processor runs.
Kernel ChosenKernel();

}  // namespace curvemaths
