/*
 * Help page window for the RS232 code page.
 */
#pragma once

#include "dialogs/HelpPage.h"

class TfmRs232Code : public HelpPage {
    Q_OBJECT
public:
    explicit TfmRs232Code(QWidget* owner = nullptr);
};

extern TfmRs232Code* fmRs232Code;
