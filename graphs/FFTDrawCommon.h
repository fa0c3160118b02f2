// Types shared by the two curve display classes: enumerations, colour and
// number formatting helpers, the off-screen paint page and the curve list.
#pragma once

#include "graphs/BgrColor.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using TColor = BgrColor;  // 0x00BBGGRR; top byte 0xFF names a system colour

enum TMyAxisStyle { Box, Centered, CenteredBox, LB, None };
enum TMyAxisFormat { Linear, Log };
enum TFFTNumber { n256, n512, n1024, n2048, n4096 };
enum TSampleRate { n48000, n96000, n192000 };
using TMyPlotStyle = int;  // 0 line, 1 filled square, 2 hollow square, 3 and 4 line plus square
enum TStringFloatFormat { sffGeneral, sffExponent, sffFixed, sffNumber, sffCurrency };

// Keys and buttons held during a mouse gesture.
enum TShiftFlag : unsigned {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};
using TShiftState = unsigned;
enum TMouseButton { mbLeft, mbRight, mbMiddle };

// A colour value as QColor; system colours (top byte 0xFF) as a default
// desktop shows them, every other value through the shared conversion.
QColor ColorFromTColor(TColor c);

// Text of a number in one of the float formats. precision is the number of
// significant digits, digits the minimum exponent digits (general and
// exponent forms) or the decimals (fixed and number forms). Always "." as the
// decimal point.
QString FormatFloat(double v, TStringFloatFormat format, int precision, int digits);

// Converts a pixel position computed in floating point to an integer by
// truncation toward zero; positions far outside any page are pinned so that
// the conversion is always defined.
inline int TruncPixel(double v) {
  constexpr double kLimit = 1.0e6;  // well inside what the rasteriser accepts
  if (!(v == v)) return 0;  // not a number
  return static_cast<int>(v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v));
}

// A font with its colour, as the display's font properties hold it.
struct TextFont {
  QFont font;
  TColor color = 0;
};

// The sans font used for every display text unless the owner sets another.
QFont DefaultDisplayFont();

// Font size in points turned into pixels at the 96 dots per inch of the pages.
int PointsToPixels(int points);

// One off-screen region of a display. Its bounds are in the control's own
// (logical) pixels; its bitmap holds them at the screen's device pixel ratio,
// with that ratio set on the image, so a painter draws on it in logical
// coordinates at full detail. The bitmap is made on first use: a display on a
// page nobody looks at costs no pixels.
class TPaintPage {
 public:
  void SetBounds(int left, int top, int right, int bottom, qreal ratio = 1.0);
  void Clear(TColor colour);
  void SetFont(const TextFont& font) { font_ = font; }
  const TextFont& Font() const { return font_; }

  QImage& Bitmap();
  const QImage& Bitmap() const;
  QRect ScreenRect() const { return screenRect_; }  // on the control, logical pixels
  // The same region in device pixels on the control's screen image; pages
  // side by side share their edges there too.
  QRect DeviceRect() const { return deviceRect_; }
  qreal Ratio() const { return ratio_; }
  int Width() const { return screenRect_.width(); }  // logical pixels
  int Height() const { return screenRect_.height(); }
  bool IsEmpty() const { return screenRect_.width() <= 0 || screenRect_.height() <= 0; }
  // Changes whenever the page is cleared or given new pixels.
  quint64 Generation() const { return generation_; }
  // The pixels were changed by hand.
  void MarkChanged();

 private:
  mutable QImage bitmap_;
  QRect screenRect_;
  QRect deviceRect_;
  qreal ratio_ = 1.0;
  TextFont font_;
  quint64 generation_ = 0;
};

// Device pixel of a logical position on a page of ratio r, truncated as the
// logical positions are; and the device edge of a logical edge, rounded so
// that neighbouring regions meet without gap or overlap.
inline int DevicePos(double logical, qreal r) { return TruncPixel(logical * r); }
inline int DeviceEdge(int logical, qreal r) { return static_cast<int>(std::lround(logical * r)); }
// Device thickness of a one-pixel line: whole device pixels, never thinner
// than one, so lines come out evenly at fractional ratios too.
inline int DeviceLine(qreal r) { return std::max(1, static_cast<int>(std::lround(r))); }

struct TPlotListMember {
  std::vector<double> x;
  std::vector<double> y;
  TColor color = 0;
  TMyPlotStyle style = 0;
  int id = 0;
  int NumPoints() const { return static_cast<int>(y.size()); }
};

// Curves by id; the front is the newest curve.
class TPlotList {
 public:
  TPlotList() = default;
  TPlotList(const TPlotList& other);  // same curves in the reverse order
  TPlotList& operator=(const TPlotList&) = delete;

  // True when the id was present and got the new points (colour and style kept).
  bool AddPlot(const double* x, const double* y, int numPoints, int id, TColor color,
               TMyPlotStyle style);
  TPlotListMember* Find(int id);
  const TPlotListMember* Find(int id) const;
  bool Remove(int id);
  void Clear() { members_.clear(); }
  void Append(const TPlotList& other);

  int Count() const { return static_cast<int>(members_.size()); }
  const std::vector<std::unique_ptr<TPlotListMember>>& Members() const { return members_; }

 private:
  std::vector<std::unique_ptr<TPlotListMember>> members_;  // index 0 is the front
};
