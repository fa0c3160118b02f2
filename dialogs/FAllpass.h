#pragma once

#include "dialogs/ShellWindow.h"

class TfmAllpass : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmAllpass(QWidget* owner = nullptr);
};

extern TfmAllpass* fmAllpass;
