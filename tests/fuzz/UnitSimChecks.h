#pragma once
// Properties of the simulated unit under any bytes on its line: used by its
// fuzz target and replayed over the kept corpus by the link tests. The unit
// reads whatever a program writes to its terminal, the editor or another;
// a crash, a hang or a sanitizer report is a failure too.

#include "link/Lcmd.h"
#include "tools/unit-sim/UnitSim.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace fuzzcheck {

// Byte 0 seeds how the rest, the line, is cut into reads. Whatever the cut,
// the unit answers with the same bytes, finds the same faults on the wire
// and ends with the same memory; every answer it gives is a whole frame.
inline bool UnitSimInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return true;
    const BSTM line(data + 1, data + size);
    bool whole = true;
    auto feed = [&](UnitSim& sim, bool oneByteReads) {
        BSTM answered;
        std::uint32_t r = data[0] * 2654435761u + 1;
        for (std::size_t pos = 0; pos < line.size();) {
            r = r * 1103515245u + 12345u;
            const std::size_t n =
                oneByteReads ? 1 : std::min<std::size_t>(1 + (r >> 16) % 24, line.size() - pos);
            for (const UnitSimOutput& out : sim.Feed(line.data() + pos, n)) {
                whole = whole && LCmd::IsValidFrame(out.bytes);
                answered.insert(answered.end(), out.bytes.begin(), out.bytes.end());
            }
            pos += n;
        }
        return answered;
    };
    UnitSim batched, single;
    const BSTM a = feed(batched, false);
    const BSTM b = feed(single, true);
    return whole && a == b && batched.WireFaults() == single.WireFaults() && batched.Block() == single.Block();
}

}  // namespace fuzzcheck
