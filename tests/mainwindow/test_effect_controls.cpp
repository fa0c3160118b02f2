// The echo, reverb and key-shift controls through the window: what reaches
// the send path (code, payload, the pending slot or at once, append flag),
// the model and the named controls.
#include "ChannelFixture.h"

#include <QAction>
#include <QDialog>
#include <QDir>


namespace {

using List = std::vector<Sent>;

// Splits a 16-bit word low byte first. For example, 300 gives {44, 1} (300 & 0xFF = 44, 300 >> 8 =
// 1).
std::vector<int> Word(int v) { return {v & 0xFF, v >> 8}; }

class EffectControlsTest : public ChannelTest {
protected:
    void SetUp() override
    {
        // Every test starts on the effect page with kWords in the model, so the frames that Echo
        // and Echo2 build from kWords match what the window sends.
        ChannelTest::SetUp();
        ShowPage("rzbMenuOut5");
        SetEchoWords(kWords);
    }

    // Echo words in record order: pre-delay, delay, delay 2, repeat,
    // repeat 2, level, double, type, stereo.
    static constexpr EchoWords kWords = {200, 300, 260, 10, 20, 30, 40, 0, 1};
    void SetEchoWords(const EchoWords& words)
    {
        // Writes each word through the model. The tests call this before each case, so a word
        // changed by an earlier case does not leak into the next expected frame.
        for (int i = 0; i < ECHO_WORD_COUNT; ++i)
            Model().SetEchoWord(i, words[std::size_t(i)]);
    }
    // The two echo commands as the unit takes them, from words in record order.
    static Sent Echo(const EchoWords& w)
    {
        // The payload is five words of two bytes each, in the order pre-delay, delay, repeat,
        // gain, double. That is not record order. With kWords it starts 200, 0 for the pre-delay
        // and 44, 1 for the delay of 300.
        std::vector<int> p;
        for (int word : {ECHO_PREDELAY, ECHO_DELAY, ECHO_REPEAT, ECHO_GAIN, ECHO_DOUBLE})
            for (int b : Word(w[std::size_t(word)]))
                p.push_back(b);
        return Slot(CmdCode::ECHO, p);
    }
    static Sent Echo2(const EchoWords& w)
    {
        std::vector<int> p;
        // The second command carries delay 2, repeat 2 and the stereo word, which makes six bytes.
        for (int word : {ECHO_DELAY2, ECHO_REPEAT2, ECHO_STEREO})
            for (int b : Word(w[std::size_t(word)]))
                p.push_back(b);
        return Slot(CmdCode::ECHO2, p);
    }
    static EchoWords With(EchoWords w, int word, int value)
    {
        // Takes a copy, so kWords itself never changes and With calls can nest, as the stereo case
        // at the end of the mono/stereo test does.
        w[std::size_t(word)] = std::uint16_t(value);
        return w;
    }

    // A point on a vertical bar's groove at a fraction of its length from the bottom.
    static QPoint At(TrackBar* bar, double fraction)
    {
        // Fraction 0 maps to the bottom row (y = height - 1) and 1 maps to the top row (y = 0).
        // For a bar 101 pixels high, fraction 0.5 gives y = 50.
        return QPoint(bar->width() / 2, int((1.0 - fraction) * (bar->height() - 1)));
    }
    // Drags a bar with the mouse from the bottom through `steps` points to
    // the top, without letting go; the texts of `box` at every step.
    QStringList DragUp(TrackBar* bar, const char* box, int steps = 10)
    {
        // The press lands at the bottom. The drag then walks up in even steps and is never
        // released, so the caller can check what was sent while the bar is still held.
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, At(bar, 0.0));
        QStringList seen;
        for (int i = 1; i <= steps; ++i) {
            const QPoint p = At(bar, double(i) / steps);
            // The event has no button of its own but the left button in its held set, as a real
            // drag does. sendEvent delivers it at once, so the text read just after already
            // reflects the handler.
            QMouseEvent move(QEvent::MouseMove, p, bar->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &move);
            seen << Text(box);
        }
        return seen;
    }
    bool Shown(const char* name)
    {
        auto* w = Get<QWidget>(name);
        // A widget that cannot be found counts as not shown.
        return w && w->isVisible();
    }
    bool Down(const char* name)
    {
        auto* b = Get<BitmapButton>(name);
        return b && b->IsDown();
    }
};

// --- Every bar: its text, its frame, the model ------------------------------------

TEST_F(EffectControlsTest, EveryBarWritesItsTextStoresAndSends)
{
    const struct {
        const char* bar;
        int position;
        const char* box;
        QString text;
        Sent frame;
        // The word the model keeps it in: an echo word, or a reverb word.
        int echoWord;
        int rvbWord;
    } cases[] = {
        {"isEchoRepeat", 60, "cvdEchoRepeat", "  60%", Echo(With(kWords, ECHO_REPEAT, 60)), ECHO_REPEAT, -1},
        {"isEchoDouble", 7, "cvdEchoDouble", "   7%", Echo(With(kWords, ECHO_DOUBLE, 7)), ECHO_DOUBLE, -1},
        {"isEchoGain", 100, "cvdEchoGain", "100", Echo(With(kWords, ECHO_GAIN, 100)), ECHO_GAIN, -1},
        // The second half carries delay 2, repeat 2 and the stereo word.
        {"isEchoRepeat2", 60, "cvdEchoRepeat2", "  60%", Echo2(With(kWords, ECHO_REPEAT2, 60)), ECHO_REPEAT2, -1},
        // Moved from code while no bar is held, the delays send at once.
        {"isEchoDelay", 399, "cvdEchoDelay", " 399 ms", Echo(With(kWords, ECHO_DELAY, 399)), ECHO_DELAY, -1},
        {"isEchoDelay2", 256, "cvdEchoDelay2", " 256 ms", Echo2(With(kWords, ECHO_DELAY2, 256)), ECHO_DELAY2, -1},
        {"isEchoPreDelay", 250, "cvdEchoPreDelay", " 250 ms", Echo(With(kWords, ECHO_PREDELAY, 250)), ECHO_PREDELAY,
         -1},
        {"isRvbGain", 77, "cvdRvbGain", "77", Slot(CmdCode::RVB, {77}), -1, RVB_LEVEL},
        {"isRvbTime", 93, "cvdRvbTime", "883ms", Slot(CmdCode::RVB_TIME, {93}), -1, RVB_TIME},
        {"isRvbPreDelay", 250, "cvdRvbPreDelay", " 250 ms", Slot(CmdCode::RVB_PREDLY, {250}), -1, RVB_PREDELAY},
        {"isRvbExciter", 70, "cvdRvbExciter", " 70", Slot(CmdCode::RVB_EXCITER, {70}), -1, RVB_EXCITER},
        {"isRvbReflect", 5, "cvdRvbReflect", "  5", Slot(CmdCode::RVB_REFLECT, {5}), -1, RVB_REFLECT},
        {"isRvbStereo", 250, "cvdRvbStereo", "250 ms", Slot(CmdCode::RVB_STEREO, {250}), -1, RVB_STEREO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bar);
        // Moving first to another position (1 when the target is 0, otherwise 0) makes the second
        // Move a real change, so its handler runs. The words are then reset and that first frame
        // is cleared.
        Move(c.bar, c.position == 0 ? 1 : 0);
        SetEchoWords(kWords);
        ClearFrames();
        Move(c.bar, c.position);
        EXPECT_EQ(Position(c.bar), c.position);
        EXPECT_EQ(Text(c.box), c.text);
        // Exactly one frame per move. Moved from code, even the delay bars do not wait for a
        // release.
        EXPECT_EQ(Frames(), List{c.frame});
        // Each case checks only its own store: the echo word when echoWord is 0 or more, otherwise
        // the reverb word.
        EXPECT_EQ(c.echoWord >= 0 ? Model().GetEchoWords()[std::size_t(c.echoWord)] : Model().GetRvbWord(c.rvbWord),
                  c.position);
    }
    // The effect level of this page keeps its own handler, with its twin on
    // the gain page following.
    Move("isGainOut5", 9);
    // The twin on the gain page follows the move, and the model keeps the volume under index 7.
    EXPECT_EQ(Text("cvdGainOut5"), "9");
    EXPECT_EQ(Position("isGainBackupOut5"), 9);
    EXPECT_EQ(Model().GetVolPercent(7), 9);
}

TEST_F(EffectControlsTest, ReverbTimeTexts)
{
    const struct {
        int position;
        const char* text;
    } cases[] = {{0, "0.1ms"}, {1, "0.4ms"}, {2, "0.9ms"},   {3, "1ms"},    {31, "102ms"},
                 {93, "883ms"}, {98, "980ms"}, {99, "1.00s"}, {150, "2.28s"}, {199, "4.00s"}};
    // The cases show the switch of units: 98 reads "980ms" and 99 reads "1.00s", while positions
    // below 3 keep one decimal place of milliseconds.
    for (const auto& c : cases) {
        Move("isRvbTime", c.position);
        EXPECT_EQ(Text("cvdRvbTime"), c.text) << c.position;
    }
}

// --- Send on release --------------------------------------------------------------

TEST_F(EffectControlsTest, DelayBarsSendOnceWhenTheMouseLetsGo)
{
    const struct {
        const char* bar;
        const char* box;
        QString top;
        Sent frame;
        // The echo bars keep their word in the model at every step (-1: the
        // reverb pre-delay, stored as it is sent).
        int echoWord;
    } cases[] = {
        {"isEchoDelay", "cvdEchoDelay", " 400 ms", Echo(With(kWords, ECHO_DELAY, 400)), ECHO_DELAY},
        {"isEchoDelay2", "cvdEchoDelay2", " 400 ms", Echo2(With(kWords, ECHO_DELAY2, 400)), ECHO_DELAY2},
        {"isEchoPreDelay", "cvdEchoPreDelay", " 250 ms", Echo(With(kWords, ECHO_PREDELAY, 250)), ECHO_PREDELAY},
        {"isRvbPreDelay", "cvdRvbPreDelay", " 250 ms", Slot(CmdCode::RVB_PREDLY, {250}), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bar);
        SetEchoWords(kWords);
        // Each drag starts from 0, and that start's frame is cleared so that only the drag is
        // counted.
        Move(c.bar, 0);
        ClearFrames();
        auto* bar = Get<TrackBar>(c.bar);
        QStringList seen = DragUp(bar, c.box);
        // Several mouse points can land on the same position. More than five distinct texts shows
        // that the text is rewritten during the drag, not only at its end.
        seen.removeDuplicates();
        EXPECT_GT(seen.size(), 5) << "the text follows the drag";
        EXPECT_EQ(seen.last(), c.top);
        // Nothing is sent while the bar is held.
        EXPECT_TRUE(Frames().empty());
        // The echo bars store their word at every step, so the model already holds the top value.
        // The reverb pre-delay stays at 0 until it is sent.
        if (c.echoWord >= 0)
            EXPECT_EQ(Model().GetEchoWords(), With(kWords, c.echoWord, bar->maximum()));
        else
            EXPECT_EQ(Model().GetRvbWord(RVB_PREDELAY), 0);
        // Letting go sends the one frame for the final position.
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, At(bar, 1.0));
        EXPECT_EQ(Frames(), List{c.frame});
    }
    // After the loop, the reverb pre-delay holds its top value of 250, stored on release.
    EXPECT_EQ(Model().GetRvbWord(RVB_PREDELAY), 250);
}

TEST_F(EffectControlsTest, KeyReleasesSendAndAHeldBarHoldsBackOnlyItself)
{
    auto* bar = Get<TrackBar>("isEchoPreDelay");
    // The bar needs focus, or the key events would not reach it.
    bar->setFocus(Qt::TabFocusReason);
    Move("isEchoPreDelay", 100);
    ClearFrames();
    QTest::keyPress(bar, Qt::Key_Up);
    // Two Up presses take the pre-delay from 100 to 102, and nothing is sent while the key is
    // down.
    QTest::keyPress(bar, Qt::Key_Up);
    EXPECT_EQ(Text("cvdEchoPreDelay"), " 102 ms");
    EXPECT_TRUE(Frames().empty());
    // The other bars send while this one is held, the delay-like ones too;
    // the echo command carries the held bar's word as it stands.
    Move("isEchoDelay", 11);
    Move("isRvbPreDelay", 12);
    Move("isEchoRepeat", 13);
    // This is kWords with the held pre-delay at 102, then the delay of 11 and the repeat of 13
    // moved below.
    const EchoWords held = {102, 11, 260, 13, 20, 30, 40, 0, 1};
    // The first echo frame still carries repeat 10, because the repeat had not moved yet. The
    // reverb pre-delay goes out at once, since only the held bar holds back.
    EXPECT_EQ(Frames(), (List{Echo(With(held, ECHO_REPEAT, 10)), Slot(CmdCode::RVB_PREDLY, {12}), Echo(held)}));
    EXPECT_EQ(Model().GetRvbWord(RVB_PREDELAY), 12);
    ClearFrames();
    QTest::keyRelease(bar, Qt::Key_Up);
    // The key release sends the held bar's echo command once.
    EXPECT_EQ(Frames(), List{Echo(held)});
    // A key-up without a move sends once more.
    ClearFrames();
    QTest::keyRelease(bar, Qt::Key_Tab);
    // A Tab release with no move in between still sends the same command again.
    EXPECT_EQ(Frames(), List{Echo(held)});
}

TEST_F(EffectControlsTest, ReverbExciterSendsAtEveryStepAndOnceMoreOnRelease)
{
    Move("isRvbExciter", 0);
    ClearFrames();
    auto* bar = Get<TrackBar>("isRvbExciter");
    // Unlike the delay bars, the exciter sends at every step of the drag. Seven steps are expected
    // to give at least five frames, all of them exciter frames.
    DragUp(bar, "cvdRvbExciter", 7);
    const std::size_t during = Frames().size();
    EXPECT_GE(during, 5u);
    for (const Sent& s : Frames())
        EXPECT_EQ(s.code, CmdCode::RVB_EXCITER);
    EXPECT_EQ(Frames().back(), Slot(CmdCode::RVB_EXCITER, {70}));
    // The exciter counts as held meanwhile.
    EXPECT_TRUE(main->TrackBarHeld(bar));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, At(bar, 1.0));
    // The release adds exactly one more frame, carrying the same top value of 70.
    ASSERT_EQ(Frames().size(), during + 1);
    EXPECT_EQ(Frames().back(), Slot(CmdCode::RVB_EXCITER, {70}));
    EXPECT_FALSE(main->TrackBarHeld(bar));
}

TEST_F(EffectControlsTest, AReleaseLostToAModalWindowSendsOnce)
{
    auto* bar = Get<TrackBar>("isEchoDelay2");
    Move("isEchoDelay2", 0);
    ClearFrames();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, At(bar, 0.0));
    const QPoint half = At(bar, 0.5);
    QMouseEvent move(QEvent::MouseMove, half, bar->mapToGlobal(half), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    EXPECT_TRUE(Frames().empty());
    // A modal window opened mid-drag takes the mouse from the bar. The held bar's command goes out
    // then, carrying its current position.
    OpenModalBriefly();
    EXPECT_EQ(Frames(), List{Echo2(With(kWords, ECHO_DELAY2, bar->Position()))});
    // The release that arrives late adds no second frame, and the bar is no longer held.
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, half);
    EXPECT_EQ(Frames().size(), 1u);
    EXPECT_FALSE(main->TrackBarHeld(bar));
}

// --- Echo type and mono/stereo -----------------------------------------------------

TEST_F(EffectControlsTest, EchoTypeGoesOutAtOnce)
{
    Click("rzbEchoType2");
    EXPECT_TRUE(Down("rzbEchoType2"));
    EXPECT_FALSE(Down("rzbEchoType1"));
    EXPECT_EQ(Model().GetEchoWords()[ECHO_TYPE], 1);
    Click("rzbEchoType1");
    EXPECT_EQ(Model().GetEchoWords()[ECHO_TYPE], 0);
    // One frame per click, in click order, each carrying the new type. The model's type word
    // follows each click.
    EXPECT_EQ(Frames(), (List{{true, 1, CmdCode::ECHO_TYPE, {1}}, {true, 1, CmdCode::ECHO_TYPE, {0}}}));
}

TEST_F(EffectControlsTest, MonoAndStereoRearrangeTheEchoRowInEitherLanguage)
{
    const struct {
        const char* button;
        int stereo;
        int repeatLeft, delayLeft;
        const char* delayKey;
        const char* repeatKey;
    } modes[] = {{"rzbEchoMono", 0, 595, 720, "SID_OUT5_DELAY_MONO", "SID_OUT5_REPEAT_MONO"},
                 {"rzbEchoStereo", 1, 545, 620, "SID_OUT5_DELAY_STEREO", "SID_OUT5_REPEAT_STEREO"}};
    for (const char* language : {"English", "ChineseSimplified"}) {
        // Switching language before each mode checks that the layout and the labels hold in both
        // languages.
        Get<QAction>(language)->trigger();
        for (const auto& m : modes) {
            SCOPED_TRACE(std::string(language) + " " + m.button);
            ClearFrames();
            Click(m.button);
            EXPECT_EQ(Shown("rzgEchoRepeat2"), m.stereo != 0);
            EXPECT_EQ(Shown("rzgEchoDelay2"), m.stereo != 0);
            EXPECT_EQ(Get<QWidget>("rzgEchoRepeat")->x(), m.repeatLeft);
            EXPECT_EQ(Get<QWidget>("rzgEchoDelay")->x(), m.delayLeft);
            EXPECT_EQ(Get<QLabel>("lbEchoDelay")->text(), main->GetLanguageText(m.delayKey));
            EXPECT_EQ(Get<QLabel>("lbEchoRepeat")->text(), main->GetLanguageText(m.repeatKey));
            EXPECT_EQ(Model().GetEchoWords()[ECHO_STEREO], m.stereo);
            // Each click sends exactly one stereo frame, carrying 0 or 1.
            EXPECT_EQ(Frames(), (List{{false, 1, CmdCode::ECHO_STEREO, {m.stereo}}}));
        }
    }
    // Checks one Chinese string, which shows that the language table was loaded.
    EXPECT_EQ(main->GetLanguageText("SID_OUT5_REPEAT_STEREO").toStdString(), "左重复");
    // The stereo word travels with the second half of the echo command.
    Click("rzbEchoMono");
    ClearFrames();
    Move("isEchoRepeat2", 33);
    // After mono, the second half of the echo command carries stereo 0 together with the new
    // repeat 2 of 33.
    EXPECT_EQ(Frames(), List{Echo2(With(With(kWords, ECHO_STEREO, 0), ECHO_REPEAT2, 33))});
}

TEST_F(EffectControlsTest, TheEchoRowOverlapsNothingInEitherArrangement)
{
    auto* page = Get<QWidget>("rzgParamOut5");
    for (const char* mode : {"rzbEchoMono", "rzbEchoStereo"}) {
        SCOPED_TRACE(mode);
        Click(mode);
        std::vector<QWidget*> groups;
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                groups.push_back(child);
        // More than 15 visible groups shows that the page is filled, so the overlap checks below
        // are not vacuous.
        ASSERT_GT(groups.size(), 15u);
        for (std::size_t i = 0; i < groups.size(); ++i) {
            // Every visible direct child must lie inside the page and must not intersect any later
            // one. Each pair is checked once.
            EXPECT_TRUE(page->rect().contains(groups[i]->geometry())) << groups[i]->objectName().toStdString();
            for (std::size_t j = i + 1; j < groups.size(); ++j)
                EXPECT_FALSE(groups[i]->geometry().intersects(groups[j]->geometry()))
                    << groups[i]->objectName().toStdString() << " and " << groups[j]->objectName().toStdString();
        }
    }
}

// --- The equaliser shown on the page -----------------------------------------------

TEST_F(EffectControlsTest, TheSelectorShowsOneEqualiserAtATime)
{
    EXPECT_TRUE(Shown("rzgEqOut5"));
    EXPECT_FALSE(Shown("rzgEqOut6"));
    QTest::mouseClick(Get<BitmapButton>("rzbEqSelRvb"), Qt::LeftButton);
    EXPECT_TRUE(Shown("rzgEqOut6"));
    EXPECT_TRUE(Shown("peqPeqOut6"));
    EXPECT_TRUE(Shown("isEqGainOut6"));
    EXPECT_FALSE(Shown("rzgEqOut5"));
    EXPECT_TRUE(Down("rzbEqSelRvb"));
    EXPECT_FALSE(Down("rzbEqSelEcho"));
    // The selector button takes focus, and the switch sends nothing.
    EXPECT_EQ(QApplication::focusWidget(), Get<QWidget>("rzbEqSelRvb"));
    QTest::mouseClick(Get<BitmapButton>("rzbEqSelEcho"), Qt::LeftButton);
    EXPECT_TRUE(Shown("rzgEqOut5"));
    EXPECT_FALSE(Shown("rzgEqOut6"));
    EXPECT_EQ(QApplication::focusWidget(), Get<QWidget>("rzbEqSelEcho"));
    EXPECT_TRUE(Frames().empty());
}

TEST_F(EffectControlsTest, FocusOnAnEffectControlShowsItsEqualiser)
{
    const struct {
        const char* control;
        bool reverb;
    } steps[] = {{"isRvbTime", true},       {"isEchoDouble", true},  {"isEchoDelay", false},
                 {"isRvbExciter", true},    {"rzbEchoMono", false},  {"isRvbStereo", true},
                 {"isEchoRepeat2", false},  {"isRvbReflect", true},  {"rzbEchoType2", false},
                 {"isRvbGain", true},       {"isEchoPreDelay", false}, {"isRvbPreDelay", true},
                 {"isEchoGain", false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.control);
        // Tab focus alone switches the shown equaliser: reverb controls show Out6, echo controls
        // show Out5.
        Get<QWidget>(s.control)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Shown("rzgEqOut6"), s.reverb);
        EXPECT_EQ(Shown("rzgEqOut5"), !s.reverb);
        EXPECT_EQ(Down("rzbEqSelRvb"), s.reverb);
        EXPECT_EQ(Down("rzbEqSelEcho"), !s.reverb);
    }
    EXPECT_TRUE(Frames().empty());
}

// --- Key shift ---------------------------------------------------------------------

TEST_F(EffectControlsTest, KeyShiftStepsWithinItsRangeAndSendsEveryClick)
{
    ShowPage("rzbMenuInC");
    // At position 5 the text reads "Normal", and one step up reads "#1".
    Get<UpDown>("udKeyShiftInC")->SetPosition(5);
    QStringList texts;
    for (int i = 0; i < 6; ++i) {
        Click("rzsKeyShiftAddInC");
        texts << Text("cvdKeyShiftInC");
    }
    EXPECT_EQ(texts, QStringList({"#1", "#2", "#3", "#4", "#5", "#5"}));
    EXPECT_EQ(Frames().back(), Slot(CmdCode::KEYSHIFT, {10}));
    // Five clicks take the position from 5 to 10 ("#5"). The sixth click stays at 10 but still
    // sends, which gives six frames.
    EXPECT_EQ(Frames()[4], Slot(CmdCode::KEYSHIFT, {10}));
    EXPECT_EQ(Frames().size(), 6u);
    // After a click, focus moves to the menu's link button.
    EXPECT_EQ(QApplication::focusWidget(), Get<QWidget>("rzbMenuLink"));
    texts.clear();
    ClearFrames();
    // Eleven clicks down from 10: the fifth reaches 5 ("Normal"), the tenth reaches 0 ("b5"), and
    // the eleventh stays at 0.
    for (int i = 0; i < 11; ++i) {
        Click("rzsKeyShiftSubInC");
        texts << Text("cvdKeyShiftInC");
    }
    EXPECT_EQ(texts,
              QStringList({"#4", "#3", "#2", "#1", "Normal", "b1", "b2", "b3", "b4", "b5", "b5"}));
    EXPECT_EQ(Frames()[4], Slot(CmdCode::KEYSHIFT, {5}));
    EXPECT_EQ(Frames().back(), Slot(CmdCode::KEYSHIFT, {0}));
    // Both the model and the up-down end at 0, the bottom of the range.
    EXPECT_EQ(Model().GetKeyShift(), 0);
    EXPECT_EQ(Get<UpDown>("udKeyShiftInC")->Position(), 0);
}

}  // namespace

// Pictures of the effect page in mono and in stereo (the second with the
// reverb equaliser shown) and of the music page's key shift, in both
// languages, for a person to look at; written only when QE_SCREENSHOT_DIR
// names a folder.
TEST_F(EffectControlsTest, PicturesOfTheEffectPage)
{
    const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QE_SCREENSHOT_DIR to write the pictures";
    const struct {
        const char* bar;
        int position;
    } moves[] = {{"isEchoGain", 64},   {"isEchoRepeat", 35},  {"isEchoRepeat2", 52}, {"isEchoDelay", 180},
                 {"isEchoDelay2", 240}, {"isEchoDouble", 12}, {"isEchoPreDelay", 30}, {"isRvbGain", 45},
                 {"isRvbTime", 120},    {"isRvbPreDelay", 80}, {"isRvbExciter", 20},  {"isRvbStereo", 150},
                 {"isRvbReflect", 66}};
    // Each bar is moved away from its usual value so that its text in the pictures shows the
    // handler at work.
    for (const auto& m : moves)
        Move(m.bar, m.position);
    Click("rzbEchoType2");
    for (int i = 0; i < 3; ++i)
        Click("rzsKeyShiftAddInC");
    for (const char* language : {"ChineseSimplified", "English"}) {
        Get<QAction>(language)->trigger();
        const QString prefix = QString(language) == "English" ? "en-" : "";
        ShowPage("rzbMenuOut5");
        // Mono is shown with the echo equaliser, and stereo with the reverb equaliser.
        Click("rzbEchoMono");
        Click("rzbEqSelEcho");
        // The deferred timers must fire before each grab so that the curves in the picture are
        // current.
        ASSERT_TRUE(DeferredTimersFired());
        EXPECT_TRUE(main->grab().save(QDir(dir).filePath(prefix + "effect-mono.png")));
        Click("rzbEchoStereo");
        Click("rzbEqSelRvb");
        ASSERT_TRUE(DeferredTimersFired());
        EXPECT_TRUE(main->grab().save(QDir(dir).filePath(prefix + "effect-stereo.png")));
        ShowPage("rzbMenuInC");
        ASSERT_TRUE(DeferredTimersFired());
        EXPECT_TRUE(main->grab().save(QDir(dir).filePath(prefix + "music-keyshift.png")));
    }
}
