#pragma once

#include "dialogs/ShellWindow.h"

class TfmIrCode : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmIrCode(QWidget* owner = nullptr);
};

extern TfmIrCode* fmIrCode;
