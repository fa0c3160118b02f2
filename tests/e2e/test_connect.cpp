// Finding, identifying and reading the simulated unit over a serial line,
// keeping the link alive, the meters, and dropping and re-opening the link.
#include "E2eFixture.h"

#include "dialogs/FLockSetup.h"

TEST_F(E2eTest, FindsReadsPollsAndReconnects)
{
    const BSTM block = PatternBlock();
    sim.SetBlock(block);
    sim.StoreSlot(2, block);
    StartSerialUnit();

    ASSERT_TRUE(WaitReadDone());
    EXPECT_TRUE(main->IsLinked());
    EXPECT_NE(main->CommLink(), nullptr);
    EXPECT_EQ(main->UsbLink(), nullptr);
    EXPECT_EQ(main->GetUnitAddress(), 1);
    ExpectModelHoldsBlock(block);
    EXPECT_EQ(main->CurrentPreset(), sim.CurrentPreset());
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ(main->UnitControl()->IsPresetFlagSet(s) != 0, sim.SlotUsed(s)) << "slot " << s;
    // The read asked each step once: 0x22, 0x14, 16 names, 32 chunks.
    EXPECT_EQ(sim.ReceivedCount(0x22), 1u);
    EXPECT_EQ(sim.ReceivedCount(0x14), 1u);
    EXPECT_EQ(sim.ReceivedCount(0x29), 16u);
    EXPECT_EQ(sim.ReceivedCount(0x27), 32u);
    EXPECT_TRUE(shown.contains("fmNetwork"));
    auto* link = main->Find<BitmapButton>("rzbMenuLink");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->IsDown());
    EXPECT_TRUE(link->isEnabled());
    ExpectQuiet();

    // The level polling moves the meters of inputs and outputs.
    ASSERT_TRUE(WaitFor([this] { return MeterPosition("pbLevelBackupInA") > 0 && MeterPosition("pbLevelOut4") > 0; }));
    EXPECT_EQ(MeterPosition("pbLevelOut4"), MeterPosition("pbLevelBackupOut4"));

    // Idle, the link asks for signs of life by itself.
    main->Timer("tmInLevelDet")->stop();
    const std::size_t pings = sim.ReceivedCount(0x12);
    EXPECT_TRUE(WaitFor([&] { return sim.ReceivedCount(0x12) > pings; }, 10000));
    EXPECT_TRUE(main->IsIdentified());

    // The Link button drops the link...
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitFor([this] { return !main->HasLink(); }));
    ExpectOffline();
    for (const char* meter : {"pbLevelBackupInA", "pbLevelOut1", "pbLevelBackupOut4"})
        EXPECT_EQ(MeterPosition(meter), 0) << meter;
    EXPECT_FALSE(link->IsDown());

    // ...and opens it again, with a fresh read.
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitReadDone());
    EXPECT_EQ(sim.ReceivedCount(0x22), 2u);
    ExpectModelHoldsBlock(block);
    ExpectQuiet();
}

TEST_F(E2eTest, LockedUnitAsksForThePassword)
{
    const struct {
        const char* typed;
        bool unlocks;
    } cases[] = {{"4321", true}, {"1111", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sim.SetLock("4321", true);
        password = c.typed;
        lockPrompts = 0;
        if (!pty.SlavePath().empty())
            main->rzbMenuLinkClick();
        else
            StartSerialUnit();
        ASSERT_TRUE(WaitFor([this] { return lockPrompts > 0; }));
        if (c.unlocks) {
            ASSERT_TRUE(WaitReadDone());
            EXPECT_FALSE(sim.Locked());
            ExpectQuiet();
            main->Disconnect();
        } else {
            ASSERT_TRUE(WaitFor([this] { return !main->HasLink(); }));
            EXPECT_TRUE(sim.Locked());
            EXPECT_TRUE(messages.contains("Password Error!!"));
            EXPECT_EQ(sim.ReceivedCount(0x27), 32u); // only the first case's read
            ExpectOffline();
        }
    }
}

TEST_F(E2eTest, LockSetUpFromTheMenuLocksTheUnitAndDropsTheLinkOnItsAcknowledge)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    // Only the unit's acknowledge can end the wait while the dialog's own
    // fall-back time-out is out of reach.
    QTimer* fallback = fmLockSetup->Timer("tmClose");
    ASSERT_NE(fallback, nullptr);
    fallback->setInterval(600000);
    When([] { return fmLockSetup->isVisible(); },
         [] {
             QTest::keyClicks(fmLockSetup->ControlAs<QLineEdit>("edName"), "AB12");
             QTest::keyClicks(fmLockSetup->ControlAs<QLineEdit>("edConfirm"), "AB12");
             fmLockSetup->ControlAs<QPushButton>("btnOK")->click();
         });
    auto* entry = main->Find<QAction>("LockSetup");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_TRUE(WaitFor([this] { return !main->HasLink(); }));
    EXPECT_TRUE(sim.Locked());
    EXPECT_EQ(sim.ReceivedCount(0x2F), 1u);
    EXPECT_FALSE(fmLockSetup->AwaitingAcknowledge());
    EXPECT_FALSE(fmLockSetup->isVisible());
}
