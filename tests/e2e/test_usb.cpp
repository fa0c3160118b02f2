// The same connection over the USB link, on a fake HID device answered by
// the simulated unit; plugging and unplugging.
#include "E2eFixture.h"

#include "dialogs/FHidData.h"

#include <QAction>
#include <QRegularExpression>

TEST_F(E2eTest, ReadsOverUsbAndSurvivesUnplugMidRead)
{
    const BSTM block = PatternBlock();
    sim.SetBlock(block);
    FakeHidState state;
    // Plugging the unit in starts the connection by itself.
    main->UseHidBackend(UnitOnUsb(sim, state));
    ASSERT_TRUE(main->HasHidDevice());
    ASSERT_TRUE(WaitReadDone());
    EXPECT_NE(main->UsbLink(), nullptr);
    EXPECT_EQ(main->CommLink(), nullptr);
    ExpectModelHoldsBlock(block);
    ASSERT_TRUE(WaitFor([this] { return MeterPosition("pbLevelBackupInC") > 0; }));
    ExpectQuiet();

    // Read again and pull the plug half-way.
    sim.SetReplyDelay(20);
    sim.ClearReceived();
    bool pulled = false;
    When([this] { return sim.ReceivedCount(0x27) >= 4; },
         [&] {
             pulled = true;
             {
                 std::lock_guard<std::mutex> g(state.lock);
                 state.unplugged = true;
             }
             main->HidCtl()->DeviceRemoved(kHidPath);
         });
    main->Disconnect();
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitFor([&] { return pulled && !main->HasLink(); }));
    EXPECT_FALSE(main->HasHidDevice());
    EXPECT_FALSE(state.IsOpen());
    EXPECT_LT(sim.ReceivedCount(0x27), 32u);
    // A read error the unplug may have caused is shown once; dismiss it.
    for (auto* box : main->findChildren<QMessageBox*>())
        box->hide();
    ExpectOffline();
    // Unplugging only tells the scan window, which stays closed: once all
    // that the window set going has run, it has not been shown.
    const qsizetype shownBefore = shown.size();
    ASSERT_TRUE(PendingTimersFired());
    EXPECT_FALSE(fmNetwork->isVisible());
    EXPECT_FALSE(shown.mid(shownBefore).contains("fmNetwork"));
    main->UseHidBackend(nullptr);
}

TEST_F(E2eTest, PluggingUsbInLeavesASerialUnitAlone)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    UnitSim usbSim;
    FakeHidState state;
    main->UseHidBackend(UnitOnUsb(usbSim, state));
    ASSERT_TRUE(main->HasHidDevice());
    // Once all that the plug set going has run, the serial unit is still the one.
    ASSERT_TRUE(PendingTimersFired());
    EXPECT_TRUE(main->IsIdentified());
    EXPECT_NE(main->CommLink(), nullptr);
    EXPECT_EQ(main->UsbLink(), nullptr);
    EXPECT_EQ(usbSim.ReceivedCount(0x10), 0u);
    ExpectQuiet();
    main->UseHidBackend(nullptr); // before the fake device's state goes
}

TEST_F(E2eTest, TheTrafficWindowListsTheReportsOfTheUsbLinkOnly)
{
    auto* entry = main->Find<QAction>("HidData");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    ASSERT_TRUE(fmHidData->isVisible());
    // A serial unit's frames are no reports: nothing is listed.
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    ASSERT_TRUE(WaitFor([this] { return MeterPosition("pbLevelBackupInC") > 0; }));
    ASSERT_TRUE(LevelRequestsGoOn()) << "the level polling stopped";
    EXPECT_TRUE(fmHidData->Lines().isEmpty()) << fmHidData->Lines().join('\n').toStdString();
    main->Disconnect();
    pty.Stop();

    // Over USB every report is listed, written and read.
    FakeHidState state;
    main->UseHidBackend(UnitOnUsb(sim, state));
    ASSERT_TRUE(WaitReadDone());
    ASSERT_TRUE(WaitFor([] {
        const QStringList lines = fmHidData->Lines();
        return lines.filter(QRegularExpression("^W 00  10 02 00 01 01 40 ")).size() > 0
               && lines.filter(QRegularExpression("^R 00  10 02 01 00 [0-9A-F]{2} 40 ")).size() > 0;
    }));
    fmHidData->hide();
    main->Disconnect();
    main->UseHidBackend(nullptr);
}
