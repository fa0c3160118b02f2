/*
 * Fixes the numeric conversions between user values and the unit's index scales. Frequency maps to
 * a grid with 170 at 1000 Hz and 30 steps per octave, gain to 0.1 dB steps with 0 dB at index 120,
 * Q to indices 0 to 100, and Unicode text to GBK bytes and back. Each scale is tested at its ends,
 * on non-finite and out-of-domain input, and at exact half-way positions where rounding picks the
 * index. FrequencyToIndex does not clamp its result, while FreqToIndex clamps to 0 to 300.
 */
#include "link/Constants.h"
#include "link/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Constants, SharedValues)
{
    // Thirty grid steps make one octave, so the step is the 30th root of 2.
    EXPECT_NEAR(std::pow(FreqIndexStep, 30), 2.0, 1e-14);
    EXPECT_NEAR(MsPerSample, 0.0208333333, 1e-10);
    EXPECT_NEAR(MetersPerSample, 0.0071666667, 1e-10);
    EXPECT_EQ(CompRatioLabels[15], "Limit");
    EXPECT_EQ(CompRatioValues[15], 20.1);
    for (auto label : PeqTypeLabels)
        EXPECT_EQ(label.size(), 12u) << label;
    EXPECT_EQ(UnitSuffixTexts[UnitSuffixFirstTyped], "dB");
}

TEST(IndexToFrequency, GridPoints)
{
    EXPECT_EQ(IndexToFrequency(170), 1000.0f);
    EXPECT_NEAR(IndexToFrequency(0), 19.69, 0.005);
    EXPECT_NEAR(IndexToFrequency(300), 20158.74, 0.01);
    // Index 200 is one octave above the 1000 Hz anchor. The expected value uses the same step
    // power, so it compares exactly as a float.
    EXPECT_EQ(IndexToFrequency(200), static_cast<float>(1000.0 * std::pow(FreqIndexStep, 30)));
}

TEST(FrequencyToIndex, RoundingAndNoClamp)
{
    // FrequencyToIndex rounds to the nearest index and does not clamp. 10 Hz gives -29 (30 times
    // log2 of 0.01 is -199.3, plus 170) and 30000 Hz gives 317. Zero, negative, NaN and minus
    // infinity give 0, and plus infinity gives 300.
    struct Case {
        double hz;
        int index;
    } cases[] = {
        {1000.0, 170}, {20.0, 1}, {20000.0, 300}, {10.0, -29}, {30000.0, 317},
        {0.0, 0}, {-5.0, 0}, {kNaN, 0}, {kInf, 300}, {-kInf, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrequencyToIndex(c.hz), c.index) << c.hz;
}

TEST(FrequencyToIndex, EveryGridFrequencyMapsBack)
{
    // The whole grid round-trips through both functions, including FreqToIndex's kHz mode (second
    // argument 1) given the frequency divided by 1000.
    for (int i = 0; i <= 300; ++i) {
        EXPECT_EQ(FrequencyToIndex(IndexToFrequency(i)), i);
        EXPECT_EQ(FreqToIndex(IndexToFrequency(i), 0), i);
        EXPECT_EQ(FreqToIndex(IndexToFrequency(i) / 1000.0, 1), i);
    }
}

// Walks the doubles upward from hz until the position v is exactly k + 0.5.
template <typename PositionOf>
double FindExactHalf(double hz, double target, PositionOf position)
{
    // Each step moves one ulp toward the target. After 200000 tries it returns 0, which the
    // callers assert against.
    for (int n = 0; n < 200000; ++n) {
        const double v = position(hz);
        if (v == target)
            return hz;
        hz = std::nextafter(hz, v < target ? kInf : 0.0);
    }
    return 0.0;
}

TEST(FrequencyToIndex, ExactHalfStaysDown)
{
    // Half a grid step above 1000 Hz, where the position is 170.5 up to rounding.
    const double start = 1000.0 * std::pow(FreqIndexStep, 0.5);
    const double hz = FindExactHalf(start, 170.5, [](double f) {
        return std::log(f * 0.001) / std::log(FreqIndexStep) + 170;
    });
    ASSERT_NE(hz, 0.0) << "no double lands on 170.5";
    // A position of exactly 170.5 rounds down to 170, and one just above it rounds up to 171.
    EXPECT_EQ(FrequencyToIndex(hz), 170);
    EXPECT_EQ(FrequencyToIndex(std::nextafter(hz, kInf) * (1 + 1e-12)), 171);
}

TEST(FreqToIndex, ClampsAndUnits)
{
    // FreqToIndex clamps to 0 to 300. 10 Hz gives 0 rather than -29, 25 kHz gives 300 rather than
    // about 309, and tiny, zero, negative and NaN inputs give 0.
    struct Case {
        double value;
        int inKHz;
        int index;
    } cases[] = {
        {10.0, 0, 0},   {25.0, 1, 300}, {1.0, 1, 170},   {1000.0, 0, 170}, {20.0, 0, 1},
        {0.0, 0, 0},    {-1.0, 1, 0},   {kNaN, 0, 0},    {kInf, 0, 300},   {1e300, 1, 300},
        {1e-300, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FreqToIndex(c.value, c.inKHz), c.index) << c.value << " " << c.inKHz;
}

TEST(FreqToIndex, ExactHalfStaysDownInSinglePrecision)
{
    // Rounds each log and the quotient sum to float, so the scan looks for a frequency whose
    // single-precision position is exactly 170.5.
    auto position = [](double f) {
        const float a = static_cast<float>(std::log(0.001 * f));
        const float b = static_cast<float>(std::log(FreqIndexStep));
        return static_cast<double>(static_cast<float>(static_cast<double>(a) / b + 170));
    };
    // Float steps are coarse, so scan a small range of frequencies.
    double found = 0.0;
    const double start = 1000.0 * std::pow(FreqIndexStep, 0.5);
    // Steps of 1e-5 Hz across plus or minus 0.01% of the half-step frequency, stopping at the
    // first hit.
    for (double hz = start * 0.9999; hz < start * 1.0001 && found == 0.0; hz += 1e-5)
        if (position(hz) == 170.5)
            found = hz;
    ASSERT_NE(found, 0.0);
    EXPECT_EQ(FreqToIndex(found, 0), 170);
}

TEST(GainIndex, TruncatesTowardZero)
{
    struct Case {
        double db;
        int index;
    } cases[] = {
        {-12.0, 0}, {12.0, 240}, {0.15, 121}, {-0.15, 119}, {0.0, 120}, {0.09, 120},
        {-0.09, 120}, {kNaN, 120}, {kInf, 240}, {-kInf, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GainToIndex(c.db), c.index) << c.db;
    EXPECT_DOUBLE_EQ(IndexToGain(0), -12.0);
    EXPECT_DOUBLE_EQ(IndexToGain(240), 12.0);
    EXPECT_DOUBLE_EQ(IndexToGain(120), 0.0);
}

TEST(QIndex, CornersOfTheScale)
{
    EXPECT_EQ(QToIndex(0.4), 0);
    EXPECT_EQ(QToIndex(1.26), 20);
    EXPECT_EQ(QToIndex(128.0), 100);
    // Outside the domain the scale's ends hold.
    for (double q : {0.0, -3.0, 0.1, kNaN, -kInf})
        EXPECT_EQ(QToIndex(q), 0) << q;
    for (double q : {200.0, kInf})
        EXPECT_EQ(QToIndex(q), 100) << q;
    // Just below 128 the position prints with an exponent; it is not raised.
    EXPECT_EQ(QToIndex(127.999), 100);

    EXPECT_DOUBLE_EQ(IndexToQ(0), 0.4);
    // The scale is not symmetric under rounding: QToIndex(1.26) gives 20, but IndexToQ(20) gives
    // 1.27.
    EXPECT_DOUBLE_EQ(IndexToQ(20), 1.27);
    EXPECT_DOUBLE_EQ(IndexToQ(100), 128.0);
}

TEST(QIndex, TableAndFormulaMapBackToTheirIndex)
{
    int differ = 0;
    for (int i = 0; i < QTableSize; ++i) {
        EXPECT_EQ(QToIndex(QTable[i]), i) << "table " << i;
        EXPECT_EQ(QToIndex(IndexToQ(static_cast<std::uint8_t>(i))), i) << "formula " << i;
        // QTableFloat must be QTable rounded to float entry by entry.
        EXPECT_EQ(QTableFloat[i], static_cast<float>(QTable[i])) << i;
        if (IndexToQ(static_cast<std::uint8_t>(i)) != QTable[i])
            ++differ;
    }
    // Exactly 83 table entries differ from the formula, yet both map back to the same index. The
    // count makes any change to either visible.
    EXPECT_EQ(differ, 83);
}

TEST(QIndex, DecisionOnPrintedDigit)
{
    // The largest double below 4.5 prints as 4.5 and is raised, like 4.5.
    const double k = std::nextafter(4.5, 0.0);
    // q lies k steps below 128 on this scale, so the result 100 - 5 = 95 shows that k was rounded
    // up.
    const double q = 128.0 / std::pow(1.0596, k);
    // q maps back to a position within an ulp or two of 4.5: either way it
    // prints with first decimal 5 and gives 100 - 5.
    EXPECT_EQ(QToIndex(q), 95);
}

TEST(UnitText, GbkConversionAndCut)
{
    EXPECT_EQ(UnicodeToAnsi(QString()), "");
    EXPECT_EQ(UnicodeToAnsi(QStringLiteral("Song 1")), "Song 1");
    // GBK encodes each of these two characters in two bytes.
    EXPECT_EQ(UnicodeToAnsi(QString::fromUtf8("中文")), "\xD6\xD0\xCE\xC4");
    // Characters GBK cannot hold become '?'.
    EXPECT_EQ(UnicodeToAnsi(QString::fromUtf8("a\xF0\x9F\x8E\xA4" "b")), "a?b");

    // Seven bytes: three two-byte characters and one ASCII fit; a fourth
    // two-byte character would straddle the limit and is left out.
    EXPECT_EQ(UnicodeToAnsiCut(QString::fromUtf8("a中文字"), 7), "a\xD6\xD0\xCE\xC4\xD7\xD6");
    // Three two-byte characters fill six bytes, and the fourth would need bytes 7 and 8, so it is
    // dropped whole.
    EXPECT_EQ(UnicodeToAnsiCut(QString::fromUtf8("中文字体"), 7), "\xD6\xD0\xCE\xC4\xD7\xD6");
    EXPECT_EQ(UnicodeToAnsiCut(QStringLiteral("ABCDEFGHIJ"), 7), "ABCDEFG");

    // The name always fills seven bytes. A GBK name is cut at a character boundary and padded with
    // one space, and a short ASCII name is padded with spaces.
    const auto name = PresetNameBytes(QString::fromUtf8("中文字体"));
    EXPECT_EQ(std::string(name.begin(), name.end()), "\xD6\xD0\xCE\xC4\xD7\xD6 ");
    const auto shortName = PresetNameBytes(QStringLiteral("Pop"));
    EXPECT_EQ(std::string(shortName.begin(), shortName.end()), "Pop    ");
}

TEST(UnitText, DecodeRoundTripAndDamage)
{
    const std::string gbk = UnicodeToAnsi(QString::fromUtf8("K歌 1"));
    EXPECT_EQ(AnsiToUnicode(reinterpret_cast<const std::uint8_t*>(gbk.data()), gbk.size()),
              QString::fromUtf8("K歌 1"));
    const std::uint8_t withNul[] = {'A', 'B', 0, 'C'};
    // Decoding stops at the first NUL.
    EXPECT_EQ(AnsiToUnicode(withNul, sizeof withNul), QStringLiteral("AB"));
    // A lone lead byte at the end and an invalid pair do not throw or hang.
    const std::uint8_t damaged[] = {'A', 0xD6};
    // A lead byte with no second byte decodes as U+FFFD.
    EXPECT_EQ(AnsiToUnicode(damaged, sizeof damaged), QString::fromUtf8("A\xEF\xBF\xBD"));
    const std::uint8_t bad[] = {0xFF, 0xFF, 'x'};
    EXPECT_EQ(AnsiToUnicode(bad, sizeof bad).right(1), QStringLiteral("x"));
    // A null pointer gives an empty string whatever length is passed.
    EXPECT_EQ(AnsiToUnicode(nullptr, 5), QString());
}

}  // namespace
