// Band and cut handles dragged with the mouse on the curve displays,
// against the simulated unit: every move hands one command to the pending
// slot with the pointer's frequency and level inside the handle's limits,
// the deferred redraw puts the handle under the pointer, and the unit ends
// with the model's values. Only handles a display draws are picked, a lost
// release ends the drag at the next move, and a value typed into a band row
// is applied before a press on a display.
#include "BandE2e.h"

#include <QAction>
#include <QDir>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWoofer = 5;

// A block whose handles stand apart where the tests press: band 1 of every
// channel a Peak at +6 dB (microphone 1 at 1 kHz, the woofer at 100 Hz
// and -6 dB), microphone 1's bands 2 and 5 on one spot, its band 16 high
// up, and the cuts at 0 dB at 40 Hz (microphone 1) and 30 Hz / 400 Hz
// (woofer).
BSTM SpreadBlock()
{
    BSTM block = VariedBlock(1);
    const bool a = LayoutA(block);
    for (int ch = 0; ch < 9; ++ch)
        SetBand(block, ch, 0, {180, 170, 20, PEQ_PEAK});
    SetBand(block, kWoofer, 0, {60, 70, 20, PEQ_PEAK});
    SetBand(block, 0, 1, {30, 230, 20, PEQ_PEAK});
    SetBand(block, 0, 4, {30, 230, 20, PEQ_PEAK});
    SetBand(block, 0, 15, {210, 260, 20, PEQ_PEAK});
    SetRecord(block, LUnitControl::LowCutOffset(0, a), {0, std::uint16_t(FrequencyToIndex(40.0)), 0, 3});
    SetRecord(block, LUnitControl::LowCutOffset(kWoofer, a), {0, std::uint16_t(FrequencyToIndex(30.0)), 0, 3});
    SetRecord(block, LUnitControl::BandOffset(kWoofer, BlockLayout::OUT_HIGH_CUT_BAND, a),
              {0, std::uint16_t(FrequencyToIndex(400.0)), 0, 8});
    return block;
}

}  // namespace

class BandDragTest : public BandE2eTest {
protected:
    LUnitControl& Model() { return *main->UnitControl(); }

    // Pixels of one 1/30-octave step on a display.
    static double StepPixels(const LMyFFTDraw* d)
    {
        return d->ScreenX(FrequencyToCurveIndex(IndexToFrequency(171))) - d->ScreenX(FrequencyToCurveIndex(1000.0));
    }
};

TEST_F(BandDragTest, ABandFollowsThePointerWithinItsLimits)
{
    ASSERT_NO_FATAL_FAILURE(Connect(SpreadBlock()));
    const struct {
        int ch;
        double hz;       // where the pointer goes inside the plot
        double db;
        int topFreq;     // the highest frequency index a drag reaches
    } cases[] = {{0, 2500.0, 5.3, 300}, {kWoofer, 150.0, -4.6, 118}, {8, 300.0, -9.0, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ch);
        ShowPage(c.ch);
        LMyFFTDraw* d = main->EqDisplay(c.ch);
        const QRect page = d->PlotPage().ScreenRect();
        Press(d, HandleOf(d, 0));
        ASSERT_EQ(main->ActiveHandle(), 0);
        EXPECT_EQ(main->SelectedBand(c.ch), 0);
        EXPECT_TRUE(Get<BitmapButton>("rzbEq1" + ChannelSuffix(c.ch))->IsDown());
        if (c.ch == 8) {
            EXPECT_TRUE(Get<BitmapButton>("rzbEqSelRvb")->IsDown()) << "the reverb editor comes forward";
        }

        // Inside the plot the handle lands under the pointer at the tick.
        const QPoint inside = PointOf(d, c.hz, c.db);
        const LBandParam before = Model().GetBand(c.ch, 0);
        std::size_t mark = handed.size();
        Move(d, inside);
        std::vector<Handed> peq = HandedWith(CmdCode::PEQ, mark);
        ASSERT_EQ(peq.size(), 1u);
        const LBandParam moved = Model().GetBand(c.ch, 0);
        EXPECT_EQ(peq[0].payload, PeqPayload(c.ch, 0, moved));
        EXPECT_EQ(peq[0].append, 0);
        EXPECT_FALSE(peq[0].atOnce);
        EXPECT_EQ(moved.q, before.q);
        EXPECT_EQ(moved.type, before.type);
        EXPECT_NEAR(moved.freq, FrequencyToIndex(c.hz), 1);
        EXPECT_NEAR(moved.gain, 120 + c.db * 10, 2);
        ASSERT_TRUE(DeferredTimersFired());
        const QPoint at = HandleOf(d, 0);
        EXPECT_LE(std::abs(at.x() - inside.x()), StepPixels(d) / 2 + 1);
        EXPECT_LE(std::abs(at.y() - inside.y()), 1);
        EXPECT_NEAR(main->PlotOf(c.ch)->Block(0)->frequency, IndexToFrequency(moved.freq), 0.01);
        EXPECT_DOUBLE_EQ(main->PlotOf(c.ch)->Block(0)->gain, IndexToGain(moved.gain));
        // The selected band's read-out and fill are on the display, its
        // values in the selected-band controls.
        EXPECT_TRUE(d->CurveDisplay());
        const QString gainText = QString::asprintf("%4.1fdB", IndexToGain(moved.gain));
        EXPECT_TRUE(std::any_of(d->OverlayTexts().begin(), d->OverlayTexts().end(),
                                [&](const auto& t) { return t.text == gainText; }))
            << gainText.toStdString();
        EXPECT_EQ(Get<TrackBar>("isEqGain" + ChannelSuffix(c.ch))->Position(), moved.gain);

        // Beyond the plot: +-12 dB and the ends of the frequency range.
        const struct {
            QPoint to;
            int freq;  // -1: as the pointer says
            int gain;
        } limits[] = {
            {QPoint(inside.x(), page.top() - 60), -1, 240},
            {QPoint(inside.x(), page.bottom() + 60), -1, 0},
            {QPoint(page.left() - 300, inside.y()), 0, -1},
            {QPoint(page.right() + 600, inside.y()), c.topFreq, -1},
        };
        for (const auto& l : limits) {
            mark = handed.size();
            Move(d, l.to);
            peq = HandedWith(CmdCode::PEQ, mark);
            ASSERT_EQ(peq.size(), 1u);
            const LBandParam r = Model().GetBand(c.ch, 0);
            EXPECT_EQ(peq[0].payload, PeqPayload(c.ch, 0, r));
            if (l.freq >= 0) {
                EXPECT_EQ(r.freq, l.freq);
            }
            if (l.gain >= 0) {
                EXPECT_EQ(r.gain, l.gain);
            }
        }
        Release(d, page.center());
        EXPECT_EQ(main->ActiveHandle(), -1);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(UnitBand(c.ch, 0), Model().GetBand(c.ch, 0));
    }
}

TEST_F(BandDragTest, ACutFollowsThePointerWithinItsLimits)
{
    ASSERT_NO_FATAL_FAILURE(Connect(SpreadBlock()));
    const struct {
        int ch;
        bool low;
        int top;  // 20 kHz, or 500 Hz on the woofer
    } cases[] = {{0, true, 300}, {kWoofer, true, 140}, {kWoofer, false, 140}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ch << (c.low ? " low cut" : " high cut"));
        ShowPage(c.ch);
        LMyFFTDraw* d = main->EqDisplay(c.ch);
        const QRect page = d->PlotPage().ScreenRect();
        const QString s = ChannelSuffix(c.ch);
        const QString what = c.low ? "LowCut" : "HighCut";
        const std::uint8_t code = c.low ? CmdCode::HIGH_PASS : CmdCode::LOW_PASS;
        auto* box = Get<QLineEdit>("cvd" + what + "Freq" + s);
        auto* bar = Get<TrackBar>("is" + what + "Freq" + s);
        const int slope = (c.low ? Model().GetHighPass(c.ch) : Model().GetLowPass(c.ch)).type;
        const int selected = main->SelectedBand(c.ch);
        Press(d, HandleOf(d, c.low ? 32 : 33));
        ASSERT_EQ(main->ActiveHandle(), c.low ? 32 : 33);
        EXPECT_EQ(main->SelectedBand(c.ch), selected) << "a cut selects no band";

        const QPoint inside = PointOf(d, c.low ? 100.0 : 200.0, 4.0);
        std::size_t mark = handed.size();
        Move(d, inside);
        std::vector<Handed> cut = HandedWith(code, mark);
        ASSERT_EQ(cut.size(), 1u);
        const int at = bar->Position();
        EXPECT_NEAR(at, FrequencyToIndex(c.low ? 100.0 : 200.0), 1);
        EXPECT_EQ(cut[0].payload, (BSTM{std::uint8_t(c.ch), std::uint8_t(at & 0xFF), std::uint8_t(at >> 8),
                                        std::uint8_t(slope)}));
        EXPECT_EQ(cut[0].append, 0);
        EXPECT_EQ(box->text(), CutFrequencyText(at));
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(0, 0x80, 0)) << "green while dragged";
        const LBandParam rec = c.low ? Model().GetHighPass(c.ch) : Model().GetLowPass(c.ch);
        EXPECT_EQ(rec, (LBandParam{0, std::uint16_t(at), 0, std::uint8_t(slope)}));
        ASSERT_TRUE(DeferredTimersFired());
        const int block = c.low ? 32 : 33;
        EXPECT_NEAR(main->PlotOf(c.ch)->Block(block)->frequency, IndexToFrequency(at), 0.01);
        EXPECT_LE(std::abs(HandleOf(d, block).x() - inside.x()), StepPixels(d) / 2 + 1);
        EXPECT_EQ(HandleOf(d, block).y(), page.top() + int(d->ScreenY(0.0))) << "a cut stands at 0 dB";
        EXPECT_TRUE(d->CurveDisplay());
        // Up and down changes no frequency and sends nothing.
        mark = handed.size();
        Move(d, inside + QPoint(0, 40));
        EXPECT_TRUE(HandedWith(code, mark).empty());
        // The ends of its range.
        for (const auto& [x, index] : {std::pair{page.left() - 300, 0}, std::pair{page.right() + 600, c.top}}) {
            mark = handed.size();
            Move(d, QPoint(x, inside.y()));
            ASSERT_EQ(HandedWith(code, mark).size(), 1u);
            EXPECT_EQ(bar->Position(), index);
            EXPECT_EQ((c.low ? Model().GetHighPass(c.ch) : Model().GetLowPass(c.ch)).freq, index);
        }
        Release(d, page.center());
        EXPECT_EQ(main->ActiveHandle(), -1);
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::black));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(c.low ? UnitLowCut(c.ch) : UnitHighCut(c.ch), c.low ? Model().GetHighPass(c.ch) : Model().GetLowPass(c.ch));
    }
}

TEST_F(BandDragTest, OnlyTheHandlesADisplayDrawsArePicked)
{
    ASSERT_NO_FATAL_FAILURE(Connect(SpreadBlock()));
    auto expectNothingPicked = [this](LMyFFTDraw* d, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const std::size_t mark = handed.size();
        Press(d, at, button);
        EXPECT_EQ(main->ActiveHandle(), -1);
        Move(d, at + QPoint(40, -30), Qt::MouseButtons(button));
        Release(d, at + QPoint(40, -30), button);
        EXPECT_TRUE(HandedWith(CmdCode::PEQ, mark).empty());
        EXPECT_TRUE(HandedWith(CmdCode::HIGH_PASS, mark).empty());
    };
    // Handles a display never drew: wherever the display keeps them (the
    // left end of the 0 dB line, or beyond the plot's left edge), they are
    // never picked.
    ShowPage(3);
    LMyFFTDraw* out1 = main->EqDisplay(3);
    const QRect page = out1->PlotPage().ScreenRect();
    expectNothingPicked(out1, QPoint(page.left(), page.top() + int(out1->ScreenY(0.0))));
    for (int i = BandCount(3); i < 36; ++i)
        expectNothingPicked(out1, HandleOf(out1, i));
    // A right-button press picks nothing, even on a handle.
    expectNothingPicked(out1, HandleOf(out1, 0), Qt::RightButton);
    // The gain views draw no handle and never edit a band: not where they
    // keep their handles, nor at the places of microphone 1's handles.
    const std::string before = Model().ToImage();
    ShowPage(0);
    std::vector<QPoint> spots;
    for (int b = 0; b < 20; ++b)
        spots.push_back(HandleOf(main->EqDisplay(0), b));
    spots.push_back(HandleOf(main->EqDisplay(0), 32));
    QTest::mouseClick(Get<BitmapButton>("rzbMenuGain"), Qt::LeftButton);
    auto* view = Get<LMyFFTDraw>("fftGainInA");
    for (int i = 0; i < 36; ++i)
        spots.push_back(HandleOf(view, i));
    const QRect viewPage = view->PlotPage().ScreenRect();
    spots.push_back(QPoint(viewPage.left(), viewPage.top() + int(view->ScreenY(0.0))));
    for (const QPoint& p : spots)
        expectNothingPicked(view, p);
    EXPECT_EQ(Model().ToImage(), before);

    // Hovering shows the cross over a handle only; a press picks in a
    // wider window than the hover on a screen of 96 pixels per inch.
    ShowPage(0);
    LMyFFTDraw* d = main->EqDisplay(0);
    const QPoint h = HandleOf(d, 0);
    const std::size_t mark = handed.size();
    Move(d, h + QPoint(2, 0), Qt::NoButton);
    EXPECT_EQ(d->cursor().shape(), Qt::CrossCursor);
    Move(d, h + QPoint(4, 0), Qt::NoButton);
    EXPECT_EQ(d->cursor().shape(), main->Canvas()->logicalDpiX() == 96 ? Qt::ArrowCursor : Qt::CrossCursor);
    Move(d, h + QPoint(0, 60), Qt::NoButton);
    EXPECT_EQ(d->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(HandedWith(CmdCode::PEQ, mark).empty()) << "hovering sends nothing";
    Press(d, h + QPoint(4, 0));
    EXPECT_EQ(main->ActiveHandle(), 0);
    Release(d, h + QPoint(4, 0));
}

TEST_F(BandDragTest, OverlappingHandlesLeaveTheLowestBandAndRowsComeIntoSight)
{
    ASSERT_NO_FATAL_FAILURE(Connect(SpreadBlock()));
    ShowPage(0);
    LMyFFTDraw* d = main->EqDisplay(0);
    auto* scroll = Get<ScrollBox>("scbPeqInA");
    // Bands 2 and 5 stand on one spot: both are selected in turn, band 2 last.
    ASSERT_EQ(HandleOf(d, 1), HandleOf(d, 4));
    Press(d, HandleOf(d, 1));
    EXPECT_EQ(main->ActiveHandle(), 1);
    EXPECT_EQ(main->SelectedBand(0), 1);
    EXPECT_TRUE(Get<BitmapButton>("rzbEq2InA")->IsDown());
    const std::size_t mark = handed.size();
    Move(d, HandleOf(d, 1) + QPoint(30, -20));
    const std::vector<Handed> peq = HandedWith(CmdCode::PEQ, mark);
    ASSERT_EQ(peq.size(), 1u);
    EXPECT_EQ(peq[0].payload[1], 1);
    Release(d, HandleOf(d, 1));
    // Band 16's row is out of sight until its handle is pressed.
    scroll->verticalScrollBar()->setValue(0);
    auto* row = Get<BitmapButton>("rzbEq16InA");
    const auto rowInSight = [&] {
        const int top = row->y() - scroll->verticalScrollBar()->value();
        return top >= 0 && top + row->height() <= scroll->viewport()->height();
    };
    ASSERT_FALSE(rowInSight());
    Press(d, HandleOf(d, 15));
    EXPECT_EQ(main->SelectedBand(0), 15);
    EXPECT_TRUE(rowInSight());
    Release(d, HandleOf(d, 15));
}

TEST_F(BandDragTest, ALostReleaseEndsTheDragAtTheNextMove)
{
    ASSERT_NO_FATAL_FAILURE(Connect(SpreadBlock()));
    ShowPage(0);
    LMyFFTDraw* d = main->EqDisplay(0);
    for (const int handle : {0, 32}) {
        SCOPED_TRACE(handle);
        Press(d, HandleOf(d, handle));
        ASSERT_EQ(main->ActiveHandle(), handle);
        Move(d, HandleOf(d, handle) + QPoint(25, -15));
        // The release never comes (a window opened mid-drag): the next move
        // arrives without the button held. It ends the drag and sends nothing.
        std::size_t mark = handed.size();
        Move(d, HandleOf(d, handle) + QPoint(60, 30), Qt::NoButton);
        EXPECT_EQ(main->ActiveHandle(), -1);
        EXPECT_EQ(Get<QLineEdit>("cvdLowCutFreqInA")->palette().color(QPalette::Text), QColor(Qt::black));
        for (int x = 0; x < 5; ++x)
            Move(d, HandleOf(d, handle) + QPoint(70 + 10 * x, -40), Qt::NoButton);
        ASSERT_TRUE(DeferredTimersFired());
        EXPECT_EQ(handed.size(), mark) << "no later hover sends anything";
        // A band row edit afterwards is stored and sent.
        mark = handed.size();
        TypeInto(main->EqEditor(0)->GainEdit(6), "-2.5");
        const std::vector<Handed> peq = HandedWith(CmdCode::PEQ, mark);
        ASSERT_FALSE(peq.empty());
        EXPECT_EQ(peq.back().payload, PeqPayload(0, 6, Model().GetBand(0, 6)));
        EXPECT_EQ(Model().GetBand(0, 6).gain, 95);
        // The platform's own record of the button ends too.
        Release(d, HandleOf(d, handle));
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(UnitBand(0, 6), Model().GetBand(0, 6));
}

// A quick second press on a handle comes from the platform as a double
// click in place of the press: it picks the handle and drags it as any
// press does, a band handle and a cut handle alike.
TEST_F(BandDragTest, AQuickSecondPressDragsAsAnyPress)
{
    ASSERT_NO_FATAL_FAILURE(Connect(SpreadBlock()));
    ShowPage(0);
    LMyFFTDraw* d = main->EqDisplay(0);
    for (const int handle : {1, 32}) {
        SCOPED_TRACE(handle);
        const QPoint at = HandleOf(d, handle);
        Press(d, at);
        Release(d, at);
        ASSERT_EQ(main->ActiveHandle(), -1);
        const std::size_t mark = handed.size();
        QTest::mouseDClick(d, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(main->ActiveHandle(), handle);
        const QPoint to = PointOf(d, handle == 32 ? 80.0 : 3000.0, 4.0);
        Move(d, to);
        Release(d, to);
        EXPECT_EQ(main->ActiveHandle(), -1);
        ASSERT_TRUE(Settle());
        if (handle == 32) {
            const std::vector<Handed> cut = HandedWith(CmdCode::HIGH_PASS, mark);
            ASSERT_FALSE(cut.empty()) << "the dragged low cut was sent";
            const LBandParam low = Model().GetHighPass(0);
            EXPECT_EQ(cut.back().payload, (BSTM{0, std::uint8_t(low.freq & 0xFF), std::uint8_t(low.freq >> 8), low.type}));
            // Within a step of the pointer's pixel.
            EXPECT_NEAR(low.freq, FrequencyToIndex(80.0), 1);
            EXPECT_EQ(UnitLowCut(0), Model().GetHighPass(0));
        } else {
            const std::vector<Handed> peq = HandedWith(CmdCode::PEQ, mark);
            ASSERT_EQ(peq.size(), 1u) << "the dragged band was sent";
            EXPECT_EQ(peq[0].payload, PeqPayload(0, 1, Model().GetBand(0, 1)));
            EXPECT_NEAR(Model().GetBand(0, 1).freq, FrequencyToIndex(3000.0), 1);
            EXPECT_EQ(UnitBand(0, 1), Model().GetBand(0, 1));
        }
    }
}

TEST_F(BandDragTest, AValueTypedIntoARowIsAppliedBeforeAPressOnTheDisplay)
{
    ASSERT_NO_FATAL_FAILURE(Connect(SpreadBlock()));
    ShowPage(0);
    LMyFFTDraw* d = main->EqDisplay(0);
    QLineEdit* gain = main->EqEditor(0)->GainEdit(7);
    gain->setFocus(Qt::MouseFocusReason);
    gain->selectAll();
    QTest::keyClicks(gain, "4.5");
    const std::size_t mark = handed.size();
    Press(d, HandleOf(d, 0));
    const std::vector<Handed> peq = HandedWith(CmdCode::PEQ, mark);
    ASSERT_EQ(peq.size(), 1u);
    EXPECT_EQ(peq[0].payload[1], 7);
    EXPECT_EQ(Model().GetBand(0, 7).gain, 165);
    // The press then picks its handle as usual.
    EXPECT_EQ(main->ActiveHandle(), 0);
    EXPECT_EQ(main->SelectedBand(0), 0);
    Release(d, HandleOf(d, 0));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(UnitBand(0, 7).gain, 165);
}

// Pictures of a band being dragged, with its fill and read-out, in both
// languages, for a person to look at; written only when QE_SCREENSHOT_DIR
// names a folder.
TEST_F(BandDragTest, PicturesOfABandBeingDragged)
{
    const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QE_SCREENSHOT_DIR to write the pictures";
    ASSERT_NO_FATAL_FAILURE(Connect(SpreadBlock()));
    const struct {
        int ch;
        int handle;
        double hz;
        double db;
        const char* name;
    } drags[] = {{0, 0, 2500.0, 7.5, "mic"}, {kWoofer, 0, 120.0, -5.0, "woofer"}, {kWoofer, 32, 60.0, 0.0, "woofer-cut"}};
    for (const char* language : {"ChineseSimplified", "English"}) {
        main->Find<QAction>(language)->trigger();
        for (const auto& g : drags) {
            ShowPage(g.ch);
            LMyFFTDraw* d = main->EqDisplay(g.ch);
            Press(d, HandleOf(d, g.handle));
            Move(d, PointOf(d, g.hz * 0.8, g.db));
            Move(d, PointOf(d, g.hz, g.db));
            ASSERT_TRUE(DeferredTimersFired());
            const QString file = QString("band-drag-%1-%2.png").arg(language, g.name);
            EXPECT_TRUE(main->grab().save(QDir(dir).filePath(file))) << file.toStdString();
            Release(d, PointOf(d, g.hz, g.db));
        }
    }
}
