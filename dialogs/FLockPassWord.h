#pragma once

#include "dialogs/ShellWindow.h"

class TfmLockPassWord : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmLockPassWord(QWidget* owner = nullptr);
};

extern TfmLockPassWord* fmLockPassWord;
