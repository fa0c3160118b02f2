/*
 * Runs the USB HID side of the link on one worker thread. Write loads a frame into the send buffer
 * and wakes the worker, which writes it through the HidReportWriter and then waits on the wake
 * descriptor for a report, a tick or the reply time-out. PutReport takes input reports on any
 * thread, trims each to its frame and queues it under linkLock; the worker feeds the queued bytes
 * to OnReceiveByte. A missing reply brings resends, then grace time-outs, then a no-answer event.
 * Write and PutReport drop everything until Open has run.
 */
#include "link/Lusb.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

LUsb::LUsb(LinkSink* owner, HidReportWriter* writer)
    : owner(owner), writer(writer), generation(NextLinkGeneration())
{
}

// The qualified call closes with the base's Close, so the worker is stopped and the wake
// descriptor closed before the members go.
LUsb::~LUsb() { LUsb::Close(); }

int LUsb::ReportFrameLength(const std::uint8_t* data, int size)
{
    if (data == nullptr || size < static_cast<int>(FRAME_MIN_SIZE))
        return -1;
    const int length = data[4];
    if (length < 1)
        return -1;
    // For example, a length byte of 10 gives 10 + FRAME_OVERHEAD bytes, refused when that passes
    // the report's size or 64.
    const int n = length + static_cast<int>(FRAME_OVERHEAD);
    if (n > size || n > static_cast<int>(MAX_REPORT_FRAME))
        return -1;
    return n;
}

bool LUsb::Open()
{
    if (work.Running() || opened.load())
        return false;
    if (!work.OpenWake())
        return false;
    writeRequested = false;
    // Set before the worker starts so Run sees an open link; reset if the start fails, so a later
    // Open can try again.
    opened = true;
    if (!work.Start([this] { Run(); })) {
        opened = false;
        return false;
    }
    return true;
}

void LUsb::Close() { CloseWriting({}); }

void LUsb::CloseWriting(const BSTM& last)
{
    // Called from a report on our own worker, Close only asks it to end;
    // the owner's Close or the destructor joins it later.
    if (!work.Stop(STOP_WAIT_MS, [this] { OnLinkEvent(LINK_STOP_TIMEOUT, 0); }))
        return;
    opened = false;
    std::lock_guard<std::mutex> g(linkLock);
    reports.clear();
    // The last frame is written here directly, without the worker, and no reply is awaited.
    if (!last.empty() && last.size() <= SEND_BUFFER_SIZE)
        SendReport(last.data(), last.size());
    // The last frame may have carried a password.
    WipeBytes(sendBuffer.data(), sendBuffer.size());
    sendLength = 0;
    work.CloseWake();
}

void LUsb::Write(const std::uint8_t* data, int size)
{
    if (!opened.load() || data == nullptr || size <= 0
        || static_cast<std::size_t>(size) > SEND_BUFFER_SIZE)
        return;
    std::lock_guard<std::mutex> g(linkLock);
    awaitingReply = true;
    LoadSendBuffer(data, static_cast<std::size_t>(size));
}

void LUsb::Write(const BSTM& bytes)
{
    if (bytes.empty())
        return;
    // An oversized vector is passed as SEND_BUFFER_SIZE + 1 bytes, so the other overload refuses
    // it instead of sending a truncated frame.
    Write(bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), SEND_BUFFER_SIZE + 1)));
}

bool LUsb::PutReport(const std::uint8_t* data, int size)
{
    int n = ReportFrameLength(data, size);
    if (n > 0 && !LCmd::IsValidFrame(data, static_cast<std::size_t>(n)))
        n = -1;
    // The traffic line is shown even for a refused report, cut at 64 bytes when no frame length
    // was found.
    if (owner && owner->WantsTraffic() && data && size > 0) {
        // The echo shows what came in, up to the frame's end where there is one.
        const int shown = n > 0 ? n : std::min(size, static_cast<int>(MAX_REPORT_FRAME));
        owner->OnTrafficLine(LinkTrafficLine(QStringLiteral("R 00  "), data, static_cast<std::size_t>(shown)),
                             generation);
    }
    if (n < 0 || !opened.load())
        return false;
    {
        std::lock_guard<std::mutex> g(linkLock);
        // Only the frame's n bytes are queued; any padding after it in the report is dropped.
        reports.emplace_back(data, data + n);
    }
    Wake();
    return true;
}

// Zero or negative values become 1 ms.
void LUsb::SetTimeout(int ms) { timeout.store(std::max(ms, 1)); }

void LUsb::OnLinkEvent(int code, std::uint8_t value)
{
    if (owner)
        owner->OnLinkEvent(code, value, generation);
}

void LUsb::LoadSendBuffer(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > SEND_BUFFER_SIZE)
        return;
    std::copy(data, data + size, sendBuffer.begin());
    // Nothing of a longer frame before it stays behind.
    if (sendLength > size)
        WipeBytes(sendBuffer.data() + size, sendLength - size);
    sendLength = size;
    // A new frame cancels any reply still due for the previous one.
    replyDue = false;
    writeRequested = true;
    Wake();
}

void LUsb::HidSend() { SendReport(sendBuffer.data(), sendLength); }

void LUsb::SendReport(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    // The line goes first: the reply can be read in before HidWrite returns.
    if (owner && owner->WantsTraffic()) {
        std::size_t shown = size;
        // The line is cut at the frame's own length when byte 4 is present, so report padding is
        // not shown.
        if (size > 4)
            shown = std::min<std::size_t>(size, static_cast<std::size_t>(data[4]) + FRAME_OVERHEAD);
        owner->OnTrafficLine(LinkTrafficLine(QStringLiteral("W 00  "), data, shown), generation);
    }
    if (writer)
        writer->HidWrite(data, static_cast<int>(size));
}

bool LUsb::HandleTimeout(int& grace)
{
    ++timeoutsPassed;
    bool raise = false;
    std::uint8_t value = 0;
    bool found = false;
    {
        std::lock_guard<std::mutex> g(linkLock);
        const bool due = replyDue;
        found = RescanPartial();
        // A reply found in partial data that cleared replyDue ends the time-out handling with no
        // resend.
        if (found && due && !replyDue)
            return true;
        if (!awaitingReply) {
            resendCounter = 0; // nothing outstanding
        } else if (resendCounter < retryCount.load()) {
            grace = 0;
            if (sendBuffer[0] != 0)
                HidSend();
            ++resendCounter;
        } else if (grace >= GRACE_TIMEOUTS || sendBuffer[5] == 0x05) {
            resendCounter = 0;
            RetireSentFrame(sendBuffer.data(), sendLength);
            raise = true;
            value = sendBuffer[3];
        } else {
            ++grace;
        }
    }
    // The event is raised after the link lock is released.
    if (raise)
        OnLinkEvent(LINK_NO_ANSWER, value);
    return found;
}

void LUsb::Run()
{
    using std::chrono::milliseconds;
    auto waitStart = Clock::now();
    int grace = 0;
    for (;;) {
        if (work.StopRequested())
            break;
        if (writeRequested.exchange(false)) {
            std::lock_guard<std::mutex> g(linkLock);
            resendCounter = 0;
            HidSend();
            // Time-outs count from this send; a send of nothing expects no reply.
            replyDue = sendLength > 0;
            waitStart = Clock::now();
        }
        auto now = Clock::now();
        const auto deadline = waitStart + milliseconds(timeout.load());
        Clock::time_point tick{};
        const bool hasTick = NextTick(tick);
        const auto wakeAt = hasTick ? std::min(deadline, tick) : deadline;
        int waitMs = LinkWaitMs(now, wakeAt);
        {
            // Reports handed in while we waited for the owner found their
            // wake-up already taken.
            std::lock_guard<std::mutex> g(linkLock);
            if (!reports.empty())
                waitMs = 0;
        }
        pollfd p{work.WakeFd(), POLLIN, 0};
        if (::poll(&p, 1, waitMs) < 0 && errno != EINTR)
            break; // nothing to report on this link kind; Close cleans up
        if (p.revents & POLLIN)
            work.DrainWake();
        if (work.StopRequested())
            break;
        bool received = false;
        {
            std::lock_guard<std::mutex> g(linkLock);
            while (!reports.empty()) {
                const BSTM report = std::move(reports.front());
                reports.pop_front();
                for (std::uint8_t b : report)
                    OnReceiveByte(b);
                received = true;
            }
        }
        if (received) {
            // Time-outs count from the latest input, not from the send.
            waitStart = Clock::now();
            if (!AfterReceive())
                break;
            continue;
        }
        // A frame waiting to be sent goes out before ticks and time-outs are looked at.
        if (writeRequested.load())
            continue;
        now = Clock::now();
        if (hasTick && now >= tick) {
            if (TimerTick() && !AfterReceive())
                break;
            // As on the serial link: the tick's frame goes out first.
            if (writeRequested.load())
                continue;
        }
        if (now >= deadline) {
            const bool found = HandleTimeout(grace);
            // The next time-out is counted from now, whatever HandleTimeout did.
            waitStart = Clock::now();
            if (found && !AfterReceive())
                break;
        }
    }
    EndWorker();
}

void LUsb::EndWorker()
{
    // Cleared before Finished, so nothing that waits on the worker's end still finds the link
    // open.
    opened = false;
    work.Finished();
}

// ---------------------------------------------------------------------------

LUsbProc::LUsbProc(LinkSink* owner, HidReportWriter* writer)
    : LinkProc<LUsb>(KEEP_ALIVE_TIMEOUT_MS, owner, writer)
{
}

LUsbProc::~LUsbProc() { Close(); }

bool LUsbProc::Open()
{
    // The keep-alive is restarted before the worker starts.
    RestartKeepAlive();
    return LUsb::Open();
}
