// Work modes of the outputs: Voice and Dance show their layouts, Auto
// disables the layout-dependent controls, and each mode light sends the one
// command 0x45 only when it changes the mode.
#include "FillFixture.h"

#include <QApplication>
#include <QLineEdit>

namespace {
SentCommand Mode(std::uint8_t mode) { return {0x45, {mode}, 0, false}; }

// What a layout shows: mix levels, band rows, cuts and curves of the outputs.
bool LayoutDependent(const QString& what)
{
    for (const char* prefix : {"isMicBal", "isMusicBal", "isEchoBal", "isRvbBal", "isLowCutFreqOut3",
                               "cvdLowCutFreqOut3", "rzcLowCutSlopOut3", "isHighCutFreqOut3", "cvdHighCutFreqOut3",
                               "rzcHighCutSlopOut3"})
        if (what.startsWith(prefix))
            return true;
    for (const char* s : {"Out1", "Out2", "Out3", "Out4"})
        if (what.startsWith(QString("peqPeq") + s) || what == QString("curve") + s || what.endsWith(QString("EqFreq") + s)
            || what.endsWith(QString("EqBw") + s) || what.endsWith(QString("EqGain") + s))
            return true;
    return false;
}

// The controls the Auto mode disables, as the window lists them.
QStringList ModeControls()
{
    QStringList names;
    for (int n = 1; n <= 4; ++n) {
        const QString s = QString("Out%1").arg(n);
        if (n == 3)
            names << "isLowCutFreqOut3" << "rzcLowCutSlopOut3" << "rzbLowCutBypassOut3" << "isHighCutFreqOut3"
                  << "rzcHighCutSlopOut3";
        for (const char* kind : {"is", "cvd"})
            for (const char* source : {"MicBal", "MusicBal", "EchoBal", "RvbBal"})
                names << QString(kind) + source + s << QString(kind) + source + "Backup" + s;
        names << "peqPeq" + s << "fftDraw" + s << "isEqFreq" + s << "isEqBw" + s << "isEqGain" + s << "vrbEqReset" + s
              << "cvdEqFreq" + s;
        if (n != 3)
            names << "cvdEqBw" + s << "cvdEqGain" + s;
    }
    return names;
}
}  // namespace

class ModeTest : public FillTest {
protected:
    void Click(const char* light) { QTest::mouseClick(Get<LightButton>(light), Qt::LeftButton); }
    QString Lights()
    {
        QString s;
        for (const char* n : {"vrbHiModeAuto", "vrbHiModeManual", "vrbHiModeVoice", "vrbHiModeDance"})
            s += Get<LightButton>(n)->IsLit() ? "1" : "0";
        return s;
    }
};

TEST_F(ModeTest, VoiceAndDanceSwapEveryLayoutDependentControl)
{
    LoadAsRead(VariedBlock(1));  // Dance
    const fillcheck::Shown dance = fillcheck::ExpectWindowShowsModel(*main, Model());

    Click("vrbHiModeVoice");
    EXPECT_EQ(sent, std::vector<SentCommand>{Mode(1)});
    EXPECT_EQ(Model().GetHiMode(), 1);
    EXPECT_EQ(Lights(), "0110");
    // The window now shows layout A, everywhere the layout counts.
    const fillcheck::Shown voice = fillcheck::ExpectWindowShowsModel(*main, Model());
    int swapped = 0;
    for (const auto& [what, value] : dance) {
        if (what == "mode")
            continue;
        if (LayoutDependent(what)) {
            EXPECT_NE(voice.at(what), value) << what.toStdString();
            ++swapped;
        } else {
            EXPECT_EQ(voice.at(what), value) << what.toStdString() << " is no layout's";
        }
    }
    // 32 mix levels, 26 band rows, 6 cut items, 12 selected-band texts, 4 curves.
    EXPECT_EQ(swapped, 80);

    sent.clear();
    Click("vrbHiModeDance");
    EXPECT_EQ(sent, std::vector<SentCommand>{Mode(2)});
    EXPECT_EQ(Lights(), "0101");
    fillcheck::Shown back = fillcheck::ExpectWindowShowsModel(*main, Model());
    EXPECT_EQ(back, dance);
}

TEST_F(ModeTest, TheLitModeSendsNothingAndRefillsNothing)
{
    LoadAsRead(VariedBlock(1));  // Dance
    // A control moved since the fill keeps its place: nothing is refilled.
    auto* mix = Get<TrackBar>("isMicBalOut1");
    mix->SetPosition(mix->Position() == 7 ? 8 : 7);
    const int moved = mix->Position();
    sent.clear();
    Click("vrbHiModeDance");
    Click("vrbHiModeManual");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(mix->Position(), moved);
    EXPECT_EQ(Lights(), "0101");
    EXPECT_EQ(Model().GetHiMode(), 2);
}

TEST_F(ModeTest, AutoDisablesTheLayoutControlsAndManualLeadsToVoice)
{
    LoadAsRead(VariedBlock(1));  // Dance
    const fillcheck::Shown dance = fillcheck::ExpectWindowShowsModel(*main, Model());
    Click("vrbHiModeAuto");
    EXPECT_EQ(sent, std::vector<SentCommand>{Mode(0)});
    EXPECT_EQ(Lights(), "1000");
    for (const QString& name : ModeControls())
        EXPECT_FALSE(Get<QWidget>(name)->isEnabled()) << name.toStdString();
    for (int b = 1; b <= 9; ++b)
        EXPECT_FALSE(Get<QWidget>(QString("rzbEq%1Out1").arg(b))->isEnabled()) << "band buttons go with their editor";
    for (const char* stays : {"cvdLowCutFreqOut3", "cvdHighCutFreqOut3", "peqPeqInA", "isGainInC", "peqPeqOut5",
                              "isCompThresholdOut1", "isDelayOut2", "rzbPhaseOut4"})
        EXPECT_TRUE(Get<QWidget>(stays)->isEnabled()) << stays;
    // Disabled, they keep showing the last layout.
    EXPECT_EQ(Get<TrackBar>("isRvbBalOut2")->Position(), dance.at("isRvbBalOut2").toInt());
    // Voice and Dance cannot be chosen in Auto.
    sent.clear();
    Click("vrbHiModeVoice");
    Click("vrbHiModeDance");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Model().GetHiMode(), 0);

    Click("vrbHiModeManual");
    EXPECT_EQ(sent, std::vector<SentCommand>{Mode(1)});
    EXPECT_EQ(Lights(), "0110");
    for (const QString& name : ModeControls())
        EXPECT_TRUE(Get<QWidget>(name)->isEnabled()) << name.toStdString();
    fillcheck::ExpectWindowShowsModel(*main, Model());
}

// A value typed into an output's band row, or a change still waiting for
// its tick, belongs to the layout it was made in: it is taken before the
// mode word changes, never into the other layout.
TEST_F(ModeTest, EditsInProgressGoToTheLayoutTheyWereMadeIn)
{
    LoadAsRead(VariedBlock(1));
    Click("vrbHiModeVoice");
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    QTest::mouseClick(Get<BitmapButton>("rzbMenuOut1"), Qt::LeftButton);
    auto* editor = Get<TMyPEQGain>("peqPeqOut1");
    std::vector<int> modesSeen;
    // Stands for the editor's change handler, which stores into the layout
    // in force.
    editor->OnChange = [&](QObject*) { modesSeen.push_back(Model().GetHiMode()); };

    QLineEdit* freq = editor->FreqEdit(2);
    main->activateWindow();
    freq->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return freq->hasFocus(); }, 2000));
    freq->selectAll();
    QTest::keyClicks(freq, "2000");
    // A click on the window takes the focus before the light's handler runs;
    // the handler itself takes the value even when nothing did.
    auto* autoLight = Get<LightButton>("vrbHiModeAuto");
    autoLight->SetLit(true);
    main->vrbHiModeAutoClick(autoLight);
    ASSERT_FALSE(modesSeen.empty()) << "the typed value was taken";
    for (int mode : modesSeen)
        EXPECT_EQ(mode, 1);

    Click("vrbHiModeManual");  // back to Voice, refilled from layout A
    std::vector<std::pair<int, double>> gainsSeen;
    editor->OnChange = [&](QObject*) { gainsSeen.emplace_back(Model().GetHiMode(), editor->GetGainValue(1)); };
    main->SelectBand(3, 1);
    main->DeferEqChange(3, 2, 4.5);
    Click("vrbHiModeDance");
    ASSERT_FALSE(gainsSeen.empty());
    EXPECT_EQ(gainsSeen.front(), (std::pair<int, double>{1, 4.5})) << "applied before Dance took over";
    editor->OnChange = nullptr;
}
