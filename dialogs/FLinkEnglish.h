#pragma once

#include "dialogs/ShellWindow.h"

class TfmLinkEnglish : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmLinkEnglish(QWidget* owner = nullptr);
};

extern TfmLinkEnglish* fmLinkEnglish;
