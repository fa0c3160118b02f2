// What the window benchmarks share: the GUI thread's CPU time, and a
// parameter block brought into the model as a parameter read brings it.
#pragma once

#include "link/Lcmd.h"
#include "link/Lunitcontrol.h"

#include <ctime>

inline double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline void ReadBlock(LUnitControl& model, const BSTM& block)
{
    for (int k = 0; k < 32; ++k) {
        BSTM chunk{std::uint8_t(k)};
        for (int i = 0; i < 50; ++i) {
            const std::size_t at = std::size_t(k) * 50 + std::size_t(i);
            chunk.push_back(at < block.size() ? block[at] : 0);
        }
        model.ReadBackChunk(chunk);
    }
    model.ClearBypassFlags();
}
