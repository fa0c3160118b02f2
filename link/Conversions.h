#pragma once
// Conversions between physical values and the unit's indices, and between
// Qt text and the unit's 8-bit text.
//
// The unit keeps frequencies, gains and Q values as indices:
//   frequency index 0..300: 1000 Hz * 2^((index - 170) / 30), 170 = 1 kHz
//   gain index: 120 = 0 dB, 0.1 dB per step (band editors use 0..240)
//   Q index 0..100: 0 is the broadest band (Q 0.4), 100 the narrowest (Q 128)
// The rounding rules below are part of the contract: curve dragging, typed
// band values and the band editors must all land on the same index.
//
// No function converts a non-finite or non-positive value to an integer:
// such inputs clamp to the ends of the scale.

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int FreqIndexMin = 0;
inline constexpr int FreqIndexMax = 300;
inline constexpr int FreqIndex1kHz = 170;
inline constexpr int GainIndexZero = 120;  // 0 dB; also a bypassed band on the wire
inline constexpr int QIndexMin = 0;
inline constexpr int QIndexMax = 100;
inline constexpr int QTableSize = 101;

// Q shown for each Q index by the gain band editor (double) and by the
// half-decibel band editor (float). Data, not a formula.
extern const std::array<double, QTableSize> QTable;
extern const std::array<float, QTableSize> QTableFloat;

// 1000 * r^(index - 170), computed in double and rounded to float. Index 170
// gives exactly 1000. The index is not checked.
float IndexToFrequency(int index);

// Nearest index with halves rounded down (a fraction of exactly 0.5 stays);
// a negative position truncates toward zero. Not clamped: 10 Hz gives -29.
// Non-finite or non-positive inputs give 0 (+infinity gives 300).
int FrequencyToIndex(double hz);

// The band editors' variant: inKHz != 0 means value is in kHz; the
// logarithms are kept in single precision; the result is clamped to 0..300.
int FreqToIndex(double value, int inKHz);

// dB * 10 truncated toward zero, plus 120: +0.15 dB gives 121, -0.15 dB 119.
// NaN gives 120; infinities give 0 and 240.
int GainToIndex(double db);
double IndexToGain(int index);

// Index of a Q value, defined for 0.4..128; values outside (also NaN,
// non-positive, infinite) are clamped into that range first. The first
// decimal digit of ln(128/q)/ln(1.0596), as printed with 15 significant
// digits, decides whether it is raised: 5 to 9 raise it.
int QToIndex(double q);

// 128 / 1.0594^(100 - index) rounded to two decimals. Not the Q table: it
// differs at most indices, but QToIndex maps both back to the index.
double IndexToQ(std::uint8_t index);

// --- Text for the unit -----------------------------------------------------
// The unit shows 8-bit GBK text (a superset of ASCII). Characters GBK cannot
// hold become '?'.

// The whole text in GBK, without a terminating NUL.
std::string UnicodeToAnsi(const QString& text);

// The text in GBK cut to at most maxBytes on a character boundary: a
// two-byte character that would straddle the limit is left out.
std::string UnicodeToAnsiCut(const QString& text, std::size_t maxBytes);

// Preset names are 7 bytes on the unit: the cut text padded with blanks.
inline constexpr std::size_t PresetNameLength = 7;
std::array<std::uint8_t, PresetNameLength> PresetNameBytes(const QString& name);

// Decodes GBK bytes from the unit or a file, up to the first NUL or size.
// Invalid or incomplete sequences become U+FFFD.
QString AnsiToUnicode(const std::uint8_t* data, std::size_t size);
