// The link scan window's steps: the USB unit first, then each serial port in
// turn, one verdict per step, and the ends of a scan.
#include "common/Waits.h"
#include "dialogs/FNetwork.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
class FakeHost : public NetworkHost {
public:
    bool HasHidDevice() const override { return hid; }
    void SetPortName(const QString& name) override { port = name; }
    void ConnectCom() override { calls << "com:" + port; }
    void ConnectUsb() override { calls << "usb"; }
    bool AbandonProbe() override
    {
        calls << "abandon";
        return probing;
    }
    void EnableLinkControls() override { calls << "controls"; }
    QString GetLanguageText(const QString& key) const override { return key; }

    bool hid = false;
    bool probing = true;
    QString port;
    QStringList calls;
};

bool WaitFor(const std::function<bool()>& cond, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.SetHost(&host);
        window.SetPortLister([this] {
            std::vector<SerialPortInfo> out;
            for (const char* p : ports)
                out.push_back({p, "test"});
            return out;
        });
    }
    // The scan window's timers have all run: every step it had set going
    // has been taken.
    bool ScanTimersRan()
    {
        return RunEventsUntil([this] {
            for (const char* name : {"tmConnect", "tmLinkBroken", "tmWatchDog", "tmRunComConnect", "tmRunUsbConnect"})
                if (auto* t = window.findChild<QTimer*>(name); !t || t->isActive())
                    return false;
            return true;
        });
    }

    FakeHost host;
    std::vector<const char*> ports;
    TfmNetwork window;
};
} // namespace

TEST_F(NetworkTest, TriesUsbThenEachPortOneVerdictPerStep)
{
    host.hid = true;
    ports = {"/dev/ttyS1", "/dev/ttyUSB0"};
    window.RestartScan();
    EXPECT_FALSE(window.ButtonsEnabled());
    EXPECT_EQ(window.PositionText(), "1/3");
    EXPECT_EQ(window.StatusText(), "SID_SCAN_USB");
    ASSERT_TRUE(WaitFor([this] { return host.calls == QStringList{"usb"}; }));
    // A second verdict for the same step counts for nothing.
    window.SetLinkResult(0);
    window.SetLinkResult(0);
    ASSERT_TRUE(WaitFor([this] { return host.calls.size() == 2; }));
    EXPECT_EQ(host.calls.last(), "com:/dev/ttyS1");
    EXPECT_EQ(window.PositionText(), "2/3");
    EXPECT_EQ(window.StatusText(), "SID_SCAN/dev/ttyS1 ......");
    ASSERT_TRUE(ScanTimersRan());
    EXPECT_EQ(host.calls.size(), 2);
    window.SetLinkResult(0);
    ASSERT_TRUE(WaitFor([this] { return host.calls.size() == 3; }));
    EXPECT_EQ(host.calls.last(), "com:/dev/ttyUSB0");
    EXPECT_EQ(window.ScanBar()->value(), 3);
    window.SetLinkResult(0);
    ASSERT_TRUE(WaitFor([this] { return window.ButtonsEnabled(); }));
    EXPECT_EQ(window.StatusText(), "SID_NO_DEVICE");
    EXPECT_EQ(window.PositionText(), "");
    EXPECT_EQ(host.calls.size(), 3);
    // The USB verdict came in time: the USB watchdog, stopped then, never
    // abandoned a probe.
    ASSERT_TRUE(ScanTimersRan());
    EXPECT_FALSE(host.calls.contains("abandon"));
}

TEST_F(NetworkTest, SlowUsbProbeIsAbandonedAndALateVerdictIgnored)
{
    host.hid = true;
    ports = {"/dev/ttyS1"};
    window.RestartScan();
    ASSERT_TRUE(WaitFor([this] { return host.calls.contains("com:/dev/ttyS1"); }));
    EXPECT_EQ(host.calls, (QStringList{"usb", "abandon", "com:/dev/ttyS1"}));
    window.SetLinkResult(1);
    window.SetLinkResult(0); // late, for the same step
    window.show();
    ASSERT_TRUE(WaitFor([this] { return !window.isVisible(); }));
    EXPECT_TRUE(window.IsLinkFound());
}

TEST_F(NetworkTest, FirstPortAtOnceAndTheEnds)
{
    ports = {"/dev/ttyS0", "/dev/ttyS1"};
    window.RestartScan();
    // Without a USB unit the first port is opened at once.
    EXPECT_EQ(host.calls, QStringList{"com:/dev/ttyS0"});
    EXPECT_EQ(window.PositionText(), "1/2");

    // The link broke: the buttons come back with the broken text.
    window.LinkBroken();
    ASSERT_TRUE(WaitFor([this] { return window.ButtonsEnabled(); }));
    EXPECT_EQ(window.StatusText(), "SID_LINK_BROKEN");

    // Nothing to try at all, twice.
    ports.clear();
    for (int i = 0; i < 2; ++i) {
        window.btnOKClick();
        EXPECT_FALSE(window.ButtonsEnabled());
        ASSERT_TRUE(WaitFor([this] { return window.ButtonsEnabled(); }));
        EXPECT_EQ(window.StatusText(), "SID_NO_DEVICE");
        EXPECT_EQ(window.PositionText(), "");
    }

    // Demonstration: the editor's link controls come back, the window goes.
    window.show();
    window.btnExitClick();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(host.calls.last(), "controls");
}
