// Band editing through the band rows, the selected-band controls and the
// reset, against the simulated unit: what each edit hands to the send path
// (the pending slot or at once, replaceable or always queued), what the
// model holds, what the window shows, and that the unit ends with the
// model's values.
#include "BandE2e.h"

#include "dialogs/FPeqRst.h"

#include <QComboBox>
#include <QPushButton>

namespace {

constexpr int kOut1 = 3;
constexpr int kWoofer = 5;

// A user's pick in a band row's type list.
void PickType(TMyPEQGain* editor, int band, int type)
{
    QComboBox* list = editor->TypeList(band);
    list->setCurrentIndex(type);
    emit list->activated(type);
}

}  // namespace

class BandEditingTest : public BandE2eTest {
protected:
    LUnitControl& Model() { return *main->UnitControl(); }

    // One band command went to the pending slot, replaceable, carrying the
    // model's record of the band; the band is the selected one and shown.
    void ExpectOneBandSent(int ch, int band, std::size_t mark)
    {
        // Leaving the box of an earlier edit applies that box once more; of
        // this band, one command.
        std::vector<Handed> peq;
        for (const Handed& h : HandedWith(CmdCode::PEQ, mark))
            if (h.payload[0] == ch && h.payload[1] == band)
                peq.push_back(h);
        ASSERT_EQ(peq.size(), 1u);
        EXPECT_EQ(peq[0].payload, PeqPayload(ch, band, Model().GetBand(ch, band)));
        EXPECT_EQ(peq[0].append, 0);
        EXPECT_FALSE(peq[0].atOnce);
        EXPECT_EQ(main->SelectedBand(ch), band);
        EXPECT_TRUE(Get<BitmapButton>(QString("rzbEq%1").arg(band + 1) + ChannelSuffix(ch))->IsDown());
        const double hz = IndexToFrequency(Model().GetBand(ch, band).freq);
        EXPECT_NEAR(main->PlotOf(ch)->Block(band)->frequency, hz, hz * 1e-5) << "the band's curve follows";
        EXPECT_TRUE(main->EqDisplay(ch)->CurveDisplay());
    }
};

TEST_F(BandEditingTest, ARowEditIsStoredSentAndShown)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    const struct {
        int ch;
        int band;
        int column;  // 0 frequency, 1 Q, 2 gain
        const char* typed;
        int field;   // what the model's record then holds in that field
        const char* shown;
    } edits[] = {
        {0, 4, 0, "2k", FreqToIndex(2.0, 1), "2.00KHz"},
        {2, 1, 2, "-7.5", 45, "-7.5dB"},
        // The woofer's bands stop at 300.8 Hz (index 118).
        {kWoofer, 2, 0, "500", 118, " 300.8Hz"},
        {7, 3, 1, "2.0", QToIndex(2.0), "2.00"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.typed);
        ShowPage(e.ch);
        TMyPEQGain* editor = main->EqEditor(e.ch);
        QLineEdit* box = e.column == 0 ? editor->FreqEdit(e.band) : e.column == 1 ? editor->QEdit(e.band)
                                                                                    : editor->GainEdit(e.band);
        const std::size_t mark = handed.size();
        TypeInto(box, e.typed);
        ExpectOneBandSent(e.ch, e.band, mark);
        const LBandParam rec = Model().GetBand(e.ch, e.band);
        EXPECT_EQ(e.column == 0 ? rec.freq : e.column == 1 ? rec.q : rec.gain, e.field);
        EXPECT_EQ(editor->FreqEdit(e.band)->text(), PeqEditorBase::FreqText(IndexToFrequency(rec.freq)));
        // The selected-band controls show the band.
        const QString s = ChannelSuffix(e.ch);
        const QString k = e.ch == kWoofer || e.ch >= 7 ? "lb" : "cvd";
        const QString name = k + (e.column == 0 ? "EqFreq" : e.column == 1 ? "EqBw" : "EqGain") + s;
        EXPECT_EQ(main->Find<QObject>(name)->property("text").toString(), e.shown);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(UnitBand(e.ch, e.band), rec);
    }
}

TEST_F(BandEditingTest, BypassGoesOutFlatAndAlwaysQueuedAndKeepsTheBand)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    ShowPage(0);
    TMyPEQGain* editor = main->EqEditor(0);
    const LBandParam rec = Model().GetBand(0, 3);
    for (const bool bypassed : {true, false}) {
        SCOPED_TRACE(bypassed);
        const std::size_t mark = handed.size();
        QTest::mouseClick(editor->BypassButton(3), Qt::LeftButton);
        const std::vector<Handed> peq = HandedWith(CmdCode::PEQ, mark);
        ASSERT_EQ(peq.size(), 1u);
        const LBandParam onWire = bypassed ? LBandParam{120, rec.freq, rec.q, 0} : rec;
        EXPECT_EQ(peq[0].payload, PeqPayload(0, 3, onWire));
        EXPECT_EQ(peq[0].append, 1) << "never replaces a queued frame";
        EXPECT_EQ(Model().GetBand(0, 3), rec) << "the model keeps the band's values";
        EXPECT_EQ(Model().GetBandBypass(0, 3), bypassed ? 1 : 0);
        EXPECT_EQ(editor->GetBypassValue(3), bypassed);
        // A bypassed band adds nothing to the curve; its handle keeps its level.
        const PlotBlock& block = *main->PlotOf(0)->Block(3);
        EXPECT_EQ(block.type, bypassed ? 10 : rec.type + 1);
        LMyFFTDraw* d = main->EqDisplay(0);
        EXPECT_EQ(d->GetBlockPos(3).y(), int(d->ScreenY(IndexToGain(rec.gain))));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(UnitBand(0, 3), onWire);
    }
}

TEST_F(BandEditingTest, ATypeChangeTakesItsQOnceAndShelvesKeepAtMostThree)
{
    BSTM block = VariedBlock(1);
    // Band 1 of output 1: a Peak with Q 4.5 (index 42).
    LBandParam start{130, 150, 42, PEQ_PEAK};
    SetBand(block, kOut1, 0, start);
    ASSERT_NO_FATAL_FAILURE(Connect(block));
    ShowPage(kOut1);
    TMyPEQGain* editor = main->EqEditor(kOut1);
    const int defaultQ = Model().GetDefaultBand(kOut1, 0).q;
    ASSERT_NE(defaultQ, 10);
    const struct {
        int type;
        int q;  // the Q index sent
    } picks[] = {
        {PEQ_HIGH_SHELF, 10},  // a shelf starts at 0.71
        {PEQ_PEAK, defaultQ},  // a Peak takes its default Q
        {PEQ_LOW_CUT, 10},
        {PEQ_HIGH_CUT, 10},    // already 0.71: the Q is not written again
        {PEQ_LOW_SHELF, 10},
    };
    for (const auto& p : picks) {
        SCOPED_TRACE(p.type);
        const std::size_t mark = handed.size();
        PickType(editor, 0, p.type);
        const std::vector<Handed> peq = HandedWith(CmdCode::PEQ, mark);
        ASSERT_EQ(peq.size(), 1u) << "one command per pick";
        EXPECT_EQ(peq[0].payload, PeqPayload(kOut1, 0, {start.gain, start.freq, std::uint8_t(p.q), std::uint8_t(p.type)}));
        EXPECT_EQ(editor->GetQIndex(0), p.q);
        EXPECT_EQ(Model().GetBand(kOut1, 0).q, p.q);
    }
    // A typed Q above 3.0 on a shelf becomes 3.0.
    std::size_t mark = handed.size();
    TypeInto(editor->QEdit(0), "4.5");
    std::vector<Handed> peq = HandedWith(CmdCode::PEQ, mark);
    ASSERT_EQ(peq.size(), 1u);
    EXPECT_EQ(peq[0].payload[6], 35);
    EXPECT_EQ(editor->QEdit(0)->text(), "3.00");
    // So does the Q bar of a shelf: it snaps back to 3.0.
    TypeInto(editor->QEdit(0), "1.0");
    QTest::mouseClick(Get<BitmapButton>("rzbEq1Out1"), Qt::LeftButton);
    mark = handed.size();
    Get<TrackBar>("isEqBwOut1")->SetPosition(50);
    EXPECT_EQ(Get<TrackBar>("isEqBwOut1")->Position(), 35);
    EXPECT_EQ(Get<QLineEdit>("cvdEqBwOut1")->text(), "3.00");
    ASSERT_TRUE(DeferredTimersFired());
    peq = HandedWith(CmdCode::PEQ, mark);
    ASSERT_EQ(peq.size(), 1u);
    EXPECT_EQ(peq[0].payload[6], 35);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(UnitBand(kOut1, 0), Model().GetBand(kOut1, 0));
}

TEST_F(BandEditingTest, SelectedBandBarsAndKeysSendTheLastValueOncePerTick)
{
    // Band 3 of microphone 1: a Peak, clear of every bar's ends.
    BSTM block = VariedBlock(1);
    SetBand(block, 0, 2, {100, 150, 20, PEQ_PEAK});
    ASSERT_NO_FATAL_FAILURE(Connect(block));
    ShowPage(0);
    TMyPEQGain* editor = main->EqEditor(0);
    // The band button selects the band and gives its frequency box the keys.
    QTest::mouseClick(Get<BitmapButton>("rzbEq3InA"), Qt::LeftButton);
    ASSERT_EQ(main->SelectedBand(0), 2);
    auto* box = Get<QLineEdit>("cvdEqFreqInA");
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(Get<TrackBar>("isEqGainInA")->Position(), Model().GetBand(0, 2).gain);

    // A burst of moves: the texts follow each, the band takes the last at
    // the tick, one command.
    std::size_t mark = handed.size();
    for (int gain : {130, 140, 150})
        Get<TrackBar>("isEqGainInA")->SetPosition(gain);
    EXPECT_EQ(Get<QLineEdit>("cvdEqGainInA")->text(), "+3.0dB");
    EXPECT_TRUE(HandedWith(CmdCode::PEQ, mark).empty()) << "nothing before the tick";
    ASSERT_TRUE(DeferredTimersFired());
    std::vector<Handed> peq = HandedWith(CmdCode::PEQ, mark);
    ASSERT_EQ(peq.size(), 1u);
    EXPECT_EQ(Model().GetBand(0, 2).gain, 150);
    EXPECT_EQ(peq[0].payload, PeqPayload(0, 2, Model().GetBand(0, 2)));
    EXPECT_EQ(editor->GainEdit(2)->text(), "3dB");

    // A press into a row's box selects its band and leaves the focus there.
    QTest::mouseClick(editor->QEdit(5), Qt::LeftButton);
    EXPECT_EQ(main->SelectedBand(0), 5);
    EXPECT_TRUE(Get<BitmapButton>("rzbEq6InA")->IsDown());
    EXPECT_EQ(Get<TrackBar>("isEqGainInA")->Position(), Model().GetBand(0, 5).gain);
    EXPECT_TRUE(editor->QEdit(5)->hasFocus());
    QTest::mouseClick(Get<BitmapButton>("rzbEq3InA"), Qt::LeftButton);
    ASSERT_EQ(main->SelectedBand(0), 2);

    // Keys: each press moves its bar a step; each tick sends once.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int field;  // 0 frequency, 1 Q, 2 gain
        int step;
    } keys[] = {
        {Qt::Key_Up, Qt::NoModifier, 2, 1},        {Qt::Key_Down, Qt::NoModifier, 2, -1},
        {Qt::Key_Right, Qt::NoModifier, 0, 1},     {Qt::Key_Left, Qt::NoModifier, 0, -1},
        {Qt::Key_Plus, Qt::KeypadModifier, 1, 1},  {Qt::Key_Equal, Qt::NoModifier, 1, 1},
        {Qt::Key_Plus, Qt::ShiftModifier, 1, 1},   {Qt::Key_Minus, Qt::KeypadModifier, 1, -1},
        {Qt::Key_Minus, Qt::NoModifier, 1, -1},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        const LBandParam before = Model().GetBand(0, 2);
        mark = handed.size();
        QTest::keyClick(box, Qt::Key(k.key), k.mods);
        ASSERT_TRUE(DeferredTimersFired());
        const LBandParam after = Model().GetBand(0, 2);
        EXPECT_EQ(after.freq, before.freq + (k.field == 0 ? k.step : 0));
        EXPECT_EQ(after.q, before.q + (k.field == 1 ? k.step : 0));
        EXPECT_EQ(after.gain, before.gain + (k.field == 2 ? k.step : 0));
        peq = HandedWith(CmdCode::PEQ, mark);
        ASSERT_EQ(peq.size(), 1u);
        EXPECT_EQ(peq[0].payload, PeqPayload(0, 2, after));
    }
    EXPECT_EQ(Get<QLineEdit>("cvdEqGainInA")->text(), "+3.0dB");
    EXPECT_EQ(box->text(), BandFrequencyText(IndexToFrequency(Model().GetBand(0, 2).freq)));
    // Other keys type nothing into the box and change nothing.
    const QString shown = box->text();
    mark = handed.size();
    QTest::keyClicks(box, "7a");
    ASSERT_TRUE(DeferredTimersFired());
    EXPECT_EQ(box->text(), shown);
    EXPECT_TRUE(HandedWith(CmdCode::PEQ, mark).empty());
    // At the top of the frequency bar the right arrow changes nothing.
    Get<TrackBar>("isEqFreqInA")->SetPosition(300);
    ASSERT_TRUE(DeferredTimersFired());
    mark = handed.size();
    QTest::keyClick(box, Qt::Key_Right);
    ASSERT_TRUE(DeferredTimersFired());
    EXPECT_TRUE(HandedWith(CmdCode::PEQ, mark).empty());
    EXPECT_EQ(Model().GetBand(0, 2).freq, 300);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(UnitBand(0, 2), Model().GetBand(0, 2));

    // With no band selected the bars change no band.
    main->RefreshEqPage();
    mark = handed.size();
    Get<TrackBar>("isEqGainInA")->SetPosition(200);
    ASSERT_TRUE(DeferredTimersFired());
    EXPECT_TRUE(HandedWith(CmdCode::PEQ, mark).empty());
}

TEST_F(BandEditingTest, ResetCancelledChangesNothingConfirmedRestoresTheDefaults)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    ShowPage(kOut1);
    TMyPEQGain* editor = main->EqEditor(kOut1);
    QTest::mouseClick(editor->BypassButton(2), Qt::LeftButton);
    QTest::mouseClick(Get<BitmapButton>("rzbEq4Out1"), Qt::LeftButton);
    ASSERT_TRUE(Settle());
    sim.ClearReceived();
    const BSTM before = sim.Block();
    const std::string model = Model().ToImage();

    When([] { return fmPeqRst->isVisible(); },
         [] { fmPeqRst->ControlAs<QPushButton>("btnCancel")->click(); });
    std::size_t mark = handed.size();
    QTest::mouseClick(Get<LightButton>("vrbEqResetOut1"), Qt::LeftButton);
    EXPECT_TRUE(shown.contains("fmPeqRst"));
    EXPECT_EQ(handed.size(), mark) << "a cancelled reset sends nothing";
    EXPECT_EQ(Model().ToImage(), model);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(sim.Received().empty());
    EXPECT_EQ(sim.Block(), before);

    When([] { return fmPeqRst->isVisible(); }, [] { fmPeqRst->ControlAs<QPushButton>("btnOK")->click(); });
    mark = handed.size();
    QTest::mouseClick(Get<LightButton>("vrbEqResetOut1"), Qt::LeftButton);
    const int bands = BandCount(kOut1);
    // Each band goes out at once, always queued, from the highest down.
    std::vector<int> atOnce;
    for (const Handed& h : HandedWith(CmdCode::PEQ, mark))
        if (h.atOnce) {
            EXPECT_EQ(h.append, 1);
            EXPECT_EQ(h.payload, PeqPayload(kOut1, h.payload[1], Model().GetDefaultBand(kOut1, h.payload[1])));
            atOnce.push_back(h.payload[1]);
        }
    std::vector<int> order;
    for (int b = bands - 1; b >= 0; --b)
        order.push_back(b);
    EXPECT_EQ(atOnce, order);
    ASSERT_TRUE(Settle());
    for (int b = 0; b < bands; ++b) {
        SCOPED_TRACE(b);
        const LBandParam want = Model().GetDefaultBand(kOut1, b);
        EXPECT_EQ(Model().GetBand(kOut1, b), want);
        EXPECT_EQ(Model().GetBandBypass(kOut1, b), 0);
        EXPECT_FALSE(editor->GetBypassValue(b));
        EXPECT_EQ(UnitBand(kOut1, b), want);
        EXPECT_EQ(main->PlotOf(kOut1)->Block(b)->type, want.type + 1);
    }
    // Band 1 is selected, and its values stand in the selected-band controls.
    EXPECT_EQ(main->SelectedBand(kOut1), 0);
    EXPECT_TRUE(Get<BitmapButton>("rzbEq1Out1")->IsDown());
    EXPECT_FALSE(Get<BitmapButton>("rzbEq4Out1")->IsDown());
    const LBandParam first = Model().GetDefaultBand(kOut1, 0);
    EXPECT_EQ(Get<TrackBar>("isEqFreqOut1")->Position(), first.freq);
    EXPECT_EQ(Get<TrackBar>("isEqGainOut1")->Position(), first.gain);
    EXPECT_EQ(Get<QLineEdit>("cvdEqGainOut1")->text(), BandGainText(first.gain));

    // The reverb equaliser's reset first brings its editor forward.
    ShowPage(7);
    ASSERT_TRUE(Get<BitmapButton>("rzbEqSelEcho")->IsDown());
    When([] { return fmPeqRst->isVisible(); },
         [] { fmPeqRst->ControlAs<QPushButton>("btnCancel")->click(); });
    QTest::mouseClick(Get<LightButton>("vrbEqResetOut6"), Qt::LeftButton);
    EXPECT_TRUE(Get<BitmapButton>("rzbEqSelRvb")->IsDown());
    EXPECT_EQ(fmPeqRst->Channel(), 8);
}
