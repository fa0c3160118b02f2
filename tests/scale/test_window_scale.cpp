// The main window on screens of 125 % to 200 % scale: it fits the screen in
// device pixels, frame and all, every control within reach; the canvas meets
// the window's edges; a band handle is picked where the display draws it;
// the level meters show their segments apart.
#include "ScaleScreens.h"

#include "graphs/LMyFFTDraw.h"
#include "graphs/LProgressBar.h"
#include "graphs/Plot.h"
#include "mainwindow/FillFixture.h"

#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

class WindowScale : public FillTest {
protected:
    // The window shown on the screen of this ratio and size.
    void ShowOn(qreal ratio, QSize deviceSize = {1600, 1000})
    {
        QScreen* screen = ScreenOfRatio(ratio, deviceSize);
        ASSERT_TRUE(screen) << "no screen at " << ratio;
        main->setScreen(screen);
        main->move(screen->availableGeometry().topLeft());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get())) << "the window was never shown";
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->screen() == screen; }, 5000)) << "never on its screen";
    }
};

TEST_F(WindowScale, TheWholeWindowIsOnItsScreenAndScrollsToEveryControl)
{
    // 1600 x 1000 device pixels at 150 %: 1067 x 667 for the window.
    ASSERT_NO_FATAL_FAILURE(ShowOn(1.5));
    const QRect area = main->screen()->availableGeometry();
    ASSERT_TRUE(QTest::qWaitFor([&] { return area.contains(main->frameGeometry()); }, 5000))
        << "the window spreads beyond its screen";
    EXPECT_LT(main->width(), TfmMain::kDesignWidth);
    EXPECT_LT(main->height(), TfmMain::kDesignHeight);
    // Below the design size the canvas scrolls, so every control can be
    // brought into sight.
    QScrollArea* scroll = main->ScrollArea();
    ASSERT_NE(scroll, nullptr);
    for (const char* name : {"rzbMenuLink", "rzbAllMute"}) {
        auto* control = Get<QWidget>(name);
        ASSERT_NE(control, nullptr);
        scroll->ensureWidgetVisible(control, 0, 0);
        const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << name << " cannot be brought into sight";
        EXPECT_TRUE(area.contains(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()))) << name;
    }
}

TEST_F(WindowScale, OnALargeScreenTheWindowHasItsDesignSize)
{
    ASSERT_NO_FATAL_FAILURE(ShowOn(1.0));
    EXPECT_EQ(main->size(), QSize(TfmMain::kDesignWidth, TfmMain::kDesignHeight));
}

struct FitCase {
    qreal ratio;
    QSize device;  // the screen's whole area, free of panels
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.device.width() << "x" << c.device.height() << " at " << c.ratio * 100 << " %";
}

class WindowFit : public WindowScale, public ::testing::WithParamInterface<FitCase> {
protected:
    // The screen's whole area in device pixels; a screen's origin is the
    // same in logical and in device pixels.
    QRect DeviceArea(const FitCase& c) const { return {main->screen()->geometry().topLeft(), c.device}; }

    // Where the window system holds the window and its frame, in device
    // pixels: Qt hands it the window's logical rectangle scaled by the
    // ratio from the screen's origin, each number rounded, and the
    // offscreen platform draws a frame 2 device pixels wide on each side of
    // a framed window.
    QRect DeviceFrame(const FitCase& c) const
    {
        const QPoint origin = main->screen()->geometry().topLeft();
        const QRect client = main->geometry();
        const QRect device(origin + (client.topLeft() - origin) * c.ratio, client.size() * c.ratio);
        const bool framed = !(main->windowHandle()->flags() & Qt::FramelessWindowHint);
        return framed ? device.marginsAdded(QMargins(2, 2, 2, 2)) : device;
    }

    bool FrameWithinDevicePixels(const FitCase& c) const { return DeviceArea(c).contains(DeviceFrame(c)); }

    // The window's own area, in device pixels, lies within the screen's.
    void ExpectWithinDevicePixels(const FitCase& c)
    {
        EXPECT_LE(main->width() * c.ratio, c.device.width()) << main->width() << " wide";
        EXPECT_LE(main->height() * c.ratio, c.device.height()) << main->height() << " high";
    }

    std::string Shown(const FitCase& c) const
    {
        const QRect f = DeviceFrame(c);
        const QRect a = DeviceArea(c);
        return "frame " + std::to_string(f.width()) + "x" + std::to_string(f.height()) + " at "
            + std::to_string(f.left() - a.left()) + "," + std::to_string(f.top() - a.top()) + " in device pixels on "
            + std::to_string(a.width()) + "x" + std::to_string(a.height());
    }
};

// The logical area of a screen at a fractional scale is rounded, often up
// (1600 / 1.5 = 1066.67 -> 1067): the window, frame and all, never takes
// that extra part pixel, before a window manager frames it and after.
TEST_P(WindowFit, TheWindowNeverReachesPastTheScreenInDevicePixels)
{
    const FitCase c = GetParam();
    // As a window manager shows it at first: without a frame.
    main->setWindowFlag(Qt::FramelessWindowHint);
    ASSERT_NO_FATAL_FAILURE(ShowOn(c.ratio, c.device));
    const QRect area = main->screen()->availableGeometry();
    ExpectWithinDevicePixels(c);
    EXPECT_TRUE(FrameWithinDevicePixels(c)) << Shown(c);
    // Nor is it smaller than it needs to be.
    const int widest = int(c.device.width() / c.ratio);
    const int highest = int(c.device.height() / c.ratio);
    EXPECT_GE(main->width(), std::min(TfmMain::kDesignWidth, widest - 1));
    EXPECT_GE(main->height(), std::min(TfmMain::kDesignHeight, highest - 1));
    const QSize unframed = main->size();

    // The window manager frames the shown window and moves it inside its
    // frame: the window fits again, frame and all.
    QWindow* handle = main->windowHandle();
    ASSERT_NE(handle, nullptr);
    handle->setFlags(handle->flags() & ~Qt::FramelessWindowHint);
    handle->setPosition(handle->position() + QPoint(2, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->frameGeometry() != main->geometry(); }, 5000))
        << "the window never got its frame";
    // The frame as Qt shows it in logical pixels is the platform's 2 device
    // pixels, rounded.
    const int margin = qRound(2 / c.ratio);
    ASSERT_EQ(main->frameGeometry(), main->geometry().marginsAdded(QMargins(margin, margin, margin, margin)));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return area.contains(main->frameGeometry()) && FrameWithinDevicePixels(c); }, 5000))
        << "the framed window spreads beyond its screen: " << Shown(c);
    ExpectWithinDevicePixels(c);
    if (unframed.width() < TfmMain::kDesignWidth) {
        EXPECT_LT(main->width(), unframed.width()) << "the frame was not counted";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowFit,
                         ::testing::Values(FitCase{1.25, {1600, 1000}}, FitCase{1.5, {1600, 1000}},
                                           FitCase{1.75, {1600, 1000}}, FitCase{1.25, {1366, 768}},
                                           FitCase{1.5, {1366, 768}}, FitCase{1.75, {1366, 768}}));

// Pixels of the canvas's background and what stands on it are dark; the
// window's own pale background must not show between the canvas and the
// window's edges.
bool Pale(QRgb c) { return qGray(c) > 160; }

TEST_F(WindowScale, TheCanvasMeetsTheWindowsEdges)
{
    const struct {
        qreal ratio;
        QSize size;  // the window's, or empty for the size it opens at
    } cases[] = {{1.0, {}}, {1.25, {}}, {1.0, {1300, 820}}, {1.25, {1200, 760}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ratio << " " << c.size.width() << "x" << c.size.height());
        ASSERT_NO_FATAL_FAILURE(ShowOn(c.ratio));
        if (!c.size.isEmpty()) {
            main->resize(c.size);
            ASSERT_TRUE(QTest::qWaitFor([&] { return main->size() == c.size; }, 5000));
        }
        const QImage picture = main->grab().toImage();
        // The last 12 rows and the last 6 columns, in device pixels, below
        // the menu bar.
        int pale = 0;
        const QWidget* canvasTop = main->ScrollArea();
        for (int y = int(std::ceil(canvasTop->mapTo(main.get(), QPoint(0, 0)).y() * c.ratio)); y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((y >= picture.height() - 12 || x >= picture.width() - 6) && Pale(picture.pixel(x, y)))
                    ++pale;
        EXPECT_EQ(pale, 0) << "pale pixels along the bottom and right edges";
        main->hide();
    }
}

// Down the middle of a meter on the window's picture: the lengths of the
// runs of segment colour and of the black lines between them, in device
// pixels, from the top.
struct MeterRuns {
    std::vector<int> segments;
    std::vector<int> gaps;  // between segments only
};

MeterRuns RunsDown(const QImage& picture, const QRect& meter)
{
    MeterRuns out;
    const int x = meter.center().x();
    int run = 0;
    bool inSegment = false;
    for (int y = meter.top(); y <= meter.bottom() + 1; ++y) {
        const bool segment = y <= meter.bottom() && std::max({qRed(picture.pixel(x, y)), qGreen(picture.pixel(x, y)),
                                                              qBlue(picture.pixel(x, y))}) > 60;
        if (segment != inSegment && run > 0) {
            if (inSegment)
                out.segments.push_back(run);
            else if (!out.segments.empty())
                out.gaps.push_back(run);
            run = 0;
        }
        inSegment = segment;
        ++run;
    }
    return out;
}

class MetersAtScale : public WindowScale, public ::testing::WithParamInterface<qreal> {};

// Nine segments with one black line between each two, of the same width
// everywhere, at every scale: never merged into one bar, never uneven.
TEST_P(MetersAtScale, NineSegmentsShowWithEvenGaps)
{
    const qreal r = GetParam();
    ASSERT_NO_FATAL_FAILURE(ShowOn(r));
    const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
    // A meter of the gain page (199 high) and one of a channel page (210).
    const struct {
        const char* page;
        const char* meter;
        int position;
    } cases[] = {{"rzbMenuGain", "pbLevelOut1", 10}, {"rzbMenuGain", "pbLevelOut2", 5}, {"rzbMenuInA", "pbLevelBackupInA", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meter);
        Get<QAbstractButton>(c.page)->click();
        auto* meter = Get<LProgressBar>(c.meter);
        ASSERT_NE(meter, nullptr);
        meter->SetPosition(c.position);
        main->ScrollArea()->ensureWidgetVisible(meter, 0, 0);
        const QImage picture = main->grab().toImage();
        const QPoint at = meter->mapTo(main.get(), QPoint(0, 0));
        // The meter's device pixels, less a part pixel at each edge.
        const QRect device(QPoint(int(std::ceil(at.x() * r)), int(std::ceil(at.y() * r))),
                           QPoint(int((at.x() + meter->width()) * r) - 1, int((at.y() + meter->height()) * r) - 1));
        ASSERT_TRUE(picture.rect().contains(device));
        if (!dir.isEmpty())
            picture.copy(device.adjusted(-4, -4, 4, 4))
                .save(QDir(dir).filePath(QStringLiteral("meter-%1-%2.png").arg(c.meter).arg(r * 100)));
        const MeterRuns runs = RunsDown(picture, device);
        ASSERT_EQ(runs.segments.size(), 9u) << "the segments run together";
        ASSERT_EQ(runs.gaps.size(), 8u);
        for (int gap : runs.gaps)
            EXPECT_EQ(gap, runs.gaps.front()) << "uneven gaps";
        EXPECT_GE(runs.gaps.front(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, MetersAtScale, ::testing::Values(1.0, 1.25, 1.5, 1.75, 2.0));

class HandlesAtScale : public WindowScale, public ::testing::WithParamInterface<qreal> {};

TEST_P(HandlesAtScale, AHandleIsPickedWhereItIsDrawn)
{
    const qreal r = GetParam();
    ASSERT_NO_FATAL_FAILURE(ShowOn(r));
    LoadAsRead(VariedBlock(1));
    QTest::mouseClick(Get<BitmapButton>("rzbMenuInA"), Qt::LeftButton);
    LMyFFTDraw* d = main->EqDisplay(0);
    ASSERT_NE(d, nullptr);
    d->UpdateCurvePage();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            d->repaint();
            return qFuzzyCompare(d->DeviceRatio(), r);
        },
        5000))
        << "the display never drew at " << r;

    // Band 1's handle is red (as is band 15's, further off): its pixels on
    // the display's picture near its place, in device pixels, and their
    // middle in the display's own pixels.
    const QImage img = d->ScreenImage();
    const QRgb red = Plot::BandColor(0) == 0x0000FF ? qRgb(255, 0, 0) : 0;
    ASSERT_NE(red, 0u);
    const QPoint placed = d->PlotPage().ScreenRect().topLeft() + d->GetBlockPos(0);
    double sx = 0, sy = 0;
    int n = 0;
    const QRect near = QRect(QPoint(int((placed.x() - 12) * r), int((placed.y() - 12) * r)),
                             QPoint(int((placed.x() + 12) * r), int((placed.y() + 12) * r)))
                           .intersected(d->PlotPage().DeviceRect());
    for (int y = near.top(); y <= near.bottom(); ++y)
        for (int x = near.left(); x <= near.right(); ++x)
            if (img.pixel(x, y) == red) {
                sx += x;
                sy += y;
                ++n;
            }
    ASSERT_GT(n, 10) << "band 1's handle is not on the display";
    const QPointF drawn(sx / n / r, sy / n / r);
    EXPECT_LE(std::abs(drawn.x() - placed.x()), 1.5);
    EXPECT_LE(std::abs(drawn.y() - placed.y()), 1.5);

    // A press where the handle is drawn picks it; a move drags it.
    const QPoint at = drawn.toPoint();
    QTest::mousePress(d, Qt::LeftButton, {}, at);
    EXPECT_EQ(main->ActiveHandle(), 0) << "the press at the drawn handle picked no band 1";
    const LBandParam before = Model().GetBand(0, 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(40, -20)), d->mapToGlobal(QPointF(at + QPoint(40, -20))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d, &move);
    const LBandParam after = Model().GetBand(0, 0);
    EXPECT_GT(after.freq, before.freq);
    EXPECT_GT(after.gain, before.gain);
    QTest::mouseRelease(d, Qt::LeftButton, {}, at + QPoint(40, -20));
    EXPECT_EQ(main->ActiveHandle(), -1);
}

INSTANTIATE_TEST_SUITE_P(Ratios, HandlesAtScale, ::testing::Values(2.0, 1.5, 1.25));

}  // namespace
