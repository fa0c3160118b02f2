#pragma once
// The frame layer shared by the serial and USB links (LCommProc, LUsbProc)
// over their byte layer `Link` (LComm or LUsb): frame building, the send
// queue that lets one frame at a time await its reply, the merging of
// replaceable frames, the exchange timing and the keep-alive request.
//
// Which frame answers: only the first frame completed after the frame in
// the send buffer was written. Anything else (the unit's own indicator
// reports, a duplicate, a reply that comes in before the next frame has gone
// out) is delivered to the owner too, but neither touches the send buffer
// nor moves the queue on. A frame loaded and not yet written is never
// overwritten.
//
// Threads as in the byte layer: everything here is guarded by its lock.
// The worker calls back into the derived class until the link is closed,
// so the derived class closes in its own destructor.

#include "link/LCommLink.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

template <class Link>
class LinkProc : public Link {
public:
    using Clock = typename Link::Clock;
    static constexpr int KEEP_ALIVE_INTERVAL_MS = 2000;
    static constexpr std::uint8_t KEEP_ALIVE_ADDRESS = 1;
    // A frame begun is given up once the line has been quiet this long: a
    // unit sends a frame's bytes back to back, so this was a false start in
    // line noise, and a reply behind it is found again in its bytes.
    static constexpr int QUIET_LINE_MS = 250;

    void Close() override { CloseWithLastFrame({}); }

    // Closes the link; `last` (the release request), when not empty, is the
    // last frame written, without waiting for an answer. Nothing queued is
    // written any more.
    void CloseWithLastFrame(const BSTM& last)
    {
        {
            std::lock_guard<std::mutex> guard(this->LinkLock());
            queue.Clear();
        }
        Link::CloseWriting(last);
        std::lock_guard<std::mutex> guard(this->LinkLock());
        assembler.Clear();
        completed.clear();
        quietDue.reset();
        this->awaitingReply = false;
        this->replyDue = false;
    }

    // Queued sends, replaceable (append 0).
    void Write(const std::uint8_t* data, int size) override
    {
        if (data == nullptr || size <= 0)
            return;
        WriteFrame(BSTM(data, data + size), 0);
    }
    void Write(const BSTM& bytes) override { WriteFrame(bytes, 0); }
    void SetTimeout(int ms) override { Link::SetTimeout(ms); }

    // Hands over one frame: written at once when no reply is awaited, else
    // queued; append 0 makes it replaceable (LinkSendQueue).
    void WriteFrame(const BSTM& frame, std::uint8_t append)
    {
        if (!this->IsOpen() || frame.empty() || frame.size() > Link::SEND_BUFFER_SIZE)
            return;
        RestartKeepAlive();
        std::lock_guard<std::mutex> guard(this->LinkLock());
        HandOverLocked(frame, append != 0);
    }
    // The keep-alive stays off until the owner clears this (after the
    // address probe), so it never disturbs the probe's short time-out.
    void SetKeepAliveSuppressed(bool suppressed) { keepAliveSuppressed.store(suppressed); }
    // Also restarts the keep-alive period.
    void SetKeepAliveInterval(int ms)
    {
        keepAliveInterval.store(std::max(ms, 1));
        RestartKeepAlive();
        this->Wake();
    }

    // For the owner's diagnostics and the tests.
    std::size_t QueuedFrames()
    {
        std::lock_guard<std::mutex> guard(this->LinkLock());
        return queue.Size();
    }
    bool AwaitingReply()
    {
        std::lock_guard<std::mutex> guard(this->LinkLock());
        return this->awaitingReply;
    }

protected:
    // keepAliveTimeoutMs: the reply time-out while the keep-alive request
    // is out; the rest goes to the byte layer.
    template <class... Args>
    explicit LinkProc(int keepAliveTimeoutMs, Args&&... args)
        : Link(std::forward<Args>(args)...), keepAliveTimeoutMs(keepAliveTimeoutMs)
    {
    }

    void RestartKeepAlive() { keepAliveDueNs = LinkDueIn<Clock>(keepAliveInterval.load()); }

    // Lock held.
    void OnReceiveByte(std::uint8_t byte) override
    {
        assembler.Push(byte, found);
        TakeFound();
    }

    // Lock held.
    bool RescanPartial() override
    {
        quietDue.reset();
        const std::size_t before = completed.size();
        assembler.Rescan(found);
        TakeFound();
        return completed.size() > before;
    }

    // After bytes came in or frames were found again: delivers every
    // complete frame, each after the owner has handled the one before.
    bool AfterReceive() override
    {
        {
            std::lock_guard<std::mutex> guard(this->LinkLock());
            if (assembler.Pending() > 0)
                quietDue = Clock::now() + std::chrono::milliseconds(QUIET_LINE_MS);
            else
                quietDue.reset();
        }
        for (;;) {
            Completed c;
            {
                std::lock_guard<std::mutex> guard(this->LinkLock());
                if (completed.empty())
                    return true;
                c = std::move(completed.front());
                completed.pop_front();
            }
            if (LinkSink* owner = this->owner) {
                // The USB link shows the reports as they arrive instead.
                if (Link::ECHOES_READ_FRAMES && owner->WantsTraffic())
                    owner->OnTrafficLine(LinkTrafficLine(QStringLiteral("R "), c.frame.data(), c.frame.size()),
                                         this->generation);
                this->NoteDelivered();
                owner->OnLinkFrame(c.frame, c.elapsedMs, this->generation, this->OtherRate());
                if (!this->WaitHandled())
                    return false;
            }
            if (c.answers) {
                std::lock_guard<std::mutex> guard(this->LinkLock());
                SendNext();
            }
        }
    }

    bool NextTick(typename Clock::time_point& when) override
    {
        when = typename Clock::time_point(typename Clock::duration(keepAliveDueNs.load()));
        std::lock_guard<std::mutex> guard(this->LinkLock());
        if (quietDue && *quietDue < when)
            when = *quietDue;
        return true;
    }

    bool TimerTick() override
    {
        const auto now = Clock::now();
        bool delivered = false;
        {
            std::lock_guard<std::mutex> guard(this->LinkLock());
            if (quietDue && now >= *quietDue)
                delivered = RescanPartial();
        }
        if (now >= typename Clock::time_point(typename Clock::duration(keepAliveDueNs.load()))) {
            RestartKeepAlive();
            KeepAliveTimer();
        }
        return delivered;
    }

private:
    struct Completed {
        BSTM frame;
        bool answers = false;
        std::uint32_t elapsedMs = 0;
    };

    // Lock held: files the frames the assembler found. The first one after
    // a write answers that frame, which is then never sent again.
    void TakeFound()
    {
        for (BSTM& f : found) {
            Completed c{std::move(f), this->replyDue, LinkElapsedMs<Clock>(exchangeStart)};
            if (c.answers) {
                this->replyDue = false;
                RetireSentFrame(this->sendBuffer.data(), this->sendLength);
                this->resendCounter = 0;
            }
            completed.push_back(std::move(c));
        }
        found.clear();
    }

    // Lock held.
    void HandOverLocked(const BSTM& frame, bool append)
    {
        if (!this->awaitingReply) {
            this->awaitingReply = true;
            exchangeStart = Clock::now();
            queue.EndRun();
            this->LoadSendBuffer(frame.data(), frame.size());
        } else {
            queue.HandOver(frame, append);
        }
        lastCommandCode = frame.size() > 5 ? frame[5] : 0;
    }

    // Lock held, after the answer to the frame written last was handled.
    void SendNext()
    {
        if (queue.Empty()) {
            this->awaitingReply = false;
            return;
        }
        exchangeStart = Clock::now();
        BSTM front = queue.PopFront();
        this->LoadSendBuffer(front.data(), front.size());
        WipeBytes(front);
    }

    void KeepAliveTimer()
    {
        if (keepAliveSuppressed.load())
            return;
        std::lock_guard<std::mutex> guard(this->LinkLock());
        if (this->awaitingReply || !queue.Empty())
            return;
        SetTimeout(keepAliveTimeoutMs);
        HandOverLocked(LCmd(KEEP_ALIVE_ADDRESS, 0x12).GetBytes(1), false);
    }

    const int keepAliveTimeoutMs;
    std::atomic<bool> keepAliveSuppressed{true};
    std::atomic<int> keepAliveInterval{KEEP_ALIVE_INTERVAL_MS};
    LinkFrameAssembler assembler;
    std::vector<BSTM> found;
    std::deque<Completed> completed;
    std::optional<typename Clock::time_point> quietDue;
    LinkSendQueue queue;
    std::uint8_t lastCommandCode = 0;
    typename Clock::time_point exchangeStart{};
    std::atomic<std::int64_t> keepAliveDueNs{0};
};
