/*
 * Provides the exit confirmation and two helpers that other confirmations reuse: a row layout and
 * a frame without title-bar buttons. OK reports the confirmation through setExitConfirmed and then
 * calls closeMain. Cancel, Esc and reject report false. Either callback is skipped when it is
 * unset.
 */
#include "dialogs/FExit.h"

#include <QPushButton>

TfmExit* fmExit = nullptr;

// The OK button is always named btnOK, while the label and Cancel names vary by caller. The
// picture and the label sit inside GroupBox1.
std::vector<DialogRow> ConfirmationRows(const char* label, const char* message, const char* messageKey,
                                        const char* okKey, const char* cancel, const char* cancelKey)
{
    return {
        {"GroupBox1", DialogControl::Group, 8, 8, 344, 96, nullptr, nullptr},
        {"Image1", DialogControl::Icon, 14, 30, 36, 36, nullptr, nullptr, "GroupBox1"},
        {label, DialogControl::Label, 58, 14, 276, 74, messageKey, message, "GroupBox1"},
        {"btnOK", DialogControl::Button, 96, 114, 75, 25, okKey, "OK"},
        {cancel, DialogControl::Button, 190, 114, 75, 25, cancelKey, "Cancel"},
    };
}

void SetFixedDialogFrame(QWidget* window)
{
    // CustomizeWindowHint with only WindowTitleHint keeps a title bar but shows no close, minimise
    // or maximise buttons.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

TfmExit::TfmExit(QWidget* owner) : ShellWindow(QStringLiteral("fmExit"), owner)
{
    SetFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("Exit"));
    SetCaptionKey("SID_EXIT");
    BuildControls(ConfirmationRows("lbExit", "Are you sure to quit ?", "SID_EXIT_QUIT", "SID_EXIT_OK", "btnCancel",
                                   "SID_EXIT_CANCEL"));
    SetClientSize(360, 150);
    // These pointers are used without checks, so the rows must contain both names.
    btnOK = ControlAs<QPushButton>(QStringLiteral("btnOK"));
    btnCancel = ControlAs<QPushButton>(QStringLiteral("btnCancel"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfmExit::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmExit::btnExitClick);
}

void TfmExit::btnOKClick()
{
    // The confirmation is set before closeMain, so the main window's second close finds it already
    // set.
    if (setExitConfirmed)
        setExitConfirmed(true);
    // A modal show (File/Exit) ends its loop first.
    done(QDialog::Accepted);
    hide();
    if (closeMain)
        closeMain();
}

void TfmExit::btnExitClick()
{
    done(QDialog::Rejected);
    hide();
    // The confirmation is cleared only after the window has ended and hidden.
    if (setExitConfirmed)
        setExitConfirmed(false);
}
