// The curves: adding, replacing and reading them, scaling the axes to
// them, and drawing them on the plot page, again only where a curve lies
// now or lay before when nothing else on the page changed.
#include "graphs/FFTDrawBase.h"
#include "graphs/FFTDrawRaster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace raster;

// --- curves -------------------------------------------------------------------

void FFTDrawBase::DrawAllPlots() {
  if (!ControlVisible() || FPlotPage.IsEmpty()) return;
  // The page is cleared: what waited to be drawn on it never shows.
  DropPlotPageWork();
  FRedrawPending = true;
  FPendingRedrawValues = {FColor, FFFTNuimber, FSampleRate};
}

void FFTDrawBase::PaintAllPlots() {
  QImage& img = FPlotPage.Bitmap();
  const int DW = img.width(), DH = img.height();
  // Everything the grid, ticks and axes follow: drawn once into an image of
  // their own, from which the page takes its background.
  const BackgroundKey key{.deviceWidth = DW,
                          .deviceHeight = DH,
                          .height = FPlotPage.Height(),
                          .ratio = FPlotPage.Ratio(),
                          .color = FColor,
                          .gridColor = FGridColor,
                          .axisColor = FAxisColor,
                          .axisStyle = FAxisStyle,
                          .xFormat = FXAxisFormat,
                          .yFormat = FYAxisFormat,
                          .xMin = FXMin,
                          .xMax = FXMax,
                          .yMin = FYMin,
                          .yMax = FYMax,
                          .logXMin = FLogXMin,
                          .logXMax = FLogXMax,
                          .logYMin = FLogYMin,
                          .logYMax = FLogYMax,
                          .numHorzGrid = FNumHorzGrid,
                          .numVertGrid = FNumVertGrid,
                          .showHorzGrid = FShowHorzGrid,
                          .showVertGrid = FShowVertGrid,
                          .showHorzTicks = FShowHorzTicks,
                          .showVertTicks = FShowVertTicks,
                          .horzTickLength = FHorzTickLength,
                          .vertTickLength = FVertTickLength,
                          .fftNumber = FFFTNuimber,
                          .sampleRate = FSampleRate};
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
  if (sameBackground && !squares && FCurvesOnlyGeneration == FPlotPage.Generation() &&
      static_cast<int>(FCurveSpans.top.size()) == DW) {
    ColumnSpans now;
    now.Reset(DW);
    for (const auto& m : FPlotList->Members())
      WalkCurve(*m, [&now](int x0, int x1, int y0, int y1) { now.Add(x0, x1, y0, y1); });
    // The screen image follows this redraw through the damage noted below,
    // when it held the page as it was.
    const bool screenInStep = FScreenGeneration == FPlotPage.Generation();
    ColumnSpans redo;
    redo.Reset(DW);
    // Where a column's curves moved, the rows they cover now and covered
    // before get the background back.
    auto moved = [&](std::size_t k, int& top, int& bottom) {
      if (now.top[k] == FCurveSpans.top[k] && now.bottom[k] == FCurveSpans.bottom[k]) return;
      top = std::min({top, now.top[k], FCurveSpans.top[k]});
      bottom = std::max({bottom, now.bottom[k], FCurveSpans.bottom[k]});
    };
    ColumnSpans::ForEachRun(DW, moved, [&](int x0, int x1, int top, int bottom) {
      top = std::max(top, 0);
      bottom = std::min(bottom, DH);
      if (top >= bottom) return;
      redo.Add(x0, x1, top, bottom);
      const QRect run(x0, top, x1 - x0, bottom - top);
      CopyRect(img, FBackground, run, run.topLeft());
    });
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
    FCurvesOnlyGeneration = FPlotPage.Generation();
    if (screenInStep) FScreenGeneration = FCurvesOnlyGeneration;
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
  FCurvesOnlyGeneration = FPlotPage.Generation();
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
