#pragma once

#include "dialogs/ShellWindow.h"

class TfmBbeInformation : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmBbeInformation(QWidget* owner = nullptr);
};

extern TfmBbeInformation* fmBbeInformation;
