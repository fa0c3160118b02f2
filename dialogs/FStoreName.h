#pragma once

#include "dialogs/ShellWindow.h"

class TfmStoreName : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmStoreName(QWidget* owner = nullptr);
};

extern TfmStoreName* fmStoreName;
