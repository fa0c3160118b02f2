#pragma once

#include "dialogs/ShellWindow.h"

class TfmPeqRst : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmPeqRst(QWidget* owner = nullptr);
};

extern TfmPeqRst* fmPeqRst;
