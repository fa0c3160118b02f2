// Waiting in widget tests: on the condition a test expects, never for a
// fixed time, with a deadline long enough for a slow machine that is busy
// with other work. A wait that runs out says what never happened.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <functional>

// The deadline of a wait for something that takes milliseconds on an idle
// machine.
inline constexpr int kWaitMs = 10000;
// How often a wait looks at its condition.
inline constexpr int kPollMs = 1;

// Lets the event loop run (timers, posted and queued events) until `done`
// holds, at least one pass even when it holds already; `eachPass` runs after
// every pass (the end-to-end tests' armed actions). False when the deadline
// passed first.
inline bool RunEventsUntil(const std::function<bool()>& done, int ms = kWaitMs,
                           const std::function<void()>& eachPass = {})
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        QTest::qWait(kPollMs);
        if (eachPass)
            eachPass();
        if (done())
            return true;
        if (t.elapsed() > ms)
            return false;
    }
}
