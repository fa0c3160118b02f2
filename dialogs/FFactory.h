#pragma once

#include "dialogs/ShellWindow.h"

class TfmFactory : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmFactory(QWidget* owner = nullptr);
};

extern TfmFactory* fmFactory;
