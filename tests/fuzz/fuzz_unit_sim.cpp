/*
 * Fuzz entry: aborts on any input that breaks UnitSimInput's properties.
 */
#include "tests/fuzz/UnitSimChecks.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!fuzzcheck::UnitSimInput(data, size))
        std::abort();
    return 0;
}
