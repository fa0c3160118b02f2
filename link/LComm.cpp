#include "link/LComm.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

speed_t SpeedFor(int baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
    }
}

} // namespace

LComm::LComm(LinkSink* owner) : owner(owner), generation(NextLinkGeneration()) {}

LComm::~LComm() { LComm::Close(); }

bool LComm::Open(const std::string& port, int baudRate, int byteSize, int parity, int stopBits)
{
    openError = {};
    if (work.Running() || opened.load())
        return false;
    const speed_t speed = SpeedFor(baudRate);
    if (speed == 0 || byteSize < 5 || byteSize > 8 || parity < 0 || parity > 2
        || (stopBits != 0 && stopBits != 2)) {
        openError.stage = PortOpenError::SETTINGS;
        openError.error = EINVAL;
        return false;
    }

    {
        std::lock_guard<std::mutex> guard(portLock);
        const int f = ::open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (f < 0) {
            openError = PortOpenError::FromErrno(PortOpenError::OPEN, port);
            return false;
        }
        bool exclusive = false;
        // The error is taken before close() can change errno. The exclusive
        // flag belongs to the tty: left set, it would lock everyone else out.
        auto fail = [&](PortOpenError::Stage stage) {
            openError = PortOpenError::FromErrno(stage, port);
            if (exclusive)
                ::ioctl(f, TIOCNXCL);
            ::close(f);
            return false;
        };
        // Exclusive: no second program, and no second open of the tty either.
        // The lock comes first, so a port that another program holds is left
        // as it was.
        if (::flock(f, LOCK_EX | LOCK_NB) != 0)
            return fail(PortOpenError::EXCLUSIVE);
        if (::ioctl(f, TIOCEXCL) != 0)
            return fail(PortOpenError::CONFIGURE);
        exclusive = true;
        termios tio{};
        if (::tcgetattr(f, &tio) != 0)
            return fail(PortOpenError::CONFIGURE);
        // Raw: 0x11, 0x13, 0x0D and 0x0A must reach the unit unchanged.
        ::cfmakeraw(&tio);
        tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP);
        tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
        static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
        tio.c_cflag |= sizes[byteSize - 5] | CREAD | CLOCAL;
        if (parity == 1)
            tio.c_cflag |= PARENB | PARODD;
        else if (parity == 2)
            tio.c_cflag |= PARENB;
        if (stopBits == 2)
            tio.c_cflag |= CSTOPB;
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0
            || ::tcsetattr(f, TCSANOW, &tio) != 0)
            return fail(PortOpenError::CONFIGURE);
        ::tcflush(f, TCIOFLUSH);
        fd = f;
        baud = baudRate;
    }

    // Without a worker the port is let go as Close lets it go.
    auto giveUp = [this](int error) {
        openError.stage = PortOpenError::START;
        openError.error = error;
        opened = false;
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        fd = -1;
        return false;
    };
    if (!work.OpenWake())
        return giveUp(errno);
    writeRequested = false;
    opened = true;
    if (!work.Start([this] { Run(); }))
        return giveUp(EAGAIN); // a thread that cannot be made is short of resources
    return true;
}

void LComm::Close() { CloseWriting({}); }

void LComm::CloseWriting(const BSTM& last)
{
    // Called from a report on our own worker, Close only asks it to end;
    // the owner's Close or the destructor joins it later.
    if (!work.Stop(STOP_WAIT_MS, [this] { OnLinkEvent(LINK_STOP_TIMEOUT, 0); }))
        return;
    opened = false;
    std::lock_guard<std::mutex> guard(portLock);
    // The last frame may have carried a password.
    WipeBytes(sendBuffer.data(), sendBuffer.size());
    sendLength = 0;
    if (fd >= 0) {
        const bool parting = !last.empty() && last.size() <= SEND_BUFFER_SIZE;
        if (parting) {
            WriteBytes(last.data(), last.size());
            // Let it leave the port, for at most its time on the line and a
            // little more.
            using namespace std::chrono;
            const auto until = Clock::now() + microseconds(last.size() * 10 * 1000000 / std::max(baud, 1))
                               + milliseconds(20);
            int queued = 0;
            while (::ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && Clock::now() < until)
                std::this_thread::sleep_for(milliseconds(1));
        }
        // Flushing the output of a pseudo-terminal also throws away what
        // the other end has not read yet.
        ::tcflush(fd, parting ? TCIFLUSH : TCIOFLUSH);
        // The exclusive flag belongs to the tty, not to our descriptor: left
        // set, it would lock us out of a port that someone else keeps open
        // (a simulated unit's pseudo-terminal) on the next connect.
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        fd = -1;
    }
    work.CloseWake();
}

void LComm::Write(const std::uint8_t* data, int size)
{
    if (!opened.load() || data == nullptr || size <= 0
        || static_cast<std::size_t>(size) > SEND_BUFFER_SIZE)
        return;
    std::lock_guard<std::mutex> guard(portLock);
    awaitingReply = true;
    LoadSendBuffer(data, static_cast<std::size_t>(size));
}

void LComm::Write(const BSTM& bytes)
{
    if (bytes.empty())
        return;
    Write(bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), SEND_BUFFER_SIZE + 1)));
}

void LComm::SetTimeout(int ms) { timeout.store(std::max(ms, 1)); }

void LComm::OnLinkEvent(int code, std::uint8_t value)
{
    if (owner)
        owner->OnLinkEvent(code, value, generation);
}

void LComm::LoadSendBuffer(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > SEND_BUFFER_SIZE)
        return;
    std::copy(data, data + size, sendBuffer.begin());
    // Nothing of a longer frame before it stays behind.
    if (sendLength > size)
        WipeBytes(sendBuffer.data() + size, sendLength - size);
    sendLength = size;
    replyDue = false;
    writeRequested = true;
    Wake();
}

void LComm::WriteSendBuffer() { WriteBytes(sendBuffer.data(), sendLength); }

void LComm::WriteBytes(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || fd < 0)
        return;
    std::size_t done = 0;
    int stalls = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && stalls++ < 20) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 50);
            continue;
        }
        break; // the port refuses the bytes; the time-out will resend
    }
    if (owner && owner->WantsTraffic())
        owner->OnTrafficLine(LinkTrafficLine(QStringLiteral("W "), data, size), generation);
}

bool LComm::HandleTimeout()
{
    ++timeoutsPassed;
    bool raise = false;
    std::uint8_t value = 0;
    bool found = false;
    {
        std::lock_guard<std::mutex> guard(portLock);
        const bool due = replyDue;
        found = RescanPartial();
        // The answer was among bytes taken for a longer frame: nothing to
        // send again.
        if (found && due && !replyDue)
            return true;
        const int extra = extraResends.load();
        if (extra > 0) {
            extraResends.store(extra - 1);
            if (sendBuffer[0] != 0)
                WriteSendBuffer();
        } else if (!awaitingReply) {
            // Nothing is outstanding: an idle link is not a dead one.
            resendCounter = 0;
        } else if (resendCounter >= retryCount.load()) {
            resendCounter = 0;
            RetireSentFrame(sendBuffer.data(), sendLength);
            raise = true;
            value = sendBuffer[3];
        } else {
            if (sendBuffer[0] != 0)
                WriteSendBuffer();
            ++resendCounter;
        }
    }
    if (raise)
        OnLinkEvent(LINK_NO_ANSWER, value);
    return found;
}

void LComm::Run()
{
    using std::chrono::milliseconds;
    auto waitStart = Clock::now();
    std::uint8_t buf[512];
    for (;;) {
        if (work.StopRequested())
            break;
        if (writeRequested.exchange(false)) {
            std::lock_guard<std::mutex> guard(portLock);
            resendCounter = 0;
            WriteSendBuffer();
            replyDue = sendLength > 0;
            waitStart = Clock::now();
        }
        auto now = Clock::now();
        const auto deadline = waitStart + milliseconds(timeout.load());
        Clock::time_point tick{};
        const bool hasTick = NextTick(tick);
        const auto wakeAt = hasTick ? std::min(deadline, tick) : deadline;
        const int waitMs = LinkWaitMs(now, wakeAt);

        pollfd fds[2] = {{work.WakeFd(), POLLIN, 0}, {fd, POLLIN, 0}};
        const int r = ::poll(fds, 2, waitMs);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            std::uint8_t value;
            {
                std::lock_guard<std::mutex> guard(portLock);
                value = sendBuffer[3];
            }
            OnLinkEvent(LINK_WAIT_FAILED, value);
            break;
        }
        if (fds[0].revents & POLLIN)
            work.DrainWake();
        if (work.StopRequested())
            break;
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            bool failed = false;
            std::uint8_t value = 0;
            {
                std::lock_guard<std::mutex> guard(portLock);
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0) {
                    for (ssize_t i = 0; i < n; ++i)
                        OnReceiveByte(buf[i]);
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    // The other end hung up or the device went away.
                    failed = true;
                    value = sendBuffer[2];
                }
            }
            if (failed) {
                OnLinkEvent(LINK_COMM_ERROR, value);
                break;
            }
            waitStart = Clock::now();
            if (!AfterReceive())
                break;
            continue;
        }
        if (writeRequested.load())
            continue;
        now = Clock::now();
        if (hasTick && now >= tick) {
            if (TimerTick() && !AfterReceive())
                break;
            // A frame handed over by the tick goes out first, and its reply
            // time-out starts with its write.
            if (writeRequested.load())
                continue;
        }
        if (now >= deadline) {
            const bool found = HandleTimeout();
            waitStart = Clock::now();
            if (found && !AfterReceive())
                break;
        }
    }
    EndWorker();
}

void LComm::EndWorker()
{
    opened = false;
    work.Finished();
}

// ---------------------------------------------------------------------------

LCommProc::LCommProc(LinkSink* owner) : LinkProc<LComm>(KEEP_ALIVE_TIMEOUT_MS, owner) {}

LCommProc::~LCommProc() { Close(); }

bool LCommProc::Open(const std::string& port, int baudRate, int byteSize, int parity, int stopBits)
{
    RestartKeepAlive();
    return LComm::Open(port, baudRate, byteSize, parity, stopBits);
}
