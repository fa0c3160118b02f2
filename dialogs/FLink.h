/*
 * Declares the link-steps help page, a HelpPage with no behaviour of its own.
 */
#pragma once

#include "dialogs/HelpPage.h"

class TfmLink : public HelpPage {
    Q_OBJECT
public:
    explicit TfmLink(QWidget* owner = nullptr);
};

extern TfmLink* fmLink;
