// Round trips and bytes per second of a full parameter read (50 requests)
// over a pseudo-terminal against the simulated unit, beside what a
// 115200-baud line (10 bits per byte) would allow for the same bytes.
//
// usage: bench_links [reads]

#include "tests/linkio/ParamReadClient.h"

#include "link/LComm.h"
#include "tools/unit-sim/UnitSimPty.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int reads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    UnitSim sim;
    UnitSimPty pty(sim);
    if (!pty.Start()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    RecordingSink sink;
    LCommProc link(&sink);
    if (!link.Open(pty.SlavePath(), 115200, 8, 0, 0)) {
        std::fprintf(stderr, "cannot open %s\n", pty.SlavePath().c_str());
        return 1;
    }
    link.SetTimeout(5000);

    // One read first so that the figures do not include start-up.
    if (!RunParameterRead(link, sink).complete) {
        std::fprintf(stderr, "parameter read failed\n");
        return 1;
    }
    const std::uint64_t in0 = pty.BytesIn(), out0 = pty.BytesOut();
    const auto start = std::chrono::steady_clock::now();
    int requests = 0;
    for (int i = 0; i < reads; ++i) {
        const ParamReadResult r = RunParameterRead(link, sink);
        if (!r.complete) {
            std::fprintf(stderr, "parameter read %d failed: %s\n", i, r.failure.c_str());
            return 1;
        }
        requests += r.requests;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double bytes = static_cast<double>((pty.BytesIn() - in0) + (pty.BytesOut() - out0));
    const double bytesPerRead = bytes / reads;
    const double lineBytesPerSecond = 115200.0 / 10.0;
    const double lineSecondsPerRead = bytesPerRead / lineBytesPerSecond;

    std::printf("parameter reads:            %d of %d requests each\n", reads, requests / reads);
    std::printf("bytes per read (both ways): %.0f\n", bytesPerRead);
    std::printf("pty round trips per second: %.0f\n", requests / seconds);
    std::printf("pty bytes per second:       %.0f\n", bytes / seconds);
    std::printf("pty time per read:          %.2f ms\n", 1000.0 * seconds / reads);
    std::printf("115200 baud round trips/s:  %.0f (bytes only, no unit turnaround)\n",
                (requests / reads) / lineSecondsPerRead);
    std::printf("115200 baud bytes/s:        %.0f\n", lineBytesPerSecond);
    std::printf("115200 baud time per read:  %.2f ms\n", 1000.0 * lineSecondsPerRead);
    link.Close();
    pty.Stop();
    return 0;
}
