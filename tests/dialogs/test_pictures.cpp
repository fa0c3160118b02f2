// Pictures of the lock, progress and information windows for a person to
// look at; written only when QE_SCREENSHOT_DIR names a folder.
#include "DialogFixture.h"

#include "dialogs/FLockPassWord.h"
#include "dialogs/FLockSetup.h"
#include "dialogs/FProcess.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

using DialogPictureTest = DialogTest;

TEST_F(DialogPictureTest, LockProgressAndInformationWindows)
{
    const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QE_SCREENSHOT_DIR to write the pictures";
    TfmLockSetup setup;
    TfmLockPassWord unlock;
    TfmProcess process;
    TfmInformation info;
    for (const QString& language : {LanguageTexts::kEnglish, LanguageTexts::kChineseGB}) {
        main->Texts().setLanguage(language);
        const QString prefix = language == LanguageTexts::kEnglish ? "en-" : "zh-";
        process.SetStatusText(main->GetLanguageText("SID_UPLOAD_PARAMETER"));
        process.SetMax(32);
        process.SetPosition(12);
        info.SetMessage(main->GetLanguageText("SID_INFO_CON_FIRST"));
        const struct {
            ShellWindow* window;
            const char* file;
        } windows[] = {{&setup, "lock-setup.png"}, {&unlock, "unlock.png"}, {&process, "process.png"},
                       {&info, "information.png"}};
        for (const auto& w : windows) {
            w.window->show();
            if (w.window == &unlock)
                QTest::keyClicks(unlock.ControlAs<QLineEdit>("edName"), QStringLiteral("12"));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
            EXPECT_TRUE(w.window->grab().save(QDir(dir).filePath(prefix + w.file))) << w.file;
            w.window->hide();
        }
    }
}
