// The curve display's own part: construction, the properties and what
// writing each one does, copying from another display, the page layout and
// the mapping between data values and page pixels.
#include "graphs/FFTDrawBase.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace {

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
  // The widget promises to paint every pixel itself, so Qt does not clear the area first;
  // paintEvent has to cover the whole control, which it does by copying the full screen image.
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

// Writes the fields directly rather than through the setters, so no waiting work is settled, no
// layout runs and nothing is drawn while the values are set.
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
  // Turning auto redraw back on redraws at once, catching up with every property written while it
  // was off. Turning it off only stores the flag.
  FAutoRedraw = v;
  if (v) Redraw();
}

void FFTDrawBase::SetAxisColor(TColor v) {
  // DrawAxis redraws only the axis and does not clear the page. Any drawing still waiting on the
  // page must therefore be done with the old colour before the colour changes. This runs whether
  // or not auto redraw is on.
  InputsChanging(false);
  FAxisColor = v;
  DrawAxis();
}

void FFTDrawBase::SetAxisStyle(TMyAxisStyle v) {
  // Passing FAutoRedraw lets the waiting work be dropped instead of done when a full redraw is
  // about to clear the page anyway.
  InputsChanging(FAutoRedraw);
  FAxisStyle = v;
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetXAxisFormat(TMyAxisFormat v) {
  InputsChanging(FAutoRedraw);
  FXAxisFormat = v;
  // The bounds are found from the curves first, when autoscale is on, and only then forced
  // positive for a log axis. Doing it the other way round would let autoscale write non-positive
  // bounds back.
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
  // Showing or hiding the label band changes the plot page's size, so the layout runs even when
  // auto redraw is off.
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
  // The coordinate box is not laid out here. Its page keeps the bounds of the last layout that ran
  // with coordinates shown, and it is only cleared and brought to the screen.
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
  // Example for a log X axis with both bounds set to 0: CompareMaxMin sets XMax = 0 × 10 = 0, and
  // CalculateLogMaxMin then lifts the bounds to 10 and 1. On a linear axis with both bounds at
  // 100, XMax becomes 101.
  CompareMaxMin();
  CalculateLogMaxMin();
  if (FAutoRedraw) DrawPlotsAndLabels();
}

void FFTDrawBase::SetYMax(double v) {
  // The waiting work is settled before the field is written, so drawing asked for earlier uses the
  // old range.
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
  // Re-applying the current show flag runs that setter's settle, layout and redraw. The Y label
  // band's width is measured from the label format, precision and digits, so those values change
  // the layout.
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
  // Example: 0 becomes 1 and 25 becomes 10.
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
  // The upper bound is kept at least 0 because std::clamp needs lo <= hi. A length longer than the
  // control is cut to its height.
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
  // A negative count becomes 0.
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
  // The title bands are sized from font height alone, so new text needs no layout.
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
  // The page takes the new font, and the layout runs because band heights come from that font's
  // metrics.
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
  // The old plot page is being replaced, so its waiting work is thrown away rather than done.
  DropPlotPageWork();
  // These entries pointed at the pages that were just replaced.
  FStalePages.clear();
  FSprites.clear();
  // A new list built from the other display's list, owned by this display alone.
  FPlotList = std::make_unique<TPlotList>(*other.FPlotList);
  // Properties come before FindXMaxMin so that the copied autoscale flags decide whether the
  // bounds are taken from the curves.
  AssignPlotPropertiesFrom(other);
  FindXMaxMin();
  FindYMaxMin();
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}

void FFTDrawBase::AssignPlotPropertiesFrom(const FFTDrawBase& o) {
  // Every field the waiting drawing reads is overwritten below, so that work is done first with
  // the values it was asked with. The sample rate, FColor and the mouse position are not copied.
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
  // When a bound is not positive, the logarithms from before stay in place.
  if (FYMax > 0 && FYMin > 0) {
    FLogYMax = std::log10(FYMax);
    FLogYMin = std::log10(FYMin);
  }
  // The subclass's hook runs after every base property is in place, so it may read them.
  CopyOwnProperties(o);
  if (FAutoRedraw) Redraw();
}

void FFTDrawBase::AssignPlotDataFrom(const FFTDrawBase& other) {
  InputsChanging(FAutoRedraw);
  // Only the curves are replaced; the pages and properties stay.
  FPlotList = std::make_unique<TPlotList>(*other.FPlotList);
  FindXMaxMin();
  FindYMaxMin();
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}

void FFTDrawBase::AppendPlotDataFrom(const FFTDrawBase& other) {
  InputsChanging(FAutoRedraw);
  // The other display's curves are added after this display's own; the bounds are then found again
  // over all of them.
  FPlotList->Append(*other.FPlotList);
  FindXMaxMin();
  FindYMaxMin();
  ResizePaintPage();
  if (FAutoRedraw) Redraw();
}

// --- layout -------------------------------------------------------------------

void FFTDrawBase::ResizePaintPage() { LayoutPages(false); }

void FFTDrawBase::LayoutPages(bool nested) {
  if (!nested) {
    // Only the outer call reads the device pixel ratio. Sprites are made per ratio, so a change of
    // ratio empties their cache.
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
  // Example: with Y labels whose widest probe is 50 px and no Y title, left = -30 + 50 + 4 = 24.
  int left = -30, yTitleWidth = 0, bottom = H, xTitleTop = H, top = 0;

  if (FShowXLabel) {
    FXLabelPage.SetFont(FAxisLabelFont);
    const int h = QFontMetrics(FAxisLabelFont.font).height();
    // Example: H = 250 and a font height of 15 give bottom = 250 - 18 = 232.
    bottom = static_cast<int>(H - 1.2 * h);
  }
  if (FShowXTitle) {
    FXTitlePage.SetFont(FAxisTitleFont);
    const int t = QFontMetrics(FAxisTitleFont.font).height();
    // The title takes two font heights, moving both the plot bottom and the title band's top up by
    // that amount.
    bottom -= 2 * t;
    xTitleTop -= 2 * t;
  }
  if (FShowYLabel) {
    FYLabelPage.SetFont(FAxisLabelFont);
    const QFontMetrics fm(FAxisLabelFont.font);
    // The Y band must fit the widest label of either axis, so it uses the larger precision and
    // digit count of the two, measured in the X label format.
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
    // Without a title, 10 px stay free above the plot.
    top += 10;
  }
  if (FShowCoordinates) {
    FMouseCoordPage.SetFont(FMouseCoordFont);
    const QFontMetrics fm(FMouseCoordFont.font);
    const int w = WidestProbe(fm, FMouseCoordFont.font, QStringLiteral("x = "), FYLabelFormat, FYLabelPrecision,
                              FYLabelDigits);
    // The box holds two text lines plus 10 px, placed 5 px from the right edge and 4 px below the
    // plot's top.
    const int boxHeight = 2 * fm.height() + 10;
    FMouseCoordPage.SetBounds(W - w - 5, top + 4, W - 5, top + boxHeight + 2, r);
  }
  // When there is no room, every page keeps the bounds it had. The plot always ends 10 px short of
  // the right edge, which the margin page fills.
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
  // The mapping depends on the plot page's size, so every handle is placed again from its data
  // position.
  for (int i = 0; i < kHandleCount; ++i) {
    SetBlockPosition(ScreenX(FBlockX[i]), ScreenY(FBlockY[i]), i);
  }
}

// --- scaling ------------------------------------------------------------------

double FFTDrawBase::ScreenX(double x) const {
  const double PW = FPlotPage.Width();
  // Example: XMin 1030, XMax 4130 and a plot width of 310 map x = 2580 to 310 × 1550 / 3100 = 155.
  if (FXAxisFormat == Linear) return PW * (x - FXMin) / (FXMax - FXMin);
  // A non-positive x has no logarithm, so it is mapped to a decade below FXMin, left of the page.
  const double lx = (x > 0) ? std::log10(x) : std::log10(0.1 * FXMin);
  return PW * (lx - FLogXMin) / (FLogXMax - FLogXMin);
}

double FFTDrawBase::ScreenY(double y) const {
  const double PH = FPlotPage.Height();
  // Rows grow downward, so the value is flipped. With Y from -18 to 18 and a height of 180, y = 18
  // maps to 0 and y = 0 maps to 90.
  if (FYAxisFormat == Linear) return PH - PH * (y - FYMin) / (FYMax - FYMin);
  const double ly = (y > 0) ? std::log10(y) : std::log10(0.1 * FYMin);
  return PH - PH * (ly - FLogYMin) / (FLogYMax - FLogYMin);
}

void FFTDrawBase::CompareMaxMin() {
  // Equal bounds would make ScreenX and ScreenY divide by zero. They are separated by 1 on a
  // linear axis and by one decade on a log axis, so min = max = 5 gives a top of 50.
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
    // Unlike ToLogRange and the X axis here, a non-positive Y bottom falls two decades below the
    // top.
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
  // Making the bounds positive first matters: with both bounds at 0, CompareMaxMin would compute 0
  // × 10 and leave them equal.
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
  // Left, top and height are kept and only the right edge moves; a negative width gives an empty
  // page. The other pages are not laid out again, and the call returns true in every case.
  const QRect r = FPlotPage.ScreenRect();
  const quint64 generation = FPlotPage.Generation();
  FPlotPage.SetBounds(r.left(), r.top(), r.left() + std::max(0, width), r.top() + r.height(), FRatio);
  // New pixels for the plot page: the work that waited for the old ones is dropped.
  if (FPlotPage.Generation() != generation) DropPlotPageWork();
  return true;
}
