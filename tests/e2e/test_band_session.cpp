// A session of band and cut edits on every channel, made the ways a user
// makes them (typing into rows, buttons, keys, track bars, lists and the
// mouse on the curves, a reset), leaves the simulated unit holding the
// editor's model.
#include "BandE2e.h"

#include "dialogs/FPeqRst.h"

#include <QComboBox>
#include <QPushButton>

class BandSessionTest : public BandE2eTest {
protected:
    void Drag(int ch, int handle, double hz, double db)
    {
        ShowPage(ch);
        LMyFFTDraw* d = main->EqDisplay(ch);
        const QPoint from = HandleOf(d, handle);
        Press(d, from);
        ASSERT_EQ(main->ActiveHandle(), handle);
        const QPoint to = PointOf(d, hz, db);
        Move(d, (from + to) / 2);
        Move(d, to);
        Release(d, to);
    }
    void Pick(QComboBox* list, int item)
    {
        list->setCurrentIndex(item);
        emit list->activated(item);
    }
};

TEST_F(BandSessionTest, EditsOnEveryChannelLeaveTheUnitHoldingTheModel)
{
    const BSTM start = VariedBlock(1);
    ASSERT_NO_FATAL_FAILURE(Connect(start));
    LUnitControl& model = *main->UnitControl();
    auto editor = [this](int ch) { return main->EqEditor(ch); };
    auto click = [this](const QString& name) { QTest::mouseClick(Get<QAbstractButton>(name), Qt::LeftButton); };
    auto key = [this](const QString& box, Qt::Key k) {
        QTest::keyClick(Get<QLineEdit>(box), k);
        EXPECT_TRUE(DeferredTimersFired());
    };
    const std::vector<std::function<void()>> steps = {
        // Microphone 1: a row, a drag, the low cut's bar and slope.
        [&] { ShowPage(0); TypeInto(editor(0)->FreqEdit(3), "800"); },
        [&] { Drag(0, 32, 70.0, 0.0); },
        [&] { Get<TrackBar>("isLowCutFreqInA")->SetPosition(60); EXPECT_TRUE(DeferredTimersFired()); },
        [&] { Pick(Get<ComboBox>("rzcLowCutSlopInA"), 4); },
        // Microphone 2: rows and its low cut.
        [&] { TypeInto(editor(1)->GainEdit(5), "3.3"); },
        [&] { TypeInto(editor(1)->QEdit(11), "9"); },
        [&] { Get<TrackBar>("isLowCutFreqInB")->SetPosition(33); EXPECT_TRUE(DeferredTimersFired()); },
        // Music: band keys, the low cut's slope and bypass.
        [&] { ShowPage(2); click("rzbEq2InC"); key("cvdEqFreqInC", Qt::Key_Up); key("cvdEqFreqInC", Qt::Key_Right); },
        [&] { Pick(Get<ComboBox>("rzcLowCutSlopInC"), 7); },
        [&] { click("rzbLowCutBypassInC"); },
        // Outputs.
        [&] { ShowPage(3); Pick(editor(3)->TypeList(4), PEQ_LOW_SHELF); },
        [&] { TypeInto(editor(3)->GainEdit(8), "-11"); },
        [&] { ShowPage(4); QTest::mouseClick(editor(4)->BypassButton(2), Qt::LeftButton); },
        [&] { click("rzbEq4Out2"); Get<TrackBar>("isEqBwOut2")->SetPosition(70); EXPECT_TRUE(DeferredTimersFired()); },
        [&] { Drag(5, 1, 80.0, 3.5); },
        [&] { Drag(5, 32, 25.0, 0.0); },
        [&] { Get<TrackBar>("isHighCutFreqOut3")->SetPosition(100); EXPECT_TRUE(DeferredTimersFired()); },
        [&] { click("rzbLowCutBypassOut3"); },
        [&] { ShowPage(6); TypeInto(editor(6)->QEdit(5), "1.5"); },
        [&] { click("rzbEq6Out4"); Get<TrackBar>("isEqFreqOut4")->SetPosition(222); EXPECT_TRUE(DeferredTimersFired()); },
        // The echo and reverb equalisers.
        [&] { ShowPage(7); TypeInto(editor(7)->FreqEdit(2), "6k"); },
        [&] { Drag(8, 3, 4000.0, -7.0); },
        [&] {
            When([] { return fmPeqRst->isVisible(); }, [] { fmPeqRst->ControlAs<QPushButton>("btnOK")->click(); });
            click("vrbEqResetOut5");
        },
        [&] { TypeInto(editor(7)->GainEdit(4), "8"); },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        ASSERT_TRUE(Settle());
    }
    // The session changed every channel.
    const auto& block = model.Block();
    for (int ch = 0; ch < 9; ++ch) {
        bool changed = false;
        for (int b = 0; b < BandCount(ch) && !changed; ++b) {
            const std::size_t off = LUnitControl::BandOffset(ch, b, model.IsLayoutA());
            changed = !std::equal(block.begin() + std::ptrdiff_t(off), block.begin() + std::ptrdiff_t(off) + 6,
                                  start.begin() + std::ptrdiff_t(off))
                      || model.GetBandBypass(ch, b);
        }
        EXPECT_TRUE(changed) << "channel " << ch;
    }
    // The unit holds the model: a bypassed band as the unit keeps it, flat.
    const std::string image = model.ToImage();
    const BSTM unit = sim.Block();
    for (std::size_t i = 1; i <= 1561; ++i) {
        const std::uint8_t want = i == BlockLayout::MUTE ? block[i] : std::uint8_t(image[i - 1]);
        ASSERT_EQ(unit[i], want) << "block byte " << i;
    }
}
