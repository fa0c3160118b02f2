// Whatever the window's controls can hold, and whatever a unit read brings,
// saves as a preset file that opens again: the check of a file's values
// never refuses the editor's own work.
#include "FillFixture.h"

#include "dialogs/FAllpass.h"
#include "dialogs/FBbe.h"
#include "dialogs/FComp.h"
#include "dialogs/FExciter.h"
#include "link/ImageCheck.h"
#include "link/UnitFiles.h"
#include "tools/unit-sim/UnitSim.h"

#include <QComboBox>

namespace {

std::string FaultOf(const LUnitControl& m)
{
    const std::string image = m.ToImage();
    const auto fault = CheckImage(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(image.data()), image.size()));
    return fault ? fault->Text() : std::string("none");
}

}  // namespace

class FileValuesTest : public FillTest {
protected:
    // Every bar, up-down and list of a window at one end.
    static void Ends(QWidget* window, bool top)
    {
        for (auto* b : window->findChildren<TrackBar*>())
            b->SetPosition(top ? b->maximum() : b->minimum());
        for (auto* u : window->findChildren<UpDown*>())
            u->SetPosition(top ? u->Max() : u->Min());
        for (auto* c : window->findChildren<QComboBox*>()) {
            if (c->count() == 0)
                continue;
            c->setCurrentIndex(top ? c->count() - 1 : 0);
            emit c->activated(c->currentIndex());
        }
    }
    void Click(const QString& name)
    {
        if (auto* b = Get<QAbstractButton>(name))
            b->click();
    }

    // The window's controls and its effect windows' at one end, band by
    // band and channel by channel where the controls show one at a time.
    void AllAtOneEnd(bool top)
    {
        // Voice and Dance each put one output layout in force.
        Click(top ? "vrbHiModeDance" : "vrbHiModeVoice");
        for (int ch = 0; ch < 9; ++ch) {
            const QString s = ChannelSuffix(ch);
            for (int b = 1; b <= BandCount(ch); ++b) {
                Click(QString("rzbEq%1").arg(b) + s);
                for (const char* what : {"EqFreq", "EqBw", "EqGain"})
                    if (auto* bar = Get<TrackBar>("is" + QString(what) + s))
                        bar->SetPosition(top ? bar->maximum() : bar->minimum());
            }
        }
        Ends(main.get(), top);
        for (const char* family : {"rzbFbtLevel%1InA", "rzbFbtLevel%1InB", "rzbIn%1", "rzbBackupIn%1"}) {
            const int last = QString(family).startsWith("rzbFbt") ? 6 : 4;
            Click(QString(family).arg(top ? last : 0));
        }
        Click(top ? "rzbEchoType2" : "rzbEchoType1");
        Click(top ? "rzbEchoStereo" : "rzbEchoMono");
        for (int ch = 3; ch <= 6; ++ch) {
            fmComp->SetChannel(ch);
            Ends(fmComp, top);
        }
        for (std::uint8_t mic : {0, 1}) {
            fmExciter->SetChannel(mic);
            Ends(fmExciter, top);
        }
        Ends(fmBbe, top);
        if (auto* mode = fmBbe->ControlAs<QAbstractButton>(QString("rzbMode%1").arg(top ? 2 : 0)))
            mode->click();
        Ends(fmAllpass, top);
        if (!top)
            Click("vrbHiModeAuto");
    }
};

TEST_F(FileValuesTest, EveryControlAtItsLowestAndItsHighestSavesAFileThatOpens)
{
    const LUnitControl defaults;
    for (bool top : {false, true}) {
        SCOPED_TRACE(top ? "highest" : "lowest");
        AllAtOneEnd(top);
        // The controls did reach the model.
        EXPECT_NE(Model().Block(), defaults.Block());
        EXPECT_EQ(FaultOf(Model()), "none");
        EXPECT_TRUE(ReadPresetFile(MakePresetFile(Model().ToImage())).has_value());
    }
}

TEST_F(FileValuesTest, WhatAUnitReadBringsSavesAFileThatOpens)
{
    const BSTM blocks[] = {UnitSim::DefaultBlock(), VariedBlock(1), VariedBlock(2)};
    for (const BSTM& block : blocks) {
        LoadAsRead(block);
        EXPECT_EQ(FaultOf(Model()), "none") << "block named " << std::string(block.begin() + 1, block.begin() + 8);
    }
    for (int row = 0; row < EFFECT_TEMPLATES; ++row) {
        main->Find<QAction>(QString("Effect%1").arg(row + 1))->trigger();
        EXPECT_EQ(FaultOf(Model()), "none") << "effect template " << row;
    }
}
