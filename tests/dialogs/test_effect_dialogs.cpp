// The effect windows: what reaches the unit for each control (code, payload,
// path, append flag), what the model then holds, the value texts, the
// compressor curve, and that loading a window sends nothing.
#include "EffectFixture.h"

#include <QLabel>
#include <QToolButton>

// Channel 1 is microphone B. micA reads microphone A's bands and switch before and after the
// steps, so a write that strayed to channel 0 shows up as a difference at the end.
TEST_F(EffectDialogTest, ExciterSendsEveryBandWholeAndStoresItForItsMicrophone)
{
    exciter->SetChannel(1);
    const auto micA = [this] {
        return std::array<int, 5>{Model().GetExciterBandGain(0, false), Model().GetExciterBandFreq(0, false),
                                  Model().GetExciterBandGain(0, true), Model().GetExciterBandFreq(0, true),
                                  Model().GetMicExciter(0)};
    };
    const auto micABefore = micA();
    TfmExciter* w = exciter.get();
    // Each 0x6F frame is microphone, gain, frequency low byte, frequency high byte and band, with
    // 2 for the low band and 3 for the high, as ExpectModelHolds reads it. The partner value is
    // the one the window holds: the first step carries the starting gain 3, and the second carries
    // the 60 just set.
    const Step steps[] = {
        // The gain bar sends the band's frequency, the frequency bar its gain.
        {"low frequency", [&] { Move(w, "isExciterLowFreq", 60); }, {Pending(0x6F, {1, 3, 60, 0, 2})}},
        {"low gain", [&] { Move(w, "isExciterLowGain", 7); }, {Pending(0x6F, {1, 7, 60, 0, 2})}},
        {"high frequency", [&] { Move(w, "isExciterHighFreq", 170); }, {Pending(0x6F, {1, 1, 170, 0, 3})}},
        {"high gain", [&] { Move(w, "isExciterHighGain", 20); }, {Pending(0x6F, {1, 20, 170, 0, 3})}},
        {"on", [&] { Get<BitmapButton>(w, "bnBypass")->click(); }, {Pending(0x6B, {1, 1})}},
        {"off", [&] { Get<BitmapButton>(w, "bnBypass")->click(); }, {Pending(0x6B, {1, 0})}},
        // The references go out at once and are never replaced in the queue.
        {"karaoke",
         [&] { Get<BitmapButton>(w, "bnKaraoke")->click(); },
         {Now(0x6F, {1, 1, 90, 0, 2}, 1), Now(0x6F, {1, 12, 214, 0, 3}, 1)}},
        {"expert",
         [&] { Get<BitmapButton>(w, "bnExpert")->click(); },
         {Now(0x6F, {1, 3, 88, 0, 2}, 1), Now(0x6F, {1, 1, 252, 0, 3}, 1)}},
    };
    // RunSteps checks each step's frames exactly and then that the model stores them, including
    // the two at-once reference frames, so a reference also rewrites both bands of microphone B.
    RunSteps(steps);
    EXPECT_EQ(micA(), micABefore);
}

TEST_F(EffectDialogTest, ExciterOnOffButtonTogglesItsCaption)
{
    exciter->SetChannel(0);
    auto* button = Get<BitmapButton>(exciter.get(), "bnBypass");
    // On a fresh window, the first click puts the button down and sends 1 for channel 0; the
    // caption goes with the down state.
    button->click();
    EXPECT_TRUE(button->IsDown());
    EXPECT_EQ(button->text(), "BBE ON");
    button->click();
    EXPECT_FALSE(button->IsDown());
    EXPECT_EQ(button->text(), "BBE OFF");
    // Both switch frames take the pending slot, one per click, in click order.
    EXPECT_EQ(Sent(), std::vector<Frame>({Pending(0x6B, {0, 1}), Pending(0x6B, {0, 0})}));
}

TEST_F(EffectDialogTest, EnhancerSendsItsBandsAndModes)
{
    TfmBbe* w = bbe.get();
    // The enhancer writes the same 0x6F frame under index 2, with band 4 for low and 1 for high.
    // Its mode buttons send 0x69 with the mode's index and append flag 1. A frequency above 255
    // fills both bytes: 280 goes out as 24 and 1, since 24 + 256 = 280, and the starting high gain
    // 14 rides along.
    const Step steps[] = {
        {"low frequency", [&] { Move(w, "isBbeLowFreq", 30); }, {Pending(0x6F, {2, 10, 30, 0, 4})}},
        {"low gain", [&] { Move(w, "isBbeLowGain", 0); }, {Pending(0x6F, {2, 0, 30, 0, 4})}},
        {"high frequency", [&] { Move(w, "isBbeHighFreq", 280); }, {Pending(0x6F, {2, 14, 24, 1, 1})}},
        {"high gain", [&] { Move(w, "isBbeHighGain", 3); }, {Pending(0x6F, {2, 3, 24, 1, 1})}},
        {"mode on", [&] { Get<BitmapButton>(w, "rzbMode1")->click(); }, {Pending(0x69, {1}, 1)}},
        {"mode automatic", [&] { Get<BitmapButton>(w, "rzbMode2")->click(); }, {Pending(0x69, {2}, 1)}},
        {"mode off", [&] { Get<BitmapButton>(w, "rzbMode0")->click(); }, {Pending(0x69, {0}, 1)}},
        {"karaoke",
         [&] { Get<BitmapButton>(w, "bnKaraoke")->click(); },
         {Now(0x6F, {2, 10, 66, 0, 4}, 1), Now(0x6F, {2, 16, 214, 0, 1}, 1)}},
        {"expert",
         [&] { Get<BitmapButton>(w, "bnExpert")->click(); },
         {Now(0x6F, {2, 10, 57, 0, 4}, 1), Now(0x6F, {2, 14, 242, 0, 1}, 1)}},
    };
    RunSteps(steps);
    // One mode button stays down.
    EXPECT_TRUE(Get<BitmapButton>(w, "rzbMode0")->IsDown());
    EXPECT_FALSE(Get<BitmapButton>(w, "rzbMode2")->IsDown());
}

TEST_F(EffectDialogTest, EnhancerInformationButtonShowsTheAutomaticModeNote)
{
    QString message;
    // The fixture's runner passes this note on to act rather than into messages, so its text is
    // read here.
    act = [&](ShellWindow* w) {
        if (auto* info = qobject_cast<TfmBbeInformation*>(w))
            message = info->Message();
        return int(QDialog::Accepted);
    };
    Get<QToolButton>(bbe.get(), "sbBbeAuto")->click();
    EXPECT_EQ(shown, std::vector<QString>({"fmBbeInformation"}));
    EXPECT_EQ(message, "In Auto mode, BBE will trun off when MIC has signal.");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EffectDialogTest, ExciterAndEnhancerValueTexts)
{
    // The window's starting texts, then one move each.
    EXPECT_EQ(BoxText(exciter.get(), "cvdExciterLowFreq"), " 150.4Hz");
    // Frequency positions step by a thirtieth of an octave around 170, which reads 1.00 KHz. So
    // 169 gives 977.2 Hz, 55 lies 115 steps (3.83 octaves) lower at 70.2 Hz, and 288 lies 118
    // steps higher at 15.28 KHz. Below 1 kHz the text keeps one decimal and Hz; above it, two
    // decimals and KHz.
    EXPECT_EQ(BoxText(exciter.get(), "cvdExciterHighFreq"), "6.65KHz");
    EXPECT_EQ(BoxText(bbe.get(), "cvdBbeLowFreq"), " 73.5Hz");
    EXPECT_EQ(BoxText(bbe.get(), "cvdBbeHighGain"), "40");
    // Exciter gains read five times the position, so 3 gives 15. The enhancer's high gain reads
    // (position − 10) × 10, so 0, 10 and 20 give -100, 0 and 100.
    const struct {
        ShellWindow* w;
        const char* bar;
        int position;
        const char* box;
        const char* text;
    } cases[] = {
        {exciter.get(), "isExciterHighFreq", 170, "cvdExciterHighFreq", "1.00KHz"},
        {exciter.get(), "isExciterHighFreq", 169, "cvdExciterHighFreq", "977.2Hz"},
        {exciter.get(), "isExciterLowFreq", 55, "cvdExciterLowFreq", " 70.2Hz"},
        {exciter.get(), "isExciterLowGain", 3, "cvdExciterLowGain", "15"},
        {exciter.get(), "isExciterHighGain", 20, "cvdExciterHighGain", "100"},
        {bbe.get(), "isBbeHighFreq", 288, "cvdBbeHighFreq", "15.28KHz"},
        {bbe.get(), "isBbeLowGain", 20, "cvdBbeLowGain", "100"},
        {bbe.get(), "isBbeHighGain", 0, "cvdBbeHighGain", "-100"},
        {bbe.get(), "isBbeHighGain", 10, "cvdBbeHighGain", "0"},
        {bbe.get(), "isBbeHighGain", 20, "cvdBbeHighGain", "100"},
    };
    // Cases run in order on the same windows, so each starts where the one before left its bar;
    // 169 after 170 crosses the unit change.
    for (const auto& c : cases) {
        Move(c.w, c.bar, c.position);
        EXPECT_EQ(BoxText(c.w, c.box), c.text) << c.bar << " at " << c.position;
    }
}

TEST_F(EffectDialogTest, CompressorSendsAllFourWordsAndMovesTheMainThreshold)
{
    // Channel 3 is the output whose main-window threshold bar is isCompThresholdOut1.
    comp->SetChannel(3);
    auto* mainThreshold = main->Find<TrackBar>("isCompThresholdOut1");
    ASSERT_NE(mainThreshold, nullptr);
    TfmComp* w = comp.get();
    const auto words = [this] { return Model().GetComp(3); };
    // Rebuilds the expected frame from the model after the move: the channel, then the four words,
    // low byte first. A frame therefore matches only if the model already holds the new word.
    const auto payload = [&] {
        const auto c = words();
        BSTM p = {3};
        for (auto v : c) {
            p.push_back(std::uint8_t(v & 0xFF));
            p.push_back(std::uint8_t(v >> 8));
        }
        return p;
    };
    // The threshold is stored as position + 80 and shown in dB as half the position: -20 stores 60
    // and reads -10.0 dB, while 40 stores 120 and reads +20.0 dB. Attack and release read one
    // millisecond more than the position. Ratio 14 reads 1:20.0 and 15 the limiter. The last
    // threshold set is 40.
    const struct {
        const char* bar;
        int position;
        std::size_t word;  // ratio, attack, release, threshold
        int stored;
        const char* box;
        const char* text;
    } cases[] = {
        {"isThreshold", -20, 3, 60, "cvdThreshold", " -10.0dB"},
        {"isAttack", 0, 1, 0, "cvdAttack", "  1ms"},
        {"isRelease", 998, 2, 998, "cvdRelease", "999ms"},
        {"isRatio", 14, 0, 14, "cvdRatio", "1:20.0"},
        {"isRatio", 15, 0, 15, "cvdRatio", "Limit"},
        {"isRatio", 0, 0, 0, "cvdRatio", "1:1.0"},
        {"isThreshold", 40, 3, 120, "cvdThreshold", " +20.0dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bar) + " " + std::to_string(c.position));
        Move(w, c.bar, c.position);
        EXPECT_EQ(BoxText(w, c.box), c.text);
        EXPECT_EQ(words()[c.word], c.stored);
        // Exactly one command, with the output's four words.
        EXPECT_EQ(Sent(), std::vector<Frame>({Pending(0x30, payload())}));
    }
    // The main window's threshold bar of that output followed the window.
    EXPECT_EQ(mainThreshold->Position(), 40);
    // Only that output's bar follows; output 2's bar stays at the fixture's 0.
    EXPECT_EQ(main->Find<TrackBar>("isCompThresholdOut2")->Position(), 0);
}

TEST_F(EffectDialogTest, CompressorCurveFollowsThresholdAndRatio)
{
    XYPlot* plot = comp->Plot();
    ASSERT_NE(plot, nullptr);
    using P = std::vector<QPointF>;
    // The curve drawn at start.
    EXPECT_EQ(plot->Points(0), P({{20, 20}, {-10, -10}, {-40, -40}}));
    EXPECT_EQ(plot->Points(1), P({{19.8, 20.4}}));
    // Above the knee the output rises 1/ratio dB per dB, so end = t + (20 − t) / ratio, where t is
    // half the threshold position. For example, at -20 and 1:4, t = -10 and end = -10 + 30/4 =
    // -2.5.
    const struct {
        int threshold;
        int ratio;
        double end;  // output level at +20 dB input
    } cases[] = {
        {0, 7, 20.0 / 3.0},       // 1:3
        {0, 14, 1.0},             // 1:20
        {0, 15, 0.0},             // the limiter: flat above the threshold
        {-80, 0, 20.0},           // 1:1 from -40 dB: the identity again
        {-20, 9, -10 + 30 / 4.0}, // 1:4 above -10 dB
        {40, 7, 20.0},            // threshold at the top: the identity for every ratio
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.threshold) + " / " + std::to_string(c.ratio));
        // Whichever bar moves, the curve follows both.
        Move(comp.get(), "isRatio", c.ratio);
        Move(comp.get(), "isThreshold", c.threshold);
        const double t = c.threshold * 0.5;
        const P& curve = plot->Points(0);
        ASSERT_EQ(curve.size(), 3u);
        EXPECT_DOUBLE_EQ(curve[0].x(), 20);
        EXPECT_NEAR(curve[0].y(), c.end, 1e-9);
        EXPECT_EQ(curve[1], QPointF(t, t));
        EXPECT_EQ(curve[2], QPointF(-40, -40));
        ASSERT_EQ(plot->Points(1).size(), 1u);
        // The marker sits 0.2 right of and 0.4 below the knee: at t = -10 it is at (-9.8, -10.4).
        EXPECT_NEAR(plot->Points(1)[0].x(), t + 0.2, 1e-9);
        EXPECT_NEAR(plot->Points(1)[0].y(), t - 0.4, 1e-9);
    }
    // Channel 0 was never given: nothing is stored or sent.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EffectDialogTest, CompressorLightMirrorsTheUnitsReplyForItsOutput)
{
    // Builds a 0x41 reply whose one payload byte carries a bit per output, and passes it to the
    // main window under its current link generation.
    const auto reply = [this](std::uint8_t bits) {
        const BSTM payload = {bits};
        BSTM frame = LCmd::MakeFrame(0, 0x41, payload.data(), payload.size());
        frame[2] = 1;
        frame.back() ^= 1;
        main->DispatchReply(frame, main->CurrentLinkGeneration());
    };
    RectLight* led = comp->CompLed();
    ASSERT_NE(led, nullptr);
    // Output 2 compresses at ratio index 5; output 1 at ratio 0 never lights.
    Model().SetComp(4, {5, 10, 100, 60});
    Model().SetComp(3, {0, 10, 100, 60});
    Sent();
    comp->SetChannel(4);
    // Bit 0x02 belongs to output 2 (channel 4), whose ratio is 5, so the light comes on; a reply
    // without that bit puts it out again.
    reply(0x02);
    EXPECT_TRUE(led->IsOn());
    reply(0x01);
    EXPECT_FALSE(led->IsOn());
    // Bit 0x01 belongs to the window's new channel 3, yet ratio 0 keeps both its light and the
    // main window's light for output 1 dark.
    comp->SetChannel(3);
    reply(0x01);
    EXPECT_FALSE(led->IsOn());
    EXPECT_FALSE(main->Find<RectLight>("ilrCompLedOut1")->IsOn());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EffectDialogTest, AllpassSendsEachGroupsRecordAsItsBand)
{
    const struct {
        const char* suffix;
        int channel;
        int band;
    } groups[] = {{"InA", 0, 20}, {"InB", 1, 20}, {"InC", 2, 10}, {"Out1", 3, 9}, {"Out2", 4, 6}, {"Out4", 6, 6}};
    TfmAllpass* w = allpass.get();
    for (const auto& g : groups) {
        SCOPED_TRACE(g.suffix);
        const std::string s = g.suffix;
        const auto name = [&](const char* stem) { return RowName(stem + s); };
        const auto ch = std::uint8_t(g.channel);
        const auto band = std::uint8_t(g.band);
        auto* freq = Get<TrackBar>(w, name("isAllpassFreq"));
        auto* bw = Get<TrackBar>(w, name("isAllpassBw"));
        EXPECT_FALSE(freq->isEnabled());
        auto* freqBox = Get<QLineEdit>(w, name("cvdAllpassFreq"));
        auto* bwBox = Get<QLineEdit>(w, name("cvdAllpassBw"));
        // Builds a step check: f is the expected state of the frequency bar and its box, q that of
        // the width bar and its box.
        const auto enabled = [=](bool f, bool q) {
            return [=] {
                EXPECT_EQ(freq->isEnabled(), f);
                EXPECT_EQ(freqBox->isEnabled(), f);
                EXPECT_EQ(bw->isEnabled(), q);
                EXPECT_EQ(bwBox->isEnabled(), q);
            };
        };
        // Each 0x33 frame is channel, band, gain low and high byte, frequency low and high byte,
        // width and type. Gain stays 120 throughout, and the type is 17 for all-pass 2, 7 for
        // all-pass 1 and 0 for bypass. Frequency and width go out as 0 until their bars move, and
        // every later frame carries them.
        const Step steps[] = {
            {"all-pass 2",
             [&] { Choose(w, name("rzcAllpassType"), 2); },
             {Pending(0x33, {ch, band, 120, 0, 0, 0, 0, 17})},
             enabled(true, true)},
            {"frequency",
             [&] { Move(w, name("isAllpassFreq"), 170); },
             {Pending(0x33, {ch, band, 120, 0, 170, 0, 0, 17})}},
            {"Q", [&] { Move(w, name("isAllpassBw"), 20); }, {Pending(0x33, {ch, band, 120, 0, 170, 0, 20, 17})}},
            {"all-pass 1",
             [&] { Choose(w, name("rzcAllpassType"), 1); },
             {Pending(0x33, {ch, band, 120, 0, 170, 0, 20, 7})},
             enabled(true, false)},
            // Bypass keeps the positions in the record.
            {"bypass",
             [&] { Choose(w, name("rzcAllpassType"), 0); },
             {Pending(0x33, {ch, band, 120, 0, 170, 0, 20, 0})},
             enabled(false, false)},
        };
        // Each group's steps run on its own record, so a frame carrying another group's values
        // fails.
        RunSteps(steps);
    }
}

TEST_F(EffectDialogTest, AllpassValueTexts)
{
    EXPECT_EQ(BoxText(allpass.get(), "cvdAllpassFreqInA"), " 19.7Hz");
    EXPECT_EQ(BoxText(allpass.get(), "cvdAllpassBwOut4"), "0.40");
    // Position 300 lies 130 steps (4.33 octaves) above 1 kHz, at 20.16 KHz. Width positions read
    // 0.40 at 0, 1.26 at 20 and 128.00 at 100.
    const struct {
        const char* bar;
        int position;
        const char* box;
        const char* text;
    } cases[] = {
        {"isAllpassFreqInC", 170, "cvdAllpassFreqInC", "1.00KHz"},
        {"isAllpassFreqInC", 169, "cvdAllpassFreqInC", " 977.2Hz"},
        {"isAllpassFreqOut2", 300, "cvdAllpassFreqOut2", "20.16KHz"},
        {"isAllpassBwInB", 20, "cvdAllpassBwInB", "1.26"},
        {"isAllpassBwInB", 100, "cvdAllpassBwInB", "128.00"},
        {"isAllpassBwInB", 0, "cvdAllpassBwInB", "0.40"},
    };
    for (const auto& c : cases) {
        Move(allpass.get(), c.bar, c.position);
        EXPECT_EQ(BoxText(allpass.get(), c.box), c.text) << c.bar << " at " << c.position;
    }
}

TEST_F(EffectDialogTest, AllpassFollowsTheModelWithoutSending)
{
    TfmAllpass* w = allpass.get();
    // An all-pass type sets the list and the enable states.
    w->UpdateFromModel(3, {120, 200, 40, 17});
    EXPECT_EQ(Get<TrackBar>(w, "isAllpassFreqOut1")->Position(), 200);
    EXPECT_EQ(Get<TrackBar>(w, "isAllpassBwOut1")->Position(), 40);
    // Type 17 selects list entry 2, the all-pass 2 entry, and enables the width bar.
    EXPECT_EQ(Get<ComboBox>(w, "rzcAllpassTypeOut1")->currentIndex(), 2);
    EXPECT_TRUE(Get<TrackBar>(w, "isAllpassBwOut1")->isEnabled());
    EXPECT_EQ(BoxText(w, "cvdAllpassFreqOut1"), "2.00KHz");
    // Another type moves the bars only.
    w->UpdateFromModel(3, {120, 100, 10, 3});
    EXPECT_EQ(Get<TrackBar>(w, "isAllpassFreqOut1")->Position(), 100);
    EXPECT_EQ(Get<ComboBox>(w, "rzcAllpassTypeOut1")->currentIndex(), 2);
    EXPECT_TRUE(Get<TrackBar>(w, "isAllpassBwOut1")->isEnabled());
    w->UpdateFromModel(3, {120, 100, 10, 0});
    EXPECT_FALSE(Get<TrackBar>(w, "isAllpassFreqOut1")->isEnabled());
    EXPECT_EQ(Get<ComboBox>(w, "rzcAllpassTypeOut1")->currentIndex(), 0);
    // Output 3 has no group; channels outside the table have none either.
    for (int ch : {5, 7, -1, 99})
        w->UpdateFromModel(ch, {120, 250, 50, 17});
    // The loading flag is left down after each of these calls, including those that found no
    // group.
    EXPECT_FALSE(w->UpdatingControls());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EffectDialogTest, EchoFeedbackEqualiserSendsAtOnceAndLeavesTheModel)
{
    const auto before = Model().Block();
    TfmEchoFbEq* w = echoEq.get();
    EXPECT_EQ(BoxText(w, "cvdEchoEqFreq1"), " 30.5Hz");
    EXPECT_EQ(BoxText(w, "cvdEchoEqFreq2"), "14.59KHz");
    EXPECT_EQ(BoxText(w, "cvdEchoEqFreq3"), "10.80KHz");
    EXPECT_EQ(Get<ComboBox>(w, "rzcEchoEqType3")->itemText(2), "BL  -6");
    // Echo frames take 0x49 on the at-once path: control index, a byte that is 1 only in the first
    // list's frame, frequency low and high byte, then the list entry. The second bar starts at
    // 286, sent as 30 and 1 since 30 + 256 = 286, which reads 14.59 KHz. The model keeps none of
    // this, so RunSteps skips ExpectModelHolds, whose unknown-code branch would fail.
    const Step steps[] = {
        {"second list", [&] { Choose(w, "rzcEchoEqType2", 3); }, {Now(0x49, {1, 0, 30, 1, 3})}},
        {"second bar", [&] { Move(w, "isEchoEqFreq2", 170); }, {Now(0x49, {1, 0, 170, 0, 3})}},
        {"first list", [&] { Choose(w, "rzcEchoEqType1", 5); }, {Now(0x49, {0, 1, 19, 0, 5})}},
        {"third bar", [&] { Move(w, "isEchoEqFreq3", 0); }, {Now(0x49, {2, 0, 0, 0, 0})}},
    };
    RunSteps(steps, false);
    EXPECT_EQ(BoxText(w, "cvdEchoEqFreq2"), "1.00KHz");
    // Position 0 lies 170 steps (5.67 octaves) below 1 kHz, which reads 19.7 Hz.
    EXPECT_EQ(BoxText(w, "cvdEchoEqFreq3"), " 19.7Hz");
    EXPECT_EQ(Model().Block(), before);
}

TEST_F(EffectDialogTest, EarlyReflectionsWriteTheSignalProcessorThroughThePendingSlot)
{
    const auto before = Model().Block();
    EXPECT_EQ(BoxText(rvb.get(), "cvdRvbEarlyReflectGain"), " 80%");
    // The last two bytes are ten times the position, low byte first: 79 gives 790 = 0x316, sent as
    // 0x16 and 0x03, and 100 gives 1000 = 0x3E8. The leading three bytes do not change with the
    // position.
    const struct {
        int position;
        BSTM payload;
        const char* text;
    } cases[] = {{79, {0xE3, 0x25, 0x0B, 0x16, 0x03}, "79%"},
                 {80, {0xE3, 0x25, 0x0B, 0x20, 0x03}, "80%"},
                 {100, {0xE3, 0x25, 0x0B, 0xE8, 0x03}, "100%"},
                 {0, {0xE3, 0x25, 0x0B, 0x00, 0x00}, "0%"}};
    for (const auto& c : cases) {
        Move(rvb.get(), "isRvbEarlyReflectGain", c.position);
        EXPECT_EQ(Sent(), std::vector<Frame>({Pending(0x17, c.payload)})) << c.position;
        EXPECT_EQ(BoxText(rvb.get(), "cvdRvbEarlyReflectGain"), c.text);
    }
    EXPECT_EQ(Model().Block(), before);
}

TEST_F(EffectDialogTest, WhileLoadingTheHandlersOnlyWriteTheirTexts)
{
    const auto before = Model().Block();
    // Channels are set so a handler would have somewhere to send if the flag did not stop it.
    exciter->SetChannel(0);
    comp->SetChannel(3);
    for (EffectWindow* w : std::initializer_list<EffectWindow*>{exciter.get(), bbe.get(), comp.get(), allpass.get()})
        w->SetUpdatingControls(true);
    Move(exciter.get(), "isExciterLowFreq", 60);
    Move(exciter.get(), "isExciterHighGain", 2);
    Move(bbe.get(), "isBbeHighFreq", 250);
    Move(comp.get(), "isAttack", 9);
    Move(comp.get(), "isThreshold", 0);
    Move(allpass.get(), "isAllpassFreqInA", 200);
    Choose(allpass.get(), "rzcAllpassTypeInA", 2);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Model().Block(), before);
    // Texts, curve and enable states still follow the moves. Position 60 is 110 steps below 1 kHz,
    // reading 78.7 Hz; attack 9 reads 10 ms; threshold 0 puts the knee at (0, 0); and all-pass 2
    // enables the width bar.
    EXPECT_EQ(BoxText(exciter.get(), "cvdExciterLowFreq"), " 78.7Hz");
    EXPECT_EQ(BoxText(comp.get(), "cvdAttack"), " 10ms");
    EXPECT_EQ(comp->Plot()->Points(0)[1], QPointF(0, 0));
    EXPECT_TRUE(Get<TrackBar>(allpass.get(), "isAllpassBwInA")->isEnabled());
    // The reference buttons keep the flag raised as it was.
    Get<BitmapButton>(exciter.get(), "bnKaraoke")->click();
    EXPECT_TRUE(exciter->UpdatingControls());
}

TEST_F(EffectDialogTest, HandlersIgnoreASenderOfTheWrongKind)
{
    const auto before = Model().Block();
    // Each handler gets a sender it does not expect: a plain object, or a list where a bar belongs
    // and the other way round. Tag 1 leaves the kind as the only difference.
    QObject stranger;
    ComboBox list;
    TrackBar bar;
    bar.SetTag(1);
    list.SetTag(1);
    // The compressor has an output, so what stops its handlers is the sender.
    comp->SetChannel(3);
    const std::function<void()> calls[] = {
        [&] { exciter->isExciterLowFreqChange(&stranger); },
        [&] { exciter->isExciterHighFreqChange(&list); },
        [&] { bbe->rzbMode0Click(&bar); },
        [&] { comp->isThresholdChange(&list); },
        [&] { comp->isRatioChange(&stranger); },
        [&] { allpass->isAllpassFreqInAChange(&list); },
        [&] { allpass->rzcAllpassTypeInAChange(&bar); },
        [&] { echoEq->isEchoEqFreq1Change(&list); },
        [&] { echoEq->rzcEchoEqType1Change(&bar); },
        [&] { rvb->isRvbEarlyReflectGainChange(&list); },
        // A bar of the right kind whose group does not exist.
        [&] {
            bar.SetTag(5);
            allpass->isAllpassFreqInAChange(&bar);
        },
        [&] {
            // Tag 7 on a bar and -1 on a list name no echo equaliser control either.
            bar.SetTag(7);
            echoEq->isEchoEqFreq1Change(&bar);
        },
        [&] {
            list.SetTag(-1);
            echoEq->rzcEchoEqType1Change(&list);
        },
    };
    for (const auto& call : calls)
        call();
    // No call sent or stored anything.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Model().Block(), before);
}

TEST_F(EffectDialogTest, CaptionsFollowTheLanguageWhereTheWindowHasThem)
{
    const struct {
        ShellWindow* w;
        const char* control;  // nullptr: the window caption
        const char* english;
        const char* chinese;
    } cases[] = {
        {exciter.get(), nullptr, "Exciter Setting", "话筒激励设定"},
        {exciter.get(), "lbExciterLow", "Low Param", "低频参数"},
        {exciter.get(), "bnExpert", "Expert", "专业箱参考值"},
        {exciter.get(), "bnBypass", "BBE OFF", "激励关"},
        {bbe.get(), nullptr, "Music BBE Setting", "音乐激励设定"},
        {bbe.get(), "lbBbeMode", "BBE Mode Select", "激励模式选择"},
        {bbe.get(), "rzbMode2", "BBE AUTO", "激励自动"},
        {comp.get(), nullptr, "Compressor Setting", "压缩器设定"},
        {comp.get(), "lbCompLed", "Active", "压缩指示"},
        {comp.get(), "lbRatio", "Ratio", "压缩比"},
        {allpass.get(), "lbAllpassInC", "Music", "音乐"},
        {allpass.get(), "lbAllpassFreqOut4", "Freq", "频率"},
        {rvb.get(), "lbRvbEarlyReflectGain", "Gain", "增益"},
        // These keep the form's texts in every language.
        {allpass.get(), nullptr, "移相設定", "移相設定"},
        {echoEq.get(), nullptr, "回聲回授均衡設定", "回聲回授均衡設定"},
        {echoEq.get(), "lbEchoEq3", "後高切", "後高切"},
        {rvb.get(), nullptr, "混響反射設定", "混響反射設定"},
    };
    // Each case shows its window, reads the text and hides it again, so the text is read after the
    // show has applied this pass's language.
    for (const QString& language : {LanguageTexts::kEnglish, LanguageTexts::kChineseGB}) {
        main->Texts().setLanguage(language);
        for (const auto& c : cases) {
            c.w->show();
            QString text = c.w->windowTitle();
            if (c.control) {
                QWidget* control = c.w->Control(QString::fromLatin1(c.control));
                // Labels and buttons hold their text through different types, so the control is
                // cast to each in turn; any other kind leaves the window title.
                if (auto* l = qobject_cast<QLabel*>(control))
                    text = l->text();
                else if (auto* b = qobject_cast<QAbstractButton*>(control))
                    text = b->text();
            }
            c.w->hide();
            const char* expected = language == LanguageTexts::kEnglish ? c.english : c.chinese;
            EXPECT_EQ(text, QString::fromUtf8(expected))
                << c.w->objectName().toStdString() << " " << (c.control ? c.control : "caption") << " in "
                << language.toStdString();
        }
    }
    // Switching language and showing windows sends nothing.
    EXPECT_TRUE(Sent().empty());
}
