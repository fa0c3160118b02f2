/*
 * Checks the default parameter block, every getter and every setter of LUnitControl against
 * offsets written out by hand. ExpectedDefaults rebuilds the block independently from the same
 * table layout. SetterTable lists, for each setter, the block bytes it must change in layouts A
 * and B and the single command it must send. StoreThenSend runs that table in both layouts, with
 * sending allowed and suppressed, and requires that no other byte moves. A FakeMainServices
 * created before the model captures the sent commands.
 */
#include "FakeMainServices.h"

#include "link/Lunitcontrol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The default block written out from its table with absolute offsets:
// input c at 8 + 232c, layout A output ch at 98ch + 410, layout B output ch
// at 80ch + 988, effect block at 1096, mode words at 1548.
ParamBlock ExpectedDefaults()
{
    ParamBlock b{};
    // Words are stored low byte first, so 269 becomes 13, 1. A band record is six bytes: gain
    // word, freq word, q, type.
    auto w16 = [&](std::size_t off, unsigned v) {
        b[off] = static_cast<std::uint8_t>(v & 0xFF);
        b[off + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto rec = [&](std::size_t off, unsigned g, unsigned f, unsigned q, unsigned t) {
        w16(off, g);
        w16(off + 2, f);
        b[off + 4] = static_cast<std::uint8_t>(q);
        b[off + 5] = static_cast<std::uint8_t>(t);
    };
    auto words = [&](std::size_t off, std::initializer_list<unsigned> ws) {
        for (unsigned v : ws) {
            w16(off, v);
            off += 2;
        }
    };
    // The seven-byte name occupies bytes 1..7. Byte 0 stays zero.
    std::memcpy(&b[1], "KTV1   ", 7);
    const unsigned micF[] = {18, 26, 48, 61, 70, 85, 100, 118, 130, 140, 155, 170, 185, 200, 218, 230, 248, 260, 270, 282};
    for (std::size_t c = 0; c < 2; ++c) {
        // Input c spans 232 bytes. Bands 0..19 are peaks, band 20 is a flat 120 record, and band
        // 21 is the high pass {0, 36, 0, 3}. Fourteen words follow from base + 204.
        const std::size_t base = 8 + 232 * c;
        for (std::size_t i = 0; i < 20; ++i)
            rec(base + 6 * i, 120, micF[i], 40, 0);
        rec(base + 6 * 20, 120, 0, 0, 0);
        rec(base + 6 * 21, 0, 36, 0, 3);
        words(base + 204, {0, 3, 88, 1, 252, 1, 80, 100, 0, 1, 0, 0, 0, 0});
    }
    const unsigned musicF[] = {20, 50, 80, 110, 140, 170, 206, 236, 266, 288};
    // The music input starts at 472, right after the two 232-byte mic inputs. It has ten bands, a
    // flat record, and its words at 676.
    for (std::size_t i = 0; i < 10; ++i)
        rec(472 + 6 * i, 120, musicF[i], 22, 0);
    rec(472 + 60, 120, 0, 0, 0);
    words(472 + 204, {0, 10, 57, 14, 242, 0, 0, 100, 0, 0, 5, 0, 100, 100});
    for (std::size_t ch = 3; ch <= 6; ++ch) {
        // Each output 3..6 is written into both layouts. Channel 3 sits at 704 in A and 1228 in B,
        // and layout B's channel 6 ends at 1548, where the mode words begin.
        for (std::size_t base : {98 * ch + 410, 80 * ch + 988}) {
            if (ch == 3) {
                const unsigned f[] = {11, 48, 88, 130, 170, 200, 230, 260, 290};
                for (std::size_t i = 0; i < 9; ++i)
                    rec(base + 6 * i, 120, f[i], 25, 0);
                rec(base + 54, 120, 0, 0, 0);
            } else if (ch == 5) {
                const unsigned f[] = {12, 24, 37, 49, 61};
                for (std::size_t i = 0; i < 5; ++i)
                    rec(base + 6 * i, 120, f[i], 40, 0);
                rec(base + 30, 120, 0, 0, 0);
                // Channel 5 carries its high pass at base + 36 and its low pass at base + 42, both
                // type 10.
                rec(base + 36, 0, 0, 0, 10);
                rec(base + 42, 0, 71, 0, 10);
            } else {
                const unsigned f[] = {19, 71, 118, 170, 230, 290};
                for (std::size_t i = 0; i < 6; ++i)
                    rec(base + 6 * i, 120, f[i], 25, 0);
                rec(base + 36, 120, 0, 0, 0);
            }
            if (ch == 5)
                words(base + 72, {0, 90, 0, 0});
            else
                words(base + 72, {90, 90, 90, 90});
        }
        // Only layout A has these nine words after the balance words. Layout B's 80-byte channel
        // ends at its balance words, which is why the compressor reads the same in both layouts.
        words(98 * ch + 410 + 80, {7, 49, 499, 220, 90, 0, 0, 0, 0});
    }
    const unsigned echoF[] = {44, 80, 140, 200, 269};
    for (std::size_t i = 0; i < 5; ++i)
        rec(1096 + 6 * i, 120, echoF[i], 0, 0);
    rec(1096 + 30, 120, 0, 0, 0);
    // The echo words start right after the six echo band records (1096 + 48). Reverb bands follow
    // at 1162 and the reverb words at 1210.
    words(1144, {10, 200, 189, 60, 56, 80, 20, 0, 0});
    rec(1162, 120, 88, 10, 3);
    rec(1168, 120, 140, 0, 0);
    rec(1174, 120, 200, 0, 0);
    rec(1180, 120, 269, 0, 0);
    rec(1186, 120, 300, 10, 4);
    rec(1192, 120, 0, 0, 0);
    words(1210, {50, 0, 32, 12, 30, 139, 0, 50, 100});
    // Mode words: mute 0, layout 1 (A), mic EQ bypass 0, mic A 1, channel 0 level 0, channel 0
    // limit 100, then three zeros.
    words(1548, {0, 1, 0, 1, 0, 100, 0, 0, 0});
    return b;
}

TEST(DefaultBlock, MatchesItsTableByteForByte)
{
    const ParamBlock expected = ExpectedDefaults();
    const ParamBlock& actual = LUnitControl::DefaultBlock();
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "block byte " << i;
    EXPECT_EQ(LUnitControl().Block(), expected);
}

TEST(DefaultBlock, ModeWordsAsBytes)
{
    const ParamBlock& b = LUnitControl::DefaultBlock();
    const BSTM tail(b.begin() + 1548, b.end());
    // The same nine mode words as bytes, low byte first.
    EXPECT_EQ(tail, (BSTM{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Getters, FreshModel)
{
    LUnitControl m;
    EXPECT_TRUE(m.IsLayoutA());
    const auto name = m.GetPresetName();
    EXPECT_EQ(std::string(name.begin(), name.end()), "KTV1   ");
    // Channel 5's filters come from the type-10 records at base + 42 and + 36. Channel 2, the
    // music input, has no high pass and reads zeros.
    EXPECT_EQ(m.GetLowPass(5), (LBandParam{0, 71, 0, 10}));
    EXPECT_EQ(m.GetHighPass(5), (LBandParam{0, 0, 0, 10}));
    EXPECT_EQ(m.GetHighPass(0), (LBandParam{0, 36, 0, 3}));
    EXPECT_EQ(m.GetHighPass(2), LBandParam{});
    EXPECT_EQ(m.GetBand(0, 11), (LBandParam{120, 170, 40, 0}));
    EXPECT_EQ(m.GetBand(8, 4), (LBandParam{120, 300, 10, 4}));
    EXPECT_EQ(m.GetComp(3), (std::array<std::uint16_t, 4>{7, 49, 499, 220}));
    EXPECT_EQ(m.GetBal(5, 1), 90);
    EXPECT_EQ(m.GetGain(0), 80);
    EXPECT_EQ(m.GetLimit(0), 100);
    EXPECT_EQ(m.GetPreGain(1), 100);
    // Channel 0's level lives in mode word 1556, which is 0, not in a channel record.
    EXPECT_EQ(m.GetVolPercent(1), 50);
    EXPECT_EQ(m.GetVolPercent(0), 0);
    EXPECT_EQ(m.GetKeyShift(), 5);
    EXPECT_EQ(m.GetFbt(0), 1);
    // The exciter values come from the input words: music word 3 is 14, and mic word 2 is 88.
    EXPECT_EQ(m.GetExciterBandGain(2, true), 14);
    EXPECT_EQ(m.GetExciterBandFreq(0, false), 88);
    EXPECT_EQ(m.GetEchoWords()[ECHO_DELAY2], 189);
    EXPECT_EQ(m.GetRvbWord(RVB_TIME), 139);
    EXPECT_EQ(m.GetDefaultBand(4, 3), (LBandParam{120, 170, 25, 0}));
}

TEST(Getters, LayoutFollowsTheHiModeWord)
{
    FakeMainServices main;
    LUnitControl m;
    // SetHiMode(2) switches to layout B. The band written in A stays in A, so B still reads its
    // default.
    m.SetPeq(4, 0, {111, 222, 33, 1}, 0);  // layout A
    m.SetHiMode(2);
    EXPECT_FALSE(m.IsLayoutA());
    EXPECT_EQ(m.GetBand(4, 0), (LBandParam{120, 19, 25, 0}));  // layout B untouched
    m.SetComp(4, {1, 2, 3, 4});
    m.SetBal(4, 0, 12);
    EXPECT_EQ(m.GetComp(4), (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(m.GetBal(4, 0), 12);
    m.SetHiMode(1);
    EXPECT_EQ(m.GetBand(4, 0), (LBandParam{111, 222, 33, 1}));
    EXPECT_EQ(m.GetComp(4), (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
    // After switching back, the band and balance come from layout A again (balance 90 is its
    // default), while the compressor set in layout B is still read. So the compressor is shared
    // and the balance is per layout.
    EXPECT_EQ(m.GetBal(4, 0), 90);
}

TEST(Getters, MuteLimitAndPolarityWords)
{
    FakeMainServices main;
    LUnitControl m;
    m.SetMute(13, 1);
    // Channel 13 maps to bit 0 and channel 2 to bit 2, so both together give 0x0005.
    EXPECT_EQ(m.GetMuteWord(), 0x0001);
    EXPECT_EQ(m.GetMute(13), 1);
    EXPECT_EQ(m.GetMute(2), 0);
    m.SetMute(2, 1);
    EXPECT_EQ(m.GetMuteWord(), 0x0005);
    EXPECT_EQ(m.GetMute(2), 1);

    m.SetLimit(0, 11);
    m.SetLimit(7, 22);
    m.SetLimit(1, 33);
    EXPECT_EQ(m.GetLimit(0), 11);
    // Channel 0's limit is mode word 1558, channel 7's is 1226 in the effect block, and channel
    // 1's is input word 7 at 240 + 218.
    EXPECT_EQ(m.GetBlockWord(1558), 11);
    EXPECT_EQ(m.GetLimit(7), 22);
    EXPECT_EQ(m.GetBlockWord(1226), 22);
    EXPECT_EQ(m.GetLimit(1), 33);
    EXPECT_EQ(m.GetBlockWord(240 + 218), 33);
    EXPECT_EQ(m.GetBlockWord(8 + 218), 100);  // input 0's own limiter word untouched

    m.SetPolarity(8, 3);
    // The stored word keeps 3, but the getter reports 1.
    EXPECT_EQ(m.GetPolarity(8), 1);
    EXPECT_EQ(m.GetBlockWord(1222), 3);
}

TEST(Getters, BypassFlagsFollowChannelAndLayout)
{
    FakeMainServices main;
    LUnitControl m;
    m.SetPeq(7, 0, m.GetBand(7, 0), 1);
    EXPECT_EQ(m.GetBandBypass(7, 0), 1);
    EXPECT_EQ(m.GetBandBypass(8, 0), 0);
    m.SetHiMode(2);
    m.SetPeq(0, 18, m.GetBand(0, 18), 1);
    m.SetPeq(4, 1, m.GetBand(4, 1), 1);
    EXPECT_EQ(m.GetBandBypass(0, 18), 1);
    EXPECT_EQ(m.GetBandBypass(4, 1), 1);
    m.SetHiMode(1);
    // Input band bypass is kept once across both layouts. Output bypass is kept per layout, so the
    // flag set in B disappears when reading A.
    EXPECT_EQ(m.GetBandBypass(0, 18), 1);  // inputs have one flag set
    EXPECT_EQ(m.GetBandBypass(4, 1), 0);   // outputs one per layout
}

TEST(Getters, OutOfRangeReadsZero)
{
    LUnitControl m;
    // Each pair is one past a channel's band count, negative, or an unknown channel. Every reader
    // returns zeros rather than failing.
    const std::vector<std::pair<int, int>> bands = {{0, 34}, {0, -1}, {3, 12}, {7, 8}, {8, 8}, {9, 0}, {-1, 0}, {13, 0}};
    for (auto [ch, band] : bands) {
        EXPECT_EQ(m.GetBand(ch, band), LBandParam{}) << ch << "/" << band;
        EXPECT_EQ(m.GetBandBypass(ch, band), 0) << ch << "/" << band;
        EXPECT_EQ(m.GetDefaultBand(ch, band), LBandParam{}) << ch << "/" << band;
    }
    EXPECT_EQ(m.GetLowPass(2), LBandParam{});
    EXPECT_EQ(m.GetHighPass(7), LBandParam{});
    EXPECT_EQ(m.GetBal(2, 0), 0);
    EXPECT_EQ(m.GetBal(3, 4), 0);
    EXPECT_EQ(m.GetComp(0), (std::array<std::uint16_t, 4>{}));
    EXPECT_EQ(m.GetGain(3), 0);
    EXPECT_EQ(m.GetLimit(-1), 0);
    EXPECT_EQ(m.GetMute(1), 0);
    EXPECT_EQ(m.GetPolarity(7), 0);
    EXPECT_EQ(m.GetDelay(6), 0);
    EXPECT_EQ(m.IsPresetFlagSet(16), 0);
    EXPECT_EQ(m.IsPresetFlagSet(-1), 0);
    EXPECT_EQ(m.GetBlockWord(1565), 0);
}

// --- Setters ------------------------------------------------------------

using Stores = std::vector<std::pair<std::size_t, std::uint8_t>>;

// The two little-endian stores a word makes at off and off + 1.
Stores Word(std::size_t off, unsigned v)
{
    return {{off, static_cast<std::uint8_t>(v & 0xFF)}, {off + 1, static_cast<std::uint8_t>(v >> 8)}};
}

// The six stores of a band record, in the order ExpectedDefaults writes them.
Stores Record(std::size_t off, const LBandParam& r)
{
    Stores s = Word(off, r.gain);
    for (auto p : Word(off + 2, r.freq))
        s.push_back(p);
    s.push_back({off + 4, r.q});
    s.push_back({off + 5, r.type});
    return s;
}

struct SetterCase {
    std::string name;
    std::function<void(LUnitControl&)> call;
    Stores storesA;
    // storesB is used in layout B only when it is non-empty. Otherwise storesA applies to both
    // layouts.
    Stores storesB;  // layout B, when it differs
    int code;        // -1: sends nothing
    BSTM payload;
    std::uint8_t append;
    bool now;
};

// Both words of kRec have non-zero high bytes, so a swapped byte order would be caught.
const LBandParam kRec{0x0196, 0x0123, 55, 2};

std::vector<SetterCase> SetterTable()
{
    const BSTM recPayload = {0x96, 0x01, 0x23, 0x01, 55, 2};
    // A band command payload is channel, band, then the record as six bytes.
    auto peq = [&](int ch, int band) {
        BSTM p{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(band)};
        p.insert(p.end(), recPayload.begin(), recPayload.end());
        return p;
    };
    return {
        {"SetPeq input", [](LUnitControl& m) { m.SetPeq(0, 3, kRec, 0); }, Record(26, kRec), {}, 0x33, peq(0, 3), 0, false},
        {"SetPeq output", [](LUnitControl& m) { m.SetPeq(4, 1, kRec, 0); }, Record(808, kRec), Record(1314, kRec), 0x33, peq(4, 1), 0, false},
        {"SetPeq bypassed sends a flat Peak", [](LUnitControl& m) { m.SetPeq(0, 3, kRec, 1); }, Record(26, kRec), {}, 0x33,
         {0, 3, 120, 0, 0x23, 0x01, 55, 0}, 0, false},
        {"SetPeq2 echo EQ", [](LUnitControl& m) { m.SetPeq2(7, 2, kRec, 0); }, Record(1108, kRec), {}, 0x33, peq(7, 2), 1, false},
        {"SetPeq2 reverb EQ", [](LUnitControl& m) { m.SetPeq2(8, 7, kRec, 0); }, Record(1204, kRec), {}, 0x33, peq(8, 7), 1, false},
        {"SetPeq band outside", [](LUnitControl& m) { m.SetPeq(3, 12, kRec, 0); }, {}, {}, 0x33, peq(3, 12), 0, false},
        {"SetPeq channel outside", [](LUnitControl& m) { m.SetPeq(9, 0, kRec, 0); }, {}, {}, 0x33, peq(9, 0), 0, false},
        {"SetHighPass mic", [](LUnitControl& m) { m.SetHighPass(1, kRec); }, Record(240 + 126, kRec), {}, 0x32, {1, 0x23, 0x01, 2}, 0, false},
        {"SetHighPass music", [](LUnitControl& m) { m.SetHighPass(2, kRec); }, Record(472 + 66, kRec), {}, 0x32, {2, 0x23, 0x01, 2}, 0, false},
        {"SetHighPass output", [](LUnitControl& m) { m.SetHighPass(5, kRec); }, Record(936, kRec), Record(1424, kRec), 0x32, {5, 0x23, 0x01, 2}, 0, false},
        {"SetHighPass2", [](LUnitControl& m) { m.SetHighPass2(3, kRec); }, Record(704 + 36, kRec), Record(1228 + 36, kRec), 0x32, {3, 0x23, 0x01, 2}, 1, false},
        {"SetHighPass effect channel", [](LUnitControl& m) { m.SetHighPass(7, kRec); }, {}, {}, 0x32, {7, 0x23, 0x01, 2}, 0, false},
        {"SetLowPass", [](LUnitControl& m) { m.SetLowPass(5, kRec); }, Record(942, kRec), Record(1430, kRec), 0x31, {5, 0x23, 0x01, 2}, 0, false},
        {"SetLowPass input", [](LUnitControl& m) { m.SetLowPass(0, kRec); }, {}, {}, 0x31, {0, 0x23, 0x01, 2}, 0, false},
        {"SetBal", [](LUnitControl& m) { m.SetBal(4, 2, 0x0155); }, Word(878, 0x0155), Word(1384, 0x0155), 0x3F, {4, 2, 0x55}, 0, false},
        {"SetBal input", [](LUnitControl& m) { m.SetBal(1, 2, 7); }, {}, {}, 0x3F, {1, 2, 7}, 0, false},
        {"SetComp", [](LUnitControl& m) { m.SetComp(6, {1, 2, 3, 0x0104}); },
         [] { Stores s = Word(1078, 1); for (auto p : Word(1080, 2)) s.push_back(p); for (auto p : Word(1082, 3)) s.push_back(p); for (auto p : Word(1084, 0x0104)) s.push_back(p); return s; }(),
         {}, 0x30, {6, 1, 0, 2, 0, 3, 0, 4, 1}, 0, false},
        {"SetGain", [](LUnitControl& m) { m.SetGain(1, 0x0123); }, Word(456, 0x0123), {}, 0x34, {1, 0x23, 0x01}, 0, false},
        {"SetGain output", [](LUnitControl& m) { m.SetGain(3, 9); }, {}, {}, 0x34, {3, 9, 0}, 0, false},
        {"SetLimit 0", [](LUnitControl& m) { m.SetLimit(0, 77); }, Word(1558, 77), {}, 0x37, {0, 77}, 0, false},
        {"SetLimit 2", [](LUnitControl& m) { m.SetLimit(2, 77); }, Word(690, 77), {}, 0x37, {2, 77}, 0, false},
        {"SetLimit 5", [](LUnitControl& m) { m.SetLimit(5, 77); }, Word(1226, 77), {}, 0x37, {5, 77}, 0, false},
        {"SetPolarity input", [](LUnitControl& m) { m.SetPolarity(2, 1); }, Word(692, 1), {}, 0x36, {2, 1}, 0, false},
        {"SetPolarity output", [](LUnitControl& m) { m.SetPolarity(4, 1); }, Word(892, 1), {}, 0x36, {4, 1}, 0, false},
        {"SetPolarity reverb", [](LUnitControl& m) { m.SetPolarity(8, 1); }, Word(1222, 1), {}, 0x36, {8, 1}, 0, false},
        {"SetPolarity echo stores nothing", [](LUnitControl& m) { m.SetPolarity(7, 1); }, {}, {}, 0x36, {7, 1}, 0, false},
        {"SetPolarity negative", [](LUnitControl& m) { m.SetPolarity(-1, 1); }, {}, {}, 0x36, {0xFF, 1}, 0, false},
        {"SetAutoMute", [](LUnitControl& m) { m.SetAutoMute(1, 0x0107); }, Word(444, 0x0107), {}, 0x43, {1, 7}, 0, false},
        {"SetMicExciter", [](LUnitControl& m) { m.SetMicExciter(1, 9); }, Word(454, 9), {}, 0x6B, {1, 9}, 0, false},
        {"SetMicExciter music", [](LUnitControl& m) { m.SetMicExciter(2, 9); }, {}, {}, 0x6B, {2, 9}, 0, false},
        {"SetBbe", [](LUnitControl& m) { m.SetBbe(9); }, Word(686, 9), {}, 0x69, {9}, 1, false},
        {"SetFbt", [](LUnitControl& m) { m.SetFbt(2, 1); }, Word(694, 1), {}, 0x63, {2, 1}, 0, false},
        {"SetKeyShift", [](LUnitControl& m) { m.SetKeyShift(7); }, Word(696, 7), {}, 0x3E, {7}, 0, false},
        {"SetInSel", [](LUnitControl& m) { m.SetInSel(1); }, Word(698, 1), {}, 0x2B, {1}, 0, false},
        {"SetPreGain 0", [](LUnitControl& m) { m.SetPreGain(0, 50); }, Word(700, 50), {}, 0x68, {0, 50}, 0, false},
        {"SetPreGain 1", [](LUnitControl& m) { m.SetPreGain(1, 50); }, Word(702, 50), {}, 0x68, {1, 50}, 0, false},
        {"SetPreGain 2", [](LUnitControl& m) { m.SetPreGain(2, 50); }, {}, {}, 0x68, {2, 50}, 0, false},
        {"SetDelay 9", [](LUnitControl& m) { m.SetDelay(9, 0x0203); }, Word(796, 0x0203), {}, 0x38, {9, 3, 2}, 0, false},
        {"SetDelay 10", [](LUnitControl& m) { m.SetDelay(10, 5); }, Word(798, 5), {}, 0x38, {10, 5, 0}, 0, false},
        {"SetDelay 4", [](LUnitControl& m) { m.SetDelay(4, 240); }, Word(894, 240), {}, 0x38, {4, 240, 0}, 0, false},
        {"SetDelay 5", [](LUnitControl& m) { m.SetDelay(5, 5); }, Word(992, 5), {}, 0x38, {5, 5, 0}, 0, false},
        {"SetDelay 11", [](LUnitControl& m) { m.SetDelay(11, 5); }, Word(1090, 5), {}, 0x38, {11, 5, 0}, 0, false},
        {"SetDelay 12", [](LUnitControl& m) { m.SetDelay(12, 5); }, Word(1092, 5), {}, 0x38, {12, 5, 0}, 0, false},
        {"SetDelay 6 stores nothing", [](LUnitControl& m) { m.SetDelay(6, 5); }, {}, {}, 0x38, {6, 5, 0}, 0, false},
        {"SetAgc", [](LUnitControl& m) { m.SetAgc(3); }, Word(996, 3), {}, 0x3D, {3}, 0, false},
        {"SetVolPercent 0", [](LUnitControl& m) { m.SetVolPercent(0, 77); }, Word(1556, 77), {}, 0x62, {0, 77}, 0, false},
        {"SetVolPercent 7", [](LUnitControl& m) { m.SetVolPercent(7, 77); }, Word(1224, 77), {}, 0x62, {7, 77}, 0, false},
        {"SetRvbPredly", [](LUnitControl& m) { m.SetRvbPredly(7); }, Word(1210, 7), {}, 0x60, {7}, 0, false},
        {"SetRvbStereo", [](LUnitControl& m) { m.SetRvbStereo(7); }, Word(1212, 7), {}, 0x65, {7}, 0, false},
        {"SetRvbExciter", [](LUnitControl& m) { m.SetRvbExciter(7); }, Word(1214, 7), {}, 0x66, {7}, 0, false},
        {"SetRvbReflect", [](LUnitControl& m) { m.SetRvbReflect(7); }, Word(1216, 7), {}, 0x67, {7}, 0, false},
        {"SetRvb", [](LUnitControl& m) { m.SetRvb(7); }, Word(1218, 7), {}, 0x3C, {7}, 0, false},
        {"SetRvbTime", [](LUnitControl& m) { m.SetRvbTime(7); }, Word(1220, 7), {}, 0x61, {7}, 0, false},
        {"SetHiMode", [](LUnitControl& m) { m.SetHiMode(0x0102); }, Word(1550, 0x0102), {}, 0x45, {2}, 0, false},
        {"SetMicEqBypass", [](LUnitControl& m) { m.SetMicEqBypass(1); }, Word(1552, 1), {}, 0x46, {1}, 0, false},
        {"SetMicA", [](LUnitControl& m) { m.SetMicA(0); }, Word(1554, 0), {}, 0x47, {0}, 1, false},
        {"SetMute all", [](LUnitControl& m) { m.SetMute(13, 1); }, Word(1548, 1), {}, 0x35, {13, 1}, 0, true},
        {"SetMute output", [](LUnitControl& m) { m.SetMute(4, 1); }, Word(1548, 0x10), {}, 0x35, {4, 1}, 0, true},
        {"SetMute channel 1 stores nothing", [](LUnitControl& m) { m.SetMute(1, 1); }, {}, {}, 0x35, {1, 1}, 0, true},
        {"SetBbeBand", [](LUnitControl& m) { m.SetBbeBand(-3, 250, 1); },
         {{682, 0xFD}, {683, 0xFF}, {684, 250}, {685, 0}}, {}, -1, {}, 0, false},
        {"SetExciterBand", [](LUnitControl& m) { m.SetExciterBand(0, -2, 90, 0); },
         {{214, 0xFE}, {215, 0xFF}, {216, 90}, {217, 0}}, {}, -1, {}, 0, false},
        {"SetExciterBand output", [](LUnitControl& m) { m.SetExciterBand(3, -2, 90, 0); }, {}, {}, -1, {}, 0, false},
    };
}

// Runs every setter in both layouts, with sending allowed and suppressed:
// exactly the listed bytes change, and the listed command goes out.
TEST(Setters, StoreThenSend)
{
    for (const auto& c : SetterTable()) {
        for (int hi : {1, 2}) {
            for (bool suppressed : {false, true}) {
                SCOPED_TRACE(c.name + (hi == 1 ? " layout A" : " layout B") + (suppressed ? " suppressed" : ""));
                FakeMainServices main;
                // Address 0x101 arrives as 1, so only the low byte is sent.
                main.unitAddress = 0x101;  // only the low byte travels
                LUnitControl m;
                // The layout is chosen before sent is cleared, so its own command is not counted.
                m.SetHiMode(static_cast<std::uint16_t>(hi));
                main.sent.clear();
                main.suppressed = suppressed;
                const ParamBlock before = m.Block();
                c.call(m);

                const Stores& stores = (hi == 2 && !c.storesB.empty()) ? c.storesB : c.storesA;
                ParamBlock expected = before;
                for (auto [off, value] : stores)
                    expected[off] = value;
                // Every byte of the block is compared, so a write to any unlisted offset fails the
                // case.
                for (std::size_t i = 0; i < expected.size(); ++i)
                    ASSERT_EQ(m.Block()[i], expected[i]) << "block byte " << i;

                // Suppression stops the command but not the store.
                if (c.code < 0 || suppressed) {
                    EXPECT_TRUE(main.sent.empty());
                    continue;
                }
                ASSERT_EQ(main.sent.size(), 1u);
                const SentCommand& s = main.sent[0];
                EXPECT_EQ(s.code, c.code);
                EXPECT_EQ(s.payload, c.payload);
                EXPECT_EQ(s.address, 1);
                EXPECT_EQ(s.append, c.append);
                EXPECT_EQ(s.mode, 1);
                EXPECT_EQ(s.now, c.now);
            }
        }
    }
}

TEST(Setters, WorkWithoutAMainWindow)
{
    // With no FakeMainServices, the setters still store their values, including a bypassed band's
    // record.
    LUnitControl m;
    m.SetGain(0, 99);
    m.SetMute(13, 1);
    m.SetPeq(0, 0, kRec, 1);
    EXPECT_EQ(m.GetGain(0), 99);
    EXPECT_EQ(m.GetMute(13), 1);
    EXPECT_EQ(m.GetBand(0, 0), kRec);
}

TEST(Setters, BypassedBandKeepsItsRecord)
{
    FakeMainServices main;
    LUnitControl m;
    m.SetPeq(0, 3, {150, 61, 40, 1}, 1);
    EXPECT_EQ(m.GetBand(0, 3), (LBandParam{150, 61, 40, 1}));
    EXPECT_EQ(m.GetBandBypass(0, 3), 1);
    ASSERT_EQ(main.sent.size(), 1u);
    // The bypassed band goes out flat (gain 120, type 0), while the model keeps {150, 61, 40, 1}.
    EXPECT_EQ(main.sent[0].payload, (BSTM{0, 3, 120, 0, 61, 0, 40, 0}));
    // Releasing the bypass brings the band back as it was.
    m.SetPeq(0, 3, m.GetBand(0, 3), 0);
    EXPECT_EQ(main.sent[1].payload, (BSTM{0, 3, 150, 0, 61, 0, 40, 1}));
}

}  // namespace
