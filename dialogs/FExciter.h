#pragma once

#include "dialogs/ShellWindow.h"

class TfmExciter : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmExciter(QWidget* owner = nullptr);
};

extern TfmExciter* fmExciter;
