// The main window's deferred timers: waiting until the moment after an edit
// has come, instead of letting a fixed time pass.
#pragma once

#include "common/Waits.h"
#include "mainwindow/FMain.h"
#include "mainwindow/MainCatalogue.h"

#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

// Names of the main window's one-shot timers that are armed, of those whose
// interval is at most `maxMs`.
inline QStringList ArmedOneShotTimers(const TfmMain& main, int maxMs)
{
    QStringList armed;
    for (const TimerSpec& timer : MainTimers())
        if (timer.oneShot && timer.interval <= maxMs)
            if (const QTimer* t = main.Timer(timer.name); t && t->isActive())
                armed << timer.name;
    return armed;
}

// The deferred timers: the 1 ms one-shots that carry a change a moment
// later (the pending send slot, the curve updates, the polling request, the
// scan drop).
inline QStringList ArmedDeferredTimers(const TfmMain& main) { return ArmedOneShotTimers(main, 1); }

namespace waits_detail {
inline ::testing::AssertionResult OneShotsFired(const TfmMain& main, int maxMs, int ms,
                                                const std::function<void()>& eachPass)
{
    if (RunEventsUntil([&] { return ArmedOneShotTimers(main, maxMs).isEmpty(); }, ms, eachPass))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the timer(s) " << ArmedOneShotTimers(main, maxMs).join(", ").toStdString()
                                         << " never fired within " << ms << " ms";
}
}  // namespace waits_detail

// Runs the event loop until every deferred timer of the main window has
// fired (and whatever they armed in turn): what a user sees a moment after
// an edit. Use it where a test lets "the tick" pass:
//   bar->SetPosition(40);
//   ASSERT_TRUE(DeferredTimersFired(*main));
//   EXPECT_EQ(...what the tick sent or drew...);
// It also serves a check that an action armed nothing: when no timer is
// armed it returns after one pass of the event loop. The fixtures
// (MainWindowTest, E2eTest) have it as a member without the window.
inline ::testing::AssertionResult DeferredTimersFired(const TfmMain& main, int ms = kWaitMs,
                                                      const std::function<void()>& eachPass = {})
{
    return waits_detail::OneShotsFired(main, 1, ms, eachPass);
}

// The same for every one-shot timer of the main window, the longer ones too
// (the start of a search, the drop of a link, the progress window, the lock
// prompt, the unit-file write): all that the window has set going has run.
// Before a check that something did not happen after an event (a plug, a
// reply), instead of a pause.
inline ::testing::AssertionResult PendingTimersFired(const TfmMain& main, int ms = kWaitMs,
                                                     const std::function<void()>& eachPass = {})
{
    return waits_detail::OneShotsFired(main, 1 << 30, ms, eachPass);
}
