// Replays the inputs the fuzz targets kept, and the shapes they found worth
// keeping, through the same checks, so every build runs them.

#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzReplay.h"

#include "link/UnitFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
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

// The kept unit files take the reader down each of its ways, so a run over
// them checks every one: refused as too short, for the mark or for a record
// to write with a value out of range; read at the shortest length and with
// more behind the last record; records in use, unused (all 100) and not
// written back (another slot's number, 0xFF where the block starts); and
// files with no record to send.
TEST(FuzzCorpus, UnitFilesTakeEveryWayOfTheReader)
{
    std::set<std::string> ways;
    for (const auto& entry : std::filesystem::directory_iterator(fuzzreplay::CorpusDir("unit_file"))) {
        const auto bytes = fuzzreplay::ReadAll(entry.path());
        ContentFault why;
        const auto file = ReadUnitFile(bytes, &why);
        if (!file) {
            ways.insert(why.kind == ContentFault::WRONG_SIZE      ? "refused: short"
                        : why.kind == ContentFault::NOT_UNIT_FILE ? "refused: mark"
                                                                  : "refused: damaged record");
            continue;
        }
        if (bytes.size() == UNIT_FILE_MIN_SIZE)
            ways.insert("read: without the last line end");
        if (bytes.size() > UNIT_FILE_SIZE)
            ways.insert("read: more behind");
        for (std::size_t r = 0; r < UNIT_FILE_RECORDS; ++r) {
            const UnitFileRecord& rec = file->records[r];
            if (IsUnitRecordToSend(*file, r))
                ways.insert("record: in use");
            else if (std::all_of(rec.begin(), rec.end(), [](std::uint8_t b) { return b == UNIT_FILE_EMPTY_BYTE; }))
                ways.insert("record: unused");
            else if (rec[0] != r + 1)
                ways.insert("record: another slot's");
            else
                ways.insert("record: no block");
        }
        if (!HasUnitRecordToSend(*file))
            ways.insert("read: nothing to send");
    }
    EXPECT_EQ(ways, (std::set<std::string>{"refused: short", "refused: mark", "refused: damaged record",
                                           "read: without the last line end",
                                           "read: more behind", "record: in use", "record: unused",
                                           "record: another slot's", "record: no block", "read: nothing to send"}));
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
