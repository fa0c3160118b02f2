// The end-to-end fixture of band editing: the editor connected to the
// simulated unit (which answers after a few milliseconds, as the unit does),
// shown and active, with every command it hands to its send path recorded,
// and the user's ways of editing a band: typing into a row, clicking,
// keys, the mouse on a curve display.
#pragma once

#include "SessionFixture.h"

#include "graphs/LMyFFTDraw.h"
#include "graphs/MyPEQGain.h"
#include "graphs/Plot.h"
#include "link/Conversions.h"
#include "mainwindow/FillSteps.h"
#include "mainwindow/MainCatalogue.h"
#include "tools/unit-sim/VariedBlock.h"

#include <QApplication>
#include <QMouseEvent>

#include <vector>

struct Handed {
    std::uint8_t code;
    BSTM payload;
    std::uint8_t append;
    bool atOnce;
};

// A record written into a block, and a band record of a block in the
// layout its mode puts in force.
inline void SetRecord(BSTM& block, std::size_t off, const LBandParam& r)
{
    block[off] = std::uint8_t(r.gain & 0xFF);
    block[off + 1] = std::uint8_t(r.gain >> 8);
    block[off + 2] = std::uint8_t(r.freq & 0xFF);
    block[off + 3] = std::uint8_t(r.freq >> 8);
    block[off + 4] = r.q;
    block[off + 5] = r.type;
}
inline bool LayoutA(const BSTM& block)
{
    return (block[BlockLayout::HI_MODE] | (block[BlockLayout::HI_MODE + 1] << 8)) == 1;
}
inline void SetBand(BSTM& block, int ch, int band, const LBandParam& r)
{
    SetRecord(block, LUnitControl::BandOffset(ch, band, LayoutA(block)), r);
}

class BandE2eTest : public SessionTest {
protected:
    void TearDown() override
    {
        if (main)
            main->SetSendTap({});
        SessionTest::TearDown();
    }

    // Connected to a unit holding block (which answers after a few
    // milliseconds), the session started; nothing recorded yet.
    void Connect(const BSTM& block = VariedBlock(1))
    {
        sim.SetBlock(block);
        sim.SetReplyDelay(3);
        ASSERT_NO_FATAL_FAILURE(StartSession());
        main->SetSendTap([this](const LCmd& c, std::uint8_t append, bool atOnce) {
            handed.push_back({c.GetCode(), c.GetPayload(), append, atOnce});
        });
    }

    using SessionTest::Get;
    template <class T>
    T* Get(const QString& name)
    {
        T* c = main->Find<T>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    // The page that shows a channel's curve display.
    void ShowPage(int ch)
    {
        static const char* const pages[9] = {"rzbMenuInA",  "rzbMenuInA",  "rzbMenuInC",  "rzbMenuOut1", "rzbMenuOut2",
                                             "rzbMenuOut3", "rzbMenuOut4", "rzbMenuOut5", "rzbMenuOut5"};
        BitmapButton* button = Get<BitmapButton>(pages[ch]);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(RunEventsUntil([&] { return main->CurrentPage() == button->Tag(); }, kWaitMs,
                                   [] { TestTriggers().Run(); }))
            << "the page of channel " << ch << " never came up";
    }

    // Commands with a code handed to the send path, and since a mark.
    std::vector<Handed> HandedWith(std::uint8_t code, std::size_t from = 0) const
    {
        std::vector<Handed> out;
        for (std::size_t i = from; i < handed.size(); ++i)
            if (handed[i].code == code)
                out.push_back(handed[i]);
        return out;
    }

    // A band command's payload for a record.
    static BSTM PeqPayload(int ch, int band, const LBandParam& r)
    {
        return {std::uint8_t(ch),         std::uint8_t(band),      std::uint8_t(r.gain & 0xFF), std::uint8_t(r.gain >> 8),
                std::uint8_t(r.freq & 0xFF), std::uint8_t(r.freq >> 8), r.q,                      r.type};
    }

    // The unit's copy of a band record and of a cut record, in the layout
    // in force.
    LBandParam UnitBand(int ch, int band) const { return RecordAt(LUnitControl::BandOffset(ch, band, UnitLayoutA())); }
    LBandParam UnitLowCut(int ch) const { return RecordAt(LUnitControl::LowCutOffset(ch, UnitLayoutA())); }
    LBandParam UnitHighCut(int ch) const
    {
        return RecordAt(LUnitControl::BandOffset(ch, BlockLayout::OUT_HIGH_CUT_BAND, UnitLayoutA()));
    }
    bool UnitLayoutA() const { return LayoutA(sim.Block()); }
    LBandParam RecordAt(std::size_t off) const
    {
        const BSTM b = sim.Block();
        return {std::uint16_t(b[off] | (b[off + 1] << 8)), std::uint16_t(b[off + 2] | (b[off + 3] << 8)), b[off + 4],
                b[off + 5]};
    }

    // Types text into a box and presses Enter.
    static void TypeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // A point of a display: its pixel for a frequency and a level, and the
    // pixel of a handle as drawn.
    static QPoint PointOf(const LMyFFTDraw* d, double hz, double db)
    {
        const QRect page = d->PlotPage().ScreenRect();
        return {page.left() + int(d->ScreenX(FrequencyToCurveIndex(hz))), page.top() + int(d->ScreenY(db))};
    }
    static QPoint HandleOf(const LMyFFTDraw* d, int handle)
    {
        return d->PlotPage().ScreenRect().topLeft() + d->GetBlockPos(handle);
    }

    // The mouse as the platform delivers it; a move carries the buttons held.
    static void Press(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(w, button, Qt::NoModifier, p);
    }
    static void Release(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(w, button, Qt::NoModifier, p);
    }
    static void Move(QWidget* w, QPoint p, Qt::MouseButtons held = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    std::vector<Handed> handed;
};
