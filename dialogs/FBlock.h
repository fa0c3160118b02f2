#pragma once

#include "dialogs/ShellWindow.h"

class TfmBlock : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmBlock(QWidget* owner = nullptr);
};

extern TfmBlock* fmBlock;
