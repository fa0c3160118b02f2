#include "tools/unit-sim/VariedBlock.h"

#include "link/LBandParam.h"
#include "link/Lunitcontrol.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

using namespace BlockLayout;

namespace {

class Varier {
public:
    explicit Varier(int variant) : variant(variant == 2 ? 2 : 1)
    {
        const auto& d = LUnitControl::DefaultBlock();
        block.assign(d.begin(), d.end());
    }
    Varier(int variant, BSTM start) : variant(variant == 2 ? 2 : 1), block(std::move(start)) {}

    // A value in lo..hi other than the default's (and, for variant 2, other
    // than variant 1's); with two values variant 2 keeps the default.
    int pick(int lo, int hi, int current)
    {
        const int span = hi - lo + 1;
        current = std::clamp(current, lo, hi);
        if (span < 2)
            return current;
        ++salt;
        int offset = 1 + (salt * 37) % (span - 1);
        if (variant == 2)
            offset = span == 2 ? 0 : offset % (span - 1) + 1;
        return lo + (current - lo + offset) % span;
    }
    int word(std::size_t off) const { return block[off] | (block[off + 1] << 8); }
    void setWord(std::size_t off, int v)
    {
        block[off] = std::uint8_t(v & 0xFF);
        block[off + 1] = std::uint8_t((v >> 8) & 0xFF);
    }
    void vary(std::size_t off, int lo, int hi) { setWord(off, pick(lo, hi, word(off))); }

    // An equaliser band; its Q stays at most 3.0 (index 35), the most a
    // band whose type is not Peak may have.
    void band(std::size_t off, int maxFreq)
    {
        setWord(off, pick(60, 180, word(off)));  // -6 .. +6 dB
        setWord(off + 2, pick(0, maxFreq, word(off + 2)));
        block[off + 4] = std::uint8_t(pick(0, 35, block[off + 4]));
        block[off + 5] = std::uint8_t(pick(PEQ_PEAK, PEQ_HIGH_CUT, block[off + 5]));
    }
    // A cut record: frequency and slope code; gain and Q stay 0.
    void cut(std::size_t off, int maxFreq)
    {
        setWord(off, 0);
        setWord(off + 2, pick(0, maxFreq, word(off + 2)));
        block[off + 4] = 0;
        block[off + 5] = std::uint8_t(pick(0, 10, block[off + 5]));
    }
    // An all-pass record: off, or one of its two kinds.
    void allpass(std::size_t off)
    {
        static const int kinds[3] = {0, 7, 17};
        const int at = int(std::find(kinds, kinds + 3, block[off + 5]) - kinds);
        block[off + 5] = std::uint8_t(kinds[pick(0, 2, at == 3 ? 0 : at)]);
        setWord(off + 2, pick(0, 300, word(off + 2)));
        block[off + 4] = std::uint8_t(pick(0, 100, block[off + 4]));
    }

    int variant;
    int salt = 0;
    BSTM block;
};

constexpr std::size_t Rec(int band) { return std::size_t(BAND_RECORD_SIZE) * std::size_t(band); }

}  // namespace

namespace {

// Every parameter the editor shows, each inside the range of its control.
void VaryShown(Varier& v)
{
    for (int c = CH_IN_A; c <= CH_IN_C; ++c) {
        const std::size_t base = InputBase(c);
        const int bands = c == CH_IN_C ? 10 : 20;
        for (int b = 0; b < bands; ++b)
            v.band(base + Rec(b), 300);
        v.allpass(base + Rec(bands));
        v.cut(base + Rec(c == CH_IN_C ? MUSIC_LOW_CUT_BAND : MIC_LOW_CUT_BAND), 300);
        // Word, lowest and highest value; the music gain stays at or below
        // the music limiter, which comes first.
        struct Field {
            std::size_t word;
            int lo, hi;
        };
        static const Field mic[] = {{IN_GATE, 0, 1},       {IN_POLARITY, 0, 1},    {IN_LOW_FREQ, 55, 96},
                                    {IN_HIGH_FREQ, 160, 270}, {IN_LOW_GAIN, 0, 20}, {IN_HIGH_GAIN, 0, 20},
                                    {IN_EXCITER, 0, 1},    {IN_GAIN, 0, 100},      {IN_FBT, 0, 6},
                                    {IN_LIMIT, 0, 100}};
        static const Field music[] = {{IN_GATE, 0, 1},        {IN_POLARITY, 0, 1},   {IN_LOW_FREQ, 25, 73},
                                      {IN_HIGH_FREQ, 208, 288}, {IN_LOW_GAIN, 0, 20}, {IN_HIGH_GAIN, 0, 20},
                                      {IN_EXCITER, 0, 2},     {IN_LIMIT, 60, 100},   {IN_GAIN, 0, 50},
                                      {IN_KEYSHIFT, 0, 10},   {IN_INSEL, 0, 4},      {IN_PREGAIN0, 0, 100},
                                      {IN_PREGAIN1, 0, 100}};
        for (const Field& f : c == CH_IN_C ? std::span<const Field>(music) : std::span<const Field>(mic))
            v.vary(base + f.word, f.lo, f.hi);
    }
    for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST; ++ch) {
        const int bands = ch == 3 ? 9 : ch == 5 ? 5 : 6;
        // The woofer's bands stay at or below 300.8 Hz, its cuts at or below
        // the end of their bars.
        const int maxFreq = ch == 5 ? 118 : 300;
        for (std::size_t base : {OutABase(ch), OutBBase(ch)}) {
            for (int b = 0; b < bands; ++b)
                v.band(base + Rec(b), maxFreq);
            v.allpass(base + Rec(bands));
            if (ch == 5) {
                v.cut(base + Rec(OUT_LOW_CUT_BAND), 140);
                v.cut(base + Rec(OUT_HIGH_CUT_BAND), 140);
            }
            for (int s = 0; s < 4; ++s)
                v.vary(base + OUT_MIX + 2 * std::size_t(s), 0, 100);
        }
        const std::size_t a = OutABase(ch);
        v.vary(a + OUT_COMP, 0, 8);
        v.vary(a + OUT_COMP + 2, 0, 199);
        v.vary(a + OUT_COMP + 4, 0, 998);
        v.vary(a + OUT_COMP + 6, 0, 120);
        v.vary(a + OUT_POLARITY, 0, 1);
        v.vary(a + OUT_DELAY1, 0, 4800);
        if (ch == 3 || ch == 6)
            v.vary(a + OUT_DELAY2, 0, 4800);
        if (ch == 5)
            v.vary(a + OUT_AGC, 0, 120);
    }
    for (std::size_t eq : {ECHO_EQ, RVB_EQ}) {
        for (int b = 0; b < 5; ++b)
            v.band(eq + Rec(b), 300);
    }
    const int echoRanges[9][2] = {{0, 250}, {0, 400}, {0, 400}, {0, 100}, {0, 100},
                                  {0, 100}, {0, 100}, {0, 1},   {0, 1}};
    for (std::size_t i = 0; i < 9; ++i)
        v.vary(ECHO_WORDS + 2 * i, echoRanges[i][0], echoRanges[i][1]);
    const int rvbRanges[9][2] = {{0, 250}, {0, 250}, {0, 70}, {0, 100}, {0, 100},
                                 {0, 199}, {0, 1},   {0, 0},  {60, 100}};
    for (std::size_t i = 0; i < 9; ++i)
        if (i != RVB_VOL_PERCENT)
            v.vary(RVB_WORDS + 2 * i, rvbRanges[i][0], rvbRanges[i][1]);
    // The effect level stays at or below the effect limiter.
    v.vary(RVB_WORDS + 2 * RVB_VOL_PERCENT, 0, 55);

    // Mute bits of all, mic A, music and the four outputs; then the modes.
    v.setWord(MUTE, v.variant == 1 ? 0x7F : 0);
    v.setWord(HI_MODE, v.variant == 1 ? 2 : 0);
    v.vary(MIC_EQ_BYPASS, 0, 1);
    v.vary(MIC_A, 0, 1);
    // The microphones' volume stays at or below their limiter.
    v.vary(LIMIT0, 60, 100);
    v.vary(VOL_PERCENT0, 0, 55);
    v.vary(WORK_STATUS, 0, 2);
}

}  // namespace

BSTM VariedBlock(int variant)
{
    Varier v(variant);
    const char* name = v.variant == 1 ? "Varied1" : "Other 2";
    std::memcpy(&v.block[NAME], name, NAME_LEN);
    VaryShown(v);
    return v.block;
}

BSTM UnitMemoryBlock(int variant)
{
    const int k = variant == 2 ? 2 : 1;
    // Every byte first takes a value of its own, different in each variant.
    BSTM start(LUnitControl::DefaultBlock().size());
    for (std::size_t i = 0; i < start.size(); ++i)
        start[i] = std::uint8_t(i * 29 + std::size_t(k) * 101 + 7);
    const BSTM carried = start;
    Varier v(k, start);
    VaryShown(v);
    auto word = [&v](std::size_t off, int value) { v.setWord(off, value & 0xFFFF); };
    auto keep = [&v, &carried](std::size_t off, std::size_t n) {
        std::copy_n(carried.begin() + std::ptrdiff_t(off), n, v.block.begin() + std::ptrdiff_t(off));
    };

    for (int c = CH_IN_A; c <= CH_IN_C; ++c) {
        const std::size_t base = InputBase(c);
        // A cut record's gain and Q travel nowhere; the key shift is never
        // sent.
        const std::size_t cut = base + Rec(c == CH_IN_C ? MUSIC_LOW_CUT_BAND : MIC_LOW_CUT_BAND);
        keep(cut, 2);
        keep(cut + 4, 1);
        if (c == CH_IN_C)
            keep(base + IN_KEYSHIFT, 2);
        // Signed exciter and enhancer gains below 0.
        word(base + IN_LOW_GAIN, -v.pick(1, 128, 1));
        word(base + IN_HIGH_GAIN, -v.pick(1, 128, 1));
        // The gate on for a word other than 1; the polarity any word.
        v.vary(base + IN_GATE, 2, 255);
        word(base + IN_POLARITY, 0x1234 * (c + 1) + k);
        // What no control shows, as the commands carry it: the
        // microphones' own limiter words, the music feedback suppression.
        if (IsMic(c))
            v.vary(base + IN_LIMIT, 101, 255);
        else
            v.vary(base + IN_FBT, 7, 255);
    }
    for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST; ++ch) {
        const std::size_t a = OutABase(ch);
        // A threshold above the end of its bar, as the factory default's.
        v.vary(a + OUT_COMP + 6, 121, 220);
        word(a + OUT_POLARITY, 0x8001 + ch * k);
    }
    // The woofer's cuts beyond the end of their bars, in both layouts.
    for (std::size_t base : {OutABase(5), OutBBase(5)}) {
        for (int band : {OUT_LOW_CUT_BAND, OUT_HIGH_CUT_BAND}) {
            v.vary(base + Rec(band) + 2, 141, 300);
            keep(base + Rec(band), 2);
            keep(base + Rec(band) + 4, 1);
        }
    }
    // The echo as type 2 and stereo by words other than 1.
    v.vary(ECHO_WORDS + 2 * ECHO_TYPE, 2, 255);
    word(ECHO_WORDS + 2 * ECHO_STEREO, 0x0102 * (k + 1));
    word(RVB_WORDS + 2 * RVB_POLARITY, 0xFFFF - k);
    // Outputs 1 to 4 keep their lights: no all-mute bit, which a save clears.
    word(MUTE, k == 1 ? 0x7E : 0x2A);
    v.vary(MIC_EQ_BYPASS, 2, 255);
    v.vary(MIC_A, 2, 255);
    return v.block;
}
