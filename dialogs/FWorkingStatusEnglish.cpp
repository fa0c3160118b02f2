/*
 * English working-status help page; same size, caption key and placement as the Chinese one, with
 * text from WorkingStatusPage(true).
 */
#include "dialogs/FWorkingStatusEnglish.h"

#include "dialogs/HelpTexts.h"

TfmWorkingStatusEnglish* fmWorkingStatusEnglish = nullptr;

TfmWorkingStatusEnglish::TfmWorkingStatusEnglish(QWidget* owner)
    : HelpPage({"fmWorkingStatusEnglish", "SID_WORK_STATUS_HELP", "Working Status", QSize(700, 677), QSize(700, 677), 600, 10, 600,
                false, +[] { return WorkingStatusPage(true); }},
               owner)
{
}
