/*
 * English working-status help window and its global pointer.
 */
#pragma once

#include "dialogs/HelpPage.h"

class TfmWorkingStatusEnglish : public HelpPage {
    Q_OBJECT
public:
    explicit TfmWorkingStatusEnglish(QWidget* owner = nullptr);
};

extern TfmWorkingStatusEnglish* fmWorkingStatusEnglish;
