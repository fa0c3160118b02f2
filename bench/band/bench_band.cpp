// Band drag benchmark: a band handle dragged across a curve display, as a
// series of mouse moves with the button held. Each move stores and sends
// the band (the send path drops the command: no unit is linked), and the
// deferred redraw that follows it (the band's curve, the total, the
// selected-band display, the selected-band controls and the display's
// screen image) is run at once, so every move pays for a whole redraw, as
// moves slower than the 1 ms tick do. The window's repaint of what changed
// follows. Prints the median and the 90th percentile of the GUI thread's
// CPU time and of the wall-clock time per move, at 100 % and at 200 %
// screen scale; the target is on the wall-clock time of both together.
//
//   bench_band [moves]      default 2000
#include "bench/BenchSupport.h"
#include "graphs/LMyFFTDraw.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/FMain.h"
#include "tools/unit-sim/VariedBlock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kTargetMs = 1.5;  // per move, 90th percentile

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

int main(int argc, char** argv)
{
    if (const int done = RunAtEachScale(argc, argv); done >= 0)
        return done;
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    TfmMain window;
    fmMain = &window;
    window.show();
    ReadBlock(*window.UnitControl(), VariedBlock(1));
    window.UpdateAllControls();
    // The microphone page, whose display the band is dragged on.
    window.rzbMenuInAClick(window.FindComponent(QStringLiteral("rzbMenuInA")));
    app.processEvents();
    LMyFFTDraw* display = window.EqDisplay(0);
    const QRect page = display->PlotPage().ScreenRect();

    Mouse(display, QEvent::MouseButtonPress, page.topLeft() + display->GetBlockPos(0), Qt::LeftButton, Qt::LeftButton);
    if (window.ActiveHandle() != 0) {
        std::fprintf(stderr, "the press picked no band\n");
        return 1;
    }
    app.processEvents();
    // Left to right and back across the plot, swinging up and down.
    struct Series {
        std::vector<double> cpu, wall;
    } redraw, repaint, whole;
    for (int i = 0; i < moves; ++i) {
        const double t = double(i % 400) / 400.0;
        const double across = t < 0.5 ? 2.0 * t : 2.0 - 2.0 * t;
        const QPoint at(page.left() + int(across * (page.width() - 1)),
                        page.top() + page.height() / 2 + int(page.height() * 0.3 * std::sin(i * 0.05)));
        QElapsedTimer timer;
        timer.start();
        const double c0 = ThreadCpuMs();
        Mouse(display, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        window.FlushDeferredCurves();
        const double c1 = ThreadCpuMs();
        const double w1 = double(timer.nsecsElapsed()) / 1e6;
        QApplication::processEvents();
        const double c2 = ThreadCpuMs();
        const double w2 = double(timer.nsecsElapsed()) / 1e6;
        redraw.cpu.push_back(c1 - c0);
        redraw.wall.push_back(w1);
        repaint.cpu.push_back(c2 - c1);
        repaint.wall.push_back(w2 - w1);
        whole.cpu.push_back(c2 - c0);
        whole.wall.push_back(w2);
    }
    Mouse(display, QEvent::MouseButtonRelease, page.center(), Qt::LeftButton, Qt::NoButton);
    std::printf("band drag on a %dx%d display at device pixel ratio %g, %d moves\n", display->width(),
                display->height(), display->devicePixelRatioF(), moves);
    std::printf("per move, ms                   median cpu / wall   90th pct cpu / wall\n");
    const struct {
        const char* what;
        const Series& s;
    } rows[] = {{"move and deferred redraw:", redraw}, {"window repaint after it: ", repaint}, {"both:                    ", whole}};
    for (const auto& r : rows)
        std::printf("  %s  %8.3f / %6.3f       %8.3f / %6.3f\n", r.what, Median(r.s.cpu), Median(r.s.wall),
                    Percentile(r.s.cpu, 0.9), Percentile(r.s.wall, 0.9));
    const double p90 = Percentile(whole.wall, 0.9);
    std::printf("  target: both under %.1f ms at the 90th percentile (wall clock): %.3f ms, %s\n", kTargetMs, p90,
                Verdict(p90 < kTargetMs));
    fmMain = nullptr;
    return 0;
}
