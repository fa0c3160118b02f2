/*
 * The Infrared Code help page, fixed at 733 by 666 and wholly set up by HelpPage.
 */
#include "dialogs/FIrCode.h"

TfmIrCode* fmIrCode = nullptr;

TfmIrCode::TfmIrCode(QWidget* owner)
    : HelpPage({"fmIrCode", "SID_INFRARED_CODE", "Infrared Code", QSize(733, 666), QSize(733, 666), 730, 50, 623,
                false, nullptr},
               owner)
{
}
