// Pictures of each page for a person to look at; written only when
// QE_SCREENSHOT_DIR names a folder, skipped otherwise.
#include "MainWindowFixture.h"

#include "platform/Controls.h"

#include <QAction>
#include <QDir>
#include <QTest>

// For each language, chosen through its menu action, every page button is clicked and the whole
// window grabbed into the folder. English files get an "en-" prefix, so the two languages never
// overwrite each other.
TEST_F(MainWindowTest, PagePictures)
{
    const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QE_SCREENSHOT_DIR to write the pictures";
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    const struct {
        const char* button;
        const char* file;
    } pages[] = {{"rzbMenuGain", "page-gain.png"}, {"rzbMenuInA", "page-mic.png"},   {"rzbMenuInC", "page-music.png"},
                 {"rzbMenuOut1", "page-lr.png"},   {"rzbMenuOut2", "page-center.png"}, {"rzbMenuOut3", "page-woofer.png"},
                 {"rzbMenuOut4", "page-aux.png"},  {"rzbMenuOut5", "page-effect.png"}};
    for (const char* language : {"ChineseSimplified", "English"}) {
        Get<QAction>(language)->trigger();
        const QString prefix = QString(language) == "English" ? "en-" : "";
        for (const auto& p : pages) {
            QTest::mouseClick(Get<BitmapButton>(p.button), Qt::LeftButton);
            // A page is grabbed only after DeferredTimersFired holds; otherwise the test stops
            // here.
            ASSERT_TRUE(DeferredTimersFired());
            // A failed save is reported with its file name, and the remaining pages are still
            // grabbed.
            EXPECT_TRUE(main->grab().save(QDir(dir).filePath(prefix + p.file))) << p.file;
        }
    }
}
