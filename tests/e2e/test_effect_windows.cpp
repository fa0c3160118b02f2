// The effect windows against the simulated unit: each opened from the running
// editor, each control changed once, after which the unit's block equals the
// editor's model; the two windows whose settings the model does not keep
// reach the unit's signal processor and feedback filters.
#include "E2eFixture.h"

#include "dialogs/FAllpass.h"
#include "dialogs/FBbe.h"
#include "dialogs/FComp.h"
#include "dialogs/FEchoFbEq.h"
#include "dialogs/FExciter.h"
#include "dialogs/FRvb.h"

#include <QComboBox>

#include <cstring>

namespace {

TrackBar* Bar(ShellWindow* w, const char* name)
{
    auto* bar = w->ControlAs<TrackBar>(QString::fromLatin1(name));
    EXPECT_NE(bar, nullptr) << name;
    return bar;
}

}  // namespace

class EffectE2eTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        // The unit takes its time with every reply, as a real one does.
        sim.SetReplyDelay(5);
        StartSerialUnit();
        ASSERT_TRUE(WaitReadDone());
        main->Timer("tmInLevelDet")->stop();
    }

    // Runs one user action in a window and waits until the unit has taken
    // the frames of `code` that it sends.
    void Do(const std::function<void()>& action, std::uint8_t code, std::size_t frames = 1)
    {
        const std::size_t before = sim.ReceivedCount(code);
        action();
        EXPECT_TRUE(WaitFor([&] { return sim.ReceivedCount(code) >= before + frames; }, 5000))
            << "code 0x" << std::hex << int(code);
    }
    void MoveBar(ShellWindow* w, const char* name, int position, std::uint8_t code)
    {
        if (TrackBar* bar = Bar(w, name))
            Do([&] { bar->SetPosition(position); }, code);
    }
    void Click(ShellWindow* w, const char* name, std::uint8_t code, std::size_t frames = 1)
    {
        if (auto* b = w->ControlAs<QAbstractButton>(QString::fromLatin1(name)))
            Do([&] { b->click(); }, code, frames);
        else
            ADD_FAILURE() << name;
    }
    void Choose(ShellWindow* w, const QString& name, int item, std::uint8_t code)
    {
        auto* list = w->ControlAs<QComboBox>(name);
        ASSERT_NE(list, nullptr) << name.toStdString();
        Do([&] {
            list->setCurrentIndex(item);
            emit list->activated(item);
        }, code);
    }

    void ExpectUnitHoldsTheModel()
    {
        // The model's block from the preset name on, as the unit keeps it.
        const ParamBlock& model = main->UnitControl()->Block();
        EXPECT_TRUE(WaitFor([&] {
            const BSTM unit = sim.Block();
            return std::equal(model.begin() + 1, model.begin() + 1562, unit.begin() + 1);
        }, 5000));
        ExpectModelHoldsBlock(sim.Block());
    }

    void Press(const char* mainButton)
    {
        auto* b = main->Find<QAbstractButton>(QString::fromLatin1(mainButton));
        ASSERT_NE(b, nullptr) << mainButton;
        b->click();
    }
};

TEST_F(EffectE2eTest, EveryModelWindowsControlReachesTheUnitsBlock)
{
    // Both microphones' exciters, from their set-up buttons.
    for (const char* button : {"rzsExciterSetupInA", "rzsExciterSetupInB"}) {
        SCOPED_TRACE(button);
        const int mic = button[std::strlen(button) - 1] - 'A';
        WithWindow(
            fmExciter, [&] { Press(button); },
            [&] {
                EXPECT_EQ(fmExciter->GetChannel(), mic);
                Click(fmExciter, "bnKaraoke", CmdCode::BBE_XOVER, 2);
                MoveBar(fmExciter, "isExciterLowFreq", 60 + mic, CmdCode::BBE_XOVER);
                MoveBar(fmExciter, "isExciterLowGain", 17, CmdCode::BBE_XOVER);
                MoveBar(fmExciter, "isExciterHighFreq", 200 + mic, CmdCode::BBE_XOVER);
                MoveBar(fmExciter, "isExciterHighGain", 9 - mic, CmdCode::BBE_XOVER);
                Click(fmExciter, "bnBypass", CmdCode::MIC_EXCITER);
            });
    }
    EXPECT_EQ(main->UnitControl()->GetExciterBandFreq(1, true), 201);

    WithWindow(
        fmBbe, [&] { Press("rzsBBESetup"); },
        [&] {
            Click(fmBbe, "bnExpert", CmdCode::BBE_XOVER, 2);
            MoveBar(fmBbe, "isBbeLowFreq", 40, CmdCode::BBE_XOVER);
            MoveBar(fmBbe, "isBbeLowGain", 2, CmdCode::BBE_XOVER);
            MoveBar(fmBbe, "isBbeHighFreq", 270, CmdCode::BBE_XOVER);
            MoveBar(fmBbe, "isBbeHighGain", 19, CmdCode::BBE_XOVER);
            Click(fmBbe, "rzbMode2", CmdCode::BBE);
        });

    // The compressor of output 2, opened as its set-up button opens it.
    WithWindow(
        fmComp, [&] { main->OpenCompDialog(4); },
        [&] {
            EXPECT_EQ(fmComp->GetChannel(), 4);
            MoveBar(fmComp, "isThreshold", -30, CmdCode::COMP);
            MoveBar(fmComp, "isAttack", 120, CmdCode::COMP);
            MoveBar(fmComp, "isRelease", 40, CmdCode::COMP);
            MoveBar(fmComp, "isRatio", 11, CmdCode::COMP);
        });
    EXPECT_EQ(main->Find<TrackBar>("isCompThresholdOut2")->Position(), -30);

    WithWindow(
        fmAllpass, [&] { fmAllpass->ShowModal(); },
        [&] {
            int k = 0;
            for (const char* s : {"InA", "InB", "InC", "Out1", "Out2", "Out4"}) {
                const QString suffix = QString::fromLatin1(s);
                Choose(fmAllpass, "rzcAllpassType" + suffix, 2, CmdCode::PEQ);
                MoveBar(fmAllpass, RowName(std::string("isAllpassFreq") + s), 100 + 20 * k, CmdCode::PEQ);
                MoveBar(fmAllpass, RowName(std::string("isAllpassBw") + s), 5 + 10 * k, CmdCode::PEQ);
                ++k;
            }
        });
    EXPECT_EQ(main->UnitControl()->GetBand(6, 6), LBandParam({120, 200, 55, 17}));

    ExpectUnitHoldsTheModel();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(EffectE2eTest, FeedbackFiltersAndEarlyReflectionsReachTheUnitOnly)
{
    const ParamBlock before = main->UnitControl()->Block();
    sim.ClearReceived();
    WithWindow(
        fmEchoFbEq, [&] { fmEchoFbEq->ShowModal(); },
        [&] {
            for (int b = 1; b <= 3; ++b) {
                const QString n = QString::number(b);
                Choose(fmEchoFbEq, "rzcEchoEqType" + n, b + 1, CmdCode::ECHO_FB_EQ);
                MoveBar(fmEchoFbEq, RowName("isEchoEqFreq" + n.toStdString()), 100 * b, CmdCode::ECHO_FB_EQ);
            }
        });
    WithWindow(
        fmRvb, [&] { fmRvb->ShowModal(); },
        [&] { MoveBar(fmRvb, "isRvbEarlyReflectGain", 55, CmdCode::DSP_THOUSAND); });

    std::vector<BSTM> filters;
    std::vector<BSTM> writes;
    for (const BSTM& f : sim.Received()) {
        const LCmd c(f, 1);
        if (c.GetCode() == CmdCode::ECHO_FB_EQ)
            filters.push_back(c.GetPayload());
        if (c.GetCode() == CmdCode::DSP_THOUSAND)
            writes.push_back(c.GetPayload());
    }
    EXPECT_EQ(filters, (std::vector<BSTM>{{0, 1, 19, 0, 2},
                                          {0, 1, 100, 0, 2},
                                          {1, 0, 30, 1, 3},
                                          {1, 0, 200, 0, 3},
                                          {2, 0, 17, 1, 4},
                                          {2, 0, 44, 1, 4}}));
    EXPECT_EQ(writes, (std::vector<BSTM>{{0xE3, 0x25, 0x0B, 0x26, 0x02}}));
    // Neither the model nor the unit's parameter block keeps them.
    EXPECT_EQ(main->UnitControl()->Block(), before);
    ExpectUnitHoldsTheModel();
}

// The unit goes back to its factory default while the exciter window is
// open: the parameter read that follows refills the window, and its next
// band carries the unit's own partner value.
TEST_F(EffectE2eTest, AWindowOpenOverAParameterReadSendsNoStaleValue)
{
    const LUnitControl defaults;
    WithWindow(
        fmExciter, [&] { Press("rzsExciterSetupInA"); },
        [&] {
            MoveBar(fmExciter, "isExciterLowFreq", 60, CmdCode::BBE_XOVER);
            ASSERT_EQ(sim.Block()[BlockLayout::InputBase(0) + BlockLayout::IN_LOW_FREQ], 60);
            main->FactoryReset();
            ASSERT_TRUE(WaitFor([&] {
                return main->UnitControl()->GetExciterBandFreq(0, false) == defaults.GetExciterBandFreq(0, false) &&
                       !fmProcess->IsShowing();
            }));
            EXPECT_EQ(Bar(fmExciter, "isExciterLowFreq")->Position(), defaults.GetExciterBandFreq(0, false));
            sim.ClearReceived();
            MoveBar(fmExciter, "isExciterLowGain", 11, CmdCode::BBE_XOVER);
        });
    const std::vector<BSTM> got = sim.Received();
    ASSERT_FALSE(got.empty());
    const LCmd band(got.back(), 1);
    EXPECT_EQ(band.GetPayload(), (BSTM{0, 11, std::uint8_t(defaults.GetExciterBandFreq(0, false)), 0, 2}));
    ExpectUnitHoldsTheModel();
}
