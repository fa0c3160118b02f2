// The serial link against the simulated unit on a pseudo-terminal pair.

#include "LinkTestSupport.h"
#include "ParamReadClient.h"

#include "link/LComm.h"
#include "tools/unit-sim/UnitSimPty.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh simulator on a new pty pair and a link that reports into a RecordingSink.
// The link is left closed, so each test chooses the baud rate or tries an open that fails.
class SerialLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.Start());
        link = std::make_unique<LCommProc>(&sink);
    }
    // The link is destroyed before the pty stops. Tests that reset or replace the link are covered
    // too, because resetting an empty unique_ptr does nothing.
    void TearDown() override
    {
        link.reset();
        pty.Stop();
    }
    // An ASSERT inside a void helper returns only from the helper, so the calling test carries on
    // after a failure.
    void Open(int baud = 115200) { ASSERT_TRUE(link->Open(pty.SlavePath(), baud, 8, 0, 0)); }
    // Handles every frame that arrives until `count` have been seen.
    void HandleFrames(std::size_t count)
    {
        // Each frame is acknowledged with FrameHandled before the next one is awaited. The link
        // sends its next queued frame only after that acknowledgement.
        for (std::size_t i = 0; i < count; ++i) {
            ReceivedFrame f;
            ASSERT_TRUE(sink.NextFrame(f)) << "frame " << i;
            link->FrameHandled();
        }
    }
    // Filters the simulator's record of the frames it took by the code in byte 5.
    std::vector<BSTM> ReceivedOf(std::uint8_t code)
    {
        std::vector<BSTM> out;
        for (auto& f : sim.Received())
            if (f[5] == code)
                out.push_back(f);
        return out;
    }

    // Members are built in declaration order. The simulator must come first, because the pty is
    // constructed with a reference to it.
    UnitSim sim;
    UnitSimPty pty{sim};
    RecordingSink sink;
    // Held by pointer, so tests can build a fresh link with new settings or drop it to free the
    // port.
    std::unique_ptr<LCommProc> link;
};

} // namespace

// All cases share one open link. Each case first resets all four fault settings, so the previous
// case's setting does not carry over.
TEST_F(SerialLinkTest, FullParameterReadUnderFaults)
{
    struct Case {
        const char* name;
        std::function<void(UnitSim&)> setup;
    };
    const Case cases[] = {
        {"plain", [](UnitSim&) {}},
        {"split replies", [](UnitSim& s) { s.SetSplitReplies(true, 5); }},
        {"garbage before every reply", [](UnitSim& s) { s.SetGarbage(true); }},
        {"late replies", [](UnitSim& s) { s.SetReplyDelay(20); }},
    };
    Open();
    // The seven name characters go into block bytes 1 to 7. Slot 4 must then read as used (0xFF)
    // with that name, while slot 3 stays empty (0x00).
    BSTM stored = UnitSim::DefaultBlock();
    const std::string hall = "HALL 01";
    std::copy(hall.begin(), hall.end(), stored.begin() + 1);
    sim.StoreSlot(4, stored);
    for (const auto& c : cases) {
        sim.SetSilent(false);
        sim.SetSplitReplies(false);
        sim.SetGarbage(false);
        sim.SetReplyDelay(0);
        c.setup(sim);
        const ParamReadResult r = RunParameterRead(*link, sink);
        ASSERT_TRUE(r.complete) << c.name << ": " << r.failure;
        // A complete read takes 50 requests under every fault, so delays, garbage and split
        // replies cost no extra requests.
        EXPECT_EQ(r.requests, 50) << c.name;
        EXPECT_EQ(r.block, sim.Block()) << c.name;
        ASSERT_EQ(r.flags.size(), 16u) << c.name;
        EXPECT_EQ(r.flags[4], 0xFF) << c.name;
        EXPECT_EQ(r.flags[3], 0x00) << c.name;
        EXPECT_EQ(r.names[4], hall) << c.name;
        // The link must have no reply outstanding before the next case begins.
        EXPECT_TRUE(WaitUntil([&] { return !link->AwaitingReply(); })) << c.name;
    }
    // Across every case, neither a no-answer nor an error event may be reported.
    EXPECT_EQ(sink.Events().size(), 0u);
}

TEST_F(SerialLinkTest, RepliesFromAnotherAddressAreStillDelivered)
{
    // Filtering by address is the owner's business; the link delivers.
    sim.SetReplyAddress(2);
    Open();
    link->WriteFrame(Frame(1, 0x10), 1);
    ReceivedFrame f;
    ASSERT_TRUE(sink.NextFrame(f));
    EXPECT_EQ(f.frame[2], 2);
    link->FrameHandled();
}

TEST_F(SerialLinkTest, QueuedFramesMergeAndGoOutInOrder)
{
    // The 60 ms delay keeps the first frame awaited while the following six are queued behind it.
    sim.SetReplyDelay(60); // keeps the first reply awaited while we hand over
    Open();
    const BSTM gain0a = Frame(1, 0x34, {0, 10, 0});
    const BSTM gain0b = Frame(1, 0x34, {0, 11, 0});
    const BSTM gain1 = Frame(1, 0x34, {1, 12, 0});
    const BSTM peq = Frame(1, 0x33, {7, 2, 0x82, 0, 0x8C, 0, 0x28, 0});
    const BSTM gain0c = Frame(1, 0x34, {0, 13, 0});
    const BSTM gain0d = Frame(1, 0x34, {0, 14, 0});
    link->WriteFrame(Frame(1, 0x10), 1); // written at once
    link->WriteFrame(gain0a, 0);
    link->WriteFrame(gain0b, 0); // replaces gain0a
    link->WriteFrame(gain1, 0);  // another channel: kept
    link->WriteFrame(peq, 0);
    link->WriteFrame(gain0c, 1); // appended
    link->WriteFrame(gain0d, 0); // after an appended frame: queued behind it
    // Five remain queued: gain0b (which replaced gain0a), gain1, peq, gain0c and gain0d. With the
    // probe already on the line, six frames are handled.
    EXPECT_EQ(link->QueuedFrames(), 5u);
    HandleFrames(6);
    const std::vector<BSTM> expected = {Frame(1, 0x10), gain0b, gain1, peq, gain0c, gain0d};
    EXPECT_EQ(sim.Received(), expected);
}

TEST_F(SerialLinkTest, NextFrameWaitsUntilTheReplyIsHandled)
{
    Open();
    link->WriteFrame(Frame(1, 0x10), 1);
    link->WriteFrame(Frame(1, 0x14), 1);
    ReceivedFrame f;
    ASSERT_TRUE(sink.NextFrame(f));
    EXPECT_EQ(f.frame[5], 0x10);
    // The 150 ms pause shows that the second frame is held back while the first reply is
    // unhandled, not just delayed.
    Pause(150);
    EXPECT_EQ(sim.ReceivedCount(0x14), 0u);
    link->FrameHandled();
    ASSERT_TRUE(WaitUntil([&] { return sim.ReceivedCount(0x14) == 1; }));
    ASSERT_TRUE(sink.NextFrame(f));
    EXPECT_EQ(f.frame[5], 0x14);
    // Close does not wait for the owner to handle the frame it holds.
    link->Close();
    EXPECT_FALSE(link->IsOpen());
}

TEST_F(SerialLinkTest, SilentUnitIsReportedAfterTheRetries)
{
    sim.SetSilent(true);
    struct Case {
        int retries;
        std::size_t sends;
    };
    // The number of sends is retries + 1: 0 retries gives 1 send, and 2 retries give 3. Each case
    // gets a fresh link and a cleared record. The sink is shared, so the event count is taken
    // before each case.
    for (const Case c : {Case{0, 1}, Case{2, 3}}) {
        link = std::make_unique<LCommProc>(&sink);
        sim.ClearReceived();
        Open();
        link->SetTimeout(30);
        link->SetRetryCount(c.retries);
        const std::size_t before = sink.EventCount(LINK_NO_ANSWER);
        link->WriteFrame(Frame(1, 0x10), 1);
        ASSERT_TRUE(WaitUntil([&] { return sink.EventCount(LINK_NO_ANSWER) > before; }));
        // The unit reads the line in its own time.
        EXPECT_TRUE(WaitUntil([&] { return sim.ReceivedCount(0x10) >= c.sends; }));
        EXPECT_EQ(sim.ReceivedCount(0x10), c.sends) << "retries " << c.retries;
        // The event's value carries the unanswered frame's destination, address 1.
        EXPECT_EQ(sink.Events().back().value, 1) << "the unanswered frame's destination";
        // Still unanswered: reported again, without sending again.
        ASSERT_TRUE(WaitUntil([&] { return sink.EventCount(LINK_NO_ANSWER) > before + 1; }));
        EXPECT_EQ(sim.ReceivedCount(0x10), c.sends) << "retries " << c.retries;
        // The report carries the current link's generation.
        EXPECT_EQ(sink.Events().back().generation, link->Generation());
    }
}

TEST_F(SerialLinkTest, AnsweredFrameIsNeverSentAgain)
{
    Open();
    // Long enough for the answer on a busy machine.
    link->SetTimeout(10000);
    link->SetRetryCount(2);
    link->WriteFrame(Frame(1, 0x10), 1);
    ReceivedFrame answer;
    ASSERT_TRUE(sink.NextFrame(answer));
    // Answered: now short time-outs, more of them than the resends and
    // retries together, pass on the idle link.
    link->SetTimeout(20);
    link->SetExtraResends(2); // honours the resend indicator
    // The wait counts the link's own time-outs, not wall time, so a slow machine cannot pass the
    // check early.
    const std::uint64_t passed = link->TimeoutsPassed();
    link->FrameHandled();
    ASSERT_TRUE(WaitUntil([&] { return link->TimeoutsPassed() >= passed + 6; })) << "the time-outs never passed";
    // The single send shows that neither the retries nor the resends fire once a frame has been
    // answered.
    EXPECT_EQ(sim.ReceivedCount(0x10), 1u);
    EXPECT_EQ(sink.EventCount(LINK_NO_ANSWER), 0u) << "an idle link is not a dead one";
}

TEST_F(SerialLinkTest, ExtraResendsRepeatAnUnansweredFrame)
{
    // With no retries and one extra resend, the frame goes out twice before the single no-answer
    // report.
    sim.SetSilent(true);
    Open();
    link->SetTimeout(30);
    link->SetRetryCount(0);
    link->SetExtraResends(1);
    link->WriteFrame(Frame(1, 0x10), 1);
    ASSERT_TRUE(WaitUntil([&] { return sink.EventCount(LINK_NO_ANSWER) == 1; }));
    // The unit reads the line in its own time.
    EXPECT_TRUE(WaitUntil([&] { return sim.ReceivedCount(0x10) >= 2; }));
    EXPECT_EQ(sim.ReceivedCount(0x10), 2u);
}

TEST_F(SerialLinkTest, KeepAliveOnlyWhenIdleAndAllowed)
{
    Open();
    // No answer is taken for lost on a busy machine.
    link->SetTimeout(10000);
    // Four of the keep-alive's periods pass: none sends it.
    link->SetKeepAliveInterval(60);
    // The 60 ms keep-alive period passes four times while the keep-alive is still suppressed.
    Pause(4 * 60);
    EXPECT_EQ(sim.ReceivedCount(0x12), 0u) << "suppressed until the owner allows it";

    // Allowed only once the frame is out: a keep-alive due before it would
    // rightly go first.
    sim.SetReplyDelay(400);
    link->WriteFrame(Frame(1, 0x10), 1);
    link->SetKeepAliveSuppressed(false);
    Pause(4 * 60);
    EXPECT_EQ(sim.ReceivedCount(0x12), 0u) << "not while a reply is awaited";
    // Handling the reply to 0x10 leaves the link idle, so the keep-alive may now go out. The next
    // reply arrives without delay.
    HandleFrames(1);

    sim.SetReplyDelay(0);
    ASSERT_TRUE(WaitUntil([&] { return sim.ReceivedCount(0x12) >= 1; }));
    // The keep-alive is a bare 0x12 frame to address 1.
    EXPECT_EQ(ReceivedOf(0x12).front(), Frame(1, 0x12));
    // While the keep-alive awaits its answer, the link uses the keep-alive time-out.
    EXPECT_EQ(link->Timeout(), LCommProc::KEEP_ALIVE_TIMEOUT_MS);
    // The keep-alive's reply is handled, so the link is not left awaiting it.
    HandleFrames(1);
}

TEST_F(SerialLinkTest, HangUpOfTheOtherEndIsAPortError)
{
    Open();
    link->WriteFrame(Frame(1, 0x10), 1);
    HandleFrames(1);
    // Hanging up the far end must give exactly one error report, and the link must close itself.
    pty.HangUp();
    ASSERT_TRUE(WaitUntil([&] { return sink.EventCount(LINK_COMM_ERROR) == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return !link->IsOpen(); }));
    link->WriteFrame(Frame(1, 0x10), 1); // ignored, no crash
    link->Close();
}

TEST_F(SerialLinkTest, OtherBaudRateDeliversFramesMarkedAndKeepsGoing)
{
    // The link opens at 9600. Every frame it delivers is marked otherRate, and handling one lets
    // the next request go out as usual.
    Open(9600);
    link->WriteFrame(Frame(1, 0x10), 1);
    link->WriteFrame(Frame(1, 0x14), 1);
    for (std::uint8_t code : {0x10, 0x14}) {
        ReceivedFrame f;
        ASSERT_TRUE(sink.NextFrame(f));
        EXPECT_EQ(f.frame[5], code);
        EXPECT_TRUE(f.otherRate);
        link->FrameHandled();
    }
}

TEST_F(SerialLinkTest, FlowControlAndLineEndBytesSurviveTheRoundTrip)
{
    Open();
    // The name is made of XON/XOFF (0x11, 0x13) and CR/LF (0x0D, 0x0A) bytes. The line must be raw
    // in both directions, or some of them would be swallowed or translated.
    const BSTM name = {0x11, 0x13, 0x0D, 0x0A, 0x11, 0x13, 0x0D, 0x0A, 0x0D, 0x11, 0x13, 0x0A, 0x0A, 0x0D};
    link->WriteFrame(Frame(1, 0x26, name), 1);
    link->WriteFrame(Frame(1, 0x27, {0}), 1);
    ReceivedFrame ack, chunk;
    ASSERT_TRUE(sink.NextFrame(ack));
    link->FrameHandled();
    ASSERT_TRUE(sink.NextFrame(chunk));
    link->FrameHandled();
    EXPECT_EQ(ack.frame[5], 0x01);
    const BSTM block = sim.Block();
    // The stored name occupies block bytes 1 to 14.
    EXPECT_TRUE(std::equal(name.begin(), name.end(), block.begin() + 1));
    const LCmd reply(chunk.frame, 1);
    // The reply's payload must hold two leading bytes before the name, so the name is compared
    // from offset 2.
    ASSERT_GE(reply.GetPayload().size(), 1u + 1 + name.size());
    EXPECT_TRUE(std::equal(name.begin(), name.end(), reply.GetPayload().begin() + 2));
}

TEST_F(SerialLinkTest, OpenAndWriteRefuseWhatTheyCannotDo)
{
    // Each open is refused on its own ground: a missing device, a rate out of range, a link that
    // is already open, and a port held by another link.
    EXPECT_FALSE(link->Open("/nonexistent/tty", 115200, 8, 0, 0));
    EXPECT_FALSE(link->Open(pty.SlavePath(), 250000, 8, 0, 0)) << "rate out of range";
    Open();
    EXPECT_FALSE(link->Open(pty.SlavePath(), 115200, 8, 0, 0)) << "already open";
    RecordingSink other;
    LCommProc second(&other);
    EXPECT_FALSE(second.Open(pty.SlavePath(), 115200, 8, 0, 0)) << "exclusive";

    // One byte over the send buffer. Both WriteFrame and Write must refuse it and leave nothing
    // awaited.
    BSTM tooLong(LComm::SEND_BUFFER_SIZE + 1, 0x10);
    link->WriteFrame(tooLong, 1);
    link->Write(tooLong);
    EXPECT_FALSE(link->AwaitingReply());
    // A frame the link takes goes out after them on the same line: once it
    // is answered, the unit has read all that was written before it.
    const BSTM probe = Frame(1, 0x10);
    link->WriteFrame(probe, 1);
    HandleFrames(1);
    // The pty counted exactly the probe's bytes, so nothing of the refused frames reached the
    // line.
    EXPECT_EQ(pty.BytesIn(), probe.size());
}

TEST_F(SerialLinkTest, TrafficLinesHidePasswords)
{
    sink.traffic = true;
    Open();
    link->WriteFrame(Frame(1, 0x2D, {0, '8', '0', '6', '9'}), 1);
    HandleFrames(1);
    const auto lines = sink.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The five payload bytes of the written frame appear as **. The reply's read line is shown in
    // full.
    EXPECT_TRUE(lines[0].startsWith("W 10 02 00 01 06 2D ** ** ** ** **"));
    EXPECT_TRUE(lines[1].startsWith("R 10 02 01 00 03 2D "));
    // The hex of the password's digits must appear in no line.
    for (const auto& l : lines)
        EXPECT_FALSE(l.contains("38 30 36 39")) << l.toStdString();
}

TEST_F(SerialLinkTest, ReconnectsAfterClose)
{
    // Three rounds, each with a fresh link on the same pty. The port must open again after every
    // Close.
    for (int round = 0; round < 3; ++round) {
        link = std::make_unique<LCommProc>(&sink);
        Open();
        link->WriteFrame(Frame(1, 0x10), 1);
        HandleFrames(1);
        link->Close();
    }
    EXPECT_EQ(sim.ReceivedCount(0x10), 3u);
}

TEST_F(SerialLinkTest, CloseFromWithinAReportDoesNotDeadlock)
{
    // The sink closes the link from inside the frame report, on the link's own reporting path.
    // Close must not wait for that report to finish.
    struct ClosingSink : RecordingSink {
        void OnLinkFrame(const BSTM& f, std::uint32_t ms, std::uint64_t g, bool o) override
        {
            RecordingSink::OnLinkFrame(f, ms, g, o);
            target->Close();
        }
        LCommProc* target = nullptr;
    } closing;
    LCommProc own(&closing);
    closing.target = &own;
    link.reset(); // free the port for `own`
    ASSERT_TRUE(own.Open(pty.SlavePath(), 115200, 8, 0, 0));
    own.WriteFrame(Frame(1, 0x10), 1);
    ASSERT_TRUE(WaitUntil([&] { return !own.IsOpen(); }));
    // A second Close on a link that is already closed must be harmless.
    own.Close();
    EXPECT_EQ(closing.FrameCount(), 1u);
}
