#pragma once

#include "dialogs/ShellWindow.h"

class TfmProcess : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmProcess(QWidget* owner = nullptr);
};

extern TfmProcess* fmProcess;
