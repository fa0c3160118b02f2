// The selected band's area on a curve display's plot page, in device pixels:
// its outline (the band's curve flattened, then the closing segments of its
// band type) and the even-odd mask of the outline on an area of the page.
// Both are kept while what they follow stays the same: the same selection
// is painted again at every screen update while a band is dragged.
#pragma once

#include "graphs/FFTDrawCommon.h"

#include <QImage>
#include <QPolygonF>

class FillShape {
 public:
  // Everything the outline follows.
  struct Key {
    quint64 curveVersion = 0;
    int count = 0;  // curve points
    int type = 0;   // band type, which chooses the closing segments
    bool boost = false;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    TMyAxisFormat xFormat = Linear, yFormat = Linear;
    int width = 0, height = 0;  // of the page, logical pixels
    qreal ratio = 1.0;
    bool operator==(const Key&) const = default;
  };

  // True when the outline was made for this key.
  bool Holds(const Key& key) const { return valid_ && key_ == key; }
  // Starts the outline for another key: empty, keeping its room, for the
  // caller to append the curve, mark the curve's end and append the closing
  // segments. The mask of the old outline goes.
  QPolygonF& NewOutline(const Key& key);
  void MarkCurveEnd() { curveEnd_ = outline_.size(); }
  const QPolygonF& Outline() const { return outline_; }
  qsizetype CurveEnd() const { return curveEnd_; }
  // The outline shifted by `shift` and filled even-odd on a one-bit mask of
  // `size`; made again only for another size or shift.
  const QImage& Mask(QSize size, QPoint shift);

 private:
  bool valid_ = false;
  Key key_;
  QPolygonF outline_;
  qsizetype curveEnd_ = 0;
  QImage mask_;
  QPoint maskShift_;
};
