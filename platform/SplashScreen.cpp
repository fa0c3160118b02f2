/*
 * Start-up splash built on a fixed 600 x 400 gradient. On each repaint, drawContents draws the
 * title, the version, a loading caption and a progress bar with its percentage. SetProgress clamps
 * the value and repaints at once, so the bar moves even while start-up work keeps the event loop
 * busy.
 */
#include "platform/SplashScreen.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {
// Drawn at the screen's own scale: a picture of 600 x 400 pixels would be
// stretched at every repaint of the progress on a scaled screen.
QPixmap Background()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    // With a ratio of 2 the pixmap has 1200 x 800 device pixels, while painting still uses 600 x
    // 400 logical coordinates.
    QPixmap pm(QSize(600, 400) * ratio);
    pm.setDevicePixelRatio(ratio);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 400);
    g.setColorAt(0, QColor(20, 40, 70));
    g.setColorAt(1, QColor(5, 10, 20));
    p.fillRect(QRect(0, 0, 600, 400), g);
    return pm;
}
}

SplashScreen::SplashScreen() : QSplashScreen(Background()) {}

void SplashScreen::SetProgress(int percent)
{
    // SetProgress(150) shows 100%, and a negative value shows 0%.
    progress_ = std::clamp(percent, 0, 100);
    repaint();
}

void SplashScreen::drawContents(QPainter* p)
{
    auto topLeftText = [p](int x, int y, const QString& text) {
        // drawText at a point places the baseline there; adding the ascent puts the top of the
        // text at y instead.
        p->drawText(x, y + p->fontMetrics().ascent(), text);
    };
    p->setPen(Qt::white);
    QFont heading = font();
    heading.setPixelSize(29);
    heading.setBold(true);
    p->setFont(heading);
    topLeftText(80, 130, QStringLiteral("DSP Quavertone Editor"));
    QFont version = font();
    version.setPixelSize(19);
    p->setFont(version);
    topLeftText(480, 140, QStringLiteral("Ver 1.0"));
    QFont item = font();
    // A point size, unlike the pixel sizes above, so its pixel height follows the screen's
    // resolution.
    item.setPointSize(20);
    p->setFont(item);
    p->drawText(QRect(180, 210, 500 - 180, 250 - 210), Qt::AlignLeft | Qt::AlignTop,
                QStringLiteral("Loading Program...."));
    // Progress bar.
    const QRect bar(160, 260, 280, 12);
    p->setPen(QColor(200, 200, 200));
    p->setBrush(Qt::NoBrush);
    p->drawRect(bar.adjusted(0, 0, -1, -1));
    // The fill stays inside the one-pixel frame and is (280 - 2) * progress / 100 wide, truncated:
    // 50% gives 139 pixels.
    p->fillRect(QRect(bar.left() + 1, bar.top() + 1, (bar.width() - 2) * progress_ / 100, bar.height() - 2),
                QColor(60, 160, 240));
    QFont small = font();
    small.setPixelSize(10);
    p->setFont(small);
    p->drawText(bar, Qt::AlignCenter, QString::asprintf("%d%%", progress_));
}
