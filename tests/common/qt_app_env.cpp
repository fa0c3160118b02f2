// One QApplication for the widget tests of a test program; the program
// passes its own name in QE_TEST_PROGRAM, as its argv[0] would be. The
// settings the editor writes (last folders, lock password) go to a folder of
// the program's own, not into the tester's home.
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
