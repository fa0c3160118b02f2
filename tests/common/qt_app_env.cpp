// One QApplication for the widget tests of a test program. The
// settings the editor writes (last folders, lock password) go to a folder of
// the program's own, not into the tester's home.
#include "common/OffscreenApp.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            // The offscreen platform's own screen is 800 x 800, smaller than
            // the main window's design size, and a window never opens larger
            // than its screen: the tests get a desktop of a common size.
            static QTemporaryDir screens;
            if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.isValid())
                StartTestApplication(screens.path(), R"({"name": "desktop", "x": 0, "y": 0, "width": 1920,)"
                                                     R"( "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96})");
            else
                StartTestApplication();
        }
        static QTemporaryDir settings;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    }
};
[[maybe_unused]] ::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);
}  // namespace
