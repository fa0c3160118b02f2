// The translucent fill under the selected band's curve: its outline kept
// while curve, ranges and page stay the same, rasterised into one-bit masks
// and blended over the page or the screen image.
#include "graphs/FFTDrawBase.h"
#include "graphs/FFTDrawRaster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

using namespace raster;

namespace {

// Alpha of the selected band's fill. Composed once per screen update, it
// gives the shade that three layers of alpha 30 give: 1 - (1 - 30/255)^3.
constexpr int kFillAlpha = 80;

}  // namespace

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

QPolygonF& FillShape::NewOutline(const Key& key) {
  valid_ = true;
  key_ = key;
  outline_.clear();
  curveEnd_ = 0;
  mask_ = QImage();
  return outline_;
}

const QImage& FillShape::Mask(QSize size, QPoint shift) {
  if (mask_.isNull() || mask_.size() != size || maskShift_ != shift) {
    mask_ = NewMask(size);
    FillPolygonMask(mask_, outline_, QPointF(shift));
    maskShift_ = shift;
  }
  return mask_;
}

FillShape& FFTDrawBase::FillShapeOf(const FillInput& in) {
  const qreal r = FPlotPage.Ratio();
  const double W = FPlotPage.Width();
  const double H = FPlotPage.Height();
  const FillShape::Key key{.curveVersion = in.version,
                           .count = in.count,
                           .type = in.type,
                           .boost = in.gain >= 0,
                           .xMin = FXMin,
                           .xMax = FXMax,
                           .yMin = FYMin,
                           .yMax = FYMax,
                           .xFormat = FXAxisFormat,
                           .yFormat = FYAxisFormat,
                           .width = FPlotPage.Width(),
                           .height = FPlotPage.Height(),
                           .ratio = r};
  if (FFillShape.Holds(key)) return FFillShape;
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
  QPolygonF& outline = FFillShape.NewOutline(key);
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
  FFillShape.MarkCurveEnd();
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
  return FFillShape;
}

void FFTDrawBase::PaintFill(QImage& target, QPoint origin, const FillInput& in, bool strokeWholePath) {
  if (in.count < 1 || FPlotPage.IsEmpty()) return;
  const QRect pageRect = FPlotPage.DeviceRect();
  const QRect area = QRect(origin, pageRect.size()).intersected(target.rect());
  if (area.isEmpty()) return;
  FillShape& shape = FillShapeOf(in);
  const QPolygonF& outline = shape.Outline();
  const qsizetype curveEnd = shape.CurveEnd();
  const int t = DeviceLine(FPlotPage.Ratio());

  // The area and the outline are rasterised into one-bit masks and then
  // blended here: the same pixels a translucent fill would cover, without the
  // painter's threaded span blending, which costs more than the fill itself.
  QImage lineMask = NewMask(area.size());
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
  const QImage& fillMask = shape.Mask(area.size(), shift);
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
    if (FPaintingOverlays && bandRight >= 0)
      FOverlayFill.push_back(QRect(QPoint(area.left() + bandLeft * 8, area.top() + bandTop),
                                   QPoint(area.left() + std::min(bandRight * 8 + 7, area.width() - 1), area.top() + y - 1))
                                 .translated(-FOverlayOrigin));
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
