/*
 * Draws a box filled with the given colour and a one-pixel green border, standing in for a graph
 * control.
 */
#include "mainwindow/GraphPlaceholder.h"

#include <QPainter>

GraphPlaceholder::GraphPlaceholder(const QColor& fill, QWidget* parent) : QWidget(parent), fill_(fill) {}

void GraphPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), fill_);
    p.setPen(QColor(0x00, 0x8C, 0x00));
    // The rectangle is shrunk by one pixel so the right and bottom border lines fall inside the
    // widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
