// What the window benchmarks share: the GUI thread's CPU time, figures of a
// series, the resident size, a parameter block brought into the model as a
// parameter read brings it, and a run at each screen scale.
#pragma once

#include "link/Lcmd.h"
#include "link/Lunitcontrol.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

inline double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The value below which a share p (0..1) of the series lies.
inline double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

inline double Median(const std::vector<double>& v) { return Percentile(v, 0.5); }

// Resident size of this process in MB, from /proc.
inline double ResidentMb()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    double mb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            mb = std::atof(line + 6) / 1024.0;
    std::fclose(f);
    return mb;
}

inline const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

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

// A benchmark measures at 100 % and at 200 % screen scale, each run in a
// child process of its own (the scale is fixed when the application
// starts). Call first thing in main: it returns -1 in the run that is to
// measure, else the exit status for main after both runs. A scale set with
// QT_SCALE_FACTOR runs that scale alone. The offscreen platform is taken
// unless another is set.
inline int RunAtEachScale(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (std::getenv("QE_BENCH_SCALE") || std::getenv("QT_SCALE_FACTOR"))
        return -1;
    int status = 0;
    for (const char* scale : {"1", "2"}) {
        std::printf("%s== at %d %% scale ==\n", scale[0] == '1' ? "" : "\n", std::atoi(scale) * 100);
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            setenv("QE_BENCH_SCALE", scale, 1);
            setenv("QT_SCALE_FACTOR", scale, 1);
            execv("/proc/self/exe", argv);
            _exit(127);
        }
        int wstatus = 0;
        if (child < 0 || waitpid(child, &wstatus, 0) != child || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0)
            status = 1;
    }
    (void)argc;
    return status;
}
