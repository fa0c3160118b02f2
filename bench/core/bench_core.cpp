/*
 * Times the model's core work with Google Benchmark: writing the model to an image string and
 * reading it back, feeding a read-back of 32 chunks, and two value-to-index conversions. The image
 * read runs with a counting services object installed, which adds up the bytes of each command
 * sent through it and is removed afterwards.
 */
#include "link/Conversions.h"
#include "link/Lunitcontrol.h"
#include "link/MainServices.h"

#include <benchmark/benchmark.h>

namespace {

// Counts what would go to the link.
class CountingServices : public MainServices {
public:
    bool IsSendSuppressed() const override { return false; }
    int GetUnitAddress() const override { return 1; }
    void SendCommand(const LCmd& cmd, std::uint8_t, std::uint8_t mode) override { bytes += cmd.GetBytes(mode).size(); }
    void SendNow(const LCmd& cmd, std::uint8_t, std::uint8_t mode) override { bytes += cmd.GetBytes(mode).size(); }
    void SetRecallPresetName(int, const QString&) override {}
    void SetStorePresetName(int, const QString&) override {}
    std::size_t bytes = 0;
};

void BM_ToImage(benchmark::State& state)
{
    LUnitControl m;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.ToImage());
}
BENCHMARK(BM_ToImage);

void BM_FromImageWithFrames(benchmark::State& state)
{
    CountingServices services;
    SetMainServices(&services);
    LUnitControl m;
    const std::string s = m.ToImage();
    const BSTM image(s.begin(), s.end());
    for (auto _ : state)
        benchmark::DoNotOptimize(m.FromImage(image));
    // Total counted bytes divided by iterations gives the average frame bytes per FromImage call.
    state.counters["frame_bytes"] = static_cast<double>(services.bytes) / static_cast<double>(state.iterations());
    SetMainServices(nullptr);
}
BENCHMARK(BM_FromImageWithFrames);

void BM_ReadBackTransfer(benchmark::State& state)
{
    LUnitControl m;
    std::vector<BSTM> chunks;
    for (int k = 0; k < 32; ++k) {
        BSTM c{static_cast<std::uint8_t>(k)};
        // Each chunk holds its index byte and then filler: 51 bytes for chunks 0 to 30 and 17 for
        // the last, so 31 × 50 + 16 = 1566 data bytes.
        c.resize(k < 31 ? 51 : 17, 7);
        chunks.push_back(c);
    }
    for (auto _ : state)
        for (const auto& c : chunks)
            benchmark::DoNotOptimize(m.ReadBackChunk(c));
}
BENCHMARK(BM_ReadBackTransfer);

void BM_QToIndex(benchmark::State& state)
{
    double q = 0.4;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QToIndex(q));
        // Grows 1 % per call from 0.4 and restarts once past 128, so the calls sweep the whole
        // range.
        q = q < 128 ? q * 1.01 : 0.4;
    }
}
BENCHMARK(BM_QToIndex);

void BM_FrequencyToIndex(benchmark::State& state)
{
    double f = 20;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FrequencyToIndex(f));
        f = f < 20000 ? f * 1.01 : 20;
    }
}
BENCHMARK(BM_FrequencyToIndex);

}  // namespace
