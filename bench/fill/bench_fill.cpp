// Fill benchmark: the full fill of the main window from a parameter block in
// which every value differs from the default, a fill of the block already
// shown, and one deferred curve update of a band dragged on a display.
// Prints the median over the repeats of the time the GUI thread spends (its
// CPU time, which other load on the machine does not inflate) and of the
// wall-clock time, at 100 % and at 200 % screen scale; the target is on the
// wall-clock median of the new block's fill. Then memory: the resident size
// after 10 fills and after 1000 (two blocks in turn), which is to stay flat.
//
//   bench_fill [repeats] [fills]      default 30 and 1000
#include "bench/BenchSupport.h"
#include "graphs/Plot.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/FMain.h"
#include "tools/unit-sim/VariedBlock.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <malloc.h>

namespace {

constexpr double kFillTargetMs = 10.0;
constexpr double kGrowthTargetMb = 1.0;

struct Timing {
    double cpu;
    double wall;
};

// Median times of run(i); prepare(i) goes before each run, untimed.
Timing MedianMs(int repeats, const std::function<void(int)>& prepare, const std::function<void(int)>& run)
{
    std::vector<double> cpu, wall;
    for (int i = 0; i < repeats; ++i) {
        prepare(i);
        QElapsedTimer t;
        t.start();
        const double c0 = ThreadCpuMs();
        run(i);
        cpu.push_back(ThreadCpuMs() - c0);
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return {Median(cpu), Median(wall)};
}

double HeapInUseMb() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char** argv)
{
    if (const int done = RunAtEachScale(argc, argv); done >= 0)
        return done;
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int fills = argc > 2 ? std::max(20, std::atoi(argv[2])) : 1000;
    TfmMain window;
    fmMain = &window;
    window.show();
    // The microphone page, whose display the band update below draws on.
    window.rzbMenuInAClick(window.FindComponent(QStringLiteral("rzbMenuInA")));
    app.processEvents();
    const BSTM blocks[2] = {VariedBlock(1), VariedBlock(2)};

    // Each fill follows a read of the other block, so every control moves
    // and every curve is designed anew (the work mode changes each time too).
    const auto none = [](int) {};
    const Timing fill = MedianMs(
        repeats, [&](int i) { ReadBlock(*window.UnitControl(), blocks[i % 2]); },
        [&](int) { window.UpdateAllControls(); });
    // A fill of the block already shown.
    const Timing again = MedianMs(repeats, none, [&](int) { window.UpdateAllControls(); });
    // One deferred band update, as a band dragged on a display leaves it:
    // its block, the total, the selected-band display and the page.
    const Timing band = MedianMs(
        repeats * 10,
        [&](int i) { window.DeferMouseChange(0, 3, (i % 20) * 0.5 - 5.0, 2.0, 500.0 + 10.0 * (i % 50), false, 0); },
        [&](int) { window.tmMouseEqCurveTimer(); });
    // Of that, the band's curve and the total alone.
    Plot* plot = window.PlotOf(0);
    const Timing curve = MedianMs(repeats * 10, none, [&](int i) {
        plot->Block(3)->Set((i % 20) * 0.5 - 5.0, 500.0 + 10.0 * (i % 50), 2.0, 1);
        plot->SumTotal();
    });
    std::printf("main window at device pixel ratio %g\n", window.devicePixelRatioF());
    std::printf("                             cpu ms    wall ms\n");
    std::printf("  full fill of a new block: %8.2f  %8.2f   target < %g ms: %s\n", fill.cpu, fill.wall, kFillTargetMs,
                Verdict(fill.wall < kFillTargetMs));
    std::printf("  full fill of the same:    %8.2f  %8.2f\n", again.cpu, again.wall);
    std::printf("  deferred band update:     %8.3f  %8.3f\n", band.cpu, band.wall);
    std::printf("    of which curve + total: %8.3f  %8.3f\n", curve.cpu, curve.wall);
    std::fflush(stdout);

    // Memory over many fills, the window's pictures brought up to date after
    // each as a running editor does.
    double rss10 = 0, heap10 = 0;
    for (int i = 1; i <= fills; ++i) {
        ReadBlock(*window.UnitControl(), blocks[i % 2]);
        window.UpdateAllControls();
        app.processEvents();
        if (i == 10) {
            rss10 = ResidentMb();
            heap10 = HeapInUseMb();
        }
    }
    const double rssEnd = ResidentMb(), heapEnd = HeapInUseMb();
    std::printf("  resident size after 10 fills %.2f MB, after %d fills %.2f MB: %+.2f MB   target within %g MB: %s\n",
                rss10, fills, rssEnd, rssEnd - rss10, kGrowthTargetMb,
                Verdict(std::abs(rssEnd - rss10) <= kGrowthTargetMb));
    std::printf("  heap in use after 10 fills %.2f MB, after %d fills %.2f MB: %+.3f MB\n", heap10, fills, heapEnd,
                heapEnd - heap10);
    fmMain = nullptr;
    return 0;
}
