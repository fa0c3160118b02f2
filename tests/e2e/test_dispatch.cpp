// The reply dispatch of a connected editor: the acknowledge states, the
// level and indicator replies, replies from other addresses, and the order
// of the send path.
#include "E2eFixture.h"

#include <QLabel>

#include "platform/Controls.h"

namespace {
// A reply frame as the unit at `source` sends it.
BSTM ReplyFrame(std::uint8_t source, std::uint8_t code, const BSTM& payload = {})
{
    // The frame is built for address 0. Byte 2 then takes the source, and the same value is XORed
    // into the last byte: the change an XOR over the frame's bytes sees when byte 2 goes from 0 to
    // the source.
    BSTM f = LCmd::MakeFrame(0, code, payload.data(), payload.size());
    f[2] = source;
    f.back() ^= source;
    return f;
}

// A level reply whose seven meter values all carry the same three bytes.
BSTM LevelPayload(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t compBits = 0)
{
    // Nine zero bytes lead. Ten copies of the triple add 30 bytes, and the light bits end it: 40
    // bytes in all.
    BSTM p(9, 0);
    for (int i = 0; i < 10; ++i) {
        p.push_back(a);
        p.push_back(b);
        p.push_back(c);
    }
    p.push_back(compBits);
    return p;
}

// Eleven meters: one for each of the three inputs and two for each of the four outputs.
const char* const kMeters[] = {"pbLevelBackupInA", "pbLevelBackupInB", "pbLevelBackupInC", "pbLevelOut1",
                               "pbLevelBackupOut1", "pbLevelOut2", "pbLevelBackupOut2", "pbLevelOut3",
                               "pbLevelBackupOut3", "pbLevelOut4", "pbLevelBackupOut4"};
} // namespace

// Each test starts on a linked unit whose parameter read has finished, with level polling stopped
// and the simulator's record of received frames cleared.
class DispatchTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        StartSerialUnit();
        ASSERT_TRUE(WaitReadDone());
        Quiet();
    }
    // No polling of our own, and the replies of what ran before are in.
    void Quiet()
    {
        // Stopping the level timer keeps level requests out of the counts the tests check. Settle
        // then lets replies already on the line come in before the record is cleared.
        main->Timer("tmInLevelDet")->stop();
        ASSERT_TRUE(Settle()) << "the link never fell quiet";
        sim.ClearReceived();
    }
    void Reply(std::uint8_t code, const BSTM& payload = {}, std::uint8_t source = 1)
    {
        // Passing the current link generation makes the frame count as a reply on the present
        // link. The stale-acknowledge test passes another generation instead.
        main->DispatchReply(ReplyFrame(source, code, payload), main->CurrentLinkGeneration());
    }
};

TEST_F(DispatchTest, AcknowledgeContinuesTheWaitingOperation)
{
    // Each row begins an operation and acknowledges it with code 0x01. It then checks which
    // request, if any, reaches the unit and whether the 32-request chunk read follows.
    const struct {
        const char* name;
        int op;
        int stateAfter;     // right after the acknowledge
        std::uint8_t sent;  // request that reaches the unit, 0 for none
        bool readFollows;   // the chunks of the parameter block are read then
    } cases[] = {
        {"recall", OP_RECALL_PRESET, OP_NONE, 0x27, true},
        {"store", OP_STORE_PRESET, OP_STORE_DONE, 0x21, false},
        {"factory default", OP_FACTORY_DEFAULT, OP_NONE, 0x22, true},
        {"unit upload", OP_UPLOAD_UNIT, OP_NONE, 0x28, false},
        {"unit download", OP_DOWNLOAD_HEADER, OP_DOWNLOAD_RECORDS, 0x1A, false},
        {"unlock", OP_UNLOCK, OP_NONE, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main->BeginPendingOperation(c.op);
        Reply(0x01);
        EXPECT_EQ(main->PendingOperation(), c.stateAfter);
        if (c.sent != 0) {
            ASSERT_TRUE(WaitFor([&] { return sim.ReceivedCount(c.sent) > 0; }))
                << "request " << int(c.sent) << " never reached the unit";
        }
        // Whatever else went out has been answered.
        ASSERT_TRUE(Settle());
        // Only the row's own request may show among these four codes. For recall, whose request
        // 0x27 is not among them, all four must stay at zero.
        for (std::uint8_t code : {0x21, 0x22, 0x28, 0x1A})
            EXPECT_EQ(sim.ReceivedCount(code) > 0, code == c.sent) << int(code);
        // 32 chunk requests are one full read of the parameter block.
        if (c.readFollows)
            EXPECT_TRUE(WaitFor([this] { return sim.ReceivedCount(0x27) == 32; }));
        else
            EXPECT_EQ(sim.ReceivedCount(0x27), 0u);
        // Whatever followed (a read, the store's end) has run its course.
        ASSERT_TRUE(WaitFor([this] { return main->PendingOperation() == OP_NONE && !fmProcess->IsShowing(); }));
        // Each row ends quiet with a cleared record, so the next row's counts start from zero.
        Quiet();
    }
}

TEST_F(DispatchTest, AcknowledgeOfAnotherLinkOrWithNothingWaitingDoesNothing)
{
    main->BeginPendingOperation(OP_STORE_PRESET);
    // A generation 1000 past the current one is not the present link. The waiting store ends, and
    // its request 0x21 never goes out.
    main->DispatchReply(ReplyFrame(1, 0x01), main->CurrentLinkGeneration() + 1000);
    EXPECT_EQ(main->PendingOperation(), OP_NONE);
    // With nothing waiting, a second acknowledge must not start a store either.
    Reply(0x01);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(sim.ReceivedCount(0x21), 0u);
    EXPECT_EQ(main->PendingOperation(), OP_NONE);
}

TEST_F(DispatchTest, LevelRepliesMoveTheMeters)
{
    const struct {
        const char* name;
        std::uint8_t a, b, c;
        int position;
    } cases[] = {
        {"no signal", 0xFF, 0xFF, 0xFF, 0}, {"half scale", 0x00, 0x3F, 0x00, 8},
        {"full scale", 0x80, 0x3F, 0x00, 9}, {"over full scale", 0x00, 0x40, 0x00, 10},
        {"not a number", 0xC0, 0x7F, 0x00, 0}, {"negative", 0x00, 0xBF, 0x00, 0},
        {"infinite", 0x80, 0x7F, 0x00, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A reply at position 5 comes first, so each case must move every meter. A handler that
        // left the meters alone could not pass by chance.
        Reply(0x40, LevelPayload(0x00, 0x3E, 0x00)); // something else first
        Reply(0x40, LevelPayload(c.a, c.b, c.c));
        for (const char* m : kMeters)
            EXPECT_EQ(MeterPosition(m), c.position) << m;
    }
    // A short reply changes nothing, but still ends a waiting file send.
    Reply(0x40, LevelPayload(0x00, 0x3F, 0x00));
    // Half scale decodes to 0.5, which is -6.0206 dB, shown as "-6.02" on each channel's readout.
    for (const char* label : {"LabelA", "LabelB", "LabelC", "Label1", "Label2", "Label3", "Label4"}) {
        auto* readOut = main->Find<QLabel>(label);
        ASSERT_NE(readOut, nullptr) << label;
        EXPECT_EQ(readOut->text(), "-6.02") << label;
    }
    // Operation 12 waits on the level reply. The short reply clears it to 0 and lets the send go
    // on, seen as a 0x0F request reaching the unit.
    main->SetLevelReplyOperation(12);
    BSTM shortPayload = LevelPayload(0xFF, 0xFF, 0xFF);
    // 39 bytes is one short of the 40 a full payload has. The meters therefore keep position 8
    // from the half-scale reply before.
    shortPayload.resize(39);
    Reply(0x40, shortPayload);
    for (const char* m : kMeters)
        EXPECT_EQ(MeterPosition(m), 8) << m;
    EXPECT_EQ(main->LevelReplyOperation(), 0);
    EXPECT_TRUE(WaitFor([this] { return sim.ReceivedCount(0x0F) > 0; }));

    main->ResetMeters();
    for (const char* m : kMeters)
        EXPECT_EQ(MeterPosition(m), 0) << m;
}

TEST(LevelNumbers, DecodingPositionsAndTexts)
{
    EXPECT_EQ(TfmMain::DecodeLevel(0xFF, 0xFF, 0xFF), 0.0f);
    EXPECT_EQ(TfmMain::DecodeLevel(0x00, 0x3F, 0x00), 0.5f);
    EXPECT_EQ(TfmMain::DecodeLevel(0x80, 0x3F, 0x00), 1.0f);
    // A 0x01 in the third byte turns 1.0 into 1.0 plus 1/32768.
    EXPECT_EQ(TfmMain::DecodeLevel(0x80, 0x3F, 0x01), 1.0f + 1.0f / 32768.0f);
    const struct {
        double dB;
        int position;
        const char* text;
    } cases[] = {{-140.0, 0, "-140"}, {-72.0, 0, "-72"}, {-71.5, 1, "-71.5"}, {-23.456, 4, "-23.45"},
                 {-6.0206, 8, "-6.02"}, {0.0, 9, "0"}, {0.01, 10, "0.01"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TfmMain::LevelPosition(c.dB), c.position) << c.dB;
        EXPECT_EQ(TfmMain::LevelText(c.dB), QString::fromLatin1(c.text)) << c.dB;
    }
}

TEST_F(DispatchTest, IndicatorReplies)
{
    // With all four bits set, each light follows the model's compressor for channel k+3. A light
    // is on only where that compressor's first value is nonzero.
    Reply(0x41, {0x0F});
    for (int k = 0; k < 4; ++k) {
        auto* led = main->Find<RectLight>(QStringLiteral("ilrCompLedOut%1").arg(k + 1));
        ASSERT_NE(led, nullptr);
        EXPECT_EQ(led->IsOn(), main->UnitControl()->GetComp(k + 3)[0] != 0) << k;
    }
    // A zero byte turns all four lights off, whatever the compressors hold.
    Reply(0x41, {0x00});
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(main->Find<RectLight>(QStringLiteral("ilrCompLedOut%1").arg(k + 1))->IsOn());
    // Byte 0x02 turns input 2's caption yellow and leaves input 1's black.
    Reply(0x42, {0x02});
    EXPECT_EQ(main->Find<BitmapButton>("rzbIn1")->CaptionColor(), QColor(0, 0, 0));
    EXPECT_EQ(main->Find<BitmapButton>("rzbIn2")->CaptionColor(), QColor(255, 255, 0));
    // Without its byte the reply is dropped.
    Reply(0x42, {});
    EXPECT_EQ(main->Find<BitmapButton>("rzbIn1")->CaptionColor(), QColor(0, 0, 0));
}

TEST_F(DispatchTest, RepliesFromOtherAddressesAreIgnoredWhileConnected)
{
    Reply(0x40, LevelPayload(0x00, 0x3F, 0x00));
    // The address-2 reply carries no-signal values that would put the meters at 0, so staying at 8
    // shows it was dropped.
    Reply(0x40, LevelPayload(0xFF, 0xFF, 0xFF), 2);
    EXPECT_EQ(MeterPosition("pbLevelBackupInA"), 8);
    // A reply from address 0 must leave the link and the identified unit in place, even after the
    // timers it set off have run.
    Reply(0x10, {}, 0);
    // The reply from address 0 arms the scan drop: let it run.
    ASSERT_TRUE(DeferredTimersFired());
    EXPECT_TRUE(main->IsIdentified());
    EXPECT_NE(main->CommLink(), nullptr);
    ExpectQuiet();
}

TEST_F(DispatchTest, AProbeAnswerOutsideTheProbeIsIgnored)
{
    // Replies 0x10 and 0x13 outside a probe leave the link, the identity and unit address 1
    // untouched. No 0x13 request goes out in answer.
    Reply(0x10);
    Reply(0x13, BSTM{'X'});
    EXPECT_TRUE(main->IsLinked());
    EXPECT_TRUE(main->IsIdentified());
    EXPECT_EQ(main->GetUnitAddress(), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(sim.ReceivedCount(0x13), 0u);
    ExpectQuiet();
}

TEST_F(DispatchTest, SendNowNeverOvertakesTheWaitingCommand)
{
    // The queued command carries 1 and the immediate one carries 2, and the unit must get 1 first.
    main->SendCommand(CM_MCS_CMD(1, CmdCode::END_OF_TRANSFER, 1), 1, 1);
    main->SendNow(CM_MCS_CMD(1, CmdCode::END_OF_TRANSFER, 2), 1, 1);
    ASSERT_TRUE(WaitFor([this] { return sim.ReceivedCount(0x0F) >= 2; }));
    ASSERT_TRUE(Settle());
    std::vector<int> order;
    for (const BSTM& f : sim.Received()) {
        // Frames are read as from address 1. Only end-of-transfer frames with a payload carry the
        // marker that tells the two commands apart.
        const LCmd cmd(f, 1);
        if (cmd.GetCode() == 0x0F && !cmd.GetPayload().empty())
            order.push_back(cmd.GetPayload()[0]);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(DispatchTest, ReadRepliesNoStepExpectsAreIgnored)
{
    // The block is copied before the stray replies, to show they change none of it.
    const BSTM before(main->UnitControl()->Block().begin(), main->UnitControl()->Block().end());
    // The chunk's first byte, 5, is its place in the block, as f[6] is the place a chunk request
    // asks for.
    BSTM chunk(51, 0x55);
    chunk[0] = 5;
    BSTM name = {3, 'A', 'B', 'C', 'D', 'E', 'F', 'G'};
    Reply(0x22, BSTM(16, 0xFF));
    Reply(0x14, {2});
    Reply(0x29, name);
    Reply(0x24, chunk);
    ASSERT_TRUE(Settle());
    // None of the stray replies leads to a follow-up request: no 0x14, no 0x29 and no chunk
    // request 0x27.
    for (std::uint8_t code : {0x14, 0x29, 0x27})
        EXPECT_EQ(sim.ReceivedCount(code), 0u) << int(code);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), main->UnitControl()->Block().begin()));
    EXPECT_EQ(main->UnitControl()->IsPresetFlagSet(0), 0);

    // In a read, a chunk out of turn is passed over; one too short for its
    // place is asked for again, and the read goes on with the unit's own.
    // Both come while the unit's answer to the third request is kept back.
    sim.HoldAnswers(0x27, 2);
    int chunkRequests = 0;
    // Once the third request is out, chunk 7 arrives out of turn at full length and chunk 2
    // arrives at 20 bytes, too short. Then all held answers are let go.
    When([this] { return sim.ReceivedCount(0x27) == 3; },
         [&] {
             chunkRequests = int(sim.ReceivedCount(0x27));
             BSTM early(51, 0x66);
             early[0] = 7;
             Reply(0x24, early);
             BSTM cut(20, 0x66);
             cut[0] = 2;
             Reply(0x24, cut);
             sim.HoldAnswers(-1);
             sim.ReleaseAnswers();
         });
    main->SendCommand(CM_MCS_CMD(1, CmdCode::PARAM_READ), 0, 1);
    // 33 requests are the 32 of a full read plus one repeat.
    ASSERT_TRUE(WaitFor([this] { return sim.ReceivedCount(0x27) == 33 && !fmProcess->IsShowing(); }));
    EXPECT_EQ(chunkRequests, 3);
    ASSERT_TRUE(Settle());
    std::vector<int> asked;
    for (const BSTM& f : sim.Received())
        if (f[5] == 0x27)
            asked.push_back(f[6]);
    ASSERT_EQ(asked.size(), 33u);
    // Chunk 2 is asked twice, once more after the cut reply. Chunk 7 is asked only once, so the
    // early copy did not stand in for it.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 2), 2);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 7), 1);
    // The model still ends equal to the unit's block, with the unit's own chunk 2 in place of the
    // cut one.
    ExpectModelHoldsBlock(sim.Block());
    ExpectQuiet();
}

TEST_F(DispatchTest, AMissingMeterOrLabelEndsTheLevelHandlerThere)
{
    // Every output's compressor works, so each light would follow its bit.
    for (int ch = 3; ch <= 6; ++ch)
        main->UnitControl()->SetComp(ch, {2, 40, 800, 100});
    // Meter names by channel: the inputs one each, the outputs two each.
    const std::vector<std::vector<const char*>> meters = {
        {"pbLevelBackupInA"}, {"pbLevelBackupInB"}, {"pbLevelBackupInC"}, {"pbLevelOut1", "pbLevelBackupOut1"},
        {"pbLevelOut2", "pbLevelBackupOut2"}, {"pbLevelOut3", "pbLevelBackupOut3"}, {"pbLevelOut4", "pbLevelBackupOut4"}};
    const struct {
        const char* missing;
        int channel;
    } cases[] = {{"Label3", 5}, {"pbLevelBackupOut2", 4}, {"pbLevelBackupInB", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        Reply(0x40, LevelPayload(0x00, 0x3E, 0x00));  // every meter at 5
        // A deleted widget stays gone for the later rows, so the meter check skips names it can't
        // find. Each row's missing widget lies on an earlier channel than the ones before it.
        delete main->Find<QWidget>(c.missing);
        ASSERT_EQ(main->Find<QWidget>(c.missing), nullptr);
        Reply(0x40, LevelPayload(0x00, 0x3F, 0x00, 0x0F));  // at 8, every light on
        for (int ch = 0; ch < 7; ++ch)
            for (const char* m : meters[std::size_t(ch)])
                if (main->Find<QWidget>(m))
                    EXPECT_EQ(MeterPosition(m), ch <= c.channel ? 8 : 5) << m;
        // In every row the handler ends before the lights, so all four stay off though the bits
        // are 0x0F.
        for (int k = 1; k <= 4; ++k)
            EXPECT_FALSE(main->Find<RectLight>(QStringLiteral("ilrCompLedOut%1").arg(k))->IsOn()) << k;
    }
}

TEST_F(DispatchTest, TheCurrentPresetsNameComesFromItsOwnSlot)
{
    // The name fills the 7 bytes after the block's first byte.
    auto named = [](const char* name) {
        BSTM block = UnitSim::DefaultBlock();
        std::copy(name, name + 7, block.begin() + 1);
        return block;
    };
    sim.StoreSlot(2, named("THREE  "));
    sim.StoreSlot(3, named("FOUR   "));
    // Preset 3 is made current, yet its name is expected from slot 2, so preset numbers run one
    // above slot indexes.
    sim.Answer(LCmd::MakeFrame(1, CmdCode::RECALL, BSTM{3}.data(), 1));  // U03 is current
    sim.SetBlock(named("CURRENT"));
    ASSERT_EQ(sim.CurrentPreset(), 3);
    // Between the name replies and the first chunk the model holds the name
    // the unit gave for its current preset.
    sim.HoldAnswers(0x27);
    QString duringRead;
    auto modelName = [this] {
        const auto& block = main->UnitControl()->Block();
        return QString::fromLatin1(reinterpret_cast<const char*>(block.data()) + 1, 7);
    };
    When([this] { return sim.ReceivedCount(0x27) > 0; },
         [&] {
             duringRead = modelName();
             sim.HoldAnswers(-1);
             sim.ReleaseAnswers();
         });
    main->SendCommand(CM_MCS_CMD(1, CmdCode::PARAM_READ), 0, 1);
    ASSERT_TRUE(WaitFor([this] { return sim.ReceivedCount(0x27) == 32 && !fmProcess->IsShowing(); }));
    EXPECT_EQ(duringRead, "THREE  ");
    EXPECT_EQ(main->CurrentPreset(), 3);
    EXPECT_EQ(modelName(), "CURRENT") << "the block read last has the final word";
}
