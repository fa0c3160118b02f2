/*
 * Chinese working-status help window and its global pointer.
 */
#pragma once

#include "dialogs/HelpPage.h"

class TfmWorkingStatus : public HelpPage {
    Q_OBJECT
public:
    explicit TfmWorkingStatus(QWidget* owner = nullptr);
};

extern TfmWorkingStatus* fmWorkingStatus;
