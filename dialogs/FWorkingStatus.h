#pragma once

#include "dialogs/ShellWindow.h"

class TfmWorkingStatus : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmWorkingStatus(QWidget* owner = nullptr);
};

extern TfmWorkingStatus* fmWorkingStatus;
