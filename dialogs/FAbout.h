#pragma once

#include "dialogs/ShellWindow.h"

class TfmAbout : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* owner = nullptr);
};

extern TfmAbout* fmAbout;
