// One QApplication for the widget tests of a test program; the program
// passes its own name in QE_TEST_PROGRAM, as its argv[0] would be. The
// settings the editor writes (last folders, lock password) go to a folder of
// the program's own, not into the tester's home.
#include <QApplication>
#include <QFile>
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
            if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.isValid()) {
                QFile config(screens.filePath(QStringLiteral("screens.json")));
                if (config.open(QIODevice::WriteOnly)) {
                    config.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                                 R"( "logicalDpi": 96, "logicalBaseDpi": 96}]})");
                    config.close();
                    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
                }
            }
            static int argc = 1;
            static char name[] = QE_TEST_PROGRAM;
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        static QTemporaryDir settings;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    }
};
[[maybe_unused]] ::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);
}  // namespace
