// A main window with its secondary windows, as the entry creates them.
#pragma once

#include "common/DeferredTimers.h"
#include "dialogs/FExit.h"
#include "dialogs/FNetwork.h"
#include "dialogs/ShellWindow.h"
#include "mainwindow/Entry.h"
#include "mainwindow/FMain.h"

#include <gtest/gtest.h>

#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpApplicationLook();
        // A modal show never waits here: the search for a unit starts by itself
        // and its scan window would otherwise wait for a user.
        ShellWindow::SetModalRunner([](ShellWindow*) { return int(QDialog::Rejected); });
        main = std::make_unique<TfmMain>();
        fmMain = main.get();
        secondary = CreateSecondaryWindows(main.get());
        // Nor does it open a port that another test's simulated unit may be on.
        if (fmNetwork)
            fmNetwork->SetPortLister([] { return std::vector<SerialPortInfo>{}; });
    }
    void TearDown() override
    {
        ReleaseSecondaryWindows();
        fmMain = nullptr;
        main.reset();
        ShellWindow::SetModalRunner({});
    }

    // Every deferred timer of the main window has fired: use it where a
    // test lets the tick pass (see common/DeferredTimers.h).
    ::testing::AssertionResult DeferredTimersFired(int ms = kWaitMs) const { return ::DeferredTimersFired(*main, ms); }
    // Every one-shot timer of the main window, the longer ones too, has
    // fired: all that the window set going has run.
    ::testing::AssertionResult PendingTimersFired(int ms = kWaitMs) const { return ::PendingTimersFired(*main, ms); }

    template <class T>
    T* Get(const QString& name) const
    {
        T* c = main->Find<T>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    std::unique_ptr<TfmMain> main;
    QStringList secondary;
};
