// Shared set-up of the curve and editor tests.
#pragma once

#include "graphs/MyPEQCommon.h"

#include <QApplication>
#include <QStringList>

// The widgets need one QApplication; the first test to ask makes it.
inline void EnsureApp()
{
    static int argc = 1;
    static char arg0[] = "test_graphs";
    static char* argv[] = {arg0, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
}

// Captures the texts of the editor's error messages while alive.
struct MessageCapture {
    QStringList texts;
    PeqMessageHandler previous;
    MessageCapture()
    {
        previous = SetPeqMessageHandler([this](const QString& t) { texts << t; });
    }
    ~MessageCapture() { SetPeqMessageHandler(previous); }
};
