// libFuzzer target for what the links take from outside: the byte stream
// of a port, HID input reports, and the simulated unit's request parser.
// Every frame the assembler delivers must be well-formed, and nothing may
// crash or hang.

#include "link/Lusb.h"
#include "tools/unit-sim/UnitSim.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LinkFrameAssembler assembler;
    std::vector<BSTM> frames;
    for (std::size_t i = 0; i < size; ++i)
        assembler.Push(data[i], frames);
    for (const BSTM& f : frames)
        if (!LCmd::IsValidFrame(f))
            std::abort();

    const int n = LUsb::ReportFrameLength(data, static_cast<int>(size));
    if (n != -1 && (n < 9 || n > 64 || static_cast<std::size_t>(n) > size))
        std::abort();

    static UnitSim sim;
    sim.Feed(data, size);
    return 0;
}
