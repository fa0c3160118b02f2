#include "platform/Controls.h"
#include "platform/Finder.h"
#include "common/X11Keys.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

TEST(ColorFromBgr, SwapsRedAndBlue)
{
    const struct {
        std::uint32_t bgr;
        QColor rgb;
    } cases[] = {{0x0000FF, QColor(255, 0, 0)},
                 {0xF0CAA6, QColor(166, 202, 240)},
                 {0x5B493E, QColor(0x3E, 0x49, 0x5B)},
                 {0x008C00, QColor(0, 140, 0)}};
    for (const auto& c : cases)
        EXPECT_EQ(ColorFromBgr(c.bgr), c.rgb) << std::hex << c.bgr;
}

TEST(EventRules, TrackBarSetFromCodeRaisesItsChangeSignal)
{
    TrackBar bar;
    bar.setRange(0, 100);
    QSignalSpy spy(&bar, &QSlider::valueChanged);
    bar.SetPosition(40);
    bar.SetPosition(140);  // bounded to the range, and raised again
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 40);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 100);
}

TEST(EventRules, ButtonAndComboSetFromCodeRaiseNothing)
{
    QWidget parent;
    auto* a = new BitmapButton(&parent);
    auto* b = new BitmapButton(&parent);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    QSignalSpy clickedA(a, &QAbstractButton::clicked);
    QSignalSpy clickedB(b, &QAbstractButton::clicked);
    a->SetDown(true);
    b->SetDown(true);  // releases a, silently
    EXPECT_FALSE(a->IsDown());
    EXPECT_TRUE(b->IsDown());
    EXPECT_EQ(clickedA.count(), 0);
    EXPECT_EQ(clickedB.count(), 0);

    ComboBox combo;
    combo.addItems({"x", "y", "z"});
    QSignalSpy activated(&combo, &QComboBox::activated);
    combo.setCurrentIndex(2);
    EXPECT_EQ(activated.count(), 0);
}

// Clicks on buttons of one parent; the down states after each click.
TEST(ButtonGroups, ClickRules)
{
    struct Case {
        const char* what;
        std::vector<int> groups;
        bool allowAllUp;
        std::vector<bool> initial;
        std::vector<int> clicks;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"push button never stays down", {0}, false, {false}, {0}, {false}},
        {"toggle goes down then up", {0}, true, {false}, {0, 0}, {false}},
        {"toggle down after one click", {0}, true, {false}, {0}, {true}},
        {"radio: click moves the down button", {1, 1, 1}, false, {true, false, false}, {2}, {false, false, true}},
        {"radio: clicking the down one keeps it", {1, 1, 1}, false, {true, false, false}, {0}, {true, false, false}},
        {"all-up group releases its last button", {3, 3}, true, {true, false}, {0}, {false, false}},
        {"all-up group still exclusive", {3, 3}, true, {true, false}, {1}, {false, true}},
        {"different groups are independent", {3, 4}, true, {true, false}, {1}, {true, true}},
    };
    for (const Case& c : cases) {
        QWidget parent;
        std::vector<BitmapButton*> buttons;
        for (size_t i = 0; i < c.groups.size(); ++i) {
            auto* b = new BitmapButton(&parent);
            b->SetGroupIndex(c.groups[i]);
            b->SetAllowAllUp(c.allowAllUp);
            b->setGeometry(int(i) * 40, 0, 36, 20);
            b->SetDown(c.initial[i]);
            buttons.push_back(b);
        }
        int clicked = 0;
        for (auto* b : buttons)
            QObject::connect(b, &QAbstractButton::clicked, [&clicked] { ++clicked; });
        for (int k : c.clicks)
            QTest::mouseClick(buttons[k], Qt::LeftButton);
        EXPECT_EQ(clicked, int(c.clicks.size())) << c.what;
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->IsDown(), c.expected[i]) << c.what << " button " << i;
    }
}

TEST(ButtonGroups, GroupIsPerParent)
{
    QWidget top;
    auto* left = new QWidget(&top);
    auto* right = new QWidget(&top);
    auto* a = new BitmapButton(left);
    auto* b = new BitmapButton(right);
    a->SetGroupIndex(3);
    b->SetGroupIndex(3);
    a->SetDown(true);
    b->SetDown(true);
    EXPECT_TRUE(a->IsDown());
    EXPECT_TRUE(b->IsDown());
}

TEST(ButtonGroups, HandlerSeesTheNewState)
{
    QWidget parent;
    auto* b = new BitmapButton(&parent);
    b->SetGroupIndex(3);
    b->SetAllowAllUp(true);
    b->resize(40, 20);
    bool seen = false;
    QObject::connect(b, &QAbstractButton::clicked, [&] { seen = b->IsDown(); });
    b->click();
    EXPECT_TRUE(seen);
}

TEST(UpDownHolder, StepsWithinRangeAndMayBeRefused)
{
    UpDown ud;
    ud.SetRange(-120, 0);
    ud.SetPosition(5);
    EXPECT_EQ(ud.Position(), 0);  // bounded
    QSignalSpy spy(&ud, &UpDown::clicked);
    ud.Step(+1);
    EXPECT_EQ(ud.Position(), 0);
    ud.Step(-1);
    EXPECT_EQ(ud.Position(), -1);
    ud.changingEx = [](int next, int) { return next > -2; };
    ud.Step(-1);
    EXPECT_EQ(ud.Position(), -1);
    EXPECT_EQ(spy.count(), 2);
}

// Every change of the position is reported, whoever makes it, with the
// clamped new position; a position that stays the same is not.
TEST(UpDownHolder, ReportsEveryChangeArrowsOrCode)
{
    UpDown ud;
    ud.SetRange(-120, 0);
    std::vector<std::pair<int, int>> seen;
    ud.changingEx = [&](int next, int direction) {
        seen.emplace_back(next, direction);
        return true;
    };
    ud.SetPosition(-30);
    ud.SetPosition(-30);   // unchanged: not reported
    ud.SetPosition(-500);  // clamped to the minimum
    ud.SetPosition(7);     // clamped to the maximum
    ud.Step(+1);           // already at the maximum
    ud.Step(-1);
    const std::vector<std::pair<int, int>> want = {{-30, -1}, {-120, -1}, {0, 1}, {-1, -1}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(ud.Position(), -1);
    // A refused change from code keeps the position.
    ud.changingEx = [](int, int) { return false; };
    ud.SetPosition(-60);
    EXPECT_EQ(ud.Position(), -1);
}

// A toggling light is lit before its handler runs, and neither a click nor
// Tab gives it the keyboard focus.
TEST(LightButtons, ToggleBeforeTheHandlerAndNeverTakeTheFocus)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* light = new LightButton(&window);
    light->SetAllowAllUp(true);
    light->setGeometry(0, 30, 60, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    edit->setFocus();
    std::vector<bool> seen;
    QObject::connect(light, &QAbstractButton::clicked, [&] { seen.push_back(light->IsLit()); });
    QTest::mouseClick(light, Qt::LeftButton);
    QTest::mouseClick(light, Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(light->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(edit->hasFocus());
    // A light without AllowAllUp is a push light: it never stays lit.
    auto* push = new LightButton(&window);
    push->setGeometry(70, 30, 60, 20);
    push->show();
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_FALSE(push->IsLit());
}

// A key held on one button whose click moves the focus to another (as a
// step clicked with the mouse moves it to the link button): the rest of the
// held key, however X11 reports its repeats, never presses the other. X11
// repeats a held key as release/press pairs stamped alike (each half takes
// the server's clock, so they may lie a millisecond apart), flagged only
// when the platform finds both halves together; a pair seen apart comes as
// an unflagged release, which clicks, and a fresh press.
TEST(ButtonKeys, AKeyPressedOnOneButtonNeverActsOnAnother)
{
    const struct {
        const char* name;
        std::vector<KeyStroke> keys;
    } holds[] = {
        {"the first pair seen apart",
         {{kPress, false, 100}, {kRelease, false, 600}, {kPress, false, 600}, {kRelease, true, 630}, {kPress, true, 630},
          {kRelease, false, 900}}},
        {"a later pair seen apart",
         {{kPress, false, 100}, {kRelease, true, 600}, {kPress, true, 600}, {kRelease, false, 630}, {kPress, false, 630},
          {kRelease, true, 660}, {kPress, true, 660}, {kRelease, false, 900}}},
        {"a pair seen apart, its halves a millisecond apart",
         {{kPress, false, 100}, {kRelease, true, 600}, {kPress, true, 600}, {kRelease, false, 630}, {kPress, false, 631},
          {kRelease, false, 900}}},
    };
    quint64 base = 10000;
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.name);
        QWidget window;
        auto* first = new BitmapButton(&window);
        auto* other = new BitmapButton(&window);
        first->setGeometry(0, 0, 60, 24);
        other->setGeometry(70, 0, 60, 24);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QSignalSpy firstClicks(first, &QAbstractButton::clicked);
        QSignalSpy otherPressed(other, &QAbstractButton::pressed);
        QSignalSpy otherClicks(other, &QAbstractButton::clicked);
        QObject::connect(first, &QAbstractButton::clicked, other, [other] { other->setFocus(Qt::OtherFocusReason); });
        first->setFocus(Qt::TabFocusReason);
        for (const KeyStroke& k : hold.keys) {
            // Keys go where the keyboard focus is.
            SendKeyStroke(QApplication::focusWidget(), k, Qt::Key_Space, base);
        }
        EXPECT_EQ(firstClicks.count(), 1);
        EXPECT_TRUE(other->hasFocus());
        EXPECT_EQ(otherPressed.count(), 0);
        EXPECT_EQ(otherClicks.count(), 0);
        // A key pressed on the other button itself works as ever.
        QTest::keyClick(other, Qt::Key_Space);
        EXPECT_EQ(otherClicks.count(), 1);
        base += 10000;
    }
}

// Every kind of button that takes the keyboard focus shows it on each of
// its faces: up, down, and the rounded shape button's; a light never
// takes it.
TEST(ButtonKeys, AFocusedButtonShowsAFocusFrame)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(0, 100, 60, 20);
    const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
    struct Face {
        const char* name;
        BitmapButton* button;
        bool down;
    };
    auto* plain = new BitmapButton(&window);
    auto* shape = new ShapeButton(&window);
    auto* light = new LightButton(&window);
    const Face faces[] = {{"button", plain, false}, {"button-down", plain, true}, {"shape", shape, false},
                          {"shape-down", shape, true}};
    int x = 0;
    for (BitmapButton* b : {static_cast<BitmapButton*>(plain), static_cast<BitmapButton*>(shape),
                            static_cast<BitmapButton*>(light)}) {
        b->setText(QStringLiteral("+"));
        b->setGeometry(x, 0, 60, 24);
        x += 70;
    }
    window.resize(220, 130);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Face& f : faces) {
        SCOPED_TRACE(f.name);
        f.button->SetDown(f.down);
        edit->setFocus(Qt::TabFocusReason);
        const QImage without = f.button->grab().toImage();
        f.button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(f.button->hasFocus());
        const QImage with = f.button->grab().toImage();
        if (!dir.isEmpty())
            window.grab().save(QDir(dir).filePath(QStringLiteral("focus-%1.png").arg(QString::fromLatin1(f.name))));
        // The frame lights pixels all round the face.
        int lighter = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int px = 0; px < with.width(); ++px)
                lighter += qGray(with.pixel(px, y)) > qGray(without.pixel(px, y)) + 60;
        EXPECT_GT(lighter, (with.width() + with.height()) / 2) << "no focus frame to see";
    }
    // Tab goes round the others and never to a light.
    edit->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), light);
    }
}

TEST(Finder, ByNameWithoutCaseAndOfTheExpectedClass)
{
    QWidget root;
    auto* bar = new TrackBar(&root);
    bar->setObjectName("isGainInA");
    auto* box = new ValueBox(&root);
    box->setObjectName("cvdGainInA");
    EXPECT_EQ(FindControl<TrackBar>(&root, "ISGAININA"), bar);
    EXPECT_EQ(FindControl<TrackBar>(&root, "cvdGainInA"), nullptr);  // wrong kind
    EXPECT_EQ(FindControl<TrackBar>(&root, "isGainInB"), nullptr);   // missing
    NameIndex index;
    index.Rebuild(&root);
    EXPECT_EQ(index.Get<ValueBox>("cvdgainina"), box);
    EXPECT_EQ(index.Get<TrackBar>("cvdgainina"), nullptr);
    EXPECT_EQ(TagOf(bar), 0);
    bar->SetTag(7);
    EXPECT_EQ(TagOf(bar), 7);
    EXPECT_EQ(TagOf(&root), 0);
}
