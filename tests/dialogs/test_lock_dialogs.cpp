/*
 * Tests the lock set-up dialog and the unlock dialog through the shared dialog fixture. Each test
 * types into the password boxes, presses buttons, and then checks three things: the recorded sends
 * in services.sent, the messages shown, and the disconnect count. Timers are driven by calling
 * their handlers directly, so a test decides exactly how many ticks pass. Modal runs go through
 * the fixture's act callback, which ShowModal calls while the dialog is open; its return value
 * becomes the modal result.
 */
#include "DialogFixture.h"

#include "dialogs/FLockPassWord.h"
#include "dialogs/FLockSetup.h"
#include "dialogs/LockPassword.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/prctl.h>

namespace {
// Looks up a control of the window by its object name and casts it to the wanted widget type; the
// names passed below are the dialogs' control names.
QLineEdit* Edit(ShellWindow& w, const char* name) { return w.ControlAs<QLineEdit>(QString::fromLatin1(name)); }
QPushButton* Button(ShellWindow& w, const char* name) { return w.ControlAs<QPushButton>(QString::fromLatin1(name)); }
// One key as the window system reports it: its code, its text and the
// modifiers held.
void Press(QLineEdit* e, Qt::Key key, const char* text, Qt::KeyboardModifiers held)
{
    // Sends a press and a release whose text is given apart from the key code, so a test can model
    // layouts where the key and the character it produces differ.
    QTest::sendKeyEvent(QTest::Click, e, key, QString::fromUtf8(text), held);
}
// Turns each element from index from onward into one QChar; for example a payload of 0, 'A', 'B',
// '1', '2' read from 1 gives "AB12", and from at or past the end gives an empty string.
QString Chars(const BSTM& payload, std::size_t from)
{
    QString s;
    for (std::size_t i = from; i < payload.size(); ++i)
        s += QChar(payload[i]);
    return s;
}
}  // namespace

// Settings of these tests live in a folder of their own.
class LockDialogTest : public DialogTest {
protected:
    // The base set-up runs first, then QSettings for the user scope is pointed at the empty
    // temporary folder. This keeps stored passwords from the real user profile away from
    // DefaultLockPassword, and keeps these tests from writing there.
    void SetUp() override
    {
        DialogTest::SetUp();
        // ASSERT in SetUp stops the test before any setting could reach the real profile folder.
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        // Both dialogs report disconnects into one counter, and the set-up's link check reads the
        // linked flag, so each test can switch the link state per step.
        setup.onDisconnect = [this] { ++disconnects; };
        setup.isLinked = [this] { return linked; };
        unlock.onDisconnect = [this] { ++disconnects; };
    }
    // Both dialogs are hidden before the base fixture tears down, so no dialog is still shown
    // while the fixture cleans up.
    void TearDown() override
    {
        setup.hide();
        unlock.hide();
        DialogTest::TearDown();
    }

    // Declared before the dialogs, so the folder exists before they are built and is removed only
    // after they are destroyed.
    QTemporaryDir settingsDir;
    TfmLockSetup setup;
    TfmLockPassWord unlock;
    int disconnects = 0;
    // True by default; only the tests that need an unlinked unit set it to false.
    bool linked = true;
};

TEST_F(LockDialogTest, OkIsEnabledOnlyWithFourLettersOrDigits)
{
    // Each row is typed into all three boxes. Rows show letters raised to upper case ("ab9z" gives
    // "AB9Z"), input stopped at four characters ("12345" gives "1234"), and every other character
    // dropped ("12-4" gives "124", which is too short).
    const struct {
        const char* typed;
        const char* text;  // what the box then holds
        bool ok;
    } cases[] = {
        {"1234", "1234", true}, {"ab9z", "AB9Z", true}, {"123", "123", false},  {"12345", "1234", true},
        {"12-4", "124", false}, {"", "", false},        {"a b1", "AB1", false}, {"1\xc3\xa9\xe4\xb8\xad" "2", "12", false},
    };
    setup.show();
    unlock.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Both set-up boxes get the same text, so the set-up's OK reflects the text alone and not
        // a difference between the boxes.
        for (QLineEdit* e : {Edit(setup, "edName"), Edit(setup, "edConfirm"), Edit(unlock, "edName")}) {
            e->clear();
            // One key event per character, so letters beyond ASCII are typed too.
            for (QChar ch : QString::fromUtf8(c.typed))
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            EXPECT_EQ(e->text(), QString::fromLatin1(c.text));
            // The box must still mask its text after filtering, whatever was typed.
            EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        }
        // A row is accepted only when exactly four letters or digits remain, and both dialogs must
        // agree on that.
        EXPECT_EQ(Button(setup, "btnOK")->isEnabled(), c.ok);
        EXPECT_EQ(Button(unlock, "btnOK")->isEnabled(), c.ok);
    }
    // One box of the set-up left short keeps its OK disabled.
    Edit(setup, "edConfirm")->setText(QStringLiteral("12"));
    EXPECT_FALSE(Button(setup, "btnOK")->isEnabled());
}

// A password box keeps no undo history: the history would hold each
// character typed or removed after the box is cleared, where nothing can
// wipe it. Every edit still does what the box's own editing does. Each row
// edits "AB|1" (the cursor after "AB") and then types Z.
TEST_F(LockDialogTest, PasswordBoxesEditWithoutUndoHistory)
{
    // Each row starts from "AB1" with the cursor after "AB", applies its edit, then types Z. For
    // example, Backspace removes B to give "A1" and Z lands at the cursor as "AZ1". Pasting "C4"
    // into the one free place keeps only C, giving "ABC1", and the Z that follows finds no room.
    const struct {
        const char* name;
        std::function<void(QLineEdit*)> edit;
        const char* text;
    } cases[] = {
        {"typing", [](QLineEdit*) {}, "ABZ1"},
        {"Backspace", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Backspace); }, "AZ1"},
        {"Delete", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Delete); }, "ABZ"},
        {"start of word deleted", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Backspace, Qt::ControlModifier); },
         "Z1"},
        {"end of word deleted", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Delete, Qt::ControlModifier); },
         "ABZ"},
        {"all selected", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier); }, "Z"},
        {"selection cut", [](QLineEdit* e) {
             QTest::keyClick(e, Qt::Key_Left, Qt::ShiftModifier);
             QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
         },
         "AZ1"},
        {"undo, which empties", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier); }, "Z"},
        {"paste, cut to the room left", [](QLineEdit* e) {
             QGuiApplication::clipboard()->setText(QStringLiteral("C4"));
             QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
         },
         "ABC1"},
        {"paste of no password refused", [](QLineEdit* e) {
             QGuiApplication::clipboard()->setText(QStringLiteral("-"));
             QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
         },
         "ABZ1"},
        // Text typed with modifiers held is typing all the same, whatever
        // they are; AltGr comes as Ctrl+Alt, as a group switch (X11) or as
        // no modifier at all.
        {"Ctrl+Alt", [](QLineEdit* e) { Press(e, Qt::Key_2, "2", Qt::ControlModifier | Qt::AltModifier); }, "AB21"},
        {"Meta", [](QLineEdit* e) { Press(e, Qt::Key_7, "7", Qt::MetaModifier); }, "AB71"},
        {"Meta+Shift", [](QLineEdit* e) { Press(e, Qt::Key_A, "A", Qt::MetaModifier | Qt::ShiftModifier); }, "ABA1"},
        {"Ctrl+Meta", [](QLineEdit* e) { Press(e, Qt::Key_5, "5", Qt::ControlModifier | Qt::MetaModifier); }, "AB51"},
        {"AltGr as Ctrl+Alt", [](QLineEdit* e) { Press(e, Qt::Key_Q, "Q", Qt::ControlModifier | Qt::AltModifier); },
         "ABQ1"},
        {"AltGr as Ctrl+Alt, no password character",
         [](QLineEdit* e) { Press(e, Qt::Key_Q, "@", Qt::ControlModifier | Qt::AltModifier); }, "ABZ1"},
        {"AltGr as a group switch", [](QLineEdit* e) { Press(e, Qt::Key_E, "e", Qt::GroupSwitchModifier); }, "ABE1"},
        {"AltGr as no modifier", [](QLineEdit* e) { Press(e, Qt::Key(0x20ac), "\xe2\x82\xac", Qt::NoModifier); }, "ABZ1"},
    };
    setup.show();
    unlock.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (QLineEdit* e : {Edit(setup, "edName"), Edit(setup, "edConfirm"), Edit(unlock, "edName")}) {
            // Seeding the text through setText rather than typing, then placing the cursor at 2,
            // gives every row the same start.
            e->setText(QStringLiteral("AB1"));
            e->setCursorPosition(2);
            c.edit(e);
            // The final Z shows where the cursor ended and whether room was left; a full box of
            // four keeps its text.
            QTest::keyClick(e, 'Z');
            EXPECT_EQ(e->text(), QString::fromLatin1(c.text)) << e->objectName().toStdString();
            // No kind of edit, including Ctrl+Z on an empty history, may leave anything to undo.
            EXPECT_FALSE(e->isUndoAvailable()) << e->objectName().toStdString();
        }
    }
    // Clearing the clipboard keeps the pasted text from outliving the test.
    QGuiApplication::clipboard()->clear();
}

TEST_F(LockDialogTest, StartingPasswordIsASettingThatDefaultsToTheFactoryValue)
{
    // The settings folder is empty here, so the factory value is what comes back.
    EXPECT_EQ(DefaultLockPassword(), "8069");
    setup.show();
    // The set-up box opens filled with the default and fully selected, so the first key typed
    // replaces it.
    EXPECT_EQ(Edit(setup, "edName")->text(), "8069");
    EXPECT_EQ(Edit(setup, "edName")->selectedText(), "8069");
    setup.hide();

    // This is built after SetUp redirected the user scope, so it writes into the temporary folder.
    QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    settings.setValue(QString::fromLatin1(kLockPasswordSettingKey), QStringLiteral("k7q2"));
    settings.sync();
    // A stored value is raised to upper case on reading: "k7q2" gives "K7Q2".
    EXPECT_EQ(DefaultLockPassword(), "K7Q2");
    settings.setValue(QString::fromLatin1(kLockPasswordSettingKey), QStringLiteral("12345"));
    settings.sync();
    // A five-character stored value is not accepted, so the factory value applies again.
    EXPECT_EQ(DefaultLockPassword(), "8069");

    // Every opening starts from the setting, whatever was typed before.
    setup.show();
    Edit(setup, "edName")->setText(QStringLiteral("AAAA"));
    setup.hide();
    setup.show();
    // The typed "AAAA" is discarded, and the last stored value was refused, so the box shows the
    // factory value.
    EXPECT_EQ(Edit(setup, "edName")->text(), "8069");
}

TEST_F(LockDialogTest, SetUpAsksTwiceAndRefusesAMismatch)
{
    setup.show();
    QTest::keyClicks(Edit(setup, "edName"), QStringLiteral("abcd"));
    // Typing a new first entry empties the second one.
    EXPECT_EQ(Edit(setup, "edConfirm")->text(), "");
    // Compared after upper-casing, "ABCD" and "ABCE" differ in the last place, so OK refuses.
    QTest::keyClicks(Edit(setup, "edConfirm"), QStringLiteral("abce"));
    Button(setup, "btnOK")->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Password Mismatch!!");
    // On a mismatch nothing is sent, and the dialog stays open with both boxes emptied for another
    // try.
    EXPECT_TRUE(services.sent.empty());
    EXPECT_TRUE(setup.isVisible());
    EXPECT_EQ(Edit(setup, "edName")->text(), "");
    EXPECT_EQ(Edit(setup, "edConfirm")->text(), "");
    EXPECT_EQ(disconnects, 0);
}

TEST_F(LockDialogTest, SetUpSendsOnlyToALinkedUnitAndDisconnectsAfterTheAnswer)
{
    // Not linked: a message, nothing sent, the dialog closes.
    linked = false;
    setup.show();
    // With no link, OK ends the dialog at once and shows a message instead of sending.
    Button(setup, "btnOK")->click();
    EXPECT_TRUE(services.sent.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "You Must Connect First !!");
    EXPECT_FALSE(setup.isVisible());

    linked = true;
    services.address = 3;
    // The same run is done twice: once ended by the answer and once by the close timer.
    for (bool acknowledged : {true, false}) {
        SCOPED_TRACE(acknowledged);
        services.sent.clear();
        disconnects = 0;
        setup.show();
        QTest::keyClicks(Edit(setup, "edName"), QStringLiteral("z9y8"));
        // The two entries differ only in case, so they match once upper-cased, and Return in the
        // second box submits.
        QTest::keyClicks(Edit(setup, "edConfirm"), QStringLiteral("Z9Y8"));
        QTest::keyClick(Edit(setup, "edConfirm"), Qt::Key_Return);
        ASSERT_EQ(services.sent.size(), 1u);
        EXPECT_EQ(services.sent[0].address, 3);
        EXPECT_EQ(services.sent[0].code, 0x2F);
        // The payload holds exactly the four upper-cased characters, starting at its first
        // element.
        EXPECT_EQ(Chars(services.sent[0].payload, 0), "Z9Y8");
        EXPECT_EQ(services.sent[0].append, 1);
        // The password leaves the boxes as it goes out.
        EXPECT_EQ(Edit(setup, "edName")->text(), "");
        EXPECT_TRUE(setup.AwaitingAcknowledge());
        // After sending, the dialog waits for an answer with the close timer running as its limit.
        EXPECT_TRUE(setup.Timer("tmClose")->isActive());
        // Waiting: Cancel, Esc and the close box change nothing.
        Button(setup, "btnExit")->click();
        QTest::keyClick(&setup, Qt::Key_Escape);
        setup.close();
        EXPECT_TRUE(setup.isVisible());
        EXPECT_EQ(disconnects, 0);
        // An answer or the close timer's expiry each end the wait the same way: one disconnect,
        // dialog hidden, timers stopped.
        if (acknowledged)
            setup.OnAcknowledge();
        else
            setup.tmCloseTimer();
        EXPECT_EQ(disconnects, 1);
        EXPECT_FALSE(setup.isVisible());
        EXPECT_FALSE(setup.AnyTimerActive());
        EXPECT_FALSE(setup.AwaitingAcknowledge());
        // A late answer does nothing more.
        setup.OnAcknowledge();
        EXPECT_EQ(disconnects, 1);
    }
}

TEST_F(LockDialogTest, SetUpCancelPathsSendNothing)
{
    const std::function<void()> paths[] = {
        [this] { Button(setup, "btnExit")->click(); },
        [this] { QTest::keyClick(Edit(setup, "edName"), Qt::Key_Escape); },
        [this] { setup.close(); },
    };
    for (const auto& path : paths) {
        // The callback captures path by reference; this is sound because ShowModal runs it within
        // the same loop pass, while path is still alive.
        act = [&](ShellWindow*) {
            QTest::keyClicks(Edit(setup, "edName"), QStringLiteral("4321"));
            path();
            return setup.result();
        };
        // Each cancel path must end the modal run rejected and wipe both boxes.
        EXPECT_EQ(setup.ShowModal(), QDialog::Rejected);
        EXPECT_FALSE(setup.isVisible());
        EXPECT_EQ(Edit(setup, "edName")->text(), "");
        EXPECT_EQ(Edit(setup, "edConfirm")->text(), "");
    }
    // Checked once after all three paths: none of them sent anything or disconnected.
    EXPECT_TRUE(services.sent.empty());
    EXPECT_EQ(disconnects, 0);
}

TEST_F(LockDialogTest, UnlockSubmitsAndStartsTheReadOnceAccepted)
{
    services.address = 1;
    act = [&](ShellWindow*) {
        QTest::keyClicks(Edit(unlock, "edName"), QStringLiteral("ab12"));
        // Enter and Return both submit from the unlock box.
        QTest::keyClick(Edit(unlock, "edName"), Qt::Key_Enter);
        // The password leaves the box; the mask takes its place, ready to be
        // typed over.
        EXPECT_EQ(Edit(unlock, "edName")->text(), "****");
        EXPECT_EQ(Edit(unlock, "edName")->selectedText(), "****");
        // Right after submitting, the verdict is still awaited.
        EXPECT_EQ(unlock.UnlockResult(), TfmLockPassWord::kAwaited);
        // Records an accepting verdict; nothing acts on it until the check timer next ticks.
        unlock.SetResult(1);
        // The verdict is acted on at the next tick, the read request a tick later.
        EXPECT_EQ(services.sent.size(), 1u);
        unlock.tmCheckTimer();
        EXPECT_TRUE(unlock.Timer("tmCmd")->isActive());
        // Starting the command timer sends nothing by itself; the read request goes out only when
        // that timer ticks.
        EXPECT_EQ(services.sent.size(), 1u);
        unlock.tmCmdTimer();
        return unlock.result();
    };
    EXPECT_EQ(unlock.ShowModal(), QDialog::Accepted);
    ASSERT_EQ(services.sent.size(), 2u);
    EXPECT_EQ(services.sent[0].code, 0x2D);
    // The submission payload is a leading 0 followed by the four upper-cased characters, 5
    // elements in all.
    EXPECT_EQ(services.sent[0].payload.size(), 5u);
    EXPECT_EQ(services.sent[0].payload[0], 0);
    EXPECT_EQ(Chars(services.sent[0].payload, 1), "AB12");
    EXPECT_EQ(services.sent[0].append, 1);
    EXPECT_EQ(services.sent[1].code, 0x22);
    // The read request carries no payload and a different append value from the submission.
    EXPECT_TRUE(services.sent[1].payload.empty());
    EXPECT_EQ(services.sent[1].append, 0);
    EXPECT_EQ(disconnects, 0);
    EXPECT_TRUE(messages.empty());
    // After acceptance every timer is stopped and no message was shown.
    EXPECT_FALSE(unlock.AnyTimerActive());
}

TEST_F(LockDialogTest, UnlockRefusedWaitsForTheNextTry)
{
    // The box offers the mask, selected, so that typing replaces it.
    auto expectMask = [this] {
        EXPECT_EQ(Edit(unlock, "edName")->text(), "****");
        EXPECT_EQ(Edit(unlock, "edName")->selectedText(), "****");
    };
    unlock.show();
    expectMask();
    QTest::keyClicks(Edit(unlock, "edName"), QStringLiteral("0000"));
    Button(unlock, "btnOK")->click();
    // A verdict of 0 is a refusal.
    unlock.SetResult(0);
    unlock.tmCheckTimer();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Password Error!!");
    EXPECT_TRUE(unlock.isVisible());
    EXPECT_FALSE(unlock.AnyTimerActive());
    expectMask();
    // The mask is not four letters or digits, so OK stays disabled until a real password is typed
    // over it.
    EXPECT_FALSE(Button(unlock, "btnOK")->isEnabled());
    // A refusal sends nothing more: only the first submission is recorded.
    ASSERT_EQ(services.sent.size(), 1u);
    QTest::keyClicks(Edit(unlock, "edName"), QStringLiteral("1234"));
    EXPECT_TRUE(Button(unlock, "btnOK")->isEnabled());
    EXPECT_EQ(disconnects, 0);
}

TEST_F(LockDialogTest, UnlockWaitsThirtyOneTicksAndASecondOkRestartsTheCount)
{
    unlock.show();
    QTest::keyClicks(Edit(unlock, "edName"), QStringLiteral("1111"));
    Button(unlock, "btnOK")->click();
    // Twenty ticks pass without any verdict.
    for (int i = 0; i < 20; ++i)
        unlock.tmCheckTimer();
    QTest::keyClicks(Edit(unlock, "edName"), QStringLiteral("1111"));
    Button(unlock, "btnOK")->click();
    // A second submission restarts the count at zero rather than adding to the ticks already
    // spent.
    EXPECT_EQ(unlock.CheckCount(), 0);
    // kCheckLimit ticks after the restart, the timer is still running with no message and the
    // dialog open.
    for (int i = 0; i < TfmLockPassWord::kCheckLimit; ++i)
        unlock.tmCheckTimer();
    EXPECT_TRUE(unlock.Timer("tmCheck")->isActive());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(unlock.isVisible());
    // One tick past the limit ends the wait: a time-out message, one disconnect, and the dialog
    // closed.
    unlock.tmCheckTimer();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Check Time Out!");
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(unlock.isVisible());
    EXPECT_FALSE(unlock.AnyTimerActive());
    // Two submissions, no read request.
    EXPECT_EQ(services.sent.size(), 2u);
}

TEST_F(LockDialogTest, EveryUnlockCloseStopsTheTimersAndForgetsThePassword)
{
    const struct {
        const char* name;
        std::function<void(TfmLockPassWord&)> close;
        int disconnects;
    } paths[] = {
        {"Cancel", [](TfmLockPassWord& d) { Button(d, "bnCancel")->click(); }, 1},
        {"Esc", [](TfmLockPassWord& d) { QTest::keyClick(Edit(d, "edName"), Qt::Key_Escape); }, 1},
        {"close box", [](TfmLockPassWord& d) { d.close(); }, 1},
        {"accepted", [](TfmLockPassWord& d) { d.SetResult(1), d.tmCheckTimer(), d.tmCmdTimer(); }, 0},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.name);
        disconnects = 0;
        act = [&](ShellWindow*) {
            QTest::keyClicks(Edit(unlock, "edName"), QStringLiteral("5678"));
            Button(unlock, "btnOK")->click();
            // Typed again while waiting: the box holds a password once more.
            QTest::keyClicks(Edit(unlock, "edName"), QStringLiteral("5678"));
            EXPECT_TRUE(unlock.AnyTimerActive());
            p.close(unlock);
            return unlock.result();
        };
        unlock.ShowModal();
        EXPECT_FALSE(unlock.isVisible());
        EXPECT_FALSE(unlock.AnyTimerActive());
        EXPECT_EQ(Edit(unlock, "edName")->text(), "");
        // Every user close disconnects once; the accepted path closes without disconnecting.
        EXPECT_EQ(disconnects, p.disconnects);
    }
}

TEST_F(LockDialogTest, CaptionsFollowTheLanguage)
{
    QStringList titles;
    for (const QString& language : {LanguageTexts::kEnglish, LanguageTexts::kChineseGB}) {
        main->Texts().setLanguage(language);
        setup.show();
        // The set-up title is read after show, so it reflects the language set on this pass.
        titles << setup.windowTitle();
        unlock.show();
        EXPECT_EQ(setup.windowTitle(), main->GetLanguageText("SID_LOCK_TITLE"));
        EXPECT_EQ(unlock.windowTitle(), main->GetLanguageText("SID_UNLOCK_TITLE"));
        EXPECT_EQ(Button(unlock, "bnCancel")->text(), main->GetLanguageText("SID_EXIT_CANCEL"));
        EXPECT_EQ(setup.ControlAs<QLabel>("lblLockPassword")->text(), main->GetLanguageText("SID_LOCK_PASSWORD"));
        setup.hide();
        unlock.hide();
    }
    // The English title is fixed text; the Chinese one only has to differ from it.
    EXPECT_EQ(titles[0], "Lock Setup");
    EXPECT_NE(titles[1], titles[0]);
}

TEST_F(LockDialogTest, WithoutHooksTheMainWindowsLinkStateDecides)
{
    // The main window here has no unit linked.
    TfmLockSetup bare;
    bare.show();
    // Return submits with the prefilled default, which is a valid password, so the link check is
    // reached.
    QTest::keyClick(Edit(bare, "edName"), Qt::Key_Return);
    EXPECT_TRUE(services.sent.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], main->GetLanguageText("SID_INFO_CON_FIRST"));
    EXPECT_FALSE(bare.isVisible());
}

TEST_F(LockDialogTest, NoCoreDumpWhileAPasswordDialogIsShown)
{
    // PR_GET_DUMPABLE returns 1 when the process may write a core dump and 0 when it may not.
    auto dumpable = [] { return ::prctl(PR_GET_DUMPABLE); };
    ASSERT_EQ(dumpable(), 1);
    const struct {
        const char* step;
        std::function<void()> act;
        int expected;
    } steps[] = {
        {"unlock shown", [this] { unlock.show(); }, 0},
        {"set-up shown as well", [this] { setup.show(); }, 0},
        {"unlock hidden, set-up still shown", [this] { unlock.hide(); }, 0},
        {"both hidden", [this] { setup.hide(); }, 1},
        {"set-up shown again", [this] { setup.show(); }, 0},
        {"set-up gone by Cancel", [this] { Button(setup, "btnExit")->click(); }, 1},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(dumpable(), s.expected) << s.step;
    }
    {
        // Destroying a dialog while it is shown must also restore the dumpable flag when the scope
        // ends.
        TfmLockPassWord destroyedWhileShown;
        destroyedWhileShown.show();
        EXPECT_EQ(dumpable(), 0);
    }
    EXPECT_EQ(dumpable(), 1);
}
