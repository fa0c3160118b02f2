/*
 * Declares the infrared code help page, a HelpPage with no behaviour of its own.
 */
#pragma once

#include "dialogs/HelpPage.h"

class TfmIrCode : public HelpPage {
    Q_OBJECT
public:
    explicit TfmIrCode(QWidget* owner = nullptr);
};

extern TfmIrCode* fmIrCode;
