// Work modes of the outputs: Voice and Dance show their layouts, Auto
// disables the layout-dependent controls, and each mode light sends the one
// command 0x45 only when it changes the mode.
#include "FillFixture.h"

#include "graphs/LMyFFTDraw.h"
#include "graphs/Plot.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>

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

namespace {
QPoint HandlePoint(const LMyFFTDraw* d, int handle)
{
    return d->PlotPage().ScreenRect().topLeft() + d->GetBlockPos(handle);
}
void MoveHeld(QWidget* w, QPoint p, Qt::MouseButtons held)
{
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
}  // namespace

// In Auto the output displays are locked: no press, double press, move,
// hover or release on one picks, moves, stores or sends a band; the locked
// displays, lights and reset buttons look locked. Back in Voice the same
// gestures drag again.
TEST_F(ModeTest, AutoLocksTheOutputDisplaysAndShowsIt)
{
    LoadAsRead(VariedBlock(1));  // Dance
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::mouseClick(Get<BitmapButton>("rzbMenuOut1"), Qt::LeftButton);
    LMyFFTDraw* d = main->EqDisplay(3);
    ASSERT_NE(d, nullptr);
    QWidget* lookers[] = {d, Get<QWidget>("vrbEqResetOut1"), Get<QWidget>("vrbHiModeVoice"),
                          Get<QWidget>("vrbHiModeDance")};
    const QImage resetUnlocked = Get<QWidget>("vrbEqResetOut1")->grab().toImage();

    Click("vrbHiModeAuto");
    sent.clear();
    const ParamBlock before = Model().Block();
    const int selected = main->SelectedBand(3);
    const QPoint handle = HandlePoint(d, 0);
    const QPoint away = handle + QPoint(40, -30);
    // Hover, press, drag, release; then a quick second press and a drag.
    MoveHeld(d, handle, Qt::NoButton);
    EXPECT_NE(d->cursor().shape(), Qt::CrossCursor) << "no handle offered";
    QTest::mousePress(d, Qt::LeftButton, Qt::NoModifier, handle);
    EXPECT_EQ(main->ActiveHandle(), -1);
    MoveHeld(d, away, Qt::LeftButton);
    QTest::mouseRelease(d, Qt::LeftButton, Qt::NoModifier, away);
    QTest::mousePress(d, Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseRelease(d, Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseDClick(d, Qt::LeftButton, Qt::NoModifier, handle);
    EXPECT_EQ(main->ActiveHandle(), -1);
    MoveHeld(d, away, Qt::LeftButton);
    QTest::mouseRelease(d, Qt::LeftButton, Qt::NoModifier, away);
    EXPECT_TRUE(sent.empty()) << sent.size() << " commands sent, first code " << int(sent.empty() ? 0 : sent[0].code);
    EXPECT_EQ(Model().Block(), before) << "nothing stored, in no layout";
    EXPECT_EQ(main->SelectedBand(3), selected);
    // Each looks locked: unlike itself enabled in the same state (a light's
    // lit state changes with the mode and would differ anyway).
    for (QWidget* w : lookers) {
        ASSERT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        const QImage locked = w->grab().toImage();
        w->setEnabled(true);
        const QImage enabled = w->grab().toImage();
        w->setEnabled(false);
        EXPECT_NE(locked, enabled) << w->objectName().toStdString() << " looks locked";
    }

    // Manual leads to Voice: unlocked, the reset button looks as before and
    // the display drags again.
    Click("vrbHiModeManual");
    EXPECT_EQ(Get<QWidget>("vrbEqResetOut1")->grab().toImage(), resetUnlocked);
    sent.clear();
    const QPoint voiceHandle = HandlePoint(d, 0);
    QTest::mousePress(d, Qt::LeftButton, Qt::NoModifier, voiceHandle);
    EXPECT_EQ(main->ActiveHandle(), 0);
    MoveHeld(d, voiceHandle + QPoint(40, -30), Qt::LeftButton);
    QTest::mouseRelease(d, Qt::LeftButton, Qt::NoModifier, voiceHandle + QPoint(40, -30));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, CmdCode::PEQ);
    EXPECT_EQ(sent[0].payload[0], 3);
    EXPECT_EQ(sent[0].payload[1], 0);
}

// A display locked in the middle of a drag (a fill brings Auto) ends the
// drag: the band editors' changes are no longer held back for it.
TEST_F(ModeTest, ADragEndsWhenItsDisplayIsLocked)
{
    LoadAsRead(VariedBlock(1));
    Click("vrbHiModeManual");
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    QTest::mouseClick(Get<BitmapButton>("rzbMenuOut1"), Qt::LeftButton);
    LMyFFTDraw* d = main->EqDisplay(3);
    QTest::mousePress(d, Qt::LeftButton, Qt::NoModifier, HandlePoint(d, 0));
    ASSERT_EQ(main->ActiveHandle(), 0);
    d->setCursor(Qt::CrossCursor);
    main->EnableControlsForMode(false);
    EXPECT_EQ(main->ActiveHandle(), -1);
    EXPECT_NE(d->cursor().shape(), Qt::CrossCursor);
    sent.clear();
    MoveHeld(d, HandlePoint(d, 0) + QPoint(30, 30), Qt::LeftButton);
    QTest::mouseRelease(d, Qt::LeftButton);
    EXPECT_TRUE(sent.empty());
}

// The output page in Auto, for a person to look at; written only when
// QE_SCREENSHOT_DIR names a folder.
TEST_F(ModeTest, PicturesOfAnOutputPageInAuto)
{
    const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QE_SCREENSHOT_DIR to write the pictures";
    LoadAsRead(VariedBlock(1));
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    Get<QAction>("English")->trigger();
    for (const char* page : {"rzbMenuOut1", "rzbMenuOut3"}) {
        QTest::mouseClick(Get<BitmapButton>(page), Qt::LeftButton);
        for (const char* mode : {"vrbHiModeAuto", "vrbHiModeManual"}) {
            Click(mode);
            ASSERT_TRUE(DeferredTimersFired());
            const QString file = QString("mode-%1-%2.png").arg(QString(page).mid(7), QString(mode).mid(9));
            EXPECT_TRUE(main->grab().save(QDir(dir).filePath(file))) << file.toStdString();
        }
    }
}
