// Raster operations on the display's images, shared by its drawing files:
// span fills, one-bit masks and their polygon fill, segment clipping and
// rectangle copies, all in device pixels.
#pragma once

#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRect>

namespace raster {

// Device pixels [x0, x1) x [y0, y1) of an image set to one colour, clipped
// to the image: the grid, ticks and axes go straight into the page's pixels.
void FillDevice(QImage& img, int x0, int x1, int y0, int y1, quint32 pixel);

// A one-bit mask of a size, every pixel clear; bit 0 of a byte is its
// leftmost pixel.
QImage NewMask(QSize size);

// Sets the bits of pixels [x0, x1) in one row of a one-bit mask (least
// significant bit first).
void SetMaskSpan(uchar* row, int x0, int x1);

// Even-odd fill of a closed polygon (shifted by `shift`) into a one-bit mask:
// a pixel is set when its centre lies inside. Edges are walked row by row, so
// the cost follows the outline and the rows it crosses, not the area.
void FillPolygonMask(QImage& mask, const QPolygonF& polygon, QPointF shift);

// Rectangle given as left, top, right, bottom with right and bottom outside.
QRect OpenRect(int l, int t, int r, int b);

// Copies the rectangle `from` of one image to `to` in another, clipped to
// both. Both images hold 32-bit pixels, so a row copy does it.
void CopyRect(QImage& dst, const QImage& src, const QRect& from, QPoint to);

// Cuts a segment to a rectangle (Liang-Barsky); false when nothing is left.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r);

}  // namespace raster
