/*
 * The same help page as the RS232 code window, differing only in being filled by
 * Rs232CodePage(true) and in its first size.
 */
#include "dialogs/FRs232CodeEnglish.h"

#include "dialogs/HelpTexts.h"

TfmRs232CodeEnglish* fmRs232CodeEnglish = nullptr;

TfmRs232CodeEnglish::TfmRs232CodeEnglish(QWidget* owner)
    : HelpPage({"fmRs232CodeEnglish", "SID_RS232_CODE", "RS232 Protocal Code", QSize(744, 666), QSize(755, 666), 750, 50, 630,
                false, +[] { return Rs232CodePage(true); }},
               owner)
{
}
