#pragma once
// Helpers shared by the link tests: a sink that records what a link
// reports and lets the test act as the owner, and condition waits.

#include "link/LCommLink.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Waits for a condition with a generous deadline; never used to measure time.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds deadline = std::chrono::milliseconds(5000))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Only for a check that nothing happens within a period of the behaviour's
// own (a few keep-alive periods, say); never to let something happen.
inline void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct ReceivedFrame {
    BSTM frame;
    std::uint32_t elapsedMs = 0;
    std::uint64_t generation = 0;
    bool otherRate = false;
};

struct ReceivedEvent {
    int code = 0;
    std::uint8_t value = 0;
    std::uint64_t generation = 0;
};

// Records frames, events and traffic lines. The test takes frames with
// NextFrame() and reports them handled to the link, as the main window does.
class RecordingSink : public LinkSink {
public:
    void OnLinkFrame(const BSTM& frame, std::uint32_t ms, std::uint64_t gen, bool other) override
    {
        std::lock_guard<std::mutex> g(lock);
        frames.push_back({frame, ms, gen, other});
        ++frameCount;
        cv.notify_all();
    }
    void OnLinkEvent(int code, std::uint8_t value, std::uint64_t gen) override
    {
        std::lock_guard<std::mutex> g(lock);
        events.push_back({code, value, gen});
        cv.notify_all();
    }
    void OnTrafficLine(const QString& line, std::uint64_t) override
    {
        std::lock_guard<std::mutex> g(lock);
        lines.push_back(line);
    }
    bool WantsTraffic() const override { return traffic; }

    bool NextFrame(ReceivedFrame& out, std::chrono::milliseconds deadline = std::chrono::milliseconds(5000))
    {
        std::unique_lock<std::mutex> lk(lock);
        if (!cv.wait_for(lk, deadline, [this] { return !frames.empty(); }))
            return false;
        out = std::move(frames.front());
        frames.pop_front();
        return true;
    }
    std::size_t FrameCount()
    {
        std::lock_guard<std::mutex> g(lock);
        return frameCount;
    }
    std::vector<ReceivedEvent> Events()
    {
        std::lock_guard<std::mutex> g(lock);
        return events;
    }
    std::size_t EventCount(int code)
    {
        std::lock_guard<std::mutex> g(lock);
        std::size_t n = 0;
        for (const auto& e : events)
            n += e.code == code ? 1 : 0;
        return n;
    }
    std::vector<QString> Lines()
    {
        std::lock_guard<std::mutex> g(lock);
        return lines;
    }

    bool traffic = false;

private:
    std::mutex lock;
    std::condition_variable cv;
    std::deque<ReceivedFrame> frames;
    std::size_t frameCount = 0;
    std::vector<ReceivedEvent> events;
    std::vector<QString> lines;
};

inline BSTM Frame(std::uint8_t address, std::uint8_t code, const BSTM& payload = {})
{
    return LCmd::MakeFrame(address, code, payload.data(), payload.size());
}
