#pragma once
// Constants shared by every part of the editor: compressor ratios, the
// frequency grid step, sample timing, band-type texts and unit suffixes.

#include <array>
#include <string_view>

// Compressor ratio labels, indexed by the ratio setting 0..15.
inline constexpr std::array<std::string_view, 16> CompRatioLabels = {
    "1.0", "1.1", "1.3", "1.5", "1.7", "2.0", "2.5", "3.0",
    "3.5", "4.0", "5.0", "6.0", "8.0", "10.0", "20.0", "Limit",
};

// The same ratios as numbers; "Limit" counts as 20.1.
inline constexpr std::array<double, 16> CompRatioValues = {
    1.0, 1.1, 1.3, 1.5, 1.7, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0, 8.0, 10.0, 20.0, 20.1,
};

// Ratio of neighbouring frequency indices: 2^(1/30), one thirtieth of an octave.
inline constexpr double FreqIndexStep = 1.023373891996775;

// The unit runs at 48 kHz.
inline constexpr double MsPerSample = 1.0 / 48.0;
inline constexpr float SpeedOfSound = 344.0f;  // metres per second
inline constexpr double MetersPerSample = static_cast<double>(SpeedOfSound) * 0.001 / 48.0;

// Band type names (Peak, Low Shelf, High Shelf, Low Cut, High Cut) and the
// bypass text, all 12 characters wide so they line up in the band editors.
inline constexpr std::array<std::string_view, 6> PeqTypeLabels = {
    " Peak       ", " Low Shelf  ", " High Shelf ", " Low Cut    ", " High Cut   ", "   BYPASS   ",
};
inline constexpr int PeqBypassLabel = 5;

// Suffixes of shown values; typed values are compared with the entries from
// UnitSuffixFirstTyped on ("dB" in its spellings, then "ms" in its spellings).
inline constexpr std::array<std::string_view, 11> UnitSuffixTexts = {
    " ms", " m", " ft", "dB", "DB", "db", "Db", "ms", "Ms", "mS", "MS",
};
inline constexpr int UnitSuffixFirstTyped = 3;
