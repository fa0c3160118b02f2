// The simulated unit's answers and memory, fed frame by frame in-process.

#include "LinkTestSupport.h"

#include "tools/unit-sim/UnitSim.h"

#include <gtest/gtest.h>

namespace {

// The replies to one request, reassembled from the output portions.
std::vector<LCmd> Ask(UnitSim& sim, std::uint8_t code, const BSTM& payload = {}, std::uint8_t address = 1)
{
    // Every output portion is joined in order and their delays are ignored. The assembler then
    // rebuilds whole frames, and bytes that form no frame, such as garbage, are dropped.
    BSTM bytes;
    for (const auto& o : sim.Feed(Frame(address, code, payload)))
        bytes.insert(bytes.end(), o.bytes.begin(), o.bytes.end());
    LinkFrameAssembler a;
    std::vector<BSTM> frames;
    for (std::uint8_t b : bytes)
        a.Push(b, frames);
    std::vector<LCmd> out;
    for (const auto& f : frames)
        out.emplace_back(f, 1);
    return out;
}

// Expects exactly one reply. When there is none, a default LCmd is returned, so the test records
// the failure and goes on.
LCmd AskOne(UnitSim& sim, std::uint8_t code, const BSTM& payload = {})
{
    auto r = Ask(sim, code, payload);
    EXPECT_EQ(r.size(), 1u) << "code " << int(code);
    return r.empty() ? LCmd() : r.front();
}

} // namespace

TEST(UnitSim, AnswersTheConnectionSequence)
{
    UnitSim sim;
    const LCmd probe = AskOne(sim, 0x10);
    EXPECT_EQ(probe.GetCode(), 0x10);
    EXPECT_EQ(probe.GetAddress(), 1);
    const LCmd id = AskOne(sim, 0x13);
    const std::string text(id.GetPayload().begin(), id.GetPayload().end());
    EXPECT_EQ(text.substr(0, 15), "QUAVERTONE V010");
    const LCmd lock = AskOne(sim, 0x2C);
    ASSERT_GE(lock.GetPayload().size(), 6u);
    // Byte 5 of the lock reply is 0 while the panel is unlocked. The next test shows it is 1 when
    // locked.
    EXPECT_EQ(lock.GetPayload()[5], 0);
    for (std::uint8_t code : {0x0F, 0x12, 0x11})
        EXPECT_EQ(AskOne(sim, code).GetCode(), code) << "echo of " << int(code);
    // Parameter commands are answered with code 0x01 rather than an echo.
    EXPECT_EQ(AskOne(sim, 0x34, {0, 10, 0}).GetCode(), 0x01) << "parameter commands are acknowledged";
    EXPECT_TRUE(Ask(sim, 0x04).empty()) << "a restarting unit says nothing";
    EXPECT_TRUE(Ask(sim, 0x11, {}, 0xFF).empty()) << "broadcasts get no answer";
    EXPECT_TRUE(Ask(sim, 0x10, {}, 2).empty()) << "another unit's frame";
    // Only the probe addressed to this unit is counted. The frame for address 2 is not recorded.
    EXPECT_EQ(sim.ReceivedCount(0x10), 1u);
}

TEST(UnitSim, PanelLockChecksThePassword)
{
    UnitSim sim;
    sim.SetLock("1234", true);
    EXPECT_EQ(AskOne(sim, 0x2C).GetPayload()[5], 1);
    struct Step {
        std::uint8_t code;
        BSTM payload;
        BSTM reply;
        bool lockedAfter;
    };
    // A wrong password or a short one fails with {0, 0}, and the right one unlocks with {0, 1}. A
    // 0x2F with new digits locks again. After that the old password fails and the new one unlocks.
    const Step steps[] = {
        {0x2D, {0, '9', '9', '9', '9'}, {0, 0}, true},
        {0x2D, {0, '1', '2', '3'}, {0, 0}, true},
        {0x2D, {0, '1', '2', '3', '4'}, {0, 1}, false},
        {0x2F, {'8', '0', '6', '9'}, {}, true},
        {0x2D, {0, '1', '2', '3', '4'}, {0, 0}, true},
        {0x2D, {0, '8', '0', '6', '9'}, {0, 1}, false},
    };
    for (const auto& s : steps) {
        const LCmd r = AskOne(sim, s.code, s.payload);
        EXPECT_EQ(r.GetPayload(), s.reply);
        EXPECT_EQ(sim.Locked(), s.lockedAfter);
    }
}

TEST(UnitSim, StoresRecallsAndReadsPresets)
{
    UnitSim sim;
    const BSTM name = {'V', 'O', 'C', 'A', 'L', 'S', ' ', 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(AskOne(sim, 0x26, name).GetCode(), 0x01);
    // Preset number 3 is slot index 2, so a preset number n maps to slot n - 1.
    EXPECT_EQ(AskOne(sim, 0x21, {3}).GetCode(), 0x01);
    EXPECT_TRUE(sim.SlotUsed(2));
    const LCmd flags = AskOne(sim, 0x22);
    ASSERT_EQ(flags.GetPayload().size(), 16u);
    // The flags hold one byte per slot: 0xFF for used and 0x00 for empty.
    EXPECT_EQ(flags.GetPayload()[2], 0xFF);
    EXPECT_EQ(flags.GetPayload()[3], 0x00);
    const LCmd info = AskOne(sim, 0x29, {2});
    // The info reply is the slot index followed by the 7 name characters. An empty slot gives
    // zeros.
    EXPECT_EQ(info.GetPayload(), (BSTM{2, 'V', 'O', 'C', 'A', 'L', 'S', ' '}));
    EXPECT_EQ(AskOne(sim, 0x29, {5}).GetPayload(), (BSTM{5, 0, 0, 0, 0, 0, 0, 0}));
    // There are 16 slots, indexes 0 to 15, so index 16 gets no answer.
    EXPECT_TRUE(Ask(sim, 0x29, {16}).empty());

    AskOne(sim, 0x26, {'O', 'T', 'H', 'E', 'R', ' ', ' ', 0, 0, 0, 0, 0, 0, 0});
    // Recalling slot 2 replaces the working block. The OTHER name stored just before is
    // overwritten, and chunk 0 shows VOCALS again.
    EXPECT_EQ(AskOne(sim, 0x20, {3}).GetCode(), 0x01) << "preset number 3 is U03, slot index 2";
    EXPECT_EQ(AskOne(sim, 0x14).GetPayload(), BSTM{3});
    const LCmd chunk0 = AskOne(sim, 0x27, {0});
    EXPECT_EQ(chunk0.GetCode(), 0x24);
    // A chunk's payload is its number followed by 50 block bytes, so block byte 1 sits at payload
    // offset 2.
    ASSERT_EQ(chunk0.GetPayload().size(), 51u);
    EXPECT_EQ(BSTM(chunk0.GetPayload().begin() + 2, chunk0.GetPayload().begin() + 9),
              (BSTM{'V', 'O', 'C', 'A', 'L', 'S', ' '}));
    const LCmd chunk31 = AskOne(sim, 0x27, {31});
    // Chunk 31 starts at 31 × 50 = 1550. Only 16 block bytes remain, which gives a payload of 16 +
    // 1 = 17 and a block of 1566 bytes.
    EXPECT_EQ(chunk31.GetPayload().size(), 17u) << "block bytes 1550 to 1565";
}

TEST(UnitSim, KeepsUnitMemoryForUploadAndDownload)
{
    UnitSim sim;
    // The write's first two bytes are the address, low byte first. The count of 3 is followed by
    // that many data bytes.
    EXPECT_EQ(AskOne(sim, 0x1A, {0, 0, 3, 0xAA, 0xBB, 0xCC}).GetCode(), 0x01);
    const LCmd eeprom = AskOne(sim, 0x19, {0, 0, 19});
    ASSERT_EQ(eeprom.GetPayload().size(), 19u);
    EXPECT_EQ(BSTM(eeprom.GetPayload().begin(), eeprom.GetPayload().begin() + 3), (BSTM{0xAA, 0xBB, 0xCC}));
    // The 19 bytes read from address 0 are exactly the simulator's unit info.
    EXPECT_EQ(sim.UnitInfo(), eeprom.GetPayload());

    BSTM data(50);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(200 + i);
    BSTM write = {1, 4};
    write.insert(write.end(), data.begin(), data.end());
    EXPECT_EQ(AskOne(sim, 0x25, write).GetPayload(), BSTM{1});
    EXPECT_TRUE(sim.SlotUsed(4));
    EXPECT_EQ(AskOne(sim, 0x24, {5}).GetCode(), 0x01);
    const LCmd read = AskOne(sim, 0x28, {1});
    EXPECT_EQ(read.GetCode(), 0x28);
    ASSERT_EQ(read.GetPayload().size(), 51u);
    // The 50 bytes written come back after the one leading byte of the 51-byte reply.
    EXPECT_EQ(BSTM(read.GetPayload().begin() + 1, read.GetPayload().end()), data);

    // 0x23 empties every slot and resets the working block to its default.
    EXPECT_EQ(AskOne(sim, 0x23).GetCode(), 0x01);
    EXPECT_FALSE(sim.SlotUsed(4));
    EXPECT_EQ(sim.Block(), UnitSim::DefaultBlock());
}

// A read's count is one byte, but a frame holds at most 254 payload bytes:
// the unit answers with the bytes that fit, from the address asked.
TEST(UnitSim, AReadOfMoreThanAFrameHoldsAnswersWhatFits)
{
    UnitSim sim;
    // Marks on the first byte asked and on the last one that fits.
    EXPECT_EQ(AskOne(sim, 0x1A, {2, 0, 1, 0xA5}).GetCode(), 0x01);
    EXPECT_EQ(AskOne(sim, 0x1A, {255, 0, 1, 0x5A}).GetCode(), 0x01);
    for (const int count : {254, 255}) {
        SCOPED_TRACE(count);
        // A count of 254 and a count of 255 both give 254 bytes, from the first byte asked to the
        // one at 255.
        const LCmd read = AskOne(sim, 0x19, {2, 0, static_cast<std::uint8_t>(count)});
        EXPECT_EQ(read.GetCode(), 0x19);
        ASSERT_EQ(read.GetPayload().size(), 254u);
        EXPECT_EQ(read.GetPayload().front(), 0xA5);
        EXPECT_EQ(read.GetPayload().back(), 0x5A);
    }
    // Far past the end of the memory, as line noise may ask.
    EXPECT_EQ(AskOne(sim, 0x19, {0x00, 0xC6, 0xFF}).GetPayload(), BSTM(254, 0xFF));
}

TEST(UnitSim, LevelReplyAndIndicatorReplies)
{
    UnitSim sim;
    sim.SetIndicators(0x05, 0x02);
    auto first = Ask(sim, 0x40);
    ASSERT_EQ(first.size(), 3u) << "lights are reported when they change";
    EXPECT_EQ(first[0].GetCode(), 0x40);
    ASSERT_EQ(first[0].GetPayload().size(), 40u);
    // The last of the 40 level bytes mirrors the first indicator value.
    EXPECT_EQ(first[0].GetPayload()[39], 0x05);
    EXPECT_EQ(first[1].GetCode(), 0x41);
    EXPECT_EQ(first[1].GetPayload(), BSTM{0x05});
    EXPECT_EQ(first[2].GetCode(), 0x42);
    EXPECT_EQ(first[2].GetPayload(), BSTM{0x02});
    // With the indicators unchanged, only the level reply is sent.
    EXPECT_EQ(Ask(sim, 0x40).size(), 1u);
    sim.SetIndicators(0x05, 0x04);
    EXPECT_EQ(Ask(sim, 0x40).size(), 3u);
}

TEST(UnitSim, FaultSettingsShapeTheOutput)
{
    const BSTM probeReply = {0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x11};
    {
        UnitSim sim;
        sim.SetSilent(true);
        EXPECT_TRUE(sim.Feed(Frame(1, 0x10)).empty());
        // A silent unit still records the request it took.
        EXPECT_EQ(sim.ReceivedCount(0x10), 1u);
    }
    {
        UnitSim sim;
        sim.SetReplyDelay(70);
        const auto out = sim.Feed(Frame(1, 0x10));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].delayMs, 70);
        EXPECT_EQ(out[0].bytes, probeReply);
    }
    {
        UnitSim sim;
        sim.SetSplitReplies(true, 40);
        const auto out = sim.Feed(Frame(1, 0x10));
        ASSERT_EQ(out.size(), 2u);
        // The two portions go out in rising delay, and together their bytes form exactly one whole
        // reply.
        EXPECT_LT(out[0].delayMs, out[1].delayMs);
        BSTM joined = out[0].bytes;
        joined.insert(joined.end(), out[1].bytes.begin(), out[1].bytes.end());
        EXPECT_EQ(joined, probeReply);
    }
    {
        UnitSim sim;
        sim.SetGarbage(true);
        // Garbage comes as a separate portion. The assembler skips it and still finds exactly the
        // one reply.
        EXPECT_EQ(Ask(sim, 0x10).size(), 1u) << "a sound receiver finds the reply";
        EXPECT_EQ(sim.Feed(Frame(1, 0x10)).size(), 2u);
    }
    {
        UnitSim sim;
        sim.SetReplyAddress(2);
        EXPECT_EQ(AskOne(sim, 0x10).GetAddress(), 2);
    }
    {
        // The answers to one code are kept back after the first, until released.
        UnitSim sim;
        int woken = 0;
        sim.SetReleaseWake([&] { ++woken; });
        sim.HoldAnswers(0x10, 1);
        EXPECT_EQ(sim.Feed(Frame(1, 0x10)).size(), 1u);
        EXPECT_TRUE(sim.Feed(Frame(1, 0x10)).empty());
        EXPECT_EQ(sim.Feed(Frame(1, 0x13)).size(), 1u) << "other requests are answered";
        EXPECT_EQ(sim.ReceivedCount(0x10), 2u);
        // Stopping the hold lets later answers through, but it does not release those already kept
        // back.
        sim.HoldAnswers(-1);
        EXPECT_TRUE(sim.TakeReleased().empty()) << "only a release lets them go";
        EXPECT_EQ(woken, 0);
        sim.ReleaseAnswers();
        // ReleaseAnswers calls the wake callback once. TakeReleased then hands over the held
        // answers and empties the store.
        EXPECT_EQ(woken, 1);
        const auto out = sim.TakeReleased();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].bytes, probeReply);
        EXPECT_TRUE(sim.TakeReleased().empty());
        EXPECT_EQ(sim.Feed(Frame(1, 0x10)).size(), 1u) << "nothing is kept back any more";
    }
}

TEST(UnitSim, BehavesAsARealUnitOnItsLine)
{
    const BSTM probeReply = {0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x11};
    {
        // Each answer takes its turnaround, and never overtakes the one before.
        // Its delay counts from the moment the unit took the request, some
        // time between the clock readings around the call, however long a
        // busy machine makes that.
        using Clock = std::chrono::steady_clock;
        using std::chrono::milliseconds;
        UnitSim sim;
        // Each answer's turnaround lies between 5 and 30 ms.
        sim.SetTurnaround(5, 30);
        Clock::time_point earliestBefore{};
        for (int i = 0; i < 20; ++i) {
            const auto before = Clock::now();
            const auto out = sim.Feed(Frame(1, 0x10));
            const auto after = Clock::now();
            ASSERT_EQ(out.size(), 1u);
            EXPECT_GE(out[0].delayMs, 5) << i;
            // An answer must not be due before the previous one, judged by the earliest time the
            // previous one could have been taken. Both measurements only bracket the moment of the
            // call.
            EXPECT_GE(after + milliseconds(out[0].delayMs), earliestBefore) << i;
            earliestBefore = before + milliseconds(out[0].delayMs);
        }
    }
    {
        // Both lights follow every level reply, in the same burst.
        UnitSim sim;
        sim.SetIndicatorsWithEveryLevel(true);
        for (int i = 0; i < 2; ++i) {
            const auto replies = Ask(sim, 0x40);
            ASSERT_EQ(replies.size(), 3u);
            EXPECT_EQ(replies[1].GetCode(), 0x41);
            EXPECT_EQ(replies[2].GetCode(), 0x42);
        }
    }
    {
        // Every second answer twice; the copy later by the gap.
        UnitSim sim;
        // Every second answer is sent twice, with the copy 15 ms after the original.
        sim.SetDuplicates(2, 15);
        EXPECT_EQ(sim.Feed(Frame(1, 0x10)).size(), 1u);
        const auto out = sim.Feed(Frame(1, 0x10));
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].bytes, probeReply);
        EXPECT_EQ(out[1].bytes, probeReply);
        EXPECT_EQ(out[1].delayMs, out[0].delayMs + 15);
    }
    {
        // Noise ahead of the answer begins a frame that never ends.
        UnitSim sim;
        sim.SetLineNoise(1);
        for (int i = 0; i < 8; ++i) {
            const auto out = sim.Feed(Frame(1, 0x10));
            ASSERT_EQ(out.size(), 2u);
            const BSTM& noise = out[0].bytes;
            ASSERT_GE(noise.size(), 5u);
            EXPECT_TRUE(noise.back() == 0xFF || noise[noise.size() - 4] == 0xFF);
            EXPECT_EQ(BSTM(noise.begin(), noise.begin() + 2), (BSTM{0x10, 0x02}));
            EXPECT_EQ(out[1].bytes, probeReply);
        }
    }
    {
        // Halves of the replies of one answer follow each other, and the
        // next answer follows them: a unit sends one reply after the other.
        UnitSim sim;
        sim.SetSplitReplies(true, 10);
        sim.SetIndicatorsWithEveryLevel(true);
        auto out = sim.Feed(Frame(1, 0x40));
        const auto next = sim.Feed(Frame(1, 0x10));
        out.insert(out.end(), next.begin(), next.end());
        // The level reply with its two indicator replies, plus the probe's reply, make 4 frames.
        // Splitting each in two gives 8 portions, whose delays never decrease.
        ASSERT_EQ(out.size(), 8u);
        BSTM line;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (i > 0)
                EXPECT_LE(out[i - 1].delayMs, out[i].delayMs) << i;
            line.insert(line.end(), out[i].bytes.begin(), out[i].bytes.end());
        }
        LinkFrameAssembler a;
        std::vector<BSTM> frames;
        for (std::uint8_t b : line)
            a.Push(b, frames);
        ASSERT_EQ(frames.size(), 4u);
        EXPECT_EQ(frames[1][5], 0x41);
        EXPECT_EQ(frames[3][5], 0x10);
    }
    {
        // A chunk too long, once.
        UnitSim sim;
        sim.SetOversizeChunks(1);
        // Only the first chunk is oversized, by one byte, and the second is normal.
        EXPECT_EQ(AskOne(sim, 0x27, {0}).GetPayload().size(), 52u);
        EXPECT_EQ(AskOne(sim, 0x27, {0}).GetPayload().size(), 51u);
    }
}

TEST(UnitSim, ChecksWhatTheEditorWritesStrictly)
{
    const BSTM good = Frame(1, 0x10);
    BSTM badCheck = good;
    // Flipping the lowest bit is enough to make the check byte disagree.
    badCheck.back() ^= 0x01;
    BSTM zeroed = Frame(1, 0x35, {3, 1});
    zeroed[0] = 0x00;
    struct Case {
        const char* name;
        BSTM stream;
        std::size_t faults;
    };
    auto cat = [](std::initializer_list<BSTM> parts) {
        BSTM all;
        for (const BSTM& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // Each broken case adds exactly one wire fault, and a single stray byte between two good
    // frames counts too. Good frames back to back add none.
    const Case cases[] = {
        {"frames back to back", cat({good, good}), 0},
        {"a wrong check byte", cat({badCheck, good}), 1},
        {"a frame whose first byte was cleared", cat({zeroed, good}), 1},
        {"a byte between frames", cat({good, {0x00}, good}), 1},
    };
    for (const auto& c : cases) {
        UnitSim sim;
        sim.Feed(c.stream);
        EXPECT_EQ(sim.WireFaults(), c.faults) << c.name;
    }
    // Over USB the frame is taken from the start of each report.
    UnitSim sim;
    BSTM report = good;
    // The frame is padded with zeros to a 64-byte report. Clearing the report's first byte makes
    // it unreadable, which adds one fault and gives no answer.
    report.resize(64, 0x00);
    EXPECT_EQ(sim.FeedReport(report.data(), report.size()).size(), 1u);
    report[0] = 0x00;
    EXPECT_TRUE(sim.FeedReport(report.data(), report.size()).empty());
    EXPECT_EQ(sim.WireFaults(), 1u);
    EXPECT_EQ(sim.ReceivedCount(0x10), 1u);
}

TEST(UnitSim, ReassemblesFramesFedByteByByte)
{
    UnitSim sim;
    const BSTM f = Frame(1, 0x10);
    // Two stray bytes lead the frame, and the stream is fed one byte at a time. The frame must
    // still be found and answered exactly once.
    BSTM stream = {0x00, 0x55};
    stream.insert(stream.end(), f.begin(), f.end());
    std::size_t replies = 0;
    for (std::uint8_t b : stream)
        replies += sim.Feed(&b, 1).size();
    EXPECT_EQ(replies, 1u);
}
