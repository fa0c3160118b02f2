/*
 * Tests the main window built by the fixture. The areas covered are its start state, page
 * switching, close confirmation, the secondary windows, language switching and the gain page's
 * curve copy. Each page is a pair of groups, an FFT group and a parameter group, named by a common
 * suffix. VisiblePairs reports which suffixes are visible and fails on any half-shown pair, so
 * each page check asserts exactly one pair. A page button's down state and lime caption mark the
 * current page. ZIndex compares sibling stacking order to tell which lights are drawn above a
 * page's upper group.
 */
#include "MainWindowFixture.h"

#include "graphs/LMyFFTDraw.h"
#include "graphs/Plot.h"
#include "platform/Controls.h"

#include <QAction>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

namespace {

// The order follows the page numbers the tests expect: InA is page 0, InC page 2, Out1 page 3 and
// Gain page 8. InB has no button of its own; it is reached through the InA button when microphone
// B is lit.
const char* const kPageGroups[] = {"InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4", "Out5", "Gain"};

// Suffixes of the page pairs shown (each pair must be whole).
QStringList VisiblePairs(const TfmMain& w)
{
    QStringList shown;
    for (const char* s : kPageGroups) {
        // The names are built from the suffix, e.g. "Out1" gives "rzgFftOut1" and "rzgParamOut1".
        auto* fft = w.Find<QWidget>(QString("rzgFft") + s);
        auto* param = w.Find<QWidget>(QString("rzgParam") + s);
        // A missing group fails the test, but the loop goes on so the other suffixes are still
        // checked.
        EXPECT_TRUE(fft && param) << s;
        if (!fft || !param)
            continue;
        // isHidden reflects explicit hiding and not whether the window has been shown, so this
        // works even when main was never shown.
        EXPECT_EQ(fft->isHidden(), param->isHidden()) << "half a pair shown: " << s;
        if (!fft->isHidden())
            shown << s;
    }
    // The result is in kPageGroups order, so comparing it with a one-element list asserts that
    // exactly one pair is shown.
    return shown;
}

// Qt paints later siblings above earlier ones, so a larger index means the widget is in front. The
// comparison only means something for widgets that share a parent.
int ZIndex(QWidget* w) { return w->parentWidget()->children().indexOf(w); }

}  // namespace

TEST_F(MainWindowTest, CaptionSizeAndStartState)
{
    main->show();
    EXPECT_EQ(main->windowTitle(), "DSP Quavertone Editor V1.0");
    EXPECT_EQ(main->size(), QSize(1118, 700));
    EXPECT_EQ(QCoreApplication::applicationName(), "DSP Quavertone Editor");
    // Only the gain pair is shown at start, and page 8 is current.
    EXPECT_EQ(VisiblePairs(*main), QStringList{"Gain"});
    EXPECT_EQ(main->CurrentPage(), 8);
    EXPECT_EQ(main->Language(), "ChineseGB");
    EXPECT_EQ(main->WatchdogLimit(), 5);
    EXPECT_EQ(main->GetUnitAddress(), 0);
    EXPECT_FALSE(main->IsSendSuppressed());
    EXPECT_TRUE(Get<QAction>("ChineseSimplified")->isChecked());
    EXPECT_FALSE(Get<QAction>("English")->isChecked());
    // 562 is the preset group's vertical position in pixels after show.
    EXPECT_EQ(Get<QWidget>("rzgPreset")->y(), 562);

    // InB is absent from the list because it has no menu button.
    for (const char* name : {"rzbMenuInA", "rzbMenuInC", "rzbMenuOut1", "rzbMenuOut2", "rzbMenuOut3",
                             "rzbMenuOut4", "rzbMenuOut5", "rzbMenuGain"}) {
        auto* b = Get<BitmapButton>(name);
        // Gain is the only button expected down with a lime caption; every other button is up with
        // a white caption.
        const bool gain = QString(name) == "rzbMenuGain";
        EXPECT_EQ(b->IsDown(), gain) << name;
        EXPECT_EQ(b->CaptionColor(), gain ? QColor(0, 255, 0) : QColor(255, 255, 255)) << name;
    }
    // The search for the unit is armed; the watchdog runs from start.
    EXPECT_TRUE(main->Timer("tmStartConnect")->isActive());
    // The unit search ticks every 300 ms.
    EXPECT_EQ(main->Timer("tmStartConnect")->interval(), 300);
    EXPECT_TRUE(main->Timer("tmCheckLink")->isActive());
    EXPECT_FALSE(main->Timer("tmInLevelDet")->isActive());
}

TEST_F(MainWindowTest, GainPageAloneEvenWithMicrophoneBLit)
{
    // The microphone B selector lit (as a model with both microphones edited
    // apart may leave it) changes nothing at start: only the page logic shows
    // pages.
    Get<LightButton>("vrbMicB")->SetLit(true);
    // The selectors are set before show, so this checks that page selection at show ignores them.
    Get<LightButton>("vrbMicA")->SetLit(false);
    main->show();
    EXPECT_EQ(VisiblePairs(*main), QStringList{"Gain"});
}

TEST_F(MainWindowTest, PageButtonsShowExactlyOnePair)
{
    main->show();
    // Each row gives the button to click, the expected page index, the expected visible pair, and
    // whether each group of lights is stacked above that pair's FFT group.
    const struct {
        const char* button;
        int page;
        const char* pair;
        bool modeButtonsInFront;
        bool eqBypassInFront;
        bool micSelectorsInFront;
    } steps[] = {
        {"rzbMenuOut1", 3, "Out1", true, true, false}, {"rzbMenuOut3", 5, "Out3", true, false, false},
        {"rzbMenuInA", 0, "InA", false, false, true},  {"rzbMenuInC", 2, "InC", false, false, false},
        {"rzbMenuOut2", 4, "Out2", true, true, false}, {"rzbMenuOut4", 6, "Out4", true, true, false},
        {"rzbMenuOut5", 7, "Out5", false, false, false}, {"rzbMenuGain", 8, "Gain", false, false, false},
    };
    // The order matters because each click starts from the page the previous step left. The run
    // visits every page once and ends back on Gain.
    for (const auto& s : steps) {
        auto* button = Get<BitmapButton>(s.button);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(main->CurrentPage(), s.page) << s.button;
        EXPECT_EQ(VisiblePairs(*main), QStringList{s.pair}) << s.button;
        EXPECT_TRUE(button->IsDown());
        EXPECT_EQ(button->CaptionColor(), QColor(0, 255, 0));
        // The count covers menu buttons except rzbMenuLink and must be exactly one. A stale lime
        // caption left on an earlier page's button would make it 2.
        int lime = 0;
        for (auto* b : main->Canvas()->findChildren<BitmapButton*>())
            if (b->objectName().startsWith("rzbMenu") && b->objectName() != "rzbMenuLink") {
                lime += b->CaptionColor() == QColor(0, 255, 0);
                EXPECT_EQ(b->IsDown(), b == button) << b->objectName().toStdString();
            }
        EXPECT_EQ(lime, 1) << s.button;
        // What the upper group covers of the top row of lights.
        auto* upper = Get<QWidget>(QString("rzgFft") + s.pair);
        EXPECT_EQ(ZIndex(Get<QWidget>("vrbHiModeAuto")) > ZIndex(upper), s.modeButtonsInFront) << s.button;
        EXPECT_EQ(ZIndex(Get<QWidget>("vrbHiModeDance")) > ZIndex(upper), s.modeButtonsInFront) << s.button;
        EXPECT_EQ(ZIndex(Get<QWidget>("vrbMicEqBypass")) > ZIndex(upper), s.eqBypassInFront) << s.button;
        EXPECT_EQ(ZIndex(Get<QWidget>("vrbMicAB")) > ZIndex(upper), s.micSelectorsInFront) << s.button;
    }
}

// Clicking the button of the page already shown must leave it down and the page unchanged.
TEST_F(MainWindowTest, ClickingTheShownPageDoesNothing)
{
    main->show();
    auto* gain = Get<BitmapButton>("rzbMenuGain");
    QTest::mouseClick(gain, Qt::LeftButton);
    EXPECT_EQ(main->CurrentPage(), 8);
    EXPECT_EQ(VisiblePairs(*main), QStringList{"Gain"});
    EXPECT_TRUE(gain->IsDown());
    EXPECT_EQ(gain->CaptionColor(), QColor(0, 255, 0));
}

TEST_F(MainWindowTest, MicrophonePageFollowsMicrophoneB)
{
    main->show();
    Get<LightButton>("vrbMicA")->SetLit(false);
    Get<LightButton>("vrbMicB")->SetLit(true);
    QTest::mouseClick(Get<BitmapButton>("rzbMenuInA"), Qt::LeftButton);
    // With microphone B lit, the InA button shows the InB pair instead of InA.
    EXPECT_EQ(VisiblePairs(*main), QStringList{"InB"});
    // Leaving hides the InB pair, not the InA one.
    QTest::mouseClick(Get<BitmapButton>("rzbMenuOut5"), Qt::LeftButton);
    EXPECT_EQ(VisiblePairs(*main), QStringList{"Out5"});
}

// The handler is called directly with a group widget and with nullptr as sender. Neither is a
// button, so page 8 stays. The window is never shown here.
TEST_F(MainWindowTest, NonButtonSenderIsIgnored)
{
    main->rzbMenuInAClick(Get<QWidget>("rzgMain"));
    main->rzbMenuInAClick(nullptr);
    EXPECT_EQ(main->CurrentPage(), 8);
    EXPECT_EQ(VisiblePairs(*main), QStringList{"Gain"});
}

TEST_F(MainWindowTest, CloseAsksFirstAndEndsOnlyWhenConfirmed)
{
    main->show();
    ASSERT_NE(fmExit, nullptr);
    // close() is refused while the exit window is up; the main window stays visible.
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(fmExit->isVisible());

    // Cancel hides the exit window and leaves the exit unconfirmed, so a second close asks again.
    fmExit->btnCancel->click();
    EXPECT_FALSE(fmExit->isVisible());
    EXPECT_FALSE(main->ExitConfirmed());
    EXPECT_FALSE(main->close());  // asks again
    EXPECT_TRUE(fmExit->isVisible());

    // OK confirms, and the main window is then actually closed.
    fmExit->btnOK->click();
    EXPECT_TRUE(main->ExitConfirmed());
    EXPECT_FALSE(main->isVisible());
    // A confirmed close does not bring the exit window up again.
    EXPECT_FALSE(fmExit->isVisible());
}

TEST_F(MainWindowTest, SecondaryWindowsCreatedOnceInOrder)
{
    const QStringList expected = {
        "fmStorePreset", "fmRecallPreset", "fmStoreName", "fmNetwork", "fmLockPassWord", "fmLockSetup",
        "fmBlock", "fmPeqRst", "fmComp", "fmProcess", "fmAbout", "fmFactory", "fmExciter", "fmMemo", "fmExit",
        "fmBbeInformation", "fmInformation", "fmIrCode", "fmRs232CodeEnglish", "fmLinkEnglish", "fmLink",
        "fmRs232Code", "fmWorkingStatusEnglish", "fmWorkingStatus", "fmHidData", "fmEchoFbEq", "fmBbe", "fmRvb",
        "fmTest", "fmAllpass"};
    // `secondary` holds the names in the order the windows were created, so this checks order as
    // well as membership.
    EXPECT_EQ(secondary, expected);
    for (const QString& name : expected) {
        // There must be exactly one child of main per name, and each must start hidden.
        const auto found = main->findChildren<QDialog*>(name);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        EXPECT_FALSE(found.front()->isVisible()) << name.toStdString();
    }
}

TEST_F(MainWindowTest, LanguageAppliedWhenShownAndSwitchedFromTheMenu)
{
    main->show();
    // Shown in Simplified Chinese.
    EXPECT_EQ(Get<BitmapButton>("rzbMenuGain")->text(), main->Texts().GetLanguageText("SID_PANEL_GAIN"));
    EXPECT_NE(Get<BitmapButton>("rzbMenuGain")->text(), "Gain");
    Get<QAction>("English")->trigger();
    EXPECT_EQ(main->Language(), "English");
    EXPECT_TRUE(Get<QAction>("English")->isChecked());
    EXPECT_FALSE(Get<QAction>("ChineseSimplified")->isChecked());
    EXPECT_EQ(Get<BitmapButton>("rzbMenuGain")->text(), "Gain");
    // On this page "Woofer" is the English caption of the Out3 button.
    EXPECT_EQ(Get<BitmapButton>("rzbMenuOut3")->text(), "Woofer");
    // Choosing the checked language again changes nothing.
    Get<QAction>("English")->trigger();
    EXPECT_TRUE(Get<QAction>("English")->isChecked());
    Get<QAction>("ChineseSimplified")->trigger();
    EXPECT_EQ(main->Language(), "ChineseGB");
    EXPECT_FALSE(Get<QAction>("English")->isChecked());
}

TEST_F(MainWindowTest, GainPageCopiesFreshCurvesOnEachVisit)
{
    main->show();
    // Index order of the curve objects: 0 fftDrawInA .. 9 fftGainInA, 10 fftGainInC, 11 fftGainOut5.
    Plot* micA = main->PlotOf(0);
    Plot* music = main->PlotOf(2);
    Plot* echo = main->PlotOf(7);
    Plot* micView = main->PlotOf(9);
    Plot* musicView = main->PlotOf(10);
    Plot* effectView = main->PlotOf(11);
    ASSERT_TRUE(micA && music && echo && micView && musicView && effectView);
    EXPECT_EQ(micView->Display()->objectName(), "fftGainInA");
    EXPECT_EQ(effectView->Display()->objectName(), "fftGainOut5");

    // The lambda fills a plot's total block with one constant, so any sample position shows
    // whether a copy reached the view.
    auto mark = [](Plot* p, double v) { p->Block(Plot::kTotalBlock)->response.fill(v); };
    // This is the value shown before any visit, used to prove the other pages leave the view
    // alone.
    const double shown = micView->Block(0)->response[100];
    mark(micA, 3.0);
    mark(music, -2.0);
    mark(echo, 1.5);
    // Switching among other pages leaves the gain views alone.
    QTest::mouseClick(Get<BitmapButton>("rzbMenuOut1"), Qt::LeftButton);
    QTest::mouseClick(Get<BitmapButton>("rzbMenuOut2"), Qt::LeftButton);
    EXPECT_EQ(micView->Block(0)->response[100], shown);
    // Arriving on the gain page copies each source's summed curve.
    QTest::mouseClick(Get<BitmapButton>("rzbMenuGain"), Qt::LeftButton);
    // Each view gets its own source, checked at different positions: micA to micView, music to
    // musicView, echo to effectView.
    EXPECT_EQ(micView->Block(0)->response[100], 3.0);
    EXPECT_EQ(musicView->Block(0)->response[4095], -2.0);
    EXPECT_EQ(effectView->Block(0)->response[0], 1.5);
    // The microphone and music views are drawn as totals of their blocks.
    EXPECT_EQ(micView->Block(Plot::kTotalBlock)->response[100], 3.0);
}
