#include "link/LCommLink.h"

#include "link/LcmdClasses.h"

#include <QMetaType>

#include <algorithm>
#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace {
std::atomic<std::uint64_t> generationCounter{0};

bool IsPasswordCode(std::uint8_t code) { return code == 0x2D || code == 0x2F; }
}

std::uint64_t NextLinkGeneration() { return ++generationCounter; }

LinkQtSink::LinkQtSink(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<BSTM>("BSTM");
}

void LinkQtSink::OnLinkFrame(const BSTM& frame, std::uint32_t elapsedMs, std::uint64_t generation,
                             bool otherRate)
{
    if (otherRate)
        emit linkFrameOther(frame, elapsedMs, generation);
    else
        emit linkFrame(frame, elapsedMs, generation);
}

void LinkQtSink::OnLinkEvent(int code, std::uint8_t value, std::uint64_t generation)
{
    emit linkEvent(code, value, generation);
}

void LinkQtSink::OnTrafficLine(const QString& line, std::uint64_t generation)
{
    emit trafficLine(line, generation);
}

void LinkFrameAssembler::Push(std::uint8_t byte, std::vector<BSTM>& out)
{
    if (frame.empty()) {
        if (byte == FRAME_DLE)
            frame.push_back(byte);
        return;
    }
    if (frame.size() == 1) {
        if (byte == FRAME_STX)
            frame.push_back(byte);
        // Anything else is dropped and the 0x10 stays.
        return;
    }
    frame.push_back(byte);
    if (frame.size() == 5 && frame[4] == 0) {
        Resync(out);
        return;
    }
    if (frame.size() >= 5 && frame.size() == static_cast<std::size_t>(frame[4]) + FRAME_OVERHEAD) {
        if (LCmd::IsValidFrame(frame)) {
            out.push_back(std::move(frame));
            frame.clear();
        } else {
            Resync(out);
        }
    }
}

void LinkFrameAssembler::Rescan(std::vector<BSTM>& out)
{
    while (!frame.empty())
        Resync(out);
}

void LinkFrameAssembler::Resync(std::vector<BSTM>& out)
{
    // Start again after the rejected 0x10; the bytes taken so far may hold
    // the start of the next frame (or a whole one).
    BSTM rest(frame.begin() + 1, frame.end());
    frame.clear();
    for (std::uint8_t b : rest)
        Push(b, out);
}

namespace {
// What a replaceable frame sets on the unit: the payload bytes that say
// which channel, band, source, id, selector or address it is for. A frame
// only ever replaces one for the very same thing, or a value the unit never
// gets would stay in the model.
struct TargetKey {
    std::uint8_t code = 0;
    std::size_t count = 0;            // key bytes; none: one target per unit
    std::array<std::size_t, 3> at{};  // their payload offsets
};

template <class... Offsets>
constexpr TargetKey Key(std::uint8_t code, Offsets... at)
{
    return {code, sizeof...(at), {static_cast<std::size_t>(at)...}};
}

const TargetKey* KeyOf(std::uint8_t code)
{
    using namespace CmdCode;
    static constexpr TargetKey keys[] = {
        // Channel.
        Key(COMP, 0), Key(LOW_PASS, 0), Key(HIGH_PASS, 0), Key(GAIN, 0), Key(MUTE, 0), Key(POLARITY, 0),
        Key(LIMIT, 0), Key(AUTO_MUTE, 0), Key(FBT, 0), Key(MIC_EXCITER, 0),
        // Delay id, selector.
        Key(DELAY, 0), Key(VOL_PERCENT, 0), Key(PRE_GAIN, 0),
        // Channel and band; output and mix source; band and its filter kind.
        Key(PEQ, 0, 1), Key(BAL, 0, 1), Key(ECHO_FB_EQ, 0, 1),
        // Channel, and the band kind in the last byte.
        Key(BBE_XOVER, 0, 4),
        // The signal processor's address.
        Key(DSP_THOUSAND, 0, 1, 2),
        // One setting of the whole unit each (the echo commands always carry
        // all of their words), and requests without a payload.
        Key(ECHO), Key(ECHO2), Key(RVB), Key(AGC), Key(KEYSHIFT), Key(IN_SEL), Key(RVB_PREDLY), Key(RVB_TIME),
        Key(RVB_STEREO), Key(RVB_EXCITER), Key(RVB_REFLECT), Key(HI_MODE), Key(MIC_EQ_BYPASS),
        Key(PING), Key(PARAM_READ), Key(LEVEL),
    };
    for (const TargetKey& k : keys)
        if (k.code == code)
            return &k;
    return nullptr;
}
}  // namespace

bool LinkSendQueue::SameTarget(const BSTM& a, const BSTM& b)
{
    // Same code, and to the same unit.
    if (a.size() < 7 || b.size() < 7 || a[5] != b[5] || a[3] != b[3])
        return false;
    const std::size_t endA = std::min<std::size_t>(static_cast<std::size_t>(a[4]) + 5, a.size());
    const std::size_t endB = std::min<std::size_t>(static_cast<std::size_t>(b[4]) + 5, b.size());
    if (endA < 6 || endB < 6)
        return false;
    const TargetKey* key = KeyOf(a[5]);
    // A code not known here merges only with its duplicate.
    if (!key)
        return endA == endB && std::equal(a.begin() + 6, a.begin() + static_cast<std::ptrdiff_t>(endA), b.begin() + 6);
    // The key lies in the payload; a frame too short to hold it never merges.
    for (std::size_t i = 0; i < key->count; ++i) {
        const std::size_t at = 6 + key->at[i];
        if (at >= endA || at >= endB || a[at] != b[at])
            return false;
    }
    return true;
}

void LinkSendQueue::HandOver(const BSTM& frame, bool append)
{
    if (append) {
        frames.push_back(frame);
        lastQueued.reset();
        return;
    }
    if (lastQueued && SameTarget(**lastQueued, frame)) {
        **lastQueued = frame;
        return;
    }
    frames.push_back(frame);
    lastQueued = std::prev(frames.end());
}

BSTM LinkSendQueue::PopFront()
{
    if (frames.empty())
        return {};
    if (lastQueued && *lastQueued == frames.begin())
        lastQueued.reset();
    BSTM front = std::move(frames.front());
    frames.pop_front();
    return front;
}

void LinkSendQueue::Clear()
{
    // A frame that never went may carry a password.
    for (BSTM& frame : frames)
        WipeBytes(frame);
    frames.clear();
    lastQueued.reset();
}

QString LinkTrafficLine(const QString& prefix, const std::uint8_t* data, std::size_t size)
{
    QString line = prefix;
    std::size_t payloadEnd = 0;
    const bool mask = size >= 6 && IsPasswordCode(data[5]);
    if (mask)
        payloadEnd = std::min(size, static_cast<std::size_t>(data[4]) + 5);
    line.reserve(static_cast<qsizetype>(prefix.size() + size * 3));
    for (std::size_t i = 0; i < size; ++i) {
        // The check byte would give away the XOR of the password too.
        if (mask && i >= 6 && (i < payloadEnd || i + 1 == size))
            line += QStringLiteral("** ");
        else
            line += QStringLiteral("%1 ").arg(data[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    return line;
}

void RetireSentFrame(std::uint8_t* frame, std::size_t size)
{
    // DLE STX, source, destination, length, command code.
    constexpr std::size_t kHeader = 6;
    if (size == 0)
        return;
    frame[0] = 0;
    if (size > kHeader)
        WipeBytes(frame + kHeader, size - kHeader);
}

int LinkWaitMs(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point wakeAt)
{
    using std::chrono::milliseconds;
    long long waitMs = std::chrono::duration_cast<milliseconds>(wakeAt - now).count();
    if (wakeAt > now + milliseconds(waitMs))
        ++waitMs;
    return static_cast<int>(std::clamp<long long>(waitMs, 0, 60000));
}

bool LinkWorker::OpenWake()
{
    wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return wakeFd >= 0;
}

bool LinkWorker::Start(std::function<void()> run)
{
    closeRequested = false;
    delivered = 0;
    handled = 0;
    {
        std::lock_guard<std::mutex> guard(doneLock);
        workerDone = false;
    }
    try {
        thread = std::thread(std::move(run));
    } catch (const std::system_error&) {
        workerDone = true;
        CloseWake();
        return false;
    }
    return true;
}

bool LinkWorker::Stop(int waitMs, const std::function<void()>& onLate)
{
    if (OnWorker()) {
        closeRequested = true;
        return false;
    }
    if (thread.joinable()) {
        closeRequested = true;
        Wake();
        bool done;
        {
            std::unique_lock<std::mutex> lk(doneLock);
            done = doneCv.wait_for(lk, std::chrono::milliseconds(waitMs), [this] { return workerDone; });
        }
        if (!done)
            onLate();
        // Never leave a running worker behind an object that may be destroyed.
        thread.join();
    }
    return true;
}

void LinkWorker::CloseWake()
{
    if (wakeFd >= 0) {
        ::close(wakeFd);
        wakeFd = -1;
    }
}

void LinkWorker::Wake()
{
    if (wakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
    }
}

void LinkWorker::DrainWake()
{
    std::uint64_t v;
    [[maybe_unused]] ssize_t n = ::read(wakeFd, &v, sizeof v);
}

void LinkWorker::FrameHandled()
{
    std::uint64_t h = handled.load();
    const std::uint64_t d = delivered.load();
    while (h < d && !handled.compare_exchange_weak(h, h + 1)) {
    }
    Wake();
}

bool LinkWorker::WaitHandled()
{
    while (!closeRequested.load()) {
        if (handled.load() >= delivered.load())
            return true;
        pollfd p{wakeFd, POLLIN, 0};
        const int r = ::poll(&p, 1, -1);
        if (r < 0 && errno != EINTR)
            return false;
        DrainWake();
    }
    return false;
}

void LinkWorker::Finished()
{
    std::lock_guard<std::mutex> guard(doneLock);
    workerDone = true;
    doneCv.notify_all();
}
