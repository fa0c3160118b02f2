// An x-y plot with fixed axes, grid lines and a few channels of points; each
// channel is drawn as a line through its points, optionally with a marker at
// every point. It shows values only: neither the axes nor the data view react
// to the mouse.
#pragma once

#include "platform/Controls.h"

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <vector>

class XYPlot : public QWidget, public Tagged {
    Q_OBJECT
public:
    struct ChannelStyle {
        QColor color = Qt::white;
        int lineWidth = 1;
        Qt::PenStyle lineStyle = Qt::SolidLine;
        bool markers = false;
        int markerSize = 3;
        int markerPenWidth = 1;
    };

    explicit XYPlot(QWidget* parent = nullptr);

    void SetXAxis(double min, double span);
    void SetYAxis(double min, double span);
    double XMin() const { return xMin_; }
    double XSpan() const { return xSpan_; }
    double YMin() const { return yMin_; }
    double YSpan() const { return ySpan_; }
    void SetGridVisible(bool visible);

    // Adds a channel and returns its index.
    int AddChannel(const ChannelStyle& style);
    int ChannelCount() const { return int(channels_.size()); }
    const ChannelStyle& Style(int channel) const;

    // Points of a channel; a channel index out of range changes nothing and
    // has no points.
    void ClearPoints(int channel);
    void AddXY(int channel, double x, double y);
    const std::vector<QPointF>& Points(int channel) const;

    // The data area inside the axes, and where a value lies in the widget.
    QRectF DataRect() const;
    QPointF ToPixel(const QPointF& value) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Channel {
        ChannelStyle style;
        std::vector<QPointF> points;
    };

    double xMin_ = 0, xSpan_ = 100, yMin_ = 0, ySpan_ = 100;
    bool grid_ = true;
    std::vector<Channel> channels_;
};
