#pragma once

#include "dialogs/ShellWindow.h"

class TfmRs232CodeEnglish : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmRs232CodeEnglish(QWidget* owner = nullptr);
};

extern TfmRs232CodeEnglish* fmRs232CodeEnglish;
