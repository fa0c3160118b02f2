/*
 * Asks for confirmation before resetting an equaliser's bands. OK hides the dialog, calls
 * resetEqBands with the stored channel when it is set, and ends with Accepted; Cancel and reject
 * end with Rejected.
 */
#include "dialogs/FPeqRst.h"

#include "dialogs/FExit.h"

#include <QPushButton>

TfmPeqRst* fmPeqRst = nullptr;

TfmPeqRst::TfmPeqRst(QWidget* owner) : ShellWindow(QStringLiteral("fmPeqRst"), owner)
{
    SetFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("Informaion"));
    SetCaptionKey("SID_PEQRST");
    BuildControls(ConfirmationRows("lbReset", "Are you sure to RESET EQ ?", "SID_PEQRST_RESET", "SID_PEQRST_OK",
                                   "btnCancel", "SID_PEQRST_CANCEL"));
    SetClientSize(360, 150);
    auto* ok = ControlAs<QPushButton>(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfmPeqRst::btnOKClick);
    connect(ControlAs<QPushButton>(QStringLiteral("btnCancel")), &QPushButton::clicked, this,
            &TfmPeqRst::btnExitClick);
}

void TfmPeqRst::btnOKClick()
{
    // Hidden before the callback runs, so the reset happens with the dialog already off screen.
    hide();
    if (resetEqBands)
        resetEqBands(channel);
    done(QDialog::Accepted);
}

void TfmPeqRst::btnExitClick()
{
    done(QDialog::Rejected);
    hide();
}
