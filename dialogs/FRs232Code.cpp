/*
 * Help page window showing the RS232 code page, filled by Rs232CodePage(false) through HelpPage's
 * fixed settings.
 */
#include "dialogs/FRs232Code.h"

#include "dialogs/HelpTexts.h"

TfmRs232Code* fmRs232Code = nullptr;

TfmRs232Code::TfmRs232Code(QWidget* owner)
    : HelpPage({"fmRs232Code", "SID_RS232_CODE", "RS232 Protocal Code", QSize(755, 666), QSize(755, 666), 750, 50, 630,
                false, +[] { return Rs232CodePage(false); }},
               owner)
{
}
