/*
 * The same link-steps help page as TfmLink, except that its object name differs and its content
 * comes from LinkStepsPage(true).
 */
#include "dialogs/FLinkEnglish.h"

#include "dialogs/HelpTexts.h"

TfmLinkEnglish* fmLinkEnglish = nullptr;

TfmLinkEnglish::TfmLinkEnglish(QWidget* owner)
    : HelpPage({"fmLinkEnglish", "SID_CONNECT_HELP", "PC Software Link Step", QSize(736, 666), QSize(733, 666), 730, 50, 600,
                true, +[] { return LinkStepsPage(true); }},
               owner)
{
}
