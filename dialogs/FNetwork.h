#pragma once

#include "dialogs/ShellWindow.h"

class TfmNetwork : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmNetwork(QWidget* owner = nullptr);
};

extern TfmNetwork* fmNetwork;
