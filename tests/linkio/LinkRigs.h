#pragma once
// One link of either kind, open, with the simulated unit at its other end:
// the serial link on a pseudo-terminal, the USB link on a fake HID device.
// Typed tests run the same exchange over both.

#include "FakeHid.h"
#include "LinkTestSupport.h"

#include "link/HidController.h"
#include "link/LComm.h"
#include "link/Lusb.h"
#include "tools/unit-sim/UnitSimPty.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

struct SerialRig {
    static constexpr const char* NAME = "serial";
    using Link = LCommProc;

    void Start()
    {
        ASSERT_TRUE(pty.Start());
        link = std::make_unique<LCommProc>(&sink);
        ASSERT_TRUE(link->Open(pty.SlavePath(), LINK_BAUD_STANDARD, 8, 0, 0));
    }
    ~SerialRig()
    {
        link.reset();
        pty.Stop();
    }
    // Reports handed to the link so far; the serial link reads a stream,
    // and a burst of replies reaches it in one read.
    std::size_t RepliesIn() const { return 0; }
    bool WaitRepliesIn(std::size_t) { return true; }

    UnitSim sim;
    UnitSimPty pty{sim};
    RecordingSink sink;
    std::unique_ptr<LCommProc> link;
};

struct UsbRig {
    static constexpr const char* NAME = "USB";
    using Link = LUsbProc;

    // Hands every input report to the link, as the main window does.
    struct Forward : HidEvents {
        void OnHidData(const BSTM& report) override
        {
            if (LUsb* l = link.load())
                l->PutReport(report.data(), static_cast<int>(report.size()));
            ++reports;
        }
        std::atomic<LUsb*> link{nullptr};
        std::atomic<std::size_t> reports{0};
    };

    void Start()
    {
        backend.entries.push_back({{"/dev/hidraw-rig", HidController::VENDOR_ID, HidController::PRODUCT_ID}, &sim, &state});
        ASSERT_TRUE(controller.Enumerate());
        link = std::make_unique<LUsbProc>(&sink, &controller);
        ASSERT_TRUE(link->Open());
        events.link = link.get();
    }
    ~UsbRig()
    {
        controller.Release();
        events.link = nullptr;
        link.reset();
    }
    std::size_t RepliesIn() const { return events.reports.load(); }
    bool WaitRepliesIn(std::size_t count)
    {
        return WaitUntil([&] { return RepliesIn() >= count; });
    }

    UnitSim sim;
    FakeHidState state;
    FakeHidBackend backend;
    RecordingSink sink;
    Forward events;
    HidController controller{backend, &events};
    std::unique_ptr<LUsbProc> link;
};

// Handles every frame that arrives, as the owner does, until `done` holds.
template <class Rig>
bool HandleUntil(Rig& rig, const std::function<bool()>& done)
{
    return WaitUntil([&] {
        ReceivedFrame f;
        while (rig.sink.NextFrame(f, std::chrono::milliseconds(1)))
            rig.link->FrameHandled();
        return done();
    });
}
