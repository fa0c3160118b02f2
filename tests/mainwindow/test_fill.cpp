// Filling the window from the model: the texts the fill writes, values that
// name no control, bytes out of every range, the microphone panel, the effect
// refill and the words that choose no state.
#include "FillFixture.h"

#include <QAction>

#include <functional>
#include <string>

using namespace BlockLayout;

namespace {
std::size_t MicCut() { return InputBase(0) + BAND_RECORD_SIZE * MIC_LOW_CUT_BAND; }
}  // namespace

TEST_F(FillTest, TextsFollowTheirValues)
{
    const struct {
        const char* what;
        std::function<void(BSTM&)> set;
        const char* control;
        QString text;
    } cases[] = {
        {"cut index 0", [](BSTM& b) { SetWord(b, MicCut() + 2, 0); }, "cvdLowCutFreqInA", " 19.7Hz"},
        {"cut index 169", [](BSTM& b) { SetWord(b, MicCut() + 2, 169); }, "cvdLowCutFreqInA", " 977.2Hz"},
        {"cut index 170", [](BSTM& b) { SetWord(b, MicCut() + 2, 170); }, "cvdLowCutFreqInA", "1.00KHz"},
        {"cut index 300", [](BSTM& b) { SetWord(b, MicCut() + 2, 300); }, "cvdLowCutFreqInA", "20.16KHz"},
        {"woofer cut above its bar", [](BSTM& b) { SetWord(b, OutBBase(5) + 6 * 6 + 2, 200); },
         "cvdLowCutFreqOut3", " 500.0Hz"},
        {"threshold 0", [](BSTM& b) { SetWord(b, OutABase(3) + OUT_COMP + 6, 0); }, "cvdCompThresholdOut1", " -40.0dB"},
        {"threshold 80", [](BSTM& b) { SetWord(b, OutABase(3) + OUT_COMP + 6, 80); }, "cvdCompThresholdOut1", "  +0.0dB"},
        {"threshold 120", [](BSTM& b) { SetWord(b, OutABase(3) + OUT_COMP + 6, 120); }, "cvdCompThresholdOut1", " +20.0dB"},
        {"threshold 125", [](BSTM& b) { SetWord(b, OutABase(3) + OUT_COMP + 6, 125); }, "cvdCompThresholdOut1", " +20.0dB"},
        {"limiter 100", [](BSTM& b) { SetWord(b, LIMIT0, 100); }, "cvdMicLimitBackup2", "100"},
        {"limiter 5", [](BSTM& b) { SetWord(b, LIMIT0, 5), SetWord(b, VOL_PERCENT0, 0); }, "cvdMicLimit", "  5"},
        {"key 0", [](BSTM& b) { SetWord(b, InputBase(2) + IN_KEYSHIFT, 0); }, "cvdKeyShiftInC", "b5"},
        {"key 4", [](BSTM& b) { SetWord(b, InputBase(2) + IN_KEYSHIFT, 4); }, "cvdKeyShiftInC", "b1"},
        {"key 5", [](BSTM& b) { SetWord(b, InputBase(2) + IN_KEYSHIFT, 5); }, "cvdKeyShiftInC", "Normal"},
        {"key 6", [](BSTM& b) { SetWord(b, InputBase(2) + IN_KEYSHIFT, 6); }, "cvdKeyShiftInC", "#1"},
        {"key 10", [](BSTM& b) { SetWord(b, InputBase(2) + IN_KEYSHIFT, 10); }, "cvdKeyShiftInC", "#5"},
        {"name", [](BSTM& b) { std::copy_n("ABCDEFG", 7, b.begin() + 1); }, "lbPstName", "ABCDEFG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BSTM block = VariedBlock(1);
        c.set(block);
        LoadAsRead(block);
        EXPECT_EQ(fillcheck::Checker(*main, Model()).text(c.control), c.text);
    }
    // The AGC's up-down runs below zero.
    BSTM block = VariedBlock(1);
    SetWord(block, OutABase(5) + OUT_AGC, 30);
    LoadAsRead(block);
    EXPECT_EQ(Get<UpDown>("udOut3Agc")->Position(), -30);
}

TEST_F(FillTest, ValuesThatNameNoButtonLeaveTheirFamilyUpAndTheFillGoesOn)
{
    BSTM block = VariedBlock(1);
    SetWord(block, InputBase(0) + IN_FBT, 9);
    SetWord(block, InputBase(2) + IN_INSEL, 7);
    LoadAsRead(block);
    // Nothing of either family down, everything after them filled.
    fillcheck::ExpectWindowShowsModel(*main, Model());
    EXPECT_FALSE(main->IsSendSuppressed());
}

TEST_F(FillTest, BytesOutOfRangeAreClampedForTheScreenOnly)
{
    BSTM block = VariedBlock(1);
    const std::size_t band = InputBase(0) + 2 * BAND_RECORD_SIZE;
    SetWord(block, band, 999);     // gain index
    SetWord(block, band + 2, 400); // frequency index
    block[band + 4] = 200;         // Q index
    block[band + 5] = 9;           // type
    block[MicCut() + 5] = 12;      // slope code
    LoadAsRead(block);
    const std::string image = Model().ToImage();
    main->UpdateAllControls();
    EXPECT_EQ(Model().ToImage(), image) << "the model keeps the bytes as they came";
    EXPECT_EQ(Model().GetBand(0, 2).freq, 400);

    auto* editor = Get<TMyPEQGain>("peqPeqInA");
    EXPECT_EQ(FrequencyToIndex(editor->GetFreqValue(2)), 300);
    EXPECT_DOUBLE_EQ(editor->GetGainValue(2), 12.0);
    EXPECT_EQ(editor->GetQIndex(2), 100);
    EXPECT_EQ(editor->GetTypeValue(2), -1);
    // A band of no type and a cut of no slope design are drawn flat.
    for (int block : {2, 32})
        for (double v : main->PlotOf(0)->Block(block)->response)
            ASSERT_EQ(v, 0.0) << "block " << block;
    EXPECT_EQ(Get<ComboBox>("rzcLowCutSlopInA")->currentIndex(), -1);
    EXPECT_FALSE(Get<BitmapButton>("rzbLowCutBypassInA")->IsDown());
}

TEST_F(FillTest, MicrophonePanelFollowsTheMicAWord)
{
    const auto [apart, together] = MicModeBlocks();

    // On the gain page the microphone groups stay hidden either way.
    LoadAsRead(apart);
    EXPECT_TRUE(Lit("vrbMicA"));
    EXPECT_FALSE(Lit("vrbMicAB"));
    LoadAsRead(together);
    EXPECT_TRUE(Lit("vrbMicAB"));
    EXPECT_FALSE(Lit("vrbMicA"));
    EXPECT_FALSE(Shown("rzgFftInA") || Shown("rzgParamInA") || Shown("rzgFftInB"));
    EXPECT_TRUE(Shown("rzgFftGain"));

    // On the microphone page with microphone B's panel up, editing both
    // together brings panel A.
    QTest::mouseClick(Get<BitmapButton>("rzbMenuInA"), Qt::LeftButton);
    LoadAsRead(apart);
    Get<LightButton>("vrbMicA")->SetLit(false);
    Get<LightButton>("vrbMicB")->SetLit(true);
    for (const char* n : {"rzgFftInA", "rzgParamInA"})
        Get<QWidget>(n)->setVisible(false);
    for (const char* n : {"rzgFftInB", "rzgParamInB"})
        Get<QWidget>(n)->setVisible(true);
    LoadAsRead(together);
    EXPECT_TRUE(Lit("vrbMicAB"));
    EXPECT_FALSE(Lit("vrbMicA") || Lit("vrbMicB"));
    EXPECT_TRUE(Shown("rzgFftInA") && Shown("rzgParamInA"));
    EXPECT_FALSE(Shown("rzgFftInB") || Shown("rzgParamInB"));
    EXPECT_EQ(main->CurrentPage(), 0);
}

TEST_F(FillTest, MicrophoneLevelCaptionAndGainViewFollowTheMicrophoneMode)
{
    // Named references rather than structured bindings: the lambdas below
    // capture them, which clang before 16 refuses for bindings.
    const MicModes modes = MicModeBlocks();
    const auto& apart = modes.apart;
    const auto& together = modes.together;
    auto caption = [this] { return Get<Label>("lbGainInA")->text(); };
    auto viewShows = [this](int ch) {
        return main->PlotOf(9)->Block(0)->response == main->PlotOf(ch)->Block(Plot::kTotalBlock)->response;
    };
    // The microphones come together and apart again by a fill or by the
    // mode lights, in either language.
    const struct {
        const char* how;
        std::function<void()> together, apart;
    } ways[] = {
        {"fill", [&] { LoadAsRead(together); }, [&] { LoadAsRead(apart); }},
        {"mode lights",
         [this] { QTest::mouseClick(Get<LightButton>("vrbMicAB"), Qt::LeftButton); },
         [this] { QTest::mouseClick(Get<LightButton>("vrbMicA"), Qt::LeftButton); }},
    };
    for (const char* language : {"English", "ChineseSimplified"}) {
        Get<QAction>(language)->trigger();
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(language) + " by " + way.how);
            LoadAsRead(apart);
            EXPECT_EQ(caption(), main->GetLanguageText("SID_MICA_LEVEL"));
            // Microphone 2 chosen for the view.
            QTest::mouseClick(Get<LightButton>("vrbFftGainMicB"), Qt::LeftButton);
            ASSERT_TRUE(viewShows(1));
            ASSERT_NE(main->PlotOf(0)->Block(Plot::kTotalBlock)->response,
                      main->PlotOf(1)->Block(Plot::kTotalBlock)->response);

            way.together();
            EXPECT_TRUE(Lit("vrbMicAB"));
            EXPECT_EQ(caption(), main->GetLanguageText("SID_MIC_LEVEL"));
            EXPECT_TRUE(viewShows(0)) << "both together show microphone 1";
            EXPECT_FALSE(main->GainViewMicB());
            EXPECT_FALSE(Shown("vrbFftGainMicA") || Shown("vrbFftGainMicB"));

            way.apart();
            EXPECT_FALSE(Lit("vrbMicAB"));
            EXPECT_EQ(caption(), main->GetLanguageText("SID_MICA_LEVEL"));
            EXPECT_TRUE(Shown("vrbFftGainMicA") && Shown("vrbFftGainMicB"));
            EXPECT_TRUE(Lit("vrbFftGainMicA")) << "the lit light names the curve shown";
            EXPECT_FALSE(Lit("vrbFftGainMicB"));
            EXPECT_TRUE(viewShows(0));
        }
    }
    EXPECT_EQ(caption(), main->GetLanguageText("SID_MICA_LEVEL"));
    Get<QAction>("English")->trigger();
    LoadAsRead(together);
    EXPECT_EQ(caption(), "Mic Level");
}

TEST_F(FillTest, EffectRefillMovesTheEffectPageOnlyAndSendsNothing)
{
    LoadAsRead(VariedBlock(1));
    const int micGain = Get<TrackBar>("isGainInA")->Position();
    // The effect block of the second variant, and another microphone gain.
    const BSTM other = VariedBlock(2);
    BSTM mixed = VariedBlock(1);
    std::copy(other.begin() + EFFECT, other.begin() + EFFECT + EFFECT_SIZE, mixed.begin() + EFFECT);
    SetWord(mixed, InputBase(0) + IN_GAIN, micGain == 3 ? 4 : 3);
    SetWord(mixed, RVB_WORDS + 2 * RVB_LIMIT, 5);
    SetWord(mixed, RVB_WORDS + 2 * RVB_VOL_PERCENT, 0);
    ReadIntoModel(mixed);
    main->UpdateEffectControls();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(main->IsSendSuppressed());
    fillcheck::Checker check(*main, Model());
    check.bands(7);
    check.bands(8);
    check.curves(7);
    check.curves(8);
    EXPECT_EQ(check.text("cvdLimitOut5"), "    5");
    EXPECT_EQ(Get<TrackBar>("isEchoDelay")->Position(), Model().GetEchoWords()[ECHO_DELAY]);
    EXPECT_EQ(Get<TrackBar>("isRvbTime")->Position(), Model().GetRvbWord(RVB_TIME));
    EXPECT_EQ(Get<TrackBar>("isGainBackupOut5")->Position(), 0);
    EXPECT_EQ(Get<TrackBar>("isGainInA")->Position(), micGain) << "another page is left alone";
    // The effect gain view follows the echo equaliser.
    EXPECT_EQ(main->PlotOf(11)->Block(0)->response, main->PlotOf(7)->Block(Plot::kTotalBlock)->response);
}

TEST_F(FillTest, WordsThatChooseNoStateLeaveTheirControls)
{
    BSTM block = VariedBlock(1);
    SetWord(block, WORK_STATUS, 7);
    SetWord(block, HI_MODE, 5);
    LoadAsRead(block);
    for (const char* item : {"Memorize", "Forget", "U01"})
        EXPECT_FALSE(Get<QAction>(item)->isChecked()) << item;
    EXPECT_EQ(Get<Label>("lbWorkingStatus")->text(), main->GetLanguageText("SID_WORK_STATUS") + " : ");
    for (const char* light : {"vrbHiModeAuto", "vrbHiModeManual", "vrbHiModeVoice", "vrbHiModeDance"})
        EXPECT_FALSE(Get<LightButton>(light)->IsLit()) << light;
    // Nor are the layout-dependent controls disabled or enabled.
    EXPECT_TRUE(Get<QWidget>("peqPeqOut1")->isEnabled());
    EXPECT_TRUE(Get<QWidget>("vrbHiModeVoice")->isEnabled());
}

// Bands the editing rules would correct (a shelf with a Q above the shelf
// range, a woofer band above its ceiling, bytes out of range) reach the screen
// as they are shown, and the model keeps what the unit sent.
TEST_F(FillTest, AFirstFillLeavesBandsTheEditRulesWouldCorrectInTheModel)
{
    BSTM block = VariedBlock(2);
    const std::size_t shelf = InputBase(0) + 4 * BAND_RECORD_SIZE;
    block[shelf + 4] = 90;  // Q index far above the shelf range
    block[shelf + 5] = PEQ_LOW_SHELF;
    const std::size_t odd = InputBase(1) + 3 * BAND_RECORD_SIZE;
    SetWord(block, odd, 999);
    block[odd + 4] = 200;
    const int wooferChannel = CH_OUT_FIRST + 2;
    for (bool layoutA : {true, false})  // about 6.35 kHz, above the woofer's ceiling
        SetWord(block, LUnitControl::BandOffset(wooferChannel, 1, layoutA) + 2, 250);
    ReadIntoModel(block);
    const std::string image = Model().ToImage();
    sent.clear();
    main->UpdateAllControls();
    ASSERT_TRUE(DeferredTimersFired());
    EXPECT_EQ(Model().ToImage(), image) << "a fill stores nothing";
    EXPECT_EQ(sent, KeepAliveOnly());
    EXPECT_EQ(Get<TMyPEQGain>("peqPeqInA")->GetQIndex(4), 90) << "the shelf shows the model's Q";
}

// Every fill writes handles and read-outs on all twelve displays, most of
// them on pages not shown. What a display keeps of them is what its page and
// its last picture show, not a record of every fill.
TEST_F(FillTest, RepeatedFillsLeaveNoTextsBehindOnTheDisplays)
{
    const BSTM blocks[2] = {VariedBlock(1), VariedBlock(2)};
    auto texts = [this] {
        std::vector<std::size_t> n;
        for (int view = 0; view < 12; ++view)
            n.push_back(main->PlotOf(view)->Display()->OverlayTexts().size());
        return n;
    };
    for (int i = 0; i < 4; ++i)
        LoadAsRead(blocks[i % 2]);
    const std::vector<std::size_t> after4 = texts();
    for (int i = 0; i < 40; ++i)
        LoadAsRead(blocks[i % 2]);
    const std::vector<std::size_t> after44 = texts();
    for (std::size_t view = 0; view < after4.size(); ++view) {
        EXPECT_EQ(after44[view], after4[view]) << "display " << view;
        // A handle's number and a read-out of three lines per band at most.
        EXPECT_LE(after44[view], std::size_t(4 * 50)) << "display " << view;
    }
}
