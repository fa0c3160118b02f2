// A full parameter read (0x22, then 0x14, sixteen 0x29 and thirty-two 0x27
// requests) by the editor's main window against the simulated unit on a
// pseudo-terminal with no reply delay. The simulated unit keeps its answers
// apart as a 115200-baud line does (10 bits a byte); the line time is that
// of all the read's bytes. The editor's own time is what it adds beyond the
// line: from each answer written to the pseudo-terminal to the next request
// read from it, summed over the read's requests after the first and before
// the one that follows the fill (the fill excluded). Of that, the
// pseudo-terminal itself takes a part (the kernel and the simulated unit's
// thread passing the bytes on), measured after each read with a plain client
// that only answers; what is left is the editor's, reported as a share of
// the line time. At 100 % and at 200 % screen scale; then the resident size
// after the first read and the last.
//
//   bench_connect [rounds]      default 30
#include "bench/BenchSupport.h"
#include "dialogs/FNetwork.h"
#include "dialogs/FProcess.h"
#include "dialogs/ShellWindow.h"
#include "link/LcmdClasses.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/Entry.h"
#include "mainwindow/FMain.h"
#include "tools/unit-sim/UnitSim.h"
#include "tools/unit-sim/UnitSimPty.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kShareTargetPercent = 2.0;

// Runs the event loop as the editor's own does, sleeping until something
// happens, until cond holds or ms have passed.
bool Spin(const std::function<bool()>& cond, int ms)
{
    QElapsedTimer t;
    t.start();
    QTimer tick;  // wakes the loop to look at the clock
    tick.start(5);
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The pseudo-terminal's own turnaround: a client that does nothing but
// answer each reply with the next request of the same read, as fast as it
// can, through the same simulated unit. What the kernel and the simulated
// unit's thread take to pass the bytes on is in here, none of an editor's
// work. Returns the time summed over the read's requests, as the editor's is,
// or a negative number when the line failed.
double TurnaroundFloorMs(UnitSimPty& pty)
{
    const int fd = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    std::vector<std::pair<std::uint8_t, std::uint8_t>> steps{{CmdCode::PARAM_READ, 0}, {CmdCode::READ_START, 0}};
    for (int s = 0; s < 16; ++s)
        steps.emplace_back(CmdCode::SLOT_INFO, static_cast<std::uint8_t>(s));
    for (int k = 0; k < 32; ++k)
        steps.emplace_back(CmdCode::PARAM_CHUNK, static_cast<std::uint8_t>(k));
    pty.TakeReactions();
    bool ok = true;
    for (const auto& [code, arg] : steps) {
        const BSTM frame = LCmd::MakeFrame(1, code, &arg, code == CmdCode::PARAM_READ || code == CmdCode::READ_START ? 0 : 1);
        if (::write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) {
            ok = false;
            break;
        }
        BSTM in;
        std::uint8_t buf[512];
        while (!LCmd::IsWholeFrame(in)) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) {
                ok = false;
                break;
            }
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) {
                ok = false;
                break;
            }
            in.insert(in.end(), buf, buf + n);
        }
        if (!ok)
            break;
    }
    ::close(fd);
    double sum = 0;
    for (const UnitSimPty::Reaction& reaction : pty.TakeReactions())
        if (reaction.code == CmdCode::READ_START || reaction.code == CmdCode::SLOT_INFO
            || reaction.code == CmdCode::PARAM_CHUNK)
            sum += reaction.ms;
    return ok ? sum : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int done = RunAtEachScale(argc, argv); done >= 0)
        return done;
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    UnitSim sim;
    BSTM block = UnitSim::DefaultBlock();
    for (std::size_t i = 1; i < block.size(); i += 5)
        block[i] = static_cast<std::uint8_t>(i * 31);
    sim.SetBlock(block);
    UnitSimPty pty(sim);
    if (!pty.Start()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    // The plain client reads its own simulated unit, with the same block,
    // right after each of the editor's reads: the machine's state at the
    // time is in both figures.
    UnitSim floorSim;
    floorSim.SetBlock(block);
    UnitSimPty floorPty(floorSim);
    if (!floorPty.Start()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    std::vector<double> floorMs;
    // Modal windows wait in a loop of our own until they close.
    ShellWindow::SetModalRunner([](ShellWindow* w) {
        Spin([w] { return !w->isVisible(); }, 20000);
        return w->result();
    });
    auto main = std::make_unique<TfmMain>();
    fmMain = main.get();
    CreateSecondaryWindows(main.get());
    main->show();
    const std::string port = pty.SlavePath();
    fmNetwork->SetPortLister([port] { return std::vector<SerialPortInfo>{{port, "simulated unit"}}; });

    auto readDone = [&] {
        QTimer* levels = main->Timer("tmInLevelDet");
        return main->IsIdentified() && levels && levels->isActive() && !fmProcess->IsShowing();
    };
    if (!Spin(readDone, 20000)) {
        std::fprintf(stderr, "the editor did not find the simulated unit\n");
        return 1;
    }

    std::vector<double> totalMs, lineMs, ownMs, share;
    double rssFirst = 0;
    int requests = 0;
    for (int r = 0; r < rounds; ++r) {
        main->Timer("tmInLevelDet")->stop();
        Spin([] { return false; }, 50); // let the last replies in
        sim.ClearReceived();
        pty.TakeReactions();
        const std::uint64_t in0 = pty.BytesIn(), out0 = pty.BytesOut();
        QElapsedTimer t;
        t.start();
        main->SendCommand(CM_MCS_CMD(1, CmdCode::PARAM_READ), 0, 1);
        if (!Spin([&] { return sim.ReceivedCount(CmdCode::PARAM_CHUNK) == 32 && readDone(); }, 20000)) {
            std::fprintf(stderr, "round %d: the read did not complete\n", r);
            return 1;
        }
        totalMs.push_back(double(t.nsecsElapsed()) / 1e6);
        const double line = double(pty.BytesIn() - in0 + pty.BytesOut() - out0) * 10.0 / 115200.0 * 1000.0;
        lineMs.push_back(line);
        double own = 0;
        requests = 0;
        for (const UnitSimPty::Reaction& reaction : pty.TakeReactions()) {
            if (reaction.code == CmdCode::READ_START || reaction.code == CmdCode::SLOT_INFO
                || reaction.code == CmdCode::PARAM_CHUNK) {
                own += reaction.ms;
                ++requests;
            }
        }
        ownMs.push_back(own);
        const double floor = TurnaroundFloorMs(floorPty);
        if (floor < 0) {
            std::fprintf(stderr, "the pseudo-terminal did not answer a plain client\n");
            return 1;
        }
        floorMs.push_back(floor);
        share.push_back(100.0 * (own - floor) / line);
        if (r == 0)
            rssFirst = ResidentMb();
    }
    const double rssLast = ResidentMb();
    std::printf("full parameter read at device pixel ratio %g, %d rounds\n", main->devicePixelRatioF(), rounds);
    std::printf("  read with the simulated unit, fill included: median %.1f ms (min %.1f, max %.1f)\n",
                Median(totalMs), *std::min_element(totalMs.begin(), totalMs.end()),
                *std::max_element(totalMs.begin(), totalMs.end()));
    std::printf("  its bytes on a 115200-baud line:             %.1f ms\n", Median(lineMs));
    std::printf("  the editor's own time beyond the line, over %d requests, fill excluded: median %.2f ms\n", requests,
                Median(ownMs));
    std::printf("  of it the pseudo-terminal's own turnaround (a client that only answers): median %.2f ms\n",
                Median(floorMs));
    std::printf("  the editor's own time beyond line and turnaround, as a share of the line time: median %.2f %%   target < %g %%: %s\n", Median(share),
                kShareTargetPercent, Verdict(Median(share) < kShareTargetPercent));
    std::printf("  resident size after the first read %.2f MB, after %d reads %.2f MB: %+.2f MB\n", rssFirst, rounds,
                rssLast, rssLast - rssFirst);

    main->Disconnect();
    ReleaseSecondaryWindows();
    fmMain = nullptr;
    main.reset();
    ShellWindow::SetModalRunner({});
    pty.Stop();
    floorPty.Stop();
    return 0;
}
