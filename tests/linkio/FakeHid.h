/*
 * A HID backend and device with no hardware behind them, for link tests. FakeHidBackend lists its
 * entries and, on Open, builds a FakeHidDevice tied to that entry's UnitSim and FakeHidState.
 * Write records each output report in the state and feeds all but its first byte to the sim. Each
 * sim output is queued in the state's pending map, due after its delay and padded to at least 64
 * bytes. Read hands out due reports in due-time order, waiting on the state's condition variable
 * until one is due or the timeout passes. Every state access takes the state's lock, so the test
 * and the device's reader can run on different threads.
 */
#pragma once
// A HID backend with no hardware: its devices answer through a UnitSim,
// one reply frame per 64-byte input report.

#include "link/HidBackend.h"
#include "tools/unit-sim/UnitSim.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

// What a fake device shares with the test, which outlives the device.
struct FakeHidState {
    std::mutex lock;
    std::condition_variable cv;
    // Keyed by the time a report becomes readable; Read always takes the earliest. Reports due at
    // the same instant come out in the order they were added.
    std::multimap<std::chrono::steady_clock::time_point, BSTM> pending;
    std::vector<BSTM> written; // output reports as written
    bool unplugged = false;
    bool open = false;
    int opens = 0;

    // Queues a report that is readable at once, as if the unit had sent it unasked, and wakes a
    // waiting Read.
    void Inject(const BSTM& report)
    {
        std::lock_guard<std::mutex> g(lock);
        pending.emplace(std::chrono::steady_clock::now(), report);
        cv.notify_all();
    }
    std::vector<BSTM> Written()
    {
        std::lock_guard<std::mutex> g(lock);
        return written;
    }
    bool IsOpen()
    {
        std::lock_guard<std::mutex> g(lock);
        return open;
    }
};

class FakeHidDevice : public HidDevice {
public:
    // Each open marks the shared state open and bumps its open count; the destructor clears the
    // flag, so IsOpen tracks the latest device only.
    FakeHidDevice(UnitSim* sim, FakeHidState& state) : sim(sim), state(state)
    {
        std::lock_guard<std::mutex> g(state.lock);
        state.open = true;
        ++state.opens;
    }
    ~FakeHidDevice() override
    {
        std::lock_guard<std::mutex> g(state.lock);
        state.open = false;
    }
    // Once unplugged, a write fails with -1 and is not recorded. The lock is released while the
    // sim runs, so a waiting Read is not blocked by it.
    int Write(const std::uint8_t* data, std::size_t size) override
    {
        std::vector<UnitSimOutput> out;
        {
            std::lock_guard<std::mutex> g(state.lock);
            if (state.unplugged)
                return -1;
            state.written.emplace_back(data, data + size);
        }
        // The first byte is never fed to the sim; a report of one byte or less produces no reply
        // but still counts as written.
        if (sim && size > 1)
            out = sim->FeedReport(data + 1, size - 1);
        std::lock_guard<std::mutex> g(state.lock);
        const auto now = std::chrono::steady_clock::now();
        for (auto& o : out) {
            BSTM report = o.bytes;
            // Short replies are zero-padded to 64 bytes, so a 9-byte frame becomes a 64-byte
            // report; longer ones are kept whole.
            report.resize(std::max<std::size_t>(report.size(), 64), 0);
            state.pending.emplace(now + std::chrono::milliseconds(o.delayMs), std::move(report));
        }
        state.cv.notify_all();
        return static_cast<int>(size);
    }
    // Returns the bytes copied (truncated to size), 0 on timeout, or -1 once unplugged; unplugging
    // is checked on every pass, including after each wake-up.
    int Read(std::uint8_t* data, std::size_t size, int timeoutMs) override
    {
        std::unique_lock<std::mutex> lk(state.lock);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (state.unplugged)
                return -1;
            const auto now = std::chrono::steady_clock::now();
            if (!state.pending.empty() && state.pending.begin()->first <= now) {
                const BSTM report = state.pending.begin()->second;
                state.pending.erase(state.pending.begin());
                const std::size_t n = std::min(size, report.size());
                std::copy(report.begin(), report.begin() + static_cast<std::ptrdiff_t>(n), data);
                return static_cast<int>(n);
            }
            if (now >= end)
                return 0;
            // Sleeps no later than the earliest pending due time, so a delayed reply is picked up
            // on time even if nobody notifies.
            auto until = end;
            if (!state.pending.empty())
                until = std::min(until, state.pending.begin()->first);
            state.cv.wait_until(lk, until);
        }
    }
    // One byte longer than the 64-byte input reports; Write drops that first byte before feeding
    // the sim.
    std::size_t OutputReportLength() const override { return 65; }

private:
    UnitSim* sim;
    FakeHidState& state;
};

class FakeHidBackend : public HidBackend {
public:
    struct Entry {
        HidDeviceInfo info;
        UnitSim* sim = nullptr;
        FakeHidState* state = nullptr;
    };
    bool Init() override { return true; }
    std::vector<HidDeviceInfo> Enumerate() override
    {
        std::vector<HidDeviceInfo> out;
        for (const auto& e : entries)
            out.push_back(e.info);
        return out;
    }
    // Matches on the exact path; an unknown path gives nullptr. The entry's state pointer is
    // dereferenced, so every entry that can be opened needs one.
    std::unique_ptr<HidDevice> Open(const std::string& path) override
    {
        for (const auto& e : entries)
            if (e.info.path == path)
                return std::make_unique<FakeHidDevice>(e.sim, *e.state);
        return nullptr;
    }
    std::vector<Entry> entries;
};
