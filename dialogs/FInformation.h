#pragma once

#include "dialogs/ShellWindow.h"

class TfmInformation : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmInformation(QWidget* owner = nullptr);
};

extern TfmInformation* fmInformation;
