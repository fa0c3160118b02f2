// The curve display on screens of 200 %, 150 % and 125 % scale: drawn at the
// screen's device pixel ratio at full detail, not as a stretched copy of the
// 1:1 picture; drawn again at the new ratio when moved to another screen;
// after many changes showing the same picture as a display drawn once, with
// nothing left of what was drawn on the page before a redraw; and every
// pixel that changes repainted on the window.
#include "ScaleScreens.h"

#include "common/EqualiserDisplay.h"

#include "graphs/LMyFFTDraw.h"
#include "graphs/Plot.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

// A display with the main window's settings of its equaliser displays,
// shown on a screen.
struct ShownDisplay {
    explicit ShownDisplay(QScreen* screen)
    {
        SetUpAsEqualiserDisplay(d);
        d.resize(700, 231);
        d.setScreen(screen);
        d.move(screen->geometry().topLeft() + QPoint(20, 20));
        d.show();
        plot = std::make_unique<Plot>(&d);
    }
    LMyFFTDraw d;
    std::unique_ptr<Plot> plot;
};

// Four bands and a low cut; band 1, moved by `step`, is the selected one
// with its read-out and fill.
void DrawBands(Plot& plot, int step)
{
    const struct {
        double gain, hz, q;
        int type;
    } bands[] = {{6, 100, 1, 1}, {-4 + 0.3 * step, 1000 * std::pow(1.05, step), 2, 1}, {3, 5000, 0.7, 2},
                 {-6, 300, 0.7, 3}};
    for (int i = 0; i < 4; ++i) {
        plot.blocks[std::size_t(i)]->Set(bands[i].gain, bands[i].hz, bands[i].q, bands[i].type);
        plot.DrawBlock(i, float(bands[i].gain), 1);
    }
    plot.blocks[32]->SetCut(0, 60, 0.05, 15, 1.4142f, 0);
    plot.DrawBlock(32, 0.0f, 3);
    plot.ShowBlock(0, 1, float(bands[1].gain), float(bands[1].q), true);
    plot.DrawTotal(0);
    plot.Display()->UpdateCurvePage();
}

// The display has been laid out and drawn at this ratio.
bool DrawnAt(LMyFFTDraw& d, qreal ratio)
{
    return QTest::qWaitFor(
        [&] {
            d.repaint();
            return !d.PlotPage().IsEmpty() && qFuzzyCompare(d.DeviceRatio(), ratio)
                && qFuzzyCompare(d.ScreenImage().devicePixelRatio(), ratio);
        },
        5000);
}

// Pixels of an image that differ from another's within a rectangle.
int Differing(const QImage& a, const QImage& b, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

const QRgb kGrid = qRgb(0, 0x48, 0);
const QRgb kCurve = qRgb(166, 202, 240);

// Lengths of the runs of rows that are grid lines (most of the row in the
// grid colour) within a rectangle.
std::map<int, int> GridLineThicknesses(const QImage& img, const QRect& area)
{
    std::map<int, int> count;
    int run = 0;
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        int grid = 0;
        if (y <= area.bottom())
            for (int x = area.left(); x <= area.right(); ++x)
                grid += img.pixel(x, y) == kGrid;
        if (grid > area.width() / 2) {
            ++run;
        } else if (run > 0) {
            ++count[run];
            run = 0;
        }
    }
    return count;
}

class DisplayScale : public ::testing::TestWithParam<qreal> {};

TEST_P(DisplayScale, DrawnAtFullDetailNotAsAStretchedCopy)
{
    const qreal r = GetParam();
    QScreen* screen = ScreenOfRatio(r);
    QScreen* plain = ScreenOfRatio(1.0);
    ASSERT_TRUE(screen && plain) << "the test's screens are missing";
    ShownDisplay scaled(screen), one(plain);
    DrawBands(*scaled.plot, 0);
    DrawBands(*one.plot, 0);
    ASSERT_TRUE(DrawnAt(scaled.d, r)) << "never drawn at " << r;
    ASSERT_TRUE(DrawnAt(one.d, 1.0)) << "never drawn at 1";

    const QImage img = scaled.d.ScreenImage();
    EXPECT_EQ(img.size(), QSize(int(std::ceil(700 * r)), int(std::ceil(231 * r))));
    const QRect page = scaled.d.PlotPage().DeviceRect();
    const QSizeF logical = QSizeF(scaled.d.PlotPage().ScreenRect().size()) * r;
    EXPECT_NEAR(page.width(), logical.width(), 1.0);
    EXPECT_NEAR(page.height(), logical.height(), 1.0);

    // Not the 1:1 picture stretched, pixel for pixel or smoothly.
    for (const auto mode : {Qt::FastTransformation, Qt::SmoothTransformation}) {
        const QImage stretched =
            one.d.ScreenImage().scaled(img.size(), Qt::IgnoreAspectRatio, mode).convertToFormat(img.format());
        EXPECT_GT(Differing(img, stretched, page), page.width() * page.height() / 50) << "transformation " << mode;
    }
    // Every grid line is as thick as every other: whole device pixels.
    const auto lines = GridLineThicknesses(img, page.adjusted(4, 4, -4, -4));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.size(), 1u) << "grid lines of " << lines.size() << " different thicknesses";
    EXPECT_EQ(lines.begin()->first, std::max(1, int(std::lround(r))));
    EXPECT_GE(lines.begin()->second, 5);
    // The curve lies where its values put it in device pixels, not on the
    // rows of a 1:1 picture: in a doubled picture every column's top curve
    // pixel would lie on an even row.
    int columns = 0, offGrid = 0;
    for (int x = page.left(); x <= page.right(); ++x) {
        for (int y = page.top(); y <= page.bottom(); ++y) {
            if (img.pixel(x, y) != kCurve)
                continue;
            ++columns;
            offGrid += std::fmod(y - page.top(), r) != 0.0;
            break;
        }
    }
    EXPECT_GT(columns, page.width() / 2) << "the curve is missing";
    EXPECT_GT(offGrid, columns / 10) << "the curve lies on the rows of a stretched 1:1 picture";
}

TEST_P(DisplayScale, MovedToAnotherScreenDrawsAtItsRatio)
{
    const qreal r = GetParam();
    QScreen* to = ScreenOfRatio(r);
    QScreen* from = ScreenOfRatio(r == 2.0 ? 1.5 : 2.0);
    ASSERT_TRUE(to && from);
    ShownDisplay moved(from), there(to);
    DrawBands(*moved.plot, 0);
    DrawBands(*there.plot, 0);
    ASSERT_TRUE(DrawnAt(moved.d, from->devicePixelRatio()));
    moved.d.setScreen(to);
    moved.d.move(to->geometry().topLeft() + QPoint(20, 20));
    ASSERT_TRUE(DrawnAt(moved.d, r)) << "never drawn again at " << r;
    ASSERT_TRUE(DrawnAt(there.d, r));
    EXPECT_EQ(moved.d.ScreenImage(), there.d.ScreenImage());
}

INSTANTIATE_TEST_SUITE_P(Ratios, DisplayScale, ::testing::Values(2.0, 1.5, 1.25));

// A display changed step by step, as a band dragged changes it, shows at the
// end what a display drawn once with the last values shows: only the parts
// that changed are drawn again at each step, and nothing stale is left.
class StepByStep : public ::testing::TestWithParam<qreal> {};

TEST_P(StepByStep, ShowsWhatADisplayDrawnOnceShows)
{
    const qreal r = GetParam();
    QScreen* screen = ScreenOfRatio(r);
    ASSERT_TRUE(screen);
    ShownDisplay stepped(screen), once(screen);
    ASSERT_TRUE(DrawnAt(stepped.d, r));
    for (int step = 0; step <= 40; ++step) {
        DrawBands(*stepped.plot, step % 2 ? step : 40 - step);
        QApplication::processEvents();
    }
    DrawBands(*stepped.plot, 17);
    DrawBands(*once.plot, 17);
    ASSERT_TRUE(DrawnAt(once.d, r));
    EXPECT_EQ(stepped.d.ScreenImage(), once.d.ScreenImage());
    EXPECT_EQ(stepped.d.PlotPage().Bitmap(), once.d.PlotPage().Bitmap());
}

// Drawing on the plot page that a caller may do after the curves, each
// followed by a screen update and then a redraw of the curves with band 1
// moved. The redraw clears the page: what was drawn on it goes, and what the
// display keeps (the indicator line, the text) is painted again over it.
TEST_P(StepByStep, NothingDrawnOnThePageOutlivesARedraw)
{
    const struct {
        const char* name;
        std::function<void(ShownDisplay&)> draw;
        bool kept;  // the display keeps what the call placed
    } drawings[] = {
        {"DrawLine", [](ShownDisplay& s) { s.d.DrawLine(FrequencyToCurveIndex(2000.0), 0x00FF00, true); }, true},
        {"DrawTextA",
         [](ShownDisplay& s) { s.d.DrawTextA(40, 30, 9, 0xFFFFFF, "DejaVu Sans", "page text"); }, true},
        {"DrawGrid", [](ShownDisplay& s) { s.d.DrawGrid(); }, false},
        {"DrawBlock after DrawTotal",
         [](ShownDisplay& s) { s.plot->DrawBlock(1, float(s.plot->blocks[1]->gain), 1); }, false},
        {"ShowParam after DrawTotal",
         [](ShownDisplay& s) { s.d.ShowParam(0, -4.0, FrequencyToCurveIndex(1000.0), 1000.0f, 2.0, 0x00FFFF); },
         false},
    };
    const qreal r = GetParam();
    QScreen* screen = ScreenOfRatio(r);
    ASSERT_TRUE(screen);
    for (const auto& drawing : drawings) {
        SCOPED_TRACE(drawing.name);
        ShownDisplay stepped(screen), once(screen);
        ASSERT_TRUE(DrawnAt(stepped.d, r));
        DrawBands(*stepped.plot, 0);
        drawing.draw(stepped);
        stepped.d.UpdateCurvePage();
        DrawBands(*stepped.plot, 1);

        ASSERT_TRUE(DrawnAt(once.d, r));
        if (drawing.kept)
            drawing.draw(once);
        DrawBands(*once.plot, 1);
        ASSERT_TRUE(DrawnAt(stepped.d, r));
        ASSERT_TRUE(DrawnAt(once.d, r));
        const QImage& page = stepped.d.PlotPage().Bitmap();
        const QImage& screenImage = stepped.d.ScreenImage();
        ASSERT_EQ(page.size(), once.d.PlotPage().Bitmap().size());
        ASSERT_EQ(screenImage.size(), once.d.ScreenImage().size());
        EXPECT_EQ(Differing(page, once.d.PlotPage().Bitmap(), page.rect()), 0) << "pixels of the page";
        EXPECT_EQ(Differing(screenImage, once.d.ScreenImage(), screenImage.rect()), 0) << "pixels of the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, StepByStep, ::testing::Values(1.0, 2.0, 1.5, 1.25));

// The window is painted again only where the display asks: a pixel of the
// screen image that changes outside the repainted region would stay stale
// on the screen.
class Repaint : public ::testing::TestWithParam<qreal> {};

TEST_P(Repaint, EveryChangedPixelLiesInARepaintedRegion)
{
    struct PaintRegions : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } regions;
    const qreal r = GetParam();
    QScreen* screen = ScreenOfRatio(r);
    ASSERT_TRUE(screen);
    ShownDisplay shown(screen);
    ASSERT_TRUE(DrawnAt(shown.d, r));
    DrawBands(*shown.plot, 0);
    ASSERT_TRUE(DrawnAt(shown.d, r));
    shown.d.installEventFilter(&regions);
    for (int step = 1; step <= 30; ++step) {
        SCOPED_TRACE(step);
        const QImage before = shown.d.ScreenImage().copy();
        regions.painted = QRegion();
        DrawBands(*shown.plot, step % 3 ? step : -step);
        const QImage& after = shown.d.ScreenImage();
        ASSERT_EQ(after.size(), before.size());
        std::vector<QPoint> changed;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y))
                    changed.emplace_back(x, y);
        ASSERT_FALSE(changed.empty()) << "the band's move changed nothing";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !regions.painted.isEmpty(); }, 5000)) << "never repainted";
        int stale = 0;
        for (const QPoint& p : changed)
            stale += !regions.painted.contains(QPoint(int(std::floor(p.x() / r)), int(std::floor(p.y() / r))));
        EXPECT_EQ(stale, 0) << "of " << changed.size() << " changed device pixels";
    }
    shown.d.removeEventFilter(&regions);
}

INSTANTIATE_TEST_SUITE_P(Ratios, Repaint, ::testing::Values(1.0, 2.0, 1.5, 1.25));

}  // namespace
