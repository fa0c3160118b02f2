// Stand-in for the curve displays, level meters and band editors until those
// controls are available: the right name, Tag and place, drawn as a plain box.
#pragma once

#include "platform/Controls.h"

#include <QWidget>

class GraphPlaceholder : public QWidget, public Tagged {
    Q_OBJECT
public:
    GraphPlaceholder(const QColor& fill, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};
