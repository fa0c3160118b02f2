/*
 * Help page window for the page built by Rs232CodePage(true).
 */
#pragma once

#include "dialogs/HelpPage.h"

class TfmRs232CodeEnglish : public HelpPage {
    Q_OBJECT
public:
    explicit TfmRs232CodeEnglish(QWidget* owner = nullptr);
};

extern TfmRs232CodeEnglish* fmRs232CodeEnglish;
