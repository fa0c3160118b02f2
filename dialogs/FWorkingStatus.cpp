/*
 * Chinese working-status help page, 700 by 677, centred on the desktop; WorkingStatusPage(false)
 * supplies its text.
 */
#include "dialogs/FWorkingStatus.h"

#include "dialogs/HelpTexts.h"

TfmWorkingStatus* fmWorkingStatus = nullptr;

TfmWorkingStatus::TfmWorkingStatus(QWidget* owner)
    : HelpPage({"fmWorkingStatus", "SID_WORK_STATUS_HELP", "Working Status", QSize(700, 677), QSize(700, 677), 600, 10, 600,
                false, +[] { return WorkingStatusPage(false); }},
               owner)
{
}
