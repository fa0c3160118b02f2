/*
 * Exercises LUnitControl's conversion between its parameter block and a 1565-byte image, and the
 * chunked read-back of a block from the unit. ToImage writes the block from byte 1 onward, with
 * bypassed bands flattened and one mute bit cleared in the image only. FromImage refuses a short
 * image, loads the rest, clears bypass, keeps the reserved words, and sends every value through
 * the main services in a fixed order between a mute on and a mute off. The read-back calls collect
 * 32 numbered chunks and load only when a transfer that began at chunk 0 has all of them.
 */
#include "FakeMainServices.h"

#include "link/Lunitcontrol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

BSTM ToBytes(const std::string& s)
{
    return BSTM(s.begin(), s.end());
}

TEST(ToImage, DefaultModel)
{
    LUnitControl m;
    const std::string image = m.ToImage();
    ASSERT_EQ(image.size(), 1565u);
    EXPECT_EQ(image[0], 'K');
    EXPECT_EQ(image[1564], 0);
    // The image is the block without its byte 0, so block offset n sits at image index n - 1.
    EXPECT_EQ(ToBytes(image), BSTM(m.Block().begin() + 1, m.Block().end()));
}

TEST(ToImage, BypassedBandsAreWrittenFlatInBothLayouts)
{
    FakeMainServices main;
    LUnitControl m;
    m.SetPeq(0, 3, {150, 200, 30, 2}, 1);
    m.SetPeq(8, 1, {130, 210, 31, 1}, 1);
    m.SetHiMode(2);
    m.SetPeq(6, 2, {140, 220, 32, 2}, 1);
    const BSTM image = ToBytes(m.ToImage());
    // Returns the six image bytes at block offsets o to o + 5, shifted by one because the image
    // leaves out block byte 0.
    auto record = [&](std::size_t blockOffset) {
        return BSTM(image.begin() + static_cast<std::ptrdiff_t>(blockOffset - 1),
                    image.begin() + static_cast<std::ptrdiff_t>(blockOffset + 5));
    };
    // A bypassed band is written with its first word set to 120, while its second and third words
    // keep their values.
    EXPECT_EQ(record(8 + 18), (BSTM{0x78, 0x00, 0xC8, 0x00, 0x1E, 0x00}));
    EXPECT_EQ(record(1162 + 6), (BSTM{0x78, 0x00, 210, 0x00, 31, 0x00}));
    // Band (6, 2) was set after SetHiMode(2), and its flattened record appears at this offset.
    EXPECT_EQ(record(1228 + 3 * 80 + 12), (BSTM{0x78, 0x00, 220, 0x00, 32, 0x00}));
    // Layout A's record of the same band is not bypassed.
    EXPECT_EQ(record(704 + 3 * 98 + 12), (BSTM{120, 0, 118, 0, 25, 0}));
    // The model keeps its records.
    EXPECT_EQ(m.GetBand(6, 2), (LBandParam{140, 220, 32, 2}));
}

TEST(ToImage, ClearsAllMuteInTheImageOnly)
{
    FakeMainServices main;
    LUnitControl m;
    m.SetMute(13, 1);
    m.SetMute(4, 1);
    const std::string image = m.ToImage();
    // The image byte reads 0x10 where the model's word is 0x11: only the bit added by SetMute(13,
    // 1) is cleared, and the model keeps it.
    EXPECT_EQ(static_cast<std::uint8_t>(image[1547]), 0x10);
    EXPECT_EQ(m.GetMute(13), 1);
    EXPECT_EQ(m.GetMuteWord(), 0x11);
}

TEST(FromImage, RoundTripClearsBypassAndKeepsReservedWords)
{
    FakeMainServices main;
    LUnitControl source;
    source.SetPeq(0, 3, {150, 200, 30, 2}, 1);
    source.SetGain(2, 0x0155);
    source.SetDelay(4, 240);
    source.SetHiMode(2);
    source.SetBal(5, 3, 44);
    const BSTM image = ToBytes(source.ToImage());

    LUnitControl target;
    target.SetPeq(1, 0, {1, 2, 3, 1}, 1);
    EXPECT_TRUE(target.FromImage(image));
    // The image held band (0, 3) flattened, so the band comes back with first word 120 and bypass
    // 0.
    EXPECT_EQ(target.GetBand(0, 3), (LBandParam{120, 200, 30, 0}));
    EXPECT_EQ(target.GetBandBypass(0, 3), 0);
    // FromImage also clears bypass on bands that were bypassed only in the target before loading.
    EXPECT_EQ(target.GetBandBypass(1, 0), 0);
    EXPECT_EQ(target.GetGain(2), 0x0155);
    EXPECT_EQ(target.GetDelay(4), 240);
    EXPECT_FALSE(target.IsLayoutA());
    EXPECT_EQ(target.GetBal(5, 3), 44);
    EXPECT_EQ(target.GetMute(13), 0);
    // Block byte 0 is not part of the image, so it keeps the fresh model's 0.
    EXPECT_EQ(target.Block()[0], 0);

    // The three reserved mode words are not taken from the image.
    BSTM odd = image;
    // Image bytes 1559 and 1564 are block bytes 1560 and 1565, which the loaded block keeps at
    // zero.
    odd[1559] = 0xAB;
    odd[1564] = 0xCD;
    LUnitControl other;
    ASSERT_TRUE(other.FromImage(odd));
    EXPECT_EQ(other.Block()[1560], 0);
    EXPECT_EQ(other.Block()[1565], 0);
}

TEST(FromImage, ShortImageChangesAndSendsNothing)
{
    FakeMainServices main;
    LUnitControl m;
    // Bypassing band (0, 0) sets state that a load would clear, so the check below shows that the
    // refused loads changed nothing.
    m.SetPeq(0, 0, m.GetBand(0, 0), 1);
    main.sent.clear();
    const ParamBlock before = m.Block();
    BSTM image = ToBytes(LUnitControl().ToImage());
    // The image is one byte short and has a wrong first byte.
    image.resize(1564);
    image[0] = 'Z';
    EXPECT_FALSE(m.FromImage(image));
    EXPECT_FALSE(m.FromImage({}));
    EXPECT_EQ(m.Block(), before);
    EXPECT_EQ(m.GetBandBypass(0, 0), 1);
    EXPECT_TRUE(main.sent.empty());
}

std::vector<std::uint8_t> Repeat(std::uint8_t code, int n)
{
    return std::vector<std::uint8_t>(static_cast<std::size_t>(n), code);
}

// The unit takes the image in this order and no other.
std::vector<std::uint8_t> ExpectedImageCodes()
{
    std::vector<std::uint8_t> c;
    auto add = [&](const std::vector<std::uint8_t>& v) { c.insert(c.end(), v.begin(), v.end()); };
    // A mute (0x35) and the preset name (0x26) open the sequence.
    add({0x35, 0x26});
    // There are three input groups: 21 PEQ bands for the first two and 11 for the third. Each
    // group then sends high-pass, auto-mute, two crossover commands, an exciter (BBE, 0x69, for
    // the third), gain, limit, polarity and FBT. The third group adds input select and two
    // pre-gains.
    for (int in = 0; in < 3; ++in) {
        add(Repeat(0x33, in < 2 ? 21 : 11));
        add({0x32, 0x43, 0x6F, 0x6F, in < 2 ? std::uint8_t{0x6B} : std::uint8_t{0x69}, 0x34, 0x37, 0x36, 0x63});
        if (in == 2)
            add({0x2B, 0x68, 0x68});
    }
    // 0x45 appears three times, and the test below reads their payloads as 1, 2 and 2.
    add({0x45});
    // Channels 3 to 6: channel 5 has 6 PEQ bands plus high-pass and low-pass, and the others have
    // 10 bands. Each channel has four balance values, comp, polarity and one or two delays, and
    // channel 5 adds AGC.
    for (int ch = 3; ch <= 6; ++ch) {
        add(Repeat(0x33, ch == 5 ? 6 : 10));
        if (ch == 5)
            add({0x32, 0x31});
        add(Repeat(0x3F, 4));
        add({0x30, 0x36});
        add(ch == 3 || ch == 6 ? std::vector<std::uint8_t>{0x38, 0x38} : std::vector<std::uint8_t>{0x38});
        if (ch == 5)
            add({0x3D});
    }
    // Eight PEQ bands, the echo settings (ECHO2, ECHO and 0x4A), eight more bands, then the reverb
    // values, a polarity, volume percent and limit.
    add(Repeat(0x33, 8));
    add({0x44, 0x3B, 0x4A});
    add(Repeat(0x33, 8));
    add({0x60, 0x61, 0x3C, 0x66, 0x36, 0x65, 0x67, 0x62, 0x37});
    add({0x45});
    // The second pass over channels 3 to 6 repeats the bands and balance without comp, polarity or
    // delay.
    for (int ch = 3; ch <= 6; ++ch) {
        add(Repeat(0x33, ch == 5 ? 6 : 10));
        if (ch == 5)
            add({0x32, 0x31});
        add(Repeat(0x3F, 4));
    }
    // Five mutes, then 0x45, 0x46, 0x47, volume percent, limit and the closing mute.
    add(Repeat(0x35, 5));
    add({0x45, 0x46, 0x47, 0x62, 0x37});
    add({0x35});
    return c;
}

TEST(FromImage, SendsEveryValueInTheUnitsOrder)
{
    LUnitControl source;
    {
        // This fake is gone before main exists, so main records only what FromImage sends.
        FakeMainServices setup;
        source.SetDelay(4, 240);
        source.SetAgc(3);
        source.SetMute(5, 1);
        source.SetHiMode(2);
    }
    const BSTM image = ToBytes(source.ToImage());

    FakeMainServices main;
    main.unitAddress = 1;
    LUnitControl m;
    ASSERT_TRUE(m.FromImage(image));
    ASSERT_EQ(main.Codes(), ExpectedImageCodes());

    const auto& s = main.sent;
    // Every send goes through SendNow with mode 1. append is 0 only on the opening and closing
    // mute and 1 between them.
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_TRUE(s[i].now) << i;
        EXPECT_EQ(s[i].mode, 1) << i;
        const bool edgeMute = i == 0 || i + 1 == s.size();
        EXPECT_EQ(s[i].append, edgeMute ? 0 : 1) << i;
    }
    // The opening mute sets channel 13 and the closing one clears it.
    EXPECT_EQ(s.front().payload, (BSTM{13, 1}));
    EXPECT_EQ(s.back().payload, (BSTM{13, 0}));
    // The name command carries 14 bytes: the seven name characters followed by seven value bytes.
    EXPECT_EQ(s[1].payload, (BSTM{'K', 'T', 'V', '1', ' ', ' ', ' ', 120, 0, 18, 0, 40, 0, 120}));

    // Payloads picked out by their codes.
    std::vector<BSTM> xover, delays, modes, mutes, agc;
    for (const auto& c : s) {
        if (c.code == 0x6F)
            xover.push_back(c.payload);
        if (c.code == 0x38)
            delays.push_back(c.payload);
        if (c.code == 0x45)
            modes.push_back(c.payload);
        if (c.code == 0x35)
            mutes.push_back(c.payload);
        if (c.code == 0x3D)
            agc.push_back(c.payload);
    }
    ASSERT_EQ(xover.size(), 6u);
    EXPECT_EQ(xover[0], (BSTM{0, 3, 88, 0, 2}));
    EXPECT_EQ(xover[1], (BSTM{0, 1, 252, 0, 3}));
    EXPECT_EQ(xover[2][4], 2);
    EXPECT_EQ(xover[3][4], 3);
    EXPECT_EQ(xover[4], (BSTM{2, 10, 57, 0, 4}));
    EXPECT_EQ(xover[5], (BSTM{2, 14, 242, 0, 1}));
    // Each delay payload is a channel followed by a low-byte-first word, so SetDelay(4, 240) shows
    // as {4, 240, 0} among zeros.
    EXPECT_EQ(delays, (std::vector<BSTM>{{9, 0, 0}, {10, 0, 0}, {4, 240, 0}, {5, 0, 0}, {11, 0, 0}, {12, 0, 0}}));
    EXPECT_EQ(modes, (std::vector<BSTM>{{1}, {2}, {2}}));
    EXPECT_EQ(agc, (std::vector<BSTM>{{3}}));
    // Between the bracketing mutes, the five mute values go out for channel 13, then channels 3 to
    // 6. SetMute(5, 1) appears as 0x20.
    EXPECT_EQ(mutes, (std::vector<BSTM>{{13, 1}, {13, 0}, {3, 0}, {4, 0}, {5, 0x20}, {6, 0}, {13, 0}}));
}

TEST(FromImage, SuppressedSendingSkipsOnlyTheMuteSetters)
{
    FakeMainServices main;
    main.suppressed = true;
    LUnitControl m;
    ASSERT_TRUE(m.FromImage(ToBytes(m.ToImage())));
    // With sending suppressed, only the bracketing mutes are skipped, and every value is still
    // sent.
    std::vector<std::uint8_t> expected = ExpectedImageCodes();
    expected.erase(expected.begin());
    expected.pop_back();
    EXPECT_EQ(main.Codes(), expected);
}

// --- Read-back ------------------------------------------------------------------

// The 32 chunks of a block as the unit sends them: 50 bytes each, 16 in the last.
std::vector<BSTM> Chunks(const ParamBlock& block)
{
    std::vector<BSTM> chunks;
    for (int k = 0; k < 32; ++k) {
        // Byte 0 of each chunk is its number, and the rest is that chunk's slice of the block.
        BSTM c{static_cast<std::uint8_t>(k)};
        const std::size_t from = 50 * static_cast<std::size_t>(k);
        const std::size_t to = std::min(from + 50, block.size());
        c.insert(c.end(), block.begin() + static_cast<std::ptrdiff_t>(from), block.begin() + static_cast<std::ptrdiff_t>(to));
        chunks.push_back(c);
    }
    return chunks;
}

ParamBlock ChangedBlock()
{
    LUnitControl m;
    m.SetGain(0, 0x0123);
    m.SetRvbTime(77);
    m.SetLimit(0, 55);
    m.SetKeyShift(9);
    ParamBlock b = m.Block();
    b[0] = 0x99;     // block byte 0 stays the model's
    b[1562] = 0x77;  // and so do the last two reserved words
    return b;
}

TEST(ReadBackChunk, LoadsAfterTheLastChunk)
{
    FakeMainServices main;
    LUnitControl m;
    const ParamBlock before = m.Block();
    const auto chunks = Chunks(ChangedBlock());
    main.sent.clear();
    for (int k = 0; k < 31; ++k) {
        // Chunks 0 to 30 are stored but leave the block unchanged until the last one arrives.
        EXPECT_FALSE(m.ReadBackChunk(chunks[static_cast<std::size_t>(k)]));
        EXPECT_EQ(m.Block(), before) << k;
    }
    BSTM last = chunks[31];
    last.resize(1 + 12);  // enough for block byte 1561
    // The short final chunk completes the load, which sends nothing and leaves block byte 0 and
    // the reserved word at 1562 at the model's values.
    EXPECT_TRUE(m.ReadBackChunk(last));
    EXPECT_EQ(m.GetGain(0), 0x0123);
    EXPECT_EQ(m.GetRvbWord(RVB_TIME), 77);
    EXPECT_EQ(m.GetLimit(0), 55);
    EXPECT_EQ(m.GetKeyShift(), 9);
    EXPECT_EQ(m.Block()[0], 0);
    EXPECT_EQ(m.Block()[1562], 0);
    EXPECT_TRUE(main.sent.empty());
}

TEST(ReadBackChunk, DropsChunksOutsideTheBuffer)
{
    LUnitControl m;
    const ParamBlock before = m.Block();
    auto chunks = Chunks(ChangedBlock());
    // An empty chunk carries no number and is refused.
    EXPECT_FALSE(m.ReadBackChunk({}));
    for (std::size_t k = 0; k < 31; ++k)
        m.ReadBackChunk(chunks[k]);
    // Chunk numbers 32 and 255 are refused.
    EXPECT_FALSE(m.ReadBackChunk(BSTM{32, 1, 2}));
    EXPECT_FALSE(m.ReadBackChunk(BSTM{255}));
    BSTM big = chunks[31];
    big.resize(52, 0xEE);  // 51 data bytes
    // More than 50 data bytes is refused even in the last chunk, and none of these refusals
    // touches the block.
    EXPECT_FALSE(m.ReadBackChunk(big));
    EXPECT_EQ(m.Block(), before);
    EXPECT_TRUE(m.ReadBackChunk(chunks[31]));
}

TEST(ReadBackChunk, NeedsEveryChunkOfTheRunningTransfer)
{
    LUnitControl m;
    const ParamBlock before = m.Block();
    auto chunks = Chunks(ChangedBlock());
    // A transfer with a chunk missing does not load on chunk 31.
    for (std::size_t k = 0; k < 32; ++k) {
        // Chunk 17 is left out, so the run through chunk 31 must not load.
        if (k != 17) {
            EXPECT_FALSE(m.ReadBackChunk(chunks[k]));
        }
    }
    EXPECT_EQ(m.Block(), before);
    // Chunks that arrive without a chunk 0 belong to no transfer.
    LUnitControl fresh;
    for (std::size_t k = 1; k < 32; ++k)
        EXPECT_FALSE(fresh.ReadBackChunk(chunks[k]));
    // Chunk 0 starts a new transfer with a cleared buffer: a short chunk
    // leaves zeros, not what an aborted transfer left behind.
    BSTM stale{5};
    stale.resize(51, 0xEE);
    m.ReadBackChunk(chunks[0]);
    m.ReadBackChunk(stale);
    BSTM shortChunk{5, 0xAB};
    bool loaded = false;
    for (std::size_t k = 0; k < 32; ++k)
        loaded = m.ReadBackChunk(k == 5 ? shortChunk : chunks[k]);
    EXPECT_TRUE(loaded);
    // Block offset 250 is the first data byte of chunk 5. The next 49 bytes are zero because the
    // short chunk carried only one byte.
    EXPECT_EQ(m.Block()[250], 0xAB);
    for (std::size_t p = 251; p < 300; ++p)
        EXPECT_EQ(m.Block()[p], 0) << p;
}

TEST(ReadBackChunk, SlotTransfersKeepTheirOwnRecords)
{
    LUnitControl m;
    const ParamBlock block = ChangedBlock();
    auto chunks = Chunks(block);
    EXPECT_FALSE(m.ReadBackSlotChunk(0, chunks[0]));
    // Slots 0 and 18 are refused here, while slot 17 below is accepted.
    EXPECT_FALSE(m.ReadBackSlotChunk(18, chunks[0]));
    bool loaded = false;
    for (std::size_t k = 0; k < 32; ++k) {
        loaded = m.ReadBackSlotChunk(17, chunks[k]);
        if (k == 10) {  // a parameter chunk in between belongs to no transfer
            // A parameter chunk is refused while a slot transfer is running, and the slot transfer
            // still completes.
            EXPECT_FALSE(m.ReadBackChunk(chunks[11]));
        }
    }
    EXPECT_TRUE(loaded);
    const SlotRecord& rec = m.GetSlotRecord(17);
    // The slot record starts with its slot number and holds the block one byte further on, with
    // zeros after it.
    EXPECT_EQ(rec[0], 17);
    for (std::size_t p = 0; p < block.size(); ++p)
        ASSERT_EQ(rec[p + 1], block[p]) << p;
    for (std::size_t p = block.size() + 1; p < rec.size(); ++p)
        EXPECT_EQ(rec[p], 0);
    EXPECT_EQ(m.Block(), LUnitControl().Block());  // the model is untouched
    EXPECT_EQ(m.GetSlotRecord(18)[0], 0);
}

}  // namespace

TEST(ReadBackChunk, TellsARefusedChunkFromAStoredOne)
{
    using Take = LUnitControl::ChunkTake;
    LUnitControl m;
    const auto chunks = Chunks(ChangedBlock());
    BSTM oversize = chunks[0];
    oversize.push_back(0);
    // A refused chunk 0 leaves a transfer that was running as it was.
    EXPECT_EQ(m.TakeReadBackChunk(chunks[0]), Take::Stored);
    // An oversize chunk or an out-of-range number is Refused. The Stored results that follow show
    // that the transfer begun by chunk 0 keeps running.
    EXPECT_EQ(m.TakeReadBackChunk(oversize), Take::Refused);
    EXPECT_EQ(m.TakeReadBackChunk(BSTM{32, 1}), Take::Refused);
    // A slot chunk that is not a chunk 0 is refused while the parameter transfer runs.
    EXPECT_EQ(m.TakeSlotChunk(3, chunks[1]), Take::Refused) << "another transfer's chunk";
    for (std::size_t k = 1; k < 31; ++k)
        EXPECT_EQ(m.TakeReadBackChunk(chunks[k]), Take::Stored) << k;
    EXPECT_EQ(m.TakeReadBackChunk(chunks[31]), Take::Complete);
    // After the parameter transfer completes, slot 18 is still refused, and slot 17's chunk 0
    // starts a new transfer.
    EXPECT_EQ(m.TakeSlotChunk(18, chunks[0]), Take::Refused);
    EXPECT_EQ(m.TakeSlotChunk(17, chunks[0]), Take::Stored);
}
