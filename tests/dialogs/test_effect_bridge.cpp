// The main window's side of the effect windows: the bridge operations, the
// set-up buttons that load and open the exciter and enhancer windows, and
// the loading of every effect window from the model.
#include "EffectFixture.h"

#include "link/LcmdClasses.h"

using EffectBridgeTest = EffectDialogTest;

TEST_F(EffectBridgeTest, CompressorThresholdMovesTheMainBarAndSendsOnce)
{
    main->SetCompParam(3, 0, -20);
    EXPECT_EQ(main->Find<TrackBar>("isCompThresholdOut1")->Position(), -20);
    const auto words = Model().GetComp(3);
    EXPECT_EQ(words[3], 60);
    const std::vector<Frame> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 0x30);
    EXPECT_EQ(sent[0].payload[0], 3);
    EXPECT_EQ(sent[0].payload[7], 60);
    EXPECT_FALSE(sent[0].now);

    // Attack, release and ratio change only their own word.
    main->SetCompParam(6, 1, 150);
    main->SetCompParam(6, 2, 700);
    main->SetCompParam(6, 3, 12);
    const auto out4 = Model().GetComp(6);
    EXPECT_EQ(out4[0], 12);
    EXPECT_EQ(out4[1], 150);
    EXPECT_EQ(out4[2], 700);
    EXPECT_EQ(Sent().size(), 3u);
    // An output without a compressor, or an unknown selector, stores nothing
    // and sends nothing, or only what is stored.
    const auto before = Model().Block();
    for (int ch : {0, 2, 7, 9})
        for (int selector : {0, 1, 3})
            main->SetCompParam(ch, selector, 5);
    EXPECT_EQ(Model().Block(), before);
    EXPECT_TRUE(Sent().empty());
    main->SetCompParam(4, 9, 5);
    EXPECT_EQ(Model().Block(), before);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(EffectBridgeTest, ForwardersStoreAndSendAsTheModelDoes)
{
    const auto lowGain = Model().GetExciterBandGain(1, false);
    const auto lowFreq = Model().GetExciterBandFreq(1, false);
    // A band store leaves the other band and sends nothing.
    main->SetExciterBand(1, 9, 200, 1);
    EXPECT_EQ(Model().GetExciterBandGain(1, true), 9);
    EXPECT_EQ(Model().GetExciterBandFreq(1, true), 200);
    EXPECT_EQ(Model().GetExciterBandGain(1, false), lowGain);
    EXPECT_EQ(Model().GetExciterBandFreq(1, false), lowFreq);
    main->SetBbeBand(-3, 40, 0);
    EXPECT_EQ(Model().GetExciterBandGain(2, false), -3);
    EXPECT_TRUE(Sent().empty());

    main->SetMicExciter(0, 1);
    main->SetBbe(2);
    // A bypassed all-pass is stored as it is and sent flat.
    main->SetAllpassParam(4, 6, {120, 150, 30, 17}, 1);
    EXPECT_EQ(Model().GetBand(4, 6), LBandParam({120, 150, 30, 17}));
    EXPECT_EQ(Model().GetBandBypass(4, 6), 1);
    EXPECT_EQ(Sent(), std::vector<Frame>({Pending(0x6B, {0, 1}), Pending(0x69, {2}, 1),
                                          Pending(0x33, {4, 6, 120, 0, 150, 0, 30, 0})}));
    EXPECT_EQ(Model().GetMicExciter(0), 1);
    EXPECT_EQ(Model().GetBbe(), 2);
}

TEST_F(EffectBridgeTest, ExciterButtonLoadsTheChosenMicrophoneAndOpensTheWindow)
{
    Model().SetExciterBand(1, 12, 70, 0);
    Model().SetExciterBand(1, 6, 200, 1);
    Model().SetMicExciter(1, 0);
    Model().SetMicExciter(0, 1);
    Sent();
    // The window was last used for microphone A with its exciter on.
    exciter->SetChannel(0);
    exciter->ShowBypassState(true);
    std::vector<int> seen;
    QString bypassText;
    bool bypassDown = true;
    act = [&](ShellWindow* w) {
        EXPECT_EQ(w, exciter.get());
        for (const char* bar : {"isExciterLowFreq", "isExciterLowGain", "isExciterHighFreq", "isExciterHighGain"})
            seen.push_back(Get<TrackBar>(exciter.get(), bar)->Position());
        bypassText = Get<BitmapButton>(exciter.get(), "bnBypass")->text();
        bypassDown = Get<BitmapButton>(exciter.get(), "bnBypass")->IsDown();
        EXPECT_FALSE(exciter->UpdatingControls());
        return int(QDialog::Accepted);
    };
    auto* button = main->Find<BitmapButton>("rzsExciterSetupInB");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(shown, std::vector<QString>({"fmExciter"}));
    EXPECT_EQ(exciter->GetChannel(), 1);
    EXPECT_EQ(seen, std::vector<int>({70, 12, 200, 6}));
    EXPECT_EQ(bypassText, "BBE OFF");
    EXPECT_FALSE(bypassDown);
    EXPECT_EQ(BoxText(exciter.get(), "cvdExciterHighGain"), "30");
    // Opening sends nothing; the set-up button is a push button.
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(button->IsDown());

    // A move now goes to microphone B.
    Move(exciter.get(), "isExciterLowGain", 13);
    EXPECT_EQ(Sent(), std::vector<Frame>({Pending(0x6F, {1, 13, 70, 0, 2})}));
}

TEST_F(EffectBridgeTest, EnhancerButtonOpensTheWindowAsItIs)
{
    Model().SetBbe(2);
    Sent();
    Move(bbe.get(), "isBbeLowFreq", 40);
    Sent();
    main->Find<BitmapButton>("rzsBBESetup")->click();
    EXPECT_EQ(shown, std::vector<QString>({"fmBbe"}));
    // The window follows the model when the controls are filled, not here.
    EXPECT_EQ(Get<TrackBar>(bbe.get(), "isBbeLowFreq")->Position(), 40);
    EXPECT_TRUE(Get<BitmapButton>(bbe.get(), "rzbMode0")->IsDown());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EffectBridgeTest, LoadingEveryWindowFromTheModelSendsNothing)
{
    Model().SetExciterBand(2, 4, 30, 0);
    Model().SetExciterBand(2, 18, 280, 1);
    Model().SetBbe(1);
    Model().SetComp(5, {9, 20, 300, 50});
    Model().SetPeq(0, 20, {120, 120, 33, 7}, 0);
    Model().SetPeq(6, 6, {120, 250, 60, 17}, 0);
    Sent();
    const auto before = Model().Block();

    comp->SetChannel(5);
    main->RefillEffectDialogs();

    EXPECT_EQ(Get<TrackBar>(bbe.get(), "isBbeLowGain")->Position(), 4);
    EXPECT_EQ(Get<TrackBar>(bbe.get(), "isBbeLowFreq")->Position(), 30);
    EXPECT_EQ(Get<TrackBar>(bbe.get(), "isBbeHighGain")->Position(), 18);
    EXPECT_EQ(Get<TrackBar>(bbe.get(), "isBbeHighFreq")->Position(), 280);
    EXPECT_TRUE(Get<BitmapButton>(bbe.get(), "rzbMode1")->IsDown());
    EXPECT_FALSE(Get<BitmapButton>(bbe.get(), "rzbMode0")->IsDown());
    EXPECT_EQ(BoxText(bbe.get(), "cvdBbeHighGain"), "80");

    EXPECT_EQ(Get<TrackBar>(comp.get(), "isThreshold")->Position(), -30);
    EXPECT_EQ(Get<TrackBar>(comp.get(), "isAttack")->Position(), 20);
    EXPECT_EQ(Get<TrackBar>(comp.get(), "isRelease")->Position(), 300);
    EXPECT_EQ(Get<TrackBar>(comp.get(), "isRatio")->Position(), 9);
    EXPECT_EQ(BoxText(comp.get(), "cvdThreshold"), " -15.0dB");
    EXPECT_EQ(comp->Plot()->Points(0)[1], QPointF(-15, -15));

    EXPECT_EQ(Get<TrackBar>(allpass.get(), "isAllpassFreqInA")->Position(), 120);
    EXPECT_EQ(Get<ComboBox>(allpass.get(), "rzcAllpassTypeInA")->currentIndex(), 1);
    EXPECT_EQ(Get<TrackBar>(allpass.get(), "isAllpassBwOut4")->Position(), 60);
    EXPECT_EQ(Get<ComboBox>(allpass.get(), "rzcAllpassTypeOut4")->currentIndex(), 2);
    EXPECT_EQ(Get<ComboBox>(allpass.get(), "rzcAllpassTypeOut1")->currentIndex(), 0);

    for (EffectWindow* w : std::initializer_list<EffectWindow*>{exciter.get(), bbe.get(), comp.get(), allpass.get()})
        EXPECT_FALSE(w->UpdatingControls()) << w->objectName().toStdString();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Model().Block(), before);

    // A compressor window that was never given an output loads nothing.
    comp->SetChannel(0);
    Model().SetComp(3, {1, 2, 3, 4});
    Sent();
    main->RefillEffectDialogs();
    EXPECT_EQ(Get<TrackBar>(comp.get(), "isRatio")->Position(), 9);
}

// A window open while the model changes as a whole (a parameter read ends,
// a preset file is opened) shows the new values, so its next move carries
// no stale partner value.
TEST_F(EffectBridgeTest, AnOpenWindowRefilledByAReadSendsNoStalePartner)
{
    main->LoadExciterDialog(0);
    exciter->show();
    // The unit's block, read meanwhile, holds another low band.
    Model().SetExciterBand(0, 5, 62, 0);
    Model().SetPeq(3, 9, {120, 180, 25, 17}, 0);
    Sent();
    main->RefillEffectDialogs();
    Move(exciter.get(), "isExciterLowGain", 6);
    Move(allpass.get(), "isAllpassBwOut1", 30);
    EXPECT_EQ(Sent(), std::vector<Frame>({Pending(0x6F, {0, 6, 62, 0, 2}),
                                          Pending(0x33, {3, 9, 120, 0, 180, 0, 30, 17})}));
    exciter->hide();

    // A closed exciter window is left alone: it loads when it opens.
    Model().SetExciterBand(0, 9, 90, 0);
    main->RefillEffectDialogs();
    EXPECT_EQ(Get<TrackBar>(exciter.get(), "isExciterLowFreq")->Position(), 62);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EffectBridgeTest, CompressorOpensLoadedForItsOutputWithItsLightOff)
{
    Model().SetComp(6, {13, 70, 900, 100});
    Sent();
    comp->CompLed()->SetOn(true);
    std::vector<int> seen;
    bool lit = true;
    act = [&](ShellWindow*) {
        for (const char* bar : {"isThreshold", "isAttack", "isRelease", "isRatio"})
            seen.push_back(Get<TrackBar>(comp.get(), bar)->Position());
        lit = comp->CompLed()->IsOn();
        return int(QDialog::Accepted);
    };
    main->OpenCompDialog(6);
    EXPECT_EQ(shown, std::vector<QString>({"fmComp"}));
    EXPECT_EQ(comp->GetChannel(), 6);
    EXPECT_EQ(seen, std::vector<int>({20, 70, 900, 13}));
    EXPECT_FALSE(lit);
    EXPECT_EQ(BoxText(comp.get(), "cvdRatio"), "1:10.0");
    EXPECT_TRUE(Sent().empty());
    // No output, no window.
    main->OpenCompDialog(2);
    EXPECT_EQ(shown.size(), 1u);
}
