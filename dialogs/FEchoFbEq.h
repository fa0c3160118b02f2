// The echo feedback equaliser window: a low cut and two high cuts in the
// echo's feedback path, each a frequency and a characteristic. The model
// does not hold them: every change goes to the unit at once, and the window
// shows what was last set in it during this run.
#pragma once

#include "dialogs/ShellWindow.h"

class TfmEchoFbEq : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmEchoFbEq(QWidget* owner = nullptr);

    // Handlers, as the window binds them.
    void isEchoEqFreq1Change(QObject* sender);
    void rzcEchoEqType1Change(QObject* sender);

private:
    // Sends one filter: band 0..2, its frequency index and characteristic.
    static void SendFilter(int band, int freq, int characteristic);
};

extern TfmEchoFbEq* fmEchoFbEq;
