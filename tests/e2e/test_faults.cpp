// Faulty units and lines: each case must end in a clear state, with no
// window left up and no operation waiting.
#include "E2eFixture.h"

TEST_F(E2eTest, UnitsThatAreNotFoundOrNotOurs)
{
    enum Fault { Silent, WrongUnit, WrongVersion, OtherAddress };
    const struct {
        const char* name;
        Fault fault;
        const char* message; // the information window's text key, if any
    } cases[] = {
        {"silent", Silent, nullptr},
        {"wrong unit", WrongUnit, "SID_INFO_ERROR_UNIT"},
        {"wrong version", WrongVersion, "SID_INFO_ERROR_VERSION"},
        {"reply from address 2", OtherAddress, nullptr},
    };
    StartSerialUnit();
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.SetSilent(c.fault == Silent);
        sim.SetIdentity(c.fault == WrongUnit      ? "QUAVERTUNE V010"
                        : c.fault == WrongVersion ? "QUAVERTONE V011 SIMULATED UNIT"
                                                  : UnitSim::IDENTITY);
        sim.SetReplyAddress(c.fault == OtherAddress ? 2 : -1);
        sim.ClearReceived();
        messages.clear();
        scansWithoutUnit = 0;
        if (!first)
            main->rzbMenuLinkClick();
        first = false;
        if (c.message) {
            ASSERT_TRUE(WaitFor([this] { return !messages.isEmpty() && !main->HasLink(); }));
            EXPECT_EQ(messages, QStringList{main->GetLanguageText(c.message)});
            // The unit is let go, and never read.
            EXPECT_EQ(sim.ReceivedCount(0x2C), 0u);
        } else {
            ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
            EXPECT_EQ(sim.ReceivedCount(0x13), 0u);
        }
        EXPECT_EQ(sim.ReceivedCount(0x22), 0u);
        ExpectOffline();
    }
}

TEST_F(E2eTest, MessyLinesStillReadTheWholeBlock)
{
    const struct {
        const char* name;
        bool garbage;
        bool split;
    } cases[] = {{"garbage between frames", true, false}, {"replies in two parts", false, true}};
    const BSTM block = PatternBlock();
    sim.SetBlock(block);
    StartSerialUnit();
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.SetGarbage(c.garbage);
        sim.SetSplitReplies(c.split, 5);
        if (!first) {
            main->Disconnect();
            main->rzbMenuLinkClick();
        }
        first = false;
        ASSERT_TRUE(WaitReadDone());
        ExpectModelHoldsBlock(block);
        ASSERT_TRUE(WaitFor([this] { return MeterPosition("pbLevelBackupInB") > 0; }));
        ExpectQuiet();
    }
}

TEST_F(E2eTest, LineLostDuringTheRead)
{
    enum Loss { HangUp, FallsSilent };
    QTimer* watchdog = main->Timer("tmCheckLink");
    const int tick = watchdog->interval();
    for (Loss loss : {HangUp, FallsSilent}) {
        SCOPED_TRACE(loss == HangUp ? "hang-up" : "silence");
        // The watchdog keeps its own pace until the line is lost, however
        // slowly a busy machine lets the replies come.
        watchdog->setInterval(tick);
        sim.SetSilent(false);
        // Slow enough to be caught in the middle of the read.
        sim.SetReplyDelay(20);
        sim.ClearReceived();
        scansWithoutUnit = 0;
        if (loss == HangUp)
            StartSerialUnit();
        else
            main->rzbMenuLinkClick();
        bool lost = false;
        When([this] { return sim.ReceivedCount(0x27) >= 4; },
             [&, loss] {
                 lost = true;
                 // A lost unit is noticed within a few short watchdog ticks.
                 watchdog->setInterval(50);
                 if (loss == HangUp) {
                     pty.HangUp();
                     // The next unit listens on a new line and says nothing.
                     sim.SetSilent(true);
                     pty.Start();
                     ports = {pty.SlavePath()};
                 } else {
                     sim.SetSilent(true);
                 }
             });
        // The editor drops the link, says so in the scan window, finds no unit.
        ASSERT_TRUE(WaitFor([&] { return lost && scansWithoutUnit > 0; }));
        ExpectOffline();
        EXPECT_TRUE(shown.contains("fmProcess"));
        EXPECT_LT(sim.ReceivedCount(0x27), 32u);
    }
}

TEST_F(E2eTest, LateAcknowledgeAfterReconnectContinuesNothing)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    // A factory default is asked for; its acknowledge comes late, on the next link.
    sim.HoldAnswers(0x23);
    main->FactoryReset();
    // It goes out once the level request still on the line is answered.
    ASSERT_TRUE(WaitFor([this] { return main->PendingOperation() == OP_FACTORY_DEFAULT; }));
    ASSERT_TRUE(WaitFor([this] { return sim.ReceivedCount(0x23) == 1; }));
    main->Disconnect();
    EXPECT_EQ(main->PendingOperation(), OP_NONE);
    sim.HoldAnswers(-1);
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitReadDone());
    // The late acknowledge leaves the unit now; level requests that the unit
    // takes after that are answered behind it. Then look: one read per
    // connect.
    sim.ReleaseAnswers();
    ASSERT_TRUE(LevelRequestsGoOn()) << "the level polling stopped";
    EXPECT_EQ(sim.ReceivedCount(0x22), 2u);
    EXPECT_EQ(sim.ReceivedCount(0x23), 1u);
    EXPECT_TRUE(main->IsIdentified());
    ExpectQuiet();
}

TEST_F(E2eTest, ScanGoesOnPastPortsWithoutAUnit)
{
    // A port that cannot be opened, then a line where nothing answers, then the unit.
    UnitSim quiet;
    quiet.SetSilent(true);
    UnitSimPty quietPty(quiet);
    ASSERT_TRUE(quietPty.Start());
    ASSERT_TRUE(pty.Start());
    ports = {"/nonexistent/ttyQE0", quietPty.SlavePath(), pty.SlavePath()};
    ASSERT_TRUE(WaitReadDone());
    EXPECT_EQ(main->PortName().toStdString(), pty.SlavePath());
    EXPECT_EQ(quiet.ReceivedCount(0x10), 1u);
    EXPECT_EQ(scansWithoutUnit, 0);
    ExpectQuiet();
    main->Disconnect();
    quietPty.Stop();
}
