#pragma once
// Painting a region in bands of rows. A band of some 40 device rows the
// raster engine paints at once, where a larger area it shares out among
// helper threads and waits for them, which costs more than the painting on a
// window repainted at every step of a drag.
#include <QPainter>
#include <QRegion>

#include <algorithm>

template <class Paint>
void PaintInRowBands(QPainter& p, const QRegion& region, qreal ratio, Paint&& paint)
{
    const int band = std::max(1, static_cast<int>(40 / ratio));
    for (const QRect& area : region) {
        for (int y = area.top(); y <= area.bottom(); y += band) {
            p.setClipRect(QRect(area.left(), y, area.width(), std::min(band, area.bottom() + 1 - y)));
            paint();
        }
    }
}
