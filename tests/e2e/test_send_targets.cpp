// Values of different targets changed in quick succession while the unit is
// slow to answer, against the simulated unit: each change waits behind an
// awaited reply and none takes the place of another target's, so the unit
// ends holding what the editor shows. The locked output displays of the
// Auto work mode change nothing on the way, and a quick second press on a
// handle drags as any press does.
#include "BandE2e.h"

#include "dialogs/FEchoFbEq.h"
#include "dialogs/FExciter.h"

#include <QComboBox>

namespace {

class SendTargetsTest : public BandE2eTest {
protected:
    LUnitControl& Model() { return *main->UnitControl(); }

    // Moves the bars named by `moves` of a window one after the other, at
    // once; each change waits behind the reply the first one awaits.
    template <class Window>
    void MoveAll(Window* w, const std::vector<std::pair<QString, int>>& moves)
    {
        for (const auto& [name, position] : moves) {
            auto* bar = w->template ControlAs<TrackBar>(name);
            ASSERT_NE(bar, nullptr) << name.toStdString();
            bar->SetPosition(position);
        }
        ExpectQueued();
    }
    // The changes really waited behind an awaited reply.
    void ExpectQueued()
    {
        LCommProc* link = main->CommLink();
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->AwaitingReply());
        EXPECT_GE(link->QueuedFrames(), 1u) << "the changes waited behind an awaited reply";
    }
    BSTM EchoFilterShown(int band)
    {
        const QString n = QString::number(band + 1);
        auto* bar = fmEchoFbEq->ControlAs<TrackBar>("isEchoEqFreq" + n);
        auto* list = fmEchoFbEq->ControlAs<QComboBox>("rzcEchoEqType" + n);
        if (!bar || !list)
            return {};
        const int f = bar->Position();
        return {std::uint8_t(band), std::uint8_t(band == 0 ? 1 : 0), std::uint8_t(f & 0xFF), std::uint8_t(f >> 8),
                std::uint8_t(list->currentIndex())};
    }
};

TEST_F(SendTargetsTest, QuickChangesOfManyTargetsAllReachASlowUnit)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    // From here the unit takes 60 to 100 ms over every request.
    sim.SetTurnaround(60, 100);

    // The exciter of microphone 1: its low and its high band in turns.
    WithWindow(
        fmExciter, [&] { QTest::mouseClick(Get<QAbstractButton>("rzsExciterSetupInA"), Qt::LeftButton); },
        [&] {
            EXPECT_EQ(fmExciter->GetChannel(), 0);
            MoveAll(fmExciter, {{"isExciterLowGain", 12},
                                {"isExciterHighGain", 7},
                                {"isExciterLowFreq", 70},
                                {"isExciterHighFreq", 210},
                                {"isExciterLowGain", 14},
                                {"isExciterHighGain", 9}});
        });
    // Two of the echo's feedback filters in turns.
    WithWindow(
        fmEchoFbEq, [&] { fmEchoFbEq->ShowModal(); },
        [&] {
            MoveAll(fmEchoFbEq, {{"isEchoEqFreq1", 40},
                                 {"isEchoEqFreq2", 250},
                                 {"isEchoEqFreq1", 45},
                                 {"isEchoEqFreq2", 240}});
        });
    // The compressors of two outputs in turns.
    Page("rzbMenuOut1");
    for (const auto& [bar, position] : std::vector<std::pair<const char*, int>>{
             {"isCompThresholdOut1", -20}, {"isCompThresholdOut2", -30}, {"isCompThresholdOut1", -25},
             {"isCompThresholdOut2", -35}})
        Get<TrackBar>(bar)->SetPosition(position);
    ExpectQueued();

    // In Auto a drag and a double press on an output display change nothing.
    QTest::mouseClick(Get<LightButton>("vrbHiModeAuto"), Qt::LeftButton);
    ShowPage(3);
    LMyFFTDraw* out = main->EqDisplay(3);
    const LBandParam outBand = Model().GetBand(3, 0);
    std::size_t mark = handed.size();
    const QPoint handle = HandleOf(out, 0);
    Press(out, handle);
    Move(out, handle + QPoint(40, -30));
    Release(out, handle + QPoint(40, -30));
    QTest::mouseDClick(out, Qt::LeftButton, Qt::NoModifier, handle);
    Move(out, handle + QPoint(-40, 30));
    Release(out, handle + QPoint(-40, 30));
    EXPECT_TRUE(HandedWith(CmdCode::PEQ, mark).empty()) << "a locked display sent a band";
    EXPECT_EQ(Model().GetBand(3, 0), outBand);
    EXPECT_EQ(main->ActiveHandle(), -1);

    // Back in Voice, a quick second press on a microphone's handle drags it.
    QTest::mouseClick(Get<LightButton>("vrbHiModeManual"), Qt::LeftButton);
    ShowPage(0);
    LMyFFTDraw* mic = main->EqDisplay(0);
    const QPoint micHandle = HandleOf(mic, 0);
    Press(mic, micHandle);
    Release(mic, micHandle);
    mark = handed.size();
    QTest::mouseDClick(mic, Qt::LeftButton, Qt::NoModifier, micHandle);
    EXPECT_EQ(main->ActiveHandle(), 0);
    const QPoint to = PointOf(mic, 2500.0, 5.0);
    Move(mic, to);
    Release(mic, to);
    const std::vector<Handed> peq = HandedWith(CmdCode::PEQ, mark);
    ASSERT_EQ(peq.size(), 1u) << "the double press dragged the band";
    EXPECT_EQ(peq[0].payload, PeqPayload(0, 0, Model().GetBand(0, 0)));

    // Everything went out: the unit holds the model, and the feedback
    // filters the window shows.
    ASSERT_TRUE(Settle()) << "the link never went quiet";
    ExpectModelHoldsBlock(sim.Block());
    EXPECT_EQ(Model().GetExciterBandFreq(0, false), 70);
    EXPECT_EQ(Model().GetExciterBandFreq(0, true), 210);
    EXPECT_EQ(Get<TrackBar>("isCompThresholdOut1")->Position(), -25);
    for (int band = 0; band < 2; ++band)
        EXPECT_EQ(sim.EchoFeedbackFilter(band), EchoFilterShown(band)) << "feedback filter " << band;
    EXPECT_EQ(Model().GetHiMode(), 1);
    EXPECT_EQ(sim.WireFaults(), 0u);
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
