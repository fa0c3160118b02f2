// An accepted preset file, opened with a unit linked, leaves the model (and
// so the window) holding what the unit holds: the unit takes what the set's
// commands carry and keeps the rest of its own, the microphone-A mute, the
// key shift and the reserved records and words among them. Without a unit
// the model takes the file as it is.
#include "E2eFixture.h"

#include "PresetE2e.h"
#include "common/WindowShowsModel.h"
#include "mainwindow/FillSteps.h"
#include "tools/unit-sim/VariedBlock.h"

#include <string>
#include <vector>

namespace {

using namespace BlockLayout;

// A stretch of the parameter block that no command of an opened set
// carries to the unit.
struct Untravelled {
    std::string name;
    std::size_t offset, size;
};

constexpr std::size_t Record(int band) { return std::size_t(BAND_RECORD_SIZE) * std::size_t(band); }

// From the commands a set is sent with: the band records sent, the cut
// commands (frequency and kind only), the words each input and output sends;
// the microphone-A and music mute bits are handled apart (one byte holds
// them beside bits that travel).
std::vector<Untravelled> UntravelledFields()
{
    std::vector<Untravelled> out;
    auto add = [&](std::string name, std::size_t offset, std::size_t size) {
        out.push_back({std::move(name), offset, size});
    };
    for (int c = CH_IN_A; c <= CH_IN_C; ++c) {
        const std::size_t base = InputBase(c);
        const std::string in = std::string("input ") + char('A' + c);
        const int cut = IsMic(c) ? MIC_LOW_CUT_BAND : MUSIC_LOW_CUT_BAND;
        add(in + " low cut gain", base + Record(cut), 2);
        add(in + " low cut Q", base + Record(cut) + 4, 1);
        for (int b = cut + 1; b < INPUT_BANDS; ++b)
            add(in + " reserved record " + std::to_string(b), base + Record(b), BAND_RECORD_SIZE);
        if (IsMic(c))
            add(in + " last four words", base + IN_KEYSHIFT, 8);
        else
            add(in + " key shift", base + IN_KEYSHIFT, 2);
    }
    // Input A's limiter goes to the unit as channel 0's limiter, which the
    // unit keeps in the mode words.
    add("input A limiter word", InputBase(CH_IN_A) + IN_LIMIT, 2);
    for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST; ++ch) {
        const std::string out = "output " + std::to_string(ch - 2);
        const bool woofer = ch == 5;
        for (const auto& [base, layout] : {std::pair{OutABase(ch), " A"}, std::pair{OutBBase(ch), " B"}}) {
            const int sent = woofer ? OUT_HIGH_CUT_BAND + 1 : 10;
            for (int b = sent; b < OUTPUT_BANDS; ++b)
                add(out + layout + " reserved record " + std::to_string(b), base + Record(b), BAND_RECORD_SIZE);
            if (woofer)
                for (int b : {OUT_LOW_CUT_BAND, OUT_HIGH_CUT_BAND}) {
                    add(out + layout + " cut " + std::to_string(b) + " gain", base + Record(b), 2);
                    add(out + layout + " cut " + std::to_string(b) + " Q", base + Record(b) + 4, 1);
                }
        }
        const std::size_t a = OutABase(ch);
        add(out + " reserved word", a + OUT_RESERVED, 2);
        if (ch == 4 || ch == 5)
            add(out + " second delay word", a + OUT_DELAY2, 2);
        if (!woofer)
            add(out + " gain control word", a + OUT_AGC, 2);
    }
    return out;
}

// Mute bits 1 (microphone A) and 2 (music): no command of a set sets them.
constexpr std::uint8_t kInputMuteBits = 0x06;

// A varied block (inside the controls' ranges) whose stretches that no
// command of a set reaches hold bytes of their own, first + offset % spread;
// the key shift and input A's limiter word keep the varied block's values.
BSTM VariedWithOwnStretches(int variant, std::uint8_t first, unsigned spread)
{
    BSTM b = VariedBlock(variant);
    const BSTM varied = b;
    for (const Untravelled& u : UntravelledFields())
        for (std::size_t i = 0; i < u.size; ++i)
            b[u.offset + i] = std::uint8_t(first + (u.offset + i) % spread);
    for (std::size_t off : {InputBase(CH_IN_C) + IN_KEYSHIFT, InputBase(CH_IN_A) + IN_LIMIT})
        std::copy_n(varied.begin() + std::ptrdiff_t(off), 2, b.begin() + std::ptrdiff_t(off));
    return b;
}

// The unit: every parameter off its default (inside the controls' ranges),
// microphone A and music muted, and in each stretch that no command of a set
// reaches, bytes of its own.
BSTM UnitBlock()
{
    BSTM b = VariedWithOwnStretches(1, 0xA0, 61);
    b[MUTE] |= kInputMuteBits;
    return b;
}

// An accepted file that differs from the unit in every parameter and in
// every stretch that no command reaches: microphone A and music live, every
// output unmuted, and the three reserved mode words of its own.
BSTM FileImage()
{
    BSTM b = VariedWithOwnStretches(2, 0x11, 53);
    b[MUTE] = 0;
    b[MUTE + 1] = 0;
    for (std::size_t off = WORK_STATUS; off < SIZE; ++off)
        b[off] = std::uint8_t(0x30 + off % 7);
    return BSTM(b.begin() + 1, b.end());
}

QByteArray PresetFile(const BSTM& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.data()), int(image.size())) + "\r\n";
}

// Every block byte where two blocks differ, named.
std::string Differences(const BSTM& a, const ParamBlock& b)
{
    std::string out;
    for (std::size_t i = 0; i < SIZE; ++i)
        if (a[i] != b[i])
            out += " " + std::to_string(i);
    return out;
}

}  // namespace

TEST_F(PresetE2eTest, AnOpenedSetLeavesTheModelAsTheUnitHoldsIt)
{
    const BSTM unitBlock = UnitBlock();
    const BSTM image = FileImage();
    const std::vector<Untravelled> untravelled = UntravelledFields();
    // The file differs from the unit in every stretch that does not travel.
    for (const Untravelled& u : untravelled)
        ASSERT_FALSE(std::equal(image.begin() + std::ptrdiff_t(u.offset - 1),
                                image.begin() + std::ptrdiff_t(u.offset - 1 + u.size),
                                unitBlock.begin() + std::ptrdiff_t(u.offset)))
            << u.name;
    ASSERT_NE(image[MUTE - 1] & kInputMuteBits, unitBlock[MUTE] & kInputMuteBits);
    files["odOpenPreset"] = WriteFile("set.prs", PresetFile(image));

    sim.SetBlock(unitBlock);
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    ASSERT_EQ(Differences(unitBlock, main->UnitControl()->Block()), "") << "the read left the model apart from the unit";

    main->Find<QAction>("Open")->trigger();
    ASSERT_TRUE(WaitTransferDone());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(messages.isEmpty()) << "the file was accepted";
    const BSTM unit = sim.Block();
    // The unit took the set and kept its own where nothing reached it.
    EXPECT_EQ(std::string(unit.begin() + NAME, unit.begin() + NAME + NAME_LEN), "Other 2");
    for (const Untravelled& u : untravelled)
        EXPECT_TRUE(std::equal(unit.begin() + std::ptrdiff_t(u.offset), unit.begin() + std::ptrdiff_t(u.offset + u.size),
                               unitBlock.begin() + std::ptrdiff_t(u.offset)))
            << u.name;
    EXPECT_EQ(unit[MUTE] & kInputMuteBits, kInputMuteBits) << "microphone A and music stay muted on the unit";

    // So does the model, byte for byte, and the window shows it.
    EXPECT_EQ(Differences(unit, main->UnitControl()->Block()), "") << "block bytes where the model is not the unit";
    EXPECT_EQ(main->UnitControl()->GetMute(CH_IN_A), 1) << "microphone A shown live";
    const int keyShift = unitBlock[InputBase(CH_IN_C) + IN_KEYSHIFT];
    ASSERT_NE(keyShift, image[InputBase(CH_IN_C) + IN_KEYSHIFT - 1]);
    EXPECT_EQ(main->Find<UpDown>("udKeyShiftInC")->Position(), keyShift);
    EXPECT_EQ(main->Find<QLineEdit>("cvdKeyShiftInC")->text(), KeyShiftText(keyShift));
    fillcheck::ExpectWindowShowsModel(*main, *main->UnitControl());
    ExpectQuiet();

    // Without a unit the model takes the file: every value up to the
    // microphones' limiter, the unmute at the end of the load, and the
    // reserved mode words of its own.
    FreshEditor({});
    ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
    const ParamBlock before = main->UnitControl()->Block();
    main->Find<QAction>("Open")->trigger();
    BSTM expected(before.begin(), before.end());
    std::copy(image.begin(), image.begin() + std::ptrdiff_t(WORK_STATUS - 1), expected.begin() + 1);
    EXPECT_EQ(Differences(expected, main->UnitControl()->Block()), "") << "block bytes where the model is not the file";
    EXPECT_EQ(main->Find<UpDown>("udKeyShiftInC")->Position(), image[InputBase(CH_IN_C) + IN_KEYSHIFT - 1]);
    fillcheck::ExpectWindowShowsModel(*main, *main->UnitControl());
    EXPECT_TRUE(messages.isEmpty());
    ExpectQuiet();
}
