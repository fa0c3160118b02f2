#pragma once

#include "dialogs/ShellWindow.h"

class TfmWorkingStatusEnglish : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmWorkingStatusEnglish(QWidget* owner = nullptr);
};

extern TfmWorkingStatusEnglish* fmWorkingStatusEnglish;
