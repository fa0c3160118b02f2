#pragma once

#include "dialogs/ShellWindow.h"

class TfmMemo : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmMemo(QWidget* owner = nullptr);
};

extern TfmMemo* fmMemo;
