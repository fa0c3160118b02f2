#pragma once
// The links' frame layer (LinkProc) over a byte layer with no port and no
// thread: a driver plays the worker's steps (write what was handed over,
// read, time out, let the timer run) in any order it likes, on a clock it
// moves itself, so every run is repeatable.

#include "link/LCommLink.h"
#include "link/LCommLinkProc.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

// A clock that moves only when told; one driver at a time uses it.
struct FuzzClock {
    using rep = std::int64_t;
    using period = std::nano;
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<FuzzClock>;
    static constexpr bool is_steady = true;
    static time_point now() { return time_point(duration(ticks)); }
    static void Advance(int ms) { ticks += static_cast<std::int64_t>(ms) * 1000000; }
    static inline std::int64_t ticks = 1000000000;
};

// The owner: keeps every frame delivered and has handled it at once.
class FuzzSink : public LinkSink {
public:
    void OnLinkFrame(const BSTM& frame, std::uint32_t, std::uint64_t, bool) override { frames.push_back(frame); }
    void OnLinkEvent(int, std::uint8_t, std::uint64_t) override {}
    std::vector<BSTM> frames;
};

class FuzzLink {
public:
    using Clock = FuzzClock;
    static constexpr std::size_t SEND_BUFFER_SIZE = 128;
    static constexpr int RETRIES = 2;

    explicit FuzzLink(LinkSink* owner) : owner(owner) {}
    virtual ~FuzzLink() = default;
    virtual void Close() { opened = false; }
    virtual void Write(const std::uint8_t*, int) {}
    virtual void Write(const BSTM&) {}
    virtual void SetTimeout(int) {}
    bool IsOpen() const { return opened; }

    // The worker's steps, as LComm's worker takes them.
    // Writes what was handed over; returns the bytes written, if any.
    BSTM WriteStep()
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!writeRequested)
            return {};
        writeRequested = false;
        resendCounter = 0;
        replyDue = sendLength > 0;
        return BSTM(sendBuffer.begin(), sendBuffer.begin() + static_cast<std::ptrdiff_t>(sendLength));
    }
    // One read of received bytes.
    void ReadStep(const BSTM& bytes)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            for (std::uint8_t b : bytes)
                OnReceiveByte(b);
        }
        AfterReceive();
    }
    // A reply time-out; returns the frame sent again, if any. A frame
    // handed over goes out before any time-out counts.
    BSTM TimeoutStep()
    {
        BSTM resent;
        bool found = false;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (writeRequested)
                return {};
            const bool due = replyDue;
            found = RescanPartial();
            if (!(found && due && !replyDue) && awaitingReply) {
                if (resendCounter >= RETRIES) {
                    resendCounter = 0;
                    RetireSentFrame(sendBuffer.data(), sendLength); // no answer: never sent again
                } else {
                    if (sendBuffer[0] != 0)
                        resent.assign(sendBuffer.begin(), sendBuffer.begin() + static_cast<std::ptrdiff_t>(sendLength));
                    ++resendCounter;
                }
            }
        }
        if (found)
            AfterReceive();
        return resent;
    }
    // The clock moves on by ms; the worker's timer runs unless a frame
    // waits to be written.
    void TickStep(int ms)
    {
        Clock::Advance(ms);
        {
            std::lock_guard<std::mutex> guard(lock);
            if (writeRequested)
                return;
        }
        if (TimerTick())
            AfterReceive();
    }
    // What the link wrote last on closing.
    const BSTM& Parting() const { return parting; }
    // The send buffer as far as the frame loaded last reaches.
    BSTM SendBuffer()
    {
        std::lock_guard<std::mutex> guard(lock);
        return BSTM(sendBuffer.begin(), sendBuffer.begin() + static_cast<std::ptrdiff_t>(sendLength));
    }

protected:
    virtual void OnReceiveByte(std::uint8_t) {}
    virtual bool AfterReceive() { return true; }
    virtual bool NextTick(Clock::time_point&) { return false; }
    virtual bool TimerTick() { return false; }
    virtual bool RescanPartial() { return false; }

    void CloseWriting(const BSTM& last)
    {
        if (opened)
            parting = last;
        opened = false;
    }
    void LoadSendBuffer(const std::uint8_t* data, std::size_t size)
    {
        if (size == 0 || size > SEND_BUFFER_SIZE)
            return;
        std::copy(data, data + size, sendBuffer.begin());
        sendLength = size;
        replyDue = false;
        writeRequested = true;
    }
    bool WaitHandled() { return true; }
    void NoteDelivered() {}
    void Wake() {}
    std::mutex& LinkLock() { return lock; }
    static constexpr bool ECHOES_READ_FRAMES = false;
    bool OtherRate() const { return false; }

    std::mutex lock;
    LinkSink* const owner;
    const std::uint64_t generation = 1;
    std::array<std::uint8_t, SEND_BUFFER_SIZE> sendBuffer{};
    std::size_t sendLength = 0;
    bool awaitingReply = false;
    bool replyDue = false;
    std::uint8_t resendCounter = 0;

private:
    bool writeRequested = false;
    bool opened = true;
    BSTM parting;
};

class FuzzLinkProc : public LinkProc<FuzzLink> {
public:
    explicit FuzzLinkProc(LinkSink* owner) : LinkProc<FuzzLink>(2000, owner) {}
    ~FuzzLinkProc() override { Close(); }
};
