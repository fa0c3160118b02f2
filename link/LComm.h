#pragma once
// Serial link to the unit: a termios port in raw mode (8N1 by default, no
// flow control, no character translation) with one worker thread.
//
// LComm owns the port, the worker, the send buffer, the inactivity time-out
// with its resends and the link events. LCommProc adds frame building, the
// send queue that lets one frame at a time await its reply, the merging of
// replaceable frames, the exchange timing and the keep-alive request.
//
// Threads: Open, Close, the Write calls, WriteFrame, the setters and
// FrameHandled run on the owner's (GUI) thread; everything else on the
// worker. The worker waits on poll() over the port and an eventfd that the
// owner's calls signal. Frames go to the LinkSink; the worker then waits,
// without holding the port lock, until FrameHandled() or Close() and only
// then writes the next queued frame. Close() never waits on the owner; its
// last frame, if any, is written on the owner's thread once the worker has
// ended, and waited for only as long as the port takes to send it.

#include "link/LCommLink.h"
#include "link/LCommLinkProc.h"
#include "link/PortOpenError.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

class LComm {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t SEND_BUFFER_SIZE = 1024;
    static constexpr int STOP_WAIT_MS = 5000;

    explicit LComm(LinkSink* owner);
    virtual ~LComm();
    LComm(const LComm&) = delete;
    LComm& operator=(const LComm&) = delete;

    // Opens a serial device (a path such as /dev/ttyUSB0) exclusively.
    // Baud rates from 1200 to 128000 that termios knows are accepted; byte
    // size 5 to 8; parity 0 none, 1 odd, 2 even; stop bits 0 one, 2 two.
    virtual bool Open(const std::string& port, int baudRate, int byteSize, int parity,
                      int stopBits);
    virtual void Close();
    // Ends the worker, writes `last` (when not empty and the port is still
    // open) without waiting for an answer, and closes.
    void CloseWriting(const BSTM& last);
    // Copies the bytes into the send buffer for the worker to write. Ignored
    // when the link is not open, when empty, or when longer than the buffer.
    virtual void Write(const std::uint8_t* data, int size);
    virtual void Write(const BSTM& bytes);
    virtual void SetTimeout(int ms);
    void SetRetryCount(int count) { retryCount.store(count); }
    void SetExtraResends(int count) { extraResends.store(count); }

    // The owner has handled the frame it was given last.
    void FrameHandled() { work.FrameHandled(); }

    bool IsOpen() const { return opened.load(); }
    // Why the last Open failed (stage NONE after a successful one).
    const PortOpenError& OpenError() const { return openError; }
    std::uint64_t Generation() const { return generation; }
    int Timeout() const { return timeout.load(); }
    // Reply time-outs the worker has run through, answered or not: for
    // diagnostics and for tests that let some of them pass.
    std::uint64_t TimeoutsPassed() const { return timeoutsPassed.load(); }

protected:
    // Worker thread, port lock held.
    virtual void OnReceiveByte(std::uint8_t byte) {}
    // Worker thread, no lock held; reports through the sink.
    virtual void OnLinkEvent(int code, std::uint8_t value);
    // Worker thread, no lock held, after received bytes were handled. Returns
    // false when the worker is to end (Close while waiting).
    virtual bool AfterReceive() { return true; }
    // Worker thread: the next moment at which TimerTick() is to run, if any.
    virtual bool NextTick(Clock::time_point& when) { return false; }
    // Returns true when frames wait for AfterReceive().
    virtual bool TimerTick() { return false; }
    // Worker, port lock held, at a reply time-out: gives up a frame begun
    // and looks again in its bytes; true when frames wait for AfterReceive().
    virtual bool RescanPartial() { return false; }

    // Port lock held: copy a frame into the send buffer and ask the worker to write it.
    void LoadSendBuffer(const std::uint8_t* data, std::size_t size);
    // Worker: waits until the owner reported the last delivered frame handled.
    bool WaitHandled() { return work.WaitHandled(); }
    void NoteDelivered() { work.NoteDelivered(); }
    bool StopRequested() const { return work.StopRequested(); }
    void Wake() { work.Wake(); }
    int CurrentBaud() const { return baud; }
    // For the frame layer (LinkProc): its lock, whether it shows the frames
    // it reads, and whether replies come at a rate other than 115200.
    std::mutex& LinkLock() { return portLock; }
    static constexpr bool ECHOES_READ_FRAMES = true;
    bool OtherRate() const { return CurrentBaud() != LINK_BAUD_STANDARD; }

    std::mutex portLock;
    LinkSink* const owner;
    const std::uint64_t generation;
    // Byte 0 doubles as the resend indicator: 0 = nothing to send again.
    std::array<std::uint8_t, SEND_BUFFER_SIZE> sendBuffer{};
    std::size_t sendLength = 0;
    // Under the port lock: a written frame waits for its reply.
    bool awaitingReply = false;
    // Under the port lock: the frame in the send buffer has been written and
    // nothing has answered it yet; only a frame received after the write
    // can answer it.
    bool replyDue = false;
    // Under the port lock.
    std::uint8_t resendCounter = 0;
    std::atomic<int> timeout{800};
    std::atomic<int> retryCount{2};
    std::atomic<int> extraResends{0};
    std::atomic<std::uint64_t> timeoutsPassed{0};

private:
    void Run();
    void WriteSendBuffer();                                  // port lock held
    void WriteBytes(const std::uint8_t* data, std::size_t size); // port lock held
    bool HandleTimeout();
    void EndWorker();

    int fd = -1;
    int baud = 0;
    PortOpenError openError;
    LinkWorker work;
    std::atomic<bool> opened{false};
    std::atomic<bool> writeRequested{false};
};

class LCommProc : public LinkProc<LComm> {
public:
    static constexpr int KEEP_ALIVE_TIMEOUT_MS = 2000;

    explicit LCommProc(LinkSink* owner);
    ~LCommProc() override;

    bool Open(const std::string& port, int baudRate, int byteSize, int parity,
              int stopBits) override;
};
