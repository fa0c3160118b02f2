#pragma once

#include "dialogs/ShellWindow.h"

class TfmStorePreset : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmStorePreset(QWidget* owner = nullptr);
};

extern TfmStorePreset* fmStorePreset;
