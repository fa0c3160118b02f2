// What lies over the curves: the band handles with their numbers and
// parameter read-outs, the selected band's read-out, the indicator line and
// the text overlay; drawn on the plot page when placed, and painted over the
// screen image's copy of the page at every screen update.
#include "graphs/FFTDrawBase.h"
#include "graphs/FFTDrawRaster.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace raster;

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kYellow = 0x00FFFF;

// Line drawn as the platform's move-to/line-to does: the end point itself is
// left out. Axis-aligned lines (all the grid, ticks and axes) are exact.
void DrawLineTo(QPainter& p, int x1, int y1, int x2, int y2) {
  // A zero-length line draws nothing. An axis-aligned line is shortened by one pixel towards its
  // start, so (5,0) to (5,10) covers y 0 to 9. A slanted line is drawn in full.
  if (x1 == x2 && y1 == y2) return;
  if (x1 == x2) {
    p.drawLine(x1, y1, x2, y2 > y1 ? y2 - 1 : y2 + 1);
  } else if (y1 == y2) {
    p.drawLine(x1, y1, x2 > x1 ? x2 - 1 : x2 + 1, y2);
  } else {
    p.drawLine(x1, y1, x2, y2);
  }
}

// The hatched brush of the handles as the raster painter lays it: device
// pixels, repeating every 8 pixels from the page's origin.
const std::array<std::array<bool, 8>, 8>& CrossPatternBits() {
  // Built once by painting the cross pattern black on a white 8×8 tile and reading back which
  // pixels came out dark; BlitHandle uses the table to lay the hatching by hand.
  static const std::array<std::array<bool, 8>, 8> bits = [] {
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::white);
    {
      QPainter p(&tile);
      p.fillRect(QRect(0, 0, 8, 8), QBrush(Qt::black, Qt::CrossPattern));
    }
    std::array<std::array<bool, 8>, 8> b{};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) b[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = qRed(tile.pixel(x, y)) < 128;
    return b;
  }();
  return bits;
}

// A size of zero or less keeps the base font's size.
QFont FontOfSize(const QFont& base, int points) {
  QFont f = base;
  if (points > 0) f.setPixelSize(PointsToPixels(points));
  return f;
}

// Below 1000 Hz one decimal is shown, as in "440.0Hz". From 1000 upward the value is scaled to kHz
// with two decimals, so 1500 gives "1.50KHz".
QString FrequencyText(float frequency) {
  if (frequency < 1000.0f) return QString::asprintf("%4.1fHz", static_cast<double>(frequency));
  return QString::asprintf("%4.2fKHz", static_cast<double>(frequency) * 0.001);
}

}  // namespace

// --- band handles and read-outs ---------------------------------------------------

void FFTDrawBase::SetBlockPosition(double sx, double sy, int index) {
  // An index outside the handle table is ignored. Both the exact screen position and its truncated
  // pixel are kept.
  if (index < 0 || index >= kHandleCount) return;
  FBlockScreenX[index] = sx;
  FBlockScreenY[index] = sy;
  FBlockPos[index] = QPoint(TruncPixel(sx), TruncPixel(sy));
}

void FFTDrawBase::SetBlockParameter(int index, double frequency, double gain, double q, int type) {
  if (index < 0 || index >= kHandleCount) return;
  FBlockFreq[index] = frequency;
  FBlockGain[index] = gain;
  FBlockQ[index] = q;
  FBlockType[index] = type;
}

// A bad index yields (0,0), which cannot be told apart from a handle at the origin.
QPoint FFTDrawBase::GetBlockPos(int index) const {
  if (index < 0 || index >= kHandleCount) return QPoint(0, 0);
  return FBlockPos[index];
}

// Takes y before x. The label text and a thin-pen page op are added whatever hidden says; hidden
// only stops BlockPaint from drawing the handle on the screen image.
void FFTDrawBase::DrawBlock(double y, double x, TColor colour, int index, bool hidden, int shape) {
  if (index < 0 || index >= kHandleCount) return;
  FBlockX[index] = x;
  FBlockY[index] = y;
  FBlockColor[index] = colour;
  SetBlockPosition(ScreenX(x), ScreenY(y), index);
  FBlockShape[index] = shape;
  if (!FPlotPage.IsEmpty()) {
    // Drawn with the thin pen on the page, as the values stand now.
    const HandleMark m{TruncPixel(ScreenX(x)), TruncPixel(ScreenY(y)), shape, index, colour, FColor};
    RecordHandleText(m);
    AddPageOp([this, m](QImage& page) {
      QPainter p(&page);
      PaintHandle(p, m, 1);
    });
  }
  FBlockHidden[index] = hidden;
}

namespace {
// Where a handle's label sits from the handle and its font size.
struct HandleLabel {
  QString text;
  QPoint offset;
  int points = 0;
};
// Shapes 0 and 1 carry their 1-based number at 11 points. Shapes 2 and 3 carry LPF or HPF at 8
// points. Any other shape has no label, and PaintHandle and BlitHandle then draw nothing at all.
std::optional<HandleLabel> LabelOf(int shape, int index) {
  if (shape < 0 || shape > 3) return std::nullopt;
  if (shape <= 1) return HandleLabel{QString::number(index + 1), QPoint(-3, -23), 11};
  return HandleLabel{shape == 2 ? QStringLiteral("LPF") : QStringLiteral("HPF"), QPoint(-8, -20), 8};
}
}  // namespace

void FFTDrawBase::RecordHandleText(const HandleMark& m) {
  if (const auto label = LabelOf(m.shape, m.index))
    FOverlayTexts.push_back({label->text, QPoint(m.sx, m.sy) + label->offset});
}

// Shape 1 is drawn as an ellipse and every other labelled shape as a rectangle. The label is
// always written in white, whatever the handle's colour.
void FFTDrawBase::PaintHandle(QPainter& p, const HandleMark& m, int penWidth, bool hatched) {
  const auto label = LabelOf(m.shape, m.index);
  if (!label) return;
  p.setPen(QPen(ColorFromTColor(m.colour), penWidth));
  // Hatched brush in the background colour; the gaps stay transparent.
  if (hatched) {
    p.setBrush(QBrush(ColorFromTColor(m.brush), Qt::CrossPattern));
  } else {
    p.setBrush(Qt::NoBrush);
  }
  const QRect box = OpenRect(m.sx - 3, m.sy - 3, m.sx + 3, m.sy + 3);
  if (m.shape == 1) {
    p.drawEllipse(box);
  } else {
    p.drawRect(box);
  }
  p.setPen(ColorFromTColor(kWhite));
  p.setFont(FontOfSize(FPlotPage.Font().font, label->points));
  WriteText(p, m.sx + label->offset.x(), m.sy + label->offset.y(), label->text);
}

// The cache key includes the index only for numbered shapes, so all LPF or all HPF handles of one
// colour and pen share a sprite. The sprite covers logical −16..40 by −32..12. At FRatio 2 that
// gives anchor (32,64) and a 112×88 image.
const FFTDrawBase::HandleSprite& FFTDrawBase::Sprite(const HandleMark& m, int penWidth) {
  const auto key = std::make_tuple(m.shape, penWidth, m.colour, m.shape <= 1 ? m.index : -1);
  if (const auto it = FSprites.find(key); it != FSprites.end()) return it->second;
  // The handle at logical (0, 0) of the sprite's painter; its label reaches
  // up and to the right, the wide pen a few pixels round the symbol.
  const qreal r = FRatio;
  const QRectF box(-16, -32, 56, 44);
  const QPoint anchor(static_cast<int>(std::lround(-box.left() * r)), static_cast<int>(std::lround(-box.top() * r)));
  const QSize size(static_cast<int>(std::ceil(box.width() * r)), static_cast<int>(std::ceil(box.height() * r)));
  auto blank = [&] {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(r);
    img.fill(Qt::transparent);
    return img;
  };
  HandleSprite sprite;
  sprite.anchor = anchor;
  sprite.image = blank();
  // A second image holds only the symbol's interior, used to find where the hatching may show.
  QImage brush = blank();
  HandleMark at = m;
  at.sx = at.sy = 0;
  {
    QPainter p(&sprite.image);
    p.translate(QPointF(anchor) / r);
    PaintHandle(p, at, penWidth, false);
  }
  {
    // The brush's area alone: where neither pen nor label covers it, the
    // hatching shows through, device pixel by device pixel.
    QPainter p(&brush);
    p.translate(QPointF(anchor) / r);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QRect box6 = OpenRect(-3, -3, 3, 3);
    if (m.shape == 1) {
      p.drawEllipse(box6);
    } else {
      p.drawRect(box6);
    }
  }
  // Brush offsets are interior pixels the sprite leaves transparent, stored relative to the
  // anchor. Runs are maximal non-transparent spans of a row, marked opaque only when every pixel
  // has alpha 255. Bounds is the union of all runs.
  for (int y = 0; y < size.height(); ++y) {
    const auto* b = reinterpret_cast<const quint32*>(brush.constScanLine(y));
    const auto* s = reinterpret_cast<const quint32*>(sprite.image.constScanLine(y));
    for (int x = 0; x < size.width(); ++x)
      if (qAlpha(b[x]) != 0 && qAlpha(s[x]) == 0) sprite.brush.push_back(QPoint(x, y) - anchor);
    for (int x = 0; x < size.width();) {
      if (qAlpha(s[x]) == 0) {
        ++x;
        continue;
      }
      HandleSprite::Run run{y, x, x, true};
      for (; x < size.width() && qAlpha(s[x]) != 0; ++x) run.opaque = run.opaque && qAlpha(s[x]) == 255;
      run.x1 = x;
      sprite.runs.push_back(run);
      sprite.bounds |= QRect(run.x0, run.y, run.x1 - run.x0, 1);
    }
  }
  return FSprites.emplace(key, std::move(sprite)).first->second;
}

// Always uses the wide pen of width 5. For example, at FRatio 1.5 a handle at sx 7 is placed at
// device x 11.
void FFTDrawBase::BlitHandle(QImage& view, QPoint origin, const HandleMark& m) {
  if (!LabelOf(m.shape, m.index)) return;
  const HandleSprite& sprite = Sprite(m, 5);
  const qreal r = FRatio;
  // The handle's place in page device pixels, and in the view.
  const QPoint place(static_cast<int>(std::lround(m.sx * r)), static_cast<int>(std::lround(m.sy * r)));
  const QPoint at = place + origin;
  const quint32 brush = ColorFromTColor(m.brush).rgb();
  const auto& bits = CrossPatternBits();
  // Only pixels whose page position hits a set bit of the pattern take the brush colour. Using the
  // page's phase makes the hatching line up with what the page painter lays.
  for (const QPoint& off : sprite.brush) {
    const QPoint v = at + off;
    if (v.x() < 0 || v.y() < 0 || v.x() >= view.width() || v.y() >= view.height()) continue;
    // The hatching keeps its phase from the page's origin.
    const QPoint onPage = place + off;
    if (bits[static_cast<std::size_t>(onPage.y() & 7)][static_cast<std::size_t>(onPage.x() & 7)])
      reinterpret_cast<quint32*>(view.scanLine(v.y()))[v.x()] = brush;
  }
  const QImage& img = sprite.image;
  const QPoint topLeft = at - sprite.anchor;
  // The overlay item is hashed from everything that decides the handle's look and place.
  if (FPaintingOverlays)
    AddOverlayItem(sprite.bounds.translated(topLeft),
                   qHashMulti(0, m.shape, m.index, m.colour, m.brush, place.x(), place.y()));
  uchar* base = view.bits();
  const qsizetype bpl = view.bytesPerLine();
  // Each run is clipped to the view. Opaque runs are copied as they are; the rest are blended.
  for (const HandleSprite::Run& run : sprite.runs) {
    const int y = topLeft.y() + run.y;
    if (y < 0 || y >= view.height()) continue;
    const int x0 = std::max(topLeft.x() + run.x0, 0), x1 = std::min(topLeft.x() + run.x1, view.width());
    if (x0 >= x1) continue;
    // Offset by the sprite's left edge so src and dst share view x indexes.
    const auto* src = reinterpret_cast<const quint32*>(img.constScanLine(run.y)) - topLeft.x();
    auto* dst = reinterpret_cast<quint32*>(base + y * bpl);
    if (run.opaque) {
      std::copy(src + x0, src + x1, dst + x0);
      continue;
    }
    for (int x = x0; x < x1; ++x) {
      // Premultiplied source over an opaque pixel.
      const quint32 s = src[x], d = dst[x], k = 255 - qAlpha(s);
      dst[x] = 0xFF000000u | ((qRed(s) + qRed(d) * k / 255) << 16) | ((qGreen(s) + qGreen(d) * k / 255) << 8) |
               (qBlue(s) + qBlue(d) * k / 255);
    }
  }
}

// The offsets run from the gain's screen y. A positive gain puts the rows below the handle and any
// other gain puts them above. Type 0 shows Q, frequency and gain; types up to 2, negative
// included, show frequency and gain; higher types show frequency only. Rows sit 13 pixels apart.
std::vector<FFTDrawBase::ParamRow> FFTDrawBase::ParamRows(int type, double gain, bool repaint) const {
  using L = ParamLine;
  const bool below = gain > 0;
  if (type == 0) {
    if (below) return {{L::Q, 20}, {L::Frequency, 33}, {L::Gain, 46}};
    return {{L::Q, -69}, {L::Frequency, -56}, {L::Gain, -43}};
  }
  if (type <= 2) {
    if (below) return {{L::Frequency, 20}, {L::Gain, 33}};
    // The repainted read-out of a cutting shelf sits 10 pixels higher.
    if (repaint) return {{L::Frequency, -56}, {L::Gain, -43}};
    return {{L::Frequency, -46}, {L::Gain, -33}};
  }
  if (below) return {{L::Frequency, 20}};
  return {{L::Frequency, -43}};
}

// Each row starts 20 pixels left of the handle's x. For type 0 at gain 6, the rows sit at sy + 20,
// + 33 and + 46.
std::vector<FFTDrawBase::WrittenText> FFTDrawBase::ParamTexts(int type, double gain, double x, float frequency,
                                                              double q, bool repaint) const {
  const int sx = TruncPixel(ScreenX(x));
  const double sy = ScreenY(gain);
  std::vector<WrittenText> texts;
  for (const ParamRow& r : ParamRows(type, gain, repaint)) {
    QString text;
    switch (r.line) {
      case ParamLine::Q: text = QString::asprintf("Q:%4.2f", q); break;
      case ParamLine::Frequency: text = FrequencyText(frequency); break;
      case ParamLine::Gain: text = QString::asprintf("%4.1fdB", gain); break;
    }
    texts.push_back({text, QPoint(sx - 20, TruncPixel(sy + r.dy))});
  }
  return texts;
}

// Every read-out line uses an 8-point page font and a 1-pixel pen.
void FFTDrawBase::PaintParamTexts(QPainter& p, const std::vector<WrittenText>& texts, TColor colour) {
  p.setPen(QPen(ColorFromTColor(colour), 1));
  p.setFont(FontOfSize(FPlotPage.Font().font, 8));
  for (const WrittenText& t : texts) WriteText(p, t.topLeft.x(), t.topLeft.y(), t.text);
}

// The values are kept so that CuveDisplayPaint can repeat the read-out at each screen update.
void FFTDrawBase::DrawParam(int type, double gain, double x, float frequency, double q,
                            TColor colour) {
  FParamType = type;
  FParamGain = gain;
  FParamX = x;
  FParamFreq = frequency;
  FParamQ = q;
  FParamColor = colour;
  ShowParam(type, gain, x, frequency, q, colour);
}

// The texts are recorded now, and a page op paints them in the given colour.
void FFTDrawBase::ShowParam(int type, double gain, double x, float frequency, double q,
                            TColor colour) {
  if (FPlotPage.IsEmpty()) return;
  auto texts = ParamTexts(type, gain, x, frequency, q, false);
  FOverlayTexts.insert(FOverlayTexts.end(), texts.begin(), texts.end());
  AddPageOp([this, texts = std::move(texts), colour](QImage& page) {
    QPainter p(&page);
    PaintParamTexts(p, texts, colour);
  });
}

// The line's state is kept for the screen layer, and the page gets a dashed copy at once;
// PaintOverlays draws it dotted.
void FFTDrawBase::DrawLine(double x, TColor colour, bool square) {
  FLineX = x;
  FLineColor = colour;
  FLineSquare = square;
  FLineVisible = true;
  if (FPlotPage.IsEmpty()) return;
  SettlePlotPage();
  FPlotPage.MarkChanged();
  QPainter p(&FPlotPage.Bitmap());
  LinePaint(p, true);
}

// The line runs from the top to 10 pixels above the control's bottom. The optional yellow square
// sits at y −3, and FLineScreenX is only updated when the square is drawn.
void FFTDrawBase::LinePaint(QPainter& p, bool dashed) {
  const double sx = ScreenX(FLineX);
  const int ix = TruncPixel(sx);
  // The line is always red; the colour given with it is only kept.
  p.setPen(QPen(ColorFromTColor(kRed), 1, dashed ? Qt::DashLine : Qt::DotLine));
  DrawLineTo(p, ix, 0, ix, height() - 10);
  if (FLineSquare) {
    const int sy = TruncPixel(ScreenY(-3.0));
    p.setPen(QPen(ColorFromTColor(kYellow), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(OpenRect(ix - 4, sy - 4, ix + 4, sy + 4));
    FLineScreenX = ix;
  }
}

// Null pointers become empty strings, and an empty text draws nothing. Both strings are decoded
// with the local 8-bit encoding.
void FFTDrawBase::DrawTextA(int x, int y, int size, TColor colour, const char* fontName,
                            const char* text) {
  FTextX = x;
  FTextY = y;
  FTextSize = size;
  FTextColor = colour;
  FTextFontName = fontName ? QString::fromLocal8Bit(fontName) : QString();
  FText = text ? QString::fromLocal8Bit(text) : QString();
  if (FPlotPage.IsEmpty()) return;
  SettlePlotPage();
  FPlotPage.MarkChanged();
  QPainter p(&FPlotPage.Bitmap());
  TextPaint(p);
}

// A given font name replaces only the family. A size of zero keeps the page font's size. WriteText
// also records the text in FOverlayTexts.
void FFTDrawBase::TextPaint(QPainter& p) {
  if (FText.isEmpty()) return;
  QFont f = FPlotPage.Font().font;
  if (!FTextFontName.isEmpty()) f.setFamily(FTextFontName);
  p.setFont(FontOfSize(f, FTextSize));
  p.setPen(ColorFromTColor(FTextColor));
  WriteText(p, FTextX, FTextY, FText, &FOverlayTexts);
}

// Hidden handles are skipped, as are handles whose area from sx−40..sx+120 and sy−100..sy+80
// misses the page. A round handle shows its read-out only when it is not at the selected band's
// exact position, which CuveDisplayPaint covers. The stored type is passed less one.
void FFTDrawBase::BlockPaint(QPainter& p, QImage& view, QPoint origin) {
  const QRect page(0, 0, FPlotPage.Width(), FPlotPage.Height());
  for (int i = 0; i < kHandleCount; ++i) {
    if (FBlockHidden[i]) continue;
    // A handle whose symbol and texts all fall outside the page shows nothing.
    const int sx = TruncPixel(ScreenX(FBlockX[i]));
    const int sy = TruncPixel(ScreenY(FBlockY[i]));
    if (!QRect(sx - 40, sy - 100, 160, 180).intersects(page)) continue;
    const HandleMark m{sx, sy, FBlockShape[i], i, FBlockColor[i], FColor};
    RecordHandleText(m);
    BlitHandle(view, origin, m);
    if (FBlockShape[i] == 1 && FParameterDisplay &&
        (FParamX != FBlockX[i] || FParamGain != FBlockY[i])) {
      const auto texts = ParamTexts(static_cast<int>(FBlockType[i] - 1), FBlockGain[i], FBlockX[i],
                                    static_cast<float>(FBlockFreq[i]), FBlockQ[i], false);
      FOverlayTexts.insert(FOverlayTexts.end(), texts.begin(), texts.end());
      PaintParamTexts(p, texts, kWhite);
    }
  }
}

// The read-out is painted in the repaint layout, so a cutting shelf's rows sit higher.
void FFTDrawBase::CuveDisplayPaint(QPainter& p) {
  if (!FCurveDisplay) return;
  const auto texts = ParamTexts(FParamType, FParamGain, FParamX, FParamFreq, FParamQ, true);
  FOverlayTexts.insert(FOverlayTexts.end(), texts.begin(), texts.end());
  PaintParamTexts(p, texts, FParamColor);
  // The fill follows once the painter has finished (see PaintOverlays).
}

// The text records are rebuilt on each pass. The flag and origin make BlitHandle, LinePaint's item
// and PaintFill register what they cover. The painter is translated in logical units, so origin is
// divided by FRatio. FOverlayPassTexts counts this pass's texts.
void FFTDrawBase::PaintOverlays(QImage& view, QPoint origin) {
  FOverlayTexts.clear();
  FPaintingOverlays = true;
  FOverlayOrigin = origin;
  {
    QPainter p(&view);
    p.translate(QPointF(origin) / FRatio);
    BlockPaint(p, view, origin);
    if (FLineVisible) {
      LinePaint(p, false);
      AddOverlayItem(view.rect(), qHashMulti(0, FLineX, FLineSquare, FPlotPage.Height()));
    }
    TextPaint(p);
    CuveDisplayPaint(p);
  }
  FOverlayPassTexts = FOverlayTexts.size();
  if (FCurveDisplay) PaintFill(view, origin, SelectedFill(), false);
  FPaintingOverlays = false;
}
