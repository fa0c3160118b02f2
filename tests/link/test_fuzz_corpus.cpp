// Replays the inputs the fuzz targets kept, and the shapes they found worth
// keeping, through the same checks, so every build runs them.

#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzReplay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fuzzreplay::Replay;

TEST(FuzzCorpus, Frames)
{
    Replay("frame", fuzzcheck::Frame);
}

TEST(FuzzCorpus, PresetFiles)
{
    Replay("preset_file", fuzzcheck::PresetFile);
}

TEST(FuzzCorpus, UnitFiles)
{
    Replay("unit_file", fuzzcheck::UnitFile);
}

// Shapes the fuzzer went after, written out.
TEST(FuzzCorpus, EdgeShapes)
{
    const std::vector<std::vector<std::uint8_t>> frames = {
        {},
        {0x10},
        {0x10, 0x02, 0x01, 0x00, 0x00, 0x10, 0x03, 0x00, 0x00},        // LEN 0
        {0x10, 0x02, 0x01, 0x00, 0xFF, 0x10, 0x03, 0x00, 0x00},        // LEN far past the end
        {0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x00},        // code 0x10, empty payload
        {0x01, 0x20, 0x02, 0x00, 0x21},                                // chunk 32 and a stray chunk
        {0x33, 0x1F, 0x00, 0x00},                                      // chunk 31 first, truncated
    };
    for (const auto& f : frames)
        EXPECT_TRUE(fuzzcheck::Frame(f.data(), f.size()));

    std::vector<std::uint8_t> image(1564, 0xFF);
    EXPECT_TRUE(fuzzcheck::PresetFile(image.data(), image.size()));
    image.resize(1567, 0xFF);
    EXPECT_TRUE(fuzzcheck::PresetFile(image.data(), image.size()));

    std::vector<std::uint8_t> unit(UNIT_FILE_MIN_SIZE, 0xFF);
    std::copy(UNIT_FILE_MAGIC, UNIT_FILE_MAGIC + UNIT_FILE_MAGIC_SIZE, unit.begin());
    EXPECT_TRUE(fuzzcheck::UnitFile(unit.data(), unit.size()));
    unit.resize(15);
    EXPECT_TRUE(fuzzcheck::UnitFile(unit.data(), unit.size()));
}

}  // namespace
