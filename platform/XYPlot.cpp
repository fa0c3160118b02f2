/*
 * Draws a line plot with fixed axes, each set by a minimum and a span, and channels that each hold
 * a style and a list of points. Every setter calls update, so changes show at the next paint.
 * ToPixel maps values into DataRect, which leaves fixed margins for the tick labels. paintEvent
 * fills the widget black, draws grid lines and labels at kTicks steps per axis and frames the data
 * area. It then draws each channel as an antialiased path clipped to that area.
 */
#include "platform/XYPlot.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
// Room for the tick labels left of and below the data area.
constexpr int kLeftMargin = 34;
constexpr int kBottomMargin = 20;
constexpr int kTopMargin = 8;
constexpr int kRightMargin = 12;
// Six steps give seven labels per axis: at the minimum, at minimum + span / 6, and so on up to
// minimum + span.
constexpr int kTicks = 6;

// A static empty vector, so Points can return a reference even for an invalid channel.
const std::vector<QPointF>& NoPoints()
{
    static const std::vector<QPointF> none;
    return none;
}
}  // namespace

XYPlot::XYPlot(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Mouse events go to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void XYPlot::SetXAxis(double min, double span)
{
    xMin_ = min;
    // A zero or negative span becomes 1, so ToPixel never divides by zero or flips the axis:
    // SetXAxis(10, 0) shows 10 to 11.
    xSpan_ = span > 0 ? span : 1;
    update();
}

void XYPlot::SetYAxis(double min, double span)
{
    yMin_ = min;
    ySpan_ = span > 0 ? span : 1;
    update();
}

void XYPlot::SetGridVisible(bool visible)
{
    grid_ = visible;
    update();
}

int XYPlot::AddChannel(const ChannelStyle& style)
{
    channels_.push_back({style, {}});
    update();
    // The new channel is always the last one, and this class removes none, so the returned index
    // stays valid.
    return ChannelCount() - 1;
}

const XYPlot::ChannelStyle& XYPlot::Style(int channel) const
{
    // An invalid index gets a default style instead of an out-of-range access.
    static const ChannelStyle plain;
    return channel >= 0 && channel < ChannelCount() ? channels_[std::size_t(channel)].style : plain;
}

void XYPlot::ClearPoints(int channel)
{
    if (channel < 0 || channel >= ChannelCount())
        return;
    channels_[std::size_t(channel)].points.clear();
    update();
}

void XYPlot::AddXY(int channel, double x, double y)
{
    if (channel < 0 || channel >= ChannelCount())
        return;
    channels_[std::size_t(channel)].points.emplace_back(x, y);
    update();
}

const std::vector<QPointF>& XYPlot::Points(int channel) const
{
    return channel >= 0 && channel < ChannelCount() ? channels_[std::size_t(channel)].points : NoPoints();
}

QRectF XYPlot::DataRect() const
{
    // Each side is at least 1 pixel: a widget 40 wide gives 40 - 34 - 12 = -6, which becomes 1.
    return QRectF(kLeftMargin, kTopMargin, std::max(1, width() - kLeftMargin - kRightMargin),
                  std::max(1, height() - kTopMargin - kBottomMargin));
}

QPointF XYPlot::ToPixel(const QPointF& value) const
{
    const QRectF r = DataRect();
    // y grows upward from the bottom edge: with the data area spanning 8 to 108 and a y axis of 0
    // plus 100, y = 25 maps to 108 - 25 = 83.
    return {r.left() + (value.x() - xMin_) / xSpan_ * r.width(),
            r.bottom() - (value.y() - yMin_) / ySpan_ * r.height()};
}

void XYPlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const QRectF data = DataRect();
    // The C locale makes the labels use '.' as the decimal sign whatever the system locale is.
    const QLocale c = QLocale::c();
    const QFontMetrics fm(font());

    // Grid and tick labels: kTicks steps along each axis.
    for (int i = 0; i <= kTicks; ++i) {
        const double xv = xMin_ + xSpan_ * i / kTicks;
        const double yv = yMin_ + ySpan_ * i / kTicks;
        const QPointF px = ToPixel({xv, yMin_});
        const QPointF py = ToPixel({xMin_, yv});
        if (grid_) {
            p.setPen(QPen(QColor(70, 70, 70), 1, Qt::DotLine));
            p.drawLine(QPointF(px.x(), data.top()), QPointF(px.x(), data.bottom()));
            p.drawLine(QPointF(data.left(), py.y()), QPointF(data.right(), py.y()));
        }
        p.setPen(QColor(220, 220, 220));
        // Four significant digits: 33.3333 is shown as "33.33".
        const QString xt = c.toString(xv, 'g', 4);
        const QString yt = c.toString(yv, 'g', 4);
        // Each x label sits in a box 40 pixels wide, centred on its tick.
        p.drawText(QRectF(px.x() - 20, data.bottom() + 2, 40, kBottomMargin - 2), Qt::AlignHCenter | Qt::AlignTop, xt);
        p.drawText(QRectF(0, py.y() - fm.height() / 2.0, kLeftMargin - 4, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, yt);
    }
    p.setPen(QColor(160, 160, 160));
    p.setBrush(Qt::NoBrush);
    p.drawRect(data);

    p.setRenderHint(QPainter::Antialiasing);
    // The clip is one pixel larger than the frame, so lines along the border are not cut in half;
    // points beyond the axes are cut off.
    p.setClipRect(data.adjusted(-1, -1, 1, 1));
    for (const Channel& ch : channels_) {
        if (ch.points.empty())
            continue;
        // A channel with one point makes a path with no segment, so only its marker, if enabled,
        // is seen.
        QPainterPath path(ToPixel(ch.points.front()));
        for (std::size_t i = 1; i < ch.points.size(); ++i)
            path.lineTo(ToPixel(ch.points[i]));
        p.setPen(QPen(ch.style.color, ch.style.lineWidth, ch.style.lineStyle, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        if (ch.style.markers) {
            p.setPen(QPen(ch.style.color, ch.style.markerPenWidth));
            const double r = ch.style.markerSize;
            for (const QPointF& v : ch.points) {
                const QPointF at = ToPixel(v);
                // Square markers 2 * markerSize wide, centred on the point: the default size of 3
                // gives 6 x 6.
                p.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
            }
        }
    }
}
