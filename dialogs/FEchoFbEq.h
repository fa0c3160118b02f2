#pragma once

#include "dialogs/ShellWindow.h"

class TfmEchoFbEq : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmEchoFbEq(QWidget* owner = nullptr);
};

extern TfmEchoFbEq* fmEchoFbEq;
