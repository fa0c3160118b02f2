// Frame building from received bytes, the send queue's merge rule and the
// traffic lines: what the links do without a port.

#include "LinkTestSupport.h"

#include "common/ReplaceableCommands.h"

#include "link/FakeMainServices.h"
#include "link/LcmdClasses.h"
#include "link/Lunitcontrol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Feeds the bytes one at a time, as a slow line would, and collects every frame the assembler
// completes; bytes still held in the assembler at the end are dropped.
std::vector<BSTM> Assemble(const BSTM& bytes)
{
    LinkFrameAssembler a;
    std::vector<BSTM> out;
    for (std::uint8_t b : bytes)
        a.Push(b, out);
    return out;
}

BSTM Cat(std::initializer_list<BSTM> chunks)
{
    BSTM all;
    for (const auto& p : chunks)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

TEST(LinkFrameAssembler, FindsFramesInNoise)
{
    // A frame is the start marker 10 02, two bytes, a length byte, that many bytes, the closing
    // marker 10 03 and one last byte, so it is length + 8 bytes long. Here length 1 gives 9 bytes,
    // and the ten-byte frame below has length 2.
    const BSTM probe = {0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x01};
    const BSTM tenBytes = {0x10, 0x02, 0x01, 0x00, 0x02, 0x14, 0x05, 0x10, 0x03, 0x00};
    // Payload holding the markers themselves: nothing is escaped.
    const BSTM markers = {0x10, 0x02, 0x01, 0x00, 0x05, 0x24, 0x10, 0x02, 0x10, 0x03, 0x10, 0x03, 0x00};
    // Holds only the header with a length of 0; the assembler must drop it and go on to find the
    // probe that follows.
    const BSTM zeroLength = {0x10, 0x02, 0x01, 0x00, 0x00};
    // The length of 1 puts the closing marker where 77 77 stands, so this frame is rejected and
    // the assembler must not consume the frame behind it.
    const BSTM badClose = {0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x77, 0x77, 0x00};

    struct Case {
        const char* name;
        BSTM bytes;
        std::vector<BSTM> expected;
    };
    // In the frame inside a rejected one, the length 0x0A calls for 18 bytes: six header bytes,
    // the 9-byte probe and three zeros. The closing marker would fall on two zero bytes, so the
    // outer frame is rejected and the scan restarts inside it, where the probe is found.
    const Case cases[] = {
        {"plain frame", probe, {probe}},
        {"leading noise and a false start", Cat({{0x55, 0x10, 0x55}, probe}), {probe}},
        {"length byte ends the frame", tenBytes, {tenBytes}},
        {"markers inside the payload", markers, {markers}},
        {"two frames back to back", Cat({probe, tenBytes}), {probe, tenBytes}},
        {"length 0 is rejected, the next frame is found", Cat({zeroLength, probe}), {probe}},
        {"bad closing marker is rejected", Cat({badClose, tenBytes}), {tenBytes}},
        // A frame hidden inside a rejected one is found on resynchronising.
        {"frame inside a rejected frame",
         Cat({{0x10, 0x02, 0x01, 0x00, 0x0A, 0x40}, probe, {0x00, 0x00, 0x00}}), {probe}},
        {"no start at all", {0x01, 0x02, 0x03, 0x10, 0x10, 0x03}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Assemble(c.bytes), c.expected) << c.name;
}

// The frame must come out on its last byte, not on the closing marker two bytes earlier, and the
// assembler must hold nothing afterwards.
TEST(LinkFrameAssembler, DeliversOnTheTenthByteOfATenByteReply)
{
    const BSTM reply = {0x10, 0x02, 0x01, 0x00, 0x02, 0x14, 0x05, 0x10, 0x03, 0x00};
    LinkFrameAssembler a;
    std::vector<BSTM> out;
    for (std::size_t i = 0; i + 1 < reply.size(); ++i)
        a.Push(reply[i], out);
    EXPECT_TRUE(out.empty());
    a.Push(reply.back(), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(a.Pending(), 0u);
}

namespace {

struct HandOver {
    BSTM frame;
    bool append;
};

// Returns what is still queued after all hand-overs, in queue order, without popping anything.
std::vector<BSTM> Queue(const std::vector<HandOver>& steps)
{
    LinkSendQueue q;
    for (const auto& s : steps)
        q.HandOver(s.frame, s.append);
    return {q.Frames().begin(), q.Frames().end()};
}

} // namespace

// A replaceable frame replaces an earlier queued one only within an unbroken run of one code, and
// only when its target bytes match. As the cases show, the target is the first payload byte for
// 0x34, 0x38, 0x62 and 0x37, the first two for 0x33 and 0x3F, and nothing for 0x40, so every level
// request merges.
TEST(LinkSendQueue, MergesOnlyTheSameTarget)
{
    const BSTM gain0a = Frame(1, 0x34, {0, 10, 0});
    const BSTM gain0b = Frame(1, 0x34, {0, 11, 0});
    const BSTM gain0c = Frame(1, 0x34, {0, 12, 0});
    const BSTM gain1 = Frame(1, 0x34, {1, 12, 0});
    const BSTM peq01 = Frame(1, 0x33, {0, 1, 120, 0, 170, 0, 40, 0});
    const BSTM peq01b = Frame(1, 0x33, {0, 1, 125, 0, 170, 0, 40, 0});
    const BSTM peq02 = Frame(1, 0x33, {0, 2, 120, 0, 170, 0, 40, 0});
    const BSTM peq11 = Frame(1, 0x33, {1, 1, 120, 0, 170, 0, 40, 0});
    const BSTM bal30 = Frame(1, 0x3F, {3, 0, 50});
    const BSTM bal30b = Frame(1, 0x3F, {3, 0, 60});
    const BSTM bal31 = Frame(1, 0x3F, {3, 1, 60});
    const BSTM delay4 = Frame(1, 0x38, {4, 1, 0});
    const BSTM delay4b = Frame(1, 0x38, {4, 2, 0});
    const BSTM delay5 = Frame(1, 0x38, {5, 2, 0});
    const BSTM vol0 = Frame(1, 0x62, {0, 10});
    const BSTM vol1 = Frame(1, 0x62, {1, 10});
    const BSTM level = Frame(1, 0x40);
    const BSTM limit3 = Frame(1, 0x37, {3, 5});
    const BSTM limit3b = Frame(1, 0x37, {3, 6});

    struct Case {
        const char* name;
        std::vector<HandOver> steps;
        std::vector<BSTM> expected;
    };
    const Case cases[] = {
        {"three replaceable of one code and channel leave the last", {{gain0a, false}, {gain0b, false}, {gain0c, false}}, {gain0c}},
        {"another code between them breaks the run", {{gain0a, false}, {peq01, false}, {gain0b, false}}, {gain0a, peq01, gain0b}},
        {"appended frames never merge", {{gain0a, true}, {gain0b, true}}, {gain0a, gain0b}},
        {"an appended frame ends the run", {{gain0a, false}, {gain0b, true}, {gain0c, false}}, {gain0a, gain0b, gain0c}},
        {"a frame after an appended one queues behind it", {{gain0a, true}, {peq01, false}}, {gain0a, peq01}},
        {"two channels within one reply wait both stay", {{gain0a, false}, {gain1, false}}, {gain0a, gain1}},
        {"band matters for the equaliser", {{peq01, false}, {peq02, false}}, {peq01, peq02}},
        {"channel matters for the equaliser", {{peq01, false}, {peq11, false}}, {peq01, peq11}},
        {"same channel and band merge", {{peq01, false}, {peq01b, false}}, {peq01b}},
        {"mix source matters", {{bal30, false}, {bal31, false}}, {bal30, bal31}},
        {"same mix target merges", {{bal30, false}, {bal30b, false}}, {bal30b}},
        {"delay id matters", {{delay4, false}, {delay5, false}}, {delay4, delay5}},
        {"same delay id merges", {{delay4, false}, {delay4b, false}}, {delay4b}},
        {"selector matters", {{vol0, false}, {vol1, false}}, {vol0, vol1}},
        {"level requests merge", {{level, false}, {level, false}, {level, false}}, {level}},
        {"limiter channel merges", {{limit3, false}, {limit3b, false}}, {limit3b}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Queue(c.steps), c.expected) << c.name;
}

TEST(LinkSendQueue, EveryReplaceableCodeMergesOnlyForItsOwnTarget)
{
    using replaceable::kCommands;
    // For each table entry, frames built with all targets at 0 and values 0 and 1 must merge. A
    // frame with a single target set to 1 must not. The loop covers every entry the table holds.
    for (const ReplaceableCommand& r : kCommands) {
        SCOPED_TRACE(r.name);
        const auto frame = [&](std::uint8_t unit, const ReplaceableCommand::Targets& t, int value) {
            const BSTM f = r.make(unit, t, value).GetBytes(1);
            EXPECT_FALSE(f.empty());
            return f;
        };
        const BSTM first = frame(1, {}, 0);
        const BSTM later = frame(1, {}, 1);
        std::vector<BSTM> elsewhereIn; // another thing of the same kind, in one target each
        for (int k = 0; k < r.targets; ++k) {
            ReplaceableCommand::Targets other{};
            other[std::size_t(k)] = 1;
            elsewhereIn.push_back(frame(1, other, 0));
        }
        // Every payload byte that names no target changes with the value.
        for (std::size_t i = 6; i + 3 < first.size(); ++i)
            if (std::all_of(elsewhereIn.begin(), elsewhereIn.end(), [&](const BSTM& f) { return f[i] == first[i]; }))
                EXPECT_NE(first[i], later[i]) << "payload byte " << i - 6;
        // The same target with every value changed: the later frame stands alone.
        EXPECT_EQ(Queue({{first, false}, {later, false}}), std::vector<BSTM>{later});
        // Another target: both go out, in order.
        for (std::size_t k = 0; k < elsewhereIn.size(); ++k)
            EXPECT_EQ(Queue({{first, false}, {elsewhereIn[k], false}}), (std::vector<BSTM>{first, elsewhereIn[k]}))
                << "target " << k;
        // A frame for another unit never takes one's place.
        const BSTM elsewhere = frame(2, {}, 1);
        // Only the unit address differs from the first frame, yet both stay queued in order.
        EXPECT_EQ(Queue({{first, false}, {elsewhere, false}}), (std::vector<BSTM>{first, elsewhere}));
    }
}

TEST(LinkSendQueue, TheLowBandIsNotLostBehindTheHighBand)
{
    // The exciter's low and high band of one microphone, changed in quick
    // succession behind an awaited reply, with the other microphone's.
    const BSTM low0 = Frame(1, CmdCode::BBE_XOVER, {0, 5, 60, 0, 2});
    // The merge key is the channel (first byte) together with the last payload byte (2 for the low
    // band, 3 for the high band). The bytes between are values, so each band's second frame
    // replaces its first, while channel 1's high band stays.
    const BSTM low0b = Frame(1, CmdCode::BBE_XOVER, {0, 6, 61, 0, 2});
    const BSTM high0 = Frame(1, CmdCode::BBE_XOVER, {0, 9, 200, 0, 3});
    const BSTM high0b = Frame(1, CmdCode::BBE_XOVER, {0, 8, 201, 0, 3});
    const BSTM high1 = Frame(1, CmdCode::BBE_XOVER, {1, 9, 200, 0, 3});
    EXPECT_EQ(Queue({{low0, false}, {low0b, false}, {high0, false}, {high0b, false}, {high1, false}}),
              (std::vector<BSTM>{low0b, high0b, high1}));
}

// A code the queue does not know (none is handed over replaceable today)
// only merges with its exact duplicate.
TEST(LinkSendQueue, AnUnknownCodeMergesOnlyItsDuplicate)
{
    // 0x7E is not in the table, so only an identical frame replaces it; a one-byte difference
    // keeps both.
    const BSTM a = Frame(1, 0x7E, {1, 2, 3});
    const BSTM b = Frame(1, 0x7E, {1, 2, 4});
    EXPECT_EQ(Queue({{a, false}, {a, false}}), std::vector<BSTM>{a});
    EXPECT_EQ(Queue({{a, false}, {b, false}}), (std::vector<BSTM>{a, b}));
}

// What the model's setters hand over replaceable is all in the table of
// replaceable commands.
TEST(LinkSendQueue, EverySetterSentReplaceableIsInTheTable)
{
    // FakeMainServices records what the setters send. The calls below cover the setters whose
    // codes go out with append 0.
    FakeMainServices services;
    LUnitControl m;
    m.SetPeq(0, 3, {130, 77, 12, 1}, 0);
    m.SetPeq2(2, 9, {100, 250, 40, 2}, 0);
    m.SetHighPass(1, m.GetHighPass(1));
    m.SetHighPass2(5, m.GetHighPass(5));
    m.SetLowPass(5, m.GetLowPass(5));
    m.SetBal(4, 2, 30);
    m.SetComp(3, {1, 2, 3, 4});
    m.SetGain(2, 50);
    m.SetLimit(7, 60);
    m.SetPolarity(4, 1);
    m.SetAutoMute(1, 5);
    m.SetMicExciter(0, 1);
    m.SetBbe(2);
    m.SetFbt(1, 2);
    m.SetKeyShift(3);
    m.SetInSel(1);
    m.SetPreGain(0, 70);
    m.SetDelay(9, 300);
    m.SetAgc(1);
    m.SetVolPercent(0, 80);
    m.SetRvbPredly(20);
    m.SetRvbStereo(1);
    m.SetRvbExciter(2);
    m.SetRvbReflect(3);
    m.SetRvb(4);
    m.SetRvbTime(100);
    m.SetHiMode(2);
    m.SetMicEqBypass(1);
    m.SetMicA(1);
    m.SetMute(3, 1);
    std::set<std::uint8_t> sentReplaceable;
    for (const SentCommand& s : services.sent)
        if (s.append == 0)
            sentReplaceable.insert(s.code);
    // The lower bound makes the test fail if the setters stop sending, rather than passing on an
    // empty set.
    ASSERT_GE(sentReplaceable.size(), 26u);
    for (const std::uint8_t code : sentReplaceable)
        EXPECT_NE(replaceable::Find(code), nullptr) << "code 0x" << std::hex << int(code);
}

// A popped frame is gone from the queue and can no longer be replaced. The next two 0x34 frames
// merge into one (size 1). EndRun breaks the run, so the third is queued behind it (size 2)
// instead of replacing it.
TEST(LinkSendQueue, TakenFrameIsNoLongerReplaced)
{
    LinkSendQueue q;
    const BSTM a = Frame(1, 0x40);
    q.HandOver(a, false);
    EXPECT_EQ(q.PopFront(), a);
    q.HandOver(Frame(1, 0x34, {0, 1, 0}), false);
    q.HandOver(Frame(1, 0x34, {0, 2, 0}), false);
    EXPECT_EQ(q.Size(), 1u);
    q.EndRun(); // a frame written at once came in between
    q.HandOver(Frame(1, 0x34, {0, 3, 0}), false);
    EXPECT_EQ(q.Size(), 2u);
}

// Each byte is written as two hex digits followed by a space, after the given prefix. For 0x2D the
// header, code and closing marker stay readable, while the payload bytes and the final byte are
// shown as **.
TEST(LinkTrafficLine, FormatsBytesAndMasksPasswords)
{
    EXPECT_EQ(LinkTrafficLine("W 00  ", Frame(1, 0x12).data(), 9),
              QStringLiteral("W 00  10 02 00 01 01 12 10 03 13 "));
    const BSTM submit = Frame(1, 0x2D, {0, '8', '0', '6', '9'});
    const QString line = LinkTrafficLine("W ", submit.data(), submit.size());
    EXPECT_EQ(line, QStringLiteral("W 10 02 00 01 06 2D ** ** ** ** ** 10 03 ** "));
    const BSTM setLock = Frame(1, 0x2F, {'1', '2', '3', '4'});
    // For 0x2F the check is only that the digits' ASCII bytes 31 32 never appear in the line.
    EXPECT_FALSE(LinkTrafficLine("W ", setLock.data(), setLock.size()).contains("31 32"));
}
