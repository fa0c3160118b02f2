// Saves a picture of the X screen, or of a rectangle of it, as a PNG file:
//   screen-grab OUT.png [X Y WIDTH HEIGHT]
// tools/take-screenshots.sh uses it under Xvfb for the README's pictures.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: screen-grab OUT.png [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "screen-grab: no screen\n");
        return 1;
    }
    int area[4] = {0, 0, -1, -1}; // x, y, width, height; -1: to the screen's edge
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        area[i - 2] = QByteArray(argv[i]).toInt(&ok);
        if (!ok) {
            std::fprintf(stderr, "screen-grab: not a number: %s\n", argv[i]);
            return 2;
        }
    }
    const QPixmap picture = screen->grabWindow(0, area[0], area[1], area[2], area[3]);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "screen-grab: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
