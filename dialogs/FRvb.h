#pragma once

#include "dialogs/ShellWindow.h"

class TfmRvb : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmRvb(QWidget* owner = nullptr);
};

extern TfmRvb* fmRvb;
