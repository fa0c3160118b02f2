// The drawing machinery shared by the curve display and the scaled-label
// display: pages and layout, scaling, axes, grid, labels, titles, curves,
// band handles with their read-outs, the selected-band fill and the mouse
// gestures. Everything is drawn into off-screen images at the screen's device
// pixel ratio; paintEvent only copies the finished screen image. Positions,
// hit tests and the value-to-pixel mapping are in the control's own (logical)
// pixels at every ratio.
//
// Drawing on the plot page waits until the page is looked at (shown, copied
// to the screen or asked for): a full redraw asked for again before that is
// done once, and what was drawn on the page before a full redraw clears it is
// never drawn at all. Before any value the drawing reads changes, the waiting
// work is done with the values it was asked with.
//
// The code lies in one file per concern: FFTDrawBase.cpp (construction,
// properties, copying, layout and scaling), FFTDrawScreen.cpp (the screen
// image, its composition and the page's waiting work), FFTDrawAxes.cpp,
// FFTDrawCurves.cpp, FFTDrawOverlays.cpp (handles, read-outs, the line and
// the text), FFTDrawFill.cpp, FFTDrawGestures.cpp, and the raster helpers
// they share in FFTDrawRaster.cpp.
#pragma once

#include "graphs/FFTDrawCommon.h"
#include "graphs/FillShape.h"

#include <QPolygonF>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

class FFTDrawBase : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHandleCount = 50;
  static constexpr int kCurveDataPoints = 4096;

  ~FFTDrawBase() override;

  // --- properties --------------------------------------------------------
  bool AutoRedraw() const { return FAutoRedraw; }
  void SetAutoRedraw(bool v);
  TColor AxisColor() const { return FAxisColor; }
  void SetAxisColor(TColor v);
  TMyAxisStyle AxisStyle() const { return FAxisStyle; }
  void SetAxisStyle(TMyAxisStyle v);
  TMyAxisFormat XAxisFormat() const { return FXAxisFormat; }
  void SetXAxisFormat(TMyAxisFormat v);
  TMyAxisFormat YAxisFormat() const { return FYAxisFormat; }
  void SetYAxisFormat(TMyAxisFormat v);
  bool ShowXLabel() const { return FShowXLabel; }
  void SetShowXLabel(bool v);
  bool ShowYLabel() const { return FShowYLabel; }
  void SetShowYLabel(bool v);
  bool ShowCoordinates() const { return FShowCoordinates; }
  void SetShowCoordinates(bool v);
  bool YAutoScale() const { return FYAutoScale; }
  void SetYAutoScale(bool v);
  bool XAutoScale() const { return FXAutoScale; }
  void SetXAutoScale(bool v);
  double YMax() const { return FYMax; }
  void SetYMax(double v);
  double YMin() const { return FYMin; }
  void SetYMin(double v);
  double XMax() const { return FXMax; }
  void SetXMax(double v);
  double XMin() const { return FXMin; }
  void SetXMin(double v);
  double MouseX() const { return FMouseX; }
  double MouseY() const { return FMouseY; }
  int XLabelPrecision() const { return FXLabelPrecision; }
  void SetXLabelPrecision(int v);
  int YLabelPrecision() const { return FYLabelPrecision; }
  void SetYLabelPrecision(int v);
  int XLabelDigits() const { return FXLabelDigits; }
  void SetXLabelDigits(int v);
  int YLabelDigits() const { return FYLabelDigits; }
  void SetYLabelDigits(int v);
  TStringFloatFormat XLabelFormat() const { return FXLabelFormat; }
  void SetXLabelFormat(TStringFloatFormat v);
  TStringFloatFormat YLabelFormat() const { return FYLabelFormat; }
  void SetYLabelFormat(TStringFloatFormat v);
  int PointSize() const { return FPointSize; }
  void SetPointSize(int v);
  bool MouseControl() const { return FMouseControl; }
  void SetMouseControl(bool v) { FMouseControl = v; }
  bool ShowVertGrid() const { return FShowVertGrid; }
  void SetShowVertGrid(bool v);
  bool ShowHorzGrid() const { return FShowHorzGrid; }
  void SetShowHorzGrid(bool v);
  bool ShowVertTicks() const { return FShowVertTicks; }
  void SetShowVertTicks(bool v);
  bool ShowHorzTicks() const { return FShowHorzTicks; }
  void SetShowHorzTicks(bool v);
  int VertTickLength() const { return FVertTickLength; }
  void SetVertTickLength(int v);
  int HorzTickLength() const { return FHorzTickLength; }
  void SetHorzTickLength(int v);
  int NumVertGrid() const { return FNumVertGrid; }
  void SetNumVertGrid(int v);
  int NumHorzGrid() const { return FNumHorzGrid; }
  void SetNumHorzGrid(int v);
  TColor GridColor() const { return FGridColor; }
  void SetGridColor(TColor v);
  bool ShowXTitle() const { return FShowXTitle; }
  void SetShowXTitle(bool v);
  bool ShowYTitle() const { return FShowYTitle; }
  void SetShowYTitle(bool v);
  bool ShowPlotTitle() const { return FShowPlotTitle; }
  void SetShowPlotTitle(bool v);
  QString XTitle() const { return FXTitle; }
  void SetXTitle(const QString& v);
  QString YTitle() const { return FYTitle; }
  void SetYTitle(const QString& v);
  QString PlotTitle() const { return FPlotTitle; }
  void SetPlotTitle(const QString& v);
  const TextFont& PlotTitleFont() const { return FPlotTitleFont; }
  void SetPlotTitleFont(const TextFont& f);
  const TextFont& AxisTitleFont() const { return FAxisTitleFont; }
  void SetAxisTitleFont(const TextFont& f);
  const TextFont& AxisLabelFont() const { return FAxisLabelFont; }
  void SetAxisLabelFont(const TextFont& f);
  const TextFont& MouseCoordFont() const { return FMouseCoordFont; }
  void SetMouseCoordFont(const TextFont& f);
  TFFTNumber FFTNuimber() const { return FFFTNuimber; }
  void SetFFTNuimber(TFFTNumber v);
  TSampleRate SampleRate() const { return FSampleRate; }
  void SetSampleRate(TSampleRate v);
  TColor Color() const { return FColor; }
  void SetColor(TColor v);

  std::function<void(QObject* sender)> OnChange;
  int Tag = 0;
  virtual void Change();

  // --- pages, scaling, axes ----------------------------------------------
  void Redraw();
  void DrawPlotsAndLabels();
  void DrawPlotsAndLabelsNoUpdate();
  void DrawAllPlots();
  void UpdatePaintPage(TPaintPage* page);
  void RedrawScreen();
  void ClearPlot();
  void ResizePaintPage();
  void DrawTitles();
  void DrawAxis();
  void DrawGrid();
  void DrawTicks();
  void DrawXAxisLabels();
  void DrawYAxisLabels();
  double ScreenX(double x) const;
  double ScreenY(double y) const;
  double FFTScreenX(double x) const { return ScreenX(x); }
  double FFTScreenY(double y) const { return ScreenY(y); }
  void CalculateLogMaxMin();
  void CompareMaxMin();
  void SetXYMinMax(double xMin, double xMax, double yMin, double yMax);
  int GetPlotWidth() const;
  int GetPlotHeight() const;
  bool SetPlotWidth(int width);

  // --- curves ------------------------------------------------------------
  // Each returns true when the id was present and took the new points; a
  // curve without points (two for the spread form) is refused with false.
  bool FFTDraw(const double* x, const double* y, int n, int id, TColor color, TMyPlotStyle style);
  bool FFTDraw(const double* y, int n, int id, TColor color, TMyPlotStyle style);
  bool FFTDraw(const double* y, int n, double xMin, double xMax, int id, TColor color,
               TMyPlotStyle style);
  bool RemovePlot(int id);
  bool SetPlotColor(TColor color, int id);
  bool SetPlotStyle(TMyPlotStyle style, int id);
  bool GetPlotStyle(TMyPlotStyle& style, int id) const;
  bool GetPlotColor(TColor& color, int id) const;
  bool GetPlotNumPoints(int& n, int id) const;
  bool GetPlotX(double* out, int id) const;
  bool GetPlotY(double* out, int id) const;
  void FindXMaxMin();
  void FindYMaxMin();
  const TPlotList& PlotList() const { return *FPlotList; }

  // --- band handles, read-outs and overlays --------------------------------
  void DrawBlock(double y, double x, TColor colour, int index, bool hidden, int shape);
  void SetBlockPosition(double sx, double sy, int index);
  void SetBlockParameter(int index, double frequency, double gain, double q, int type);
  QPoint GetBlockPos(int index) const;
  void SetParameterDisplay(bool on) { FParameterDisplay = on; }
  bool ParameterDisplay() const { return FParameterDisplay; }
  void DrawParam(int type, double gain, double x, float frequency, double q, TColor colour);
  void ShowParam(int type, double gain, double x, float frequency, double q, TColor colour);
  void DrawLine(double x, TColor colour, bool square);
  void DrawTextA(int x, int y, int size, TColor colour, const char* fontName, const char* text);
  void DrawCurveFill(int type, const double* data, int count);
  void SetCurveDisplay(bool on) { FCurveDisplay = on; }
  bool CurveDisplay() const { return FCurveDisplay; }
  void UpdateCurvePage();
  void SetLineSize(int size);
  int LineSize() const { return FLineSize; }
  int LineScreenX() const { return FLineScreenX; }

  // --- mouse gestures ------------------------------------------------------
  virtual void MouseDown1(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove1(TShiftState shift, int x, int y);
  virtual void MouseUp1(TMouseButton button, TShiftState shift, int x, int y);
  virtual void DblClick1();
  double PlotX(double sx) const;
  double PlotY(double sy) const;
  void DrawMouseCoord();
  bool Panning() const { return FPanning; }
  bool Zooming() const { return FZooming; }
  bool Boxing() const { return FBoxing; }
  std::optional<QRect> BoxRect() const { return FBoxRect; }

  // --- pages, for the owner's checks --------------------------------------
  // The plot page with every drawing asked for done on it.
  const TPaintPage& PlotPage() const;
  const TPaintPage& XLabelPage() const { return FXLabelPage; }
  const TPaintPage& YLabelPage() const { return FYLabelPage; }
  const TPaintPage& XTitlePage() const { return FXTitlePage; }
  const TPaintPage& YTitlePage() const { return FYTitlePage; }
  const TPaintPage& PlotTitlePage() const { return FPlotTitlePage; }
  const TPaintPage& MarginPage() const { return FMarginPage; }
  const TPaintPage& MouseCoordPage() const { return FMouseCoordPage; }
  // The picture the control shows, in device pixels at DeviceRatio().
  const QImage& ScreenImage() const { return FScreen; }
  // Device pixels per logical pixel of the pages and the screen image.
  qreal DeviceRatio() const { return FRatio; }

  // One text written on a page: kept for the owner's checks of what a
  // drawing step wrote and where (top-left corner in page pixels).
  struct WrittenText {
    QString text;
    QPoint topLeft;
  };
  const std::vector<WrittenText>& YLabelTexts() const { return FYLabelTexts; }
  const std::vector<WrittenText>& XLabelTexts() const { return FXLabelTexts; }
  // Texts of the last overlay pass, then those written on the plot page since
  // it was last cleared, in plot-page pixels.
  const std::vector<WrittenText>& OverlayTexts() const { return FOverlayTexts; }

 protected:
  explicit FFTDrawBase(QWidget* parent);
  // Construction values of every property; not run by the copying constructors.
  void SetProperties();
  void AssignPlotFrom(const FFTDrawBase& other);
  void AssignPlotPropertiesFrom(const FFTDrawBase& other);
  void AssignPlotDataFrom(const FFTDrawBase& other);
  void AppendPlotDataFrom(const FFTDrawBase& other);
  virtual void CopyOwnProperties(const FFTDrawBase& other) {}

  // Hooks of the scaled-label display.
  virtual double LevelLabelScale() const { return 1.0; }
  virtual QString LevelLabelUnit() const { return QStringLiteral("dB"); }
  enum class ParamLine { Q, Frequency, Gain };
  struct ParamRow {
    ParamLine line;
    int dy;
  };
  // Lines of a band read-out relative to the handle; `repaint` is true for
  // the selected band's read-out painted at each screen update.
  virtual std::vector<ParamRow> ParamRows(int type, double gain, bool repaint) const;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  bool ControlVisible() const;
  bool OnHiddenPage() const;
  void LayoutPages(bool nested);
  void Present(const TPaintPage& page);
  // Brings a page to the screen image; returns the device rectangles of the
  // screen image that changed.
  std::vector<QRect> ComposePage(const TPaintPage& page);
  // The window paints the control again where these device pixels lie.
  void UpdateDevice(const std::vector<QRect>& device);
  void PaintOverlays(QImage& view, QPoint origin);
  void BlockPaint(QPainter& p, QImage& view, QPoint origin);
  void LinePaint(QPainter& p, bool dashed);
  void TextPaint(QPainter& p);
  void CuveDisplayPaint(QPainter& p);
  // A handle's symbol and label, at a plot-page position.
  struct HandleMark {
    int sx = 0, sy = 0, shape = 0, index = 0;
    TColor colour = 0, brush = 0;
  };
  void PaintHandle(QPainter& p, const HandleMark& m, int penWidth, bool hatched = true);
  void RecordHandleText(const HandleMark& m);
  // The band read-out's texts at their places, as ShowParam and the repaint
  // write them.
  std::vector<WrittenText> ParamTexts(int type, double gain, double x, float frequency, double q,
                                      bool repaint) const;
  void PaintParamTexts(QPainter& p, const std::vector<WrittenText>& texts, TColor colour);
  // A handle drawn with the wide pen of the repaint, made once per look and
  // ratio: its symbol and label as an image, and the device pixels (from the
  // handle's place) where its hatched brush may show.
  struct HandleSprite {
    QImage image;
    QPoint anchor;  // the handle's place in the image
    std::vector<QPoint> brush;
    // Runs of covered pixels in the image's rows: all that is copied.
    struct Run {
      int y, x0, x1;
      bool opaque;
    };
    std::vector<Run> runs;
    QRect bounds;  // of the runs, in the image
  };
  const HandleSprite& Sprite(const HandleMark& m, int penWidth);
  void BlitHandle(QImage& view, QPoint origin, const HandleMark& m);
  // A band's curve and type for the fill; the version changes with the
  // curve's values.
  struct FillInput {
    const double* data = nullptr;
    int count = 0;
    int type = 0;
    double gain = 0;
    quint64 version = 0;
  };
  // The fill's shape for a curve as the page and ranges stand now.
  FillShape& FillShapeOf(const FillInput& in);
  void PaintFill(QImage& target, QPoint origin, const FillInput& in, bool strokeWholePath);
  FillInput SelectedFill() const;
  struct ColumnSpans;
  void DrawOnePlot(const TPlotListMember& m, const ColumnSpans* clip = nullptr);
  void DrawBoxOutline();
  void WriteText(QPainter& p, int x, int y, const QString& text,
                 std::vector<WrittenText>* record = nullptr);
  std::vector<double> HorzGridPositions() const;
  std::vector<std::pair<double, bool>> VertGridPositions() const;  // x, decade line
  double FrequencyAxisIndex(double log10Hz) const;
  void AfterRangeWrite();
  void AfterLabelFormatWrite(bool xAxis);
  void EnsureScreenSize();

  // The plot page's waiting work: a full redraw and what was drawn on the
  // page after it, done by SettlePlotPage.
  void SettlePlotPage();
  // Values the drawing reads are about to change: the waiting work is done
  // first, unless a full redraw that clears it follows.
  void InputsChanging(bool redrawFollows);
  void DropPlotPageWork();
  void AddPageOp(std::function<void(QImage&)> op);
  void PaintAllPlots();
  void PaintGrid(QImage& img);
  void PaintTicks(QImage& img);
  void PaintAxis(QImage& img);

  int FLineSize = 0;
  std::unique_ptr<TPlotList> FPlotList;
  int FLastWidth = 0, FLastHeight = 0;

  bool FAutoRedraw = false;
  TColor FAxisColor = 0;
  TMyAxisStyle FAxisStyle = Box;
  TMyAxisFormat FXAxisFormat = Linear, FYAxisFormat = Linear;
  bool FShowXLabel = false, FShowYLabel = false, FShowCoordinates = false;
  bool FYAutoScale = false, FXAutoScale = false, FMouseControl = false;
  int FPointSize = 0;
  double FYMax = 0, FYMin = 0, FXMax = 0, FXMin = 0;
  double FMouseX = 0, FMouseY = 0;
  int FXLabelPrecision = 0, FYLabelPrecision = 0, FXLabelDigits = 0, FYLabelDigits = 0;
  TStringFloatFormat FYLabelFormat = sffGeneral, FXLabelFormat = sffGeneral;
  bool FShowVertGrid = false, FShowHorzGrid = false;
  int FNumVertGrid = 0, FNumHorzGrid = 0;
  bool FShowVertTicks = false, FShowHorzTicks = false;
  int FVertTickLength = 0, FHorzTickLength = 0;
  TColor FGridColor = 0;
  bool FShowXTitle = false, FShowYTitle = false, FShowPlotTitle = false;
  QString FXTitle, FYTitle, FPlotTitle;
  TextFont FPlotTitleFont, FAxisTitleFont, FAxisLabelFont, FMouseCoordFont;

  double FLogXMin = 0, FLogXMax = 0, FLogYMin = 0, FLogYMax = 0;

  int FLastMouseX = 0, FLastMouseY = 0, FBoxStartX = 0, FBoxStartY = 0;
  bool FPanning = false, FZooming = false, FBoxing = false;

  TPaintPage FXLabelPage, FYLabelPage, FXTitlePage, FYTitlePage, FMarginPage, FPlotTitlePage,
      FMouseCoordPage;
  std::optional<QRect> FBoxRect;

  std::array<double, kHandleCount> FBlockX{}, FBlockY{}, FBlockFreq{}, FBlockGain{}, FBlockQ{},
      FBlockType{};
  std::array<TColor, kHandleCount> FBlockColor{};
  std::array<QPoint, kHandleCount> FBlockPos{};
  bool FCurveDisplay = false;
  int FParamType = 0;
  double FParamGain = 0, FParamX = 0;
  float FParamFreq = 0;
  double FParamQ = 0;
  TColor FParamColor = 0;
  std::vector<double> FCurveData = std::vector<double>(kCurveDataPoints, 0.0);
  quint64 FCurveDataVersion = 0;
  FillShape FFillShape;
  bool FParameterDisplay = false;
  double FLineX = 0;
  int FLineScreenX = 0;
  TColor FLineColor = 0;
  bool FLineSquare = false, FLineVisible = false;
  int FTextX = 0, FTextY = 0, FTextSize = 0;
  QString FTextFontName;
  TColor FTextColor = 0;
  QString FText;

  TFFTNumber FFFTNuimber = n256;
  TSampleRate FSampleRate = n48000;
  TPaintPage FPlotPage;
  std::array<double, kHandleCount> FBlockScreenX{}, FBlockScreenY{};
  std::array<bool, kHandleCount> FBlockHidden{};
  std::array<int, kHandleCount> FBlockShape{};

  TColor FColor = 0;
  QImage FScreen;  // what paintEvent copies to the widget
  qreal FRatio = 1.0;  // of the pages and the screen image
  bool FInPaint = false;
  bool FPaintingOverlays = false;  // painting the overlays onto the screen image
  QPoint FOverlayOrigin;  // of the plot page on the view being painted
  std::vector<WrittenText> FYLabelTexts, FXLabelTexts, FOverlayTexts;
  std::size_t FOverlayPassTexts = 0;  // texts of the last overlay pass, first in FOverlayTexts
  QString FXLabelKey, FYLabelKey;
  // What the vertical grid lines follow.
  struct VertGridKey {
    TMyAxisFormat format = Linear;
    double min = 0, max = 0, logMin = 0, logMax = 0;
    int lines = 0;
    int pageWidth = 0;
    TFFTNumber fftNumber = n256;
    TSampleRate sampleRate = n48000;
    bool operator==(const VertGridKey&) const = default;
  };
  mutable std::vector<std::pair<double, bool>> FVertGrid;
  mutable VertGridKey FVertGridKey;
  mutable bool FVertGridValid = false;
  // Pages copied while the control was on a hidden page, oldest first; they
  // reach the screen image when it is shown.
  std::vector<const TPaintPage*> FStalePages;
  bool FRedrawPending = false;
  // The plain values, which a redraw reads when it is done, as they were
  // when the waiting redraw was asked for.
  struct PlainValues {
    TColor color = 0;
    TFFTNumber fftNumber = n256;
    TSampleRate sampleRate = n48000;
  } FPendingRedrawValues;
  // Per device column of the plot page, the rows [top, bottom) that
  // something covers there.
  struct ColumnSpans {
    // Damage is restored and copied in runs of this many columns, a run's
    // rows the union of its columns' rows: fewer and wider copies.
    static constexpr int kRunColumns = 16;
    std::vector<int> top, bottom;
    bool any = false;
    void Reset(int width);
    void Add(int x0, int x1, int y0, int y1);
    // For every run of columns of [0, width): widen(column, top, bottom)
    // for each of its columns, then use(x0, x1, top, bottom) with the rows
    // they gathered (top >= bottom when none).
    template <class Widen, class Use>
    static void ForEachRun(int width, Widen widen, Use use) {
      for (int x0 = 0; x0 < width; x0 += kRunColumns) {
        const int x1 = std::min(width, x0 + kRunColumns);
        int runTop = std::numeric_limits<int>::max(), runBottom = std::numeric_limits<int>::min();
        for (int x = x0; x < x1; ++x) widen(static_cast<std::size_t>(x), runTop, runBottom);
        use(x0, x1, runTop, runBottom);
      }
    }
  };
  // Calls cover(x0, x1, y0, y1) for every device rectangle the curve's pen
  // lays down, in drawing order.
  template <class Cover>
  void WalkCurve(const TPlotListMember& m, Cover cover) const;
  // Where the curves lie on the page; the page's pixels changed since the
  // screen image last took them (everywhere, or in these spans); the grid,
  // ticks and axes drawn once for the page and the values they follow.
  ColumnSpans FCurveSpans, FPageDamage;
  bool FPageDamageAll = true;
  // The plot page's generation as the curves' redraw left it: while the page
  // has it, the page holds only the background and the curves as last drawn,
  // and the next redraw may restore only where the curves moved. Anything
  // else drawn on the page makes the next redraw start from the background.
  quint64 FCurvesOnlyGeneration = 0;
  // The plot page's generation the screen image holds, apart from the
  // damage above: anything else drawn on the page makes the next
  // composition take the page whole.
  quint64 FScreenGeneration = 0;
  QImage FBackground;
  // What the overlays of a screen update cover (device rectangles in
  // plot-page pixels): each handle, text and line with a signature of its
  // look, and the fill's bands; for the update being made and the one before.
  struct OverlayItem {
    QRect rect;
    quint64 look;
    bool operator==(const OverlayItem&) const = default;
  };
  std::vector<OverlayItem> FOverlayItems, FShownOverlayItems;
  std::vector<QRect> FOverlayFill, FShownOverlayFill;
  void AddOverlayItem(const QRect& onView, quint64 look);
  // Everything the page's background (grid, ticks and axes) follows.
  struct BackgroundKey {
    int deviceWidth = 0, deviceHeight = 0, height = 0;
    qreal ratio = 0;
    TColor color = 0, gridColor = 0, axisColor = 0;
    TMyAxisStyle axisStyle = Box;
    TMyAxisFormat xFormat = Linear, yFormat = Linear;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0, logXMin = 0, logXMax = 0, logYMin = 0, logYMax = 0;
    int numHorzGrid = 0, numVertGrid = 0;
    bool showHorzGrid = false, showVertGrid = false, showHorzTicks = false, showVertTicks = false;
    int horzTickLength = 0, vertTickLength = 0;
    TFFTNumber fftNumber = n256;
    TSampleRate sampleRate = n48000;
    bool operator==(const BackgroundKey&) const = default;
  };
  BackgroundKey FBackgroundKey;
  std::vector<std::function<void(QImage&)>> FPageOps;
  std::map<std::tuple<int, int, TColor, int>, HandleSprite> FSprites;
  quint64 FXLabelGeneration = 0, FYLabelGeneration = 0;
};
