/*
 * Checks where the main window's widgets land as the window is resized, looking each one up by
 * object name through the MainWindowTest fixture. ResizeTable runs the size cases in order on one
 * shown window, checking both the scroll area's horizontal policy and chosen coordinates at each
 * size. The other tests check two things: narrowing below the design size returns widgets to their
 * design places and turns scrolling on, and resizing keeps keyboard focus on the widget that held
 * it.
 */
#include "MainWindowFixture.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

namespace {

// One expected coordinate: an object name, which geometry value to read, and that value in pixels.
struct Expect {
    const char* name;
    char what;  // 'x' left, 'y' top, 'w' width, 'h' height
    int value;
};

// Reads the value Expect::what selects; any letter other than 'x', 'y' or 'w' reads the height.
int Value(QWidget* w, char what)
{
    switch (what) {
    case 'x': return w->x();
    case 'y': return w->y();
    case 'w': return w->width();
    default: return w->height();
    }
}

// One size step: the window size, whether horizontal scrolling should be enabled at that size, and
// the places expected there.
struct SizeCase {
    int width;
    int height;
    bool autoScroll;
    std::vector<Expect> expects;
};

// Expected places at window sizes around and above the design size.
const std::vector<SizeCase>& Cases()
{
    // Built once and run in order on one window, so each case starts from the previous layout.
    // 1118x700 and 1118x699 differ by one pixel of height, and only the second expects scrolling.
    // At 1118x708, lb12InA moves from y 56 to 57.
    static const std::vector<SizeCase> cases = {
        {1118, 700, false,
         {{"lbClipInA", 'y', 33}, {"lb12InA", 'y', 56}, {"lbN60Out4", 'y', 222}, {"lbN60Out4", 'x', 1046},
          {"rzgMain", 'h', 629}, {"rzgFftInA", 'h', 260}, {"rzgFftGain", 'w', 1112}, {"fftDrawInA", 'h', 231},
          {"fftDrawInA", 'w', 1030}, {"pbLevelBackupOut2", 'h', 210}, {"pbLevelBackupOut2", 'x', 1070},
          {"rzgParamOut3", 'y', 268}, {"rzgParamOut3", 'x', 20}, {"rzgPreset", 'y', 562}, {"rzgPreset", 'x', 10},
          {"sHeadBase", 'w', 1110}, {"rzbMenuLink", 'x', 1027}, {"rzgFunction", 'w', 1112},
          {"lbFftGainInA", 'x', 557}, {"lbFftGainInC", 'x', 203}, {"lbFftGainOut5", 'x', 912},
          {"fftGainInA", 'x', 377}, {"fftGainInC", 'x', 23}, {"fftGainOut5", 'x', 732}, {"fftGainOut5", 'w', 360},
          {"vrbFftGainMicB", 'x', 600}, {"vrbFftGainReverb", 'x', 950}, {"vrbEqResetOut1", 'x', 817},
          {"vrbEqShowAllInB", 'x', 923}, {"fftDrawOut5", 'w', 540}, {"fftDrawOut6", 'x', 552},
          {"vrbEqShowAllOut6", 'x', 970}, {"imRightDownBase", 'y', 232}, {"imRightUpBase", 'x', 1077},
          {"imLeftUpBase", 'w', 1082}, {"vrbHiModeAuto", 'x', 416}, {"vrbHiModeDance", 'x', 596},
          {"vrbMicEqBypass", 'x', 680}, {"vrbMicA", 'x', 462}, {"vrbMicAB", 'x', 567}}},
        {1118, 699, true,
         {{"lb12InA", 'y', 56}, {"rzgMain", 'h', 629}, {"fftDrawInA", 'h', 231}, {"rzgParamInA", 'y', 268},
          {"rzgPreset", 'y', 562}, {"sHeadBase", 'w', 1110}, {"fftGainInA", 'x', 377}}},
        {1125, 707, false,
         {{"lb12InA", 'y', 56}, {"lbN60InC", 'y', 222}, {"lbN60InC", 'x', 1053}, {"rzgMain", 'h', 636},
          {"rzgFftOut4", 'h', 267}, {"fftDrawOut4", 'h', 238}, {"fftDrawOut4", 'w', 1037},
          {"pbLevelBackupInA", 'h', 217}, {"pbLevelBackupInA", 'x', 1077}, {"rzgParamGain", 'y', 275},
          {"rzgParamGain", 'x', 23}, {"rzgPreset", 'y', 569}, {"rzgPreset", 'x', 13}, {"lbFftGainInA", 'x', 560},
          {"lbFftGainInC", 'x', 204}, {"lbFftGainOut5", 'x', 918}, {"fftGainInA", 'x', 379},
          {"fftGainOut5", 'x', 736}, {"fftGainInC", 'w', 362}, {"fftGainOut5", 'w', 362}, {"sHeadBase", 'w', 1117},
          {"rzbMenuLink", 'x', 1034}, {"vrbMicAB", 'x', 570}}},
        {1118, 708, false, {{"lb12InA", 'y', 57}, {"lbN60InA", 'y', 230}, {"lbClipInA", 'y', 33}}},
        {1300, 800, false,
         {{"lb12Out1", 'y', 68}, {"lbN60Out1", 'y', 318}, {"lbN60Out1", 'x', 1228}, {"rzgMain", 'h', 729},
          {"rzgMain", 'w', 1294}, {"rzgFftInB", 'h', 360}, {"fftDrawInB", 'h', 331}, {"fftDrawInB", 'w', 1212},
          {"pbLevelBackupOut4", 'h', 310}, {"pbLevelBackupOut4", 'x', 1252}, {"rzgParamOut5", 'y', 368},
          {"rzgParamOut5", 'x', 111}, {"rzgPreset", 'y', 662}, {"rzgPreset", 'x', 101},
          {"lbFftGainInA", 'x', 652}, {"lbFftGainInC", 'x', 237}, {"lbFftGainOut5", 'x', 1068},
          {"fftGainInA", 'x', 437}, {"fftGainOut5", 'x', 853}, {"fftGainInA", 'w', 420},
          {"vrbFftGainMicA", 'x', 595}, {"vrbFftGainEcho", 'x', 1006}, {"sHeadBase", 'w', 1292},
          {"rzbMenuLink", 'x', 1209}, {"fftDrawOut6", 'x', 643}, {"fftDrawOut6", 'w', 631},
          {"vrbEqResetOut6", 'x', 1088}, {"imRightUpBase", 'x', 1259}, {"imLeftDownBase", 'y', 332},
          {"vrbMicAB", 'x', 658}, {"vrbHiModeAuto", 'x', 507}, {"vrbMicEqBypass", 'x', 862}}},
    };
    return cases;
}

}  // namespace

TEST_F(MainWindowTest, ResizeTable)
{
    main->show();
    for (const SizeCase& c : Cases()) {
        main->resize(c.width, c.height);
        // Stops the case if the window did not take the requested size, since every expected place
        // depends on it.
        ASSERT_EQ(main->size(), QSize(c.width, c.height));
        // Horizontal scrolling counts as enabled when the policy is anything but AlwaysOff.
        const bool scrolls = main->ScrollArea()->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        EXPECT_EQ(scrolls, c.autoScroll) << c.width << "x" << c.height;
        for (const Expect& e : c.expects) {
            QWidget* w = main->Find<QWidget>(e.name);
            // A name that finds no widget stops the test before Value reads through a null
            // pointer.
            ASSERT_NE(w, nullptr) << e.name;
            EXPECT_EQ(Value(w, e.what), e.value) << c.width << "x" << c.height << " " << e.name << " " << e.what;
        }
    }
}

// Widening to 1300x800 and then narrowing to 1000x650, below the design size, must bring back the
// 1118x700 places (rzgMain width 1112, fftGainInA x 377), not keep the wider ones.
TEST_F(MainWindowTest, NarrowingReturnsToTheDesignAndTheHeaderFollows)
{
    main->show();
    main->resize(1300, 800);
    main->resize(1000, 650);
    const Expect design[] = {{"rzgMain", 'w', 1112}, {"fftDrawInA", 'w', 1030}, {"fftGainInA", 'x', 377},
                             {"rzgParamInC", 'x', 20}, {"rzgPreset", 'y', 562}, {"lbN60InA", 'y', 222},
                             {"lbFftChannelOut5", 'x', 60}, {"lbFftParamOut5", 'x', 112},
                             {"sHeadBase", 'w', 1110}, {"vrbMicAB", 'x', 567}};
    for (const Expect& e : design)
        EXPECT_EQ(Value(main->Find<QWidget>(e.name), e.what), e.value) << e.name;
    // At 650 pixels high the window is shorter than the design, so vertical scrolling must be
    // enabled.
    EXPECT_NE(main->ScrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The canvas keeps the design size, so the window scrolls to reach it.
    EXPECT_GE(main->Canvas()->width(), 1112);
    EXPECT_GE(main->Canvas()->height(), 669);
}

TEST_F(MainWindowTest, ResizeKeepsKeyboardFocus)
{
    // The start-up search would show its scan window and take the focus on a
    // machine slow enough to reach its timer before the resize.
    if (QTimer* t = main->Timer(QStringLiteral("tmStartConnect")))
        t->stop();
    main->show();
    main->activateWindow();
    // The window must be active before setFocus, or the focus checks below cannot hold.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QWidget* bar = main->Find<QWidget>("isMicBalBackupOut2");
    ASSERT_NE(bar, nullptr);
    bar->setFocus();
    // Focus is accepted if either the widget reports it or the application names it as the focus
    // widget.
    ASSERT_TRUE(bar->hasFocus() || QApplication::focusWidget() == bar);
    main->resize(1200, 760);
    // The resize must leave focus on the same widget.
    EXPECT_EQ(QApplication::focusWidget(), bar);
}
