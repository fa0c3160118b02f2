// A session on the effect page and the key shift against the simulated unit:
// every control moved once, as a user moves it (the delay-like bars with
// keys and the mouse), leaves the unit holding the editor's model.
#include "SessionFixture.h"

#include "tools/unit-sim/VariedBlock.h"

namespace {

using EffectSessionTest = SessionTest;

TEST_F(EffectSessionTest, EveryEffectControlMovedOnceLeavesTheUnitHoldingTheModel)
{
    // The unit takes its time with every reply, as a real one does.
    sim.SetReplyDelay(5);
    sim.SetBlock(VariedBlock(2));
    ASSERT_NO_FATAL_FAILURE(StartSession());

    auto move = [this](const char* bar, int position) { Get<TrackBar>(bar)->SetPosition(position); };
    auto click = [this](const char* button) { QTest::mouseClick(Get<QAbstractButton>(button), Qt::LeftButton); };
    // The button of a pair that is up.
    auto other = [this](const char* first, const char* second) {
        return Get<BitmapButton>(first)->IsDown() ? second : first;
    };
    auto keys = [this](const char* name, Qt::Key key, int presses) {
        auto* bar = Get<TrackBar>(name);
        bar->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < presses; ++i)
            QTest::keyPress(bar, key);
        QTest::keyRelease(bar, key);
    };
    auto drag = [this](const char* name, double from, double to) {
        auto* bar = Get<TrackBar>(name);
        const auto at = [bar](double f) { return QPoint(bar->width() / 2, int((1.0 - f) * (bar->height() - 1))); };
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at(from));
        for (int i = 1; i <= 6; ++i) {
            const QPoint p = at(from + (to - from) * i / 6);
            QMouseEvent m(QEvent::MouseMove, p, bar->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &m);
        }
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at(to));
    };
    const std::size_t echoBefore = sim.ReceivedCount(CmdCode::ECHO);
    const std::vector<std::function<void()>> steps = {
        [&] { Page("rzbMenuOut5"); move("isEchoGain", 41); },
        [&] { move("isEchoRepeat", 42); },
        [&] { move("isEchoRepeat2", 43); },
        [&] { move("isEchoDouble", 44); },
        // Five key steps, one command when the key goes up.
        [&] { keys("isEchoDelay", Qt::Key_Up, 5); },
        [&] { EXPECT_EQ(sim.ReceivedCount(CmdCode::ECHO), echoBefore + 4); },
        [&] { drag("isEchoDelay2", 0.1, 0.6); },
        [&] { keys("isEchoPreDelay", Qt::Key_PageUp, 2); },
        [&] { click(other("rzbEchoType1", "rzbEchoType2")); },
        [&] { click(other("rzbEchoMono", "rzbEchoStereo")); },
        [&] { click(other("rzbEchoMono", "rzbEchoStereo")); },
        [&] { click("rzbEqSelRvb"); },
        [&] { move("isRvbGain", 31); },
        [&] { move("isRvbTime", 93); },
        [&] { keys("isRvbPreDelay", Qt::Key_Down, 3); },
        [&] { drag("isRvbExciter", 0.9, 0.3); },
        [&] { move("isRvbReflect", 17); },
        [&] { move("isRvbStereo", 123); },
        [&] { click("rzbEqSelEcho"); },
        [&] { click("rzsLimitSubOut5"); },
        [&] { move("isGainOut5", 5); },
        [&] { Page("rzbMenuInC"); click("rzsKeyShiftAddInC"); },
        [&] { click("rzsKeyShiftSubInC"); },
        [&] { click("rzsKeyShiftSubInC"); },
    };
    const LUnitControl& model = *main->UnitControl();
    const EchoWords start = model.GetEchoWords();
    const int keyShift = model.GetKeyShift();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        ASSERT_TRUE(Settle());
    }
    // What the session changed, as the model holds it.
    const EchoWords echo = model.GetEchoWords();
    EXPECT_EQ(echo[ECHO_GAIN], 41);
    EXPECT_EQ(echo[ECHO_REPEAT2], 43);
    EXPECT_EQ(echo[ECHO_DELAY], std::min(start[ECHO_DELAY] + 5, 400));
    EXPECT_NE(echo[ECHO_DELAY2], start[ECHO_DELAY2]);
    EXPECT_NE(echo[ECHO_TYPE], start[ECHO_TYPE]);
    EXPECT_EQ(echo[ECHO_STEREO], start[ECHO_STEREO]);
    EXPECT_EQ(model.GetRvbWord(RVB_TIME), 93);
    EXPECT_EQ(model.GetRvbWord(RVB_REFLECT), 17);
    EXPECT_EQ(model.GetRvbWord(RVB_STEREO), 123);
    EXPECT_EQ(model.GetVolPercent(7), 5);
    EXPECT_EQ(model.GetKeyShift(), std::clamp(std::min(keyShift + 1, 10) - 2, 0, 10));
    ExpectModelHoldsBlock(sim.Block());
}

}  // namespace
