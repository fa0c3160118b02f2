// Pictures of the lock, progress and information windows for a person to
// look at; written only when QE_SCREENSHOT_DIR names a folder.
#include "DialogFixture.h"
#include "EffectFixture.h"

#include "dialogs/FLockPassWord.h"
#include "dialogs/FLockSetup.h"
#include "dialogs/FProcess.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

using DialogPictureTest = DialogTest;

TEST_F(DialogPictureTest, LockProgressAndInformationWindows)
{
    // The pictures are for looking at, so without a folder nothing is checked.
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
        // A partly filled bar: 12 of 32.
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
            // Text is typed into edName after showing, so the picture shows a filled-in field.
            if (w.window == &unlock)
                QTest::keyClicks(unlock.ControlAs<QLineEdit>("edName"), QStringLiteral("12"));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
            EXPECT_TRUE(w.window->grab().save(QDir(dir).filePath(prefix + w.file))) << w.file;
            w.window->hide();
        }
        // The longest messages: how a transfer ended.
        const struct {
            const char* file;
            QString text;
        } messages[] = {
            {"information-download-done.png",
             main->GetLanguageText("SID_DOWNLOAD_DONE").arg(16).arg(main->GetLanguageText("SID_CONNECT"),
                                                                    main->GetLanguageText("SID_CONNECT"))},
            {"information-download-cut.png", main->GetLanguageText("SID_DOWNLOAD_CUT_UNCONFIRMED")},
        };
        // The information window is reused for each message, and its text is set before it is
        // shown.
        for (const auto& m : messages) {
            info.SetMessage(m.text);
            info.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
            EXPECT_TRUE(info.grab().save(QDir(dir).filePath(prefix + m.file))) << m.file;
            info.hide();
        }
    }
}

using EffectPictureTest = EffectDialogTest;

TEST_F(EffectPictureTest, EffectWindows)
{
    const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QE_SCREENSHOT_DIR to write the pictures";
    // Some values away from the start, and a lit compressor.
    exciter->ShowBypassState(true);
    Choose(allpass.get(), "rzcAllpassTypeInA", 2);
    Choose(allpass.get(), "rzcAllpassTypeOut1", 1);
    allpass->UpdateFromModel(0, {120, 200, 30, 17});
    allpass->UpdateFromModel(2, {120, 150, 60, 0});
    comp->SetChannel(3);
    Move(comp.get(), "isThreshold", -24);
    Move(comp.get(), "isRatio", 10);
    comp->CompLed()->SetOn(true);
    // Each window is shown, waited on until exposed, grabbed and hidden again, in both languages.
    for (const QString& language : {LanguageTexts::kEnglish, LanguageTexts::kChineseGB}) {
        main->Texts().setLanguage(language);
        const QString prefix = language == LanguageTexts::kEnglish ? "en-" : "zh-";
        const struct {
            ShellWindow* window;
            const char* file;
        } windows[] = {{exciter.get(), "exciter.png"}, {bbe.get(), "enhancer.png"},   {comp.get(), "compressor.png"},
                       {allpass.get(), "allpass.png"}, {echoEq.get(), "echo-eq.png"}, {rvb.get(), "reverb.png"}};
        for (const auto& w : windows) {
            w.window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
            EXPECT_TRUE(w.window->grab().save(QDir(dir).filePath(prefix + w.file))) << w.file;
            w.window->hide();
        }
    }
}
