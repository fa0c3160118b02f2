/*
 * Drives the platform's ControlHooks through real Qt events on a small window and checks the order
 * in which the hooks report. Log installs a recorder on the press, release, enter and exit hooks
 * of one control; each call appends one line, which can be tagged with a bar position read at that
 * moment. HooksTest builds and shows a window per test with the first bar focused. Tests that loop
 * over cases call TearDown and SetUp themselves, so each case starts from a fresh window. Key
 * holds are replayed at set times with SendKeyStroke, and RunEventsUntil waits for reports that
 * come only once events run.
 */
#include "common/Waits.h"
#include "common/X11Keys.h"
#include "platform/ControlHooks.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// What the hooks of one control reported, in order: "press key 40" is a key
// press seen while the bar stood at 40.
struct Log {
    std::vector<std::string> lines;
    void Watch(QWidget* control, const std::function<int()>& position = {})
    {
        ControlHooks* h = ControlHooks::Of(control);
        // The position function is captured by value, so the hooks keep it after Watch returns. It
        // is read when a hook fires, so a press shows where the bar stood before it moved.
        auto where = [position] { return position ? " " + std::to_string(position()) : std::string(); };
        h->onPress = [this, where](QWidget*, ControlHooks::Press p) {
            lines.push_back(std::string("press ") + (p == ControlHooks::Press::Key ? "key" : "mouse") + where());
        };
        // The hook passes lost when it ends a held press whose release can no longer come; the
        // line then reads "lost" in place of "release".
        h->onRelease = [this, where](QWidget*, ControlHooks::Press p, bool lost) {
            lines.push_back(std::string(lost ? "lost " : "release ") +
                            (p == ControlHooks::Press::Key ? "key" : "mouse") + where());
        };
        // Enter and exit name the control by its object name, which SetUp sets on each control.
        h->onEnter = [this](QWidget* w) { lines.push_back("enter " + w->objectName().toStdString()); };
        h->onExit = [this](QWidget* w) { lines.push_back("exit " + w->objectName().toStdString()); };
    }
};

using Lines = std::vector<std::string>;

// A window with a track bar, a second track bar, an edit box and a button.
class HooksTest : public ::testing::Test {
public:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        bar = new TrackBar;
        bar->setObjectName("bar");
        bar->setOrientation(Qt::Horizontal);
        bar->setRange(0, 100);
        bar->SetPosition(40);
        other = new TrackBar;
        other->setObjectName("other");
        edit = new ValueBox;
        edit->setObjectName("edit");
        button = new BitmapButton;
        button->setObjectName("button");
        button->setMinimumSize(60, 24);
        for (QWidget* w : {static_cast<QWidget*>(bar), static_cast<QWidget*>(other), static_cast<QWidget*>(edit),
                           static_cast<QWidget*>(button)})
            layout->addWidget(w);
        window->resize(300, 200);
        window->show();
        window->activateWindow();
        // Focus and key delivery need the window active; if it never becomes active, the ASSERT
        // stops the test here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        bar->setFocus(Qt::OtherFocusReason);
        // Delivers the bar's focus-in now, before any test calls Watch, so it never shows up as
        // "enter bar".
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The hooks are cleared while the controls still exist, before the window and its children
        // are destroyed.
        ControlHooks::ClearAll(window.get());
        window.reset();
    }

    std::unique_ptr<QWidget> window;
    TrackBar* bar = nullptr;
    TrackBar* other = nullptr;
    ValueBox* edit = nullptr;
    BitmapButton* button = nullptr;
    Log log;
};

TEST_F(HooksTest, KeyPressIsSeenBeforeTheBarMovesAndOnlyTheLastReleaseCounts)
{
    log.Watch(bar, [this] { return bar->Position(); });
    // Trace: the two presses and the flagged repeat press are logged at the position before each
    // one moves the bar (40, 41, 42). The flagged repeat release is not logged, and only the final
    // release logs, at 43.
    QTest::keyPress(bar, Qt::Key_Right);
    QTest::keyPress(bar, Qt::Key_Right);
    // X11 repeats a held key as release/press pairs marked as repeats.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(bar, &repeatRelease);
    QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(bar, &repeatPress);
    QTest::keyRelease(bar, Qt::Key_Right);
    EXPECT_EQ(bar->Position(), 43);
    EXPECT_EQ(log.lines, (Lines{"press key 40", "press key 41", "press key 42", "release key 43"}));
    EXPECT_FALSE(ControlHooks::Of(bar)->KeyHeld());
}

// An arrow key held on a bar as X11 reports it: the repeats come as
// release/press pairs stamped alike, flagged only when the platform finds
// both halves together; a pair seen apart comes as an unflagged release and
// press. The hold ends once, on its real release: when nothing pairs with
// it, when the key is struck again later, or when the focus moves on.
TEST_F(HooksTest, AHeldKeyEndsOnlyOnItsRealReleaseHoweverItsRepeatsArrive)
{
    enum class End { Waited, StruckAgain, TabbedAway };
    const struct {
        const char* name;
        std::vector<KeyStroke> hold;  // from the first press to the last repeat
        End end;
    } holds[] = {
        {"the first pair seen apart",
         {{kPress, false, 100}, {kRelease, false, 600}, {kPress, false, 600}, {kRelease, true, 630}, {kPress, true, 630}},
         End::Waited},
        {"a later pair seen apart, its halves a millisecond apart",
         {{kPress, false, 100}, {kRelease, true, 600}, {kPress, true, 600}, {kRelease, false, 630}, {kPress, false, 631},
          {kRelease, true, 660}, {kPress, true, 660}},
         End::StruckAgain},
        {"every pair seen apart",
         {{kPress, false, 100}, {kRelease, false, 600}, {kPress, false, 600}, {kRelease, false, 630}, {kPress, false, 630}},
         End::TabbedAway},
    };
    // Each case adds 10000 to the stamps, so times keep rising across cases. A KeyStroke gives its
    // type, whether it is flagged as a repeat, and its time in milliseconds.
    quint64 base = 10000;
    auto send = [&](QWidget* to, const KeyStroke& k, Qt::Key code = Qt::Key_Right) {
        SendKeyStroke(to, k, code, base);
    };
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.name);
        // Gives each case a fresh window; the framework's own SetUp and TearDown still run around
        // the whole test.
        TearDown();
        SetUp();
        log.lines.clear();
        log.Watch(bar, [this] { return bar->Position(); });
        // Entries are not recorded, so the expected lines hold only key presses and releases, plus
        // the bar's exit when Tab ends the hold.
        ControlHooks::Of(bar)->onEnter = nullptr;
        Lines expected;
        for (const KeyStroke& k : hold.hold) {
            // Every press, flagged or not, is expected at the position just before it is sent,
            // because the hook sees it before the bar moves.
            if (k.type == kPress)
                expected.push_back("press key " + std::to_string(bar->Position()));
            send(bar, k);
        }
        EXPECT_EQ(log.lines, expected) << "nothing came up while the key was held";
        EXPECT_TRUE(ControlHooks::Of(bar)->KeyHeld());
        const int end = bar->Position();
        // The real release at 900 is logged at the held end position, because a release does not
        // move the bar.
        send(bar, {kRelease, false, 900});
        expected.push_back("release key " + std::to_string(end));
        switch (hold.end) {
        case End::Waited:
            break;
        case End::StruckAgain:
            // Struck again well after the release, before the wait ran out.
            send(bar, {kPress, false, 1200});
            expected.push_back("press key " + std::to_string(end));
            send(bar, {kRelease, false, 1260});
            expected.push_back("release key " + std::to_string(end + 1));
            break;
        case End::TabbedAway:
            // Tab at 1200 moves the focus to the other bar; the bar's release comes first in the
            // expected lines, then its exit.
            send(bar, {kPress, false, 1200}, Qt::Key_Tab);
            ASSERT_TRUE(other->hasFocus());
            expected.push_back("exit bar");
            break;
        }
        // The release may be reported only after events run, so the loop waits until as many lines
        // as expected have arrived.
        EXPECT_TRUE(RunEventsUntil([&] { return log.lines.size() >= expected.size(); }))
            << "the release never counted";
        EXPECT_EQ(log.lines, expected);
        EXPECT_FALSE(ControlHooks::Of(bar)->KeyHeld());
        base += 10000;
    }
}

TEST_F(HooksTest, MousePressIsSeenBeforeTheBarMovesAndTheReleaseWhereverItLands)
{
    log.Watch(bar, [this] { return bar->Position(); });
    // A press on the groove pages the bar toward the pointer.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 5, bar->height() / 2));
    EXPECT_GT(bar->Position(), 40);
    // The release lands outside the bar at (-50, -50) and is still logged as a release, at the
    // paged position.
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(-50, -50));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "press mouse 40");
    EXPECT_EQ(log.lines[1], "release mouse " + std::to_string(bar->Position()));
}

TEST_F(HooksTest, ATabThatArrivesEndsOnTheNewControlAndFocusKeysAreNoPress)
{
    log.Watch(other);
    // Tab is pressed on the bar and released on the other bar. Only the other bar is watched, with
    // no position, so it logs its entry and the Tab's release, and no press.
    QTest::keyPress(bar, Qt::Key_Tab);
    ASSERT_TRUE(other->hasFocus());
    QTest::keyRelease(other, Qt::Key_Tab);
    EXPECT_EQ(log.lines, (Lines{"enter other", "release key"}));
}

// Every way a release can be lost ends the held press once, in place of the
// release, and the release that comes later is not counted again.
TEST_F(HooksTest, ALostReleaseIsReportedOnceInItsPlace)
{
    const struct {
        const char* name;
        bool mouse;
        std::function<void(HooksTest&)> lose;
    } cases[] = {
        {"focus moved by Tab", false, [](HooksTest& t) { QTest::keyPress(t.bar, Qt::Key_Tab); }},
        {"focus moved from code over a held key", false,
         [](HooksTest& t) { t.other->setFocus(Qt::OtherFocusReason); }},
        {"focus moved by Tab over a held mouse button", true,
         [](HooksTest& t) { t.other->setFocus(Qt::TabFocusReason); }},
        {"window deactivated", true,
         [](HooksTest& t) {
             // Showing and activating a second top-level window deactivates the test window; the
             // second window is destroyed when the lambda returns.
             QWidget elsewhere;
             elsewhere.show();
             elsewhere.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
         }},
        {"modal window opened", true,
         [](HooksTest& t) {
             QDialog dialog(t.window.get());
             // The dialog rejects itself after 50 ms, so exec returns while the press is still
             // held.
             QTimer::singleShot(50, &dialog, &QDialog::reject);
             dialog.exec();
         }},
        {"modal window opened over a held key", false,
         [](HooksTest& t) {
             QDialog dialog(t.window.get());
             QTimer::singleShot(50, &dialog, &QDialog::reject);
             dialog.exec();
         }},
        {"hidden", true, [](HooksTest& t) { t.bar->hide(); }},
        {"disabled", false, [](HooksTest& t) { t.bar->setEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        log.lines.clear();
        log.Watch(bar);
        ControlHooks::Of(bar)->onEnter = nullptr;
        ControlHooks::Of(bar)->onExit = nullptr;
        if (c.mouse)
            QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, bar->height() / 2));
        else
            QTest::keyPress(bar, Qt::Key_Left);
        c.lose(*this);
        // Some losses are reported only once events run, so this waits for the second line.
        EXPECT_TRUE(RunEventsUntil([this] { return log.lines.size() >= 2; })) << "the lost release was never reported";
        const std::string kind = c.mouse ? "mouse" : "key";
        EXPECT_EQ(log.lines, (Lines{"press " + kind, "lost " + kind}));
        EXPECT_FALSE(ControlHooks::Of(bar)->KeyHeld() || ControlHooks::Of(bar)->MouseHeld());
        if (c.mouse) {
            // The bar's own drag has ended too: the late release changes nothing.
            EXPECT_FALSE(bar->isSliderDown());
            // The real release that comes later adds no line, so the log stays at two.
            QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, bar->height() / 2));
            EXPECT_EQ(log.lines.size(), 2u);
        }
    }
}

// The program moving the focus itself leaves a held mouse button held: the
// pointer keeps its grab, so the release still comes to the control.
TEST_F(HooksTest, TheProgramsOwnFocusMoveLosesNoHeldMouseButton)
{
    log.Watch(bar);
    ControlHooks::Of(bar)->onEnter = nullptr;
    ControlHooks::Of(bar)->onExit = nullptr;
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, bar->height() / 2));
    // These focus moves, with OtherFocusReason and then clearFocus, come from the program itself.
    // The bar still reports the mouse held, and the later release is logged as an ordinary
    // release.
    other->setFocus(Qt::OtherFocusReason);
    edit->setFocus(Qt::OtherFocusReason);
    bar->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ControlHooks::Of(bar)->MouseHeld());
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, bar->height() / 2));
    EXPECT_EQ(log.lines, (Lines{"press mouse", "release mouse"}));
}

// A button held by the mouse stays pressed over the program's own focus
// move, and the release clicks it; a held key's press ends there.
TEST_F(HooksTest, AButtonHeldByTheMouseStaysPressedOverTheProgramsFocusMove)
{
    log.Watch(button);
    ControlHooks::Of(button)->onEnter = nullptr;
    ControlHooks::Of(button)->onExit = nullptr;
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    button->setFocus(Qt::TabFocusReason);
    QTest::mousePress(button, Qt::LeftButton);
    // The button held by the mouse stays down over this move, and the release clicks it once.
    other->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(button->isDown());
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(log.lines, (Lines{"press mouse", "release mouse"}));

    log.lines.clear();
    button->setFocus(Qt::TabFocusReason);
    // A held Space ends as lost when the focus moves. Its release on the other control neither
    // clicks the button nor adds a release line.
    QTest::keyPress(button, Qt::Key_Space);
    other->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(button->isDown());
    QTest::keyRelease(other, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 1) << "the key came up elsewhere";
    EXPECT_EQ(log.lines, (Lines{"press key", "lost key"}));
}

TEST_F(HooksTest, ALostMouseReleaseOnAButtonEndsItsPressWithoutAClick)
{
    // Only the left button counts for this button's hooks, so the right press and release log
    // nothing.
    ControlHooks::Of(button)->mouseButtons = Qt::LeftButton;
    log.Watch(button);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mousePress(button, Qt::RightButton);
    QTest::mouseRelease(button, Qt::RightButton);
    EXPECT_TRUE(log.lines.empty());
    QTest::mousePress(button, Qt::LeftButton);
    // Disabling the button while the left button is held ends the press as lost. The later release
    // logs nothing more and gives no click.
    button->setEnabled(false);
    button->setEnabled(true);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(log.lines, (Lines{"press mouse", "lost mouse"}));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(button->isDown());
    // A click from code is no press of the mouse.
    button->click();
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(HooksTest, EnterAndExitCountMovesOfTheFocusNotWindowsOrPopups)
{
    log.Watch(edit);
    edit->setFocus(Qt::TabFocusReason);
    {
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    }
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(edit->hasFocus());
    other->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(log.lines, (Lines{"enter edit", "exit edit"}));
}

TEST_F(HooksTest, TypingRulesLimitTypingOnlyAndEnterKeysCallTheirHook)
{
    int returns = 0;
    ControlHooks* h = ControlHooks::Of(edit);
    // Allows only digits and at most three characters. "1a-2. 345" keeps 1, 2 and 3; it drops the
    // other characters, and the 4 and 5 that would pass the limit.
    h->SetTypingRules("0123456789", 3);
    h->onReturn = [&](QWidget*) { ++returns; };
    EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
    edit->setFocus();
    QTest::keyClicks(edit, "1a-2. 345");
    EXPECT_EQ(edit->text(), "123");
    edit->setSelection(0, 1);
    // Typing over a one-character selection at the limit is allowed, since it replaces a character
    // rather than adding one: "123" becomes "923".
    QTest::keyClicks(edit, "9");
    EXPECT_EQ(edit->text(), "923");
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "92");
    QTest::keyClick(edit, Qt::Key_Return);
    // Return and keypad Enter each call onReturn once.
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(returns, 2);
    // Text from code and pasted text pass unchecked: the reader must cope.
    edit->setText("  +0.0dB");
    EXPECT_EQ(edit->text(), "  +0.0dB");
    QApplication::clipboard()->setText("x7");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "x7");
}

}  // namespace
