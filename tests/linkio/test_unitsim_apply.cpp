// The simulated unit applies the editor's parameter commands to its block at
// the places the editor's model keeps the same values.

#include "LinkTestSupport.h"

#include "link/FakeMainServices.h"
#include "link/Lunitcontrol.h"
#include "tools/unit-sim/UnitSim.h"
#include "tools/unit-sim/UnitSimApply.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace {

// Copies the model's block into a plain byte vector, so it can be compared byte by byte with the
// simulated unit's block or with a raw image.
BSTM ModelBlock(const LUnitControl& m)
{
    return BSTM(m.Block().begin(), m.Block().end());
}

// Applies everything the model sent since the last call to `unit`.
void ApplySent(FakeMainServices& services, BSTM& unit)
{
    // Applies the commands the fake services recorded, in the order they were sent. A command the
    // apply step refuses fails the test and prints its code in hex. Clearing the list afterwards
    // means the next call applies only the commands of the next edit.
    for (const SentCommand& s : services.sent)
        EXPECT_TRUE(UnitSimApplyCommand(s.code, s.payload, unit)) << "code 0x" << std::hex << int(s.code);
    services.sent.clear();
}

// Returns the index of the first byte that differs, or npos when both are equal. A length mismatch
// also shows as a position: for a of 10 bytes and b of 12 with equal first 10, the loop finds
// nothing and the result is 10.
std::size_t FirstDifference(const BSTM& a, const BSTM& b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? std::string::npos : std::min(a.size(), b.size());
}

// A parameter read of `block` into the model: block bytes 1..1561.
void ReadIntoModel(LUnitControl& m, const BSTM& block)
{
    // Builds 32 chunks, each led by its index k and followed by block bytes 50k to 50k+49, clipped
    // to the block's size. For example, chunk 2 carries bytes 100 to 149. Each chunk goes through
    // the model's normal read-back path.
    for (std::size_t k = 0; k < 32; ++k) {
        BSTM chunk{std::uint8_t(k)};
        for (std::size_t at = 50 * k; at < std::min(50 * k + 50, block.size()); ++at)
            chunk.push_back(block[at]);
        m.ReadBackChunk(chunk);
    }
}

// One named edit. The name tags every failure, so a broken setter can be identified among the many
// cases that share one model.
struct SetterCase {
    const char* name;
    std::function<void(LUnitControl&)> edit;
};

} // namespace

TEST(UnitSimApply, EverySetterLandsWhereTheModelStoresIt)
{
    FakeMainServices services;
    LUnitControl model;
    // The unit starts as a copy of the model's initial block, so any later difference can only
    // come from the commands applied in the loop.
    BSTM unit = ModelBlock(model);
    // The cases run in order on one model and one unit, and each starts from the state the
    // previous cases left. The layout-B cases need "HI mode" to have run before them, so
    // reordering the list would change which layout they test.
    const SetterCase cases[] = {
        {"mic band", [](LUnitControl& m) { m.SetPeq(0, 3, {130, 77, 12, 1}, 0); }},
        {"music band", [](LUnitControl& m) { m.SetPeq2(2, 9, {100, 250, 40, 2}, 0); }},
        {"output band, layout A", [](LUnitControl& m) { m.SetPeq(4, 2, {140, 90, 30, 0}, 0); }},
        {"echo band", [](LUnitControl& m) { m.SetPeq(7, 4, {110, 200, 10, 4}, 0); }},
        {"reverb band", [](LUnitControl& m) { m.SetPeq(8, 1, {125, 150, 5, 0}, 0); }},
        {"mix, layout A", [](LUnitControl& m) { m.SetBal(6, 3, 45); }},
        {"compressor", [](LUnitControl& m) { m.SetComp(5, {3, 300, 1200, 77}); }},
        {"input gain", [](LUnitControl& m) { m.SetGain(1, 61); }},
        {"limiters", [](LUnitControl& m) { m.SetLimit(0, 90); m.SetLimit(2, 80); m.SetLimit(7, 70); }},
        {"polarities", [](LUnitControl& m) { m.SetPolarity(1, 1); m.SetPolarity(4, 1); m.SetPolarity(8, 1); }},
        {"mutes", [](LUnitControl& m) { m.SetMute(13, 1); m.SetMute(0, 1); m.SetMute(2, 1); m.SetMute(5, 1); m.SetMute(13, 0); }},
        {"gate", [](LUnitControl& m) { m.SetAutoMute(2, 7); }},
        {"exciter and enhancer", [](LUnitControl& m) { m.SetMicExciter(1, 33); m.SetBbe(44); }},
        {"feedback", [](LUnitControl& m) { m.SetFbt(0, 2); }},
        {"music words", [](LUnitControl& m) { m.SetKeyShift(9); m.SetInSel(1); m.SetPreGain(0, 70); m.SetPreGain(1, 71); }},
        {"delays", [](LUnitControl& m) { for (int id : {9, 10, 4, 5, 11, 12}) m.SetDelay(id, static_cast<std::uint16_t>(300 + id)); }},
        {"agc", [](LUnitControl& m) { m.SetAgc(1); }},
        {"volume percents", [](LUnitControl& m) { m.SetVolPercent(0, 66); m.SetVolPercent(7, 67); }},
        {"reverb words", [](LUnitControl& m) {
             m.SetRvbPredly(21); m.SetRvbStereo(1); m.SetRvbExciter(22); m.SetRvbReflect(23); m.SetRvb(24); m.SetRvbTime(150);
         }},
        {"mode words", [](LUnitControl& m) { m.SetMicEqBypass(1); m.SetMicA(0); }},
        {"cuts, layout A", [](LUnitControl& m) {
             // Each cut is read back first and only its freq and type are changed, so the other
             // fields keep the model's values and only the two edited ones travel.
             LBandParam low = m.GetHighPass(5);
             low.freq = 40;
             low.type = 4;
             m.SetHighPass(5, low);
             LBandParam high = m.GetLowPass(5);
             high.freq = 250;
             high.type = 2;
             m.SetLowPass(5, high);
             LBandParam mic = m.GetHighPass(1);
             mic.freq = 50;
             mic.type = 6;
             m.SetHighPass2(1, mic);
         }},
        // From here on layout B is in force on both sides.
        {"HI mode", [](LUnitControl& m) { m.SetHiMode(2); }},
        {"output band, layout B", [](LUnitControl& m) { m.SetPeq(3, 8, {90, 280, 60, 2}, 0); }},
        {"mix, layout B", [](LUnitControl& m) { m.SetBal(4, 0, 12); }},
        {"cuts, layout B", [](LUnitControl& m) {
             LBandParam low = m.GetHighPass(5);
             low.freq = 33;
             low.type = 7;
             m.SetHighPass(5, low);
         }},
    };
    for (const SetterCase& c : cases) {
        c.edit(model);
        // Stops the test at any setter that sends nothing. Such a setter would leave the unit
        // untouched while the model changes.
        ASSERT_FALSE(services.sent.empty()) << c.name;
        ApplySent(services, unit);
        // The comparison covers the whole block after every case, so a command that lands at the
        // wrong offset is caught by the case that sent it, not later.
        EXPECT_EQ(FirstDifference(unit, ModelBlock(model)), std::string::npos) << c.name;
    }
    // The echo words travel in two commands and the type on its own.
    EchoWords echo = model.GetEchoWords();
    // Gives each echo word a distinct value, index i getting 500 + i, so a word stored at a
    // neighbour's place shows up as a difference.
    for (std::size_t i = 0; i < echo.size(); ++i)
        echo[i] = static_cast<std::uint16_t>(500 + i);
    for (std::size_t i = 0; i < echo.size(); ++i)
        model.SetEchoWord(static_cast<int>(i), echo[i]);
    // These commands are built directly from the word array and applied without the fake services,
    // so this part checks the apply step against the model's SetEchoWord placement.
    EXPECT_TRUE(UnitSimApplyCommand(CmdCode::ECHO, CM_MCS_ECHO(1, echo).GetPayload(), unit));
    EXPECT_TRUE(UnitSimApplyCommand(CmdCode::ECHO2, CM_MCS_ECHO2(1, echo).GetPayload(), unit));
    // The type command carries only the low byte of 507, which is 0x1FB, so it carries 0xFB (251).
    EXPECT_TRUE(UnitSimApplyCommand(CmdCode::ECHO_TYPE, CM_MCS_CMD(1, CmdCode::ECHO_TYPE, 507 & 0xFF).GetPayload(), unit));
    // The model's type word is set to the same single byte the command carried, so the final
    // comparison holds only if the unit stores the type as that byte.
    model.SetEchoWord(ECHO_TYPE, 507 & 0xFF);
    EXPECT_EQ(FirstDifference(unit, ModelBlock(model)), std::string::npos);
}

TEST(UnitSimApply, AnImageSentFieldByFieldRebuildsTheBlock)
{
    // An edited set, as a preset file carries it.
    LUnitControl edited;
    // The name has seven characters, the last of them a space.
    edited.SetNameFromVector({'H', 'A', 'L', 'L', ' ', '2', ' '});
    edited.SetPeq(0, 5, {150, 99, 20, 1}, 0);
    edited.SetPeq(3, 1, {100, 60, 15, 2}, 0);
    edited.SetComp(6, {2, 40, 800, 100});
    edited.SetDelay(11, 777);
    edited.SetRvbTime(170);
    edited.SetMute(4, 1);
    edited.SetHiMode(2);
    // These two edits come after SetHiMode(2), so they are stored under the layout that mode
    // selects.
    edited.SetPeq(5, 3, {111, 44, 9, 0}, 0);
    edited.SetBal(3, 1, 33);
    const std::string image = edited.ToImage();

    FakeMainServices services;
    LUnitControl fresh;
    BSTM unit = ModelBlock(fresh);
    // The fresh model sends a command for every field it loads. The loop below replays those
    // commands, collected in services.sent, onto a unit that still holds the fresh defaults.
    ASSERT_TRUE(fresh.FromImage(BSTM(image.begin(), image.end())));
    // The name command is no parameter command of the apply step; the
    // simulated unit takes it itself.
    for (const SentCommand& s : services.sent) {
        // The name payload is copied straight into the block from byte 1 on, the same offset at
        // which the image starts, as the comparison below shows.
        if (s.code == CmdCode::PRESETNAME)
            std::copy(s.payload.begin(), s.payload.end(), unit.begin() + 1);
        else
            EXPECT_TRUE(UnitSimApplyCommand(s.code, s.payload, unit)) << "code 0x" << std::hex << int(s.code);
    }
    const BSTM expected(image.begin(), image.end());
    // Only unit bytes from 1 on are compared with the image. A length difference would make
    // FirstDifference return the shorter length, so this also checks that the image is one byte
    // shorter than the block.
    EXPECT_EQ(FirstDifference(BSTM(unit.begin() + 1, unit.end()), expected), std::string::npos);
}

TEST(UnitSimApply, RefusesWhatItCannotPlace)
{
    const struct {
        const char* name;
        std::uint8_t code;
        BSTM payload;
    } cases[] = {
        {"band record one byte short", CmdCode::PEQ, {0, 1, 120, 0, 50, 0, 10}},
        {"no such channel", CmdCode::PEQ, {9, 1, 120, 0, 50, 0, 10, 0}},
        {"band past the input's records", CmdCode::PEQ, {0, 34, 120, 0, 50, 0, 10, 0}},
        {"band past the effect records", CmdCode::PEQ, {7, 8, 120, 0, 50, 0, 10, 0}},
        {"mix source 4", CmdCode::BAL, {3, 4, 10}},
        {"mix of an input", CmdCode::BAL, {1, 0, 10}},
        {"high cut of an input", CmdCode::LOW_PASS, {0, 30, 0, 2}},
        {"unknown delay", CmdCode::DELAY, {7, 1, 0}},
        {"unknown crossover kind", CmdCode::BBE_XOVER, {0, 5, 30, 0, 9}},
        {"mute of microphone 2", CmdCode::MUTE, {1, 1}},
        {"empty payload", CmdCode::RVB, {}},
        {"no parameter command", 0x77, {1, 2, 3}},
    };
    const BSTM original = UnitSim::DefaultBlock();
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of the default block. Equality afterwards shows that
        // a refused command leaves no partial write behind.
        BSTM block = original;
        EXPECT_FALSE(UnitSimApplyCommand(c.code, c.payload, block)) << c.name;
        EXPECT_EQ(block, original) << c.name;
    }
    // Even a well-formed RVB payload is refused when the block is too short to hold its target,
    // and the 100 zero bytes stay unchanged.
    BSTM small(100, 0);
    EXPECT_FALSE(UnitSimApplyCommand(CmdCode::RVB, {5}, small));
    EXPECT_EQ(small, BSTM(100, 0));
}

TEST(UnitSimApply, TheUnitStoresWhatItWasSentAndRecallsByPresetNumber)
{
    UnitSim sim;
    const LCmd band = CM_MCS_PEQ(1, 1, 4, {160, 123, 45, 2});
    sim.Feed(band.GetBytes(1));
    // Store number 16 fills slot 15: the slot index is one less than the preset number.
    sim.Feed(CM_MCS_CMD(1, CmdCode::STORE, 16).GetBytes(1));
    ASSERT_TRUE(sim.SlotUsed(15));
    // The offset of band record 4 of input 1. The band command's first two values are expected two
    // bytes apart in that record, at off and off + 2.
    const std::size_t off = BlockLayout::InputBase(1) + 4 * BAND_RECORD_SIZE;
    EXPECT_EQ(sim.SlotBlock(15)[off], 160);
    EXPECT_EQ(sim.SlotBlock(15)[off + 2], 123);
    EXPECT_EQ(sim.CurrentPreset(), 16) << "U16";

    // F01 brings the fixed preset back; U16 the stored one.
    sim.Feed(CM_MCS_CMD(1, CmdCode::RECALL, 0).GetBytes(1));
    // Recall 0 brings back the default block rather than any slot's contents.
    EXPECT_EQ(sim.Block(), UnitSim::DefaultBlock());
    EXPECT_EQ(sim.CurrentPreset(), 0);
    sim.Feed(CM_MCS_CMD(1, CmdCode::RECALL, 16).GetBytes(1));
    EXPECT_EQ(sim.Block(), sim.SlotBlock(15));
    EXPECT_EQ(sim.CurrentPreset(), 16);
    // An unused slot leaves the current block.
    sim.Feed(CM_MCS_CMD(1, CmdCode::RECALL, 2).GetBytes(1));
    EXPECT_EQ(sim.Block(), sim.SlotBlock(15));
}

TEST(UnitSimApply, TheUnitKeepsItsWorkingStatusInTheBlockItReports)
{
    UnitSim sim;
    for (std::uint8_t mode : {std::uint8_t(2), std::uint8_t(1), std::uint8_t(0)}) {
        SCOPED_TRACE(int(mode));
        // Each mode command must be answered by exactly one frame with code 0x01.
        const auto out = sim.Feed(CM_MCS_CMD(1, CmdCode::WORK_STATUS, mode).GetBytes(1));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(LCmd(out[0].bytes, 1).GetCode(), 0x01) << "acknowledged";
        // The parameter read brings it back to where the editor's model keeps it.
        LUnitControl model;
        // Starts the model at 7, a value none of the three modes uses, so a read that fails to
        // carry the status leaves a visible mismatch.
        model.SetWorkStatus(7);
        // Requests all 32 parameter chunks from the unit and feeds each reply's payload into the
        // model, just as a real read would.
        for (std::uint8_t k = 0; k < 32; ++k)
            for (const UnitSimOutput& o : sim.Feed(CM_MCS_CMD(1, CmdCode::PARAM_CHUNK, k).GetBytes(1)))
                model.ReadBackChunk(LCmd(o.bytes, 1).GetPayload());
        EXPECT_EQ(model.GetWorkStatus(), mode);
        EXPECT_EQ(sim.Block()[BlockLayout::WORK_STATUS], mode);
    }
}

// The unit keeps one setting per target of the commands that address a band
// kind, an output or a feedback filter in their payload: each lands where
// the editor's model keeps it, beside the others of its code.
TEST(UnitSimApply, BandKindsOutputsAndFeedbackFiltersLandPerTarget)
{
    FakeMainServices services;
    services.suppressed = true;
    LUnitControl model;
    UnitSim sim;
    // The unit starts from the model's block, so only the commands fed below can cause a
    // difference.
    sim.SetBlock(ModelBlock(model));
    const struct {
        std::int8_t channel, gain;
        std::uint16_t freq;
        std::uint8_t kind;
        bool high;
    } bands[] = {{0, 5, 60, 2, false}, {0, -3, 200, 3, true}, {1, 7, 61, 2, false},
                 {1, 2, 201, 3, true}, {2, 4, 40, 4, false}, {2, 19, 270, 1, true}};
    for (const auto& b : bands) {
        // The unit gets a kind byte while the model gets a high/low flag. The table pairs them per
        // row, and each channel has one low and one high entry with different values.
        sim.Feed(CM_MCS_BBE_XOVER(1, std::uint8_t(b.channel), std::uint8_t(b.gain), b.freq, b.kind).GetBytes(1));
        model.SetExciterBand(b.channel, b.gain, b.freq, b.high ? 1 : 0);
    }
    for (int out = 3; out <= 6; ++out) {
        // Each output's four words are derived from its number; output 4, for example, gets {4,
        // 104, 804, 14}. The distinct values expose a write to the wrong output.
        const std::array<std::uint16_t, 4> words{std::uint16_t(out), std::uint16_t(100 + out), std::uint16_t(800 + out),
                                                 std::uint16_t(10 + out)};
        sim.Feed(CM_MCS_COMP(1, std::uint8_t(out), words).GetBytes(1));
        model.SetComp(out, words);
    }
    EXPECT_EQ(FirstDifference(sim.Block(), ModelBlock(model)), std::string::npos);
    // Channel 0's low and high settings are kept apart: 60 and 200 both survive.
    EXPECT_EQ(model.GetExciterBandFreq(0, false), 60);
    EXPECT_EQ(model.GetExciterBandFreq(0, true), 200);

    // The feedback filters are the unit's own, one per band.
    for (int band = 0; band < 3; ++band)
        EXPECT_TRUE(sim.EchoFeedbackFilter(band).empty());
    // The bands are fed out of order (0, 2, 1) to show that each one lands in its own filter
    // regardless of arrival order.
    sim.Feed(CM_MCS_ECHO_FB_EQ(1, 0, 1, 19, 2).GetBytes(1));
    sim.Feed(CM_MCS_ECHO_FB_EQ(1, 2, 0, 300, 4).GetBytes(1));
    sim.Feed(CM_MCS_ECHO_FB_EQ(1, 1, 0, 170, 3).GetBytes(1));
    sim.Feed(CM_MCS_ECHO_FB_EQ(1, 3, 0, 170, 3).GetBytes(1));  // no such band
    EXPECT_EQ(sim.EchoFeedbackFilter(0), (BSTM{0, 1, 19, 0, 2}));
    EXPECT_EQ(sim.EchoFeedbackFilter(1), (BSTM{1, 0, 170, 0, 3}));
    // The stored filter keeps the payload's five bytes, with the frequency split low byte first:
    // 300 is 1 × 256 + 44, which gives 44 followed by 1.
    EXPECT_EQ(sim.EchoFeedbackFilter(2), (BSTM{2, 0, 44, 1, 4}));
    EXPECT_EQ(FirstDifference(sim.Block(), ModelBlock(model)), std::string::npos) << "no part of the block";
}

// Random unit memory and random images reach every byte: the fields no
// command of a load carries, the words it sends as one byte, the signed
// bytes and the flags. Loaded for a linked unit, the model ends as the unit
// ends; loaded alone, it holds the image.
TEST(UnitSimApply, ALoadedImageLeavesTheModelAsTheUnitKeepsIt)
{
    // A fixed seed makes every run use the same bytes, so a failing round repeats.
    std::mt19937 random(0x4C4F4144u);
    auto bytes = [&](std::size_t n) {
        BSTM b(n);
        for (auto& x : b)
            x = std::uint8_t(random());
        return b;
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // What a read brings into the model; the bytes it does not carry are
        // the model's own zeros on both sides.
        BSTM unitBlock = bytes(BlockLayout::SIZE);
        // Byte 0 and everything from 1562 on are zeroed, so that the read below can rebuild the
        // block exactly; the assertion after it checks this.
        unitBlock[0] = 0;
        std::fill(unitBlock.begin() + 1562, unitBlock.end(), 0);
        const BSTM image = bytes(IMAGE_SIZE);

        FakeMainServices services;
        LUnitControl model;
        ReadIntoModel(model, unitBlock);
        ASSERT_EQ(ModelBlock(model), unitBlock);
        UnitSim unit;
        unit.SetBlock(unitBlock);
        // The load sends commands for the linked unit. Each is turned back into a frame with its
        // own address and fed to the simulated unit, which then must end equal to the model.
        ASSERT_TRUE(model.FromImage(image, LUnitControl::ImageTo::Unit));
        for (const SentCommand& c : services.sent)
            unit.Feed(LCmd::MakeFrame(c.address, c.code, c.payload.data(), c.payload.size()));
        EXPECT_EQ(FirstDifference(unit.Block(), ModelBlock(model)), std::string::npos) << "linked";

        LUnitControl alone;
        ReadIntoModel(alone, unitBlock);
        ASSERT_TRUE(alone.FromImage(image, LUnitControl::ImageTo::Model));
        BSTM expected = unitBlock;
        // Image byte i - 1 lands at block byte i for every i from 1 up to, but not including,
        // WORK_STATUS. The bytes from WORK_STATUS on keep what the read brought.
        std::copy(image.begin(), image.begin() + std::ptrdiff_t(BlockLayout::WORK_STATUS - 1), expected.begin() + 1);
        // Clears only bit 0 of the MUTE byte and keeps the other bits the read brought.
        expected[BlockLayout::MUTE] &= 0xFE;  // the load ends by unmuting
        EXPECT_EQ(FirstDifference(expected, ModelBlock(alone)), std::string::npos) << "alone";
    }
}
