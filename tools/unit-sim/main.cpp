// The simulated unit as a program: answers on a pseudo-terminal that the
// editor's port list finds, until interrupted.

#include "link/PortList.h"
#include "link/PrivateFolder.h"
#include "tools/unit-sim/UnitSimPty.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
// Set only by OnSignal; volatile sig_atomic_t lets the handler's write be seen by the wait loop in
// main.
volatile std::sig_atomic_t quit = 0;
void OnSignal(int) { quit = 1; }

void Usage()
{
    std::printf("usage: unit-sim [--silent] [--delay MS] [--reply-address N] [--split]\n"
                "                [--garbage] [--locked PASSWORD] [--no-publish]\n"
                "                [--turnaround MIN-MAX] [--indicators] [--duplicates N] [--noise N]\n"
                "  --turnaround MIN-MAX  answer each request after MIN to MAX ms\n"
                "  --indicators          send both indicator reports after every level reply\n"
                "  --duplicates N        send every N-th answer twice\n"
                "  --noise N             put line noise before every N-th answer\n");
}
} // namespace

int main(int argc, char** argv)
{
    UnitSim sim;
    bool publish = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Advances i past the value it returns, so an option's argument is never read as an option
        // itself; it yields null when the option is the last argument, which leads to the usage
        // text and exit code 2.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--silent") {
            sim.SetSilent(true);
        } else if (a == "--delay") {
            const char* v = next();
            if (!v) { Usage(); return 2; }
            sim.SetReplyDelay(std::atoi(v));
        } else if (a == "--reply-address") {
            const char* v = next();
            if (!v) { Usage(); return 2; }
            // Only the low byte is kept, so 300 becomes 44.
            sim.SetReplyAddress(std::atoi(v) & 0xFF);
        } else if (a == "--split") {
            sim.SetSplitReplies(true);
        } else if (a == "--garbage") {
            sim.SetGarbage(true);
        } else if (a == "--locked") {
            const char* v = next();
            if (!v) { Usage(); return 2; }
            sim.SetLock(v, true);
        } else if (a == "--turnaround") {
            const char* v = next();
            int lo = 0, hi = 0;
            // Both bounds must parse: "5" alone or "5-" makes sscanf return less than 2 and ends
            // with usage.
            if (!v || std::sscanf(v, "%d-%d", &lo, &hi) != 2) { Usage(); return 2; }
            sim.SetTurnaround(lo, hi);
        } else if (a == "--indicators") {
            sim.SetIndicatorsWithEveryLevel(true);
        } else if (a == "--duplicates") {
            const char* v = next();
            if (!v) { Usage(); return 2; }
            sim.SetDuplicates(std::atoi(v));
        } else if (a == "--noise") {
            const char* v = next();
            if (!v) { Usage(); return 2; }
            sim.SetLineNoise(std::atoi(v));
        } else if (a == "--no-publish") {
            publish = false;
        } else {
            // Any unrecognised argument stops parsing; --help and -h exit with 0, anything else
            // with 2.
            Usage();
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }

    // The handlers are installed before the wait loop so that interrupt, terminate or hangup set
    // quit and end it.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);

    UnitSimPty pty(sim);
    if (!pty.Start()) {
        std::fprintf(stderr, "unit-sim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    std::printf("Simulated unit on %s\n", pty.SlavePath().c_str());
    if (publish) {
        // A failed publish is not fatal; the unit still answers on the slave path printed above.
        if (pty.Publish(SimulatedPortFolder(true)))
            std::printf("The editor lists it as %s\n", pty.PublishedPath().c_str());
        else
            std::fprintf(stderr, "unit-sim: cannot publish: %s is not a folder of this user's alone\n",
                         PrivateFolderPath().c_str());
    }
    // Flushes so a reader of a piped stdout sees the paths before the program blocks in pause.
    std::fflush(stdout);
    // pause returns after any caught signal, and the loop checks quit again before waiting once
    // more.
    while (!quit)
        ::pause();
    pty.Stop();
    return 0;
}
