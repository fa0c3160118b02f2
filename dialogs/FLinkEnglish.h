/*
 * Declares the second link-steps help page, a HelpPage with no behaviour of its own.
 */
#pragma once

#include "dialogs/HelpPage.h"

class TfmLinkEnglish : public HelpPage {
    Q_OBJECT
public:
    explicit TfmLinkEnglish(QWidget* owner = nullptr);
};

extern TfmLinkEnglish* fmLinkEnglish;
