// What the links must survive on a real line: replies that arrive together
// with unsolicited reports or their own duplicates, a keep-alive tick that
// falls on a reply deadline, line noise and broken USB reports. Nothing
// queued may be lost, doubled or written damaged.

#include "LinkRigs.h"

#include "fuzz/FuzzLink.h"

#include <gtest/gtest.h>

namespace {

template <class Rig>
class LinkIntegrity : public ::testing::Test {
protected:
    void SetUp() override { rig.Start(); }
    Rig rig;
};

using Rigs = ::testing::Types<SerialRig, UsbRig>;
TYPED_TEST_SUITE(LinkIntegrity, Rigs);

// Handles whatever arrives for a while.
template <class Rig>
void HandleFor(Rig& rig, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        ReceivedFrame f;
        if (rig.sink.NextFrame(f, std::chrono::milliseconds(2)))
            rig.link->FrameHandled();
    }
}

} // namespace

TYPED_TEST(LinkIntegrity, RepliesArrivingTogetherLoseNoQueuedFrame)
{
    auto& rig = this->rig;
    struct Case {
        const char* name;
        std::function<void(UnitSim&, bool)> behaviour;
        BSTM request;
        std::size_t framesPerAnswer;
    };
    const Case cases[] = {
        {"indicator reports behind a level reply", [](UnitSim& s, bool on) { s.SetIndicatorsWithEveryLevel(on); },
         Frame(1, 0x40), 3},
        {"a reply and its duplicate", [](UnitSim& s, bool on) { s.SetDuplicates(on ? 1 : 0); }, Frame(1, 0x10), 2},
    };
    const BSTM gain = Frame(1, 0x34, {0, 10, 0});
    const BSTM band = Frame(1, 0x33, {3, 2, 0x82, 0, 0x8C, 0, 0x28, 0});
    const BSTM mute = Frame(1, 0x35, {3, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rig.NAME) + ": " + c.name);
        rig.sim.ClearReceived();
        c.behaviour(rig.sim, true);
        rig.sim.SetReplyDelay(20);
        const std::size_t repliesBefore = rig.RepliesIn();
        rig.link->WriteFrame(c.request, 0);
        for (const BSTM& f : {gain, band, mute})
            rig.link->WriteFrame(f, 1);
        // The owner is slow with the first frame: everything of that answer
        // has reached the link before it is done.
        ReceivedFrame first;
        ASSERT_TRUE(rig.sink.NextFrame(first));
        ASSERT_TRUE(rig.WaitRepliesIn(repliesBefore + c.framesPerAnswer));
        rig.link->FrameHandled();
        c.behaviour(rig.sim, false);
        rig.sim.SetReplyDelay(0);
        EXPECT_TRUE(HandleUntil(rig, [&] { return rig.sim.Received().size() >= 4 && !rig.link->AwaitingReply(); }));
        HandleFor(rig, 50);
        EXPECT_EQ(rig.sim.Received(), (std::vector<BSTM>{c.request, gain, band, mute}));
        EXPECT_EQ(rig.sim.WireFaults(), 0u);
    }
    EXPECT_EQ(rig.sink.EventCount(LINK_NO_ANSWER), 0u);
}

TYPED_TEST(LinkIntegrity, KeepAliveIsWrittenOncePerTick)
{
    auto& rig = this->rig;
    // The reply deadline is due at every tick: the tick's keep-alive must
    // not also count as overdue.
    rig.link->SetTimeout(1);
    rig.link->SetKeepAliveInterval(1000);
    rig.link->SetKeepAliveSuppressed(false);
    ASSERT_TRUE(HandleUntil(rig, [&] { return rig.sim.ReceivedCount(0x12) >= 1; }));
    HandleFor(rig, 100);
    EXPECT_EQ(rig.sim.ReceivedCount(0x12), 1u);
    EXPECT_EQ(rig.sink.FrameCount(), 1u) << "one keep-alive, one acknowledge";
}

TYPED_TEST(LinkIntegrity, ReleaseIsTheLastFrameWritten)
{
    auto& rig = this->rig;
    // A reply is still awaited and a frame queued when the link closes.
    rig.sim.SetReplyDelay(3000);
    rig.link->WriteFrame(Frame(1, 0x40), 0);
    rig.link->WriteFrame(Frame(1, 0x34, {0, 10, 0}), 1);
    ASSERT_TRUE(WaitUntil([&] { return rig.sim.ReceivedCount(0x40) == 1; }));
    rig.link->CloseWithLastFrame(Frame(1, 0x11));
    EXPECT_FALSE(rig.link->IsOpen());
    // The release is the last thing on the line: once the unit has it, it
    // has all that was written before.
    ASSERT_TRUE(WaitUntil([&] { return rig.sim.ReceivedCount(0x11) == 1; }));
    EXPECT_EQ(rig.sim.Received(), (std::vector<BSTM>{Frame(1, 0x40), Frame(1, 0x11)}));
    EXPECT_EQ(rig.sim.WireFaults(), 0u);
    rig.link->WriteFrame(Frame(1, 0x10), 1); // closed: ignored
    EXPECT_FALSE(rig.link->AwaitingReply());
    EXPECT_EQ(rig.link->QueuedFrames(), 0u);
    EXPECT_EQ(rig.sim.Received().size(), 2u);
}

TEST(SerialNoise, AReplyBehindAFalseFrameStartIsStillDelivered)
{
    // The reply time-out is seconds long: the quiet line finds the reply
    // first, however late a busy machine answers.
    SerialRig rig;
    rig.Start();
    rig.sim.SetLineNoise(1); // noise before every answer
    rig.link->SetTimeout(5000);
    rig.link->SetRetryCount(2);
    for (const std::uint8_t code : {0x10, 0x14, 0x2C}) {
        rig.link->WriteFrame(Frame(1, code), 1);
        ReceivedFrame f;
        ASSERT_TRUE(rig.sink.NextFrame(f)) << "code " << int(code);
        EXPECT_EQ(f.frame[5], code);
        rig.link->FrameHandled();
        // Found again in what was taken for a long frame, without a resend.
        EXPECT_EQ(rig.sim.ReceivedCount(code), 1u) << "code " << int(code);
    }
    EXPECT_EQ(rig.sink.EventCount(LINK_NO_ANSWER), 0u);
}

// The same on the frame layer, on a clock the test moves: whichever comes
// first, the reply time-out or the quiet line, finds the reply hidden behind
// the false start, delivers it once and sends nothing again.
TEST(SerialNoise, TheTimeOutOrTheQuietLineFindsTheHiddenReply)
{
    const struct {
        const char* name;
        std::function<void(FuzzLinkProc&)> first;
    } cases[] = {
        {"reply time-out first", [](FuzzLinkProc& link) { EXPECT_TRUE(link.TimeoutStep().empty()); }},
        {"quiet line first", [](FuzzLinkProc& link) { link.TickStep(FuzzLinkProc::QUIET_LINE_MS + 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnitSim sim;
        sim.SetLineNoise(1);
        FuzzSink sink;
        FuzzLinkProc link(&sink);
        for (const std::uint8_t code : {0x10, 0x14, 0x2C}) {
            SCOPED_TRACE("code " + std::to_string(code));
            link.WriteFrame(Frame(1, code), 1);
            const BSTM written = link.WriteStep();
            ASSERT_EQ(written, Frame(1, code));
            BSTM line;
            for (const UnitSimOutput& out : sim.Feed(written))
                line.insert(line.end(), out.bytes.begin(), out.bytes.end());
            const std::size_t before = sink.frames.size();
            link.ReadStep(line);
            ASSERT_EQ(sink.frames.size(), before) << "the reply is hidden behind the false start";
            c.first(link);
            ASSERT_EQ(sink.frames.size(), before + 1);
            EXPECT_EQ(sink.frames.back()[5], code);
            EXPECT_FALSE(link.AwaitingReply());
            // The later of the two finds nothing more and sends nothing again.
            EXPECT_TRUE(link.TimeoutStep().empty());
            link.TickStep(FuzzLinkProc::QUIET_LINE_MS + 1);
            EXPECT_EQ(sink.frames.size(), before + 1);
        }
    }
}

// Once a frame is answered or given up it is never sent again, and what it
// carried (a panel password, say) does not stay in the send buffer until
// the next frame overwrites it; the header stays for the link events.
TEST(SentFrame, PayloadIsWipedOnceAnsweredOrGivenUp)
{
    const BSTM submit = Frame(1, 0x2D, {0, 'K', '7', 'Q', '2'});
    const struct {
        const char* name;
        std::function<void(FuzzLinkProc&)> end;
    } cases[] = {
        {"answered", [](FuzzLinkProc& link) { link.ReadStep(Frame(0, 0x2D, {0, 0})); }},
        {"given up",
         [](FuzzLinkProc& link) {
             for (int i = 0; i < FuzzLink::RETRIES; ++i)
                 EXPECT_FALSE(link.TimeoutStep().empty()) << "resend " << i;
             EXPECT_TRUE(link.TimeoutStep().empty());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FuzzSink sink;
        FuzzLinkProc link(&sink);
        link.WriteFrame(submit, 1);
        ASSERT_EQ(link.WriteStep(), submit);
        c.end(link);
        const BSTM held = link.SendBuffer();
        ASSERT_EQ(held.size(), submit.size());
        EXPECT_EQ(held[0], 0) << "never sent again";
        EXPECT_EQ(BSTM(held.begin() + 1, held.begin() + 6), BSTM(submit.begin() + 1, submit.begin() + 6));
        EXPECT_EQ(BSTM(held.begin() + 6, held.end()), BSTM(submit.size() - 6, 0));
        EXPECT_TRUE(link.TimeoutStep().empty());
    }
}

TEST(UsbReports, ABadReportSwallowsNothingBehindIt)
{
    UsbRig rig;
    rig.Start();
    auto report = [](BSTM bytes) {
        bytes.resize(64, 0x00);
        return bytes;
    };
    const BSTM good = Frame(1, 0x41, {0x05});
    struct Case {
        const char* name;
        BSTM bad;
    };
    const Case cases[] = {
        {"a broken frame with a false start in it",
         report({0x10, 0x02, 0x01, 0x00, 0x06, 0x41, 0x10, 0x02, 0xAA, 0xBB, 0xFF, 0x00, 0x00, 0x00})},
        {"a frame that does not start the report",
         report({0x10, 0x10, 0x02, 0x01, 0x02, 0x00, 0x41, 0x05, 0x10, 0x03, 0x00})},
        {"a wrong closing marker", report({0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x77, 0x77, 0x00})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(rig.link->PutReport(c.bad.data(), static_cast<int>(c.bad.size())));
        const BSTM r = report(good);
        EXPECT_TRUE(rig.link->PutReport(r.data(), static_cast<int>(r.size())));
        ReceivedFrame f;
        ASSERT_TRUE(rig.sink.NextFrame(f));
        EXPECT_EQ(f.frame, good);
        rig.link->FrameHandled();
    }
    ReceivedFrame extra;
    EXPECT_FALSE(rig.sink.NextFrame(extra, std::chrono::milliseconds(50)));
}
