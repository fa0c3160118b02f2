// A session on the channel controls against the simulated unit: every
// family moved once, as a user moves it, leaves the unit holding the
// editor's model; keys, as the window system reports them, step and send
// as often as the user struck them.
#include "SessionFixture.h"
#include "common/Wheel.h"
#include "common/X11Keys.h"

#include <QSignalSpy>

#include <algorithm>
#include <optional>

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

// Sends a key where the keyboard focus is, stamped from `base`.
void SendKey(const KeyStroke& k, Qt::Key code, quint64 base)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    SendKeyStroke(focus, k, code, base);
}

// Taps of Space on a stepping button that has the focus, short or held,
// however the window system reports them: every tap steps once, as the
// unit sees it, and none reaches another control. The focus stays on the
// button (on the link button, the next tap would unlink the unit).
TEST_F(ChannelSessionTest, EveryTapOfSpaceOnAFocusedStepButtonStepsOnceAndTheUnitStaysLinked)
{
    ASSERT_NO_FATAL_FAILURE(StartSession());
    const struct {
        const char* name;
        const char* button;
        std::vector<KeyStroke> keys;
        int taps;
    } rows[] = {
        {"two short taps", "rzbMicLimitAdd", {{kPress, false, 100}, {kRelease, false, 180}, {kPress, false, 400},
                                              {kRelease, false, 470}}, 2},
        {"a hold, its repeats seen together, then a tap", "rzbMicLimitSub",
         {{kPress, false, 100}, {kRelease, true, 600}, {kPress, true, 600}, {kRelease, true, 630}, {kPress, true, 630},
          {kRelease, false, 900}, {kPress, false, 1200}, {kRelease, false, 1270}}, 2},
        {"a hold, its first repeat seen apart, then a tap", "rzsLimitSubBackupOut5",
         {{kPress, false, 100}, {kRelease, false, 600}, {kPress, false, 600}, {kRelease, true, 630}, {kPress, true, 630},
          {kRelease, false, 900}, {kPress, false, 1200}, {kRelease, false, 1270}}, 2},
        {"a hold, its repeats seen apart with halves a millisecond apart", "rzsLimitAddBackupInC",
         {{kPress, false, 100}, {kRelease, false, 600}, {kPress, false, 601}, {kRelease, false, 630},
          {kPress, false, 630}, {kRelease, false, 660}, {kPress, false, 661}, {kRelease, false, 900}}, 1},
        {"two taps on the key shift", "rzsKeyShiftAddInC",
         {{kPress, false, 100}, {kRelease, false, 180}, {kPress, false, 400}, {kRelease, false, 470}}, 2},
    };
    LUnitControl& model = *main->UnitControl();
    quint64 base = 100000;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray name(row.button);
        const bool add = name.contains("Add");
        const bool keyShift = name.contains("KeyShift");
        const int channel = name.contains("Mic") ? 0 : name.contains("InC") ? 2 : 7;
        const std::uint8_t code = keyShift ? CmdCode::KEYSHIFT : CmdCode::LIMIT;
        auto value = [&] { return keyShift ? int(model.GetKeyShift()) : int(model.GetLimit(std::uint8_t(channel))); };
        Page(keyShift ? "rzbMenuInC" : "rzbMenuGain");
        if (!keyShift) {
            // Room for the steps; leaving the box applies it again.
            auto* box = Get<QLineEdit>(channel == 0 ? "cvdMicLimit" : channel == 2 ? "cvdLimitBackupInC"
                                                                                    : "cvdLimitBackupOut5");
            box->setFocus(Qt::MouseFocusReason);
            box->selectAll();
            QTest::keyClicks(box, add ? "60" : "99");
            QTest::keyClick(box, Qt::Key_Return);
        }
        auto* button = Get<QAbstractButton>(row.button);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        ASSERT_TRUE(Settle());
        const int before = value();
        const int after = before + (add ? row.taps : -row.taps);
        ASSERT_TRUE(keyShift ? after >= 0 && after <= 10
                             : after <= 100 && after >= int(channel == 2 ? model.GetGain(2)
                                                                         : model.GetVolPercent(std::uint8_t(channel))));
        QSignalSpy linkPressed(Get<QAbstractButton>("rzbMenuLink"), &QAbstractButton::pressed);
        sim.ClearReceived();

        for (const KeyStroke& k : row.keys)
            ASSERT_NO_FATAL_FAILURE(SendKey(k, Qt::Key_Space, base));
        base += 100000;
        EXPECT_TRUE(button->hasFocus()) << "the focus left the button";
        EXPECT_EQ(linkPressed.count(), 0) << "a tap pressed the link button";
        // A press of the link button would disconnect once its timer ran.
        ASSERT_TRUE(PendingTimersFired());
        EXPECT_TRUE(main->HasLink() && main->IsIdentified()) << "the unit was unlinked";
        EXPECT_FALSE(fmNetwork->isVisible());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(value(), after);
        EXPECT_EQ(sim.ReceivedCount(code), std::size_t(row.taps)) << "one step a tap";
    }
    ExpectModelHoldsBlock(sim.Block());
}

// An arrow key held on a delay bar, however the window system reports its
// repeats, sends nothing while it is held and the bar's position once, on
// its real release; struck again, it sends again.
TEST_F(ChannelSessionTest, AnArrowKeyHeldOnADelayBarSendsOnceOnItsRealRelease)
{
    ASSERT_NO_FATAL_FAILURE(StartSession());
    const struct {
        const char* name;
        const char* page;
        const char* bar;
        int id;
        std::vector<KeyStroke> hold;  // from the first press to the last repeat
    } rows[] = {
        {"the first repeat seen apart", "rzbMenuOut3", "isDelayOut3", 5,
         {{kPress, false, 100}, {kRelease, false, 600}, {kPress, false, 600}, {kRelease, true, 630}, {kPress, true, 630}}},
        {"a later repeat seen apart, its halves a millisecond apart", "rzbMenuOut1", "isLDelayOut1", 9,
         {{kPress, false, 100}, {kRelease, true, 600}, {kPress, true, 600}, {kRelease, false, 630}, {kPress, false, 631},
          {kRelease, true, 660}, {kPress, true, 660}}},
        {"every repeat seen apart", "rzbMenuOut4", "isRDelayOut4", 12,
         {{kPress, false, 100}, {kRelease, false, 600}, {kPress, false, 600}, {kRelease, false, 630},
          {kPress, false, 630}, {kRelease, false, 660}, {kPress, false, 660}}},
    };
    quint64 base = 100000;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Page(row.page);
        auto* bar = Get<TrackBar>(row.bar);
        bar->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(bar->hasFocus());
        ASSERT_TRUE(Settle());
        sim.ClearReceived();
        auto unitHolds = [&] {
            const BSTM block = sim.Block();
            const std::size_t at = BlockLayout::DelayOffset(row.id);
            return block[at] | block[at + 1] << 8;
        };
        const int start = bar->Position();

        for (const KeyStroke& k : row.hold)
            ASSERT_NO_FATAL_FAILURE(SendKey(k, Qt::Key_Up, base));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(sim.ReceivedCount(CmdCode::DELAY), 0u) << "sent while the key was held";
        EXPECT_GT(bar->Position(), start + 2);

        ASSERT_NO_FATAL_FAILURE(SendKey({kRelease, false, 900}, Qt::Key_Up, base));
        EXPECT_TRUE(WaitFor([&] { return sim.ReceivedCount(CmdCode::DELAY) >= 1; })) << "never sent";
        ASSERT_TRUE(Settle());
        EXPECT_EQ(sim.ReceivedCount(CmdCode::DELAY), 1u);
        EXPECT_EQ(unitHolds(), bar->Position());

        for (const KeyStroke& k : {KeyStroke{kPress, false, 1300}, KeyStroke{kRelease, false, 1360}})
            ASSERT_NO_FATAL_FAILURE(SendKey(k, Qt::Key_Up, base));
        EXPECT_TRUE(WaitFor([&] { return sim.ReceivedCount(CmdCode::DELAY) >= 2; })) << "the tap never sent";
        ASSERT_TRUE(Settle());
        EXPECT_EQ(sim.ReceivedCount(CmdCode::DELAY), 2u);
        EXPECT_EQ(unitHolds(), bar->Position());
        base += 100000;
    }
    ExpectModelHoldsBlock(sim.Block());
}

// A bar that stores and sends only when the key or mouse button moving it
// comes up, and how the unit and the model tell its value.
struct ReleaseBar {
    const char* name;
    std::uint8_t code;
    int id;  // the payload's first byte names the delay; -1: no id
    int at;  // where the value stands in the payload
    bool word;
    std::function<int(const LUnitControl&)> model;

    std::optional<int> SentIn(const BSTM& frame) const
    {
        const LCmd cmd(frame, 1);
        const BSTM p = cmd.GetPayload();
        if (cmd.GetCode() != code || p.size() < std::size_t(at + (word ? 2 : 1)) || (id >= 0 && p[0] != id))
            return std::nullopt;
        return word ? p[std::size_t(at)] | p[std::size_t(at) + 1] << 8 : int(p[std::size_t(at)]);
    }
};

ReleaseBar OutputDelay(const char* name, int id)
{
    return {name, CmdCode::DELAY, id, 1, true, [id](const LUnitControl& m) { return int(m.GetDelay(id)); }};
}
ReleaseBar EchoBar(const char* name, std::uint8_t code, int at, EchoWord w)
{
    return {name, code, -1, at, true, [w](const LUnitControl& m) { return int(m.GetEchoWords()[std::size_t(w)]); }};
}

// A bar held by a key or the mouse, or let go a moment ago while its key's
// release still waits to count, holds back its own sends only: a wheel turn
// on another such bar meanwhile is stored and sent at once, and the held bar
// sends once, when it is let go. A click or a key on the other bar takes the
// focus first, which lets the held bar go: each of the two then sends once.
TEST_F(ChannelSessionTest, AHeldBarHoldsBackOnlyItsOwnSends)
{
    ASSERT_NO_FATAL_FAILURE(StartSession());
    const ReleaseBar l1 = OutputDelay("isLDelayOut1", 9), r1 = OutputDelay("isRDelayOut1", 10);
    const ReleaseBar l4 = OutputDelay("isLDelayOut4", 11), r4 = OutputDelay("isRDelayOut4", 12);
    const ReleaseBar echoDelay = EchoBar("isEchoDelay", CmdCode::ECHO, 2, ECHO_DELAY);
    const ReleaseBar echoPreDelay = EchoBar("isEchoPreDelay", CmdCode::ECHO, 0, ECHO_PREDELAY);
    const ReleaseBar echoDelay2 = EchoBar("isEchoDelay2", CmdCode::ECHO2, 0, ECHO_DELAY2);
    const ReleaseBar rvbPreDelay = {"isRvbPreDelay", CmdCode::RVB_PREDLY, -1, 0, false,
                                    [](const LUnitControl& m) { return int(m.GetRvbWord(RVB_PREDELAY)); }};
    enum class Hold { KeyDown, KeyUpWaiting, MouseDown };
    const char* const holdNames[] = {"a key", "a key just let go", "the mouse"};
    // How the other bar is moved. The mouse that holds a bar cannot move
    // another, and keys reach the bar with the focus.
    enum class Move { Wheel, Click, Key };
    const char* const moveNames[] = {"the wheel", "a click", "a key"};
    const std::pair<Hold, Move> ways[] = {
        {Hold::KeyDown, Move::Wheel},  {Hold::KeyUpWaiting, Move::Wheel}, {Hold::MouseDown, Move::Wheel},
        {Hold::KeyDown, Move::Click},  {Hold::KeyUpWaiting, Move::Click}, {Hold::KeyUpWaiting, Move::Key},
    };
    const struct {
        const char* page;
        const ReleaseBar& held;
        const ReleaseBar& other;
    } pairs[] = {
        {"rzbMenuOut1", l1, r1},
        {"rzbMenuOut1", r1, l1},
        {"rzbMenuOut4", r4, l4},
        {"rzbMenuOut5", echoDelay, rvbPreDelay},
        {"rzbMenuOut5", rvbPreDelay, echoPreDelay},
        {"rzbMenuOut5", echoPreDelay, echoDelay2},
        {"rzbMenuOut5", echoDelay2, rvbPreDelay},
    };
    // The second echo delay shows in stereo only.
    Page("rzbMenuOut5");
    if (!Get<BitmapButton>("rzbEchoStereo")->IsDown())
        QTest::mouseClick(Get<QAbstractButton>("rzbEchoStereo"), Qt::LeftButton);
    ASSERT_TRUE(Settle());

    const LUnitControl& model = *main->UnitControl();
    // A point on a bar's groove at a fraction of its length from the bottom.
    const auto at = [](TrackBar* bar, double f) {
        return QPoint(bar->width() / 2, int((1.0 - f) * (bar->height() - 1)));
    };
    quint64 base = 100000;
    for (const auto& pair : pairs)
        for (const auto& [hold, move] : ways) {
            SCOPED_TRACE(std::string(pair.held.name) + " held by " + holdNames[int(hold)] + ", " + pair.other.name +
                         " moved by " + moveNames[int(move)]);
            Page(pair.page);
            auto* held = Get<TrackBar>(pair.held.name);
            auto* other = Get<TrackBar>(pair.other.name);
            ASSERT_TRUE(held && other && held->isVisible() && other->isVisible());
            held->setFocus(Qt::TabFocusReason);
            held->SetPosition(held->minimum());
            other->SetPosition((other->minimum() + other->maximum()) / 2);
            ASSERT_TRUE(Settle());
            sim.ClearReceived();
            // Which of the two bars each frame the unit took was for, with
            // the value it carried.
            using Sends = std::vector<std::pair<std::string, int>>;
            auto sent = [&] {
                Sends out;
                for (const BSTM& f : sim.Received())
                    for (const ReleaseBar* b : {&pair.held, &pair.other})
                        if (const auto v = b->SentIn(f))
                            out.emplace_back(b->name, *v);
                return out;
            };

            if (hold == Hold::MouseDown) {
                QTest::mousePress(held, Qt::LeftButton, Qt::NoModifier, at(held, 0.0));
                const QPoint half = at(held, 0.5);
                QMouseEvent move(QEvent::MouseMove, half, held->mapToGlobal(half), Qt::NoButton, Qt::LeftButton,
                                 Qt::NoModifier);
                QCoreApplication::sendEvent(held, &move);
            } else {
                ASSERT_NO_FATAL_FAILURE(SendKey({kPress, false, 100}, Qt::Key_Up, base));
                // Its release waits for a press that would make it half of
                // a repeat; nothing runs the event loop until the wheel has
                // turned, so the wait cannot end before.
                if (hold == Hold::KeyUpWaiting) {
                    ASSERT_NO_FATAL_FAILURE(SendKey({kRelease, false, 180}, Qt::Key_Up, base));
                }
            }
            ASSERT_NE(held->Position(), held->minimum());
            const int before = other->Position();
            int moved = before;
            if (move == Move::Wheel) {
                Wheel(other, 1);
                moved = other->Position();
                ASSERT_NE(moved, before);
                EXPECT_EQ(pair.other.model(model), moved) << "the model missed the turn";
                if (hold != Hold::KeyUpWaiting) {
                    // Still held: the turn has reached the unit, the held bar sent nothing.
                    ASSERT_TRUE(Settle());
                    EXPECT_EQ(sent(), (Sends{{pair.other.name, moved}}));
                    if (hold == Hold::MouseDown) {
                        QTest::mouseRelease(held, Qt::LeftButton, Qt::NoModifier, at(held, 0.5));
                    } else {
                        ASSERT_NO_FATAL_FAILURE(SendKey({kRelease, false, 180}, Qt::Key_Up, base));
                    }
                }
            } else {
                if (move == Move::Click) {
                    QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, at(other, 0.9));
                } else {
                    other->setFocus(Qt::TabFocusReason);
                    ASSERT_NO_FATAL_FAILURE(SendKey({kPress, false, 300}, Qt::Key_Up, base));
                    ASSERT_NO_FATAL_FAILURE(SendKey({kRelease, false, 380}, Qt::Key_Up, base));
                }
                moved = other->Position();
                ASSERT_NE(moved, before);
            }
            // Both bars were let go: each sends its place once.
            EXPECT_TRUE(WaitFor([&] {
                const auto s = sent();
                const auto has = [&](const char* name) {
                    return std::any_of(s.begin(), s.end(), [&](const auto& e) { return e.first == name; });
                };
                return has(pair.held.name) && has(pair.other.name);
            })) << "a bar never sent";
            ASSERT_TRUE(Settle());
            Sends got = sent();
            Sends want = {{pair.other.name, moved}, {pair.held.name, held->Position()}};
            // A click or a key takes the focus first, which lets the held
            // bar go: which of the two sends first is not the point there.
            if (move != Move::Wheel) {
                std::sort(got.begin(), got.end());
                std::sort(want.begin(), want.end());
            }
            EXPECT_EQ(got, want);
            EXPECT_EQ(other->Position(), moved);
            EXPECT_EQ(pair.other.model(model), moved);
            EXPECT_EQ(pair.held.model(model), held->Position());
            EXPECT_EQ(ModelDifference(sim.Block()), 0u) << "the unit and the model differ";
            base += 100000;
        }
}

}  // namespace
