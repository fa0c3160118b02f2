#pragma once
// What the serial and USB links share: the events they report, the sink they
// report to, the frame assembler and the send queue with its merge rule.
//
// Threads: a link reports from its worker thread. A sink must never block
// and never touch a widget; LinkQtSink (below) turns every report into a Qt
// signal, which reaches receivers on the GUI thread by queued delivery. The
// owner handles a frame and then calls FrameHandled() on the link: only then
// does the link write its next queued frame, so the replies are dispatched
// in the order the requests went out.
//
// Wiring in the main window:
//   - one LinkQtSink (it must outlive every link given to it);
//   - linkFrame: ignore a stale generation, dispatch the reply, then call
//     FrameHandled() on the link; linkFrameOther: only FrameHandled();
//   - linkEvent: the link events below; trafficLine: the traffic window;
//   - USB: HidApiBackend + HidQtEvents + HidController; the controller is
//     the LUsbProc's HidReportWriter; hidData -> LUsbProc::PutReport;
//     UdevMonitor::hidAdded -> HidController::Enumerate, hidRemoved ->
//     HidController::DeviceRemoved, whose hidUnplug arrives synchronously
//     so the link is closed before the device is released.

#include "link/Lcmd.h"

#include <QObject>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Link event codes carried by OnLinkEvent.
enum LinkEventCode : int {
    LINK_NO_ANSWER = 0,    // value: destination byte of the unanswered frame
    LINK_COMM_ERROR = 1,   // value: source byte of the send buffer (0)
    LINK_STOP_TIMEOUT = 5, // value: 0
    LINK_WAIT_FAILED = 6,  // value: destination byte of the send buffer
};

inline constexpr int LINK_BAUD_STANDARD = 115200;

// Receives what a link reports. Every call comes from the link's worker
// thread; `generation` identifies the link object so an owner can drop
// reports of a link it has already closed.
class LinkSink {
public:
    virtual ~LinkSink() = default;
    // One complete frame with the milliseconds since its request went out.
    // otherRate is set when a serial port runs at a rate other than 115200.
    virtual void OnLinkFrame(const BSTM& frame, std::uint32_t elapsedMs, std::uint64_t generation,
                             bool otherRate) = 0;
    virtual void OnLinkEvent(int code, std::uint8_t value, std::uint64_t generation) = 0;
    // A line for the link traffic window ("W ..." written, "R ..." read).
    virtual void OnTrafficLine(const QString& line, std::uint64_t generation) {}
    // Traffic lines are formatted only while this returns true.
    virtual bool WantsTraffic() const { return false; }
};

// Qt face of LinkSink: every report becomes a signal emitted on the worker
// thread; receivers living on the GUI thread get it by queued delivery.
class LinkQtSink : public QObject, public LinkSink {
    Q_OBJECT
public:
    explicit LinkQtSink(QObject* parent = nullptr);
    void OnLinkFrame(const BSTM& frame, std::uint32_t elapsedMs, std::uint64_t generation,
                     bool otherRate) override;
    void OnLinkEvent(int code, std::uint8_t value, std::uint64_t generation) override;
    void OnTrafficLine(const QString& line, std::uint64_t generation) override;
    bool WantsTraffic() const override { return traffic.load(); }
    void SetTrafficWanted(bool on) { traffic.store(on); }

signals:
    void linkFrame(BSTM frame, quint32 elapsedMs, quint64 generation);
    // Replies received at a rate other than 115200; the main window ignores them
    // but must still report them handled.
    void linkFrameOther(BSTM frame, quint32 elapsedMs, quint64 generation);
    void linkEvent(int code, int value, quint64 generation);
    void trafficLine(QString line, quint64 generation);

private:
    std::atomic<bool> traffic{false};
};

// A new generation number for each link object.
std::uint64_t NextLinkGeneration();

// Builds frames from received bytes. A frame starts at 0x10 0x02 and ends by
// its length byte; a length byte of 0 or a frame whose closing 0x10 0x03 is
// missing is dropped and the search resumes at the next 0x10 0x02 inside it.
class LinkFrameAssembler {
public:
    // Appends complete, well-formed frames to `out`.
    void Push(std::uint8_t byte, std::vector<BSTM>& out);
    // Nothing more is coming for the frame begun (the line went quiet): it
    // was a false start. Its bytes are searched again for frames, as often
    // as a false start turns up in them; nothing is held afterwards.
    void Rescan(std::vector<BSTM>& out);
    void Clear() { frame.clear(); }
    std::size_t Pending() const { return frame.size(); }

private:
    void Resync(std::vector<BSTM>& out);
    BSTM frame;
};

// The send queue of a link with its merge rule for replaceable frames.
class LinkSendQueue {
public:
    // Hands over a frame while a reply is awaited. A replaceable frame
    // (append false) takes the place of the frame handed over just before it
    // when that one is still queued, was replaceable too and sets the same
    // thing (SameTarget); otherwise the frame goes to the back.
    void HandOver(const BSTM& frame, bool append);
    // The frame that was written at once ends any run of replaceable frames.
    void EndRun() { lastQueued.reset(); }
    bool Empty() const { return frames.empty(); }
    std::size_t Size() const { return frames.size(); }
    BSTM PopFront();
    void Clear();
    const std::list<BSTM>& Frames() const { return frames; }

    // Same unit, command code and thing set: every payload byte that says
    // what the frame is for (channel, band, band kind, mix source, delay id,
    // selector, signal-processor address) is the same. A code without such
    // bytes sets one thing of the unit; a code not known to the queue merges
    // only with its exact duplicate.
    static bool SameTarget(const BSTM& a, const BSTM& b);

private:
    std::list<BSTM> frames;
    std::optional<std::list<BSTM>::iterator> lastQueued;
};

// Traffic line for a frame: prefix, then "%02X " per byte; the payload of the
// password commands 0x2D and 0x2F is shown as "**" per byte.
QString LinkTrafficLine(const QString& prefix, const std::uint8_t* data, std::size_t size);

// Ends the frame in a send buffer once it is answered or given up: it is
// never sent again (byte 0, the resend indicator, becomes 0), and its
// payload and check byte are wiped, as they may carry a panel password. The
// header stays for the link events, which report its bytes 2 and 3.
void RetireSentFrame(std::uint8_t* frame, std::size_t size);

// Milliseconds since `start` on `Clock`, 0 for a start in the future,
// capped at 32 bits.
template <class Clock>
std::uint32_t LinkElapsedMs(typename Clock::time_point start)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (ms < 0)
        return 0;
    return static_cast<std::uint32_t>(std::min<long long>(ms, 4294967295LL));
}
// `Clock` ticks (time_since_epoch) of the moment `ms` from now.
template <class Clock>
std::int64_t LinkDueIn(int ms)
{
    return std::chrono::duration_cast<typename Clock::duration>(
               (Clock::now() + std::chrono::milliseconds(ms)).time_since_epoch())
        .count();
}
// Milliseconds a worker may sleep from now until wakeAt: rounded up so a
// wake-up is never early, and between 0 and 60000.
int LinkWaitMs(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point wakeAt);

// The worker thread of a link with what the serial and USB links share
// around it: the eventfd that wakes the worker, the stop request, the wait
// for the worker's end, and the hand-shake by which the worker waits until
// the owner has handled the frame it delivered last.
//
// Start, Stop and CloseWake run on the owner's thread; Wake and
// FrameHandled on any thread; the rest on the worker.
class LinkWorker {
public:
    // Opens the wake-up descriptor; false when the system refuses one.
    bool OpenWake();
    // Clears the stop request and the hand-shake and starts `run` on a new
    // thread. On failure the wake-up descriptor is closed and false returned.
    bool Start(std::function<void()> run);
    bool Running() const { return thread.joinable(); }
    bool OnWorker() const { return thread.joinable() && thread.get_id() == std::this_thread::get_id(); }
    // Ends the worker. Called from the worker itself it only asks it to
    // end and returns false: the owner's next Stop joins it. Otherwise it
    // waits up to waitMs, calls onLate when the worker had not ended by
    // then, and never returns with the worker still running.
    bool Stop(int waitMs, const std::function<void()>& onLate);
    void CloseWake();

    void Wake();
    // Reads away pending wake-ups.
    void DrainWake();
    int WakeFd() const { return wakeFd; }
    bool StopRequested() const { return closeRequested.load(); }

    // The owner has handled the frame it was given last.
    void FrameHandled();
    void NoteDelivered() { ++delivered; }
    // Worker: waits until the owner reported the last delivered frame
    // handled; false when the link is closing or the wait failed.
    bool WaitHandled();
    // Worker, at its very end: lets Stop return.
    void Finished();

private:
    int wakeFd = -1;
    std::thread thread;
    std::atomic<bool> closeRequested{false};
    std::atomic<std::uint64_t> delivered{0};
    std::atomic<std::uint64_t> handled{0};
    std::mutex doneLock;
    std::condition_variable doneCv;
    bool workerDone = true;
};
