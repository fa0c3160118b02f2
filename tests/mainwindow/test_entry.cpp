/*
 * Checks the program's entry guard and its second-start handling: CatchAtEntry must return 0
 * whether its body throws a library exception, some other value or nothing, and calls its display
 * callback only when something was thrown. RaiseMainWindow must bring a minimised main window back
 * up and visible.
 */
#include "MainWindowFixture.h"

#include <QTest>

#include <stdexcept>

TEST(Entry, ExceptionsReachingTheEntryAreShownAndEndNormally)
{
    const struct {
        const char* what;
        std::function<void()> body;
        bool shown;
        QString message;
    } cases[] = {
        {"library exception", [] { throw std::runtime_error("disk full"); }, true, "disk full"},
        {"unknown exception", [] { throw 42; }, true, QString()},
        {"no exception", [] {}, false, QString()},
    };
    for (const auto& c : cases) {
        bool shown = false;
        QString message = "untouched";
        const int rc = CatchAtEntry(c.body, [&](const QString& m) {
            shown = true;
            message = m;
        });
        EXPECT_EQ(rc, 0) << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
        if (c.shown) {
            // A non-library throw such as the int 42 carries no text, so an empty message is
            // expected.
            EXPECT_EQ(message, c.message) << c.what;
        }
    }
}

TEST_F(MainWindowTest, SecondStartRestoresAMinimisedWindow)
{
    main->show();
    main->showMinimized();
    // Minimising can take effect only after events run, so the test waits; without this the
    // restore check would prove nothing.
    ASSERT_TRUE(RunEventsUntil([this] { return main->isMinimized(); })) << "the window never went down";
    RaiseMainWindow(main.get());
    EXPECT_FALSE(main->isMinimized());
    EXPECT_TRUE(main->isVisible());
}
