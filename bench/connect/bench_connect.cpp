// Time of a full parameter read (0x22, 0x14, sixteen 0x29, thirty-two 0x27)
// by the editor's main window against the simulated unit on a
// pseudo-terminal with no reply delay, beside the time the same bytes need
// on a 115200-baud line (10 bits a byte). Run with QT_QPA_PLATFORM=offscreen.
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
#include <functional>
#include <vector>

namespace {
bool Spin(const std::function<bool()>& cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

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
    // Modal windows wait in a loop of our own until they close.
    ShellWindow::SetModalRunner([](ShellWindow* w) {
        Spin([w] { return !w->isVisible(); }, 20000);
        return w->result();
    });
    auto main = std::make_unique<TfmMain>();
    fmMain = main.get();
    CreateSecondaryWindows(main.get());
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

    std::vector<double> editorMs, lineMs;
    for (int r = 0; r < rounds; ++r) {
        main->Timer("tmInLevelDet")->stop();
        Spin([] { return false; }, 50); // let the last replies in
        sim.ClearReceived();
        const std::uint64_t in0 = pty.BytesIn(), out0 = pty.BytesOut();
        QElapsedTimer t;
        t.start();
        main->SendCommand(CM_MCS_CMD(1, CmdCode::PARAM_READ), 0, 1);
        if (!Spin([&] { return sim.ReceivedCount(0x27) == 32 && readDone(); }, 20000)) {
            std::fprintf(stderr, "round %d: the read did not complete\n", r);
            return 1;
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const double bytes = double(pty.BytesIn() - in0 + pty.BytesOut() - out0);
        editorMs.push_back(ms);
        lineMs.push_back(bytes * 10.0 / 115200.0 * 1000.0);
    }
    std::sort(editorMs.begin(), editorMs.end());
    const double median = editorMs[editorMs.size() / 2];
    const double line = lineMs.front();
    std::printf("full parameter read, %d rounds, 50 requests\n", rounds);
    std::printf("  editor with the simulated unit, no delay: median %.1f ms (min %.1f, max %.1f)\n", median,
                editorMs.front(), editorMs.back());
    std::printf("  the same bytes on a 115200-baud line:     %.1f ms\n", line);
    std::printf("  editor time as a share of the line time:  %.1f %%\n", 100.0 * median / line);

    main->Disconnect();
    ReleaseSecondaryWindows();
    fmMain = nullptr;
    main.reset();
    ShellWindow::SetModalRunner({});
    pty.Stop();
    return 0;
}
