// The editor against a unit that behaves as a real one on its line: it
// takes its time to answer, reports its lights behind every level reply,
// sends a reply twice now and then, and the line picks up noise. Nothing the
// editor sends may be lost, doubled or damaged, the link must hold, and a
// transfer must never end as done when the unit's data was refused.
#include "PresetE2e.h"

#include <QAction>

#include <random>

namespace {

enum class Line { Serial, Usb };
const char* Name(Line l) { return l == Line::Serial ? "serial" : "USB"; }

} // namespace

class LinkIntegrityE2e : public PresetE2eTest {
protected:
    void TearDown() override
    {
        PresetE2eTest::TearDown();
        usbState.reset();
    }

    // Puts the simulated unit on the given line; the editor finds it by itself.
    void StartUnit(Line line)
    {
        if (line == Line::Serial) {
            StartSerialUnit();
            return;
        }
        usbState = std::make_unique<FakeHidState>();
        main->UseHidBackend(UnitOnUsb(sim, *usbState));
    }
    // Lets the unit go, whichever line it was on, for the next round.
    void StopUnit()
    {
        main->Disconnect();
        if (usbState)
            main->UseHidBackend(nullptr); // before the fake device's state goes
        pty.Stop();
        ports.clear();
    }

    // What a user gets when the unit's data keeps coming back refused.
    bool WaitLinkBroken()
    {
        return WaitFor([this] { return scansWithoutUnit > 0 && !main->HasLink(); }, 20000);
    }

    bool Upload(const QString& name)
    {
        files["sdSaveUnit"] = dir.filePath(name);
        main->Find<QAction>("Upload")->trigger();
        return WaitFor([this] { return !main->IsUploading() && !main->Timer("tmUpload")->isActive(); });
    }

    std::unique_ptr<FakeHidState> usbState;
};

TEST_F(LinkIntegrityE2e, GainChangesSurviveIndicatorReportsAndDuplicates)
{
    sim.SetTurnaround(1, 6);
    sim.SetIndicatorsWithEveryLevel(true);
    sim.SetDuplicates(4);
    StartUnit(Line::Serial);
    ASSERT_TRUE(WaitReadDone());
    std::mt19937 rng(11);
    for (int i = 0; i < 150; ++i) {
        main->UnitControl()->SetGain(i % 7, static_cast<std::uint16_t>(20 + rng() % 100));
        if (i % 10 == 0)
            sim.SetIndicators(static_cast<std::uint8_t>(rng() & 0x0F), static_cast<std::uint8_t>(rng() & 0x0F));
        QTest::qWait(static_cast<int>(rng() % 6));
    }
    EXPECT_TRUE(WaitFor([this] { return ModelDifference(sim.Block()) == 0; }, 10000))
        << "block byte " << ModelDifference(sim.Block()) << " differs";
    EXPECT_EQ(sim.WireFaults(), 0u);
    EXPECT_TRUE(main->IsIdentified());
    ExpectQuiet();
}

TEST_F(LinkIntegrityE2e, DisconnectTellsTheUnitItIsFree)
{
    for (Line line : {Line::Serial, Line::Usb}) {
        SCOPED_TRACE(Name(line));
        sim.ClearReceived();
        StartUnit(line);
        for (std::size_t round = 1; round <= 3; ++round) {
            if (round > 1)
                main->rzbMenuLinkClick();
            ASSERT_TRUE(WaitReadDone());
            main->Disconnect();
            EXPECT_TRUE(WaitFor([&] { return sim.ReceivedCount(CmdCode::RELEASE) == round; }))
                << "round " << round;
        }
        EXPECT_EQ(sim.WireFaults(), 0u);
        ExpectOffline();
        StopUnit();
    }
}

TEST_F(LinkIntegrityE2e, NoisyLineStillReadsAndKeepsTheLink)
{
    const BSTM block = PatternBlock();
    sim.SetBlock(block);
    for (Line line : {Line::Serial, Line::Usb}) {
        SCOPED_TRACE(Name(line));
        sim.SetLineNoise(6);
        StartUnit(line);
        ASSERT_TRUE(WaitReadDone());
        ExpectModelHoldsBlock(block);
        // The level polling goes on over the noise.
        const std::size_t polls = sim.ReceivedCount(CmdCode::LEVEL);
        EXPECT_TRUE(WaitFor([&] { return sim.ReceivedCount(CmdCode::LEVEL) > polls + 6; }));
        EXPECT_TRUE(main->IsIdentified());
        EXPECT_EQ(scansWithoutUnit, 0);
        ExpectQuiet();
        sim.SetLineNoise(0);
        StopUnit();
    }
}

TEST_F(LinkIntegrityE2e, ARefusedChunkIsAskedForAgain)
{
    const BSTM block = PatternBlock();
    sim.SetBlock(block);
    BSTM slot = PatternBlock();
    std::reverse(slot.begin() + 1, slot.end());
    sim.StoreSlot(2, slot);
    sim.SetOversizeChunks(1); // the first chunk reply holds 51 data bytes
    StartUnit(Line::Serial);
    ASSERT_TRUE(WaitReadDone());
    ExpectModelHoldsBlock(block);
    EXPECT_EQ(sim.ReceivedCount(CmdCode::PARAM_CHUNK), 33u);

    sim.SetOversizeChunks(1);
    ASSERT_TRUE(Upload("memory.unt"));
    const QByteArray file = ReadAll(dir.filePath("memory.unt"));
    ASSERT_EQ(file.size(), 26793);
    const QByteArray rec = file.mid(35 + 1574 * 2, 1572);
    EXPECT_EQ(std::uint8_t(rec[0]), 3);
    EXPECT_EQ(BSTM(rec.begin() + 1, rec.begin() + 1567), slot);
    EXPECT_EQ(sim.ReceivedCount(CmdCode::SLOT_CHUNK), 33u);
    ExpectQuiet();
}

TEST_F(LinkIntegrityE2e, ChunksRefusedAgainAndAgainEndTheTransfer)
{
    sim.SetBlock(PatternBlock());
    sim.SetOversizeChunks(1000);
    StartUnit(Line::Serial);
    // Asked for three times in all, then the read ends as a lost link does.
    ASSERT_TRUE(WaitLinkBroken());
    EXPECT_EQ(sim.ReceivedCount(CmdCode::PARAM_CHUNK), 3u);
    EXPECT_EQ(fmNetwork->StatusText(), main->GetLanguageText("SID_LINK_BROKEN"));
    // Nothing of the refused data reached the model (the name comes from
    // the preset list before the chunks).
    const auto& model = main->UnitControl()->Block();
    const BSTM defaults = UnitSim::DefaultBlock();
    EXPECT_TRUE(std::equal(model.begin() + 8, model.begin() + 1562, defaults.begin() + 8));
    ExpectOffline();

    // An upload whose chunks keep coming back refused writes no file.
    sim.SetOversizeChunks(0);
    sim.StoreSlot(2, PatternBlock());
    scansWithoutUnit = 0;
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitReadDone());
    sim.SetOversizeChunks(1000);
    files["sdSaveUnit"] = dir.filePath("memory.unt");
    messages.clear();
    main->Find<QAction>("Upload")->trigger();
    ASSERT_TRUE(WaitLinkBroken());
    EXPECT_FALSE(QFile::exists(dir.filePath("memory.unt")));
    ASSERT_TRUE(PendingTimersFired());
    EXPECT_EQ(messages, QStringList{"上传途中连机中断：没有写入任何档案。请重新上传。"});
    EXPECT_EQ(sim.ReceivedCount(CmdCode::SLOT_CHUNK), 3u);
    ExpectOffline();
}

TEST_F(LinkIntegrityE2e, AReadOpenedInsideTheScanWindowsRunStillEndsInTheScanWindow)
{
    // A busy machine: the scan window closes itself after the unit answered
    // only once the read's progress window has opened inside its modal run.
    auto* closeWhenFound = fmNetwork->findChild<QTimer*>("tmConnect");
    ASSERT_NE(closeWhenFound, nullptr);
    closeWhenFound->setInterval(600000);
    When([] { return fmProcess->IsShowing() && fmNetwork->isVisible(); },
         [closeWhenFound] { closeWhenFound->start(0); });
    // The unit refuses every chunk, the first once the scan window has closed.
    sim.SetOversizeChunks(1000);
    sim.HoldAnswers(CmdCode::PARAM_CHUNK);
    When([] { return fmProcess->IsShowing() && !fmNetwork->isVisible(); },
         [this] {
             sim.HoldAnswers(-1);
             sim.ReleaseAnswers();
         });
    StartUnit(Line::Serial);
    ASSERT_TRUE(WaitLinkBroken());
    EXPECT_EQ(fmNetwork->StatusText(), main->GetLanguageText("SID_LINK_BROKEN"));
    EXPECT_EQ(sim.ReceivedCount(CmdCode::PARAM_CHUNK), 3u);
    ExpectOffline();
}

TEST_F(LinkIntegrityE2e, AnUploadCutIsToldOnlyWhenItsOwnLinkGoesDown)
{
    sim.StoreSlot(2, PatternBlock());
    StartUnit(Line::Serial);
    ASSERT_TRUE(WaitReadDone());
    files["sdSaveUnit"] = dir.filePath("memory.unt");
    messages.clear();
    // The upload's first chunk request stays unanswered; three refused
    // answers to it come in one turn of the message loop, so the link is to
    // be dropped next, and before that a connect replaces the link.
    sim.HoldAnswers(CmdCode::SLOT_CHUNK);
    When([this] { return sim.ReceivedCount(CmdCode::SLOT_CHUNK) == 1; },
         [this] {
             const BSTM refused(52, 0); // chunk 0 with a byte too many
             BSTM frame = LCmd::MakeFrame(0, 0x28, refused.data(), refused.size());
             frame[2] = 1;
             frame.back() ^= 1;
             for (int i = 0; i < 3; ++i)
                 main->DispatchReply(frame, main->CurrentLinkGeneration());
             main->ConnectCom();
         });
    main->Find<QAction>("Upload")->trigger();
    ASSERT_TRUE(WaitFor([this] { return main->IsLinked() && !fmProcess->IsShowing(); }));
    ASSERT_TRUE(PendingTimersFired());
    // The link that goes down now is not the one the upload was cut on.
    main->Disconnect();
    ASSERT_TRUE(PendingTimersFired());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("memory.unt")));
}

// Hundreds of parameter changes while the lights change and noise arrives:
// in the end the unit holds what the editor's model holds, and every frame
// the editor wrote was whole.
TEST_F(LinkIntegrityE2e, StressOfChangesLightsAndNoise)
{
    using Edit = std::function<void(LUnitControl&, std::mt19937&)>;
    auto pick = [](std::mt19937& r, int n) { return static_cast<int>(r() % static_cast<unsigned>(n)); };
    const std::vector<Edit> edits = {
        [&](LUnitControl& m, std::mt19937& r) { m.SetGain(pick(r, 7), static_cast<std::uint16_t>(pick(r, 121))); },
        [&](LUnitControl& m, std::mt19937& r) {
            const int ch = pick(r, 9);
            const LBandParam rec{static_cast<std::uint16_t>(pick(r, 241)), static_cast<std::uint16_t>(pick(r, 301)),
                                 static_cast<std::uint8_t>(pick(r, 101)), static_cast<std::uint8_t>(pick(r, 3))};
            m.SetPeq(ch, pick(r, LUnitControl::BandCount(ch)), rec, 0);
        },
        [&](LUnitControl& m, std::mt19937& r) { m.SetLimit(pick(r, 9), static_cast<std::uint8_t>(pick(r, 100))); },
        [&](LUnitControl& m, std::mt19937& r) {
            static const int channels[] = {0, 2, 3, 4, 5, 6};
            m.SetMute(channels[pick(r, 6)], static_cast<std::uint8_t>(pick(r, 2)));
        },
        [&](LUnitControl& m, std::mt19937& r) {
            static const int ids[] = {9, 10, 4, 5, 11, 12};
            m.SetDelay(ids[pick(r, 6)], static_cast<std::uint16_t>(pick(r, 2000)));
        },
        [&](LUnitControl& m, std::mt19937& r) {
            m.SetBal(3 + pick(r, 4), pick(r, 4), static_cast<std::uint16_t>(pick(r, 100)));
        },
        [&](LUnitControl& m, std::mt19937& r) { m.SetPolarity(static_cast<std::int8_t>(pick(r, 7)), static_cast<std::uint8_t>(pick(r, 2))); },
    };
    for (Line line : {Line::Serial, Line::Usb}) {
        SCOPED_TRACE(Name(line));
        sim.SetTurnaround(1, 5);
        sim.SetIndicatorsWithEveryLevel(true);
        sim.SetDuplicates(9);
        sim.SetLineNoise(0);
        StartUnit(line);
        ASSERT_TRUE(WaitReadDone());
        sim.SetLineNoise(25);
        std::mt19937 rng(line == Line::Serial ? 3 : 5);
        for (int i = 0; i < 300; ++i) {
            edits[static_cast<std::size_t>(pick(rng, static_cast<int>(edits.size())))](*main->UnitControl(), rng);
            if (i % 20 == 0)
                sim.SetIndicators(static_cast<std::uint8_t>(rng() & 0x0F), static_cast<std::uint8_t>(rng() & 0x0F));
            QTest::qWait(pick(rng, 5));
        }
        EXPECT_TRUE(WaitFor([this] { return ModelDifference(sim.Block()) == 0; }, 20000))
            << "block byte " << ModelDifference(sim.Block()) << " differs";
        EXPECT_EQ(sim.WireFaults(), 0u);
        EXPECT_TRUE(main->IsIdentified());
        EXPECT_EQ(scansWithoutUnit, 0);
        ExpectQuiet();
        sim.SetLineNoise(0);
        StopUnit();
    }
}
