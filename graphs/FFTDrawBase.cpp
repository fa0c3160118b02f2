#include "graphs/FFTDrawBase.h"
#include "graphs/RowBands.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <numbers>

namespace {

// Rows of device pixels the raster engine paints at once, in one rectangle,
// without handing parts to helper threads.
// Alpha of the selected band's fill. Composed once per screen update, it
// gives the shade that three layers of alpha 30 give: 1 - (1 - 30/255)^3.
constexpr int kFillAlpha = 80;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kYellow = 0x00FFFF;
// Log decades walked by the grid and labels at most; bounds can be as far
// apart as doubles allow, the pictures never need more.
constexpr int kMaxDecades = 700;
// Grid lines and level labels between two bounds at most: more would only
// fill the page solid, and a huge count must not stall the display.
constexpr int kMaxGridLines = 10000;

// Line drawn as the platform's move-to/line-to does: the end point itself is
// left out. Axis-aligned lines (all the grid, ticks and axes) are exact.
void DrawLineTo(QPainter& p, int x1, int y1, int x2, int y2) {
  if (x1 == x2 && y1 == y2) return;
  if (x1 == x2) {
    p.drawLine(x1, y1, x2, y2 > y1 ? y2 - 1 : y2 + 1);
  } else if (y1 == y2) {
    p.drawLine(x1, y1, x2 > x1 ? x2 - 1 : x2 + 1, y2);
  } else {
    p.drawLine(x1, y1, x2, y2);
  }
}

// Device pixels [x0, x1) x [y0, y1) of an image set to one colour, clipped
// to the image: the grid, ticks and axes go straight into the page's pixels.
void FillDevice(QImage& img, int x0, int x1, int y0, int y1, quint32 pixel) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, img.width());
  y1 = std::min(y1, img.height());
  if (x0 >= x1 || y0 >= y1) return;
  uchar* base = img.bits();
  const qsizetype bpl = img.bytesPerLine();
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<quint32*>(base + y * bpl);
    std::fill(row + x0, row + x1, pixel);
  }
}

// Sets the bits of pixels [x0, x1) in one row of a one-bit mask (least
// significant bit first).
void SetMaskSpan(uchar* row, int x0, int x1) {
  if (x0 >= x1) return;
  const int b0 = x0 >> 3, b1 = (x1 - 1) >> 3;
  const uchar first = uchar(0xFFu << (x0 & 7));
  const uchar last = uchar(0xFFu >> (7 - ((x1 - 1) & 7)));
  if (b0 == b1) {
    row[b0] |= uchar(first & last);
    return;
  }
  row[b0] |= first;
  if (b1 > b0 + 1) std::memset(row + b0 + 1, 0xFF, static_cast<std::size_t>(b1 - b0 - 1));
  row[b1] |= last;
}

// Even-odd fill of a closed polygon (shifted by `shift`) into a one-bit mask:
// a pixel is set when its centre lies inside. Edges are walked row by row, so
// the cost follows the outline and the rows it crosses, not the area.
void FillPolygonMask(QImage& mask, const QPolygonF& polygon, QPointF shift) {
  const int w = mask.width(), h = mask.height();
  struct Edge {
    double x, dxdy;
    int y0, y1;  // rows [y0, y1) whose centres the edge crosses
  };
  std::vector<Edge> edges;
  const qsizetype n = polygon.size();
  edges.reserve(static_cast<std::size_t>(n));
  for (qsizetype i = 0; i < n; ++i) {
    QPointF a = polygon[i] + shift, b = polygon[(i + 1) % n] + shift;
    if (!(a.y() != b.y())) continue;  // level, or not a number
    if (a.y() > b.y()) std::swap(a, b);
    const double top = std::max(a.y() - 0.5, -1.0), bottom = std::min(b.y() - 0.5, double(h));
    const int y0 = std::max(0, static_cast<int>(std::ceil(top)));
    const int y1 = std::min(h, static_cast<int>(std::ceil(bottom)));
    if (y0 >= y1) continue;
    const double dxdy = (b.x() - a.x()) / (b.y() - a.y());
    edges.push_back({a.x() + (y0 + 0.5 - a.y()) * dxdy, dxdy, y0, y1});
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });
  std::vector<Edge*> active;
  std::vector<double> xs;
  std::size_t next = 0;
  uchar* bits = mask.bits();
  const qsizetype bpl = mask.bytesPerLine();
  for (int y = 0; y < h; ++y) {
    while (next < edges.size() && edges[next].y0 <= y) active.push_back(&edges[next++]);
    active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->y1 <= y; }),
                 active.end());
    if (active.empty()) {
      if (next >= edges.size()) break;
      continue;
    }
    xs.clear();
    for (Edge* e : active) {
      xs.push_back(e->x);
      e->x += e->dxdy;
    }
    std::sort(xs.begin(), xs.end());
    uchar* row = bits + y * bpl;
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      const double l = std::clamp(std::ceil(xs[k] - 0.5), 0.0, double(w));
      const double r = std::clamp(std::ceil(xs[k + 1] - 0.5), 0.0, double(w));
      SetMaskSpan(row, static_cast<int>(l), static_cast<int>(r));
    }
  }
}

// The hatched brush of the handles as the raster painter lays it: device
// pixels, repeating every 8 pixels from the page's origin.
const std::array<std::array<bool, 8>, 8>& CrossPatternBits() {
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

// Rectangle given as left, top, right, bottom with right and bottom outside.
QRect OpenRect(int l, int t, int r, int b) {
  return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

// Copies a page's pixels into the screen image at a position, clipped to the
// screen. Both images hold 32-bit pixels, so a row copy does it.
void CopyInto(QImage& dst, const QImage& src, QPoint at) {
  const QRect r = QRect(at, src.size()).intersected(dst.rect());
  if (r.isEmpty()) return;
  const int sx = r.left() - at.x();
  const int sy = r.top() - at.y();
  for (int y = 0; y < r.height(); ++y) {
    const auto* from = reinterpret_cast<const quint32*>(src.constScanLine(sy + y)) + sx;
    auto* to = reinterpret_cast<quint32*>(dst.scanLine(r.top() + y)) + r.left();
    std::copy(from, from + r.width(), to);
  }
}

// Cuts a segment to a rectangle (Liang-Barsky); false when nothing is left.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  auto edge = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!edge(-dx, a.x() - r.left()) || !edge(dx, r.right() - a.x()) || !edge(-dy, a.y() - r.top()) ||
      !edge(dy, r.bottom() - a.y())) {
    return false;
  }
  const QPointF start = a;
  a = start + t0 * QPointF(dx, dy);
  b = start + t1 * QPointF(dx, dy);
  return true;
}

QFont FontOfSize(const QFont& base, int points) {
  QFont f = base;
  if (points > 0) f.setPixelSize(PointsToPixels(points));
  return f;
}

// The greatest text width of prefix + F(pi x 10^k) for every k from -100 to
// 100: the room a label or read-out of any size needs. The same font and
// format always measure the same, so each is measured once.
int WidestProbe(const QFontMetrics& fm, const QFont& font, const QString& prefix, TStringFloatFormat format,
                int precision, int digits) {
  static std::map<QString, int> measured;
  const QString key = font.key() + QLatin1Char('|') + prefix +
                      QString::asprintf("|%d|%d|%d", static_cast<int>(format), precision, digits);
  if (const auto it = measured.find(key); it != measured.end()) return it->second;
  int w = 0;
  for (int k = -100; k <= 100; ++k) {
    const double probe = std::numbers::pi * std::pow(10.0, k);
    w = std::max(w, fm.horizontalAdvance(prefix + FormatFloat(probe, format, precision, digits)));
  }
  measured.emplace(key, w);
  return w;
}

QString FrequencyText(float frequency) {
  if (frequency < 1000.0f) return QString::asprintf("%4.1fHz", static_cast<double>(frequency));
  return QString::asprintf("%4.2fKHz", static_cast<double>(frequency) * 0.001);
}

// A log axis needs positive bounds: 1..10 when the top is not, else a
// decade below the top when only the bottom is not.
void ToLogRange(double& max, double& min, double& logMax, double& logMin) {
  if (max <= 0) {
    max = 10.0;
    min = 1.0;
  } else if (min <= 0) {
    min = 0.1 * max;
  }
  logMax = std::log10(max);
  logMin = std::log10(min);
}

}  // namespace

FFTDrawBase::FFTDrawBase(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  FPlotList = std::make_unique<TPlotList>();
  const QFont f = DefaultDisplayFont();
  FPlotTitleFont = {f, 0x00FF00};
  FAxisTitleFont = {f, 0x00FF00};
  FAxisLabelFont = {f, 0x00FFFF};
  FMouseCoordFont = {f, 0x00FF00};
  FPlotPage.SetFont({f, 0});
}

FFTDrawBase::~FFTDrawBase() = default;

void FFTDrawBase::SetProperties() {
  FYMax = 18.0;
  FYMin = -18.0;
  FXMax = 4130.0;
  FXMin = 1030.0;
  FAutoRedraw = true;
  FAxisColor = 0x008C00;
  FAxisStyle = CenteredBox;
  FXAxisFormat = Linear;
  FYAxisFormat = Linear;
  FShowXLabel = FShowYLabel = FShowCoordinates = FYAutoScale = FXAutoScale = true;
  FXLabelPrecision = 4;
  FYLabelPrecision = 5;
  FXLabelDigits = FYLabelDigits = 4;
  FXLabelFormat = FYLabelFormat = sffGeneral;
  FPointSize = 2;
  FShowVertGrid = FShowHorzGrid = FShowVertTicks = FShowHorzTicks = true;
  FVertTickLength = FHorzTickLength = 0;
  FGridColor = 0x004800;
  FMouseControl = true;
  FShowXTitle = FShowYTitle = FShowPlotTitle = false;
  FXTitle = QStringLiteral("Frequency ");
  FYTitle = QStringLiteral("dB");
  FPlotTitle = QStringLiteral("Frequency Response");
  FPanning = FZooming = FBoxing = false;
  resize(500, 250);
  FLastWidth = FLastHeight = 0;
  FMouseX = FMouseY = 0.0;
  FColor = 0;
  FFFTNuimber = n4096;
  FSampleRate = n48000;
  FNumHorzGrid = 11;
  FNumVertGrid = 10;
  FLineVisible = false;
  FText.clear();
  FCurveDisplay = false;
}

bool FFTDrawBase::ControlVisible() const {
  // The control's own visible flag: hidden only when hidden on purpose, as a
  // control on a page that is not shown still counts as visible.
  return !(testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden));
}

void FFTDrawBase::Change() {
  if (OnChange) OnChange(this);
}

// --- property setters --------------------------------------------------------

void FFTDrawBase::SetAutoRedraw(bool v) {
  FAutoRedraw = v;
  if (v) Redraw();
}

void FFTDrawBase::SetAxisColor(TColor v) {
  InputsChanging(false);
  FAxisColor = v;
  DrawAxis();
}

void FFTDrawBase::SetAxisStyle(TMyAxisStyle v) {
  InputsChanging(FAutoRedraw);
  FAxisStyle = v;
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetXAxisFormat(TMyAxisFormat v) {
  InputsChanging(FAutoRedraw);
  FXAxisFormat = v;
  FindXMaxMin();
  if (v == Log) ToLogRange(FXMax, FXMin, FLogXMax, FLogXMin);
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetYAxisFormat(TMyAxisFormat v) {
  InputsChanging(FAutoRedraw);
  FYAxisFormat = v;
  FindYMaxMin();
  if (v == Log) ToLogRange(FYMax, FYMin, FLogYMax, FLogYMin);
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetShowXLabel(bool v) {
  InputsChanging(FAutoRedraw);
  FShowXLabel = v;
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}

void FFTDrawBase::SetShowYLabel(bool v) {
  InputsChanging(FAutoRedraw);
  FShowYLabel = v;
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}

void FFTDrawBase::SetShowCoordinates(bool v) {
  FShowCoordinates = v;
  if (ControlVisible() && FAutoRedraw) {
    FMouseCoordPage.Clear(FColor);
    Present(FMouseCoordPage);
    DrawAllPlots();
  }
}

void FFTDrawBase::SetXAutoScale(bool v) {
  InputsChanging(FAutoRedraw);
  FXAutoScale = v;
  FindXMaxMin();
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetYAutoScale(bool v) {
  InputsChanging(FAutoRedraw);
  FYAutoScale = v;
  FindYMaxMin();
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetColor(TColor v) {
  // Plain values, read at the next drawing: a redraw asked for before keeps
  // the value it was asked with.
  FColor = v;
}

void FFTDrawBase::SetFFTNuimber(TFFTNumber v) {
  // Plain values, read at the next drawing: a redraw asked for before keeps
  // the value it was asked with.
  FFFTNuimber = v;
}

void FFTDrawBase::SetSampleRate(TSampleRate v) {
  // Plain values, read at the next drawing: a redraw asked for before keeps
  // the value it was asked with.
  FSampleRate = v;
}

void FFTDrawBase::AfterRangeWrite() {
  CompareMaxMin();
  CalculateLogMaxMin();
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetYMax(double v) {
  InputsChanging(FAutoRedraw);
  FYMax = v;
  AfterRangeWrite();
}
void FFTDrawBase::SetYMin(double v) {
  InputsChanging(FAutoRedraw);
  FYMin = v;
  AfterRangeWrite();
}
void FFTDrawBase::SetXMax(double v) {
  InputsChanging(FAutoRedraw);
  FXMax = v;
  AfterRangeWrite();
}
void FFTDrawBase::SetXMin(double v) {
  InputsChanging(FAutoRedraw);
  FXMin = v;
  AfterRangeWrite();
}

void FFTDrawBase::AfterLabelFormatWrite(bool xAxis) {
  if (xAxis) {
    SetShowXLabel(FShowXLabel);
  } else {
    SetShowYLabel(FShowYLabel);
  }
}

void FFTDrawBase::SetXLabelPrecision(int v) {
  FXLabelPrecision = v;
  AfterLabelFormatWrite(true);
}
void FFTDrawBase::SetYLabelPrecision(int v) {
  FYLabelPrecision = v;
  AfterLabelFormatWrite(false);
}
void FFTDrawBase::SetXLabelDigits(int v) {
  FXLabelDigits = v;
  AfterLabelFormatWrite(true);
}
void FFTDrawBase::SetYLabelDigits(int v) {
  FYLabelDigits = v;
  AfterLabelFormatWrite(false);
}
void FFTDrawBase::SetXLabelFormat(TStringFloatFormat v) {
  FXLabelFormat = v;
  AfterLabelFormatWrite(true);
}
void FFTDrawBase::SetYLabelFormat(TStringFloatFormat v) {
  FYLabelFormat = v;
  AfterLabelFormatWrite(false);
}

void FFTDrawBase::SetPointSize(int v) {
  InputsChanging(FAutoRedraw);
  FPointSize = std::clamp(v, 1, 10);
  if (FAutoRedraw) DrawAllPlots();
}

void FFTDrawBase::SetShowVertGrid(bool v) {
  InputsChanging(FAutoRedraw);
  FShowVertGrid = v;
  if (FAutoRedraw) DrawAllPlots();
}
void FFTDrawBase::SetShowHorzGrid(bool v) {
  InputsChanging(FAutoRedraw);
  FShowHorzGrid = v;
  if (FAutoRedraw) DrawAllPlots();
}
void FFTDrawBase::SetShowVertTicks(bool v) {
  InputsChanging(FAutoRedraw);
  FShowVertTicks = v;
  if (FAutoRedraw) DrawAllPlots();
}
void FFTDrawBase::SetShowHorzTicks(bool v) {
  InputsChanging(FAutoRedraw);
  FShowHorzTicks = v;
  if (FAutoRedraw) DrawAllPlots();
}

void FFTDrawBase::SetVertTickLength(int v) {
  InputsChanging(FAutoRedraw);
  FVertTickLength = std::clamp(v, 0, std::max(0, height()));
  if (FAutoRedraw) DrawAllPlots();
}

void FFTDrawBase::SetHorzTickLength(int v) {
  InputsChanging(FAutoRedraw);
  FHorzTickLength = std::clamp(v, 0, std::max(0, width()));
  if (FAutoRedraw) DrawAllPlots();
}

void FFTDrawBase::SetNumVertGrid(int v) {
  InputsChanging(FAutoRedraw);
  FNumVertGrid = std::max(0, v);
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetNumHorzGrid(int v) {
  InputsChanging(FAutoRedraw);
  FNumHorzGrid = std::max(0, v);
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetGridColor(TColor v) {
  InputsChanging(FAutoRedraw);
  FGridColor = v;
  if (FAutoRedraw) DrawAllPlots();
}

void FFTDrawBase::SetShowXTitle(bool v) {
  InputsChanging(FAutoRedraw);
  FShowXTitle = v;
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}
void FFTDrawBase::SetShowYTitle(bool v) {
  InputsChanging(FAutoRedraw);
  FShowYTitle = v;
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}
void FFTDrawBase::SetShowPlotTitle(bool v) {
  InputsChanging(FAutoRedraw);
  FShowPlotTitle = v;
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}

void FFTDrawBase::SetXTitle(const QString& v) {
  FXTitle = v;
  if (FAutoRedraw) DrawTitles();
}
void FFTDrawBase::SetPlotTitle(const QString& v) {
  FPlotTitle = v;
  if (FAutoRedraw) DrawTitles();
}
void FFTDrawBase::SetYTitle(const QString& v) {
  InputsChanging(false);
  FYTitle = v;
  ResizePaintPage();
  if (FAutoRedraw) DrawTitles();
}

void FFTDrawBase::SetPlotTitleFont(const TextFont& f) {
  InputsChanging(FAutoRedraw);
  FPlotTitleFont = f;
  FPlotTitlePage.SetFont(f);
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}
void FFTDrawBase::SetAxisTitleFont(const TextFont& f) {
  InputsChanging(FAutoRedraw);
  FAxisTitleFont = f;
  FXTitlePage.SetFont(f);
  FYTitlePage.SetFont(f);
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}
void FFTDrawBase::SetAxisLabelFont(const TextFont& f) {
  InputsChanging(FAutoRedraw);
  FAxisLabelFont = f;
  FXLabelPage.SetFont(f);
  FYLabelPage.SetFont(f);
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}
void FFTDrawBase::SetMouseCoordFont(const TextFont& f) {
  InputsChanging(FAutoRedraw);
  FMouseCoordFont = f;
  FMouseCoordPage.SetFont(f);
  ResizePaintPage();
  if (FAutoRedraw) DrawPlotsAndLabels();
}

// --- copying ------------------------------------------------------------------

void FFTDrawBase::AssignPlotFrom(const FFTDrawBase& other) {
  // Fresh pages and fonts, then the other display's curves and properties.
  FXLabelPage = FYLabelPage = FXTitlePage = FYTitlePage = FMarginPage = FPlotTitlePage =
      FMouseCoordPage = FPlotPage = TPaintPage();
  DropPlotPageWork();
  FStalePages.clear();
  FSprites.clear();
  FPlotList = std::make_unique<TPlotList>(*other.FPlotList);
  AssignPlotPropertiesFrom(other);
  FindXMaxMin();
  FindYMaxMin();
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}

void FFTDrawBase::AssignPlotPropertiesFrom(const FFTDrawBase& o) {
  InputsChanging(false);
  FAutoRedraw = o.FAutoRedraw;
  FAxisColor = o.FAxisColor;
  FAxisStyle = o.FAxisStyle;
  FXAxisFormat = o.FXAxisFormat;
  FYAxisFormat = o.FYAxisFormat;
  FShowXLabel = o.FShowXLabel;
  FShowYLabel = o.FShowYLabel;
  FShowCoordinates = o.FShowCoordinates;
  FYAutoScale = o.FYAutoScale;
  FXAutoScale = o.FXAutoScale;
  FYMax = o.FYMax;
  FYMin = o.FYMin;
  FXMax = o.FXMax;
  FXMin = o.FXMin;
  FXLabelPrecision = o.FXLabelPrecision;
  FYLabelPrecision = o.FYLabelPrecision;
  FXLabelDigits = o.FXLabelDigits;
  FYLabelDigits = o.FYLabelDigits;
  FXLabelFormat = o.FXLabelFormat;
  FYLabelFormat = o.FYLabelFormat;
  FPointSize = o.FPointSize;
  FShowHorzGrid = o.FShowHorzGrid;
  FShowVertGrid = o.FShowVertGrid;
  FShowHorzTicks = o.FShowHorzTicks;
  FShowVertTicks = o.FShowVertTicks;
  FVertTickLength = o.FVertTickLength;
  FHorzTickLength = o.FHorzTickLength;
  FNumHorzGrid = o.FNumHorzGrid;
  FNumVertGrid = o.FNumVertGrid;
  FGridColor = o.FGridColor;
  FMouseControl = o.FMouseControl;
  FShowXTitle = o.FShowXTitle;
  FShowYTitle = o.FShowYTitle;
  FShowPlotTitle = o.FShowPlotTitle;
  FXTitle = o.FXTitle;
  FYTitle = o.FYTitle;
  FPlotTitle = o.FPlotTitle;
  FPlotTitleFont = o.FPlotTitleFont;
  FAxisTitleFont = o.FAxisTitleFont;
  FAxisLabelFont = o.FAxisLabelFont;
  FMouseCoordFont = o.FMouseCoordFont;
  FFFTNuimber = o.FFFTNuimber;
  // Logarithms of the copied bounds, so that a log axis is usable at once.
  if (FXMax > 0 && FXMin > 0) {
    FLogXMax = std::log10(FXMax);
    FLogXMin = std::log10(FXMin);
  }
  if (FYMax > 0 && FYMin > 0) {
    FLogYMax = std::log10(FYMax);
    FLogYMin = std::log10(FYMin);
  }
  CopyOwnProperties(o);
  if (FAutoRedraw) Redraw();
}

void FFTDrawBase::AssignPlotDataFrom(const FFTDrawBase& other) {
  InputsChanging(FAutoRedraw);
  FPlotList = std::make_unique<TPlotList>(*other.FPlotList);
  FindXMaxMin();
  FindYMaxMin();
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}

void FFTDrawBase::AppendPlotDataFrom(const FFTDrawBase& other) {
  InputsChanging(FAutoRedraw);
  FPlotList->Append(*other.FPlotList);
  FindXMaxMin();
  FindYMaxMin();
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}

// --- screen -------------------------------------------------------------------

void FFTDrawBase::EnsureScreenSize() {
  const qreal r = FRatio;
  const QSize s(static_cast<int>(std::ceil(std::max(1, width()) * r)),
                static_cast<int>(std::ceil(std::max(1, height()) * r)));
  if (FScreen.size() != s || FScreen.devicePixelRatio() != r) {
    FScreen = QImage(s, QImage::Format_RGB32);
    FScreen.setDevicePixelRatio(r);
    FScreen.fill(ColorFromTColor(FColor));
  }
}

bool FFTDrawBase::OnHiddenPage() const {
  // A container between the control and its window that was hidden on
  // purpose: the control is out of sight until that container is shown.
  for (const QWidget* w = parentWidget(); w && !w->isWindow(); w = w->parentWidget())
    if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden)) return true;
  return false;
}

void FFTDrawBase::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (FStalePages.empty()) return;
  const std::vector<const TPaintPage*> pages = std::move(FStalePages);
  FStalePages.clear();
  for (const TPaintPage* page : pages) ComposePage(*page);
  if (!FInPaint) update();
}

bool FFTDrawBase::event(QEvent* event) {
  // Moved to a screen of another scale: the next paint lays the pages out
  // and draws them again at the new ratio.
  if (event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
      || event->type() == QEvent::DevicePixelRatioChange
#endif
  ) {
    if (devicePixelRatioF() != FRatio) update();
  }
  return QWidget::event(event);
}

void FFTDrawBase::Present(const TPaintPage& page) {
  if (page.IsEmpty()) return;
  // Pages are composed for the screen only when they can be seen: a window
  // of many displays keeps most of them on hidden pages, and showing a page
  // composes its displays then.
  if (OnHiddenPage()) {
    FStalePages.erase(std::remove(FStalePages.begin(), FStalePages.end(), &page), FStalePages.end());
    FStalePages.push_back(&page);
    return;
  }
  UpdateDevice(ComposePage(page));
}

std::vector<QRect> FFTDrawBase::ComposePage(const TPaintPage& page) {
  if (page.IsEmpty()) return {};
  if (&page == &FPlotPage) SettlePlotPage();
  const QSize screenSize = FScreen.size();
  const qreal screenRatio = FScreen.devicePixelRatio();
  EnsureScreenSize();
  // Pixels put on the page by anything but the curves' redraw are not
  // followed one by one: the screen image takes the whole page then.
  const bool newScreen = FScreen.size() != screenSize || FScreen.devicePixelRatio() != screenRatio ||
                         (&page == &FPlotPage && FPlotPage.Generation() != FPaintedGeneration);
  const QRect dev = page.DeviceRect();
  const QRect area = dev.intersected(FScreen.rect());
  if (&page != &FPlotPage) {
    CopyInto(FScreen, page.Bitmap(), dev.topLeft());
    return {area};
  }
  if (area.isEmpty()) return {};
  // The overlays go onto the copy, never into the plot page itself, so each
  // screen update shows them exactly once. The screen image holds the page
  // everywhere except under the last overlays and where the page changed
  // since, and only there is the page copied again. The overlays are then
  // all painted again, so the fill lies only on pixels equal to the page
  // with the overlays under it. A handle or a text covers its pixels whole:
  // where it stands as it stood, the pixels come out as they were, and the
  // window need not paint them again.
  std::vector<QRect> pageChanged;  // plot-page device pixels
  if (FPageDamageAll || newScreen) {
    FPaintedGeneration = FPlotPage.Generation();
    pageChanged.push_back(QRect(QPoint(0, 0), dev.size()));
  } else if (FPageDamage.any) {
    // The changed columns in runs of a few columns, a run of changed runs as
    // one rectangle.
    constexpr int kRun = 16;
    const int width = static_cast<int>(FPageDamage.top.size());
    QRect run;
    for (int x0 = 0; x0 < width; x0 += kRun) {
      int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
      const int x1 = std::min(width, x0 + kRun);
      for (int x = x0; x < x1; ++x) {
        top = std::min(top, FPageDamage.top[static_cast<std::size_t>(x)]);
        bottom = std::max(bottom, FPageDamage.bottom[static_cast<std::size_t>(x)]);
      }
      if (top < bottom) {
        run |= QRect(x0, top, x1 - x0, bottom - top);
      } else if (!run.isEmpty()) {
        pageChanged.push_back(run);
        run = QRect();
      }
    }
    if (!run.isEmpty()) pageChanged.push_back(run);
  }
  FPageDamageAll = false;
  FPageDamage.Reset(0);
  std::vector<QRect> copied = pageChanged;
  copied.insert(copied.end(), FShownFill.begin(), FShownFill.end());
  for (const PassItem& item : FShownItems) copied.push_back(item.rect);
  const QImage& from = page.Bitmap();
  const uchar* fromBits = from.constBits();
  const qsizetype fromBpl = from.bytesPerLine();
  uchar* toBits = FScreen.bits();
  const qsizetype toBpl = FScreen.bytesPerLine();
  for (const QRect& r : copied) {
    const QRect dst = r.intersected(from.rect()).translated(dev.topLeft()).intersected(FScreen.rect());
    if (dst.isEmpty()) continue;
    const QPoint s0 = dst.topLeft() - dev.topLeft();
    for (int y = 0; y < dst.height(); ++y) {
      const auto* f = reinterpret_cast<const quint32*>(fromBits + (s0.y() + y) * fromBpl) + s0.x();
      std::copy(f, f + dst.width(), reinterpret_cast<quint32*>(toBits + (dst.top() + y) * toBpl) + dst.left());
    }
  }
  QImage view(FScreen.scanLine(area.top()) + area.left() * 4, area.width(), area.height(), FScreen.bytesPerLine(),
              QImage::Format_RGB32);
  view.setDevicePixelRatio(FRatio);
  FPassItems.clear();
  FPassFill.clear();
  PaintOverlays(view, dev.topLeft() - area.topLeft());
  // The window paints again where the page changed, the fills old and new,
  // and the handles and texts that are gone, new or look different.
  std::vector<QRect> changed = std::move(pageChanged);
  QRect fills;
  for (const QRect& r : FShownFill) fills |= r;
  for (const QRect& r : FPassFill) fills |= r;
  if (!fills.isEmpty()) changed.push_back(fills);
  auto missing = [](const std::vector<PassItem>& in, const PassItem& item) {
    return std::find(in.begin(), in.end(), item) == in.end();
  };
  for (const PassItem& item : FShownItems)
    if (missing(FPassItems, item)) changed.push_back(item.rect);
  for (const PassItem& item : FPassItems)
    if (missing(FShownItems, item)) changed.push_back(item.rect);
  FShownItems = std::move(FPassItems);
  FShownFill = std::move(FPassFill);
  FPassItems.clear();
  FPassFill.clear();
  for (QRect& r : changed) r = r.translated(dev.topLeft()).intersected(area);
  return changed;
}

void FFTDrawBase::UpdateDevice(const std::vector<QRect>& device) {
  if (FInPaint) return;
  for (const QRect& r : device) {
    if (r.isEmpty()) continue;
    update(QRectF(r.x() / FRatio, r.y() / FRatio, r.width() / FRatio, r.height() / FRatio).toAlignedRect());
  }
}

void FFTDrawBase::AddPassItem(const QRect& onView, quint64 look) {
  if (!onView.isEmpty()) FPassItems.push_back({onView.translated(-FPassOrigin), look});
}

void FFTDrawBase::ColumnSpans::Reset(int width) {
  top.assign(static_cast<std::size_t>(std::max(width, 0)), std::numeric_limits<int>::max());
  bottom.assign(static_cast<std::size_t>(std::max(width, 0)), std::numeric_limits<int>::min());
  any = false;
}

void FFTDrawBase::ColumnSpans::Add(int x0, int x1, int y0, int y1) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, static_cast<int>(top.size()));
  if (x0 >= x1 || y0 >= y1) return;
  any = true;
  for (int x = x0; x < x1; ++x) {
    int& t = top[static_cast<std::size_t>(x)];
    int& b = bottom[static_cast<std::size_t>(x)];
    t = std::min(t, y0);
    b = std::max(b, y1);
  }
}

void FFTDrawBase::UpdatePaintPage(TPaintPage* page) {
  if (page) Present(*page);
}

void FFTDrawBase::UpdateCurvePage() { Present(FPlotPage); }

const TPaintPage& FFTDrawBase::PlotPage() const {
  const_cast<FFTDrawBase*>(this)->SettlePlotPage();
  return FPlotPage;
}

void FFTDrawBase::paintEvent(QPaintEvent* event) {
  FInPaint = true;
  if (width() != FLastWidth || height() != FLastHeight || devicePixelRatioF() != FRatio) {
    FLastWidth = width();
    FLastHeight = height();
    ResizePaintPage();
    Redraw();
  }
  EnsureScreenSize();
  FInPaint = false;
  QPainter p(this);
  // Device pixel for device pixel: the image carries the widget's ratio, and
  // the painter keeps to the region being painted.
  PaintInRowBands(p, event->region(), FScreen.devicePixelRatio(), [&] { p.drawImage(QPointF(0, 0), FScreen); });
  // A disabled display shows that it is locked: dimmed under a grey veil.
  if (!isEnabled()) {
    p.setClipRegion(event->region());
    p.fillRect(event->rect(), QColor(128, 128, 128, 150));
  }
}

void FFTDrawBase::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update();
}

// --- the plot page's waiting work ------------------------------------------------

void FFTDrawBase::DropPlotPageWork() {
  FRedrawPending = false;
  FPageOps.clear();
  // Texts written on the page go with it.
  if (FOverlayTexts.size() > FPassTextCount) FOverlayTexts.resize(FPassTextCount);
}

void FFTDrawBase::AddPageOp(std::function<void(QImage&)> op) {
  // A page drawn on again and again without ever being cleared or looked at
  // does the work now and then, so the waiting list stays short.
  constexpr std::size_t kMaxWaiting = 256;
  if (FPageOps.size() >= kMaxWaiting) SettlePlotPage();
  FPageOps.push_back(std::move(op));
}

void FFTDrawBase::SettlePlotPage() {
  if (!FRedrawPending && FPageOps.empty()) return;
  if (FPlotPage.IsEmpty()) {
    FRedrawPending = false;
    FPageOps.clear();
    return;
  }
  if (FRedrawPending) {
    FRedrawPending = false;
    // Drawn with the plain values as they were when the redraw was asked for.
    const PlainValues now{FColor, FFFTNuimber, FSampleRate};
    FColor = FRedrawPlain.color;
    FFFTNuimber = FRedrawPlain.fftNumber;
    FSampleRate = FRedrawPlain.sampleRate;
    PaintAllPlots();
    FColor = now.color;
    FFFTNuimber = now.fftNumber;
    FSampleRate = now.sampleRate;
  }
  const auto ops = std::move(FPageOps);
  FPageOps.clear();
  if (!ops.empty()) FPlotPage.MarkChanged();
  for (const auto& op : ops) op(FPlotPage.Bitmap());
}

void FFTDrawBase::InputsChanging(bool redrawFollows) {
  if (redrawFollows && ControlVisible() && !FPlotPage.IsEmpty()) return;
  SettlePlotPage();
}

void FFTDrawBase::Redraw() {
  DrawPlotsAndLabels();
  DrawTitles();
}

void FFTDrawBase::DrawPlotsAndLabels() {
  DrawAllPlots();
  DrawXAxisLabels();
  DrawYAxisLabels();
  Present(FPlotPage);
}

void FFTDrawBase::DrawPlotsAndLabelsNoUpdate() {
  DrawAllPlots();
  DrawXAxisLabels();
  DrawYAxisLabels();
}

void FFTDrawBase::RedrawScreen() {
  if (FShowXLabel) Present(FXLabelPage);
  if (FShowXTitle) Present(FXTitlePage);
  if (FShowYLabel) Present(FYLabelPage);
  if (FShowYTitle) Present(FYTitlePage);
  if (FShowPlotTitle) Present(FPlotTitlePage);
  Present(FMarginPage);
  Present(FPlotPage);
}

void FFTDrawBase::ClearPlot() {
  if (FShowXLabel) FXLabelPage.Clear(FColor);
  if (FShowXTitle) FXTitlePage.Clear(FColor);
  if (FShowYLabel) FYLabelPage.Clear(FColor);
  if (FShowYTitle) FYTitlePage.Clear(FColor);
  if (FShowPlotTitle) FPlotTitlePage.Clear(FColor);
  FMarginPage.Clear(FColor);
  DropPlotPageWork();
  FPlotPage.Clear(FColor);
}

// --- layout -------------------------------------------------------------------

void FFTDrawBase::ResizePaintPage() { LayoutPages(false); }

void FFTDrawBase::LayoutPages(bool nested) {
  if (!nested) {
    const qreal r = devicePixelRatioF();
    if (r != FRatio) {
      FRatio = r;
      FSprites.clear();
    }
  }
  const qreal r = FRatio;
  const quint64 plotGeneration = FPlotPage.Generation();
  const int W = width();
  const int H = height();
  int left = -30, yTitleWidth = 0, bottom = H, xTitleTop = H, top = 0;

  if (FShowXLabel) {
    FXLabelPage.SetFont(FAxisLabelFont);
    const int h = QFontMetrics(FAxisLabelFont.font).height();
    bottom = static_cast<int>(H - 1.2 * h);
  }
  if (FShowXTitle) {
    FXTitlePage.SetFont(FAxisTitleFont);
    const int t = QFontMetrics(FAxisTitleFont.font).height();
    bottom -= 2 * t;
    xTitleTop -= 2 * t;
  }
  if (FShowYLabel) {
    FYLabelPage.SetFont(FAxisLabelFont);
    const QFontMetrics fm(FAxisLabelFont.font);
    const int prec = std::max(FXLabelPrecision, FYLabelPrecision);
    const int digits = std::max(FXLabelDigits, FYLabelDigits);
    const int w = WidestProbe(fm, FAxisLabelFont.font, QString(), FXLabelFormat, prec, digits);
    left += w + 4;
  }
  if (FShowYTitle) {
    FYTitlePage.SetFont(FAxisTitleFont);
    const int t = QFontMetrics(FAxisTitleFont.font).height();
    left += 2 * t;
    yTitleWidth += 2 * t;
  }
  if (FShowPlotTitle) {
    FPlotTitlePage.SetFont(FPlotTitleFont);
    top += 2 * QFontMetrics(FPlotTitleFont.font).height();
  } else {
    top += 10;
  }
  if (FShowCoordinates) {
    FMouseCoordPage.SetFont(FMouseCoordFont);
    const QFontMetrics fm(FMouseCoordFont.font);
    const int w = WidestProbe(fm, FMouseCoordFont.font, QStringLiteral("x = "), FYLabelFormat, FYLabelPrecision,
                              FYLabelDigits);
    const int boxHeight = 2 * fm.height() + 10;
    FMouseCoordPage.SetBounds(W - w - 5, top + 4, W - 5, top + boxHeight + 2, r);
  }
  if (top < bottom && left < W) {
    FPlotPage.SetBounds(left, top, W - 10, bottom, r);
    FXLabelPage.SetBounds(left, bottom, W - 10, xTitleTop, r);
    FXTitlePage.SetBounds(left, xTitleTop, W - 10, H, r);
    FYLabelPage.SetBounds(yTitleWidth, top, left, H, r);
    FYTitlePage.SetBounds(0, top, yTitleWidth, H, r);
    FPlotTitlePage.SetBounds(0, 0, W - 10, top, r);
    FMarginPage.SetBounds(W - 10, 0, W, H, r);
  }
  // New pixels for the plot page: what waited for the old ones is gone.
  if (FPlotPage.Generation() != plotGeneration) DropPlotPageWork();
  // A control too small for its bands loses them and is laid out once more;
  // the second run never recurses, so a control too small for anything
  // simply keeps what it has.
  if (top > bottom && !nested) {
    FShowPlotTitle = FShowXLabel = FShowXTitle = false;
    LayoutPages(true);
  }
  if (left > W && !nested) {
    FShowYLabel = FShowYTitle = false;
    LayoutPages(true);
  }
  for (int i = 0; i < kHandleCount; ++i) {
    SetBlockPosition(ScreenX(FBlockX[i]), ScreenY(FBlockY[i]), i);
  }
}

// --- scaling ------------------------------------------------------------------

double FFTDrawBase::ScreenX(double x) const {
  const double PW = FPlotPage.Width();
  if (FXAxisFormat == Linear) return PW * (x - FXMin) / (FXMax - FXMin);
  const double lx = (x > 0) ? std::log10(x) : std::log10(0.1 * FXMin);
  return PW * (lx - FLogXMin) / (FLogXMax - FLogXMin);
}

double FFTDrawBase::ScreenY(double y) const {
  const double PH = FPlotPage.Height();
  if (FYAxisFormat == Linear) return PH - PH * (y - FYMin) / (FYMax - FYMin);
  const double ly = (y > 0) ? std::log10(y) : std::log10(0.1 * FYMin);
  return PH - PH * (ly - FLogYMin) / (FLogYMax - FLogYMin);
}

void FFTDrawBase::CompareMaxMin() {
  if (FYMax == FYMin) FYMax = (FYAxisFormat == Linear) ? FYMax + 1.0 : FYMin * 10.0;
  if (FXMax == FXMin) FXMax = (FXAxisFormat == Linear) ? FXMax + 1.0 : FXMin * 10.0;
}

void FFTDrawBase::CalculateLogMaxMin() {
  if (FXAxisFormat == Log) {
    if (FXMax <= 0) FXMax = 10.0;
    if (FXMin <= 0) FXMin = 0.1 * FXMax;
    FLogXMax = std::log10(FXMax);
    FLogXMin = std::log10(FXMin);
  }
  if (FYAxisFormat == Log) {
    if (FYMax <= 0) FYMax = 10.0;
    if (FYMin <= 0) FYMin = 0.01 * FYMax;
    FLogYMax = std::log10(FYMax);
    FLogYMin = std::log10(FYMin);
  }
}

void FFTDrawBase::SetXYMinMax(double xMin, double xMax, double yMin, double yMax) {
  InputsChanging(FAutoRedraw);
  FXMin = xMin;
  FXMax = xMax;
  FYMin = yMin;
  FYMax = yMax;
  CalculateLogMaxMin();
  CompareMaxMin();
  // Separating equal bounds moved one of them: the logarithms follow.
  CalculateLogMaxMin();
  if (FAutoRedraw) DrawPlotsAndLabels();
}

int FFTDrawBase::GetPlotWidth() const { return FPlotPage.Width(); }
int FFTDrawBase::GetPlotHeight() const { return FPlotPage.Height(); }

bool FFTDrawBase::SetPlotWidth(int width) {
  InputsChanging(false);
  const QRect r = FPlotPage.ScreenRect();
  const quint64 generation = FPlotPage.Generation();
  FPlotPage.SetBounds(r.left(), r.top(), r.left() + std::max(0, width), r.top() + r.height(), FRatio);
  if (FPlotPage.Generation() != generation) DropPlotPageWork();
  return true;
}

// --- axes, grid, ticks ---------------------------------------------------------

double FFTDrawBase::FrequencyAxisIndex(double log10Hz) const {
  const double points = 256.0 * std::pow(2.0, static_cast<int>(FFFTNuimber));
  const double F = (static_cast<int>(FSampleRate) + 1) * 24000.0;
  return points * log10Hz / std::log10(F);
}

std::vector<double> FFTDrawBase::HorzGridPositions() const {
  std::vector<double> ys;
  if (FYAxisFormat == Linear) {
    const double step = (FYMax - FYMin) / (FNumHorzGrid + 1.0);
    for (int k = 1; k <= std::min(FNumHorzGrid, kMaxGridLines); ++k) ys.push_back(ScreenY(FYMin + k * step));
  } else {
    int guard = 0;
    for (double e = std::floor(FLogYMin); e < FLogYMax && guard < kMaxDecades; ++e, ++guard) {
      const double lo = std::pow(10.0, e);
      const double hi = std::pow(10.0, e + 1);
      ys.push_back(ScreenY(lo));
      for (int k = 1; k <= std::min(FNumHorzGrid, kMaxGridLines); ++k) {
        ys.push_back(ScreenY(lo + k * (hi - lo) / (FNumHorzGrid + 1.0)));
      }
    }
  }
  return ys;
}

std::vector<std::pair<double, bool>> FFTDrawBase::VertGridPositions() const {
  // The lines stay where they are until the range, the axis or the page
  // changes; every redraw of the curves asks for them twice.
  const std::array<double, 9> key{double(FXAxisFormat), FXMin,         FXMax,
                                  FLogXMin,             FLogXMax,      double(FNumVertGrid),
                                  double(FPlotPage.Width()), double(FFFTNuimber), double(FSampleRate)};
  if (FVertGridValid && key == FVertGridKey) return FVertGrid;
  std::vector<std::pair<double, bool>> xs;
  if (FXAxisFormat == Linear) {
    for (int d = 1; d <= 14; ++d) {
      for (int m = 1; m <= 10; ++m) {
        xs.emplace_back(ScreenX(FrequencyAxisIndex(std::log10(m * std::pow(10.0, d)))), m == 1);
      }
    }
  } else {
    int guard = 0;
    for (double e = std::floor(FLogXMin); e < FLogXMax && guard < kMaxDecades; ++e, ++guard) {
      const double lo = std::pow(10.0, e);
      const double hi = std::pow(10.0, e + 1);
      xs.emplace_back(ScreenX(lo), false);
      for (int k = 1; k <= std::min(FNumVertGrid, kMaxGridLines); ++k) {
        xs.emplace_back(ScreenX(lo + k * (hi - lo) / (FNumVertGrid + 1.0)), false);
      }
    }
  }
  FVertGrid = xs;
  FVertGridKey = key;
  FVertGridValid = true;
  return xs;
}

void FFTDrawBase::DrawGrid() {
  if (FPlotPage.IsEmpty()) return;
  SettlePlotPage();
  PaintGrid(FPlotPage.Bitmap());
  FPlotPage.MarkChanged();
}

void FFTDrawBase::DrawTicks() {
  if (FPlotPage.IsEmpty()) return;
  SettlePlotPage();
  PaintTicks(FPlotPage.Bitmap());
  FPlotPage.MarkChanged();
}

void FFTDrawBase::DrawAxis() {
  if (!ControlVisible() || FPlotPage.IsEmpty()) return;
  SettlePlotPage();
  PaintAxis(FPlotPage.Bitmap());
  FPlotPage.MarkChanged();
}

// Grid, ticks and axes are set in device pixels: each line at its position
// truncated at full detail, all of one even thickness.
void FFTDrawBase::PaintGrid(QImage& img) {
  const qreal r = FPlotPage.Ratio();
  const int t = DeviceLine(r);
  const int DW = img.width();
  const int DH = img.height();
  const quint32 grid = ColorFromTColor(FGridColor).rgb();
  const quint32 axis = ColorFromTColor(FAxisColor).rgb();
  if (FShowHorzGrid) {
    for (double y : HorzGridPositions()) {
      const int dy = DevicePos(y, r);
      FillDevice(img, 0, DW, dy, dy + t, grid);
    }
  }
  if (FShowVertGrid && DW > 0) {
    // Every row gets the same vertical lines: they are set on each row in
    // turn, the page's rows walked once.
    struct Column {
      int x0, x1;
      quint32 pixel;
    };
    std::vector<Column> columns;
    for (const auto& [x, decade] : VertGridPositions()) {
      const int dx = DevicePos(x, r);
      const int x0 = std::max(dx, 0), x1 = std::min(dx + t, DW);
      if (x0 < x1) columns.push_back({x0, x1, (FXAxisFormat == Linear && decade) ? axis : grid});
    }
    uchar* base = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    for (int y = 0; y < DH; ++y) {
      auto* row = reinterpret_cast<quint32*>(base + y * bpl);
      for (const Column& c : columns)
        for (int x = c.x0; x < c.x1; ++x) row[x] = c.pixel;
    }
  }
}

void FFTDrawBase::PaintTicks(QImage& img) {
  const qreal r = FPlotPage.Ratio();
  const int t = DeviceLine(r);
  const int DH = img.height();
  const int PH = FPlotPage.Height();
  const quint32 axis = ColorFromTColor(FAxisColor).rgb();
  if (FShowHorzTicks && FHorzTickLength > 0) {
    for (double y : HorzGridPositions()) {
      const int dy = DevicePos(y, r);
      FillDevice(img, 0, DeviceEdge(FHorzTickLength, r), dy, dy + t, axis);
    }
  }
  if (FShowVertTicks) {
    // From the page's bottom edge up, the edge's own row left out.
    const int len = (FXAxisFormat == Linear) ? FVertTickLength + 2 : FVertTickLength;
    if (len > 1) {
      for (const auto& xd : VertGridPositions()) {
        const int dx = DevicePos(xd.first, r);
        FillDevice(img, dx, dx + t, DeviceEdge(PH - len + 1, r), DH, axis);
      }
    }
  }
}

void FFTDrawBase::PaintAxis(QImage& img) {
  const qreal r = FPlotPage.Ratio();
  const int t = DeviceLine(r);
  const int DW = img.width();
  const int DH = img.height();
  const int PH = FPlotPage.Height();
  const quint32 axis = ColorFromTColor(FAxisColor).rgb();
  auto frame = [&] {
    FillDevice(img, 0, DW, 0, t, axis);
    FillDevice(img, 0, DW, DH - t, DH, axis);
    FillDevice(img, 0, t, 0, DH, axis);
    FillDevice(img, DW - t, DW, 0, DH, axis);
  };
  auto centred = [&] {
    if (FYMax != FYMin) {
      const int y0 = DevicePos(ScreenY(0), r);
      FillDevice(img, 0, DW, y0, y0 + t, axis);
    }
    if (FXMax != FXMin) {
      const int x0 = DevicePos(ScreenX(0), r);
      FillDevice(img, x0, x0 + t, 0, DH, axis);
    }
  };
  switch (FAxisStyle) {
    case Box: frame(); break;
    case Centered: centred(); break;
    case CenteredBox:
      frame();
      centred();
      break;
    case LB:
      FillDevice(img, 0, t, 0, DeviceEdge(PH - 1, r), axis);
      FillDevice(img, 0, DW, DH - t, DH, axis);
      break;
    case None: break;
  }
}

// --- curves -------------------------------------------------------------------

void FFTDrawBase::DrawAllPlots() {
  if (!ControlVisible() || FPlotPage.IsEmpty()) return;
  // The page is cleared: what waited to be drawn on it never shows.
  DropPlotPageWork();
  FRedrawPending = true;
  FRedrawPlain = {FColor, FFFTNuimber, FSampleRate};
}

void FFTDrawBase::PaintAllPlots() {
  QImage& img = FPlotPage.Bitmap();
  const int DW = img.width(), DH = img.height();
  // Everything the grid, ticks and axes follow: drawn once into an image of
  // their own, from which the page takes its background.
  const std::array<double, 28> key{double(DW), double(DH), FPlotPage.Ratio(),
                                   double(FColor), double(FGridColor), double(FAxisColor), double(FAxisStyle),
                                   double(FXAxisFormat), double(FYAxisFormat), FXMin, FXMax, FYMin, FYMax,
                                   FLogXMin, FLogXMax, FLogYMin, FLogYMax, double(FNumHorzGrid),
                                   double(FNumVertGrid), double(FShowHorzGrid), double(FShowVertGrid),
                                   double(FShowHorzTicks), double(FShowVertTicks), double(FHorzTickLength),
                                   double(FVertTickLength), double(FFFTNuimber), double(FSampleRate),
                                   double(FPlotPage.Height())};
  const bool sameBackground = key == FBackgroundKey && FBackground.size() == img.size();
  if (!sameBackground) {
    FBackgroundKey = key;
    FBackground = QImage(img.size(), QImage::Format_RGB32);
    FBackground.setDevicePixelRatio(FPlotPage.Ratio());
    FBackground.fill(ColorFromTColor(FColor));
    PaintGrid(FBackground);
    PaintTicks(FBackground);
    PaintAxis(FBackground);
  }
  bool squares = false;
  for (const auto& m : FPlotList->Members()) squares = squares || (m->style >= 1 && m->style <= 4);
  // The page as last drawn here, with only the curves moved since: the
  // background comes back and the curves are drawn again only where a curve
  // lies now or lay before.
  if (sameBackground && !squares && FPaintedGeneration == FPlotPage.Generation() &&
      static_cast<int>(FCurveSpans.top.size()) == DW) {
    ColumnSpans now;
    now.Reset(DW);
    for (const auto& m : FPlotList->Members())
      WalkCurve(*m, [&now](int x0, int x1, int y0, int y1) { now.Add(x0, x1, y0, y1); });
    ColumnSpans redo;
    redo.Reset(DW);
    constexpr int kRun = 16;
    uchar* bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    for (int x0 = 0; x0 < DW; x0 += kRun) {
      const int x1 = std::min(DW, x0 + kRun);
      int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
      for (int x = x0; x < x1; ++x) {
        const auto k = static_cast<std::size_t>(x);
        if (now.top[k] == FCurveSpans.top[k] && now.bottom[k] == FCurveSpans.bottom[k]) continue;
        top = std::min({top, now.top[k], FCurveSpans.top[k]});
        bottom = std::max({bottom, now.bottom[k], FCurveSpans.bottom[k]});
      }
      top = std::max(top, 0);
      bottom = std::min(bottom, DH);
      if (top >= bottom) continue;
      redo.Add(x0, x1, top, bottom);
      for (int y = top; y < bottom; ++y) {
        const auto* f = reinterpret_cast<const quint32*>(FBackground.constScanLine(y));
        std::copy(f + x0, f + x1, reinterpret_cast<quint32*>(bits + y * bpl) + x0);
      }
    }
    if (redo.any) {
      for (const auto& m : FPlotList->Members()) DrawOnePlot(*m, &redo);
      if (FPageDamage.top.size() != redo.top.size()) FPageDamage.Reset(DW);
      for (int x = 0; x < DW; ++x) {
        const auto k = static_cast<std::size_t>(x);
        if (redo.top[k] < redo.bottom[k]) FPageDamage.Add(x, x + 1, redo.top[k], redo.bottom[k]);
      }
      FPlotPage.MarkChanged();
    }
    FCurveSpans = std::move(now);
    FPaintedGeneration = FPlotPage.Generation();
    return;
  }
  std::memcpy(img.bits(), FBackground.constBits(), static_cast<std::size_t>(img.sizeInBytes()));
  FPlotPage.MarkChanged();
  FCurveSpans.Reset(DW);
  for (const auto& m : FPlotList->Members()) {
    DrawOnePlot(*m);
    WalkCurve(*m, [this](int x0, int x1, int y0, int y1) { FCurveSpans.Add(x0, x1, y0, y1); });
  }
  FPageDamageAll = true;
  FPaintedGeneration = FPlotPage.Generation();
}

template <class Cover>
void FFTDrawBase::WalkCurve(const TPlotListMember& m, Cover cover) const {
  if (m.NumPoints() < 1 || FPlotPage.IsEmpty()) return;
  if (!(m.style == 0 || m.style == 3 || m.style == 4)) return;
  const qreal r = FPlotPage.Ratio();
  const double PW = FPlotPage.Width();
  const double PH = FPlotPage.Height();
  // The pen of width 2 as a square of device pixels. Moved one pixel, it
  // covers one new column and one new row: only those are laid down.
  const int size = std::max(2, static_cast<int>(std::lround(2 * r)));
  bool penDown = false;  // false at the start and after a break
  QPoint pen;
  for (int i = 0; i < m.NumPoints(); ++i) {
    const double sx = FFTScreenX(m.x[i]);
    const double sy = FFTScreenY(m.y[i]);
    // Tested before any conversion to pixels: far-off or undefined points
    // only break the line.
    if (!(sx >= -2 * PW && sx < 3 * PW && sy >= -2 * PH && sy < 3 * PH)) {
      penDown = false;
      continue;
    }
    const QPoint pt(static_cast<int>(sx * r), static_cast<int>(sy * r));
    if (!penDown) {
      cover(pt.x(), pt.x() + size, pt.y(), pt.y() + size);
    } else if (pt != pen) {
      int x0 = pen.x(), y0 = pen.y();
      const int dx = std::abs(pt.x() - x0), stepX = x0 < pt.x() ? 1 : -1;
      const int dy = -std::abs(pt.y() - y0), stepY = y0 < pt.y() ? 1 : -1;
      int err = dx + dy;
      while (x0 != pt.x() || y0 != pt.y()) {
        const int e2 = 2 * err;
        int mx = 0, my = 0;
        if (e2 >= dy) {
          err += dy;
          x0 += stepX;
          mx = stepX;
        }
        if (e2 <= dx) {
          err += dx;
          y0 += stepY;
          my = stepY;
        }
        if (mx != 0) {
          const int cx = mx > 0 ? x0 + size - 1 : x0;
          cover(cx, cx + 1, y0, y0 + size);
        }
        if (my != 0) {
          const int cy = my > 0 ? y0 + size - 1 : y0;
          cover(x0, x0 + size, cy, cy + 1);
        }
      }
    }
    pen = pt;
    penDown = true;
  }
}

void FFTDrawBase::DrawOnePlot(const TPlotListMember& m, const ColumnSpans* clip) {
  if (m.NumPoints() < 1 || FPlotPage.IsEmpty()) return;
  QImage& page = FPlotPage.Bitmap();
  const int P = FPointSize;
  const QColor colour = ColorFromTColor(m.color);
  const bool squares = (m.style >= 1 && m.style <= 4);

  // Lines of pen width 2 are set pixel by pixel in device pixels: the
  // painter's wide-pen stroker costs far more than the curve for a few
  // thousand points. A clip keeps the drawing to the columns' spans given.
  const quint32 pixel = colour.rgb();
  const int iw = page.width(), ih = page.height();
  uchar* base = page.bits();
  const qsizetype bpl = page.bytesPerLine();
  WalkCurve(m, [&](int x0, int x1, int y0, int y1) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, iw);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, ih);
    if (x0 >= x1 || y0 >= y1) return;
    if (!clip) {
      for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<quint32*>(base + y * bpl);
        std::fill(row + x0, row + x1, pixel);
      }
      return;
    }
    for (int x = x0; x < x1; ++x) {
      const auto k = static_cast<std::size_t>(x);
      const int a = std::max(y0, clip->top[k]), b = std::min(y1, clip->bottom[k]);
      for (int y = a; y < b; ++y) reinterpret_cast<quint32*>(base + y * bpl)[x] = pixel;
    }
  });
  if (!squares) return;
  QPainter painter(&page);
  painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush((m.style == 1 || m.style == 3) ? colour : ColorFromTColor(FColor));
  const double PW = FPlotPage.Width();
  const double PH = FPlotPage.Height();
  for (int i = 0; i < m.NumPoints(); ++i) {
    const double sx = FFTScreenX(m.x[i]);
    const double sy = FFTScreenY(m.y[i]);
    if (!(sx >= -2 * PW && sx < 3 * PW && sy >= -2 * PH && sy < 3 * PH)) continue;
    const QPoint pt(static_cast<int>(sx), static_cast<int>(sy));
    painter.drawRect(OpenRect(pt.x() - P, pt.y() - P, pt.x() + P, pt.y() + P));
  }
}

bool FFTDrawBase::FFTDraw(const double* x, const double* y, int n, int id, TColor color,
                          TMyPlotStyle style) {
  if (!x || !y || n < 1) return false;
  InputsChanging(FAutoRedraw);
  const bool present = FPlotList->AddPlot(x, y, n, id, color, style);
  FindXMaxMin();
  FindYMaxMin();
  if (FAutoRedraw) DrawPlotsAndLabelsNoUpdate();
  return present;
}

bool FFTDrawBase::FFTDraw(const double* y, int n, int id, TColor color, TMyPlotStyle style) {
  if (!y || n < 1) return false;
  std::vector<double> x(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = i;
  return FFTDraw(x.data(), y, n, id, color, style);
}

bool FFTDrawBase::FFTDraw(const double* y, int n, double xMin, double xMax, int id, TColor color,
                          TMyPlotStyle style) {
  if (!y || n < 2) return false;
  std::vector<double> x(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = i * (xMax - xMin) / (n - 1) + xMin;
  return FFTDraw(x.data(), y, n, id, color, style);
}

bool FFTDrawBase::RemovePlot(int id) {
  InputsChanging(FAutoRedraw);
  if (!FPlotList->Remove(id)) return false;
  FindXMaxMin();
  FindYMaxMin();
  if (FAutoRedraw) DrawPlotsAndLabelsNoUpdate();
  return true;
}

bool FFTDrawBase::SetPlotColor(TColor color, int id) {
  TPlotListMember* m = FPlotList->Find(id);
  if (!m) return false;
  SettlePlotPage();
  m->color = color;
  if (ControlVisible() && !FPlotPage.IsEmpty()) {
    DrawOnePlot(*m);
    FPlotPage.MarkChanged();
  }
  RedrawScreen();
  return true;
}

bool FFTDrawBase::SetPlotStyle(TMyPlotStyle style, int id) {
  TPlotListMember* m = FPlotList->Find(id);
  if (!m) return false;
  InputsChanging(FAutoRedraw);
  m->style = style;
  if (FAutoRedraw) DrawAllPlots();
  return true;
}

bool FFTDrawBase::GetPlotStyle(TMyPlotStyle& style, int id) const {
  const TPlotListMember* m = FPlotList->Find(id);
  if (!m) return false;
  style = m->style;
  return true;
}

bool FFTDrawBase::GetPlotColor(TColor& color, int id) const {
  const TPlotListMember* m = FPlotList->Find(id);
  if (!m) return false;
  color = m->color;
  return true;
}

bool FFTDrawBase::GetPlotNumPoints(int& n, int id) const {
  const TPlotListMember* m = FPlotList->Find(id);
  if (!m) return false;
  n = m->NumPoints();
  return true;
}

bool FFTDrawBase::GetPlotX(double* out, int id) const {
  const TPlotListMember* m = FPlotList->Find(id);
  if (!m || !out) return false;
  std::copy(m->x.begin(), m->x.end(), out);
  return true;
}

bool FFTDrawBase::GetPlotY(double* out, int id) const {
  const TPlotListMember* m = FPlotList->Find(id);
  if (!m || !out) return false;
  std::copy(m->y.begin(), m->y.end(), out);
  return true;
}

namespace {

// Exact extremes of the finite values of one coordinate over every curve;
// false when there is none.
bool Extremes(const TPlotList& list, bool xValues, double& lo, double& hi) {
  bool any = false;
  for (const auto& m : list.Members()) {
    const auto& v = xValues ? m->x : m->y;
    for (double d : v) {
      if (!std::isfinite(d)) continue;
      if (!any) {
        lo = hi = d;
        any = true;
      } else {
        hi = std::max(hi, d);
        lo = std::min(lo, d);
      }
    }
  }
  return any;
}

}  // namespace

void FFTDrawBase::FindXMaxMin() {
  if (!FXAutoScale) return;
  if (!Extremes(*FPlotList, true, FXMin, FXMax)) {
    FXMax = 1.0;
    FXMin = -1.0;
  }
  CompareMaxMin();
  CalculateLogMaxMin();
}

void FFTDrawBase::FindYMaxMin() {
  if (!FYAutoScale) return;
  if (!Extremes(*FPlotList, false, FYMin, FYMax)) {
    FYMax = 1.0;
    FYMin = -1.0;
  }
  CompareMaxMin();
  CalculateLogMaxMin();
}

// --- labels and titles -----------------------------------------------------------

void FFTDrawBase::WriteText(QPainter& p, int x, int y, const QString& text,
                            std::vector<WrittenText>* record) {
  // Positions name the text's top-left corner; drawText wants the baseline.
  const QFontMetrics fm(p.font());
  p.drawText(x, y + fm.ascent(), text);
  if (record) record->push_back({text, QPoint(x, y)});
  if (FInPass) {
    // What the text covers on the screen image, a pixel to spare.
    const QRectF box(x - 1, y - 1, fm.horizontalAdvance(text) + fm.maxWidth() + 2, fm.height() + 2);
    AddPassItem(p.deviceTransform().mapRect(box).toAlignedRect(),
                qHashMulti(0, text, x, y, p.font().pixelSize(), p.pen().color().rgba()));
  }
}

void FFTDrawBase::DrawXAxisLabels() {
  if (!FShowXLabel) return;
  if (FXLabelPage.IsEmpty()) {
    FXLabelTexts.clear();
    return;
  }
  // Labels that would come out the same are not written again.
  const QString key = QString::asprintf("%d|%.17g|%.17g|%.17g|%.17g|%d|%d|%d|%d|%d|%d|%u|%d|%d|%u|",
                                        width() < 800, FXMin, FXMax, FLogXMin, FLogXMax, FFFTNuimber,
                                        FSampleRate, FXAxisFormat, FXLabelFormat, FXLabelPrecision,
                                        FXLabelDigits, FColor, FXLabelPage.Width(), FPlotPage.Width(),
                                        FAxisLabelFont.color) +
                      FAxisLabelFont.font.key();
  if (key == FXLabelKey && FXLabelPage.Generation() == FXLabelGeneration) {
    Present(FXLabelPage);
    return;
  }
  FXLabelTexts.clear();
  FXLabelPage.Clear(FColor);
  {
    QPainter p(&FXLabelPage.Bitmap());
    p.setFont(FAxisLabelFont.font);
    p.setPen(ColorFromTColor(FAxisLabelFont.color));
    const QFontMetrics fm(p.font());
    static const double kLabels[10] = {1.301029996, 2.0, 3.0, 4.0, 4.301029996,
                                       1.698970004, 2.301029996, 2.698970004, 3.301029996,
                                       3.698970004};
    const int used = (width() < 800) ? 4 : 10;
    for (int i = 0; i < used; ++i) {
      const double L = kLabels[i];
      const double x = ScreenX(FrequencyAxisIndex(L));
      const double v = std::pow(10.0, L);
      const QString text =
          (v < 1000) ? FormatFloat(v, FXLabelFormat, FXLabelPrecision, FXLabelDigits) + "Hz"
                     : FormatFloat(v * 0.001, FXLabelFormat, FXLabelPrecision, FXLabelDigits) + "KHz";
      WriteText(p, TruncPixel(x - 0.5 * fm.horizontalAdvance(text)), 1, text, &FXLabelTexts);
    }
  }
  FXLabelKey = key;
  FXLabelGeneration = FXLabelPage.Generation();
  Present(FXLabelPage);
}

void FFTDrawBase::DrawYAxisLabels() {
  if (!FShowYLabel) return;
  if (FYLabelPage.IsEmpty()) {
    FYLabelTexts.clear();
    return;
  }
  const QString key = QString::asprintf("%.17g|%.17g|%.17g|%.17g|%.17g|%d|%d|%d|%d|%d|%u|%d|%d|%u|",
                                        FYMin, FYMax, FLogYMin, FLogYMax, LevelLabelScale(), FNumHorzGrid,
                                        FYAxisFormat, FYLabelFormat, FYLabelPrecision, FYLabelDigits, FColor,
                                        FYLabelPage.Width(), FPlotPage.Height(), FAxisLabelFont.color) +
                      LevelLabelUnit() + QLatin1Char('|') + FAxisLabelFont.font.key();
  if (key == FYLabelKey && FYLabelPage.Generation() == FYLabelGeneration) {
    Present(FYLabelPage);
    return;
  }
  FYLabelTexts.clear();
  FYLabelPage.Clear(FColor);
  {
    QPainter p(&FYLabelPage.Bitmap());
    p.setFont(FAxisLabelFont.font);
    p.setPen(ColorFromTColor(FAxisLabelFont.color));
    const QFontMetrics fm(p.font());
    const int pageWidth = FYLabelPage.Width();
    const int th = fm.height();
    const double S = LevelLabelScale();
    const QString unit = LevelLabelUnit();
    auto G = [&](double v) { return FormatFloat(v, FYLabelFormat, FYLabelPrecision, FYLabelDigits); };
    auto put = [&](const QString& text, int y) {
      WriteText(p, pageWidth - fm.horizontalAdvance(text) - 2, y, text, &FYLabelTexts);
    };
    if (FYAxisFormat == Linear) {
      const double top = FYMax * S;
      put((top > 0 ? QStringLiteral("+") : QString()) + G(top) + unit, 0);
      put(G(FYMin * S) + unit, TruncPixel(ScreenY(FYMin) - th));
      const double step = (FYMax - FYMin) / (FNumHorzGrid + 1.0);
      for (int j = 2; j <= std::min(FNumHorzGrid, kMaxGridLines); j += 2) {
        const double u = step * S * j + FYMin * S;
        const double v = FYMin + j * step;
        put((u > 0 ? QStringLiteral("+") : QString()) + G(u) + unit,
            TruncPixel(ScreenY(v) - (th / 2)));
      }
    } else {
      int guard = 0;
      for (double e = std::floor(FLogYMin) + 1; e < FLogYMax && guard < kMaxDecades; ++e, ++guard) {
        put(G(std::pow(10.0, e * S)) + unit, TruncPixel(ScreenY(std::pow(10.0, e)) - (th / 2)));
      }
    }
  }
  FYLabelKey = key;
  FYLabelGeneration = FYLabelPage.Generation();
  Present(FYLabelPage);
}

void FFTDrawBase::DrawTitles() {
  if (!FPlotTitlePage.IsEmpty()) {
    FPlotTitlePage.Clear(FColor);
    if (FShowPlotTitle) {
      QPainter p(&FPlotTitlePage.Bitmap());
      p.setFont(FPlotTitleFont.font);
      p.setPen(ColorFromTColor(FPlotTitleFont.color));
      const QFontMetrics fm(p.font());
      const int tw = fm.horizontalAdvance(FPlotTitle);
      const int th = fm.height();
      WriteText(p, (FPlotPage.Width() - tw) / 2 + FPlotPage.ScreenRect().left(),
                FPlotTitlePage.Height() - (3 * th) / 2, FPlotTitle);
    }
    Present(FPlotTitlePage);
  }
  if (FShowXTitle && !FXTitlePage.IsEmpty()) {
    FXTitlePage.Clear(FColor);
    {
      QPainter p(&FXTitlePage.Bitmap());
      p.setFont(FAxisTitleFont.font);
      p.setPen(ColorFromTColor(FAxisTitleFont.color));
      const QFontMetrics fm(p.font());
      WriteText(p, (FXTitlePage.Width() - fm.horizontalAdvance(FXTitle)) / 2,
                FXTitlePage.Height() - (3 * fm.height()) / 2, FXTitle);
    }
    Present(FXTitlePage);
  }
  if (FShowYTitle && !FYTitlePage.IsEmpty()) {
    FYTitlePage.Clear(FColor);
    {
      QPainter p(&FYTitlePage.Bitmap());
      p.setFont(FAxisTitleFont.font);
      p.setPen(ColorFromTColor(FAxisTitleFont.color));
      const QFontMetrics fm(p.font());
      WriteText(p, fm.height() / 2, (FPlotPage.Height() - fm.horizontalAdvance(FYTitle)) / 2,
                FYTitle);
    }
    Present(FYTitlePage);
  }
  FMarginPage.Clear(FColor);
  Present(FMarginPage);
}

// --- band handles and read-outs ---------------------------------------------------

void FFTDrawBase::SetBlockPosition(double sx, double sy, int index) {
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

QPoint FFTDrawBase::GetBlockPos(int index) const {
  if (index < 0 || index >= kHandleCount) return QPoint(0, 0);
  return FBlockPos[index];
}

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

void FFTDrawBase::BlitHandle(QImage& view, QPoint origin, const HandleMark& m) {
  if (!LabelOf(m.shape, m.index)) return;
  const HandleSprite& sprite = Sprite(m, 5);
  const qreal r = FRatio;
  // The handle's place in page device pixels, and in the view.
  const QPoint place(static_cast<int>(std::lround(m.sx * r)), static_cast<int>(std::lround(m.sy * r)));
  const QPoint at = place + origin;
  const quint32 brush = ColorFromTColor(m.brush).rgb();
  const auto& bits = CrossPatternBits();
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
  if (FInPass)
    AddPassItem(sprite.bounds.translated(topLeft),
                qHashMulti(0, m.shape, m.index, m.colour, m.brush, place.x(), place.y()));
  uchar* base = view.bits();
  const qsizetype bpl = view.bytesPerLine();
  for (const HandleSprite::Run& run : sprite.runs) {
    const int y = topLeft.y() + run.y;
    if (y < 0 || y >= view.height()) continue;
    const int x0 = std::max(topLeft.x() + run.x0, 0), x1 = std::min(topLeft.x() + run.x1, view.width());
    if (x0 >= x1) continue;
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

void FFTDrawBase::PaintParamTexts(QPainter& p, const std::vector<WrittenText>& texts, TColor colour) {
  p.setPen(QPen(ColorFromTColor(colour), 1));
  p.setFont(FontOfSize(FPlotPage.Font().font, 8));
  for (const WrittenText& t : texts) WriteText(p, t.topLeft.x(), t.topLeft.y(), t.text);
}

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

void FFTDrawBase::TextPaint(QPainter& p) {
  if (FText.isEmpty()) return;
  QFont f = FPlotPage.Font().font;
  if (!FTextFontName.isEmpty()) f.setFamily(FTextFontName);
  p.setFont(FontOfSize(f, FTextSize));
  p.setPen(ColorFromTColor(FTextColor));
  WriteText(p, FTextX, FTextY, FText, &FOverlayTexts);
}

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

void FFTDrawBase::CuveDisplayPaint(QPainter& p) {
  if (!FCurveDisplay) return;
  const auto texts = ParamTexts(FParamType, FParamGain, FParamX, FParamFreq, FParamQ, true);
  FOverlayTexts.insert(FOverlayTexts.end(), texts.begin(), texts.end());
  PaintParamTexts(p, texts, FParamColor);
  // The fill follows once the painter has finished (see PaintOverlays).
}

void FFTDrawBase::PaintOverlays(QImage& view, QPoint origin) {
  FOverlayTexts.clear();
  FInPass = true;
  FPassOrigin = origin;
  {
    QPainter p(&view);
    p.translate(QPointF(origin) / FRatio);
    BlockPaint(p, view, origin);
    if (FLineVisible) {
      LinePaint(p, false);
      AddPassItem(view.rect(), qHashMulti(0, FLineX, FLineSquare, FPlotPage.Height()));
    }
    TextPaint(p);
    CuveDisplayPaint(p);
  }
  FPassTextCount = FOverlayTexts.size();
  if (FCurveDisplay) PaintFill(view, origin, SelectedFill(), false);
  FInPass = false;
}

// --- selected-band fill -------------------------------------------------------------

FFTDrawBase::FillInput FFTDrawBase::SelectedFill() const {
  return {FCurveData.data(), kCurveDataPoints, FParamType, FParamGain, FCurveDataVersion};
}

void FFTDrawBase::DrawCurveFill(int type, const double* data, int count) {
  if (!data) return;
  count = std::clamp(count, 0, kCurveDataPoints);
  std::copy(data, data + count, FCurveData.begin());
  ++FCurveDataVersion;
  if (FPlotPage.IsEmpty() || count < 1) return;
  // The page's own layer of the fill, as the curve and the selected band
  // stand now; a redraw that clears the page first leaves it out.
  auto curve = std::make_shared<std::vector<double>>(FCurveData.begin(), FCurveData.begin() + count);
  const int paramType = FParamType;
  const double paramGain = FParamGain;
  const quint64 version = FCurveDataVersion;
  AddPageOp([this, curve, count, paramType, paramGain, version](QImage& page) {
    PaintFill(page, QPoint(0, 0), FillInput{curve->data(), count, paramType, paramGain, version}, true);
  });
}

FFTDrawBase::FillShape& FFTDrawBase::BuildFillShape(const FillInput& in) {
  const qreal r = FPlotPage.Ratio();
  const double W = FPlotPage.Width();
  const double H = FPlotPage.Height();
  FillShape& c = FFillShape;
  const std::array<double, 5> bounds{FXMin, FXMax, FYMin, FYMax, r};
  const std::array<int, 6> key{static_cast<int>(W), static_cast<int>(H), in.count, in.type, in.gain >= 0,
                               static_cast<int>(FXAxisFormat) * 2 + static_cast<int>(FYAxisFormat)};
  if (c.valid && c.version == in.version && c.bounds == bounds && c.key == key) return c;
  c.valid = true;
  c.version = in.version;
  c.bounds = bounds;
  c.key = key;
  c.maskSize = QSize();
  const double* data = in.data;
  // Device points of the curve; repeats of the same pixel add nothing to
  // the shape and are left out.
  std::vector<QPointF> pts;
  pts.reserve(static_cast<std::size_t>(in.count));
  const double xRange = FXMax - FXMin;
  const double yRange = FYMax - FYMin;
  int lastX = 0, lastY = 0;
  for (int k = 0; k < in.count; ++k) {
    const int x = TruncPixel(W * r * (k - FXMin) / xRange);
    const int y = TruncPixel((H - H * (data[k] - FYMin) / yRange) * r);
    if (!pts.empty() && x == lastX && y == lastY) continue;
    pts.emplace_back(x, y);
    lastX = x;
    lastY = y;
  }
  // The cardinal curve of tension 0.5 through every point, flattened here:
  // each cubic segment is cut into steps of about two pixels of its chord.
  QPolygonF& outline = c.outline;
  outline.clear();
  outline.reserve(static_cast<qsizetype>(pts.size()) * 2);
  if (!pts.empty()) outline.append(pts[0]);
  constexpr double kTension = 0.5 / 3.0;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const QPointF& p0 = pts[i == 0 ? 0 : i - 1];
    const QPointF& p1 = pts[i];
    const QPointF& p2 = pts[i + 1];
    const QPointF& p3 = pts[i + 2 < n ? i + 2 : n - 1];
    const QPointF chord = p2 - p1;
    const double length = std::max(std::fabs(chord.x()), std::fabs(chord.y()));
    if (length <= 2.0) {
      outline.append(p2);
      continue;
    }
    const QPointF c1 = p1 + kTension * (p2 - p0);
    const QPointF c2 = p2 - kTension * (p3 - p1);
    const int steps = std::min(64, static_cast<int>(std::ceil(length / 2.0)));
    for (int j = 1; j <= steps; ++j) {
      const double t = static_cast<double>(j) / steps;
      const double u = 1.0 - t;
      outline.append(u * u * u * p1 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p2);
    }
  }
  c.curveEnd = outline.size();
  const double X10 = DevicePos(ScreenX(10.0), r);
  const double X20000 = DevicePos(ScreenX(20000.0), r);
  const double Y0 = DevicePos(ScreenY(0.0), r);
  const double YTop = DevicePos(ScreenY(FYMax), r);
  const double YBottom = DevicePos(ScreenY(FYMin), r);
  auto seg = [&](double x1, double y1, double x2, double y2) {
    outline.append(QPointF(x1, y1));
    outline.append(QPointF(x2, y2));
  };
  if (in.type == 0) {
    seg(X10, Y0, X20000, Y0);
  } else if (in.type == 1) {
    seg(X20000, Y0, X10, Y0);
    seg(X10, Y0, X10, in.gain >= 0 ? YTop : YBottom);
  } else if (in.type == 2) {
    seg(X20000, in.gain >= 0 ? YTop : YBottom, X20000, Y0);
    seg(X20000, Y0, X10, Y0);
  } else if (in.type >= 3) {
    seg(X20000, Y0, X20000, YBottom);
    seg(X20000, YBottom, X10, YBottom);
  }
  return c;
}

void FFTDrawBase::PaintFill(QImage& target, QPoint origin, const FillInput& in, bool strokeWholePath) {
  if (in.count < 1 || FPlotPage.IsEmpty()) return;
  const QRect pageRect = FPlotPage.DeviceRect();
  const QRect area = QRect(origin, pageRect.size()).intersected(target.rect());
  if (area.isEmpty()) return;
  FillShape& shape = BuildFillShape(in);
  const QPolygonF& outline = shape.outline;
  const qsizetype curveEnd = shape.curveEnd;
  const int t = DeviceLine(FPlotPage.Ratio());

  // The area and the outline are rasterised into one-bit masks and then
  // blended here: the same pixels a translucent fill would cover, without the
  // painter's threaded span blending, which costs more than the fill itself.
  auto newMask = [&] {
    QImage m(area.size(), QImage::Format_MonoLSB);
    m.setColorCount(2);
    m.setColor(0, 0xFF000000);
    m.setColor(1, 0xFFFFFFFF);
    m.fill(0);
    return m;
  };
  QImage lineMask = newMask();
  const QPoint shift(origin.x() - area.left(), origin.y() - area.top());
  {
    const int mw = lineMask.width(), mh = lineMask.height();
    uchar* bits = lineMask.bits();
    const qsizetype bpl = lineMask.bytesPerLine();
    auto set = [&](int x, int y) {
      if (t == 1) {
        if (x >= 0 && y >= 0 && x < mw && y < mh) bits[y * bpl + (x >> 3)] |= uchar(1 << (x & 7));
        return;
      }
      const int x0 = std::max(x, 0), x1 = std::min(x + t, mw);
      for (int yy = std::max(y, 0); yy < std::min(y + t, mh); ++yy) SetMaskSpan(bits + yy * bpl, x0, x1);
    };
    // Order A strokes curve and closing segments, order B the curve alone.
    const qsizetype strokeEnd = strokeWholePath ? outline.size() : curveEnd;
    for (qsizetype i = 0; i + 1 < strokeEnd; ++i) {
      QPointF a = outline[i] + QPointF(shift), b = outline[i + 1] + QPointF(shift);
      // Long closing segments reach far beyond the page: clip them first.
      if (!ClipSegment(a, b, QRectF(-2 - t, -2 - t, mw + 4 + t, mh + 4 + t))) continue;
      int x0 = TruncPixel(std::floor(a.x() + 0.5));
      int y0 = TruncPixel(std::floor(a.y() + 0.5));
      const int x1 = TruncPixel(std::floor(b.x() + 0.5));
      const int y1 = TruncPixel(std::floor(b.y() + 0.5));
      const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
      const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
      int err = dx + dy;
      for (;;) {
        set(x0, y0);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
          err += dy;
          x0 += sx;
        }
        if (e2 <= dx) {
          err += dx;
          y0 += sy;
        }
      }
    }
  }
  // The area's mask is kept with the shape: the same selection is painted
  // again at every screen update.
  if (shape.maskSize != area.size() || shape.maskShift != shift) {
    shape.fillMask = newMask();
    FillPolygonMask(shape.fillMask, outline, QPointF(shift));
    shape.maskSize = area.size();
    shape.maskShift = shift;
  }
  const QImage& fillMask = shape.fillMask;
  // One layer of alpha kFillAlpha of grey 128 per mask that covers a pixel,
  // looked up per colour channel: a selected band is filled at every screen
  // update while it is dragged.
  static const std::array<quint32, 256> kLayer = [] {
    std::array<quint32, 256> t{};
    for (int c = 0; c < 256; ++c)
      t[static_cast<std::size_t>(c)] = static_cast<quint32>(c + ((128 - c) * kFillAlpha + 127) / 255);
    return t;
  }();
  auto blend = [](quint32 px) {
    return 0xFF000000u | (kLayer[(px >> 16) & 0xFF] << 16) | (kLayer[(px >> 8) & 0xFF] << 8) | kLayer[px & 0xFF];
  };
  // Most covered pixels are the background or a grid line: the last pixel
  // blended, once and twice, is kept at hand.
  quint32 in1 = 0, out1 = blend(0), in2 = 0, out2 = blend(blend(0));
  const int bytesPerRow = (area.width() + 7) / 8;
  // The last byte of a row keeps only the bits of pixels inside the area.
  const unsigned lastBits = area.width() % 8 == 0 ? 0xFFu : (1u << (area.width() % 8)) - 1u;
  uchar* base = target.bits();
  const qsizetype bpl = target.bytesPerLine();
  // The fill's pixels on the screen image, in bands of a few rows.
  int bandLeft = bytesPerRow, bandRight = -1, bandTop = -1;
  auto endBand = [&](int y) {
    if (FInPass && bandRight >= 0)
      FPassFill.push_back(QRect(QPoint(area.left() + bandLeft * 8, area.top() + bandTop),
                                QPoint(area.left() + std::min(bandRight * 8 + 7, area.width() - 1), area.top() + y - 1))
                              .translated(-FPassOrigin));
    bandLeft = bytesPerRow;
    bandRight = bandTop = -1;
  };
  for (int y = 0; y < area.height(); ++y) {
    if (y % 8 == 0) endBand(y);
    const uchar* f = fillMask.constScanLine(y);
    const uchar* l = lineMask.constScanLine(y);
    auto* row = reinterpret_cast<quint32*>(base + (area.top() + y) * bpl) + area.left();
    for (int bx = 0; bx < bytesPerRow; ++bx) {
      // Stretches of eight bytes that neither mask covers are passed over whole.
      if (bx + 8 <= bytesPerRow) {
        quint64 fw, lw;
        std::memcpy(&fw, f + bx, 8);
        std::memcpy(&lw, l + bx, 8);
        if ((fw | lw) == 0) {
          bx += 7;
          continue;
        }
      }
      const unsigned fb = f[bx], lb = l[bx];
      if ((fb | lb) == 0) continue;
      bandLeft = std::min(bandLeft, bx);
      bandRight = std::max(bandRight, bx);
      if (bandTop < 0) bandTop = y;
      const unsigned keep = bx == bytesPerRow - 1 ? lastBits : 0xFFu;
      if (fb == 0xFFu && lb == 0 && keep == 0xFFu) {
        quint32* eight = row + bx * 8;
        quint64 w[4];
        std::memcpy(w, eight, sizeof w);
        const quint64 pair = (quint64(in1) << 32) | in1;
        if (((w[0] ^ pair) | (w[1] ^ pair) | (w[2] ^ pair) | (w[3] ^ pair)) == 0) {
          std::fill(eight, eight + 8, out1);
          continue;
        }
        for (quint32* px = eight; px != eight + 8; ++px) {
          if (*px != in1) {
            in1 = *px;
            out1 = blend(*px);
          }
          *px = out1;
        }
        continue;
      }
      // Each covering mask lays one layer on its pixels.
      for (unsigned bits = (fb | lb) & keep; bits != 0; bits &= bits - 1) {
        const int b = std::countr_zero(bits);
        quint32& px = row[bx * 8 + b];
        if (((fb & lb) >> b) & 1u) {
          if (px != in2) {
            in2 = px;
            out2 = blend(blend(px));
          }
          px = out2;
        } else {
          if (px != in1) {
            in1 = px;
            out1 = blend(px);
          }
          px = out1;
        }
      }
    }
  }
  endBand(area.height());
}

void FFTDrawBase::SetLineSize(int size) {
  if (size != FLineSize) FLineSize = size;
}

// --- mouse gestures --------------------------------------------------------------------

double FFTDrawBase::PlotX(double sx) const {
  const double PW = FPlotPage.Width();
  const double L = FPlotPage.ScreenRect().left();
  if (FXAxisFormat == Linear) return FXMin + (sx - L) * (FXMax - FXMin) / PW;
  return std::pow(10.0, FLogXMin + (sx - L) * (FLogXMax - FLogXMin) / PW);
}

double FFTDrawBase::PlotY(double sy) const {
  const double PH = FPlotPage.Height();
  const double T = FPlotPage.ScreenRect().top();
  if (FYAxisFormat == Linear) return FYMin + (T + PH - sy) * (FYMax - FYMin) / PH;
  return std::pow(10.0, FLogYMin + (T + PH - sy) * (FLogYMax - FLogYMin) / PH);
}

void FFTDrawBase::DrawBoxOutline() {
  if (!FBoxRect) return;
  EnsureScreenSize();
  {
    QPainter p(&FScreen);
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    const QRect& r = *FBoxRect;
    p.drawRect(OpenRect(r.left(), r.top(), r.right(), r.bottom()));
  }
  update();
}

void FFTDrawBase::MouseDown1(TMouseButton button, TShiftState shift, int x, int y) {
  if (FPlotPage.IsEmpty()) return;
  if (button == mbLeft) {
    if (shift == (ssAlt | ssLeft) || shift == (ssAlt | ssRight)) {
      FZooming = true;
    } else if (shift == (ssCtrl | ssLeft)) {
      FBoxing = true;
    } else {
      FPanning = true;
    }
  }
  if (FBoxing && FMouseControl) {
    // Kept as left, top, right, bottom (right and bottom outside).
    FBoxRect = QRect(QPoint(x, y), QPoint(x + 2, y + 2));
    FBoxStartX = x;
    FBoxStartY = y;
    DrawBoxOutline();
  }
  FLastMouseX = x;
  FLastMouseY = y;
}

void FFTDrawBase::MouseMove1(TShiftState shift, int x, int y) {
  if (FPlotPage.IsEmpty()) return;
  const double PW = FPlotPage.Width();
  const double PH = FPlotPage.Height();
  const int dx = x - FLastMouseX;
  const int dy = y - FLastMouseY;
  FLastMouseX = x;
  FLastMouseY = y;
  const bool logX = FXAxisFormat == Log;
  const bool logY = FYAxisFormat == Log;
  const double spanX = logX ? FLogXMax - FLogXMin : FXMax - FXMin;
  const double spanY = logY ? FLogYMax - FLogYMin : FYMax - FYMin;
  const double ddx = spanX * dx / PW;
  const double ddy = spanY * dy / PH;

  auto afterRangeChange = [&] {
    if (!FAutoRedraw) {
      DrawAllPlots();
      DrawXAxisLabels();
      DrawYAxisLabels();
    }
  };
  if (FMouseControl) {
    if (FPanning) {
      const double f = std::pow(10.0, ddx);
      const double g = std::pow(10.0, ddy);
      SetXYMinMax(logX ? FXMin / f : FXMin - ddx, logX ? FXMax / f : FXMax - ddx,
                  logY ? FYMin * g : FYMin + ddy, logY ? FYMax * g : FYMax + ddy);
      afterRangeChange();
    }
    if (FZooming) {
      // A step that would leave less than one pixel of the present range
      // (or turn the range over) is refused.
      const bool xOk = spanX - 2 * ddx >= spanX / PW;
      const bool yOk = spanY + 2 * ddy >= spanY / PH;
      if (xOk && yOk) {
        const double f = std::pow(10.0, ddx);
        const double g = std::pow(10.0, ddy);
        SetXYMinMax(logX ? FXMin * f : FXMin + ddx, logX ? FXMax / f : FXMax - ddx,
                    logY ? FYMin / g : FYMin - ddy, logY ? FYMax * g : FYMax + ddy);
        afterRangeChange();
      }
    }
    if (FBoxing && FBoxRect) {
      DrawBoxOutline();
      const int l = std::min(x, FBoxStartX);
      const int t = std::min(y, FBoxStartY);
      FBoxRect = QRect(QPoint(l, t), QPoint(l + std::abs(x - FBoxStartX), t + std::abs(y - FBoxStartY)));
      DrawBoxOutline();
    }
  }
  FMouseX = PlotX(x);
  FMouseY = PlotY(y);
  if (!FZooming && !FPanning) DrawMouseCoord();
}

void FFTDrawBase::MouseUp1(TMouseButton button, TShiftState shift, int x, int y) {
  if (FPlotPage.IsEmpty()) {
    FPanning = FZooming = FBoxing = false;
    FBoxRect.reset();
    return;
  }
  FPanning = false;
  FZooming = false;
  if (FBoxing && FMouseControl && FBoxRect) {
    DrawBoxOutline();
    const QRect r = *FBoxRect;
    FBoxRect.reset();
    const int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    if (right - left >= 1 && bottom - top >= 1) {
      SetXYMinMax(PlotX(left), PlotX(right), PlotY(bottom), PlotY(top));
    }
  }
  FBoxRect.reset();
  FBoxing = false;
}

void FFTDrawBase::DblClick1() {
  if (FPlotPage.IsEmpty()) return;
  if (FMouseControl) {
    FindYMaxMin();
    FindXMaxMin();
    DrawPlotsAndLabels();
  }
}

void FFTDrawBase::DrawMouseCoord() {
  if (!FShowCoordinates || !ControlVisible() || FMouseCoordPage.IsEmpty()) return;
  FMouseCoordPage.SetFont(FMouseCoordFont);
  FMouseCoordPage.Clear(FColor);
  {
    QPainter p(&FMouseCoordPage.Bitmap());
    p.setFont(FMouseCoordFont.font);
    p.setPen(ColorFromTColor(FMouseCoordFont.color));
    const int h = QFontMetrics(p.font()).height();
    WriteText(p, 0, 0,
              QStringLiteral("x = ") +
                  FormatFloat(FMouseX, FXLabelFormat, FXLabelPrecision, FXLabelDigits));
    WriteText(p, 0, h + 3,
              QStringLiteral("y = ") +
                  FormatFloat(FMouseY, FYLabelFormat, FYLabelPrecision, FYLabelDigits));
  }
  Present(FMouseCoordPage);
}
