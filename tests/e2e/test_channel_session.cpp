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

// Space held on a limiter button that has the focus: the step of its click
// moves the focus to the link button (its one step, as the unit sees it),
// and the rest of the held key goes there: its repeats and its release,
// however the window system reports the repeats, press nothing. The unit
// stays linked.
TEST_F(ChannelSessionTest, AKeyHeldOnALimiterButtonStepsOnceAndTheUnitStaysLinked)
{
    ASSERT_NO_FATAL_FAILURE(StartSession());
    struct Key {
        QEvent::Type type;
        bool repeat;  // as the window system flags it
        quint64 time;
    };
    constexpr QEvent::Type press = QEvent::KeyPress;
    constexpr QEvent::Type release = QEvent::KeyRelease;
    const struct {
        const char* name;
        const char* button;
        std::vector<Key> keys;
    } holds[] = {
        {"repeats flagged", "rzbMicLimitAdd",
         {{press, false, 100}, {release, true, 600}, {press, true, 600}, {release, true, 630}, {press, true, 630},
          {release, false, 900}}},
        // X11 repeats as release/press pairs of one time; a pair seen apart
        // comes as a release and a fresh press.
        {"the first repeat taken for a release and a press", "rzbMicLimitAdd",
         {{press, false, 100}, {release, false, 600}, {press, false, 600}, {release, true, 630}, {press, true, 630},
          {release, false, 900}}},
        {"the first repeat taken for a release and a press, effect limiter", "rzsLimitSubBackupOut5",
         {{press, false, 100}, {release, false, 600}, {press, false, 600}, {release, true, 630}, {press, true, 630},
          {release, false, 900}}},
    };
    quint64 base = 100000;
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.name);
        const bool add = QByteArray(hold.button).contains("Add");
        const int channel = QByteArray(hold.button).contains("Mic") ? 0 : 7;
        // Room for the step.
        auto* box = Get<QLineEdit>(channel == 0 ? "cvdMicLimit" : "cvdLimitBackupOut5");
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, add ? "60" : "99");
        QTest::keyClick(box, Qt::Key_Return);
        // Leaving the box applies it again.
        Get<QWidget>(hold.button)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(Settle());
        const int before = main->UnitControl()->GetLimit(std::uint8_t(channel));
        ASSERT_TRUE(add ? before < 100 : before > main->UnitControl()->GetVolPercent(std::uint8_t(channel)));
        sim.ClearReceived();

        for (const Key& k : hold.keys) {
            // Keys go where the keyboard focus is.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QKeyEvent e(k.type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), k.repeat);
            e.setTimestamp(base + k.time);
            QApplication::sendEvent(focus, &e);
        }
        base += 100000;
        EXPECT_TRUE(Get<QWidget>("rzbMenuLink")->hasFocus()) << "the step moved the focus to the link button";
        // A press of the link button would disconnect once its timer ran.
        ASSERT_TRUE(PendingTimersFired());
        EXPECT_TRUE(main->HasLink() && main->IsIdentified()) << "the unit was unlinked";
        EXPECT_FALSE(fmNetwork->isVisible());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(main->UnitControl()->GetLimit(std::uint8_t(channel)), before + (add ? 1 : -1));
        EXPECT_EQ(sim.ReceivedCount(CmdCode::LIMIT), 1u) << "one step";
    }
}

}  // namespace
