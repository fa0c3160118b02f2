#pragma once

#include "dialogs/ShellWindow.h"

class TfmHidData : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmHidData(QWidget* owner = nullptr);
};

extern TfmHidData* fmHidData;
