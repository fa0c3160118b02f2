// Band drag benchmark: a band handle dragged across a curve display, as a
// series of mouse moves with the button held. Each move stores and sends
// the band (the send path drops the command: no unit is linked) and the
// deferred redraw that follows it (the band's curve, the total, the
// selected-band display and the display's page) is run at once and the
// display repainted, so the time per move is what a move costs the GUI
// thread in all. Prints the
// median and the worst tenth of the GUI thread's CPU time and of the
// wall-clock time per move.
//
//   bench_band [moves]      default 2000; QT_QPA_PLATFORM decides the screen
#include "bench/BenchSupport.h"
#include "graphs/LMyFFTDraw.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/FMain.h"
#include "tools/unit-sim/VariedBlock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

}  // namespace

int main(int argc, char** argv)
{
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
    // Left to right and back across the plot, swinging up and down.
    std::vector<double> cpu, wall;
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
        // The display's repaint on the screen.
        QApplication::processEvents();
        cpu.push_back(ThreadCpuMs() - c0);
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    Mouse(display, QEvent::MouseButtonRelease, page.center(), Qt::LeftButton, Qt::NoButton);
    std::printf("band drag, %d moves      cpu ms    wall ms\n", moves);
    std::printf("per move, median:     %8.3f  %8.3f   target < 2 ms\n", Percentile(cpu, 0.5), Percentile(wall, 0.5));
    std::printf("per move, 90th pct:   %8.3f  %8.3f\n", Percentile(cpu, 0.9), Percentile(wall, 0.9));
    fmMain = nullptr;
    return 0;
}
