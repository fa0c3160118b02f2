// A session on the channel controls against the simulated unit: every
// family moved once, as a user moves it, leaves the unit holding the
// editor's model.
#include "SessionFixture.h"

namespace {

using ChannelSessionTest = SessionTest;

TEST_F(ChannelSessionTest, EveryFamilyMovedOnceLeavesTheUnitHoldingTheModel)
{
    sim.SetReplyDelay(3);
    ASSERT_NO_FATAL_FAILURE(StartSession());

    auto type = [this](const char* box, const char* text) {
        auto* edit = Get<QLineEdit>(box);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    auto move = [this](const char* bar, int position) { Get<TrackBar>(bar)->SetPosition(position); };
    auto click = [this](const char* button) { QTest::mouseClick(Get<QAbstractButton>(button), Qt::LeftButton); };
    const std::vector<std::function<void()>> steps = {
        // Inputs.
        [&] { move("isGainInA", 37); },
        [&] { move("isGainInB", 55); },
        [&] { type("cvdLimitBackupInC", "90"); },
        [&] { move("isGainBackupInC", 45); },
        [&] { click("rzbMicLimitSub"); },
        [&] { move("isMicVol", 33); },
        [&] { click("rzsLimitSubBackupOut5"); },
        [&] { move("isGainBackupOut5", 20); },
        [&] { click("rzbBackupIn2"); },
        [&] { Page("rzbMenuInA"); click("vrbMicB"); },
        [&] { click("rzbInvInB"); },
        [&] { click("rzbFbtLevel4InB"); },
        [&] { click("rzbGateInB"); },
        [&] { click("vrbMicAB"); },
        [&] { click("rzbGateInA"); },
        [&] { Page("rzbMenuInC"); click("rzbGateInC"); },
        [&] { move("isDvdGain", 64); },
        [&] { move("isBgmGain", 12); },
        // Outputs.
        [&] { Page("rzbMenuOut1"); click("rzbGainMuteOut1"); },
        [&] { click("rzbPhaseOut1"); },
        [&] { move("isCompThresholdOut1", -30); },
        [&] {
            auto* bar = Get<TrackBar>("isLDelayOut1");
            bar->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 5; ++i)
                QTest::keyPress(bar, Qt::Key_Up);
            QTest::keyRelease(bar, Qt::Key_Up);
        },
        [&] { move("isRDelayOut1", 300); },
        [&] { move("isMicBalOut1", 80); },
        [&] { move("isEchoBalOut1", 20); },
        [&] { Page("rzbMenuOut2"); move("isDelayOut2", 150); },
        [&] { move("isRvbBalOut2", 70); },
        [&] { Page("rzbMenuOut3"); type("edOut3Agc", "-6.5"); },
        [&] { move("isDelayOut3", 900); },
        [&] { Page("rzbMenuOut4"); move("isLDelayOut4", 11); },
        [&] { move("isRDelayOut4", 12); },
        [&] { Page("rzbMenuGain"); move("isMusicBalBackupOut4", 9); },
        [&] { click("rzbGainMuteBackupOut3"); },
        [&] { click("rzbAllMute"); },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        ASSERT_TRUE(Settle());
    }
    const LUnitControl& model = *main->UnitControl();
    // What the session changed, as the model holds it.
    EXPECT_EQ(model.GetGain(0), 37);
    EXPECT_EQ(model.GetGain(2), 45);
    EXPECT_EQ(model.GetLimit(2), 90);
    EXPECT_EQ(model.GetVolPercent(0), 33);
    EXPECT_EQ(model.GetVolPercent(7), 20);
    EXPECT_EQ(model.GetFbt(1), 4);
    EXPECT_EQ(model.GetMicA(), 1);
    EXPECT_EQ(model.GetDelay(9), 5);
    EXPECT_EQ(model.GetAgc(), 13);
    EXPECT_EQ(model.GetMuteWord() & 0x39, 0x29);
    EXPECT_EQ(model.GetBal(6, 1), 9);
    ExpectModelHoldsBlock(sim.Block());
    EXPECT_EQ(sim.Block()[BlockLayout::MUTE], model.Block()[BlockLayout::MUTE]);
}

}  // namespace
