/*
 * Checks how LUnitControl tracks preset slots, loads its five effect templates, and reads and
 * writes unit and preset files. Tests that inspect list rows or sent commands create a
 * FakeMainServices before the model and read it back without ever passing it in. The unit-file
 * tests fill two slots chunk by chunk through ReadBackSlotChunk, then check what BuildUnitFile
 * lays out. That layout is a 16-byte magic, 19 info bytes, and 17 records of 1574 bytes: 35 + 17 ×
 * 1574 = 26793. ReadUnitFile and IsUnitRecordToSend then decide which records come back and which
 * go to the unit.
 */
#include "FakeMainServices.h"

#include "link/Lunitcontrol.h"
#include "link/UnitFiles.h"
#include "tools/unit-sim/VariedBlock.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// Copies the characters of s one per byte, with no terminator, so "Short" gives five bytes.
BSTM Bytes(const std::string& s)
{
    return BSTM(s.begin(), s.end());
}

// Flag i follows byte i of a 16-byte reply. With {0xFF, 0x00, 0xFF, 0 …}, only flags 0 and 2 read
// 1.
TEST(PresetSlots, FlagsFromTheUnit)
{
    LUnitControl m;
    BSTM reply{0xFF, 0x00, 0xFF};
    reply.resize(16, 0);
    EXPECT_TRUE(m.SetPresetFlags(reply));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.IsPresetFlagSet(i), (i == 0 || i == 2) ? 1 : 0) << i;
    // A short reply changes nothing.
    EXPECT_FALSE(m.SetPresetFlags(BSTM(15, 0xFF)));
    // Flag 1 is still 0 after the refused 15-byte reply of all 0xFF, so nothing from it was taken.
    EXPECT_EQ(m.IsPresetFlagSet(1), 0);
    m.SetPresetUsed(15);
    // Index 16 lies one past the 16 flags (0..15). The test only requires that the call returns
    // and flag 15 is still set.
    m.SetPresetUsed(16);
    EXPECT_EQ(m.IsPresetFlagSet(15), 1);
}

// Recall rows are keyed by slot number 1..16, and store rows by slot − 1, 0..15. So slot 5 lands
// in recall row 5 and store row 4.
TEST(PresetSlots, NamesGoToBothLists)
{
    FakeMainServices main;
    LUnitControl m;
    m.SetDefaultPresetNames();
    ASSERT_EQ(main.recallRows.size(), 16u);
    EXPECT_EQ(main.recallRows.begin()->first, 1);
    EXPECT_EQ(main.storeRows.begin()->first, 0);
    EXPECT_EQ(main.storeRows.rbegin()->first, 15);
    EXPECT_EQ(main.recallRows[16], QStringLiteral("Default"));

    // The first byte of the vector is not part of the name. The seven bytes after it are shown
    // with each zero as a space: 'A','B' plus five zeros gives "AB" and five spaces.
    EXPECT_TRUE(m.SetPresetNameFromVector(5, {0x04, 'A', 'B', 0, 0, 0, 0, 0}));
    EXPECT_EQ(main.recallRows[5], QStringLiteral("AB     "));
    EXPECT_EQ(main.storeRows[4], QStringLiteral("AB     "));
    // GBK names from the unit come back as text.
    EXPECT_TRUE(m.SetPresetNameFromVector(6, {0x05, 0xD6, 0xD0, 0xCE, 0xC4, 'x', 0, 0}));
    EXPECT_EQ(main.recallRows[6], QString::fromUtf8("中文x  "));

    // The rows are cleared first, so any write by the three refused calls would show. Slots 0 and
    // 17 lie outside 1..16, and seven bytes are one too few.
    main.recallRows.clear();
    EXPECT_FALSE(m.SetPresetNameFromVector(0, BSTM(8, 'A')));
    EXPECT_FALSE(m.SetPresetNameFromVector(17, BSTM(8, 'A')));
    EXPECT_FALSE(m.SetPresetNameFromVector(3, BSTM(7, 'A')));
    EXPECT_TRUE(main.recallRows.empty());
}

// Five bytes are too few for a name, and a 16-byte vector is cut to its first seven bytes. The
// name block is those seven bytes followed by the next seven bytes of the parameter block. Those
// are the first input band record (gain 120, freq 18, q 40, type 0) and the low byte of the next
// record's gain, 120.
TEST(PresetSlots, PresetNameOfTheModel)
{
    LUnitControl m;
    EXPECT_FALSE(m.SetNameFromVector(Bytes("Short")));
    EXPECT_TRUE(m.SetNameFromVector(Bytes("Live 01 and more")));
    const auto name = m.GetPresetName();
    EXPECT_EQ(std::string(name.begin(), name.end()), "Live 01");
    const auto block = m.GetPresetNameBlock();
    EXPECT_EQ(BSTM(block.begin(), block.end()), (BSTM{'L', 'i', 'v', 'e', ' ', '0', '1', 120, 0, 18, 0, 40, 0, 120}));
}

// Bytes 1..30 go in, and only the first 19 are kept. A two-byte write then replaces bytes 0 and 1
// alone. The empty write at the end only has to return.
TEST(PresetSlots, UnitInfoIsCutAt19Bytes)
{
    LUnitControl m;
    BSTM info(30);
    for (std::size_t i = 0; i < info.size(); ++i)
        info[i] = static_cast<std::uint8_t>(i + 1);
    m.SetUnitInfo(info);
    EXPECT_EQ(m.GetUnitInfo()[0], 1);
    EXPECT_EQ(m.GetUnitInfo()[18], 19);
    m.SetUnitInfo({0xAA, 0xBB});
    EXPECT_EQ(m.GetUnitInfo()[0], 0xAA);
    EXPECT_EQ(m.GetUnitInfo()[2], 3);  // the rest stays
    m.SetUnitInfo({});
}

// --- Effect templates ------------------------------------------------------------

TEST(EffectTemplates, RowsAsListed)
{
    // Expected values per template row: the echo EQ band frequencies, q and types, the nine echo
    // words, and the nine reverb words.
    struct Row {
        std::array<std::uint16_t, 5> echoFreq;
        std::array<std::uint8_t, 5> echoQ;
        std::array<std::uint8_t, 5> echoType;
        EchoWords echo;
        std::array<std::uint16_t, 9> rvb;
    };
    const std::array<std::uint8_t, 5> flatQ{}, flatT{};
    // Cut rows give echo bands 0 and 4 a q of 10, with types 3 and 4. Flat rows leave every q and
    // type at zero.
    const std::array<std::uint8_t, 5> cutQ{10, 0, 0, 0, 10}, cutT{3, 0, 0, 0, 4};
    const std::array<Row, 5> rows = {{
        {{48, 80, 140, 200, 270}, flatQ, flatT, {10, 200, 189, 60, 56, 80, 20, 0, 0}, {50, 0, 32, 12, 30, 139, 0, 50, 100}},
        {{48, 80, 140, 200, 270}, cutQ, cutT, {20, 200, 189, 60, 56, 80, 30, 0, 0}, {20, 0, 0, 0, 35, 157, 0, 45, 100}},
        {{48, 80, 140, 200, 270}, cutQ, cutT, {20, 203, 189, 62, 56, 80, 30, 0, 0}, {20, 50, 32, 30, 35, 146, 0, 50, 100}},
        {{48, 80, 140, 200, 270}, flatQ, flatT, {0, 182, 189, 60, 56, 80, 20, 0, 1}, {50, 0, 32, 12, 30, 139, 0, 50, 100}},
        {{48, 80, 140, 200, 270}, flatQ, flatT, {18, 182, 189, 60, 56, 80, 20, 1, 1}, {50, 0, 32, 12, 30, 139, 0, 50, 100}},
    }};
    // The reverb EQ is the same in every row, and it differs from the default table (82 rather
    // than 88, 245 rather than 269, 287 rather than 300). So loading a template rewrites it too.
    const std::array<LBandParam, 8> rvbEq = {{{120, 82, 10, 3}, {120, 140, 0, 0}, {120, 200, 0, 0}, {120, 245, 0, 0},
                                              {120, 287, 10, 4}, {120, 0, 0, 0}, {}, {}}};
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        LUnitControl m;
        ASSERT_TRUE(m.LoadEffectPreset(r));
        const Row& row = rows[static_cast<std::size_t>(r)];
        for (int b = 0; b < 5; ++b) {
            const auto i = static_cast<std::size_t>(b);
            // Channel 7 is the echo EQ. Band 5 always comes out as a flat 120 record and band 6 as
            // zeros.
            EXPECT_EQ(m.GetBand(7, b), (LBandParam{120, row.echoFreq[i], row.echoQ[i], row.echoType[i]})) << b;
        }
        EXPECT_EQ(m.GetBand(7, 5), (LBandParam{120, 0, 0, 0}));
        EXPECT_EQ(m.GetBand(7, 6), LBandParam{});
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(m.GetBand(8, b), rvbEq[static_cast<std::size_t>(b)]) << b;
        EXPECT_EQ(m.GetEchoWords(), row.echo);
        for (int w = 0; w < RVB_WORD_COUNT; ++w)
            EXPECT_EQ(m.GetRvbWord(w), row.rvb[static_cast<std::size_t>(w)]) << w;
        // Nothing outside the effect block moves.
        const ParamBlock& d = LUnitControl::DefaultBlock();
        // Block bytes 0..1095 and 1228 to the end match the defaults, so a template writes only
        // inside the effect block.
        EXPECT_TRUE(std::equal(d.begin(), d.begin() + 1096, m.Block().begin()));
        EXPECT_TRUE(std::equal(d.begin() + 1228, d.end(), m.Block().begin() + 1228));
    }
    LUnitControl m;
    // Only indices 0..4 exist. Both refused calls leave the block byte for byte at its defaults.
    EXPECT_FALSE(m.LoadEffectPreset(5));
    EXPECT_FALSE(m.LoadEffectPreset(-1));
    EXPECT_EQ(m.Block(), LUnitControl::DefaultBlock());
}

TEST(EffectTemplates, SendsTheTemplateAndClearsEffectBypass)
{
    FakeMainServices main;
    LUnitControl m;
    // Bypass is set on echo band 1, reverb band 6 and input band 1. Loading the template must
    // clear the two effect-channel flags and leave the input one alone.
    m.SetPeq(7, 1, m.GetBand(7, 1), 1);
    m.SetPeq(8, 6, m.GetBand(8, 6), 1);
    m.SetPeq(0, 1, m.GetBand(0, 1), 1);
    main.sent.clear();
    main.suppressed = true;  // the template goes out all the same
    ASSERT_TRUE(m.LoadEffectPreset(4));
    EXPECT_EQ(m.GetEchoWords()[ECHO_TYPE], 1);
    EXPECT_EQ(m.GetBandBypass(7, 1), 0);
    EXPECT_EQ(m.GetBandBypass(8, 6), 0);
    EXPECT_EQ(m.GetBandBypass(0, 1), 1);
    // Ten band commands go out, echo bands 0..4 then reverb bands 0..4. Then come channel 7's
    // level (0x62) and limit (0x37), the echo commands, and the six reverb word commands. No
    // polarity command is sent.
    EXPECT_EQ(main.Codes(), (std::vector<std::uint8_t>{0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x62,
                                                       0x37, 0x44, 0x3B, 0x4A, 0x60, 0x61, 0x3C, 0x66, 0x65, 0x67}));
    // Unlike single setters, every template command is sent immediately and with append 1.
    for (const auto& s : main.sent) {
        EXPECT_TRUE(s.now);
        EXPECT_EQ(s.append, 1);
    }
    EXPECT_EQ(main.sent[1].payload, (BSTM{7, 1, 120, 0, 80, 0, 0, 0}));  // unmasked
    // Reverb band 0 carries the template record {120, 82, 10, 3}, its gain and freq as
    // little-endian words.
    EXPECT_EQ(main.sent[5].payload, (BSTM{8, 0, 120, 0, 82, 0, 10, 3}));
    // These are reverb words 7 and 8 of row 4 (50 and 100), sent as channel 7's level and limit.
    EXPECT_EQ(main.sent[10].payload, (BSTM{7, 50}));
    EXPECT_EQ(main.sent[11].payload, (BSTM{7, 100}));
    EXPECT_EQ(main.sent[12].payload, (BSTM{189, 0, 56, 0, 1, 0}));
    EXPECT_EQ(main.sent[14].payload, (BSTM{1}));
}

TEST(EffectTemplates, KeepTheReverbPolarityTheyDoNotSend)
{
    // Every row holds polarity 0; a unit with its reverb inverted stays
    // inverted, and so must the model that a later save writes out.
    FakeMainServices main;
    LUnitControl m;
    // Polarity for channel 8 is the reverb word RVB_POLARITY, block word 1222.
    m.SetPolarity(8, 1);
    main.sent.clear();
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(m.LoadEffectPreset(r));
        EXPECT_EQ(m.GetRvbWord(RVB_POLARITY), 1);
        EXPECT_EQ(m.GetPolarity(8), 1);
        // Image byte i is block byte i + 1, so image byte 1221 is the low byte of block word 1222.
        EXPECT_EQ(m.ToImage()[1222 - 1], 1);
    }
    // 0x36 is the polarity command code in the setter table. It never appears, however many
    // templates load.
    for (const auto& s : main.sent)
        EXPECT_NE(s.code, 0x36);
}

// --- Unit file ---------------------------------------------------------------------

TEST(UnitFile, EmptyUnit)
{
    // A model with no slots read back still builds a full-size file. The info bytes are zero and
    // every record is 1572 bytes of 100 followed by CR LF.
    LUnitControl m;
    const BSTM file = m.BuildUnitFile();
    ASSERT_EQ(file.size(), 26793u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 16), "*QUAVERTONEV010*");
    for (std::size_t i = 16; i < 35; ++i)
        EXPECT_EQ(file[i], 0);
    for (std::size_t r = 0; r < 17; ++r) {
        const std::size_t off = 35 + 1574 * r;
        for (std::size_t j = 0; j < 1572; ++j)
            ASSERT_EQ(file[off + j], 100) << r << "/" << j;
        EXPECT_EQ(file[off + 1572], 0x0D);
        EXPECT_EQ(file[off + 1573], 0x0A);
    }
}

// The memory of a slot as the unit returns it, whatever it holds: every
// byte a value of its own (chunk k's byte j is slot + k + j).
BSTM SlotMemory(int slot)
{
    // 31 chunks of 50 bytes and a last one of 21 make 1571 bytes. The cast wraps values at 256, so
    // for slot 2, chunk 1, byte 3 is 2 + 1 + 3 = 6.
    BSTM memory;
    for (int k = 0; k < 32; ++k)
        for (int j = 0; j < (k < 31 ? 50 : 21); ++j)
            memory.push_back(static_cast<std::uint8_t>(slot + k + j));
    return memory;
}

// The memory of a slot that holds what a unit may hold, much of it past
// the controls, and every byte the editor carries a value of its own: its
// parameter block and five bytes behind.
BSTM UnitSlotMemory(int slot)
{
    // Slots of odd and even number get different varied blocks (slot 2 gets 1, slot 17 gets 2).
    // Byte 0 is overwritten with the slot number, and five trailing bytes slot × 7 + i follow; for
    // slot 2 these are 14..18.
    BSTM memory = UnitMemoryBlock(1 + slot % 2);
    memory[0] = static_cast<std::uint8_t>(slot);
    for (std::uint8_t i = 0; i < 5; ++i)
        memory.push_back(static_cast<std::uint8_t>(slot * 7 + i));
    return memory;
}

// A unit with slots 2 and 17 stored, read back chunk by chunk.
LUnitControl UnitWithTwoSlots(BSTM (*memoryOf)(int) = UnitSlotMemory)
{
    LUnitControl m;
    BSTM flags(16, 0);
    // Only flag 1 is set. The info's first and last bytes (1 and 0x42) are distinct, so their file
    // positions 16 and 34 can be checked.
    flags[1] = 0xFF;
    m.SetPresetFlags(flags);
    BSTM info(19, 0);
    info[0] = 1;
    info[18] = 0x42;
    m.SetUnitInfo(info);
    for (int slot : {2, 17}) {
        const BSTM memory = memoryOf(slot);
        for (int k = 0; k < 32; ++k) {
            // Each chunk starts with its index k, followed by memory bytes 50k onward: 50 of them,
            // or 21 for the last chunk.
            BSTM chunk{static_cast<std::uint8_t>(k)};
            for (int j = 0; j < (k < 31 ? 50 : 21); ++j)
                chunk.push_back(memory[std::size_t(50 * k + j)]);
            m.ReadBackSlotChunk(slot, chunk);
        }
    }
    return m;
}

// The file holds every byte of the unit's memory, whatever it is; what a
// unit may hold, past the controls too, the reader takes back whole, and
// memory that holds what no unit may is refused at its first record.
TEST(UnitFile, StoredSlotsAndInformation)
{
    // Arbitrary bytes must still be written to the file unchanged, but only a unit's own values
    // may be read back.
    const struct {
        const char* what;
        BSTM (*memoryOf)(int);
        bool takenBack;
    } memories[] = {{"any bytes", SlotMemory, false}, {"a unit's own values", UnitSlotMemory, true}};
    for (const auto& c : memories) {
        SCOPED_TRACE(c.what);
        const LUnitControl m = UnitWithTwoSlots(c.memoryOf);
        const BSTM file = m.BuildUnitFile();
        ASSERT_EQ(file.size(), 26793u);
        EXPECT_EQ(file[16], 1);
        EXPECT_EQ(file[34], 0x42);
        for (int slot : {2, 17}) {
            // The record of slot s starts at 35 + 1574 × (s − 1): slot 2 at 1609, slot 17 at
            // 25219. Its byte 0 is the slot number and the next 1571 bytes are the memory.
            const std::size_t at = 35 + 1574 * std::size_t(slot - 1);
            EXPECT_EQ(file[at], slot);
            EXPECT_EQ(BSTM(file.begin() + std::ptrdiff_t(at + 1), file.begin() + std::ptrdiff_t(at + 1572)),
                      c.memoryOf(slot))
                << "slot " << slot;
        }
        EXPECT_EQ(file[35], 100);  // slot 1 not stored

        ContentFault why;
        const auto back = ReadUnitFile(file, &why);
        ASSERT_EQ(back.has_value(), c.takenBack) << why.field.Text();
        if (!back) {
            // Slot 2's record is the first stored one, so that is where the arbitrary bytes are
            // refused.
            EXPECT_EQ(why.kind, ContentFault::DAMAGED);
            EXPECT_EQ(why.record, 2);
            continue;
        }
        EXPECT_EQ(back->info, m.GetUnitInfo());
        // Records are indexed by slot − 1, so slot 2 is records[1] and slot 17 is records[16].
        EXPECT_EQ(back->records[1], m.GetSlotRecord(2));
        EXPECT_EQ(back->records[16], m.GetSlotRecord(17));
        // Of the 17 records read back, only those of the two stored slots are marked to send.
        for (std::size_t r = 0; r < 17; ++r)
            EXPECT_EQ(IsUnitRecordToSend(*back, r), r == 1 || r == 16) << r;
    }
}

TEST(UnitFile, SaveWritesTheFileAtomically)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const LUnitControl m = UnitWithTwoSlots();
    const QString path = dir.filePath(QStringLiteral("unit.unt"));
    ASSERT_TRUE(m.SaveUnitFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    EXPECT_EQ(BSTM(data.begin(), data.end()), m.BuildUnitFile());
    EXPECT_EQ(m.SaveUnitFile(dir.filePath(QStringLiteral("missing/unit.unt"))).fault, FileOutcome::NOT_FOUND);
}

TEST(UnitFile, ReaderAcceptsOnlyCompleteFilesWithTheMagic)
{
    const BSTM good = UnitWithTwoSlots().BuildUnitFile();
    struct Case {
        const char* what;
        std::size_t size;
        bool ok;
    } sizes[] = {{"full", 26793, true}, {"without the final line end", 26791, true},
                 {"one byte of the last record missing", 26790, false},
                 {"the old minimum", 25187, false}, {"header only", 35, false}, {"empty", 0, false}};
    for (const auto& c : sizes) {
        BSTM f = good;
        f.resize(c.size);
        EXPECT_EQ(ReadUnitFile(f).has_value(), c.ok) << c.what;
    }
    BSTM longer = good;
    // Extra bytes past 26793 do not stop the read.
    longer.resize(30000, 0x55);
    EXPECT_TRUE(ReadUnitFile(longer).has_value());

    BSTM lower = good;
    for (std::size_t i = 0; i < 16; ++i)
        lower[i] = static_cast<std::uint8_t>(std::tolower(lower[i]));
    EXPECT_FALSE(ReadUnitFile(lower).has_value());
}

TEST(UnitFile, ARecordToWriteWithAValueOutOfRangeRefusesTheWholeFile)
{
    const BSTM good = UnitWithTwoSlots().BuildUnitFile();
    // The record of slot 17 starts at 35 + 1574 × 16 = 25219.
    const std::size_t rec17 = 35 + 1574 * 16;
    // Record byte 2 + i is image byte i, block byte i + 1.
    const std::size_t fbt = BlockLayout::InputBase(1) + BlockLayout::IN_FBT + 1;
    BSTM damaged = good;
    // Writing 7, 0 stores the word 7 as input B's feedback suppression. The reader refuses the
    // whole file for it, naming record 17 and the field with its value.
    damaged[rec17 + fbt] = 7;
    damaged[rec17 + fbt + 1] = 0;
    ContentFault why;
    EXPECT_FALSE(ReadUnitFile(damaged, &why).has_value());
    EXPECT_EQ(why.kind, ContentFault::DAMAGED);
    EXPECT_EQ(why.record, 17);
    EXPECT_EQ(why.field.Text(), "input B feedback suppression 7");

    // Records that are not written back are carried as they are: an empty
    // one, one of erased memory, one of another slot.
    BSTM skipped = good;
    // Record 1 is all 100 except the out-of-range word. Record 2 has 0xFF as its first memory
    // byte. Record 3 claims slot 9. Because none is written back, the bad value is never checked.
    const std::size_t rec1 = 35, rec2 = 35 + 1574, rec3 = 35 + 1574 * 2;
    skipped[rec1 + fbt] = 7;  // all 100 but here
    skipped[rec2 + 1] = 0xFF;
    skipped[rec2 + fbt] = 7;
    skipped[rec3] = 9;
    skipped[rec3 + fbt] = 7;
    EXPECT_TRUE(ReadUnitFile(skipped, &why).has_value());
    // The same why was filled by the refused read above, so a successful read must reset its kind
    // to NONE.
    EXPECT_EQ(why.kind, ContentFault::NONE);

    BSTM unmarked = good;
    unmarked[0] = '#';
    EXPECT_FALSE(ReadUnitFile(unmarked, &why).has_value());
    EXPECT_EQ(why.kind, ContentFault::NOT_UNIT_FILE);
    unmarked.resize(100);
    // At 100 bytes the magic is still wrong, yet WRONG_SIZE is reported with the size. The size is
    // therefore judged before the magic.
    EXPECT_FALSE(ReadUnitFile(unmarked, &why).has_value());
    EXPECT_EQ(why.kind, ContentFault::WRONG_SIZE);
    EXPECT_EQ(why.size, 100u);
}

TEST(UnitFile, OnlyRecordsOfTheirOwnSlotAreWrittenBack)
{
    UnitFileContent file;
    for (std::size_t r = 0; r < 17; ++r)
        file.records[r].fill(0);
    // Record r goes to the unit only if byte 0 holds its own slot r + 1 and byte 1 is not 0xFF. An
    // all-100 record fails the first test, and record 2 fails the second.
    file.records[0][0] = 1;                  // slot 1: sent
    file.records[1].fill(100);               // empty record of the writer
    file.records[2][0] = 3;                  // slot 3, but erased memory
    file.records[2][1] = 0xFF;
    file.records[3][0] = 5;                  // another slot's number
    file.records[16][0] = 17;                // slot 17: sent
    // records 4..15 stay zero, as after a short file
    for (std::size_t r = 0; r < 17; ++r)
        EXPECT_EQ(IsUnitRecordToSend(file, r), r == 0 || r == 16) << r;
    // Index 17 lies past the 17 records and is never sent.
    EXPECT_FALSE(IsUnitRecordToSend(file, 17));
}

TEST(UnitFile, ChunksOfARecord)
{
    UnitFileRecord rec{};
    // Taking i mod 251 makes each byte show its own index in the first 251 bytes, so chunk 0
    // reading 1..50 places it at record bytes 1..50.
    for (std::size_t i = 0; i < rec.size(); ++i)
        rec[i] = static_cast<std::uint8_t>(i % 251);
    const auto c0 = UnitRecordChunk(rec, 0);
    ASSERT_EQ(c0.size(), 50u);
    EXPECT_EQ(c0.front(), 1);
    EXPECT_EQ(c0.back(), 50);
    const auto c30 = UnitRecordChunk(rec, 30);
    ASSERT_EQ(c30.size(), 50u);
    // The chunks point into rec itself. Chunk k starts at record byte 1 + 50k, and chunk 31 holds
    // only 16 bytes, 1551..1566.
    EXPECT_EQ(c30.data(), rec.data() + 1501);
    const auto c31 = UnitRecordChunk(rec, 31);
    ASSERT_EQ(c31.size(), 16u);
    EXPECT_EQ(c31.data(), rec.data() + 1551);
    EXPECT_TRUE(UnitRecordChunk(rec, 32).empty());
    EXPECT_TRUE(UnitRecordChunk(rec, -1).empty());
}

// --- Preset file --------------------------------------------------------------------

TEST(PresetFile, ImageAndLineEnd)
{
    FakeMainServices main;
    LUnitControl m;
    m.SetGain(0, 42);
    const std::string image = m.ToImage();
    // A preset file is the 1565-byte image plus CR LF. An image one byte short makes no file at
    // all.
    const BSTM file = MakePresetFile(image);
    ASSERT_EQ(file.size(), 1567u);
    EXPECT_EQ(BSTM(file.begin(), file.begin() + 1565), BSTM(image.begin(), image.end()));
    EXPECT_EQ(file[1565], 0x0D);
    EXPECT_EQ(file[1566], 0x0A);
    EXPECT_TRUE(MakePresetFile(image.substr(1)).empty());

    const auto back = ReadPresetFile(file);
    ASSERT_TRUE(back.has_value());
    LUnitControl loaded;
    ASSERT_TRUE(loaded.FromImage(*back));
    EXPECT_EQ(loaded.GetGain(0), 42);

    // Only exactly 1567 bytes are read. Both a single trailing byte (1566) and the bare image
    // (1565) are refused.
    for (std::size_t size : {1566u, 1568u, 0u, 1565u}) {
        BSTM f = file;
        f.resize(size);
        EXPECT_FALSE(ReadPresetFile(f).has_value()) << size;
    }
    // The line end is not checked.
    BSTM odd = file;
    odd[1566] = 'x';
    EXPECT_TRUE(ReadPresetFile(odd).has_value());
}

TEST(PresetFile, NameOfTheSavedFile)
{
    const struct {
        const char* chosen;
        const char* ext;
        const char* written;
    } cases[] = {
        {"/home/u/presets/hall", ".prs", "/home/u/presets/hall.prs"},
        {"/home/u/my.presets/hall.old", ".prs", "/home/u/my.presets/hall.prs"},
        {"live.set.old", ".prs", "live.prs"},
        {"/work.d/show.old.unt", ".unt", "/work.d/show.unt"},
        {"C:\\my.presets\\hall.old", ".prs", "C:\\my.presets\\hall.prs"},
    };
    // Everything from the first dot of the last path part is replaced by the extension, so
    // "live.set.old" becomes "live.prs". Dots in directory names stay, whether the separator is
    // '/' or '\\'.
    for (const auto& c : cases)
        EXPECT_EQ(WithFileExtension(QString::fromUtf8(c.chosen), QString::fromUtf8(c.ext)), QString::fromUtf8(c.written))
            << c.chosen;
}

}  // namespace
