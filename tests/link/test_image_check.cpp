// The values a parameter image may hold: what the editor and the unit take,
// checked before a preset file or a unit file changes anything.
#include "FakeMainServices.h"

#include "link/ImageCheck.h"
#include "link/Lunitcontrol.h"
#include "link/UnitFiles.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace BlockLayout;

// Copies the serialised block's characters byte for byte into the vector form that CheckImage and
// Put work on.
BSTM ImageOf(const LUnitControl& m)
{
    const std::string image = m.ToImage();
    return BSTM(image.begin(), image.end());
}

// Turns a check into one string the tests can compare: the refusal's Text(), or "none" when
// CheckImage returns an empty result.
std::string FaultOf(const BSTM& image)
{
    const auto fault = CheckImage(image);
    return fault ? fault->Text() : std::string("none");
}

// Image bytes of a block offset: a word low byte first, or one byte.
void Put(BSTM& image, std::size_t blockOffset, unsigned value, bool word = true)
{
    // Block offsets count from 1. The low byte goes to image[blockOffset - 1] and the high byte
    // after it, so Put(image, 10, 0x1234) sets image[9] to 0x34 and image[10] to 0x12. A byte
    // write leaves image[blockOffset] alone. blockOffset must be at least 1, and for a word it
    // must be below the image size.
    image[blockOffset - 1] = std::uint8_t(value & 0xFF);
    if (word)
        image[blockOffset] = std::uint8_t(value >> 8);
}

// Band numbers start at 0, while the names in the rows start at 1: Band(micA, 19) + 2 is "input A
// band 20 frequency". Within a record, + 0 is the gain word, + 2 the frequency word, + 4 the Q
// byte and + 5 the type byte, as the rows below name them.
constexpr std::size_t Band(std::size_t base, int band) { return base + BAND_RECORD_SIZE * std::size_t(band); }

TEST(ImageCheck, WhatTheEditorMakesPasses)
{
    FakeMainServices main;
    LUnitControl m;
    EXPECT_EQ(FaultOf(ImageOf(m)), "none") << "the default block";
    for (int row = 0; row < EFFECT_TEMPLATES; ++row) {
        // Each template goes into a fresh control, so one template's values cannot hide another's.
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

// How a field is held: a byte, a word, or a word holding a signed value.
enum Width { BYTE, WORD, SIGNED };

// A field's range as the editor's windows and the unit make of it: the
// lowest and highest value taken, and the values just outside refused,
// named as a refusal names them. Every value of the width is taken where
// nothing bounds a field.
struct Range {
    // Shown by SCOPED_TRACE, so a failure says which rule broke.
    const char* why;
    // Counted from 1, as Put writes it; a BYTE row changes only the byte at offset - 1.
    std::size_t offset;  // in the block
    Width width;
    // Inclusive bounds. Both must pass, and the values one beyond them must be refused wherever
    // the width can hold them.
    long lowest, highest;
    // A refusal reads as this name, a space and the value, such as "input B band 4 gain 241"; the
    // name is empty where no value is refused.
    const char* name;
    // Further values that must pass, inside or beyond the bounds, such as 141 on a woofer cut that
    // the bar shows as 140.
    std::vector<long> alsoTaken = {};
    // Further values that must be refused besides the neighbours of the bounds, such as 7 and 17
    // on an editor's band type.
    std::vector<long> alsoRefused = {};
};

// The least value each width holds; lowest - 1 is tried only when it is not below this.
long Bottom(Width w) { return w == SIGNED ? -0x8000 : 0; }
// The greatest value each width holds; highest + 1 is tried only below this, so a row spanning 0
// to 0xFFFF tests no refusal.
long Top(Width w) { return w == BYTE ? 0xFF : w == SIGNED ? 0x7FFF : 0xFFFF; }

TEST(ImageCheck, EachFieldHoldsWhatTheWindowsAndTheUnitMakeOfIt)
{
    // The default block passes (see the first test), so a refusal in a row can only come from the
    // one field that row changes.
    const BSTM good = ImageOf(LUnitControl());
    const std::size_t micA = InputBase(CH_IN_A), micB = InputBase(CH_IN_B), music = InputBase(CH_IN_C);
    // The effect fields are indexed in words, so the rows add twice the index, as in echo + 2 *
    // ECHO_TYPE.
    const std::size_t echo = ECHO_WORDS, reverb = RVB_WORDS;
    const Range ranges[] = {
        // Equaliser bands of the editors.
        {"a band editor takes -12 to +12 dB: gain index 0 to 240", Band(micB, 3), WORD, 0, 240, "input B band 4 gain"},
        {"a frequency index runs from 0 to 300", Band(micA, 19) + 2, WORD, 0, 300, "input A band 20 frequency"},
        {"a Q index runs from 0 to 100", Band(OutABase(3), 8) + 4, BYTE, 0, 100, "output 1 band 9 Q"},
        {"an editor's band is Peak, a shelf or a cut, types 0 to 4, and takes no all-pass kind",
         Band(music, 9) + 5, BYTE, 0, 4, "input C band 10 type", {}, {7, 17}},
        {"the same in the layout of the Dance mode", Band(OutBBase(6), 5) + 5, BYTE, 0, 4,
         "output 4 layout B band 6 type"},
        {"the effect editors show five bands", Band(RVB_EQ, 4), WORD, 0, 240, "reverb EQ band 5 gain"},
        // All-pass records.
        {"an all-pass record takes the all-pass kinds 7 and 17 besides the band types", Band(micB, 20) + 5, BYTE, 0,
         4, "input B all-pass type", {7, 17}, {8, 16, 18, 255}},
        {"the all-pass window's frequency bar runs from 0 to 300", Band(OutABase(4), 6) + 2, WORD, 0, 300,
         "output 2 all-pass frequency"},
        {"the all-pass window's Q bar runs from 0 to 100", Band(OutBBase(3), 9) + 4, BYTE, 0, 100,
         "output 1 layout B all-pass Q"},
        {"no control shows an all-pass record's gain; the band command carries it as a word",
         Band(OutBBase(6), 6), WORD, 0, 0xFFFF, "", {0x1234}},
        // Records the load sends that nothing shows go out as they are.
        {"output 2's bands past the all-pass record show nowhere: the band command's gain word",
         Band(OutABase(4), 9), WORD, 0, 0xFFFF, "", {241}},
        {"the effect editors' bands 6 to 8 show nowhere: the band command's frequency word", Band(ECHO_EQ, 7) + 2,
         WORD, 0, 0xFFFF, "", {301}},
        {"the same: the band command's Q byte", Band(RVB_EQ, 5) + 4, BYTE, 0, 0xFF, "", {101}},
        {"the all-pass window has no woofer: its all-pass record's type byte", Band(OutBBase(5), 5) + 5, BYTE, 0,
         0xFF, "", {5, 200}},
        // Cuts.
        {"the inputs' low-cut bars run from 0 to 300", Band(music, 11) + 2, WORD, 0, 300, "input C low cut frequency"},
        {"a cut's slope is one of the eleven cut kinds, 0 to 10", Band(micA, 21) + 5, BYTE, 0, 10,
         "input A low cut slope"},
        {"the same for the woofer's high cut", Band(OutBBase(5), 7) + 5, BYTE, 0, 10,
         "output 3 layout B high cut slope"},
        {"the woofer's cut bars end at 140 and show a higher index as 140; a cut record's index runs to 300",
         Band(OutABase(5), 6) + 2, WORD, 0, 300, "output 3 low cut frequency", {141}},
        {"the same for the woofer's high cut in the Dance layout", Band(OutBBase(5), 7) + 2, WORD, 0, 300,
         "output 3 layout B high cut frequency", {141}},
        // Input words.
        {"the gate button is down for any word but 0, and the unit is told the low byte", music + IN_GATE, WORD, 0,
         255, "input C noise gate"},
        {"the exciter's band gains are signed bytes; its bars end at 20", micB + IN_LOW_GAIN, SIGNED, -128, 20,
         "input B exciter low gain", {-1}},
        {"the enhancer's too", music + IN_HIGH_GAIN, SIGNED, -128, 20, "input C enhancer high gain"},
        {"the exciter's low frequency bar runs from 55 to 96", micA + IN_LOW_FREQ, WORD, 55, 96,
         "input A exciter low frequency"},
        {"the exciter's high frequency bar runs from 160 to 270", micB + IN_HIGH_FREQ, WORD, 160, 270,
         "input B exciter high frequency"},
        {"the enhancer's low frequency bar runs from 25 to 73", music + IN_LOW_FREQ, WORD, 25, 73,
         "input C enhancer low frequency"},
        {"the enhancer's high frequency bar runs from 208 to 288", music + IN_HIGH_FREQ, WORD, 208, 288,
         "input C enhancer high frequency"},
        {"the exciter is off or on", micB + IN_EXCITER, WORD, 0, 1, "input B exciter"},
        {"the enhancer is off, on or automatic", music + IN_EXCITER, WORD, 0, 2, "input C enhancer"},
        {"the input gain bars run from 0 to 100", micA + IN_GAIN, WORD, 0, 100, "input A gain"},
        {"no control shows a microphone's own limiter word; the load sends it as one byte", micA + IN_LIMIT, WORD, 0,
         255, "input A limiter"},
        {"the same for microphone B", micB + IN_LIMIT, WORD, 0, 255, "input B limiter"},
        {"the music limiter runs from 0 to 100", music + IN_LIMIT, WORD, 0, 100, "input C limiter"},
        {"any polarity word but 0 means inverted, and the unit is told just that", micB + IN_POLARITY, WORD, 0,
         0xFFFF, "", {2}},
        {"the same for the music input, which no button shows", music + IN_POLARITY, WORD, 0, 0xFFFF, "", {5}},
        {"a microphone's feedback suppression has seven levels, 0 to 6", micB + IN_FBT, WORD, 0, 6,
         "input B feedback suppression"},
        {"no control shows the music input's feedback suppression; the load sends it as one byte", music + IN_FBT,
         WORD, 0, 255, "input C feedback suppression"},
        {"the music input has five sources, 0 to 4", music + IN_INSEL, WORD, 0, 4, "input C input select"},
        {"the VOD bar runs from 0 to 100", music + IN_PREGAIN0, WORD, 0, 100, "input C VOD level"},
        {"the BGM bar runs from 0 to 100", music + IN_PREGAIN1, WORD, 0, 100, "input C BGM level"},
        // Output words.
        {"the mix bars run from 0 to 100", OutBBase(6) + OUT_MIX + 6, WORD, 0, 100,
         "output 4 layout B mix of reverb"},
        {"the compressor's ratio has sixteen steps, 0 to 15", OutABase(3) + OUT_COMP, WORD, 0, 15,
         "output 1 compressor ratio"},
        {"the compressor's attack bar runs from 0 to 199", OutABase(4) + OUT_COMP + 2, WORD, 0, 199,
         "output 2 compressor attack"},
        {"the compressor's release bar runs from 0 to 998", OutABase(5) + OUT_COMP + 4, WORD, 0, 998,
         "output 3 compressor release"},
        {"the threshold bar ends at 120, which the window shows for a higher word; the factory default holds 220",
         OutABase(6) + OUT_COMP + 6, WORD, 0, 220, "output 4 compressor threshold", {121}},
        {"an output's polarity is any word, as an input's", OutABase(5) + OUT_POLARITY, WORD, 0, 0xFFFF, "", {2}},
        {"the delay bars run from 0 to 4800 samples", OutABase(3) + OUT_DELAY1, WORD, 0, 4800, "output 1 delay 1"},
        {"the same for the second delay of output 4", OutABase(6) + OUT_DELAY2, WORD, 0, 4800, "output 4 delay 2"},
        {"the woofer's gain control runs from 0 to 120", OutABase(5) + OUT_AGC, WORD, 0, 120,
         "output 3 gain control"},
        // Effect words.
        {"the echo's pre-delay bar runs from 0 to 250 ms", echo + 2 * ECHO_PREDELAY, WORD, 0, 250, "echo pre-delay"},
        {"the echo's delay bars run from 0 to 400 ms", echo + 2 * ECHO_DELAY2, WORD, 0, 400, "echo delay 2"},
        {"the echo's repeat, level and double bars run from 0 to 100", echo + 2 * ECHO_DOUBLE, WORD, 0, 100,
         "echo double"},
        {"the window shows an echo type word other than 0 as type 2, and the unit is told the low byte",
         echo + 2 * ECHO_TYPE, WORD, 0, 255, "echo type"},
        {"the window shows an echo stereo word other than 0 as stereo, and the echo command carries the word",
         echo + 2 * ECHO_STEREO, WORD, 0, 0xFFFF, "", {2}},
        {"the reverb's pre-delay and stereo bars run from 0 to 250", reverb + 2 * RVB_STEREO, WORD, 0, 250,
         "reverb stereo"},
        {"the reverb's exciter bar runs from 0 to 70", reverb + 2 * RVB_EXCITER, WORD, 0, 70, "reverb exciter"},
        {"the reverb's time bar runs from 0 to 199", reverb + 2 * RVB_TIME, WORD, 0, 199, "reverb time"},
        {"the reverb's polarity is any word, as an input's", reverb + 2 * RVB_POLARITY, WORD, 0, 0xFFFF, "", {2}},
        {"the effect level bars run from 0 to 100", reverb + 2 * RVB_VOL_PERCENT, WORD, 0, 100,
         "reverb effect level"},
        {"the effect limiter runs from 0 to 100", reverb + 2 * RVB_LIMIT, WORD, 0, 100, "reverb limiter"},
        // Mode words.
        {"the mute word has bits 0 to 6", MUTE, WORD, 0, 0x7F, "mute bits"},
        {"the work mode is Auto, Voice or Dance; another word lights no mode", HI_MODE, WORD, 0, 2, "work mode"},
        {"the microphone EQ bypass light is lit for any word but 0, and the unit is told the low byte",
         MIC_EQ_BYPASS, WORD, 0, 255, "microphone EQ bypass"},
        {"both microphones are edited together for any word but 0, and the unit is told the low byte", MIC_A, WORD,
         0, 255, "microphones together"},
        {"the microphone level bars run from 0 to 100", VOL_PERCENT0, WORD, 0, 100, "microphone level"},
        {"the microphone limiter runs from 0 to 100", LIMIT0, WORD, 0, 100, "microphone limiter"},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.why);
        // Writes one value into a copy of the good image. Masking with 0xFFFF gives a negative
        // value its 16-bit two's-complement form: -1 goes in as 0xFFFF and -129 as 0xFF7F. SIGNED
        // and WORD rows write both bytes.
        auto fault = [&](long value) {
            BSTM image = good;
            Put(image, r.offset, unsigned(value) & 0xFFFF, r.width != BYTE);
            return FaultOf(image);
        };
        // The expected text for a refused value, e.g. "input A band 20 frequency 301".
        auto refused = [&](long value) { return std::string(r.name) + ' ' + std::to_string(value); };
        // Every row tries at least its two bounds, along with any extra values it lists.
        std::vector<long> taken = r.alsoTaken;
        taken.push_back(r.lowest);
        taken.push_back(r.highest);
        for (long v : taken)
            EXPECT_EQ(fault(v), "none") << v;
        std::vector<long> outside = r.alsoRefused;
        // A bound at the edge of the width has no neighbour to refuse: a WORD field from 0 adds no
        // -1, and one up to 0xFFFF adds no 0x10000.
        if (r.lowest > Bottom(r.width))
            outside.push_back(r.lowest - 1);
        if (r.highest < Top(r.width))
            outside.push_back(r.highest + 1);
        // A signed field is also tried at 0x7FFF. For the exciter low gain row, -128 to 20, the
        // refused values are -129, 21 and 32767. The low byte of 32767 is 0xFF, the same as -1,
        // which that row takes, so the check must read the whole word.
        if (r.width == SIGNED && r.highest < Top(r.width))
            outside.push_back(Top(r.width));
        for (long v : outside)
            EXPECT_EQ(fault(v), refused(v)) << v;
        // A row names a field exactly when it has something to refuse, so a full-width row with a
        // name, or a bounded row without one, fails here.
        EXPECT_EQ(outside.empty(), std::string(r.name).empty()) << "a row with nothing refused names no field";
    }
}

// Each offset gets 0xFF in the byte Put writes (offset - 1), and nothing else changes. The image
// must still pass, so these bytes are not bounded the way the fields above are.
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

// Two faults sit in one image: work mode 9 and type 9 on input B band 4, whose types run 0 to 4.
// The band type is the one named, the first fault in the image.
TEST(ImageCheck, TheFirstFaultInTheFileIsTheOneNamedAndTheLengthCounts)
{
    BSTM image = ImageOf(LUnitControl());
    Put(image, HI_MODE, 9);
    Put(image, Band(InputBase(1), 3) + 5, 9, false);
    EXPECT_EQ(FaultOf(image), "input B band 4 type 9");
    // One byte short, with both faults still present: the length is judged before any field, and
    // 1564 tells that the full image is 1565 bytes.
    image.pop_back();
    EXPECT_EQ(FaultOf(image), "image length 1564");
    // An empty image is refused by its length as well.
    EXPECT_EQ(FaultOf({}), "image length 0");
}

TEST(ImageCheck, RandomContentIsRefused)
{
    // A fixed seed gives the same 200 images on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int i = 0; i < 200; ++i) {
        // Full length, so what gets refused is the content, not the size.
        BSTM image(IMAGE_SIZE);
        for (auto& b : image)
            b = std::uint8_t(random());
        EXPECT_NE(FaultOf(image), "none") << "draw " << i;
    }
}

// The preset file reader takes the same check.
TEST(ImageCheck, PresetFileReaderSaysWhy)
{
    // A file wrapping the default image reads back and leaves why at NONE.
    BSTM file = MakePresetFile(LUnitControl().ToImage());
    ContentFault why;
    ASSERT_TRUE(ReadPresetFile(file, &why).has_value());
    EXPECT_EQ(why.kind, ContentFault::NONE);
    // 7 is one past input B's feedback levels, 0 to 6, so the file is refused as DAMAGED with the
    // same field text CheckImage gives.
    Put(file, InputBase(1) + IN_FBT, 7);
    EXPECT_FALSE(ReadPresetFile(file, &why).has_value());
    EXPECT_EQ(why.kind, ContentFault::DAMAGED);
    EXPECT_EQ(why.field.Text(), "input B feedback suppression 7");
    // One byte too many, added to the damaged file: the size is judged before the content, so
    // WRONG_SIZE is reported with 1568, which makes a good file 1567 bytes.
    file.push_back(0);
    EXPECT_FALSE(ReadPresetFile(file, &why).has_value());
    EXPECT_EQ(why.kind, ContentFault::WRONG_SIZE);
    EXPECT_EQ(why.size, 1568u);
}

}  // namespace
