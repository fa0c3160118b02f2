/*
 * The link-steps help page. The unary plus turns the captureless lambda into a plain function
 * pointer that builds LinkStepsPage(false).
 */
#include "dialogs/FLink.h"

#include "dialogs/HelpTexts.h"

TfmLink* fmLink = nullptr;

TfmLink::TfmLink(QWidget* owner)
    : HelpPage({"fmLink", "SID_CONNECT_HELP", "PC Software Link Step", QSize(736, 666), QSize(733, 666), 730, 50, 600,
                true, +[] { return LinkStepsPage(false); }},
               owner)
{
}
