#pragma once

#include "dialogs/ShellWindow.h"

class TfmTest : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmTest(QWidget* owner = nullptr);
};

extern TfmTest* fmTest;
