#pragma once

#include "dialogs/ShellWindow.h"

class TfmComp : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmComp(QWidget* owner = nullptr);
};

extern TfmComp* fmComp;
