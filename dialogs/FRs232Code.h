#pragma once

#include "dialogs/ShellWindow.h"

class TfmRs232Code : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmRs232Code(QWidget* owner = nullptr);
};

extern TfmRs232Code* fmRs232Code;
