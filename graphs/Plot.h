// Magnitude responses of second- and first-order filter sections on the
// 4096-point logarithmic curve index axis, and their drawing on a curve display.
#pragma once

#include "graphs/FFTDrawCommon.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>

class LMyFFTDraw;

constexpr int kCurvePoints = 4096;
constexpr double kCurveSampleRate = 96000.0;

// Frequency in Hz of curve point k, and the curve index of a frequency.
double CurveIndexToFrequency(double k);
double FrequencyToCurveIndex(double hz);

// The values of a block's curve, one per curve point, in dB. A flat curve
// (0 dB everywhere) holds no storage: most blocks of a display stay unused
// and flat, and twelve displays of 49 blocks would otherwise hold 19 MB.
// Reading through the const accessors gives the values; the non-const ones
// are for writing and make the storage first, also when only read.
class CurveValues {
 public:
  using value_type = double;
  using iterator = double*;
  using const_iterator = const double*;

  CurveValues() = default;
  CurveValues(const CurveValues& other);
  CurveValues& operator=(const CurveValues& other);
  CurveValues(CurveValues&&) noexcept = default;
  CurveValues& operator=(CurveValues&&) noexcept = default;

  static constexpr std::size_t size() { return kCurvePoints; }
  double operator[](std::size_t k) const { return values_ ? (*values_)[k] : 0.0; }
  double& operator[](std::size_t k) { return Values()[k]; }
  const double* data() const;
  double* data() { return Values().data(); }
  const double* begin() const { return data(); }
  const double* end() const { return data() + size(); }
  double* begin() { return data(); }
  double* end() { return data() + size(); }
  // The values held: empty while the curve is flat and holds nothing.
  std::span<const double> View() const {
    return values_ ? std::span<const double>(*values_) : std::span<const double>();
  }
  // Every value set to v; 0 gives up the storage.
  void fill(double v);
  // Holds no storage: every value is 0.
  bool IsFlat() const { return !values_; }

  friend bool operator==(const CurveValues& a, const CurveValues& b);

 private:
  using Array = std::array<double, kCurvePoints>;
  Array& Values();
  std::unique_ptr<Array> values_;
};

class PlotBlock {
 public:
  struct Coefficients {
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  };

  void Set(double gain, double frequency, double q, int type);
  void SetCut(double gain, double frequency, double q, int type, float sectionS1, float sectionS2);
  void ComputeResponse();
  // Coefficients of the block's kind; false (and a flat section) for a kind
  // it does not know or a cut section whose parameters are still unset.
  bool DesignFilter(Coefficients& c) const;

  float sectionS1 = 0.0f;
  float sectionS2 = 0.0f;
  int type = 0;
  double frequency = 0.0;
  double gain = 0.0;
  double q = 0.0;
  CurveValues response;

 private:
  void StoreDesignValues(double g, double f, double qValue, int t);
};

class Plot {
 public:
  static constexpr int kBlockCount = 49;
  static constexpr int kTotalBlock = 34;
  static constexpr int kSummedBlocks = 34;  // blocks 0..33 make the total

  explicit Plot(LMyFFTDraw* display);
  Plot(const Plot&) = delete;
  Plot& operator=(const Plot&) = delete;

  // Block by index, or nullptr outside 0..48.
  PlotBlock* Block(int index);

  void DrawBlock(int index, float y, int shape);
  void DrawTotal(int colourIndex);
  void DrawBlockCurve(int index, TColor colour);
  void ShowBlock(int bandType, int index, float gain, float q, bool show);

  // Sums blocks 0..33 into block 34 without drawing.
  void SumTotal();

  LMyFFTDraw* Display() const { return display; }

  static TColor BandColor(int index);
  static TColor TotalColor(int colourIndex);

  int blockCount = kBlockCount;
  LMyFFTDraw* display;
  std::array<std::unique_ptr<PlotBlock>, kBlockCount> blocks;
};
