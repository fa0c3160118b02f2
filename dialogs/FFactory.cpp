/*
 * Asks before a factory reset, reusing the exit window's confirmation layout and fixed frame. OK
 * runs factoryReset, or the host's FactoryReset when that is unset, and then accepts. Cancel, Esc
 * and the close box only reject.
 */
#include "dialogs/FFactory.h"

#include "dialogs/DialogHost.h"
#include "dialogs/FExit.h"

#include <QPushButton>

TfmFactory* fmFactory = nullptr;

TfmFactory::TfmFactory(QWidget* owner) : ShellWindow(QStringLiteral("fmFactory"), owner)
{
    SetFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("Informaion"));
    SetCaptionKey("SID_INFO_TITLE");
    BuildControls(ConfirmationRows("lbMessage", "Are you Sure to Return Factory Default?", "SID_FACTORY_DEFAULT",
                                   "SID_EXIT_OK", "bnCancel", "SID_EXIT_CANCEL"));
    SetClientSize(360, 150);
    // The control is dereferenced unchecked, so the rows must provide btnOK and bnCancel.
    auto* ok = ControlAs<QPushButton>(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfmFactory::btnOKClick);
    connect(ControlAs<QPushButton>(QStringLiteral("bnCancel")), &QPushButton::clicked, this,
            &TfmFactory::bnCancelClick);
}

void TfmFactory::btnOKClick()
{
    if (factoryReset)
        factoryReset();
    else if (DialogHost* host = Host())
        host->FactoryReset();
    // The reset request is issued before the dialog ends, so a caller waiting on the dialog's
    // result sees it already sent.
    done(QDialog::Accepted);
    hide();
}

void TfmFactory::bnCancelClick()
{
    done(QDialog::Rejected);
    hide();
}
