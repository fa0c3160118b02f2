#pragma once

#include "dialogs/ShellWindow.h"

class TfmLink : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmLink(QWidget* owner = nullptr);
};

extern TfmLink* fmLink;
