// The equaliser graphs: cut designs by slope code, bypassed bands, the band
// selection, the deferred curve updates, show-all and the gain views.
#include "FillFixture.h"

#include <cmath>

namespace {
// Response of a block at the curve point nearest a frequency.
double At(const PlotBlock& b, double hz)
{
    return b.response[std::size_t(std::lround(FrequencyToCurveIndex(hz)))];
}
}  // namespace

TEST_F(FillTest, CutDesignsMeetTheirSlopes)
{
    // Slope code: attenuation at the corner (NaN: not fixed) and the
    // roll-off three octaves beyond it, in dB.
    const struct {
        int code;
        double corner;
        double threeOctaves;
        double tolerance;
    } designs[] = {
        {1, -3.01, -18.1, 1.0},  {2, -3.01, -18.1, 1.0},  {3, -3.01, -36.1, 1.0},  {4, -3.01, -31.9, 1.5},
        {5, -6.02, -36.2, 1.0},  {6, -3.01, -54.2, 1.0},  {7, -3.01, -46.5, 4.0},  {8, -3.01, -72.2, 1.0},
        {9, -3.01, -62.0, 6.0},  {10, -6.02, -72.3, 1.0},
    };
    Plot* plot = main->PlotOf(0);
    LMyFFTDraw* display = main->EqDisplay(0);
    for (const bool low : {true, false}) {
        const int block = low ? 32 : 33;
        const double beyond = low ? 125.0 : 8000.0;
        const double inside = low ? 8000.0 : 125.0;
        for (const auto& d : designs) {
            SCOPED_TRACE(testing::Message() << (low ? "low cut " : "high cut ") << d.code);
            main->DrawCutCurves(low, d.code, 1000.0, 32, 0);
            const PlotBlock& b = *plot->Block(block);
            EXPECT_NEAR(At(b, 1000.0), d.corner, 0.3);
            EXPECT_NEAR(At(b, beyond), d.threeOctaves, d.tolerance);
            EXPECT_NEAR(At(b, inside), 0.0, 0.5);
            EXPECT_DOUBLE_EQ(b.frequency, 1000.0);
            // The handle stands at the cut frequency at 0 dB.
            EXPECT_EQ(display->GetBlockPos(block).x(), int(display->ScreenX(FrequencyToCurveIndex(1000.0))));
            EXPECT_EQ(display->GetBlockPos(block).y(), int(display->ScreenY(0.0)));
        }
        // "BL -6" is "BW -6".
        main->DrawCutCurves(low, 1, 1000.0, 32, 0);
        const auto bw6 = plot->Block(block)->response;
        main->DrawCutCurves(low, 2, 1000.0, 32, 0);
        EXPECT_EQ(plot->Block(block)->response, bw6);
        // A bypassed cut, and codes with no design, are flat.
        for (int code : {0, 11, 255}) {
            main->DrawCutCurves(low, code, 1000.0, 32, 0);
            for (double v : plot->Block(block)->response)
                ASSERT_EQ(v, 0.0) << code;
            EXPECT_EQ(display->GetBlockPos(block).y(), int(display->ScreenY(0.0)));
        }
    }
}

TEST_F(FillTest, CutSectionsTheSlopeLeavesUnusedHoldNoCurve)
{
    // "BW -12" uses the second of the five sections alone.
    Plot* plot = main->PlotOf(0);
    for (const bool low : {true, false}) {
        main->DrawCutCurves(low, 3, 1000.0, 32, 0);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(plot->Block(35 + i)->response.IsFlat(), i != 1) << (low ? "low cut " : "high cut ") << i;
        EXPECT_EQ(plot->Block(low ? 32 : 33)->response, plot->Block(36)->response);
    }
}

TEST_F(FillTest, BypassedBandsAddNothingAndKeepTheirHandles)
{
    ReadIntoModel(VariedBlock(1));
    for (int ch : {0, 4, 8}) {
        LBandParam rec = Model().GetBand(ch, 1);
        Model().SetPeq(ch, 1, rec, 1);
    }
    main->UpdateAllControls();
    for (int ch : {0, 4, 8}) {
        EXPECT_TRUE(main->EqEditor(ch)->GetBypassValue(1));
        for (double v : main->PlotOf(ch)->Block(1)->response)
            ASSERT_EQ(v, 0.0);
    }
    // The rest, handles and totals included, as the model says.
    fillcheck::ExpectWindowShowsModel(*main, Model());
}

TEST_F(FillTest, ClearedSelectionLeavesNoBandForTheBarsAndTicks)
{
    LoadAsRead(VariedBlock(1));
    std::vector<std::vector<double>> rows;
    for (int ch = 0; ch < 9; ++ch)
        for (int b = 0; b < BandCount(ch); ++b)
            rows.push_back({main->EqEditor(ch)->GetFreqValue(b), main->EqEditor(ch)->GetGainValue(b),
                            main->EqEditor(ch)->GetQValue(b)});
    main->RefreshEqPage();
    fillcheck::Checker check(*main, Model());
    for (int ch = 0; ch < 9; ++ch) {
        const QString s = ChannelSuffix(ch);
        const QString k = ch == 5 || ch == 7 || ch == 8 ? "lb" : "cvd";
        EXPECT_EQ(main->SelectedBand(ch), -1) << ch;
        EXPECT_EQ(check.text(k + "EqFreq" + s), " 19.7Hz") << ch;
        EXPECT_EQ(check.text(k + "EqGain" + s), "+0.0dB") << ch;
        EXPECT_EQ(check.text(k + "EqBw" + s), "0.40") << ch;
        EXPECT_EQ(Get<TrackBar>("isEqFreq" + s)->Position(), 0);
        EXPECT_FALSE(main->EqDisplay(ch)->CurveDisplay()) << "no selected-band display";
        // The group keeps a button down.
        EXPECT_TRUE(Get<BitmapButton>("rzbEq1" + s)->IsDown()) << ch;
    }
    // A bar's change waiting for its tick finds no band and changes none.
    for (int ch = 0; ch < 9; ++ch)
        for (int kind = 0; kind < 3; ++kind)
            main->DeferEqChange(ch, kind, kind == 0 ? 5000.0 : 3.0);
    ASSERT_TRUE(DeferredTimersFired());
    std::size_t i = 0;
    for (int ch = 0; ch < 9; ++ch)
        for (int b = 0; b < BandCount(ch); ++b, ++i)
            EXPECT_EQ(rows[i], (std::vector<double>{main->EqEditor(ch)->GetFreqValue(b),
                                                    main->EqEditor(ch)->GetGainValue(b),
                                                    main->EqEditor(ch)->GetQValue(b)}));
    main->RefreshAllEq();
    fillcheck::ExpectWindowShowsModel(*main, Model());
}

TEST_F(FillTest, DeferredChangesOfDifferentChannelsAllArriveAndBurstsOnce)
{
    LoadAsRead(VariedBlock(1));
    int changes = 0;
    main->EqEditor(3)->OnChange = [&](QObject*) { ++changes; };
    // A burst on one channel, then another channel before the tick.
    for (double hz : {500.0, 800.0, 1200.0})
        main->DeferEqChange(3, 0, hz);
    main->DeferEqChange(4, 2, 3.0);
    // A Q that the band keeps whatever its type (a shelf takes at most 3.0).
    main->DeferEqChange(4, 1, 30);
    ASSERT_TRUE(DeferredTimersFired());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(FrequencyToIndex(main->EqEditor(3)->GetFreqValue(0)), FrequencyToIndex(1200.0));
    EXPECT_DOUBLE_EQ(main->EqEditor(4)->GetGainValue(0), 3.0);
    EXPECT_EQ(main->EqEditor(4)->GetQIndex(0), 30);
    main->EqEditor(3)->OnChange = nullptr;

    // A cut and a dragged band of two channels, both drawn.
    main->DeferCutChange(5, false, 400.0, 8);
    main->DeferMouseChange(2, 1, 4.5, 2.0, 3000.0, false, 0);
    ASSERT_TRUE(DeferredTimersFired());
    EXPECT_DOUBLE_EQ(main->PlotOf(5)->Block(33)->frequency, 400.0);
    EXPECT_NEAR(At(*main->PlotOf(5)->Block(33), 400.0), -3.01, 0.3);
    const PlotBlock& band = *main->PlotOf(2)->Block(1);
    EXPECT_NEAR(band.frequency, 3000.0, 1e-3);
    EXPECT_DOUBLE_EQ(band.gain, 4.5);
    EXPECT_NEAR(At(band, 3000.0), 4.5, 0.01);
    fillcheck::Checker check(*main, Model());
    EXPECT_EQ(check.text("cvdEqFreqInC"), "3.00KHz");
    EXPECT_EQ(check.text("cvdEqGainInC"), "+4.5dB");
    EXPECT_EQ(check.text("cvdEqBwInC"), "2.00");
    LMyFFTDraw* d = main->EqDisplay(2);
    EXPECT_EQ(d->GetBlockPos(1), QPoint(int(d->ScreenX(FrequencyToCurveIndex(3000.0))), int(d->ScreenY(4.5))));
    EXPECT_TRUE(d->CurveDisplay());
}

TEST_F(FillTest, AFillDropsWhatWasDeferred)
{
    LoadAsRead(VariedBlock(1));
    main->DeferMouseChange(0, 3, 6.0, 2.0, 5000.0, false, 0);
    main->DeferCutChange(0, true, 8000.0, 10);
    main->DeferEqChange(6, 2, -5.0);
    ReadIntoModel(VariedBlock(2));
    main->UpdateAllControls();
    ASSERT_TRUE(DeferredTimersFired());
    // Nothing stale reached a band or a curve.
    fillcheck::ExpectWindowShowsModel(*main, Model());
}

TEST_F(FillTest, ShowAllWritesEveryBandAndBringsTheReverbEditorForward)
{
    LoadAsRead(VariedBlock(1));
    QTest::mouseClick(Get<BitmapButton>("rzbMenuOut5"), Qt::LeftButton);
    main->EqDisplay(8)->UpdateCurvePage();
    const std::size_t selectedOnly = main->EqDisplay(8)->OverlayTexts().size();
    int selected = 0;
    QObject::connect(Get<BitmapButton>("rzbEqSelRvb"), &QAbstractButton::clicked, [&] { ++selected; });
    ASSERT_TRUE(Get<BitmapButton>("rzbEqSelEcho")->IsDown());
    QTest::mouseClick(Get<LightButton>("vrbEqShowAllOut6"), Qt::LeftButton);
    EXPECT_TRUE(Get<LightButton>("vrbEqShowAllOut6")->IsLit());
    EXPECT_TRUE(Get<BitmapButton>("rzbEqSelRvb")->IsDown());
    EXPECT_FALSE(Get<BitmapButton>("rzbEqSelEcho")->IsDown());
    EXPECT_EQ(selected, 1) << "pressed as a click would";
    EXPECT_TRUE(main->EqDisplay(8)->ParameterDisplay());
    // The read-outs of the four other bands are on the page now.
    EXPECT_GE(main->EqDisplay(8)->OverlayTexts().size(), selectedOnly + 4);
    QTest::mouseClick(Get<LightButton>("vrbEqShowAllOut6"), Qt::LeftButton);
    EXPECT_FALSE(main->EqDisplay(8)->ParameterDisplay());
    EXPECT_EQ(selected, 1) << "already shown";
    QTest::mouseClick(Get<LightButton>("vrbEqShowAllInB"), Qt::LeftButton);
    EXPECT_TRUE(main->EqDisplay(1)->ParameterDisplay());
    EXPECT_FALSE(main->EqDisplay(0)->ParameterDisplay());
}

TEST_F(FillTest, GainViewsShowTheChosenTotalsInSkyBlue)
{
    LoadAsRead(VariedBlock(1));
    auto total = [this](int ch) { return main->PlotOf(ch)->Block(Plot::kTotalBlock)->response; };
    EXPECT_EQ(main->PlotOf(9)->Block(0)->response, total(0));
    EXPECT_EQ(main->PlotOf(10)->Block(0)->response, total(2));
    EXPECT_EQ(main->PlotOf(11)->Block(0)->response, total(7));

    QTest::mouseClick(Get<LightButton>("vrbFftGainMicB"), Qt::LeftButton);
    QTest::mouseClick(Get<LightButton>("vrbFftGainReverb"), Qt::LeftButton);
    EXPECT_TRUE(Get<LightButton>("vrbFftGainMicB")->IsLit());
    EXPECT_FALSE(Get<LightButton>("vrbFftGainMicA")->IsLit());
    EXPECT_TRUE(Get<LightButton>("vrbFftGainReverb")->IsLit());
    EXPECT_FALSE(Get<LightButton>("vrbFftGainEcho")->IsLit());
    // The choice lasts through a later fill that keeps the microphones
    // apart (together they are viewed as microphone 1).
    BSTM later = VariedBlock(2);
    SetWord(later, BlockLayout::MIC_A, 0);
    LoadAsRead(later);
    EXPECT_EQ(main->PlotOf(9)->Block(0)->response, total(1));
    EXPECT_EQ(main->PlotOf(11)->Block(0)->response, total(8));
    // Clicking the lit choice again keeps it.
    QTest::mouseClick(Get<LightButton>("vrbFftGainMicB"), Qt::LeftButton);
    EXPECT_TRUE(Get<LightButton>("vrbFftGainMicB")->IsLit());
    EXPECT_TRUE(main->GainViewMicB());

    for (int ch = 0; ch < 9; ++ch) {
        TColor colour = 0;
        ASSERT_TRUE(main->EqDisplay(ch)->GetPlotColor(colour, Plot::kTotalBlock));
        EXPECT_EQ(colour, 0xF0CAA6u) << ch;
    }
    TColor colour = 0;
    ASSERT_TRUE(Get<LMyFFTDraw>("fftGainOut5")->GetPlotColor(colour, 0));
    EXPECT_EQ(colour, 0xF0CAA6u);
}
