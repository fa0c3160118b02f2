#include "graphs/FFTDrawBase.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace {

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

// Horizontal or vertical one-pixel line straight into the page's pixels,
// its end point left out as above, clipped to the page.
void AxisLineTo(QImage& img, int x1, int y1, int x2, int y2, quint32 pixel) {
  if (y1 == y2) {
    if (y1 < 0 || y1 >= img.height() || x1 == x2) return;
    int a = x1, b = x2 > x1 ? x2 - 1 : x2 + 1;
    if (a > b) std::swap(a, b);
    a = std::max(a, 0);
    b = std::min(b, img.width() - 1);
    auto* row = reinterpret_cast<quint32*>(img.scanLine(y1));
    for (int x = a; x <= b; ++x) row[x] = pixel;
  } else if (x1 == x2) {
    if (x1 < 0 || x1 >= img.width()) return;
    int a = y1, b = y2 > y1 ? y2 - 1 : y2 + 1;
    if (a > b) std::swap(a, b);
    a = std::max(a, 0);
    b = std::min(b, img.height() - 1);
    for (int y = a; y <= b; ++y) reinterpret_cast<quint32*>(img.scanLine(y))[x1] = pixel;
  }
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
  FAxisColor = v;
  DrawAxis();
}

void FFTDrawBase::SetAxisStyle(TMyAxisStyle v) {
  FAxisStyle = v;
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetXAxisFormat(TMyAxisFormat v) {
  FXAxisFormat = v;
  FindXMaxMin();
  if (v == Log) ToLogRange(FXMax, FXMin, FLogXMax, FLogXMin);
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetYAxisFormat(TMyAxisFormat v) {
  FYAxisFormat = v;
  FindYMaxMin();
  if (v == Log) ToLogRange(FYMax, FYMin, FLogYMax, FLogYMin);
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetShowXLabel(bool v) {
  FShowXLabel = v;
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}

void FFTDrawBase::SetShowYLabel(bool v) {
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
  FXAutoScale = v;
  FindXMaxMin();
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetYAutoScale(bool v) {
  FYAutoScale = v;
  FindYMaxMin();
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::AfterRangeWrite() {
  CompareMaxMin();
  CalculateLogMaxMin();
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetYMax(double v) {
  FYMax = v;
  AfterRangeWrite();
}
void FFTDrawBase::SetYMin(double v) {
  FYMin = v;
  AfterRangeWrite();
}
void FFTDrawBase::SetXMax(double v) {
  FXMax = v;
  AfterRangeWrite();
}
void FFTDrawBase::SetXMin(double v) {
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
  FPointSize = std::clamp(v, 1, 10);
  if (FAutoRedraw) DrawAllPlots();
}

void FFTDrawBase::SetShowVertGrid(bool v) {
  FShowVertGrid = v;
  if (FAutoRedraw) DrawAllPlots();
}
void FFTDrawBase::SetShowHorzGrid(bool v) {
  FShowHorzGrid = v;
  if (FAutoRedraw) DrawAllPlots();
}
void FFTDrawBase::SetShowVertTicks(bool v) {
  FShowVertTicks = v;
  if (FAutoRedraw) DrawAllPlots();
}
void FFTDrawBase::SetShowHorzTicks(bool v) {
  FShowHorzTicks = v;
  if (FAutoRedraw) DrawAllPlots();
}

void FFTDrawBase::SetVertTickLength(int v) {
  FVertTickLength = std::clamp(v, 0, std::max(0, height()));
  if (FAutoRedraw) DrawAllPlots();
}

void FFTDrawBase::SetHorzTickLength(int v) {
  FHorzTickLength = std::clamp(v, 0, std::max(0, width()));
  if (FAutoRedraw) DrawAllPlots();
}

void FFTDrawBase::SetNumVertGrid(int v) {
  FNumVertGrid = std::max(0, v);
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetNumHorzGrid(int v) {
  FNumHorzGrid = std::max(0, v);
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetGridColor(TColor v) {
  FGridColor = v;
  if (FAutoRedraw) DrawAllPlots();
}

void FFTDrawBase::SetShowXTitle(bool v) {
  FShowXTitle = v;
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}
void FFTDrawBase::SetShowYTitle(bool v) {
  FShowYTitle = v;
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}
void FFTDrawBase::SetShowPlotTitle(bool v) {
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
  FYTitle = v;
  ResizePaintPage();
  if (FAutoRedraw) DrawTitles();
}

void FFTDrawBase::SetPlotTitleFont(const TextFont& f) {
  FPlotTitleFont = f;
  FPlotTitlePage.SetFont(f);
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}
void FFTDrawBase::SetAxisTitleFont(const TextFont& f) {
  FAxisTitleFont = f;
  FXTitlePage.SetFont(f);
  FYTitlePage.SetFont(f);
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}
void FFTDrawBase::SetAxisLabelFont(const TextFont& f) {
  FAxisLabelFont = f;
  FXLabelPage.SetFont(f);
  FYLabelPage.SetFont(f);
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}
void FFTDrawBase::SetMouseCoordFont(const TextFont& f) {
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
  FPlotList = std::make_unique<TPlotList>(*other.FPlotList);
  AssignPlotPropertiesFrom(other);
  FindXMaxMin();
  FindYMaxMin();
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}

void FFTDrawBase::AssignPlotPropertiesFrom(const FFTDrawBase& o) {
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
  FPlotList = std::make_unique<TPlotList>(*other.FPlotList);
  FindXMaxMin();
  FindYMaxMin();
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}

void FFTDrawBase::AppendPlotDataFrom(const FFTDrawBase& other) {
  FPlotList->Append(*other.FPlotList);
  FindXMaxMin();
  FindYMaxMin();
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}

// --- screen -------------------------------------------------------------------

void FFTDrawBase::EnsureScreenSize() {
  const QSize s(std::max(1, width()), std::max(1, height()));
  if (FScreen.size() != s) {
    FScreen = QImage(s, QImage::Format_RGB32);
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
  if (FPlotPageStale) Present(FPlotPage);
}

void FFTDrawBase::Present(const TPaintPage& page) {
  if (page.IsEmpty()) return;
  // The plot page with its overlays is composed for the screen only when it
  // can be seen: a window of many displays keeps most of them on hidden
  // pages, and showing a page composes its displays then.
  if (&page == &FPlotPage && OnHiddenPage()) {
    FPlotPageStale = true;
    return;
  }
  if (&page == &FPlotPage) FPlotPageStale = false;
  EnsureScreenSize();
  {
    CopyInto(FScreen, page.Bitmap(), page.ScreenRect().topLeft());
    if (&page == &FPlotPage) {
      // The overlays go onto the copy, never into the plot page itself, so
      // each screen update shows them exactly once.
      {
        QPainter p(&FScreen);
        p.setClipRect(page.ScreenRect());
        p.translate(page.ScreenRect().topLeft());
        PaintOverlays(p);
      }
      if (FCurveDisplay) {
        PaintFill(FScreen, page.ScreenRect().topLeft(), kCurveDataPoints, false);
      }
    }
  }
  if (!FInPaint) update();
}

void FFTDrawBase::UpdatePaintPage(TPaintPage* page) {
  if (page) Present(*page);
}

void FFTDrawBase::UpdateCurvePage() { Present(FPlotPage); }

void FFTDrawBase::paintEvent(QPaintEvent* event) {
  FInPaint = true;
  if (width() != FLastWidth || height() != FLastHeight) {
    FLastWidth = width();
    FLastHeight = height();
    ResizePaintPage();
    Redraw();
  }
  EnsureScreenSize();
  FInPaint = false;
  QPainter p(this);
  p.drawImage(event->rect(), FScreen, event->rect());
  // A disabled display shows that it is locked: dimmed under a grey veil.
  if (!isEnabled()) p.fillRect(event->rect(), QColor(128, 128, 128, 150));
}

void FFTDrawBase::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update();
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
  FPlotPage.Clear(FColor);
}

// --- layout -------------------------------------------------------------------

void FFTDrawBase::ResizePaintPage() { LayoutPages(false); }

void FFTDrawBase::LayoutPages(bool nested) {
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
    int w = 0;
    for (int k = -100; k <= 100; ++k) {
      const double probe = std::numbers::pi * std::pow(10.0, k);
      w = std::max(w, fm.horizontalAdvance(FormatFloat(probe, FXLabelFormat, prec, digits)));
    }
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
    int w = 0;
    for (int k = -100; k <= 100; ++k) {
      const double probe = std::numbers::pi * std::pow(10.0, k);
      w = std::max(w, fm.horizontalAdvance(QStringLiteral("x = ") +
                                           FormatFloat(probe, FYLabelFormat, FYLabelPrecision,
                                                       FYLabelDigits)));
    }
    const int boxHeight = 2 * fm.height() + 10;
    FMouseCoordPage.SetBounds(W - w - 5, top + 4, W - 5, top + boxHeight + 2);
  }
  if (top < bottom && left < W) {
    FPlotPage.SetBounds(left, top, W - 10, bottom);
    FXLabelPage.SetBounds(left, bottom, W - 10, xTitleTop);
    FXTitlePage.SetBounds(left, xTitleTop, W - 10, H);
    FYLabelPage.SetBounds(yTitleWidth, top, left, H);
    FYTitlePage.SetBounds(0, top, yTitleWidth, H);
    FPlotTitlePage.SetBounds(0, 0, W - 10, top);
    FMarginPage.SetBounds(W - 10, 0, W, H);
  }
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
  const QRect r = FPlotPage.ScreenRect();
  FPlotPage.SetBounds(r.left(), r.top(), r.left() + std::max(0, width), r.top() + r.height());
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
  QImage& img = FPlotPage.Bitmap();
  const int PW = img.width();
  const int PH = img.height();
  const quint32 grid = ColorFromTColor(FGridColor).rgb();
  const quint32 axis = ColorFromTColor(FAxisColor).rgb();
  if (FShowHorzGrid) {
    for (double y : HorzGridPositions()) {
      const int iy = TruncPixel(y);
      AxisLineTo(img, 0, iy, PW, iy, grid);
    }
  }
  if (FShowVertGrid) {
    for (const auto& [x, decade] : VertGridPositions()) {
      AxisLineTo(img, TruncPixel(x), 0, TruncPixel(x), PH, (FXAxisFormat == Linear && decade) ? axis : grid);
    }
  }
}

void FFTDrawBase::DrawTicks() {
  if (FPlotPage.IsEmpty()) return;
  QImage& img = FPlotPage.Bitmap();
  const int PH = img.height();
  const quint32 axis = ColorFromTColor(FAxisColor).rgb();
  if (FShowHorzTicks) {
    for (double y : HorzGridPositions()) {
      const int iy = TruncPixel(y);
      AxisLineTo(img, 0, iy, FHorzTickLength, iy, axis);
    }
  }
  if (FShowVertTicks) {
    const int len = (FXAxisFormat == Linear) ? FVertTickLength + 2 : FVertTickLength;
    for (const auto& xd : VertGridPositions()) {
      const int ix = TruncPixel(xd.first);
      AxisLineTo(img, ix, PH, ix, PH - len, axis);
    }
  }
}

void FFTDrawBase::DrawAxis() {
  if (!ControlVisible() || FPlotPage.IsEmpty()) return;
  QImage& img = FPlotPage.Bitmap();
  const int PW = img.width();
  const int PH = img.height();
  const quint32 axis = ColorFromTColor(FAxisColor).rgb();
  auto frame = [&] {
    AxisLineTo(img, 0, 0, PW, 0, axis);
    AxisLineTo(img, 0, PH - 1, PW, PH - 1, axis);
    AxisLineTo(img, 0, 0, 0, PH, axis);
    AxisLineTo(img, PW - 1, 0, PW - 1, PH, axis);
  };
  auto centred = [&] {
    if (FYMax != FYMin) {
      const int y0 = TruncPixel(ScreenY(0));
      AxisLineTo(img, 0, y0, PW, y0, axis);
    }
    if (FXMax != FXMin) {
      const int x0 = TruncPixel(ScreenX(0));
      AxisLineTo(img, x0, 0, x0, PH, axis);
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
      AxisLineTo(img, 0, 0, 0, PH - 1, axis);
      AxisLineTo(img, 0, PH - 1, PW, PH - 1, axis);
      break;
    case None: break;
  }
}

// --- curves -------------------------------------------------------------------

void FFTDrawBase::DrawAllPlots() {
  if (!ControlVisible() || FPlotPage.IsEmpty()) return;
  FPlotPage.Clear(FColor);
  DrawGrid();
  DrawTicks();
  DrawAxis();
  for (const auto& m : FPlotList->Members()) DrawOnePlot(*m);
}

void FFTDrawBase::DrawOnePlot(const TPlotListMember& m) {
  if (m.NumPoints() < 1 || FPlotPage.IsEmpty()) return;
  QImage& page = FPlotPage.Bitmap();
  const double PW = page.width();
  const double PH = page.height();
  const int P = FPointSize;
  const QColor colour = ColorFromTColor(m.color);
  const bool lines = (m.style == 0 || m.style == 3 || m.style == 4);
  const bool squares = (m.style >= 1 && m.style <= 4);

  // Lines of pen width 2 are set pixel by pixel: the painter's wide-pen
  // stroker costs far more than the curve for a few thousand points.
  const quint32 pixel = colour.rgb();
  const int iw = page.width(), ih = page.height();
  auto dot = [&](int x, int y) {
    for (int yy = y; yy <= y + 1; ++yy) {
      if (yy < 0 || yy >= ih) continue;
      auto* row = reinterpret_cast<quint32*>(page.scanLine(yy));
      if (x >= 0 && x < iw) row[x] = pixel;
      if (x + 1 >= 0 && x + 1 < iw) row[x + 1] = pixel;
    }
  };
  auto line = [&](QPoint a, QPoint b) {
    int x0 = a.x(), y0 = a.y();
    const int dx = std::abs(b.x() - x0), sx = x0 < b.x() ? 1 : -1;
    const int dy = -std::abs(b.y() - y0), sy = y0 < b.y() ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      dot(x0, y0);
      if (x0 == b.x() && y0 == b.y()) break;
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
  };

  std::optional<QPainter> painter;
  if (squares) {
    painter.emplace(&page);
    painter->setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush((m.style == 1 || m.style == 3) ? colour : ColorFromTColor(FColor));
  }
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
    const QPoint pt(static_cast<int>(sx), static_cast<int>(sy));
    if (lines) {
      line(penDown ? pen : pt, pt);
      pen = pt;
      penDown = true;
    }
    if (squares) painter->drawRect(OpenRect(pt.x() - P, pt.y() - P, pt.x() + P, pt.y() + P));
  }
}

bool FFTDrawBase::FFTDraw(const double* x, const double* y, int n, int id, TColor color,
                          TMyPlotStyle style) {
  if (!x || !y || n < 1) return false;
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
  if (!FPlotList->Remove(id)) return false;
  FindXMaxMin();
  FindYMaxMin();
  if (FAutoRedraw) DrawPlotsAndLabelsNoUpdate();
  return true;
}

bool FFTDrawBase::SetPlotColor(TColor color, int id) {
  TPlotListMember* m = FPlotList->Find(id);
  if (!m) return false;
  m->color = color;
  if (ControlVisible() && !FPlotPage.IsEmpty()) DrawOnePlot(*m);
  RedrawScreen();
  return true;
}

bool FFTDrawBase::SetPlotStyle(TMyPlotStyle style, int id) {
  TPlotListMember* m = FPlotList->Find(id);
  if (!m) return false;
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
  p.drawText(x, y + QFontMetrics(p.font()).ascent(), text);
  if (record) record->push_back({text, QPoint(x, y)});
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
    QPainter p(&FPlotPage.Bitmap());
    PaintHandle(p, index, 1);
  }
  FBlockHidden[index] = hidden;
}

void FFTDrawBase::PaintHandle(QPainter& p, int i, int penWidth) {
  const int sx = TruncPixel(ScreenX(FBlockX[i]));
  const int sy = TruncPixel(ScreenY(FBlockY[i]));
  const int shape = FBlockShape[i];
  if (shape < 0 || shape > 3) return;
  p.setPen(QPen(ColorFromTColor(FBlockColor[i]), penWidth));
  // Hatched brush in the background colour; the gaps stay transparent.
  p.setBrush(QBrush(ColorFromTColor(FColor), Qt::CrossPattern));
  const QRect box = OpenRect(sx - 3, sy - 3, sx + 3, sy + 3);
  if (shape == 1) {
    p.drawEllipse(box);
  } else {
    p.drawRect(box);
  }
  p.setPen(ColorFromTColor(kWhite));
  const QFont base = FPlotPage.Font().font;
  if (shape <= 1) {
    p.setFont(FontOfSize(base, 11));
    WriteText(p, sx - 3, sy - 23, QString::number(i + 1), &FOverlayTexts);
  } else {
    p.setFont(FontOfSize(base, 8));
    WriteText(p, sx - 8, sy - 20, shape == 2 ? QStringLiteral("LPF") : QStringLiteral("HPF"),
              &FOverlayTexts);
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

void FFTDrawBase::PaintParam(QPainter& p, int type, double gain, double x, float frequency,
                             double q, TColor colour, bool repaint) {
  const int sx = TruncPixel(ScreenX(x));
  const double sy = ScreenY(gain);
  p.setPen(QPen(ColorFromTColor(colour), 1));
  p.setFont(FontOfSize(FPlotPage.Font().font, 8));
  for (const ParamRow& r : ParamRows(type, gain, repaint)) {
    QString text;
    switch (r.line) {
      case ParamLine::Q: text = QString::asprintf("Q:%4.2f", q); break;
      case ParamLine::Frequency: text = FrequencyText(frequency); break;
      case ParamLine::Gain: text = QString::asprintf("%4.1fdB", gain); break;
    }
    WriteText(p, sx - 20, TruncPixel(sy + r.dy), text, &FOverlayTexts);
  }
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
  QPainter p(&FPlotPage.Bitmap());
  PaintParam(p, type, gain, x, frequency, q, colour, false);
}

void FFTDrawBase::DrawLine(double x, TColor colour, bool square) {
  FLineX = x;
  FLineColor = colour;
  FLineSquare = square;
  FLineVisible = true;
  if (FPlotPage.IsEmpty()) return;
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

void FFTDrawBase::BlockPaint(QPainter& p) {
  const QRect page(0, 0, FPlotPage.Width(), FPlotPage.Height());
  for (int i = 0; i < kHandleCount; ++i) {
    if (FBlockHidden[i]) continue;
    // A handle whose symbol and texts all fall outside the page shows nothing.
    const int sx = TruncPixel(ScreenX(FBlockX[i]));
    const int sy = TruncPixel(ScreenY(FBlockY[i]));
    if (!QRect(sx - 40, sy - 100, 160, 180).intersects(page)) continue;
    PaintHandle(p, i, 5);
    if (FBlockShape[i] == 1 && FParameterDisplay &&
        (FParamX != FBlockX[i] || FParamGain != FBlockY[i])) {
      PaintParam(p, static_cast<int>(FBlockType[i] - 1), FBlockGain[i], FBlockX[i],
                 static_cast<float>(FBlockFreq[i]), FBlockQ[i], kWhite, false);
    }
  }
}

void FFTDrawBase::CuveDisplayPaint(QPainter& p) {
  if (!FCurveDisplay) return;
  PaintParam(p, FParamType, FParamGain, FParamX, FParamFreq, FParamQ, FParamColor, true);
  // The fill follows once the painter has finished (see Present).
}

void FFTDrawBase::PaintOverlays(QPainter& p) {
  FOverlayTexts.clear();
  BlockPaint(p);
  if (FLineVisible) LinePaint(p, false);
  TextPaint(p);
  CuveDisplayPaint(p);
}

// --- selected-band fill -------------------------------------------------------------

void FFTDrawBase::DrawCurveFill(int type, const double* data, int count) {
  if (!data) return;
  count = std::clamp(count, 0, kCurveDataPoints);
  std::copy(data, data + count, FCurveData.begin());
  ++FCurveDataVersion;
  if (FPlotPage.IsEmpty() || count < 1) return;
  PaintFill(FPlotPage.Bitmap(), QPoint(0, 0), count, true);
}

FFTDrawBase::FillShape& FFTDrawBase::BuildFillShape(int count) {
  const double W = FPlotPage.Width();
  const double H = FPlotPage.Height();
  FillShape& c = FFillShape;
  const std::array<double, 4> bounds{FXMin, FXMax, FYMin, FYMax};
  const std::array<int, 6> key{static_cast<int>(W), static_cast<int>(H), count, FParamType, FParamGain >= 0,
                               static_cast<int>(FXAxisFormat) * 2 + static_cast<int>(FYAxisFormat)};
  if (c.valid && c.version == FCurveDataVersion && c.bounds == bounds && c.key == key) return c;
  c.valid = true;
  c.version = FCurveDataVersion;
  c.bounds = bounds;
  c.key = key;
  c.maskSize = QSize();
  const double* data = FCurveData.data();
  // Integer points of the curve; repeats of the same pixel add nothing to
  // the shape and are left out.
  std::vector<QPointF> pts;
  pts.reserve(static_cast<std::size_t>(count));
  const double xRange = FXMax - FXMin;
  const double yRange = FYMax - FYMin;
  int lastX = 0, lastY = 0;
  for (int k = 0; k < count; ++k) {
    const int x = TruncPixel(W * (k - FXMin) / xRange);
    const int y = TruncPixel(H - H * (data[k] - FYMin) / yRange);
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
  outline.append(pts[0]);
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
  const double X10 = TruncPixel(ScreenX(10.0));
  const double X20000 = TruncPixel(ScreenX(20000.0));
  const double Y0 = TruncPixel(ScreenY(0.0));
  const double YTop = TruncPixel(ScreenY(FYMax));
  const double YBottom = TruncPixel(ScreenY(FYMin));
  auto seg = [&](double x1, double y1, double x2, double y2) {
    outline.append(QPointF(x1, y1));
    outline.append(QPointF(x2, y2));
  };
  if (FParamType == 0) {
    seg(X10, Y0, X20000, Y0);
  } else if (FParamType == 1) {
    seg(X20000, Y0, X10, Y0);
    seg(X10, Y0, X10, FParamGain >= 0 ? YTop : YBottom);
  } else if (FParamType == 2) {
    seg(X20000, FParamGain >= 0 ? YTop : YBottom, X20000, Y0);
    seg(X20000, Y0, X10, Y0);
  } else if (FParamType >= 3) {
    seg(X20000, Y0, X20000, YBottom);
    seg(X20000, YBottom, X10, YBottom);
  }
  return c;
}

void FFTDrawBase::PaintFill(QImage& target, QPoint origin, int count, bool strokeWholePath) {
  if (count < 1 || FPlotPage.IsEmpty()) return;
  const double W = FPlotPage.Width();
  const double H = FPlotPage.Height();
  const QRect area = QRect(origin, QSize(static_cast<int>(W), static_cast<int>(H))).intersected(target.rect());
  if (area.isEmpty()) return;
  FillShape& shape = BuildFillShape(count);
  const QPolygonF& outline = shape.outline;
  const qsizetype curveEnd = shape.curveEnd;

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
  const QPointF shift(origin.x() - area.left(), origin.y() - area.top());
  {
    const int mw = lineMask.width(), mh = lineMask.height();
    uchar* bits = lineMask.bits();
    const qsizetype bpl = lineMask.bytesPerLine();
    // Order A strokes curve and closing segments, order B the curve alone.
    const qsizetype strokeEnd = strokeWholePath ? outline.size() : curveEnd;
    for (qsizetype i = 0; i + 1 < strokeEnd; ++i) {
      QPointF a = outline[i] + shift, b = outline[i + 1] + shift;
      // Long closing segments reach far beyond the page: clip them first.
      if (!ClipSegment(a, b, QRectF(-2, -2, mw + 4, mh + 4))) continue;
      int x0 = TruncPixel(std::floor(a.x() + 0.5));
      int y0 = TruncPixel(std::floor(a.y() + 0.5));
      const int x1 = TruncPixel(std::floor(b.x() + 0.5));
      const int y1 = TruncPixel(std::floor(b.y() + 0.5));
      const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
      const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
      int err = dx + dy;
      for (;;) {
        if (x0 >= 0 && y0 >= 0 && x0 < mw && y0 < mh) bits[y0 * bpl + (x0 >> 3)] |= uchar(1 << (x0 & 7));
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
    QPainter mp(&shape.fillMask);
    mp.translate(shift);
    mp.setPen(Qt::NoPen);
    mp.setBrush(Qt::white);
    mp.drawPolygon(outline, Qt::OddEvenFill);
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
  const int bytesPerRow = (area.width() + 7) / 8;
  // The last byte of a row keeps only the bits of pixels inside the area.
  const unsigned lastBits = area.width() % 8 == 0 ? 0xFFu : (1u << (area.width() % 8)) - 1u;
  for (int y = 0; y < area.height(); ++y) {
    const uchar* f = fillMask.constScanLine(y);
    const uchar* l = lineMask.constScanLine(y);
    auto* row = reinterpret_cast<quint32*>(target.scanLine(area.top() + y)) + area.left();
    for (int bx = 0; bx < bytesPerRow; ++bx) {
      if ((f[bx] | l[bx]) == 0) continue;
      const unsigned keep = bx == bytesPerRow - 1 ? lastBits : 0xFFu;
      // Each covering mask lays one layer on its pixels.
      for (unsigned bits = f[bx] & keep; bits != 0; bits &= bits - 1) {
        quint32& px = row[bx * 8 + std::countr_zero(bits)];
        px = blend(px);
      }
      for (unsigned bits = l[bx] & keep; bits != 0; bits &= bits - 1) {
        quint32& px = row[bx * 8 + std::countr_zero(bits)];
        px = blend(px);
      }
    }
  }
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
