// A main window with its secondary windows, as the entry creates them.
#pragma once

#include "dialogs/FExit.h"
#include "mainwindow/Entry.h"
#include "mainwindow/FMain.h"

#include <gtest/gtest.h>

#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpApplicationLook();
        main = std::make_unique<TfmMain>();
        fmMain = main.get();
        secondary = CreateSecondaryWindows(main.get());
    }
    void TearDown() override
    {
        ReleaseSecondaryWindows();
        fmMain = nullptr;
        main.reset();
    }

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
