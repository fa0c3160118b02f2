// One QApplication for the widget tests of this program.
#include <QApplication>

#include <gtest/gtest.h>

namespace {
class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Only one QApplication may exist, so an instance made elsewhere is reused and none is
        // created twice.
        if (!QApplication::instance()) {
            // QApplication keeps references to argc and argv, so they are static to outlive this
            // call.
            static int argc = 1;
            static char name[] = "test_e2e";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
};
// Registered during static initialization, so gtest runs SetUp before any test.
[[maybe_unused]] ::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);
}  // namespace
