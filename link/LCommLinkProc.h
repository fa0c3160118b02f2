#pragma once
// The frame layer shared by the serial and USB links (LCommProc, LUsbProc)
// over their byte layer `Link` (LComm or LUsb): frame building, the send
// queue that lets one frame at a time await its reply, the merging of
// replaceable frames, the exchange timing and the keep-alive request.
//
// Threads as in the byte layer: everything here is guarded by its lock.
// The worker calls back into the derived class until the link is closed,
// so the derived class closes in its own destructor.

#include "link/LCommLink.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

template <class Link>
class LinkProc : public Link {
public:
    using Clock = typename Link::Clock;
    static constexpr int KEEP_ALIVE_INTERVAL_MS = 2000;
    static constexpr std::uint8_t KEEP_ALIVE_ADDRESS = 1;

    void Close() override
    {
        {
            std::lock_guard<std::mutex> guard(this->LinkLock());
            queue.Clear();
        }
        Link::Close();
        std::lock_guard<std::mutex> guard(this->LinkLock());
        assembler.Clear();
        completed.clear();
        this->awaitingReply = false;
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

    void RestartKeepAlive() { keepAliveDueNs = LinkDueIn(keepAliveInterval.load()); }

    void OnReceiveByte(std::uint8_t byte) override { assembler.Push(byte, completed); }

    bool AfterReceive() override
    {
        for (;;) {
            BSTM frame;
            std::uint32_t ms;
            {
                std::lock_guard<std::mutex> guard(this->LinkLock());
                if (completed.empty())
                    return true;
                frame = std::move(completed.front());
                completed.erase(completed.begin());
                // Answered: never send this frame again.
                this->sendBuffer[0] = 0;
                this->resendCounter = 0;
                ms = LinkElapsedMs(exchangeStart);
            }
            if (LinkSink* owner = this->owner) {
                // The USB link shows the reports as they arrive instead.
                if (Link::ECHOES_READ_FRAMES && owner->WantsTraffic())
                    owner->OnTrafficLine(LinkTrafficLine(QStringLiteral("R "), frame.data(), frame.size()),
                                         this->generation);
                this->NoteDelivered();
                owner->OnLinkFrame(frame, ms, this->generation, this->OtherRate());
                if (!this->WaitHandled())
                    return false;
            }
            std::lock_guard<std::mutex> guard(this->LinkLock());
            SendNext();
        }
    }

    bool NextTick(typename Clock::time_point& when) override
    {
        when = typename Clock::time_point(typename Clock::duration(keepAliveDueNs.load()));
        return true;
    }

    void TimerTick() override
    {
        RestartKeepAlive();
        KeepAliveTimer();
    }

private:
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

    // Lock held.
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
    std::vector<BSTM> completed;
    LinkSendQueue queue;
    std::uint8_t lastCommandCode = 0;
    typename Clock::time_point exchangeStart{};
    std::atomic<std::int64_t> keepAliveDueNs{0};
};
