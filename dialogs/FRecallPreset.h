#pragma once

#include "dialogs/ShellWindow.h"

class TfmRecallPreset : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmRecallPreset(QWidget* owner = nullptr);
};

extern TfmRecallPreset* fmRecallPreset;
