// Costs of the equaliser curves: one band change on one display, rebuilding
// all twelve displays of the main window, and one full repaint.
// Run: ./bench_graphs (the offscreen platform is chosen when none is set).
#include "graphs/LMyFFTDraw.h"
#include "graphs/Plot.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Channel {
  int bands;
  bool lowCut, highCut;
  int width;
  double xMin, xMax;
};

// The nine equalisers of the main window, then the three gain views.
const std::vector<Channel> kChannels = {
    {20, true, false, 1030, 966, 3840}, {20, true, false, 1030, 966, 3840},
    {10, true, false, 1030, 966, 3840}, {9, false, false, 1030, 966, 3840},
    {6, false, false, 1030, 966, 3840}, {5, true, true, 1030, 936, 2658},
    {6, false, false, 1030, 966, 3840}, {5, false, false, 540, 966, 3840},
    {5, false, false, 540, 966, 3840},  {0, false, false, 360, 1020, 3840},
    {0, false, false, 360, 1020, 3840}, {0, false, false, 360, 1020, 3840},
};

std::unique_ptr<LMyFFTDraw> MakeDisplay(const Channel& c) {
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

void SetBand(Plot& p, int b, double tweak) {
  const double freq = 40.0 * std::pow(1.35, b);
  p.blocks[b]->Set(((b % 5) - 2) * 3.0 + tweak, freq, 0.7 + 0.3 * (b % 4), b % 3 + 1);
  p.DrawBlock(b, static_cast<float>(p.blocks[b]->gain), 1);
}

// A fourth-order cut from its five section blocks, as the main window designs it.
void SetCut(Plot& p, bool lowCut, double freq) {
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
    for (int k = 0; k < kCurvePoints; ++k) r[k] += p.blocks[s]->response[k];
  }
  p.DrawBlock(result, 0.0f, lowCut ? 3 : 2);
}

void Rebuild(Plot& p, const Channel& c, double tweak) {
  for (int b = 0; b < c.bands; ++b) SetBand(p, b, tweak);
  if (c.lowCut) SetCut(p, true, 60.0);
  if (c.highCut) SetCut(p, false, 900.0);
  if (c.bands > 0) p.ShowBlock(p.blocks[0]->type - 1, 0, static_cast<float>(p.blocks[0]->gain), 1.0f, true);
  p.DrawTotal(0);
  p.Display()->UpdateCurvePage();
}

void BM_OneBandChange(benchmark::State& state) {
  auto d = MakeDisplay(kChannels[0]);
  Plot p(d.get());
  Rebuild(p, kChannels[0], 0.0);
  double gain = 0.0;
  for (auto _ : state) {
    gain = gain > 10 ? -10 : gain + 0.1;
    p.blocks[3]->Set(gain, 800.0, 2.0, 1);
    p.DrawBlock(3, static_cast<float>(gain), 1);
    p.ShowBlock(0, 3, static_cast<float>(gain), 2.0f, true);
    p.DrawTotal(0);
    d->UpdateCurvePage();
  }
}
BENCHMARK(BM_OneBandChange)->Unit(benchmark::kMicrosecond);

void BM_TwelveDisplays(benchmark::State& state) {
  std::vector<std::unique_ptr<LMyFFTDraw>> displays;
  std::vector<std::unique_ptr<Plot>> plots;
  for (const Channel& c : kChannels) {
    displays.push_back(MakeDisplay(c));
    plots.push_back(std::make_unique<Plot>(displays.back().get()));
  }
  double tweak = 0.0;
  for (auto _ : state) {
    tweak = tweak > 1 ? 0 : tweak + 0.1;
    for (std::size_t i = 0; i < 9; ++i) Rebuild(*plots[i], kChannels[i], tweak);
    // The gain views copy a channel's total into their block 0.
    for (std::size_t v = 9; v < 12; ++v) {
      const int source = v == 9 ? 0 : (v == 10 ? 2 : 7);
      plots[v]->blocks[0]->response = plots[static_cast<std::size_t>(source)]->blocks[34]->response;
      plots[v]->DrawTotal(0);
      displays[v]->UpdateCurvePage();
    }
  }
}
BENCHMARK(BM_TwelveDisplays)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state) {
  auto d = MakeDisplay(kChannels[0]);
  Plot p(d.get());
  Rebuild(p, kChannels[0], 0.0);
  d->SetParameterDisplay(true);
  for (auto _ : state) d->Redraw();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
