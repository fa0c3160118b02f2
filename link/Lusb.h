#pragma once
// USB HID link to the unit. Same shape and contract as the serial link
// (LComm/LCommProc): LUsb owns the worker, the send buffer, the time-out
// with its resends and the link events; LUsbProc adds frame building, the
// send queue with merging, exchange timing and the keep-alive.
//
// The link does not touch the device: output reports go through a
// HidReportWriter (the HidController) on the worker thread, and input
// reports come in through PutReport, which checks and queues them.

#include "link/LCommLink.h"
#include "link/LCommLinkProc.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>

class HidReportWriter {
public:
    virtual ~HidReportWriter() = default;
    // Writes one frame as an output report; called on the link's worker.
    virtual void HidWrite(const std::uint8_t* data, int size) = 0;
};

class LUsb {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t SEND_BUFFER_SIZE = 128;
    static constexpr std::size_t MAX_REPORT_FRAME = 64;
    static constexpr int STOP_WAIT_MS = 5000;
    static constexpr int GRACE_TIMEOUTS = 4;

    LUsb(LinkSink* owner, HidReportWriter* writer);
    virtual ~LUsb();
    LUsb(const LUsb&) = delete;
    LUsb& operator=(const LUsb&) = delete;

    virtual bool Open();
    virtual void Close();
    // Ends the worker, writes `last` (when not empty) as one more output
    // report without waiting for an answer, and closes.
    void CloseWriting(const BSTM& last);
    virtual void Write(const std::uint8_t* data, int size);
    virtual void Write(const BSTM& bytes);
    // Hands in one input report (without report id). A report is taken when
    // it starts with a whole frame: 0x10 0x02, a length byte (byte 4) of at
    // least 1 with length + 8 within both the report and 64 bytes, and the
    // closing 0x10 0x03 in its place. That frame alone is queued for the
    // worker, so nothing of one report can run on into the next. Returns
    // false when refused.
    virtual bool PutReport(const std::uint8_t* data, int size);
    virtual void SetTimeout(int ms);
    void SetRetryCount(int count) { retryCount.store(count); }

    void FrameHandled() { work.FrameHandled(); }
    bool IsOpen() const { return opened.load(); }
    std::uint64_t Generation() const { return generation; }
    int Timeout() const { return timeout.load(); }
    // Reply time-outs the worker has run through, answered or not: for
    // diagnostics and for tests that let some of them pass.
    std::uint64_t TimeoutsPassed() const { return timeoutsPassed.load(); }

    // Frame length of a report, or -1 when the report is to be refused.
    static int ReportFrameLength(const std::uint8_t* data, int size);

protected:
    virtual void OnReceiveByte(std::uint8_t byte) {}
    virtual void OnLinkEvent(int code, std::uint8_t value);
    virtual bool AfterReceive() { return true; }
    virtual bool NextTick(Clock::time_point& when) { return false; }
    virtual bool TimerTick() { return false; }
    virtual bool RescanPartial() { return false; }

    void LoadSendBuffer(const std::uint8_t* data, std::size_t size); // link lock held
    void HidSend();                                                   // link lock held
    bool WaitHandled() { return work.WaitHandled(); }
    void NoteDelivered() { work.NoteDelivered(); }
    void Wake() { work.Wake(); }
    // For the frame layer (LinkProc); PutReport shows what comes in.
    std::mutex& LinkLock() { return linkLock; }
    static constexpr bool ECHOES_READ_FRAMES = false;
    bool OtherRate() const { return false; }

    std::mutex linkLock;
    LinkSink* const owner;
    HidReportWriter* const writer;
    const std::uint64_t generation;
    std::array<std::uint8_t, SEND_BUFFER_SIZE> sendBuffer{}; // byte 0: resend indicator
    std::size_t sendLength = 0;
    bool awaitingReply = false;
    bool replyDue = false; // as on the serial link
    std::uint8_t resendCounter = 0;
    std::atomic<int> timeout{800};
    std::atomic<int> retryCount{2};
    std::atomic<std::uint64_t> timeoutsPassed{0};

private:
    void Run();
    void SendReport(const std::uint8_t* data, std::size_t size); // link lock held
    bool HandleTimeout(int& grace);
    void EndWorker();

    std::deque<BSTM> reports; // under the link lock
    LinkWorker work;
    std::atomic<bool> opened{false};
    std::atomic<bool> writeRequested{false};
};

// Reports are parsed as frames from the start; raw mode is never used.
class LUsbProc : public LinkProc<LUsb> {
public:
    static constexpr int KEEP_ALIVE_TIMEOUT_MS = 5000;

    LUsbProc(LinkSink* owner, HidReportWriter* writer);
    ~LUsbProc() override;

    bool Open() override;
};
