/*
 * Raw pixel work on QImage buffers in device pixels: solid fills and row copies on 32-bit images,
 * one-bit masks filled row by row from a polygon outline, and segment clipping to a rectangle. The
 * functions share no state. FillPolygonMask writes its spans through SetMaskSpan into a mask laid
 * out as NewMask makes it, and FillDevice and CopyRect read rows as 4-byte pixels.
 */
#include "graphs/FFTDrawRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace raster {

// Each row is treated as 32-bit pixels, so the image needs a 4-byte format; a span that lies
// wholly outside the image does nothing.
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

QImage NewMask(QSize size) {
  QImage m(size, QImage::Format_MonoLSB);
  m.setColorCount(2);
  m.setColor(0, 0xFF000000);
  m.setColor(1, 0xFFFFFFFF);
  m.fill(0);
  return m;
}

void SetMaskSpan(uchar* row, int x0, int x1) {
  if (x0 >= x1) return;
  // Bit k of a byte is pixel 8·b+k; for x0=3, x1=12 this gives b0=0, b1=1, first=0xF8 (pixels
  // 3-7), last=0x0F (pixels 8-11). The caller keeps x0 non-negative.
  const int b0 = x0 >> 3, b1 = (x1 - 1) >> 3;
  const uchar first = uchar(0xFFu << (x0 & 7));
  const uchar last = uchar(0xFFu >> (7 - ((x1 - 1) & 7)));
  if (b0 == b1) {
    row[b0] |= uchar(first & last);
    return;
  }
  row[b0] |= first;
  // Only the bytes strictly between the first and last ones are wholly covered.
  if (b1 > b0 + 1) std::memset(row + b0 + 1, 0xFF, static_cast<std::size_t>(b1 - b0 - 1));
  row[b1] |= last;
}

// Builds an edge table, takes the edges into an active list at their first row, and pairs the
// sorted crossings at each row centre y+0.5. The last vertex joins the first, and an empty polygon
// sets nothing.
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
    // A level edge crosses no row's centre; an edge with an end that is not
    // a number, or infinite, has no place.
    if (!(std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) && std::isfinite(b.y())) ||
        a.y() == b.y()) {
      continue;
    }
    if (a.y() > b.y()) std::swap(a, b);
    // Row y counts when a.y ≤ y+0.5 < b.y, so a shared vertex is counted once; a.y=2.3, b.y=5.5
    // gives rows 2 to 4. The clamp keeps the int casts in range.
    const double top = std::clamp(a.y() - 0.5, -1.0, double(h));
    const double bottom = std::clamp(b.y() - 0.5, -1.0, double(h));
    const int y0 = std::max(0, static_cast<int>(std::ceil(top)));
    const int y1 = std::min(h, static_cast<int>(std::ceil(bottom)));
    if (y0 >= y1) continue;
    const double dxdy = (b.x() - a.x()) / (b.y() - a.y());
    edges.push_back({a.x() + (y0 + 0.5 - a.y()) * dxdy, dxdy, y0, y1});
  }
  // Sorting by first row lets one index feed the active list in order.
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });
  // Pointers into edges stay valid because edges no longer grows.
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
      // No active edges and none waiting means the rows left are empty.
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
    // An odd crossing left over is ignored.
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Pixel x is set when its centre x+0.5 lies in [xl, xr); xs 1.2 and 4.5 give pixels 1 to 3.
      const double l = std::clamp(std::ceil(xs[k] - 0.5), 0.0, double(w));
      const double r = std::clamp(std::ceil(xs[k + 1] - 0.5), 0.0, double(w));
      SetMaskSpan(row, static_cast<int>(l), static_cast<int>(r));
    }
  }
}

QRect OpenRect(int l, int t, int r, int b) {
  // QRect's corner form is inclusive, so OpenRect(0,0,10,5) is 10 by 5.
  return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

void CopyRect(QImage& dst, const QImage& src, const QRect& from, QPoint to) {
  const QPoint offset = to - from.topLeft();
  // Clipped to the source, moved, then clipped to the destination; the source corner comes back by
  // subtracting the offset.
  const QRect target = from.intersected(src.rect()).translated(offset).intersected(dst.rect());
  if (target.isEmpty()) return;
  const QPoint source = target.topLeft() - offset;
  const uchar* srcBits = src.constBits();
  const qsizetype srcBpl = src.bytesPerLine();
  uchar* dstBits = dst.bits();
  const qsizetype dstBpl = dst.bytesPerLine();
  for (int y = 0; y < target.height(); ++y) {
    const auto* row = reinterpret_cast<const quint32*>(srcBits + (source.y() + y) * srcBpl) + source.x();
    std::copy(row, row + target.width(), reinterpret_cast<quint32*>(dstBits + (target.top() + y) * dstBpl) + target.left());
  }
}

// Narrows t in [0,1] one side at a time: p<0 raises t0, p>0 lowers t1, p==0 keeps the segment only
// if q≥0. On false, a and b are left as they were.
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
  // a is overwritten first, so the start is kept for b.
  const QPointF start = a;
  a = start + t0 * QPointF(dx, dy);
  b = start + t1 * QPointF(dx, dy);
  return true;
}

}  // namespace raster
