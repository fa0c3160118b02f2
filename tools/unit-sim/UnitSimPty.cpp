/*
 * Serves a UnitSim over a pseudo-terminal pair from one worker thread. Start opens the master
 * non-blocking, holds the slave open in raw mode, creates an eventfd and registers the simulator's
 * release callback. Run polls the eventfd and the master, feeds incoming bytes to the simulator,
 * files each reply portion under its due time, and writes everything due in one write. Reactions
 * time the other side's first bytes after each write, guarded by reactionLock between the worker
 * and TakeReactions.
 */
#include "tools/unit-sim/UnitSimPty.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <utility>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

UnitSimPty::UnitSimPty(UnitSim& sim) : sim(sim) {}

UnitSimPty::~UnitSimPty() { Stop(); }

bool UnitSimPty::Start()
{
    // A running worker means Start already succeeded; a second call is refused.
    if (worker.joinable())
        return false;
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return false;
    char name[128];
    // On any failure the master is closed and reset to -1, so Stop finds nothing to close.
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        master = -1;
        return false;
    }
    slavePath = name;
    // Holding the slave open keeps the line up while no client has it, and raw mode makes bytes
    // pass unchanged, as on a serial port: no echo, line editing or flow-control characters.
    slaveHold = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (slaveHold >= 0) {
        termios tio{};
        if (::tcgetattr(slaveHold, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(slaveHold, TCSANOW, &tio);
        }
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // The eventfd wakes Run's poll when the simulator releases kept-back answers or Stop asks it
    // to end; if creation fails, wakeFd stays -1, which poll ignores.
    wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    stop = false;
    sim.SetReleaseWake([this] { WakeWorker(); });
    worker = std::thread([this] { Run(); });
    return true;
}

void UnitSimPty::WakeWorker()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
}

void UnitSimPty::Stop()
{
    if (worker.joinable()) {
        // The callback is cleared before joining, so a later release in the simulator cannot write
        // to the eventfd that is closed below.
        sim.SetReleaseWake({});
        stop = true;
        WakeWorker();
        worker.join();
    }
    Unpublish();
    for (int* f : {&master, &slaveHold, &wakeFd}) {
        if (*f >= 0) {
            ::close(*f);
            *f = -1;
        }
    }
}

bool UnitSimPty::Publish(const std::string& folder)
{
    if (slavePath.empty() || folder.empty())
        return false;
    Unpublish();
    // One name per process, e.g. unit-sim-4321, so simulators in different processes do not clash;
    // a leftover link of that name is removed first.
    const std::string link = folder + "/unit-sim-" + std::to_string(::getpid());
    ::unlink(link.c_str());
    if (::symlink(slavePath.c_str(), link.c_str()) != 0)
        return false;
    published = link;
    return true;
}

void UnitSimPty::Unpublish()
{
    if (!published.empty()) {
        ::unlink(published.c_str());
        published.clear();
    }
}

std::vector<UnitSimPty::Reaction> UnitSimPty::TakeReactions()
{
    std::lock_guard<std::mutex> g(reactionLock);
    // Bytes arriving before our next write are then not timed.
    awaitingReaction = false;
    return std::exchange(reactions, {});
}

void UnitSimPty::Run()
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastWrite;
    // Reply portions keyed by when they must go out; portions with equal times keep their
    // insertion order.
    std::multimap<Clock::time_point, BSTM> due;
    std::uint8_t buf[1024];
    while (!stop.load()) {
        int waitMs = -1;
        const auto now = Clock::now();
        if (!due.empty()) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(due.begin()->first - now).count();
            // One millisecond is added because duration_cast truncates: a portion due in 4.7 ms
            // gives 4, then 5, so poll does not wake just before it. A portion already due gives
            // 0.
            waitMs = static_cast<int>(std::clamp<long long>(ms + 1, 0, 60000));
            if (due.begin()->first <= now)
                waitMs = 0;
        }
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {master, POLLIN, 0}};
        if (::poll(fds, 2, waitMs) < 0 && errno != EINTR)
            break;
        if (stop.load())
            break;
        if (fds[0].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] ssize_t n = ::read(wakeFd, &count, sizeof count);
            const auto at = Clock::now();
            for (auto& out : sim.TakeReleased())
                due.emplace(at + std::chrono::milliseconds(out.delayMs), std::move(out.bytes));
        }
        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) {
                bytesIn += static_cast<std::uint64_t>(n);
                const auto at = Clock::now();
                {
                    std::lock_guard<std::mutex> g(reactionLock);
                    if (awaitingReaction) {
                        // Only the first read after our write is timed; its code is byte 5 when
                        // the read starts with 0x10 0x02, otherwise -1.
                        const int code = n >= 6 && buf[0] == 0x10 && buf[1] == 0x02 ? buf[5] : -1;
                        reactions.push_back({code, std::chrono::duration<double, std::milli>(at - lastWrite).count()});
                        awaitingReaction = false;
                    }
                }
                // Delays count from the moment the bytes were read.
                for (auto& out : sim.Feed(buf, static_cast<std::size_t>(n)))
                    due.emplace(at + std::chrono::milliseconds(out.delayMs), std::move(out.bytes));
            }
        }
        // Whatever is due goes out in one write, as bytes back to back on a
        // line: a reader may get several frames at once.
        BSTM bytes;
        for (const auto now = Clock::now(); !due.empty() && due.begin()->first <= now;) {
            bytes.insert(bytes.end(), due.begin()->second.begin(), due.begin()->second.end());
            due.erase(due.begin());
        }
        if (!bytes.empty()) {
            std::size_t done = 0;
            int stalls = 0;
            // A full master buffer gives EAGAIN: wait up to 10 ms for room, and after 100 such
            // stalls, about a second, the rest is dropped.
            while (done < bytes.size() && !stop.load()) {
                const ssize_t w = ::write(master, bytes.data() + done, bytes.size() - done);
                if (w > 0) {
                    done += static_cast<std::size_t>(w);
                } else if (w < 0 && (errno == EAGAIN || errno == EINTR) && stalls++ < 100) {
                    pollfd p{master, POLLOUT, 0};
                    ::poll(&p, 1, 10);
                } else {
                    break;
                }
            }
            bytesOut += done;
            std::lock_guard<std::mutex> g(reactionLock);
            // Timing starts after the whole write, so a reaction measures from our last byte
            // handed to the pty.
            lastWrite = Clock::now();
            awaitingReaction = true;
        }
    }
}
