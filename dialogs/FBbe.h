#pragma once

#include "dialogs/ShellWindow.h"

class TfmBbe : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmBbe(QWidget* owner = nullptr);
};

extern TfmBbe* fmBbe;
