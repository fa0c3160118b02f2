// The low-cut and high-cut controls against the simulated unit: each
// frequency bar, slope list and bypass button stores the cut record, hands
// its command to the send path and redraws the cut (the bars at the next
// tick, the lists and buttons at once); the wheel never changes a slope.
#include "BandE2e.h"
#include "common/Wheel.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Response of a block at the curve point nearest a frequency.
double At(const PlotBlock& b, double hz)
{
    return b.response[std::size_t(std::lround(FrequencyToCurveIndex(hz)))];
}

bool Flat(const PlotBlock& b)
{
    return std::all_of(b.response.begin(), b.response.end(), [](double v) { return v == 0.0; });
}

}  // namespace

class CutControlsTest : public BandE2eTest {
protected:
    LUnitControl& Model() { return *main->UnitControl(); }
    LBandParam ModelCut(int ch, bool low) { return low ? Model().GetHighPass(ch) : Model().GetLowPass(ch); }
    LBandParam UnitCut(int ch, bool low) const { return low ? UnitLowCut(ch) : UnitHighCut(ch); }
};

TEST_F(CutControlsTest, EachCutControlStoresSendsAndRedraws)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    const struct {
        int ch;
        bool low;
        // Bar positions and the texts they show.
        std::vector<std::pair<int, const char*>> positions;
    } cuts[] = {
        {0, true, {{0, " 19.7Hz"}, {170, "1.00KHz"}, {300, "20.16KHz"}, {40, " 49.6Hz"}}},
        {1, true, {{25, " 35.1Hz"}}},
        {2, true, {{90, " 157.5Hz"}}},
        {5, true, {{140, " 500.0Hz"}, {35, " 44.2Hz"}}},
        {5, false, {{140, " 500.0Hz"}, {110, " 250.0Hz"}}},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(testing::Message() << c.ch << (c.low ? " low cut" : " high cut"));
        ShowPage(c.ch);
        const QString s = ChannelSuffix(c.ch);
        const QString what = c.low ? "LowCut" : "HighCut";
        const std::uint8_t code = c.low ? CmdCode::HIGH_PASS : CmdCode::LOW_PASS;
        auto* bar = Get<TrackBar>("is" + what + "Freq" + s);
        auto* box = Get<QLineEdit>("cvd" + what + "Freq" + s);
        auto* slope = Get<ComboBox>("rzc" + what + "Slop" + s);
        BitmapButton* bypass = c.low ? Get<BitmapButton>("rzbLowCutBypass" + s) : nullptr;
        if (bypass && bypass->IsDown())
            QTest::mouseClick(bypass, Qt::LeftButton);
        const PlotBlock& block = *main->PlotOf(c.ch)->Block(c.low ? 32 : 33);
        auto payload = [&](int position, int kind) {
            return BSTM{std::uint8_t(c.ch), std::uint8_t(position & 0xFF), std::uint8_t(position >> 8),
                        std::uint8_t(kind)};
        };

        // The frequency bar: stored and sent at once, drawn at the tick.
        for (const auto& [position, text] : c.positions) {
            const int kind = slope->currentIndex() + 1;
            const double drawnBefore = block.frequency;
            std::size_t mark = handed.size();
            bar->SetPosition(position);
            EXPECT_EQ(box->text(), text);
            std::vector<Handed> sent = HandedWith(code, mark);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].payload, payload(position, kind));
            EXPECT_EQ(sent[0].append, 0);
            EXPECT_FALSE(sent[0].atOnce);
            EXPECT_EQ(ModelCut(c.ch, c.low), (LBandParam{0, std::uint16_t(position), 0, std::uint8_t(kind)}));
            EXPECT_EQ(block.frequency, drawnBefore) << "drawn at the tick";
            ASSERT_TRUE(DeferredTimersFired());
            EXPECT_NEAR(block.frequency, IndexToFrequency(position), 0.01);
            EXPECT_TRUE(main->EqDisplay(c.ch)->CurveDisplay());
        }
        const int position = bar->Position();
        const double hz = IndexToFrequency(position);

        // The slope list: drawn at once, then stored and sent.
        std::size_t mark = handed.size();
        slope->setCurrentIndex(9);  // "LK -24"
        emit slope->activated(9);
        std::vector<Handed> sent = HandedWith(code, mark);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].payload, payload(position, 10));
        EXPECT_EQ(sent[0].append, 0);
        EXPECT_NEAR(At(block, hz), -6.02, 0.3);
        EXPECT_EQ(ModelCut(c.ch, c.low).type, 10);

        // The wheel over the list changes nothing.
        mark = handed.size();
        Wheel(slope, -1);
        Wheel(slope, 2);
        EXPECT_EQ(slope->currentIndex(), 9);
        EXPECT_EQ(handed.size(), mark);

        if (bypass) {
            // Bypassed: the record goes out with kind 0, always queued, and
            // the cut is flat; the frequency bar keeps sending kind 0.
            mark = handed.size();
            QTest::mouseClick(bypass, Qt::LeftButton);
            ASSERT_TRUE(bypass->IsDown());
            sent = HandedWith(code, mark);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].payload, payload(position, 0));
            EXPECT_EQ(sent[0].append, 1);
            EXPECT_TRUE(Flat(block));
            mark = handed.size();
            bar->SetPosition(position - 1);
            ASSERT_TRUE(DeferredTimersFired());
            sent = HandedWith(code, mark);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].payload, payload(position - 1, 0));
            EXPECT_TRUE(Flat(block));
            EXPECT_NEAR(block.frequency, IndexToFrequency(position - 1), 0.01) << "the handle stays at the frequency";
            // Released, the list's slope comes back.
            mark = handed.size();
            QTest::mouseClick(bypass, Qt::LeftButton);
            ASSERT_FALSE(bypass->IsDown());
            sent = HandedWith(code, mark);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].payload, payload(position - 1, 10));
            EXPECT_EQ(sent[0].append, 1);
            EXPECT_FALSE(Flat(block));
        }
        ASSERT_TRUE(Settle());
        EXPECT_EQ(UnitCut(c.ch, c.low), ModelCut(c.ch, c.low));
    }
}

TEST_F(CutControlsTest, WheelsScrollTheInputEditorsAndNeverChangeABandType)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    ShowPage(0);
    auto* scroll = Get<ScrollBox>("scbPeqInA");
    QScrollBar* bar = scroll->verticalScrollBar();
    bar->setValue(0);
    // One band row per notch, over a row's box too.
    TMyPEQGain* editor = main->EqEditor(0);
    Wheel(editor->FreqEdit(1), -1);
    EXPECT_EQ(bar->value(), 24);
    Wheel(scroll->viewport(), -1);
    EXPECT_EQ(bar->value(), 48);
    Wheel(scroll->viewport(), 1);
    EXPECT_EQ(bar->value(), 24);
    // Over a type list: neither the type nor the scroll position moves.
    const int type = editor->GetTypeValue(2);
    const std::size_t mark = handed.size();
    Wheel(editor->TypeList(2), -1);
    Wheel(editor->TypeList(2), 1);
    EXPECT_EQ(editor->GetTypeValue(2), type);
    EXPECT_EQ(bar->value(), 24);
    EXPECT_EQ(handed.size(), mark);
}
