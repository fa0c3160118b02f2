/*
 * Drives LProgressBar, a segmented meter whose segments are split from the top into a first,
 * second and third zone, and checks segment count, names, colours, lit count and geometry. Colors
 * reads the segments' colours from the top down, and Expected builds the list a meter with default
 * colours should show, with the last `lit` segments lit. The cases show that SetPosition clamps to
 * min and max and recomputes lighting only when the position changes. They also show that resizing
 * a zone keeps the names shape1 onward in order from the top.
 */
#include "graphs/LProgressBar.h"
#include "GraphsTestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <vector>

namespace {

class ProgressBarTest : public ::testing::Test {
protected:
    // A QApplication must exist before a widget is made.
    void SetUp() override { EnsureApp(); }
};

// The main window's meters: nine segments (1 + 1 + 7), full scale 10.
void MakeMainWindowMeter(LProgressBar& bar)
{
    bar.SetThirdNum(7);
    bar.SetMax(10);
}

std::vector<BgrColor> Colors(const LProgressBar& bar)
{
    std::vector<BgrColor> out;
    for (int k = 0; k < bar.SegmentCount(); ++k)
        out.push_back(bar.Segment(k)->GetColor());
    return out;
}

// Expected colours of a meter with the default colours: `lit` segments
// counted from the bottom show their zone's lit colour.
std::vector<BgrColor> Expected(int first, int second, int third, int lit)
{
    std::vector<BgrColor> out;
    const int n = first + second + third;
    for (int k = 0; k < n; ++k) {
        // Lighting fills from the bottom: with n = 9 and lit = 2, indices 7 and 8 are on.
        const bool on = k >= n - lit;
        // Zones run from the top, so indices 0 to first - 1 form the first zone.
        if (k < first)
            out.push_back(on ? 0x0000FF : 0x000080);
        else if (k < first + second)
            out.push_back(on ? 0x00FFFF : 0x008080);
        else
            out.push_back(on ? 0x00FF00 : 0x008000);
    }
    return out;
}

TEST_F(ProgressBarTest, FreshMeterHasFiveUnlitSegmentsNamedFromTheTop)
{
    LProgressBar bar;
    // Defaults: 14 by 132 pixels, a full scale of 100, and zones of 1, 1 and 3 segments.
    EXPECT_EQ(bar.width(), 14);
    EXPECT_EQ(bar.height(), 132);
    EXPECT_EQ(bar.GetMax(), 100);
    ASSERT_EQ(bar.SegmentCount(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(bar.Segment(k)->objectName(), QStringLiteral("shape%1").arg(k + 1));
        EXPECT_EQ(bar.Segment(k)->parentWidget(), &bar);
    }
    EXPECT_EQ(Colors(bar), Expected(1, 1, 3, 0));
}

TEST_F(ProgressBarTest, LitSegmentsOfTheMainWindowMeter)
{
    struct Case { int position; int lit; };
    // The table fits lit = position × 9 / 10 rounded down; position 5, for example, gives 4.5,
    // hence 4 segments.
    const Case cases[] = {
        {0, 0}, {1, 0}, {2, 1}, {3, 2}, {5, 4}, {8, 7}, {9, 8}, {10, 9},
        {15, 9},   // above full scale: limited to 10
        {-3, 0},   // below the minimum: limited to 0
    };
    for (const Case& c : cases) {
        LProgressBar bar;
        MakeMainWindowMeter(bar);
        bar.SetPosition(c.position);
        EXPECT_EQ(Colors(bar), Expected(1, 1, 7, c.lit)) << "position " << c.position;
    }
}

TEST_F(ProgressBarTest, LitSegmentsWithConstructionScale)
{
    struct Case { int position; int lit; int stored; };
    // With 5 segments and a full scale of 100, each 20 lights one more (39 gives 1, 40 gives 2);
    // stored is the clamped position.
    const Case cases[] = {
        {19, 0, 19}, {20, 1, 20}, {39, 1, 39}, {40, 2, 40}, {99, 4, 99},
        {100, 5, 100}, {150, 5, 100}, {-5, 0, 0},
    };
    for (const Case& c : cases) {
        LProgressBar bar;
        bar.SetPosition(c.position);
        EXPECT_EQ(bar.GetPosition(), c.stored) << "position " << c.position;
        EXPECT_EQ(Colors(bar), Expected(1, 1, 3, c.lit)) << "position " << c.position;
    }
}

TEST_F(ProgressBarTest, FallingLevelSwitchesSegmentsOffAgain)
{
    LProgressBar bar;
    MakeMainWindowMeter(bar);
    const int sequence[][2] = {{10, 9}, {4, 3}, {7, 6}, {0, 0}, {10, 9}};
    for (const auto& step : sequence) {
        bar.SetPosition(step[0]);
        EXPECT_EQ(Colors(bar), Expected(1, 1, 7, step[1])) << "position " << step[0];
    }
}

TEST_F(ProgressBarTest, SamePositionTwiceDoesNotRecompute)
{
    LProgressBar bar;
    bar.SetPosition(50);
    // 50 × 5 / 100 = 2.5, which lights 2.
    EXPECT_EQ(bar.LitCount(), 2);
    // A new scale only shows once the position changes.
    bar.SetMax(200);
    bar.SetPosition(50);
    EXPECT_EQ(bar.LitCount(), 2);
    bar.SetPosition(51);
    // 51 × 5 / 200 ≈ 1.3 on the new scale lights 1.
    EXPECT_EQ(bar.LitCount(), 1);
}

TEST_F(ProgressBarTest, ScaleWithoutRangeLightsNothing)
{
    // A max at or below zero leaves nothing to light, whatever the position, even though min lies
    // below max.
    for (int max : {0, -10}) {
        LProgressBar bar;
        bar.SetMin(-20);
        bar.SetMax(max);
        for (int pos : {max, max - 1, 5, -20}) {
            bar.SetPosition(pos);
            EXPECT_EQ(bar.LitCount(), 0) << "max " << max << " position " << pos;
        }
    }
}

TEST_F(ProgressBarTest, NegativeMinimumNeverLightsBelowZero)
{
    LProgressBar bar;
    bar.SetMin(-100);
    bar.SetPosition(-60);
    // The stored position keeps -60 because the minimum allows it; only the lighting stops at
    // zero.
    EXPECT_EQ(bar.GetPosition(), -60);
    EXPECT_EQ(bar.LitCount(), 0);
}

TEST_F(ProgressBarTest, GrowingAndShrinkingZonesKeepNamesAndOrder)
{
    LProgressBar bar;
    bar.SetPosition(100);
    bar.SetThirdNum(7);
    ASSERT_EQ(bar.SegmentCount(), 9);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(bar.Segment(k)->objectName(), QStringLiteral("shape%1").arg(k + 1));
    // The position is not applied again: all unlit until it next changes.
    EXPECT_EQ(Colors(bar), Expected(1, 1, 7, 0));

    // The bottom segment is kept to show that new segments are added at the top rather than the
    // whole meter being rebuilt.
    LProgressBarSegment* bottom = bar.Segment(8);
    bar.SetFirstNum(3);
    ASSERT_EQ(bar.SegmentCount(), 11);
    EXPECT_EQ(Colors(bar), Expected(3, 1, 7, 0));
    EXPECT_EQ(bar.Segment(10), bottom);
    // Names follow the new order from the top, so the same segment is renamed.
    EXPECT_EQ(bottom->objectName(), QStringLiteral("shape11"));

    // A zone may be empty while the others still hold segments.
    bar.SetSecondNum(0);
    bar.SetFirstNum(1);
    ASSERT_EQ(bar.SegmentCount(), 8);
    EXPECT_EQ(Colors(bar), Expected(1, 0, 7, 0));
    EXPECT_EQ(bar.Segment(7)->objectName(), QStringLiteral("shape8"));
}

TEST_F(ProgressBarTest, MeterNeverLosesItsLastSegment)
{
    LProgressBar bar;
    bar.SetFirstNum(0);
    bar.SetSecondNum(0);
    bar.SetThirdNum(0);   // would leave no segment: refused
    bar.SetThirdNum(-2);
    // Both refused calls left the third zone at 3, the negative count too.
    EXPECT_EQ(bar.GetThirdNum(), 3);
    EXPECT_EQ(bar.SegmentCount(), 3);
    bar.SetPosition(100);
    EXPECT_EQ(bar.LitCount(), 3);
}

TEST_F(ProgressBarTest, SegmentGeometryOnResize)
{
    LProgressBar bar;
    MakeMainWindowMeter(bar);
    bar.SetPosition(10);
    bar.show();
    bar.resize(14, 210);
    // Posted resize events are delivered so the segments are laid out before they are read.
    QApplication::sendPostedEvents();
    bar.repaint();
    // Segments are 25 pixels high but their tops are about 210 / 9 ≈ 23.3 apart, so neighbours
    // overlap; the first starts at -1.
    const int tops[] = {-1, 22, 45, 69, 92, 115, 139, 162, 185};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(bar.Segment(k)->geometry(), QRect(0, tops[k], 14, 25)) << "segment " << k;
    }
    EXPECT_EQ(bar.LitCount(), 9);
    bar.hide();
}

TEST_F(ProgressBarTest, ColourChangesRepaintTheirZone)
{
    LProgressBar bar;
    bar.SetPosition(100);
    bar.SetFirstColor(0x101010);           // paints the lit top segment dark
    EXPECT_EQ(bar.Segment(0)->GetColor(), 0x101010u);

    // Moving the position away and back repaints the top segment in its lit colour.
    bar.SetPosition(0);
    bar.SetPosition(100);
    EXPECT_EQ(bar.Segment(0)->GetColor(), 0x0000FFu);
    bar.SetLFirstColor(0x2020FF);          // lit segment takes the new lit colour
    EXPECT_EQ(bar.Segment(0)->GetColor(), 0x2020FFu);
    bar.SetPosition(0);
    EXPECT_EQ(bar.Segment(0)->GetColor(), 0x101010u);

    bar.SetLThirdColor(0x00EE00);          // unlit segments keep their colour
    EXPECT_EQ(bar.Segment(4)->GetColor(), 0x008000u);
    bar.SetPosition(100);
    EXPECT_EQ(bar.Segment(4)->GetColor(), 0x00EE00u);
}

}  // namespace
