// Axes, grid and ticks of the plot page, drawn straight into its device
// pixels; the frequency and level labels and the titles on their pages.
#include "graphs/FFTDrawBase.h"
#include "graphs/FFTDrawRaster.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace raster;

namespace {

// Log decades walked by the grid and labels at most; bounds can be as far
// apart as doubles allow, the pictures never need more.
constexpr int kMaxDecades = 700;
// Grid lines and level labels between two bounds at most: more would only
// fill the page solid, and a huge count must not stall the display.
constexpr int kMaxGridLines = 10000;

}  // namespace

// --- axes, grid, ticks ---------------------------------------------------------

double FFTDrawBase::FrequencyAxisIndex(double log10Hz) const {
  // Maps a base-10 log of frequency to a fractional index on the curve's point axis: points is 256
  // times 2 to the power FFFTNuimber, and log10 of F lands on the last point. For example,
  // FFFTNuimber 4 gives 4096 points, FSampleRate 1 gives F = 48000 (log10 about 4.681), and
  // log10Hz 3 gives about 2625.
  const double points = 256.0 * std::pow(2.0, static_cast<int>(FFFTNuimber));
  const double F = (static_cast<int>(FSampleRate) + 1) * 24000.0;
  return points * log10Hz / std::log10(F);
}

std::vector<double> FFTDrawBase::HorzGridPositions() const {
  std::vector<double> ys;
  if (FYAxisFormat == Linear) {
    // In linear format, the range is cut into FNumHorzGrid + 1 equal steps and a line is placed at
    // each inner step. For example, -20 to 20 with 3 lines gives step 10 and lines at -10, 0 and
    // 10.
    const double step = (FYMax - FYMin) / (FNumHorzGrid + 1.0);
    for (int k = 1; k <= std::min(FNumHorzGrid, kMaxGridLines); ++k) ys.push_back(ScreenY(FYMin + k * step));
  } else {
    int guard = 0;
    // In log format, decades are walked from floor(FLogYMin) while below FLogYMax. Each decade
    // gets a line at its lower bound plus FNumHorzGrid lines evenly spaced in value within it.
    // With FLogYMin = -1.5 the walk starts at 0.01, below the visible range.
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
  const VertGridKey key{.format = FXAxisFormat,
                        .min = FXMin,
                        .max = FXMax,
                        .logMin = FLogXMin,
                        .logMax = FLogXMax,
                        .lines = FNumVertGrid,
                        .pageWidth = FPlotPage.Width(),
                        .fftNumber = FFFTNuimber,
                        .sampleRate = FSampleRate};
  // Returns the cached lines when every field of the key matches the one they were computed for.
  // The bool in each pair is true for a decade's first line.
  if (FVertGridValid && key == FVertGridKey) return FVertGrid;
  std::vector<std::pair<double, bool>> xs;
  if (FXAxisFormat == Linear) {
    // The linear format also gets a logarithmic frequency grid: a fixed 14 decades times 10
    // multiples, each m times 10 to the d, placed through FrequencyAxisIndex. FNumVertGrid plays
    // no part here. For example, d = 2 and m = 5 gives 500 Hz at log10 about 2.699.
    for (int d = 1; d <= 14; ++d) {
      for (int m = 1; m <= 10; ++m) {
        xs.emplace_back(ScreenX(FrequencyAxisIndex(std::log10(m * std::pow(10.0, d)))), m == 1);
      }
    }
  } else {
    int guard = 0;
    // Log format walks decades like the horizontal grid, but hands ScreenX the value itself rather
    // than a point index.
    for (double e = std::floor(FLogXMin); e < FLogXMax && guard < kMaxDecades; ++e, ++guard) {
      const double lo = std::pow(10.0, e);
      const double hi = std::pow(10.0, e + 1);
      xs.emplace_back(ScreenX(lo), false);
      for (int k = 1; k <= std::min(FNumVertGrid, kMaxGridLines); ++k) {
        xs.emplace_back(ScreenX(lo + k * (hi - lo) / (FNumVertGrid + 1.0)), false);
      }
    }
  }
  // The cache is written only after a full computation, so the next redraw with the same key
  // reuses it.
  FVertGrid = xs;
  FVertGridKey = key;
  FVertGridValid = true;
  return xs;
}

void FFTDrawBase::DrawGrid() {
  // Each Draw* step returns on an empty page, settles the page before painting into its bitmap,
  // and marks the page changed afterwards.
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
  // The axis alone is also skipped while the control is not visible.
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
      // Each horizontal line spans the full device width with thickness t, starting at the
      // truncated device row.
      const int dy = DevicePos(y, r);
      FillDevice(img, 0, DW, dy, dy + t, grid);
    }
  }
  // Each column is clipped to [0, DW) and dropped when nothing is left, because the loop below
  // writes row memory directly without bounds checks.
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
      // In linear format, decade lines take the axis colour and the rest take the grid colour.
      if (x0 < x1) columns.push_back({x0, x1, (FXAxisFormat == Linear && decade) ? axis : grid});
    }
    uchar* base = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    for (int y = 0; y < DH; ++y) {
      // Rows are addressed through bytesPerLine because rows may be padded. The writes assume 4
      // bytes per pixel.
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
      // Horizontal ticks run from the left edge for FHorzTickLength page pixels, at the grid rows.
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
  // Four bands of thickness t along the device edges.
  auto frame = [&] {
    FillDevice(img, 0, DW, 0, t, axis);
    FillDevice(img, 0, DW, DH - t, DH, axis);
    FillDevice(img, 0, t, 0, DH, axis);
    FillDevice(img, DW - t, DW, 0, DH, axis);
  };
  // Lines through value 0 in each direction, each drawn only when its range's min and max differ.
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
      // LB style draws the left line only down to page row PH - 1, plus a bottom band t rows high.
      FillDevice(img, 0, t, 0, DeviceEdge(PH - 1, r), axis);
      FillDevice(img, 0, DW, DH - t, DH, axis);
      break;
    case None: break;
  }
}

// --- labels and titles -----------------------------------------------------------

void FFTDrawBase::WriteText(QPainter& p, int x, int y, const QString& text,
                            std::vector<WrittenText>* record) {
  // Positions name the text's top-left corner; drawText wants the baseline.
  const QFontMetrics fm(p.font());
  p.drawText(x, y + fm.ascent(), text);
  if (record) record->push_back({text, QPoint(x, y)});
  if (FPaintingOverlays) {
    // What the text covers on the screen image, a pixel to spare.
    const QRectF box(x - 1, y - 1, fm.horizontalAdvance(text) + fm.maxWidth() + 2, fm.height() + 2);
    // The hash ties the overlay item to the text, its position, font pixel size and pen colour, so
    // a change to any of these gives a different item.
    AddOverlayItem(p.deviceTransform().mapRect(box).toAlignedRect(),
                   qHashMulti(0, text, x, y, p.font().pixelSize(), p.pen().color().rgba()));
  }
}

void FFTDrawBase::DrawXAxisLabels() {
  if (!FShowXLabel) return;
  // An empty page drops its recorded texts so none outlive the labels they stood for.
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
  // Reuse needs both an equal key and an unchanged page generation. The key prints doubles with
  // %.17g so any change in a bound changes the key.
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
    // Log10 values of the label frequencies. The first four are the ones kept on narrow widgets.
    static const double kLabels[10] = {1.301029996, 2.0, 3.0, 4.0, 4.301029996,
                                       1.698970004, 2.301029996, 2.698970004, 3.301029996,
                                       3.698970004};
    // Widgets narrower than 800 use only the first four labels.
    const int used = (width() < 800) ? 4 : 10;
    for (int i = 0; i < used; ++i) {
      const double L = kLabels[i];
      const double x = ScreenX(FrequencyAxisIndex(L));
      const double v = std::pow(10.0, L);
      const QString text =
          (v < 1000) ? FormatFloat(v, FXLabelFormat, FXLabelPrecision, FXLabelDigits) + "Hz"
                     : FormatFloat(v * 0.001, FXLabelFormat, FXLabelPrecision, FXLabelDigits) + "KHz";
      // Each label is centred horizontally on its frequency and set one pixel below the page top.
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
      // The top label sits at y 0. Positive values get a leading '+'. The bottom label is placed
      // one text height above FYMin's position.
      put((top > 0 ? QStringLiteral("+") : QString()) + G(top) + unit, 0);
      put(G(FYMin * S) + unit, TruncPixel(ScreenY(FYMin) - th));
      const double step = (FYMax - FYMin) / (FNumHorzGrid + 1.0);
      // Only every second grid line gets a label (j = 2, 4, …), each centred vertically on its
      // line. For example, 5 lines give a step of a sixth of the range and labels at j = 2 and 4.
      // The value shown is scaled by S.
      for (int j = 2; j <= std::min(FNumHorzGrid, kMaxGridLines); j += 2) {
        const double u = step * S * j + FYMin * S;
        const double v = FYMin + j * step;
        put((u > 0 ? QStringLiteral("+") : QString()) + G(u) + unit,
            TruncPixel(ScreenY(v) - (th / 2)));
      }
    } else {
      int guard = 0;
      // Labels go at each whole decade strictly above floor(FLogYMin). The text shows 10 to the
      // e·S, while the position uses 10 to the e.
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
  // Titles have no cache: each call clears and repaints their pages.
  if (!FPlotTitlePage.IsEmpty()) {
    FPlotTitlePage.Clear(FColor);
    if (FShowPlotTitle) {
      QPainter p(&FPlotTitlePage.Bitmap());
      p.setFont(FPlotTitleFont.font);
      p.setPen(ColorFromTColor(FPlotTitleFont.color));
      const QFontMetrics fm(p.font());
      const int tw = fm.horizontalAdvance(FPlotTitle);
      const int th = fm.height();
      // x is measured in the title page, so the plot page's left screen edge is added to centre
      // the title over the plot rather than over the whole title page.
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
      // y centres the text's advance within the plot page's height, not the title page's.
      WriteText(p, fm.height() / 2, (FPlotPage.Height() - fm.horizontalAdvance(FYTitle)) / 2,
                FYTitle);
    }
    Present(FYTitlePage);
  }
  // The margin page is always cleared to the background colour and presented.
  FMarginPage.Clear(FColor);
  Present(FMarginPage);
}
