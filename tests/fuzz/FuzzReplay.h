#pragma once
// Replays the inputs a fuzz target kept in tests/fuzz/corpus/<target>
// through its check, so every test run goes over them again.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fuzzreplay {

// The build names the folder: __FILE__ may be a path relative to wherever
// the compiler ran (a compiler cache rewrites it so), not to the test's own.
inline std::filesystem::path CorpusDir(const char* target)
{
    return std::filesystem::path(QE_FUZZ_CORPUS_DIR) / target;
}

inline std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

template <typename Check>
void Replay(const char* target, Check check)
{
    const std::filesystem::path dir = CorpusDir(target);
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const auto bytes = ReadAll(entry.path());
        EXPECT_TRUE(check(bytes.data(), bytes.size())) << entry.path();
        ++count;
    }
    EXPECT_GT(count, 0);
}

} // namespace fuzzreplay
