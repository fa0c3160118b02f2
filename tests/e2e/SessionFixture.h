// A session of user edits on the main window against the simulated unit:
// each step waits until nothing is left to go out and no reply is due
// (Settle).
#pragma once

#include "E2eFixture.h"

#include <QAbstractButton>

class SessionTest : public E2eTest {
protected:
    template <class T>
    T* Get(const char* name)
    {
        T* c = main->Find<T>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void Page(const char* button) { Get<QAbstractButton>(button)->click(); }

    // Connected to the unit, its parameters read, the window shown and
    // active, the level polling stopped and the link quiet.
    void StartSession()
    {
        StartSerialUnit();
        ASSERT_TRUE(WaitReadDone());
        main->Timer("tmInLevelDet")->stop();
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        ASSERT_TRUE(Settle());
        sim.ClearReceived();
    }
};
