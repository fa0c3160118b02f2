// The menu's commands that reach the unit: the working status and the
// factory default, against the simulated unit.
#include "E2eFixture.h"

#include "dialogs/FFactory.h"
#include "link/LComm.h"

#include <QAction>
#include <QLabel>

#include <algorithm>

namespace {
// Position of the first frame with this code at or after `from`, or -1.
int IndexOf(const std::vector<BSTM>& frames, std::uint8_t code, int from = 0)
{
    // Byte 5 of each frame is compared with the code, and a negative `from` starts the search at
    // 0. For example, frames with codes 0x40, 0x23 and 0x22 searched for 0x22 give 2, and searched
    // from 3 give -1.
    for (int i = std::max(from, 0); i < int(frames.size()); ++i)
        if (frames[std::size_t(i)][5] == code)
            return i;
    // An empty vector, or a `from` past the end, also gives -1.
    return -1;
}

// The frame is wrapped in an LCmd (second argument 1) only to take its payload.
BSTM PayloadOf(const BSTM& frame) { return LCmd(frame, 1).GetPayload(); }
}  // namespace

class MenuE2eTest : public E2eTest {
protected:
    // Menu entries are looked up by their object name, so a renamed action makes Find fail here.
    QAction* Item(const char* name) { return main->Find<QAction>(QString::fromLatin1(name)); }
    bool ModelHoldsDefault()
    {
        const auto& model = main->UnitControl()->Block();
        const auto& d = LUnitControl::DefaultBlock();
        // Only bytes 1 to 1561 are compared; byte 0 of both blocks is left out.
        return std::equal(d.begin() + 1, d.begin() + 1562, model.begin() + 1);
    }
    // Nothing waits in the pending slot or on the line.
    bool LinkIdle()
    {
        LCommProc* link = main->CommLink();
        // True only when a link exists, its out-data timer is stopped, no frame is queued and no
        // reply is awaited.
        return link && !main->Timer("tmLinkOutData")->isActive() && link->QueuedFrames() == 0 && !link->AwaitingReply();
    }
};

TEST_F(MenuE2eTest, WorkingStatusReachesTheUnitAndSurvivesAReconnect)
{
    // Each reply is slowed so that the long time-outs can be seen before the unit answers.
    sim.SetReplyDelay(20);
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    // Clearing here makes the count of 0x6A below cover only the Forget command.
    sim.ClearReceived();
    Item("Forget")->trigger();
    // The unit writes its memory before it answers: long time-outs meanwhile.
    EXPECT_EQ(main->CommLink()->Timeout(), 10000);
    // Both limits are raised before the unit answers; the wait for 5 below shows that the
    // acknowledge brings the watchdog back.
    EXPECT_EQ(main->WatchdogLimit(), 15);
    ASSERT_TRUE(WaitFor([this] { return sim.Block()[BlockLayout::WORK_STATUS] == 1; }));
    ASSERT_TRUE(WaitFor([this] { return main->WatchdogLimit() == 5; })) << "its acknowledge";
    const auto frames = sim.Received();
    const int at = IndexOf(frames, 0x6A);
    ASSERT_GE(at, 0);
    // The single 0x6A frame carries the status 1 that Forget chose.
    EXPECT_EQ(PayloadOf(frames[std::size_t(at)]), BSTM{1});
    EXPECT_EQ(sim.ReceivedCount(0x6A), 1u);

    // A new editor finds the unit as it left it.
    main->Disconnect();
    ReleaseSecondaryWindows();
    fmMain = nullptr;
    main.reset();
    MakeEditor();
    // Before the read, the fresh model holds status 0, so the 1 below can only come from the unit.
    EXPECT_EQ(main->UnitControl()->GetWorkStatus(), 0);
    ASSERT_TRUE(WaitReadDone());
    EXPECT_EQ(main->UnitControl()->GetWorkStatus(), 1);
    // The menu follows status 1: Forget is checked, and Memorize and U01 are not.
    EXPECT_FALSE(Item("Memorize")->isChecked());
    EXPECT_TRUE(Item("Forget")->isChecked());
    EXPECT_FALSE(Item("U01")->isChecked());
    EXPECT_EQ(main->Find<QLabel>("lbWorkingStatus")->text(),
              main->GetLanguageText("SID_WORK_STATUS") + " : " + main->GetLanguageText("SID_FORGET"));
    // Switching the language relabels the status line from the model alone.
    Item("English")->trigger();
    EXPECT_EQ(main->Find<QLabel>("lbWorkingStatus")->text(), "Working Status : Forget");
    // Nothing of it went back to the unit.
    EXPECT_EQ(sim.ReceivedCount(0x6A), 1u);
    ExpectQuiet();
}

TEST_F(MenuE2eTest, FactoryDefaultBringsUnitAndWindowBackToTheDefault)
{
    // A reply delay lets the meters be checked while the reset is still under way.
    sim.SetReplyDelay(15);
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    // Unit and editor away from the default.
    Item("U01")->trigger();
    Item("Effect3")->trigger();
    main->UnitControl()->SetGain(0, 33);
    // Triggering U01 leaves work status 2 on the unit, and the link must be idle before the
    // starting state is taken.
    ASSERT_TRUE(WaitFor([this] { return sim.Block()[BlockLayout::WORK_STATUS] == 2 && LinkIdle(); }));
    ASSERT_NE(sim.Block(), UnitSim::DefaultBlock());
    ASSERT_FALSE(ModelHoldsDefault());
    const auto bar = [this](const char* name) { return main->Find<TrackBar>(QString::fromLatin1(name))->value(); };
    // A default-built LUnitControl supplies the default values that the bars are compared with.
    const LUnitControl defaults;
    ASSERT_NE(bar("isEchoDelay"), defaults.GetEchoWords()[ECHO_DELAY]) << "the template is on screen";
    sim.ClearReceived();

    QString message;
    // The confirmation runs as a modal window, so its handling is set up before the trigger: it
    // keeps the message text and then presses OK.
    When([] { return fmFactory->isVisible(); },
         [&] {
             message = fmFactory->ControlAs<QLabel>("lbMessage")->text();
             fmFactory->ControlAs<QPushButton>("btnOK")->click();
         });
    Item("FactoryDefault")->trigger();
    EXPECT_TRUE(shown.contains("fmFactory"));
    EXPECT_EQ(message, main->GetLanguageText("SID_FACTORY_DEFAULT"));
    // The meters stop at once.
    EXPECT_FALSE(main->Timer("tmInLevelDet")->isActive());
    EXPECT_EQ(MeterPosition("pbLevelOut1"), 0);
    ASSERT_TRUE(WaitReadDone());

    // Factory default, its acknowledge, then the whole read; no level request
    // in between.
    const auto frames = sim.Received();
    const int reset = IndexOf(frames, 0x23);
    const int read = IndexOf(frames, 0x22);
    ASSERT_GE(reset, 0);
    EXPECT_GT(read, reset);
    int lastChunk = -1;
    for (int i = 0; i < int(frames.size()); ++i)
        if (frames[std::size_t(i)][5] == 0x27)
            lastChunk = i;
    // A level request (0x40) after the reset is allowed only once the last read chunk (0x27) is
    // in.
    const int poll = IndexOf(frames, 0x40, reset);
    EXPECT_TRUE(poll == -1 || poll > lastChunk) << poll << " " << lastChunk;
    EXPECT_EQ(sim.ReceivedCount(0x23), 1u);
    // The whole read arrives as 32 chunk frames.
    EXPECT_EQ(sim.ReceivedCount(0x27), 32u);

    EXPECT_EQ(sim.Block(), UnitSim::DefaultBlock());
    EXPECT_TRUE(ModelHoldsDefault());
    // After the reset the model holds work status 0, and the Memorize entry is checked.
    EXPECT_EQ(main->UnitControl()->GetWorkStatus(), 0);
    // The window shows the default block again.
    EXPECT_TRUE(Item("Memorize")->isChecked());
    EXPECT_FALSE(Item("U01")->isChecked());
    EXPECT_EQ(bar("isGainInA"), defaults.GetGain(CH_IN_A));
    EXPECT_EQ(bar("isEchoDelay"), defaults.GetEchoWords()[ECHO_DELAY]);
    EXPECT_EQ(bar("isRvbTime"), defaults.GetRvbWord(RVB_TIME));
    Item("English")->trigger();
    EXPECT_EQ(main->Find<QLabel>("lbWorkingStatus")->text(), "Working Status : Memorize");
    ExpectQuiet();
}

TEST_F(MenuE2eTest, FactoryDefaultGoesOutOnlyOnceEveryEarlierRequestIsAnswered)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    // A change whose acknowledge is still to come.
    sim.HoldAnswers(CmdCode::GAIN);
    main->UnitControl()->SetGain(0, 40);
    ASSERT_TRUE(WaitFor([this] { return sim.ReceivedCount(CmdCode::GAIN) == 1; })) << "the gain never reached the unit";
    sim.ClearReceived();
    // The gain's reply is still outstanding when the factory default is asked for.
    ASSERT_TRUE(main->CommLink()->AwaitingReply());
    // The factory default's own acknowledge waits until the editor has been
    // looked at with the request out.
    sim.HoldAnswers(0x23);
    main->FactoryReset();
    // No operation is pending and nothing has been sent yet: the reset waits behind the
    // outstanding gain.
    EXPECT_EQ(main->PendingOperation(), OP_NONE) << "the gain's acknowledge must not continue it";
    EXPECT_EQ(sim.ReceivedCount(0x23), 0u);
    int timeoutOut = 0;
    int pendingOut = -1;
    // When the 0x23 frame arrives, the time-out and the pending operation are recorded, and then
    // holding stops and every held answer is released.
    When([this] { return sim.ReceivedCount(0x23) == 1; },
         [&] {
             timeoutOut = main->CommLink()->Timeout();
             pendingOut = main->PendingOperation();
             sim.HoldAnswers(-1);
             sim.ReleaseAnswers();
         });
    // Releasing the gain's acknowledge lets the link go on to send the queued reset.
    sim.ReleaseAnswers();
    ASSERT_TRUE(WaitFor([&] { return pendingOut != -1; })) << "the factory default never reached the unit";
    // A longer wait is allowed because the reset runs under the 10000 time-out.
    ASSERT_TRUE(WaitReadDone(30000));
    EXPECT_EQ(timeoutOut, 10000);
    EXPECT_EQ(pendingOut, OP_FACTORY_DEFAULT);
    const auto frames = sim.Received();
    // The reset goes out before the read (0x22), and the read is sent once.
    EXPECT_LT(IndexOf(frames, 0x23), IndexOf(frames, 0x22));
    EXPECT_EQ(sim.ReceivedCount(0x22), 1u);
    EXPECT_EQ(sim.Block(), UnitSim::DefaultBlock());
    ExpectQuiet();
}

TEST_F(MenuE2eTest, FactoryDefaultDoesNothingWhileAnotherOperationRuns)
{
    sim.SetReplyDelay(10);
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    sim.ClearReceived();
    int pendingAfter = -1;
    // The reset is attempted while the recall's progress window is showing, and the pending
    // operation is recorded right after it.
    When([] { return fmProcess->IsShowing(); },
         [&] {
             main->FactoryReset();
             pendingAfter = main->PendingOperation();
         });
    main->RecallPreset(0);
    ASSERT_TRUE(WaitReadDone());
    EXPECT_NE(pendingAfter, OP_FACTORY_DEFAULT);
    // Only the recall went out: no 0x23, one 0x20 and its 32 read chunks.
    EXPECT_EQ(sim.ReceivedCount(0x23), 0u);
    EXPECT_EQ(sim.ReceivedCount(0x20), 1u);
    EXPECT_EQ(sim.ReceivedCount(0x27), 32u);
    ExpectQuiet();
}

TEST_F(MenuE2eTest, FactoryDefaultConfirmedAfterTheLinkWasLostSendsNothing)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    // The link is dropped while the confirmation is open, and OK is pressed only after that.
    When([] { return fmFactory->isVisible(); },
         [&] {
             main->Disconnect();
             sim.ClearReceived();
             fmFactory->ControlAs<QPushButton>("btnOK")->click();
         });
    Item("FactoryDefault")->trigger();
    // Whatever the confirmation handed over has had its moment to go out.
    ASSERT_TRUE(DeferredTimersFired());
    EXPECT_EQ(sim.ReceivedCount(0x23), 0u);
    // The editor ends offline, with no traffic caused by the late confirmation.
    ExpectOffline();
}
