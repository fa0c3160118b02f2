#pragma once

#include "dialogs/ShellWindow.h"

class TfmLockSetup : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmLockSetup(QWidget* owner = nullptr);
};

extern TfmLockSetup* fmLockSetup;
