// The display's own mouse gestures: pan, zoom and the rubber-band box, the
// double click that scales back to the curves, and the coordinate read-out.
#include "graphs/FFTDrawBase.h"
#include "graphs/FFTDrawRaster.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace raster;

// --- mouse gestures --------------------------------------------------------------------

double FFTDrawBase::PlotX(double sx) const {
  // Maps a screen x back to a plot value by measuring from the page's left edge across its width.
  // On a log axis it interpolates in log10 space and then raises 10 to the result. For example,
  // with linear 0..100 over PW 200 and L 10, sx 110 gives 50. With FLogXMin 1 and FLogXMax 3, a
  // point 100 pixels in gives 10^2 = 100.
  const double PW = FPlotPage.Width();
  const double L = FPlotPage.ScreenRect().left();
  if (FXAxisFormat == Linear) return FXMin + (sx - L) * (FXMax - FXMin) / PW;
  return std::pow(10.0, FLogXMin + (sx - L) * (FLogXMax - FLogXMin) / PW);
}

// Measured up from the page's bottom edge T + PH, since screen y grows downward: sy at the bottom
// gives FYMin, and sy at T gives FYMax.
double FFTDrawBase::PlotY(double sy) const {
  const double PH = FPlotPage.Height();
  const double T = FPlotPage.ScreenRect().top();
  if (FYAxisFormat == Linear) return FYMin + (T + PH - sy) * (FYMax - FYMin) / PH;
  return std::pow(10.0, FLogYMin + (T + PH - sy) * (FLogYMax - FLogYMin) / PH);
}

// The rectangle is drawn by inverting the destination, so drawing the same box twice restores the
// screen; MouseMove1 and MouseUp1 rely on this to erase the old outline.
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

// Only the left button starts a gesture, and the shift state must match exactly. Alt plus either
// button zooms, Ctrl boxes, and any other combination pans. The flags stay set until MouseUp1
// clears them.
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
  // The box starts two pixels wide at the press point, which is kept as the fixed corner for later
  // moves.
  if (FBoxing && FMouseControl) {
    // Kept as left, top, right, bottom (right and bottom outside).
    FBoxRect = QRect(QPoint(x, y), QPoint(x + 2, y + 2));
    FBoxStartX = x;
    FBoxStartY = y;
    DrawBoxOutline();
  }
  // The base from which MouseMove1 takes its pixel deltas.
  FLastMouseX = x;
  FLastMouseY = y;
}

void FFTDrawBase::MouseMove1(TShiftState shift, int x, int y) {
  if (FPlotPage.IsEmpty()) return;
  const double PW = FPlotPage.Width();
  const double PH = FPlotPage.Height();
  // Pixel deltas become range units, or decades on a log axis: span 100, dx 10 and PW 200 give ddx
  // = 5.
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

  // Only when FAutoRedraw is off are the plots and both axis labels redrawn here.
  auto afterRangeChange = [&] {
    if (!FAutoRedraw) {
      DrawAllPlots();
      DrawXAxisLabels();
      DrawYAxisLabels();
    }
  };
  if (FMouseControl) {
    if (FPanning) {
      // On a log axis both ends are divided or multiplied by 10^ddx, so each moves by the same
      // number of decades. Linear ends shift by ddx. X is subtracted and y added because screen y
      // runs downward.
      const double f = std::pow(10.0, ddx);
      const double g = std::pow(10.0, ddy);
      SetXYMinMax(logX ? FXMin / f : FXMin - ddx, logX ? FXMax / f : FXMax - ddx,
                  logY ? FYMin * g : FYMin + ddy, logY ? FYMax * g : FYMax + ddy);
      afterRangeChange();
    }
    // Dragging right narrows x by 2·ddx. Dragging down widens y by 2·ddy. With span 100 over PW
    // 200, x accepts ddx up to 49.75.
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
    // The old outline is erased, the box is normalised from the fixed corner to the cursor, and
    // then it is drawn again.
    if (FBoxing && FBoxRect) {
      DrawBoxOutline();
      const int l = std::min(x, FBoxStartX);
      const int t = std::min(y, FBoxStartY);
      FBoxRect = QRect(QPoint(l, t), QPoint(l + std::abs(x - FBoxStartX), t + std::abs(y - FBoxStartY)));
      DrawBoxOutline();
    }
  }
  // The read-out value is always updated but only drawn while neither panning nor zooming.
  FMouseX = PlotX(x);
  FMouseY = PlotY(y);
  if (!FZooming && !FPanning) DrawMouseCoord();
}

// With no page, every gesture flag and the box are dropped before returning.
void FFTDrawBase::MouseUp1(TMouseButton button, TShiftState shift, int x, int y) {
  if (FPlotPage.IsEmpty()) {
    FPanning = FZooming = FBoxing = false;
    FBoxRect.reset();
    return;
  }
  FPanning = false;
  FZooming = false;
  // The outline is erased first. A box at least one pixel each way becomes the new range, with its
  // bottom edge giving the new y minimum.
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

// Rescales both axes to the curves and redraws plots and labels, only when mouse control is on.
void FFTDrawBase::DblClick1() {
  if (FPlotPage.IsEmpty()) return;
  if (FMouseControl) {
    FindYMaxMin();
    FindXMaxMin();
    DrawPlotsAndLabels();
  }
}

// Draws nothing when coordinates are off, the control is hidden or the read-out page is empty.
// Otherwise it clears the page to the background colour and writes x and y, the second line one
// font height plus 3 pixels lower.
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
