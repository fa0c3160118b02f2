/*
 * Checks the small windows around the main window: the progress window and its time-out, the
 * information window that resizes to its message, the reset, factory and exit confirmations, the
 * about window and enhancer note, and the traffic and memo lists. The DialogTest fixture supplies
 * the main window for language texts, the act callback and shown list used with ShowModal, the
 * messages raised so far, and RunEventsUntil, which runs events until a condition holds.
 */
#include "DialogFixture.h"

#include "common/Waits.h"

#include "dialogs/FAbout.h"
#include "dialogs/FBbeInformation.h"
#include "dialogs/FExit.h"
#include "dialogs/FFactory.h"
#include "dialogs/FHidData.h"
#include "dialogs/FMemo.h"
#include "dialogs/FPeqRst.h"
#include "dialogs/FProcess.h"
#include "link/LCommLink.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <thread>

using SmallWindowTest = DialogTest;

TEST_F(SmallWindowTest, ProgressWindowIgnoresTheUserAndClosesOnlyByItsDriver)
{
    // The status text comes from the main window's current language, which the check inside act
    // expects to be English.
    TfmProcess process;
    process.SetStatusText(main->GetLanguageText("SID_LOAD_PRESET"));
    process.SetMax(32);
    process.SetPosition(5);
    EXPECT_EQ(process.Max(), 32);
    EXPECT_EQ(process.Position(), 5);
    // No close button in the title bar, so the user cannot close it there.
    EXPECT_FALSE(process.windowFlags() & Qt::WindowCloseButtonHint);
    // act runs while ShowModal has the window up, so the checks below see the window from inside
    // its modal run.
    act = [&](ShellWindow*) {
        EXPECT_EQ(process.windowTitle(), "Process");
        EXPECT_EQ(process.StatusText(), "Load preset now , please wait...");
        // Neither the window's close nor Escape hides it; only the driver's Close does, which is
        // why IsShowing stays true here.
        process.close();
        QTest::keyClick(&process, Qt::Key_Escape);
        EXPECT_TRUE(process.IsShowing());
        // A second modal show while it is up is refused.
        EXPECT_EQ(process.ShowModal(), QDialog::Rejected);
        process.Close();
        EXPECT_FALSE(process.IsShowing());
        return process.result();
    };
    process.ShowModal();
    // Only one showing is recorded, so the refused nested show did not count.
    EXPECT_EQ(shown.size(), 1u);

    // The non-modal pair shows and hides the window with no modal run at all.
    process.ShowNonModal();
    EXPECT_TRUE(process.IsShowing());
    process.HideWindow();
    EXPECT_FALSE(process.IsShowing());
}

TEST_F(SmallWindowTest, ProgressTimeOutClosesTheWindowAndSaysSo)
{
    TfmProcess process;
    int timeouts = 0;
    process.ShowNonModal();
    // A zero delay fires the time-out on a later pass of the event loop, and by the time the
    // callback runs the window is already hidden.
    process.ArmTimeout(0, [&] {
        EXPECT_FALSE(process.IsShowing());
        ++timeouts;
    });
    EXPECT_TRUE(process.IsArmed());
    ASSERT_TRUE(RunEventsUntil([&] { return timeouts == 1; })) << "the time-out never came";
    EXPECT_FALSE(process.IsShowing());
    EXPECT_FALSE(process.IsArmed());
    // Besides calling back, a time-out raises exactly one non-empty message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].isEmpty());

    // Closed by its driver in time: no call, no message.
    process.ShowNonModal();
    process.ArmTimeout(0, [&] { ++timeouts; }, QStringLiteral("late"));
    // Close disarms the pending time-out, so after the 5 ms wait the count is still 1 and no
    // second message appeared.
    process.Close();
    EXPECT_FALSE(process.IsArmed());
    QTest::qWait(5);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(SmallWindowTest, ProgressTimeOutSaysSoInTheLanguage)
{
    TfmProcess process;
    // Each case pairs a language with the exact message a time-out must raise in it.
    const struct {
        const QString& language;
        const char* text;
    } cases[] = {{LanguageTexts::kChineseGB, "机台没有回应 !!"}, {LanguageTexts::kEnglish, "No answer from the unit !!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The language is switched before arming, and the message is read in it when the time-out
        // fires.
        main->Texts().setLanguage(c.language);
        messages.clear();
        // The previous time-out closed the window, so each pass shows it again before arming.
        process.ShowNonModal();
        process.ArmTimeout(0, [] {});
        ASSERT_TRUE(RunEventsUntil([&] { return messages.size() == 1; })) << "the time-out never said so";
        EXPECT_EQ(messages[0], QString::fromUtf8(c.text));
    }
}

TEST_F(SmallWindowTest, InformationShowsTheCallersMessageInTheLanguage)
{
    TfmInformation info;
    for (const QString& language : {LanguageTexts::kEnglish, LanguageTexts::kChineseGB}) {
        main->Texts().setLanguage(language);
        info.SetMessage(main->GetLanguageText("SID_INFO_ERROR_UNIT"));
        QString title, ok;
        // The runner stands in for the modal run: it reads the title and the OK text, then clicks
        // OK so ShowModal returns Accepted.
        ShellWindow::SetModalRunner([&](ShellWindow* w) {
            title = w->windowTitle();
            ok = w->ControlAs<QPushButton>("btnOK")->text();
            w->ControlAs<QPushButton>("btnOK")->click();
            return w->result();
        });
        EXPECT_EQ(info.ShowModal(), QDialog::Accepted);
        EXPECT_EQ(title, main->GetLanguageText("SID_INFO_TITLE"));
        EXPECT_EQ(ok, main->GetLanguageText("SID_EXIT_OK"));
        // The message stays as given after the run, and the window is closed again.
        EXPECT_EQ(info.Message(), main->GetLanguageText("SID_INFO_ERROR_UNIT"));
        EXPECT_FALSE(info.isVisible());
    }
}

// A message that names a file and the reason takes more room than the
// form's: the window grows to show every line, a path too long for any
// window loses its middle, and a short message brings the form's size back.
TEST_F(SmallWindowTest, InformationGrowsToShowAFileAndItsReason)
{
    TfmInformation info;
    info.SetMessage(main->GetLanguageText("SID_INFO_CON_FIRST"));
    // The size with a short message is the form's own, the baseline for growth and for the return
    // at the end.
    const QSize form = info.size();
    auto* label = info.ControlAs<QLabel>("lbMessage");
    auto* group = info.ControlAs<QWidget>("GroupBox1");
    auto* ok = info.ControlAs<QPushButton>("btnOK");
    // One folder path that fits, and one path of over 300 characters that no window up to 700 wide
    // can show whole.
    const QString folder = "/home/someone/karaoke/presets/" + QString(12, 'x') + "/";
    const QString longPath = "/home/someone/" + QString(300, 'y') + "/hall.prs";
    const QString reason = "Damaged content: input B band 4 type 9 is out of range.";
    const struct {
        const char* what;
        QString message;
        int lines;
    } cases[] = {
        {"three lines", "Open File Error !!\n" + folder + "hall.prs\n" + reason, 3},
        {"a long path", "Save File Error !!\n" + longPath + "\nThe disk is full.", 3},
        {"many lines", "Open File Error !!\n" + folder + "hall.prs\n" + QStringList(6, reason).join(' ') + "\n\n" + reason,
         5},
        // Chinese text wraps between its characters, without blanks.
        {"chinese", QString::fromUtf8("开启档案错误 !!\n") + folder + "hall.prs\n"
                        + QString::fromUtf8("下载途中连机中断：机台已恢复出厂设置，现在只有档案中的部分预设，请重新下载。"
                                            "下载途中连机中断：机台已恢复出厂设置，现在只有档案中的部分预设，请重新下载。"),
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        info.SetMessage(c.message);
        const QStringList lines = label->text().split('\n');
        // Lines are counted by newline, so wrapping does not change the count: the many-lines case
        // is the title, the path, six reasons joined by blanks, an empty line and the reason
        // again, five in all.
        ASSERT_EQ(lines.size(), c.lines);
        // heightForWidth is the height the wrapped text needs at the label's width; a shorter
        // label would hide lines.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "every line shows";
        EXPECT_GT(info.width(), form.width());
        EXPECT_GE(info.height(), form.height());
        if (c.lines == 5)
            EXPECT_GT(info.height(), form.height()) << "the many lines made the window taller";
        // The label stays inside its group, the group above the OK button and the button inside
        // the window, at a window width of at most 700.
        EXPECT_LE(label->geometry().right(), group->width());
        EXPECT_LE(group->geometry().bottom(), ok->y());
        EXPECT_LE(ok->geometry().bottom(), info.height());
        EXPECT_LE(info.width(), 700);
        // The file's own name stays in view, and no text is cut.
        EXPECT_FALSE(lines[2].contains(QChar(0x2026))) << "the reason lost a part";
        EXPECT_TRUE(lines[1].endsWith("hall.prs"));
        EXPECT_TRUE(lines[1].startsWith("/home/someone/"));
        // A picture of each case is written only when QE_SCREENSHOT_DIR names a folder, with the
        // case's words joined by hyphens in the file name.
        const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            info.grab().save(dir + QString("/information-%1.png").arg(QString(c.what).replace(' ', '-')));
    }
    info.SetMessage(main->GetLanguageText("SID_INFO_CON_FIRST"));
    // Back on a short message, the window returns exactly to the form's size.
    EXPECT_EQ(info.size(), form);
}

TEST_F(SmallWindowTest, ConfirmationsCallTheMainWindowOnlyOnOk)
{
    TfmPeqRst reset;
    TfmFactory factory;
    std::vector<int> resets;
    int factoryResets = 0;
    // The window hides before it calls back, and the callback gets the channel set with
    // SetChannel, 4 here.
    reset.resetEqBands = [&](int channel) {
        EXPECT_FALSE(reset.isVisible());
        resets.push_back(channel);
    };
    factory.factoryReset = [&] { ++factoryResets; };

    reset.SetChannel(4);
    // The unary plus turns each captureless lambda into a plain function pointer, so both share
    // one type in the braced list; Cancel and Escape both close without calling back.
    for (auto cancel : {+[](ShellWindow& w) { w.ControlAs<QPushButton>("btnCancel")->click(); },
                        +[](ShellWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }}) {
        reset.show();
        cancel(reset);
        EXPECT_FALSE(reset.isVisible());
    }
    factory.show();
    factory.ControlAs<QPushButton>("bnCancel")->click();
    factory.show();
    QTest::keyClick(&factory, Qt::Key_Escape);
    // No cancel, by button or Escape, reached either callback.
    EXPECT_TRUE(resets.empty());
    EXPECT_EQ(factoryResets, 0);

    reset.show();
    EXPECT_EQ(reset.ControlAs<QLabel>("lbReset")->text(), "Are you sure to RESET EQ ?");
    reset.ControlAs<QPushButton>("btnOK")->click();
    factory.show();
    EXPECT_EQ(factory.ControlAs<QLabel>("lbMessage")->text(), main->GetLanguageText("SID_FACTORY_DEFAULT"));
    factory.ControlAs<QPushButton>("btnOK")->click();
    // Each OK called back exactly once.
    EXPECT_EQ(resets, std::vector<int>{4});
    EXPECT_EQ(factoryResets, 1);
    EXPECT_FALSE(factory.isVisible());

    // Esc in the exit window is its Cancel.
    TfmExit exit;
    int confirmations = 0;
    // Adds one for true and takes one away for false, so -1 means Escape reported one refusal and
    // no confirmation.
    exit.setExitConfirmed = [&](bool c) { confirmations += c ? 1 : -1; };
    exit.show();
    QTest::keyClick(&exit, Qt::Key_Escape);
    EXPECT_EQ(confirmations, -1);
    EXPECT_FALSE(exit.isVisible());
}

TEST_F(SmallWindowTest, AboutAndEnhancerNoteKeepTheirTexts)
{
    TfmAbout about;
    about.show();
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.ControlAs<QLabel>("ProductName")->text(), "Product Name : Dsp Quavertone Editor");
    EXPECT_EQ(about.ControlAs<QLabel>("Version")->text(), "Version : V1.0");
    // OK closes the about window.
    about.ControlAs<QPushButton>("btnOK")->click();
    EXPECT_FALSE(about.isVisible());

    TfmBbeInformation note;
    note.SetMessage(main->GetLanguageText("SID_BBE_AUTO_MEG"));
    note.show();
    EXPECT_EQ(note.windowTitle(), "Information");
    // The note shows the text given to SetMessage exactly as the language table holds it.
    EXPECT_EQ(note.Message(), "In Auto mode, BBE will trun off when MIC has signal.");
    note.hide();
}

TEST_F(SmallWindowTest, TrafficWindowListsLinesOnlyWhileVisible)
{
    TfmHidData hid;
    LinkQtSink sink;
    // The sink asks for traffic only while the window is visible; a line added while hidden is
    // dropped, not kept.
    hid.Attach(&sink);
    EXPECT_FALSE(sink.WantsTraffic());
    hid.AddLine(QStringLiteral("W 00  10 02 00 01 01 12 10 03 13 "));
    EXPECT_TRUE(hid.Lines().isEmpty());

    hid.show();
    EXPECT_TRUE(sink.WantsTraffic());
    hid.AddLine(QStringLiteral("W 00  10 02 00 01 01 12 10 03 13 "));
    // A line from a link's worker reaches the list through the GUI thread.
    std::thread worker([&] { sink.OnTrafficLine(QStringLiteral("R 00  10 02 01 00 01 01 10 03 13 "), 1); });
    worker.join();
    ASSERT_TRUE(RunEventsUntil([&] { return hid.Lines().size() == 2; })) << "the worker's line never reached the list";
    EXPECT_EQ(hid.Lines()[0], "W 00  10 02 00 01 01 12 10 03 13 ");
    auto* list = hid.ControlAs<QListWidget>("hbHidData");
    // The current row follows the newest line.
    EXPECT_EQ(list->currentRow(), 1);

    // Lines kept while hidden stay for the next showing; Clear empties.
    hid.hide();
    // Hiding stops the traffic but keeps the lines listed so far.
    EXPECT_FALSE(sink.WantsTraffic());
    hid.show();
    EXPECT_EQ(hid.Lines().size(), 2);
    hid.ControlAs<QPushButton>("bnClear")->click();
    EXPECT_TRUE(hid.Lines().isEmpty());
    hid.hide();

    TfmMemo memo;
    // The memo starts with the text "Memo", and its clear button empties it.
    EXPECT_EQ(memo.MemoText(), "Memo");
    memo.ControlAs<QPushButton>("bnClearMemo")->click();
    EXPECT_EQ(memo.MemoText(), "");
}
