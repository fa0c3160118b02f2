// The USB link and the HID controller on a fake device that answers
// through the simulated unit.

#include "FakeHid.h"
#include "LinkTestSupport.h"
#include "ParamReadClient.h"

#include "link/HidController.h"
#include "link/Lusb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// The one path the fixture's backend lists for the unit. A removal reported for any other path
// must leave the device held.
constexpr const char* UNIT_PATH = "/dev/hidraw7";

// Plays the main window's HID handlers: reports go to the link, an unplug
// closes the link and notes whether the device was still held then.
class ForwardingEvents : public HidEvents {
public:
    void OnHidArrival(const std::string& path) override
    {
        // Guarded because Arrivals copies the list on the test's thread while the controller adds
        // to it.
        std::lock_guard<std::mutex> g(lock);
        arrivals.push_back(path);
    }
    void OnHidData(const BSTM& report) override
    {
        // Reports are forwarded only while a link is set. The atomic pointer lets the fixture
        // switch it to null before a link is replaced or destroyed.
        if (LUsb* l = link.load())
            l->PutReport(report.data(), static_cast<int>(report.size()));
    }
    void OnHidUnplug() override
    {
        ++unplugs;
        // Captured before the link is closed: it is true only if the controller still holds the
        // device and the fake device is still open, which shows that the handler runs before the
        // release.
        heldAtUnplug = controller && controller->HasDevice() && state && state->IsOpen();
        if (LUsb* l = link.load()) {
            l->Close();
            // Records whether Close really left the link closed; it starts true, so a Close that
            // does nothing fails the check.
            linkOpenAfterClose = l->IsOpen();
        }
    }
    std::vector<std::string> Arrivals()
    {
        std::lock_guard<std::mutex> g(lock);
        return arrivals;
    }

    std::atomic<LUsb*> link{nullptr};
    // Set only by the fixture. In the stand-alone tests it stays null, which keeps heldAtUnplug
    // false.
    HidController* controller = nullptr;
    FakeHidState* state = nullptr;
    std::atomic<int> unplugs{0};
    bool heldAtUnplug = false;
    bool linkOpenAfterClose = true;

private:
    std::mutex lock;
    std::vector<std::string> arrivals;
};

class UsbLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pairs the unit's path and IDs with the simulated unit and the fake device state, so
        // whatever is written to the device is answered by sim.
        backend.entries.push_back({{UNIT_PATH, HidController::VENDOR_ID, HidController::PRODUCT_ID}, &sim, &state});
        events.controller = &controller;
        events.state = &state;
        // The device must be enumerated before the link is built, since LUsbProc is given the
        // controller.
        ASSERT_TRUE(controller.Enumerate());
        NewLink();
    }
    void TearDown() override
    {
        controller.Release();
        // The pointer is cleared before the link is destroyed, so a report arriving late cannot
        // reach a deleted link.
        events.link = nullptr;
        link.reset();
    }
    void NewLink()
    {
        // Cleared before the old link is replaced and set again only after Open succeeds, so
        // reports never reach a link that is being destroyed or is not yet open.
        events.link = nullptr;
        link = std::make_unique<LUsbProc>(&sink, &controller);
        ASSERT_TRUE(link->Open());
        events.link = link.get();
    }
    void HandleFrames(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            ReceivedFrame f;
            // Takes one frame per expected answer and acknowledges it with FrameHandled, since the
            // link hands over the next frame only after that call. The message names which frame
            // never came.
            ASSERT_TRUE(sink.NextFrame(f)) << "frame " << i;
            link->FrameHandled();
        }
    }

    UnitSim sim;
    FakeHidState state;
    FakeHidBackend backend;
    RecordingSink sink;
    ForwardingEvents events;
    HidController controller{backend, &events};
    std::unique_ptr<LUsbProc> link;
};

} // namespace

TEST_F(UsbLinkTest, FullParameterReadUnderFaults)
{
    struct Case {
        const char* name;
        std::function<void(UnitSim&)> setup;
    };
    const Case cases[] = {
        {"plain", [](UnitSim&) {}},
        {"late replies", [](UnitSim& s) { s.SetReplyDelay(20); }},
        {"garbage reports before every reply", [](UnitSim& s) { s.SetGarbage(true); }},
    };
    for (const auto& c : cases) {
        // The cases share one link and one simulated unit, so delay and garbage are reset before
        // each setup to keep an earlier case's fault from carrying over.
        sim.SetReplyDelay(0);
        sim.SetGarbage(false);
        c.setup(sim);
        const ParamReadResult r = RunParameterRead(*link, sink);
        ASSERT_TRUE(r.complete) << c.name << ": " << r.failure;
        EXPECT_EQ(r.requests, 50) << c.name;
        EXPECT_EQ(r.block, sim.Block()) << c.name;
    }
    // No link event may have been raised across all three reads.
    EXPECT_TRUE(sink.Events().empty());
}

TEST_F(UsbLinkTest, OutputReportsArePaddedAndEchoed)
{
    sink.traffic = true;
    link->SetKeepAliveInterval(30);
    link->SetKeepAliveSuppressed(false);
    // Once keep-alives are allowed at 30 ms, the link must send at least one 0x12 frame by itself;
    // its answer is then handled.
    ASSERT_TRUE(WaitUntil([&] { return sim.ReceivedCount(0x12) >= 1; }));
    HandleFrames(1);
    EXPECT_EQ(link->Timeout(), LUsbProc::KEEP_ALIVE_TIMEOUT_MS);
    // The first written report is 65 bytes: a report ID of 0, the 9-byte frame in bytes 1 to 9,
    // and zeros to the end.
    const BSTM report = state.Written().front();
    ASSERT_EQ(report.size(), 65u);
    EXPECT_EQ(report[0], 0);
    EXPECT_EQ(BSTM(report.begin() + 1, report.begin() + 10), Frame(1, 0x12));
    EXPECT_TRUE(std::all_of(report.begin() + 10, report.end(), [](std::uint8_t b) { return b == 0; }));
    const auto lines = sink.Lines();
    ASSERT_GE(lines.size(), 2u);
    // With traffic logging on, the write line shows the report ID and then the frame bytes. Only
    // the start of the read line is checked.
    EXPECT_EQ(lines[0], QStringLiteral("W 00  10 02 00 01 01 12 10 03 13 "));
    EXPECT_TRUE(lines[1].startsWith("R 00  10 02 01 00 01 12 10 03 "));
}

TEST_F(UsbLinkTest, QueuedFramesMergeAndGoOutInOrder)
{
    // The delay keeps the first frame unanswered long enough for the three gain frames to wait in
    // the queue together.
    sim.SetReplyDelay(60);
    const BSTM gain0a = Frame(1, 0x34, {0, 10, 0});
    const BSTM gain0b = Frame(1, 0x34, {0, 11, 0});
    const BSTM gain1 = Frame(1, 0x34, {1, 12, 0});
    link->WriteFrame(Frame(1, 0x10), 1);
    link->WriteFrame(gain0a, 0);
    link->WriteFrame(gain0b, 0);
    link->WriteFrame(gain1, 0);
    HandleFrames(3);
    // gain0b replaced gain0a, the earlier frame for the same code and first payload byte, while
    // gain1, for another first byte, was kept. The order of sending is preserved.
    const std::vector<BSTM> expected = {Frame(1, 0x10), gain0b, gain1};
    EXPECT_EQ(sim.Received(), expected);
}

TEST_F(UsbLinkTest, SilentUnitIsReportedAfterRetriesAndGrace)
{
    sim.SetSilent(true);
    struct Case {
        int retries;
        std::uint8_t code;
        std::size_t sends;
    };
    // For 0x10 the number of sends is the retry count plus one: 0 retries give 1 send, 2 retries
    // give 3. Code 0x05 with no retries is sent once.
    for (const Case c : {Case{0, 0x10, 1}, Case{2, 0x10, 3}, Case{0, 0x05, 1}}) {
        NewLink();
        sim.ClearReceived();
        link->SetTimeout(15);
        link->SetRetryCount(c.retries);
        // The sink outlives the links made in each case, so only the no-answer events raised after
        // this point are counted.
        const std::size_t before = sink.EventCount(LINK_NO_ANSWER);
        link->WriteFrame(Frame(1, c.code), 1);
        ASSERT_TRUE(WaitUntil([&] { return sink.EventCount(LINK_NO_ANSWER) > before; }));
        EXPECT_EQ(sim.ReceivedCount(c.code), c.sends) << "retries " << c.retries;
        EXPECT_EQ(sink.Events().back().value, 1);
    }
}

TEST_F(UsbLinkTest, AnsweredFrameIsNeverSentAgain)
{
    // Long enough for the answer on a busy machine.
    link->SetTimeout(10000);
    link->WriteFrame(Frame(1, 0x10), 1);
    ReceivedFrame answer;
    ASSERT_TRUE(sink.NextFrame(answer));
    // Answered: now short time-outs, more of them than the retries and the
    // grace together, pass on the idle link.
    link->SetTimeout(15);
    const std::uint64_t passed = link->TimeoutsPassed();
    link->FrameHandled();
    // Waits for more time-outs than the retries and the grace allow together. If the answered
    // frame were still pending, a resend or a no-answer event would have come by then.
    ASSERT_TRUE(WaitUntil([&] { return link->TimeoutsPassed() >= passed + 2 + LUsb::GRACE_TIMEOUTS + 2; }))
        << "the time-outs never passed";
    EXPECT_EQ(sim.ReceivedCount(0x10), 1u);
    EXPECT_EQ(sink.EventCount(LINK_NO_ANSWER), 0u);
}

TEST(UsbReportBounds, ReportsAreCheckedBeforeUse)
{
    // Builds a report of the given size with the length byte at index 4. Reports of 4 bytes or
    // fewer get no length byte.
    auto report = [](std::size_t size, std::uint8_t length) {
        BSTM r(size, 0);
        if (size > 4)
            r[4] = length;
        return r;
    };
    struct Case {
        const char* name;
        BSTM report;
        int expected;
    };
    const Case cases[] = {
        {"empty frame in a full report", report(64, 1), 9},
        {"length 3 gives 11 bytes", report(64, 3), 11},
        {"largest frame that fits", report(64, 56), 64},
        {"one byte too long", report(64, 57), -1},
        {"length byte 0", report(64, 0), -1},
        {"negative as a signed byte", report(64, 0x80), -1},
        {"shorter than a frame", report(8, 1), -1},
        {"frame longer than the report", report(12, 5), -1},
        {"exactly the frame", report(13, 5), 13},
        {"long report, frame within 64", report(80, 3), 11},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LUsb::ReportFrameLength(c.report.data(), static_cast<int>(c.report.size())), c.expected)
            << c.name;
    EXPECT_EQ(LUsb::ReportFrameLength(nullptr, 64), -1);
}

TEST_F(UsbLinkTest, ReportsWaitingForTheWorkerAreQueuedNotOverwritten)
{
    // Three well-formed 10-byte reports whose length byte, at index 4, is 2, giving 10-byte
    // frames.
    const BSTM a = {0x10, 0x02, 0x01, 0x00, 0x02, 0x41, 0x01, 0x10, 0x03, 0x00};
    const BSTM b = {0x10, 0x02, 0x01, 0x00, 0x02, 0x42, 0x02, 0x10, 0x03, 0x00};
    const BSTM c = {0x10, 0x02, 0x01, 0x00, 0x02, 0x42, 0x04, 0x10, 0x03, 0x00};
    ASSERT_TRUE(link->PutReport(a.data(), static_cast<int>(a.size())));
    ReceivedFrame f;
    ASSERT_TRUE(sink.NextFrame(f)); // the worker now waits for us
    EXPECT_EQ(f.frame, a);
    ASSERT_TRUE(link->PutReport(b.data(), static_cast<int>(b.size())));
    ASSERT_TRUE(link->PutReport(c.data(), static_cast<int>(c.size())));
    // Its length byte is 0, which ReportFrameLength refuses, so PutReport rejects it without
    // queuing.
    const BSTM bad = {0x10, 0x02, 0x01, 0x00, 0x00, 0x42, 0x04, 0x10, 0x03, 0x00};
    EXPECT_FALSE(link->PutReport(bad.data(), static_cast<int>(bad.size())));
    // b and c arrived while the worker held a; each FrameHandled releases the next one in arrival
    // order, and neither overwrote the other.
    link->FrameHandled();
    ASSERT_TRUE(sink.NextFrame(f));
    EXPECT_EQ(f.frame, b);
    link->FrameHandled();
    ASSERT_TRUE(sink.NextFrame(f));
    EXPECT_EQ(f.frame, c);
    link->FrameHandled();
}

TEST_F(UsbLinkTest, UnplugStopsTheLinkBeforeTheDeviceIsReleased)
{
    // One exchange first, so the link is active when the unplug comes.
    link->WriteFrame(Frame(1, 0x10), 1);
    HandleFrames(1);
    controller.DeviceRemoved("/dev/hidraw99"); // not ours
    EXPECT_EQ(events.unplugs.load(), 0);
    controller.DeviceRemoved(UNIT_PATH);
    EXPECT_EQ(events.unplugs.load(), 1);
    EXPECT_TRUE(events.heldAtUnplug);
    EXPECT_FALSE(events.linkOpenAfterClose);
    EXPECT_FALSE(controller.HasDevice());
    EXPECT_FALSE(state.IsOpen());
    const std::size_t written = state.Written().size();
    const BSTM frame = Frame(1, 0x10);
    // With no device held, the write must not reach the fake device, so the written count stays
    // the same.
    controller.HidWrite(frame.data(), static_cast<int>(frame.size())); // no device: ignored
    EXPECT_EQ(state.Written().size(), written);
}

TEST(HidControllerEnumeration, TakesOnlyTheUnitAndOnlyOne)
{
    UnitSim sim;
    FakeHidState wrongVendor, unit, second;
    FakeHidBackend backend;
    // The two mismatching entries share one state, so zero opens shows that neither was opened.
    backend.entries.push_back({{"/dev/hidraw1", 0x1234, HidController::PRODUCT_ID}, &sim, &wrongVendor});
    backend.entries.push_back({{"/dev/hidraw2", HidController::VENDOR_ID, 0x0001}, &sim, &wrongVendor});
    backend.entries.push_back({{"/dev/hidraw3", HidController::VENDOR_ID, HidController::PRODUCT_ID}, &sim, &unit});
    backend.entries.push_back({{"/dev/hidraw4", HidController::VENDOR_ID, HidController::PRODUCT_ID}, &sim, &second});
    ForwardingEvents events;
    HidController controller(backend, &events);
    EXPECT_FALSE(controller.HasDevice());
    ASSERT_TRUE(controller.Enumerate());
    EXPECT_EQ(controller.DevicePath(), "/dev/hidraw3");
    EXPECT_EQ(wrongVendor.opens, 0);
    // A second enumeration while the device is held must keep it, must not open the second unit,
    // and must not report a new arrival.
    ASSERT_TRUE(controller.Enumerate()); // a device change while held
    EXPECT_EQ(controller.DevicePath(), "/dev/hidraw3");
    EXPECT_EQ(second.opens, 0);
    EXPECT_EQ(events.Arrivals(), std::vector<std::string>{"/dev/hidraw3"});
    controller.DeviceRemoved("/dev/hidraw3");
    EXPECT_EQ(events.unplugs.load(), 1);
    // After the unplug the next unit is taken.
    ASSERT_TRUE(controller.Enumerate());
    // After the unplug the controller has no device, so enumeration starts over and again takes
    // the first matching entry in the backend's list.
    EXPECT_EQ(controller.DevicePath(), "/dev/hidraw3");
    controller.Release();
}

TEST_F(UsbLinkTest, ReadErrorIsReportedAndReadingStops)
{
    struct ErrorEvents : ForwardingEvents {
        // Counts read errors; the forwarding handlers stay as they are.
        void OnHidDataError(int e) override { ++errors; }
        std::atomic<int> errors{0};
    };
    UnitSim other;
    FakeHidState s;
    FakeHidBackend b;
    b.entries.push_back({{"/dev/hidraw5", HidController::VENDOR_ID, HidController::PRODUCT_ID}, &other, &s});
    ErrorEvents ev;
    HidController c(b, &ev);
    ASSERT_TRUE(c.Enumerate());
    {
        // Marks the fake device unplugged under its own lock and wakes any waiter, which makes the
        // pending read fail.
        std::lock_guard<std::mutex> g(s.lock);
        s.unplugged = true;
        s.cv.notify_all();
    }
    ASSERT_TRUE(WaitUntil([&] { return ev.errors.load() == 1; }));
    c.Release();
}

TEST_F(UsbLinkTest, KeepAliveOnlyWhenIdleAndAllowed)
{
    // No answer is taken for lost on a busy machine.
    link->SetTimeout(10000);
    // Five of the keep-alive's periods pass: none sends it.
    link->SetKeepAliveInterval(30);
    // Keep-alives stay suppressed until the owner allows them, so none may go out during five
    // periods.
    Pause(5 * 30);
    EXPECT_EQ(sim.ReceivedCount(0x12), 0u) << "suppressed until the owner allows it";
    // Allowed only once the frame is out: a keep-alive due before it would
    // rightly go first.
    sim.SetReplyDelay(300);
    link->WriteFrame(Frame(1, 0x10), 1);
    link->SetKeepAliveSuppressed(false);
    Pause(5 * 30);
    EXPECT_EQ(sim.ReceivedCount(0x12), 0u) << "not while a reply is awaited";
    HandleFrames(1);
    sim.SetReplyDelay(0);
    // Once the answer is handled and the link is idle, a keep-alive must follow; its own answer is
    // then taken.
    ASSERT_TRUE(WaitUntil([&] { return sim.ReceivedCount(0x12) >= 1; }));
    HandleFrames(1);
}
