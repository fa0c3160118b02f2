// The values a parameter image may hold: what the editor and the unit take,
// checked before a preset file or a unit file changes anything.
#include "FakeMainServices.h"

#include "link/ImageCheck.h"
#include "link/Lunitcontrol.h"
#include "link/UnitFiles.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace BlockLayout;

BSTM ImageOf(const LUnitControl& m)
{
    const std::string image = m.ToImage();
    return BSTM(image.begin(), image.end());
}

std::string FaultOf(const BSTM& image)
{
    const auto fault = CheckImage(image);
    return fault ? fault->Text() : std::string("none");
}

// Image bytes of a block offset: a word low byte first, or one byte.
void Put(BSTM& image, std::size_t blockOffset, unsigned value, bool word = true)
{
    image[blockOffset - 1] = std::uint8_t(value & 0xFF);
    if (word)
        image[blockOffset] = std::uint8_t(value >> 8);
}

constexpr std::size_t Band(std::size_t base, int band) { return base + BAND_RECORD_SIZE * std::size_t(band); }

TEST(ImageCheck, WhatTheEditorMakesPasses)
{
    FakeMainServices main;
    LUnitControl m;
    EXPECT_EQ(FaultOf(ImageOf(m)), "none") << "the default block";
    for (int row = 0; row < EFFECT_TEMPLATES; ++row) {
        LUnitControl t;
        ASSERT_TRUE(t.LoadEffectPreset(row));
        EXPECT_EQ(FaultOf(ImageOf(t)), "none") << "effect template " << row;
    }
    // Bypassed bands are saved flat; both layouts, all mute bits.
    m.SetPeq(0, 3, {240, 300, 100, PEQ_HIGH_CUT}, 1);
    m.SetHiMode(2);
    m.SetPeq(5, 4, {0, 0, 0, PEQ_PEAK}, 1);
    for (int ch : {CH_ALL, CH_IN_A, CH_IN_C, 3, 4, 5, 6})
        m.SetMute(ch, 1);
    EXPECT_EQ(FaultOf(ImageOf(m)), "none");
}

TEST(ImageCheck, EachFieldOutOfItsRangeIsNamed)
{
    const BSTM good = ImageOf(LUnitControl());
    const std::size_t inB = InputBase(CH_IN_B);
    const std::size_t music = InputBase(CH_IN_C);
    const struct {
        std::size_t offset;  // in the block
        unsigned value;
        bool word;
        const char* fault;  // "none" when the value is taken
    } cases[] = {
        // Equaliser bands: gain, frequency, Q and type, at both ends.
        {Band(inB, 3) + 5, 9, false, "input B band 4 type 9"},
        {Band(inB, 3) + 5, 4, false, "none"},
        {Band(inB, 3) + 5, 7, false, "input B band 4 type 7"},  // an all-pass kind
        {Band(inB, 0), 240, true, "none"},
        {Band(inB, 0), 241, true, "input B band 1 gain 241"},
        {Band(inB, 19) + 2, 300, true, "none"},
        {Band(inB, 19) + 2, 301, true, "input B band 20 frequency 301"},
        {Band(InputBase(0), 5) + 4, 101, false, "input A band 6 Q 101"},
        {Band(music, 9), 0x4FEC, true, "input C band 10 gain 20460"},
        // The all-pass record takes its two kinds too.
        {Band(inB, 20) + 5, 17, false, "none"},
        {Band(inB, 20) + 5, 8, false, "input B all-pass type 8"},
        {Band(OutABase(4), 8) + 5, 7, false, "none"},  // sent, shown by no editor
        {Band(ECHO_EQ, 6) + 5, 200, false, "echo EQ band 7 type 200"},
        // Cuts: frequency and slope; the woofer's bars end at 140.
        {Band(inB, 21) + 5, 10, false, "none"},
        {Band(inB, 21) + 5, 11, false, "input B low cut slope 11"},
        {Band(OutABase(5), 7) + 2, 140, true, "none"},
        {Band(OutBBase(5), 6) + 2, 141, true, "output 3 layout B low cut frequency 141"},
        // Words of the inputs.
        {inB + IN_GATE, 2, true, "input B noise gate 2"},
        {inB + IN_LOW_FREQ, 54, true, "input B exciter low frequency 54"},
        {music + IN_LOW_FREQ, 25, true, "none"},
        {music + IN_EXCITER, 2, true, "none"},
        {inB + IN_EXCITER, 2, true, "input B exciter 2"},
        {inB + IN_LOW_GAIN, 0xFFFF, true, "input B exciter low gain 65535"},
        {inB + IN_POLARITY, 2, true, "input B polarity 2"},
        {inB + IN_FBT, 7, true, "input B feedback suppression 7"},
        {music + IN_INSEL, 5, true, "input C input select 5"},
        {music + IN_PREGAIN1, 101, true, "input C BGM level 101"},
        // Outputs: mix levels of both layouts, compressor, delays, gain control.
        {OutBBase(6) + OUT_MIX + 6, 101, true, "output 4 layout B mix of reverb 101"},
        {OutABase(3) + OUT_COMP, 16, true, "output 1 compressor ratio 16"},
        {OutABase(3) + OUT_COMP + 6, 220, true, "none"},  // the factory default's own
        {OutABase(3) + OUT_COMP + 6, 221, true, "output 1 compressor threshold 221"},
        {OutABase(6) + OUT_DELAY2, 4801, true, "output 4 delay 2 4801"},
        {OutABase(5) + OUT_AGC, 121, true, "output 3 gain control 121"},
        // The effect words.
        {ECHO_WORDS + 2 * ECHO_DELAY, 401, true, "echo delay 401"},
        {RVB_WORDS + 2 * RVB_EXCITER, 71, true, "reverb exciter 71"},
        // Mode words: the unit takes one byte of each, the window less.
        {MUTE, 0x7F, true, "none"},
        {MUTE, 0x80, true, "mute bits 128"},
        {HI_MODE, 3, true, "work mode 3"},
        {VOL_PERCENT0, 0x4FEC, true, "microphone level 20460"},
        {LIMIT0, 101, true, "microphone limiter 101"},
    };
    for (const auto& c : cases) {
        BSTM image = good;
        Put(image, c.offset, c.value, c.word);
        EXPECT_EQ(FaultOf(image), c.fault) << "block offset " << c.offset << " value " << c.value;
    }
}

TEST(ImageCheck, FieldsTheEditorDoesNotInterpretAreCarried)
{
    const BSTM good = ImageOf(LUnitControl());
    const std::size_t carried[] = {
        NAME, NAME + 6,                                             // the name's own bytes
        Band(InputBase(0), 22), Band(InputBase(2), 33) + 5,        // reserved records
        Band(InputBase(0), 21), Band(InputBase(0), 21) + 4,        // a low cut's gain and Q
        Band(OutABase(3), 10), Band(OutBBase(5), 8) + 5,           // records the image never sends
        InputBase(0) + IN_KEYSHIFT, InputBase(2) + IN_KEYSHIFT,   // reserved; the key shift
        OutABase(3) + OUT_RESERVED, OutABase(4) + OUT_DELAY2, OutABase(6) + OUT_AGC,
        WORK_STATUS, WORK_STATUS + 2, WORK_STATUS + 4,
    };
    for (std::size_t off : carried) {
        BSTM image = good;
        Put(image, off, 0xFF, false);
        EXPECT_EQ(FaultOf(image), "none") << "block offset " << off;
    }
}

TEST(ImageCheck, TheFirstFaultInTheFileIsTheOneNamedAndTheLengthCounts)
{
    BSTM image = ImageOf(LUnitControl());
    Put(image, HI_MODE, 9);
    Put(image, Band(InputBase(1), 3) + 5, 9, false);
    EXPECT_EQ(FaultOf(image), "input B band 4 type 9");
    image.pop_back();
    EXPECT_EQ(FaultOf(image), "image length 1564");
    EXPECT_EQ(FaultOf({}), "image length 0");
}

TEST(ImageCheck, RandomContentIsRefused)
{
    std::mt19937 random(20240611);
    for (int i = 0; i < 200; ++i) {
        BSTM image(IMAGE_SIZE);
        for (auto& b : image)
            b = std::uint8_t(random());
        EXPECT_NE(FaultOf(image), "none") << "draw " << i;
    }
}

// The preset file reader takes the same check.
TEST(ImageCheck, PresetFileReaderSaysWhy)
{
    BSTM file = MakePresetFile(LUnitControl().ToImage());
    ContentFault why;
    ASSERT_TRUE(ReadPresetFile(file, &why).has_value());
    EXPECT_EQ(why.kind, ContentFault::NONE);
    Put(file, InputBase(1) + IN_POLARITY, 5);
    EXPECT_FALSE(ReadPresetFile(file, &why).has_value());
    EXPECT_EQ(why.kind, ContentFault::DAMAGED);
    EXPECT_EQ(why.field.Text(), "input B polarity 5");
    file.push_back(0);
    EXPECT_FALSE(ReadPresetFile(file, &why).has_value());
    EXPECT_EQ(why.kind, ContentFault::WRONG_SIZE);
    EXPECT_EQ(why.size, 1568u);
}

}  // namespace
