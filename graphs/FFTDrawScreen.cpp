// The screen image and how pages reach it: a page is composed into the
// image only where it changed or where the last overlays lay, the overlays
// are painted over the copy, and the window repaints the device rectangles
// that came out different. Also the plot page's waiting work and the
// redraws that compose the pages.
#include "graphs/FFTDrawBase.h"
#include "graphs/FFTDrawRaster.h"
#include "graphs/RowBands.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace raster;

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
                         (&page == &FPlotPage && FPlotPage.Generation() != FScreenGeneration);
  const QRect dev = page.DeviceRect();
  const QRect area = dev.intersected(FScreen.rect());
  if (&page != &FPlotPage) {
    CopyRect(FScreen, page.Bitmap(), page.Bitmap().rect(), dev.topLeft());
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
    FScreenGeneration = FPlotPage.Generation();
    pageChanged.push_back(QRect(QPoint(0, 0), dev.size()));
  } else if (FPageDamage.any) {
    // The changed columns in runs of a few columns, a run of changed runs as
    // one rectangle.
    auto damaged = [this](std::size_t k, int& top, int& bottom) {
      top = std::min(top, FPageDamage.top[k]);
      bottom = std::max(bottom, FPageDamage.bottom[k]);
    };
    QRect run;
    ColumnSpans::ForEachRun(static_cast<int>(FPageDamage.top.size()), damaged,
                            [&](int x0, int x1, int top, int bottom) {
                              if (top < bottom) {
                                run |= QRect(x0, top, x1 - x0, bottom - top);
                              } else if (!run.isEmpty()) {
                                pageChanged.push_back(run);
                                run = QRect();
                              }
                            });
    if (!run.isEmpty()) pageChanged.push_back(run);
  }
  FPageDamageAll = false;
  FPageDamage.Reset(0);
  std::vector<QRect> copied = pageChanged;
  copied.insert(copied.end(), FShownOverlayFill.begin(), FShownOverlayFill.end());
  for (const OverlayItem& item : FShownOverlayItems) copied.push_back(item.rect);
  for (const QRect& r : copied) CopyRect(FScreen, page.Bitmap(), r, r.topLeft() + dev.topLeft());
  QImage view(FScreen.scanLine(area.top()) + area.left() * 4, area.width(), area.height(), FScreen.bytesPerLine(),
              QImage::Format_RGB32);
  view.setDevicePixelRatio(FRatio);
  FOverlayItems.clear();
  FOverlayFill.clear();
  PaintOverlays(view, dev.topLeft() - area.topLeft());
  // The window paints again where the page changed, the fills old and new,
  // and the handles and texts that are gone, new or look different.
  std::vector<QRect> changed = std::move(pageChanged);
  QRect fills;
  for (const QRect& r : FShownOverlayFill) fills |= r;
  for (const QRect& r : FOverlayFill) fills |= r;
  if (!fills.isEmpty()) changed.push_back(fills);
  auto missing = [](const std::vector<OverlayItem>& in, const OverlayItem& item) {
    return std::find(in.begin(), in.end(), item) == in.end();
  };
  for (const OverlayItem& item : FShownOverlayItems)
    if (missing(FOverlayItems, item)) changed.push_back(item.rect);
  for (const OverlayItem& item : FOverlayItems)
    if (missing(FShownOverlayItems, item)) changed.push_back(item.rect);
  FShownOverlayItems = std::move(FOverlayItems);
  FShownOverlayFill = std::move(FOverlayFill);
  FOverlayItems.clear();
  FOverlayFill.clear();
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

void FFTDrawBase::AddOverlayItem(const QRect& onView, quint64 look) {
  if (!onView.isEmpty()) FOverlayItems.push_back({onView.translated(-FOverlayOrigin), look});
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
  if (FOverlayTexts.size() > FOverlayPassTexts) FOverlayTexts.resize(FOverlayPassTexts);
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
    FColor = FPendingRedrawValues.color;
    FFFTNuimber = FPendingRedrawValues.fftNumber;
    FSampleRate = FPendingRedrawValues.sampleRate;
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
