// The input controls, the limiters and their auto-repeat through the window:
// what reaches the send path, the model and the named controls.
#include "ChannelFixture.h"

#include "platform/ControlHooks.h"

#include <QDialog>
#include <QSignalSpy>

namespace {

using List = std::vector<Sent>;

TEST_F(ChannelTest, InputSwitchesSendTheirValueAndSetTheirCaptions)
{
    main->Texts().setLanguage(LanguageTexts::kEnglish);
    const struct {
        const char* name;
        Sent frame;
        const char* caption;  // after the click, or nullptr
    } cases[] = {
        {"rzbInvInA", Slot(CmdCode::POLARITY, {0, 1}), "Inverse"},
        {"rzbInvInA", Slot(CmdCode::POLARITY, {0, 0}), "Normal"},
        {"rzbInvInB", Slot(CmdCode::POLARITY, {1, 1}), "Inverse"},
        {"rzbFbtLevel3InB", Slot(CmdCode::FBT, {1, 3}), nullptr},
        {"rzbFbtLevel3InB", Slot(CmdCode::FBT, {1, 3}), nullptr},  // already down: sent again
        {"rzbFbtLevel6InA", Slot(CmdCode::FBT, {0, 6}), nullptr},
        {"rzbGateInC", Slot(CmdCode::AUTO_MUTE, {2, 1}), "ON"},
        {"rzbGateInC", Slot(CmdCode::AUTO_MUTE, {2, 0}), "OFF"},
        {"rzbGateInB", Slot(CmdCode::AUTO_MUTE, {1, 1}), "ON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFrames();
        Click(c.name);
        EXPECT_EQ(Frames(), List{c.frame});
        if (c.caption)
            EXPECT_EQ(Get<BitmapButton>(c.name)->text(), c.caption);
    }
    EXPECT_TRUE(Get<BitmapButton>("rzbFbtLevel3InB")->IsDown());
    EXPECT_FALSE(Get<BitmapButton>("rzbFbtLevel0InB")->IsDown());
    EXPECT_EQ(Model().GetFbt(1), 3);
    EXPECT_EQ(Model().GetFbt(0), 6);
    EXPECT_EQ(Model().GetPolarity(0), 0);
    EXPECT_EQ(Model().GetPolarity(1), 1);
    EXPECT_EQ(Model().GetAutoMute(1), 1);
    EXPECT_EQ(Model().GetAutoMute(2), 0);
}

TEST_F(ChannelTest, InputSelectMovesItsCopyWithOneCommand)
{
    Click("rzbIn3");
    EXPECT_EQ(Frames(), List{Slot(CmdCode::IN_SEL, {3})});
    EXPECT_TRUE(Get<BitmapButton>("rzbBackupIn3")->IsDown());
    EXPECT_FALSE(Get<BitmapButton>("rzbBackupIn0")->IsDown());
    ClearFrames();
    Click("rzbBackupIn1");
    EXPECT_EQ(Frames(), List{Slot(CmdCode::IN_SEL, {1})});
    EXPECT_TRUE(Get<BitmapButton>("rzbIn1")->IsDown());
    EXPECT_FALSE(Get<BitmapButton>("rzbIn3")->IsDown());
    EXPECT_EQ(Model().GetInSel(), 1);
}

TEST_F(ChannelTest, MicrophoneGainsSendWithoutABound)
{
    Model().SetLimit(0, 10);
    ClearFrames();
    Move("isGainInA", 37);
    Move("isGainInB", 100);
    EXPECT_EQ(Frames(), (List{Slot(CmdCode::GAIN, {0, 37, 0}), Slot(CmdCode::GAIN, {1, 100, 0})}));
    EXPECT_EQ(Text("cvdGainInA"), "37");
    EXPECT_EQ(Text("cvdGainInB"), "100");
    EXPECT_EQ(Model().GetGain(0), 37);
}

// Each copy of a level that a limiter bounds: a move within the bound goes
// to every copy, each copy's handler sending it once; a move beyond snaps
// back to the bound, which is what is stored and sent.
TEST_F(ChannelTest, LevelsBoundedByTheirLimiterKeepTheirCopiesInStep)
{
    const struct {
        const char* name;
        int limiterChannel;
        std::vector<const char*> bars;
        std::vector<const char*> boxes;
        int code;
        std::vector<int> prefix;  // payload before the value
        bool wordValue;           // the value goes out as two bytes
        std::function<int(LUnitControl&)> stored;
    } levels[] = {
        {"music gain", 2, {"isGainInC", "isGainBackupInC"}, {"cvdGainInC", "cvdGainBackupInC"}, CmdCode::GAIN, {2},
         true, [](LUnitControl& m) { return int(m.GetGain(2)); }},
        {"music gain on the gain page", 2, {"isGainBackupInC", "isGainInC"}, {"cvdGainBackupInC", "cvdGainInC"},
         CmdCode::GAIN, {2}, true, [](LUnitControl& m) { return int(m.GetGain(2)); }},
        {"microphone volume", 0, {"isMicVol", "isMicVolBackup1", "isMicVolBackup2"},
         {"cvdMicVol", "cvdMicVolBackup1", "cvdMicVolBackup2"}, CmdCode::VOL_PERCENT, {0}, false,
         [](LUnitControl& m) { return int(m.GetVolPercent(0)); }},
        {"microphone volume on the B page", 0, {"isMicVolBackup2", "isMicVol", "isMicVolBackup1"},
         {"cvdMicVolBackup2", "cvdMicVol", "cvdMicVolBackup1"}, CmdCode::VOL_PERCENT, {0}, false,
         [](LUnitControl& m) { return int(m.GetVolPercent(0)); }},
        {"effect level", 7, {"isGainOut5", "isGainBackupOut5"}, {"cvdGainOut5", "cvdGainBackupOut5"},
         CmdCode::VOL_PERCENT, {7}, false, [](LUnitControl& m) { return int(m.GetVolPercent(7)); }},
        {"effect level on the gain page", 7, {"isGainBackupOut5", "isGainOut5"},
         {"cvdGainBackupOut5", "cvdGainOut5"}, CmdCode::VOL_PERCENT, {7}, false,
         [](LUnitControl& m) { return int(m.GetVolPercent(7)); }},
    };
    for (const auto& l : levels) {
        SCOPED_TRACE(l.name);
        Model().SetLimit(l.limiterChannel, 60);
        for (int target : {30, 75, 60, 0}) {
            SCOPED_TRACE(target);
            ClearFrames();
            const int before = Position(l.bars[0]);
            Move(l.bars[0], target);
            const int expected = std::min(target, 60);
            for (const char* bar : l.bars)
                EXPECT_EQ(Position(bar), expected) << bar;
            for (const char* box : l.boxes)
                EXPECT_EQ(Text(box), QString::number(expected)) << box;
            EXPECT_EQ(l.stored(Model()), expected);
            std::vector<int> payload = l.prefix;
            payload.push_back(expected);
            if (l.wordValue)
                payload.push_back(0);
            const std::size_t copies = before == expected ? 0 : l.bars.size();
            EXPECT_EQ(Frames(), List(copies, Slot(l.code, payload)));
        }
    }
    // With the limiter at 0 the level cannot rise at all.
    Model().SetLimit(2, 0);
    Move("isGainInC", 50);
    EXPECT_EQ(Position("isGainInC"), 0);
    EXPECT_EQ(Model().GetGain(2), 0);
}

TEST_F(ChannelTest, MicrophoneModeLightsChooseThePanelAndSendTheMode)
{
    ShowPage("rzbMenuInA");
    const struct {
        const char* light;
        int mode;
        bool panelB;
        const char* channelCaption;
        const char* levelCaption;
    } cases[] = {
        {"vrbMicB", 0, true, "SID_PANEL_MICA", "SID_MICA_LEVEL"},
        {"vrbMicA", 0, false, "SID_PANEL_MICA", "SID_MICA_LEVEL"},
        {"vrbMicA", 0, false, "SID_PANEL_MICA", "SID_MICA_LEVEL"},  // the lit light stays lit and sends again
        {"vrbMicAB", 1, false, "SID_PANEL_MIC", "SID_MIC_LEVEL"},
        {"vrbMicAB", 1, false, "SID_PANEL_MIC", "SID_MIC_LEVEL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.light);
        ClearFrames();
        Click(c.light);
        EXPECT_EQ(Frames(), List{Sent({false, 1, CmdCode::MIC_A, {c.mode}})});
        EXPECT_EQ(Model().GetMicA(), c.mode);
        for (const char* light : {"vrbMicA", "vrbMicB", "vrbMicAB"})
            EXPECT_EQ(Get<LightButton>(light)->IsLit(), QString(light) == c.light) << light;
        EXPECT_EQ(Get<QWidget>("rzgParamInB")->isVisible(), c.panelB);
        EXPECT_EQ(Get<QWidget>("rzgFftInB")->isVisible(), c.panelB);
        EXPECT_EQ(Get<QWidget>("rzgParamInA")->isVisible(), !c.panelB);
        EXPECT_EQ(Get<QWidget>("rzgFftInA")->isVisible(), !c.panelB);
        EXPECT_EQ(Get<Label>("lbFftChannelInA")->text(), main->GetLanguageText(c.channelCaption));
        EXPECT_EQ(Get<Label>("lbGainInA")->text(), main->GetLanguageText(c.levelCaption));
        const bool both = c.mode == 1;
        EXPECT_EQ(Get<QWidget>("lbFftGainInA")->isHidden(), !both);
        EXPECT_EQ(Get<QWidget>("vrbFftGainMicA")->isHidden(), both);
        EXPECT_EQ(Get<QWidget>("vrbFftGainMicB")->isHidden(), both);
    }
}

// --- Limiters ----------------------------------------------------------------------

struct LimiterCase {
    const char* name;
    int channel;
    std::vector<const char*> upDowns;
    std::vector<const char*> boxes;
};

const LimiterCase kLimiters[] = {
    {"microphones", 0, {"udMicLimit", "udMicLimitBackup1", "udMicLimitBackup2"},
     {"cvdMicLimit", "cvdMicLimitBackup1", "cvdMicLimitBackup2"}},
    {"music", 2, {"udLimitInC", "udLimitBackupInC"}, {"cvdLimitInC", "cvdLimitBackupInC"}},
    {"effect", 7, {"udLimitOut5", "udLimitBackupOut5"}, {"cvdLimitOut5", "cvdLimitBackupOut5"}},
};

class LimiterTest : public ChannelTest {
protected:
    // Every group of the limiter shows v and the model holds it.
    void ExpectShown(const LimiterCase& l, int v)
    {
        for (const char* ud : l.upDowns)
            EXPECT_EQ(Get<UpDown>(ud)->Position(), v) << ud;
        for (const char* box : l.boxes)
            EXPECT_EQ(Text(box), QString::asprintf("%3d", v)) << box;
        EXPECT_EQ(Model().GetLimit(l.channel), v);
    }
    // The lower bound of a limiter is its level in the model.
    void SetLevel(int channel, int level)
    {
        if (channel == 2)
            Model().SetGain(2, std::uint16_t(level));
        else
            Model().SetVolPercent(std::uint8_t(channel), std::uint16_t(level));
    }
    static QStringList Buttons(const LimiterCase& l, const char* what)
    {
        QStringList out;
        if (l.channel == 0)
            for (const char* g : {"", "Backup1", "Backup2"})
                out << QString("rzbMicLimit%1%2").arg(what, g);
        else
            for (const char* g : {"", "Backup"})
                out << QString("rzsLimit%1%2%3").arg(what, g, l.channel == 2 ? "InC" : "Out5");
        return out;
    }
    Sent Limit(int channel, int v) { return Slot(CmdCode::LIMIT, {channel, v}); }
};

TEST_F(LimiterTest, EveryGroupStepsTheLimiterAndKeepsTheOthersInStep)
{
    for (const LimiterCase& l : kLimiters) {
        SCOPED_TRACE(l.name);
        SetLevel(l.channel, 40);
        Model().SetLimit(l.channel, 50);
        for (const char* ud : l.upDowns)
            Get<UpDown>(ud)->SetPosition(50);
        for (const QString& sub : Buttons(l, "Sub")) {
            ClearFrames();
            Get<BitmapButton>(sub)->click();
            EXPECT_FALSE(Get<BitmapButton>(sub)->IsDown()) << "a step leaves no button down";
            EXPECT_EQ(Frames().size(), 1u);
        }
        const int afterSubs = 50 - int(Buttons(l, "Sub").size());
        ExpectShown(l, afterSubs);
        for (const QString& add : Buttons(l, "Add"))
            Get<BitmapButton>(add)->click();
        ExpectShown(l, 50);

        // At the top a + sends the top again; at the level a - sends the level again.
        Model().SetLimit(l.channel, 100);
        for (const char* ud : l.upDowns)
            Get<UpDown>(ud)->SetPosition(100);
        ClearFrames();
        Get<BitmapButton>(Buttons(l, "Add").back())->click();
        EXPECT_EQ(Frames(), List{Limit(l.channel, 100)});
        ExpectShown(l, 100);
        for (const char* ud : l.upDowns)
            Get<UpDown>(ud)->SetPosition(40);
        Model().SetLimit(l.channel, 40);
        ClearFrames();
        Get<BitmapButton>(Buttons(l, "Sub").front())->click();
        EXPECT_EQ(Frames(), List{Limit(l.channel, 40)});
        ExpectShown(l, 40);

        // A level above the limiter (as a file may bring it) raises the
        // limiter to it at the next step, in its own group as in the others.
        SetLevel(l.channel, 70);
        ClearFrames();
        Get<BitmapButton>(Buttons(l, "Sub").back())->click();
        EXPECT_EQ(Frames(), List{Limit(l.channel, 70)});
        ExpectShown(l, 70);
        SetLevel(l.channel, 0);
    }
}

TEST_F(LimiterTest, TypedValuesAreReadSafely)
{
    ShowPage("rzbMenuInC");
    const LimiterCase& music = kLimiters[1];
    SetLevel(2, 40);
    Model().SetLimit(2, 80);
    const struct {
        QString typed;
        int stored;  // -1: nothing readable, the box shows the stored value again
    } cases[] = {
        {"5", 40},         // below the music gain
        {"150", 100},      // above the top
        {"007", 40},       // leading zeros, then the bound
        {"99999999999999999999999", 100},
        {"70", 70},
        {"  70", 70},      // as the box shows it: Enter sends it again
        {"", -1},
        {"7x", -1},        // only pasted text can hold more than digits
        {"-5", -1},
        {"7 ", -1},
        {"   ", -1},
    };
    auto* box = Get<ValueBox>("cvdLimitInC");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const int before = Model().GetLimit(2);
        box->setFocus(Qt::MouseFocusReason);
        box->setText(c.typed);
        ClearFrames();
        QTest::keyClick(box, Qt::Key_Return);
        if (c.stored < 0) {
            EXPECT_TRUE(Frames().empty());
            EXPECT_EQ(box->text(), QString::asprintf("%3d", before));
            EXPECT_EQ(Model().GetLimit(2), before);
        } else {
            EXPECT_EQ(Frames(), List{Limit(2, c.stored)});
            ExpectShown(music, c.stored);
        }
    }
    // Typing is limited to digits; leaving the box (not the window) takes it.
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, "6a-5");
    EXPECT_EQ(box->text(), "65");
    ClearFrames();
    ActivateElsewhere();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    EXPECT_TRUE(Frames().empty()) << "another window taking the focus is no leaving";
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(Frames(), List{Limit(2, 65)});
    ExpectShown(music, 65);
}

TEST_F(LimiterTest, AStepLeavesABoxBeingEditedFirst)
{
    ShowPage("rzbMenuOut5");
    SetLevel(7, 0);
    Model().SetLimit(7, 80);
    auto* box = Get<ValueBox>("cvdLimitOut5");
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, "50");
    ClearFrames();
    QTest::mouseClick(Get<BitmapButton>("rzsLimitSubOut5"), Qt::LeftButton);
    EXPECT_EQ(Frames(), (List{Limit(7, 50), Limit(7, 49)}));
    ExpectShown(kLimiters[2], 49);

    // While the link button cannot take the focus the box is left all the same.
    Get<QWidget>("rzbMenuLink")->setEnabled(false);
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, "30");
    ClearFrames();
    QTest::mouseClick(Get<BitmapButton>("rzsLimitAddOut5"), Qt::LeftButton);
    EXPECT_EQ(Frames(), (List{Limit(7, 30), Limit(7, 31)}));
}

// --- Auto-repeat ---------------------------------------------------------------------

class RepeatTest : public LimiterTest {
protected:
    int LimitFrames()
    {
        int n = 0;
        for (const Sent& s : Frames())
            n += s.code == CmdCode::LIMIT;
        return n;
    }
    // The microphone limiter at 50 in the model and both its boxes, level 0.
    void MicLimiterAt50()
    {
        SetLevel(0, 0);
        Model().SetLimit(0, 50);
        for (const char* ud : kLimiters[0].upDowns)
            Get<UpDown>(ud)->SetPosition(50);
    }
    // Presses a button and holds it until the repeat timer has ticked n times.
    void HoldFor(BitmapButton* b, QTimer* timer, int ticks, QSignalSpy& spy)
    {
        QTest::mousePress(b, Qt::LeftButton);
        EXPECT_TRUE(timer->isActive());
        EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() >= ticks; }, 5000));
    }
};

TEST_F(RepeatTest, ShortAndLongHoldsStepOncePerTickAndOnceOnRelease)
{
    MicLimiterAt50();
    // The microphone A page's - repeats through the gain page's button.
    ShowPage("rzbMenuInA");
    auto* sub = Get<BitmapButton>("rzbMicLimitSubBackup1");
    QTimer* down = main->Timer("tmLimitDown");
    QSignalSpy ticks(down, &QTimer::timeout);

    ClearFrames();
    QTest::mouseClick(sub, Qt::LeftButton);
    EXPECT_EQ(LimitFrames(), 1);
    EXPECT_FALSE(down->isActive());
    ExpectShown(kLimiters[0], 49);

    ClearFrames();
    HoldFor(sub, down, 3, ticks);
    QTest::mouseRelease(sub, Qt::LeftButton);
    EXPECT_FALSE(down->isActive());
    const int steps = int(ticks.count()) + 1;
    EXPECT_EQ(LimitFrames(), steps);
    ExpectShown(kLimiters[0], 49 - steps);
    // Nothing within two of the repeat's periods.
    QTest::qWait(2 * down->interval() + 50);
    EXPECT_EQ(LimitFrames(), steps) << "nothing after the release";

    // Released away from the button: the repeat stops, no last step.
    ClearFrames();
    ticks.clear();
    auto* add = Get<BitmapButton>("rzbMicLimitAddBackup1");
    QTimer* up = main->Timer("tmLimitUp");
    QSignalSpy upTicks(up, &QTimer::timeout);
    HoldFor(add, up, 2, upTicks);
    QTest::mouseRelease(add, Qt::LeftButton, Qt::NoModifier, QPoint(-40, -40));
    EXPECT_FALSE(up->isActive());
    EXPECT_EQ(LimitFrames(), int(upTicks.count()));
}

// A key on a focused − or + button acts once, as a click, however long it
// is held; only a held mouse button repeats.
TEST_F(RepeatTest, AKeyOnAFocusedButtonStepsOnceAndNeverRepeats)
{
    ShowPage("rzbMenuOut5");
    SetLevel(7, 0);
    Model().SetLimit(7, 50);
    for (const char* ud : kLimiters[2].upDowns)
        Get<UpDown>(ud)->SetPosition(50);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    for (const char* name : {"rzsLimitAddOut5", "rzsLimitAddBackupOut5"}) {
        SCOPED_TRACE(name);
        auto* add = Get<BitmapButton>(name);
        QTimer* up = main->Timer("tmLimitUp");
        const int before = Model().GetLimit(7);
        add->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(add->hasFocus());
        ClearFrames();
        QTest::keyPress(add, Qt::Key_Space);
        EXPECT_FALSE(up->isActive()) << "a key starts no repeat";
        // The platform repeats a held key as release/press pairs.
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ", true);
            QCoreApplication::sendEvent(add, &repeatRelease);
            QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
            QCoreApplication::sendEvent(add, &repeatPress);
        }
        EXPECT_FALSE(up->isActive());
        EXPECT_EQ(LimitFrames(), 0);
        QTest::keyRelease(add, Qt::Key_Space);
        EXPECT_FALSE(up->isActive());
        EXPECT_EQ(Frames(), List{Limit(7, before + 1)}) << "one step, as a click";
        ExpectShown(kLimiters[2], before + 1);
    }
}

// The step moves the focus to the link button; for a held button that had
// the focus, that move is the program's own and no lost release: the repeat
// runs until the mouse button comes up.
TEST_F(RepeatTest, AFocusedButtonHeldRepeatsUntilItsRelease)
{
    MicLimiterAt50();
    ShowPage("rzbMenuInA");
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    auto* sub = Get<BitmapButton>("rzbMicLimitSubBackup1");
    sub->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(sub->hasFocus());
    QTimer* down = main->Timer("tmLimitDown");
    QSignalSpy ticks(down, &QTimer::timeout);
    ClearFrames();
    HoldFor(sub, down, 3, ticks);
    EXPECT_TRUE(down->isActive()) << "still repeating after " << ticks.count() << " ticks";
    EXPECT_TRUE(Get<QWidget>("rzbMenuLink")->hasFocus()) << "each step moved the focus";
    QTest::mouseRelease(sub, Qt::LeftButton);
    EXPECT_FALSE(down->isActive());
    const int steps = int(ticks.count()) + 1;
    EXPECT_EQ(LimitFrames(), steps);
    ExpectShown(kLimiters[0], 50 - steps);
}

TEST_F(RepeatTest, ARepeatEndsWhenItsReleaseIsLost)
{
    ShowPage("rzbMenuOut5");
    SetLevel(7, 0);
    Model().SetLimit(7, 50);
    Get<UpDown>("udLimitOut5")->SetPosition(50);
    const struct {
        const char* name;
        std::function<void()> lose;
    } cases[] = {
        {"button hidden by a page switch", [this] { ShowPage("rzbMenuGain"); }},
        {"button disabled", [this] { Get<QWidget>("rzsLimitAddOut5")->setEnabled(false); }},
        {"window deactivated",
         [] { ActivateElsewhere(); }},
        {"modal window opened",
         [this] { OpenModalBriefly(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPage("rzbMenuOut5");
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        auto* add = Get<BitmapButton>("rzsLimitAddOut5");
        add->setEnabled(true);
        QTimer* up = main->Timer("tmLimitUp");
        QSignalSpy ticks(up, &QTimer::timeout);
        ClearFrames();
        HoldFor(add, up, 1, ticks);
        c.lose();
        EXPECT_FALSE(up->isActive());
        const int sent = LimitFrames();
        // Nothing within two of the repeat's periods.
        QTest::qWait(2 * up->interval() + 50);
        QTest::mouseRelease(add, Qt::LeftButton);
        EXPECT_EQ(LimitFrames(), sent) << "no step without a held button";
    }
}

}  // namespace
