// Costs of the equaliser curves on their own displays: one band change on
// one display (the band's curve, its handle, read-out and fill, the total and
// the display's screen image), rebuilding all twelve displays of the main
// window, and one full redraw of a display. Prints the median and the 90th
// percentile of the wall-clock time of each, at 100 % and at 200 % screen
// scale; the targets are on the medians.
//
//   bench_graphs [repeats]      default 400 band changes, 40 rebuilds
#include "bench/BenchSupport.h"
#include "graphs/LMyFFTDraw.h"
#include "graphs/Plot.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr double kBandTargetMs = 0.5;
constexpr double kTwelveTargetMs = 10.0;

struct Channel {
    int bands;
    bool lowCut, highCut;
    int width;
    double xMin, xMax;
};

// The nine equalisers of the main window, then the three gain views.
const std::vector<Channel> kChannels = {
    {20, true, false, 1030, 966, 3840}, {20, true, false, 1030, 966, 3840}, {10, true, false, 1030, 966, 3840},
    {9, false, false, 1030, 966, 3840}, {6, false, false, 1030, 966, 3840}, {5, true, true, 1030, 936, 2658},
    {6, false, false, 1030, 966, 3840}, {5, false, false, 540, 966, 3840},  {5, false, false, 540, 966, 3840},
    {0, false, false, 360, 1020, 3840}, {0, false, false, 360, 1020, 3840}, {0, false, false, 360, 1020, 3840},
};

std::unique_ptr<LMyFFTDraw> MakeDisplay(const Channel& c)
{
    auto d = std::make_unique<LMyFFTDraw>();
    d->SetXAutoScale(false);
    d->SetYAutoScale(false);
    d->SetYMax(18);
    d->SetYMin(-18);
    d->SetXMin(c.xMin);
    d->SetXMax(c.xMax);
    d->SetSampleRate(n96000);
    d->resize(c.width, 231);
    d->show();
    d->grab();
    return d;
}

void SetBand(Plot& p, int b, double tweak)
{
    const double freq = 40.0 * std::pow(1.35, b);
    p.blocks[b]->Set(((b % 5) - 2) * 3.0 + tweak, freq, 0.7 + 0.3 * (b % 4), b % 3 + 1);
    p.DrawBlock(b, static_cast<float>(p.blocks[b]->gain), 1);
}

// A fourth-order cut from its five section blocks, as the main window designs it.
void SetCut(Plot& p, bool lowCut, double freq)
{
    const int result = lowCut ? 32 : 33;
    const int second = lowCut ? 15 : 12;
    p.blocks[35]->SetCut(0, 1000, 0.05, 10, 0, 0);
    p.blocks[36]->SetCut(0, freq, 0.05, second, 0.7654f, 0);
    p.blocks[37]->SetCut(0, freq, 0.05, second, 1.8478f, 0);
    p.blocks[38]->SetCut(0, 1000, 0.05, 10, 0, 0);
    p.blocks[39]->SetCut(0, 1000, 0.05, 10, 0, 0);
    p.blocks[result]->SetCut(0, freq, 0.05, second, 1.8478f, 0);
    auto& r = p.blocks[result]->response;
    r.fill(0.0);
    for (int s = 35; s <= 39; ++s) {
        for (int k = 0; k < kCurvePoints; ++k)
            r[k] += p.blocks[s]->response[k];
    }
    p.DrawBlock(result, 0.0f, lowCut ? 3 : 2);
}

void Rebuild(Plot& p, const Channel& c, double tweak)
{
    for (int b = 0; b < c.bands; ++b)
        SetBand(p, b, tweak);
    if (c.lowCut)
        SetCut(p, true, 60.0);
    if (c.highCut)
        SetCut(p, false, 900.0);
    if (c.bands > 0)
        p.ShowBlock(p.blocks[0]->type - 1, 0, static_cast<float>(p.blocks[0]->gain), 1.0f, true);
    p.DrawTotal(0);
    p.Display()->UpdateCurvePage();
}

// Wall-clock times of run(i), after a few runs not counted.
std::vector<double> Times(int repeats, const std::function<void(int)>& run)
{
    for (int i = 0; i < 3; ++i)
        run(i);
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        run(i);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

void Report(const char* what, const std::vector<double>& ms, double target)
{
    std::printf("  %s median %7.3f ms, 90th pct %7.3f ms", what, Median(ms), Percentile(ms, 0.9));
    if (target > 0)
        std::printf("   target < %g ms: %s", target, Verdict(Median(ms) < target));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (const int done = RunAtEachScale(argc, argv); done >= 0)
        return done;
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;

    // One band of the first display changed step by step.
    auto first = MakeDisplay(kChannels[0]);
    Plot plot(first.get());
    Rebuild(plot, kChannels[0], 0.0);
    const std::vector<double> band = Times(repeats, [&](int i) {
        const double gain = (i % 200) * 0.1 - 10.0;
        plot.blocks[3]->Set(gain, 800.0, 2.0, 1);
        plot.DrawBlock(3, static_cast<float>(gain), 1);
        plot.ShowBlock(0, 3, static_cast<float>(gain), 2.0f, true);
        plot.DrawTotal(0);
        first->UpdateCurvePage();
    });

    // Every display of the main window built anew.
    std::vector<std::unique_ptr<LMyFFTDraw>> displays;
    std::vector<std::unique_ptr<Plot>> plots;
    for (const Channel& c : kChannels) {
        displays.push_back(MakeDisplay(c));
        plots.push_back(std::make_unique<Plot>(displays.back().get()));
    }
    const std::vector<double> twelve = Times(std::max(10, repeats / 10), [&](int i) {
        const double tweak = (i % 10) * 0.1;
        for (std::size_t k = 0; k < 9; ++k)
            Rebuild(*plots[k], kChannels[k], tweak);
        // The gain views copy a channel's total into their block 0.
        for (std::size_t v = 9; v < 12; ++v) {
            const int source = v == 9 ? 0 : (v == 10 ? 2 : 7);
            plots[v]->blocks[0]->response = plots[static_cast<std::size_t>(source)]->blocks[34]->response;
            plots[v]->DrawTotal(0);
            displays[v]->UpdateCurvePage();
        }
    });

    // One display redrawn whole with every band's read-out.
    first->SetParameterDisplay(true);
    const std::vector<double> full = Times(std::max(10, repeats / 4), [&](int) { first->Redraw(); });

    std::printf("curve displays at device pixel ratio %g\n", first->devicePixelRatioF());
    Report("one band change on a display:    ", band, kBandTargetMs);
    Report("all twelve displays built anew:  ", twelve, kTwelveTargetMs);
    Report("one display redrawn whole:       ", full, 0);
    return 0;
}
