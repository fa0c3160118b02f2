#include "graphs/LProgressBar.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

LProgressBarSegment::LProgressBarSegment(QWidget* parent) : QWidget(parent)
{
    // The meter draws its segments itself; a segment only marks its place.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LProgressBarSegment::SetColor(BgrColor c)
{
    if (c == color)
        return;
    color = c;
    // Repaints the meter under the segment.
    update();
}

LProgressBar::LProgressBar(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    resize(14, 132);

    const int n = firstNum + secondNum + thirdNum;
    for (int k = 0; k < n; ++k)
        segments.push_back(new LProgressBarSegment(this));
    RenameSegments();
    LayoutSegments();
    ApplyUnlitColors();
}

LProgressBarSegment* LProgressBar::Segment(int index) const
{
    if (index < 0 || index >= SegmentCount())
        return nullptr;
    return segments[std::size_t(index)];
}

int LProgressBar::LitCount() const
{
    int lit = 0;
    for (auto* s : segments) {
        BgrColor c = s->GetColor();
        if (c == lFirstColor || c == lSecondColor || c == lThirdColor)
            ++lit;
    }
    return lit;
}

LProgressBar::Zone LProgressBar::ZoneOf(int index) const
{
    if (index < firstNum)
        return First;
    if (index < firstNum + secondNum)
        return Second;
    return Third;
}

BgrColor LProgressBar::UnlitColor(Zone z) const
{
    return z == First ? firstColor : z == Second ? secondColor : thirdColor;
}

BgrColor LProgressBar::LitColor(Zone z) const
{
    return z == First ? lFirstColor : z == Second ? lSecondColor : lThirdColor;
}

void LProgressBar::SetPosition(int value)
{
    if (value == position)
        return;
    position = value;
    if (position > maxValue)
        position = maxValue;
    if (position < minValue)
        position = minValue;

    const int n = SegmentCount();
    int lit = 0;
    // A maximum of zero or below has no scale to light anything on.
    if (maxValue > 0 && n > 0) {
        const float step = float(maxValue) / float(n);
        const float ratio = float(position) / step;
        lit = ratio >= float(n) ? n : ratio <= 0.0f ? 0 : int(ratio);
        // Full scale lights every segment even when the division falls a
        // little short of n.
        if (value >= maxValue && lit < n)
            ++lit;
        lit = std::clamp(lit, 0, n);
    }

    for (int k = 0; k < n; ++k) {
        LProgressBarSegment* s = segments[std::size_t(k)];
        const BgrColor c = s->GetColor();
        if (k >= n - lit) {
            if (c == firstColor)
                s->SetColor(lFirstColor);
            else if (c == secondColor)
                s->SetColor(lSecondColor);
            else if (c == thirdColor)
                s->SetColor(lThirdColor);
        } else {
            if (c == lFirstColor)
                s->SetColor(firstColor);
            else if (c == lSecondColor)
                s->SetColor(secondColor);
            else if (c == lThirdColor)
                s->SetColor(thirdColor);
        }
    }
}

void LProgressBar::SetFirstNum(int count) { SetZoneCount(First, count); }
void LProgressBar::SetSecondNum(int count) { SetZoneCount(Second, count); }
void LProgressBar::SetThirdNum(int count) { SetZoneCount(Third, count); }

void LProgressBar::SetZoneCount(Zone zone, int count)
{
    int& stored = zone == First ? firstNum : zone == Second ? secondNum : thirdNum;
    if (count == stored)
        return;
    const int newTotal = firstNum + secondNum + thirdNum - stored + count;
    // The layout divides the height by the segment count: a negative zone or
    // a meter without any segment is refused.
    if (count < 0 || newTotal < 1)
        return;

    // The zone's segments end just before this index.
    const int zoneEnd = zone == First ? firstNum
                      : zone == Second ? firstNum + secondNum
                                       : firstNum + secondNum + thirdNum;
    if (count > stored) {
        for (int i = 0; i < count - stored; ++i) {
            auto* s = new LProgressBarSegment(this);
            segments.insert(segments.begin() + zoneEnd + i, s);
            s->show();
        }
    } else {
        for (int i = 0; i < stored - count; ++i) {
            auto it = segments.begin() + (zoneEnd - 1 - i);
            delete *it;
            segments.erase(it);
        }
    }
    stored = count;
    RenameSegments();
    LayoutSegments();
    ApplyUnlitColors();
}

void LProgressBar::RenameSegments()
{
    for (std::size_t k = 0; k < segments.size(); ++k)
        segments[k]->setObjectName(QStringLiteral("shape%1").arg(k + 1));
}

void LProgressBar::LayoutSegments()
{
    const int n = SegmentCount();
    if (n < 1)
        return;
    const int w = width();
    const int h = height();
    const int segHeight = h / n + 2;
    for (int k = 0; k < n; ++k) {
        const int top = int(double(h) / n * k) - 1;
        segments[std::size_t(k)]->setGeometry(0, top, w, segHeight);
    }
}

void LProgressBar::ApplyUnlitColors()
{
    for (int k = 0; k < SegmentCount(); ++k)
        segments[std::size_t(k)]->SetColor(UnlitColor(ZoneOf(k)));
}

void LProgressBar::SetFirstColor(BgrColor c)
{
    if (c == firstColor)
        return;
    firstColor = c;
    for (int k = 0; k < SegmentCount(); ++k)
        if (ZoneOf(k) == First)
            segments[std::size_t(k)]->SetColor(c);
}

void LProgressBar::SetSecondColor(BgrColor c)
{
    if (c == secondColor)
        return;
    secondColor = c;
    for (int k = 0; k < SegmentCount(); ++k)
        if (ZoneOf(k) == Second)
            segments[std::size_t(k)]->SetColor(c);
}

void LProgressBar::SetThirdColor(BgrColor c)
{
    if (c == thirdColor)
        return;
    thirdColor = c;
    for (int k = 0; k < SegmentCount(); ++k)
        if (ZoneOf(k) == Third)
            segments[std::size_t(k)]->SetColor(c);
}

void LProgressBar::SetLFirstColor(BgrColor c)
{
    if (c == lFirstColor)
        return;
    for (int k = 0; k < SegmentCount(); ++k)
        if (ZoneOf(k) == First && segments[std::size_t(k)]->GetColor() == lFirstColor)
            segments[std::size_t(k)]->SetColor(c);
    lFirstColor = c;
}

void LProgressBar::SetLSecondColor(BgrColor c)
{
    if (c == lSecondColor)
        return;
    for (int k = 0; k < SegmentCount(); ++k)
        if (ZoneOf(k) == Second && segments[std::size_t(k)]->GetColor() == lSecondColor)
            segments[std::size_t(k)]->SetColor(c);
    lSecondColor = c;
}

void LProgressBar::SetLThirdColor(BgrColor c)
{
    if (c == lThirdColor)
        return;
    for (int k = 0; k < SegmentCount(); ++k)
        if (ZoneOf(k) == Third && segments[std::size_t(k)]->GetColor() == lThirdColor)
            segments[std::size_t(k)]->SetColor(c);
    lThirdColor = c;
}

void LProgressBar::paintEvent(QPaintEvent*)
{
    // Each segment is a filled rectangle with a one-pixel black outline; the
    // one below covers the lower outline of the one above, so one line
    // parts them. Laid out in logical pixels, their edges fall between
    // device pixels at a fractional scale, where such lines blur into the
    // fills or vanish. The meter therefore draws every edge on a device
    // pixel and every line as the same whole number of device pixels.
    QPainter p(this);
    const QTransform toDevice = p.deviceTransform();
    p.setWorldTransform(toDevice.inverted());
    const int line = std::max(1, qRound(devicePixelRatioF()));
    const auto deviceY = [&](int y) { return qRound(toDevice.map(QPointF(0, y)).y()); };
    const auto deviceX = [&](int x) { return qRound(toDevice.map(QPointF(x, 0)).x()); };
    const int left = deviceX(0);
    const int right = deviceX(width());
    const int top = deviceY(0);
    const int bottom = deviceY(height());
    p.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Qt::black);
    const int n = SegmentCount();
    for (int k = 0; k < n; ++k) {
        const QRect g = segments[std::size_t(k)]->geometry();
        // The first segment's upper line lies above the meter; the last
        // one's lower line shows when it lies inside.
        const int from = g.top() < 0 ? top : deviceY(g.top()) + line;
        const int to = k + 1 < n                 ? deviceY(segments[std::size_t(k) + 1]->geometry().top())
                       : g.bottom() < height() ? bottom - line
                                                 : bottom;
        if (to > from && right - line > left + line)
            p.fillRect(QRect(left + line, from, right - left - 2 * line, to - from),
                       QColorFromBgr(segments[std::size_t(k)]->GetColor()));
    }
}

bool LProgressBar::event(QEvent* e)
{
    const bool handled = QFrame::event(e);
    // The segments follow a size change once the meter next paints or is
    // resized; colours stay as they are.
    if (e->type() == QEvent::Paint || e->type() == QEvent::Resize) {
        if (width() != laidOutWidth || height() != laidOutHeight) {
            laidOutWidth = width();
            laidOutHeight = height();
            LayoutSegments();
        }
    }
    return handled;
}
