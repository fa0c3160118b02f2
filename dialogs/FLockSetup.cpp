/*
 * Sets a lock password on the unit. Both boxes must pass IsLockPassword and match. OK then sends
 * CM_MCS_SET_LOCK, disables the inputs and waits for OnAcknowledge or for tmClose to expire.
 * Either outcome disconnects and accepts, because tmClose ends the wait exactly as an
 * acknowledgement would. While awaiting_ is set, OK, Cancel, Esc and the close box all do nothing.
 * Both boxes are cleared on send, on mismatch, on cancel and on every hide.
 */
#include "dialogs/FLockSetup.h"

#include "dialogs/DialogHost.h"
#include "dialogs/LockPassword.h"
#include "link/LcmdClasses.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TfmLockSetup* fmLockSetup = nullptr;

namespace {
const std::vector<DialogRow> kRows = {
    {"lblLockPassword", DialogControl::Label, 16, 20, 110, 22, "SID_LOCK_PASSWORD", "Password"},
    {"edName", DialogControl::Edit, 130, 18, 110, 24, nullptr, nullptr},
    {"lblConfirmPassword", DialogControl::Label, 16, 54, 110, 22, nullptr, "Password (2)"},
    {"edConfirm", DialogControl::Edit, 130, 52, 110, 24, nullptr, nullptr},
    {"btnOK", DialogControl::Button, 40, 96, 75, 25, "SID_EXIT_OK", "OK"},
    {"btnExit", DialogControl::Button, 140, 96, 75, 25, "SID_EXIT_CANCEL", "Cancel"},
};
}  // namespace

TfmLockSetup::TfmLockSetup(QWidget* owner) : ShellWindow(QStringLiteral("fmLockSetup"), owner)
{
    setWindowTitle(QStringLiteral("Lock Setup"));
    SetCaptionKey("SID_LOCK_TITLE");
    BuildControls(kRows);
    SetClientSize(256, 136);
    edName = ControlAs<QLineEdit>(QStringLiteral("edName"));
    edConfirm = ControlAs<QLineEdit>(QStringLiteral("edConfirm"));
    btnOK = ControlAs<QPushButton>(QStringLiteral("btnOK"));
    btnExit = ControlAs<QPushButton>(QStringLiteral("btnExit"));
    SetUpPasswordEdit(edName);
    SetUpPasswordEdit(edConfirm);
    KeepFromCoreDumpsWhileShown(this);
    // Enter in either box acts as OK, and only while OK is enabled.
    btnOK->setDefault(true);
    // On expiry, tmClose behaves as an acknowledgement would.
    tmClose = AddTimer("tmClose", kAcknowledgeTimeoutMs);

    connect(edName, &QLineEdit::textChanged, this, &TfmLockSetup::updateOk);
    connect(edConfirm, &QLineEdit::textChanged, this, &TfmLockSetup::updateOk);
    // A new first entry asks for the second one again.
    connect(edName, &QLineEdit::textEdited, this, [this] { ClearPasswordEdit(edConfirm); });
    connect(btnOK, &QPushButton::clicked, this, &TfmLockSetup::RzBmpButton1Click);
    connect(btnExit, &QPushButton::clicked, this, &TfmLockSetup::btnExitClick);
    connect(tmClose, &QTimer::timeout, this, &TfmLockSetup::tmCloseTimer);
    // OK starts in the state that the empty boxes give.
    updateOk();
}

void TfmLockSetup::FormShow()
{
    // The caption is rebuilt on each show from the first label's text key plus " (2)".
    if (auto* l = ControlAs<QLabel>(QStringLiteral("lblConfirmPassword")))
        l->setText(TextOr(QStringLiteral("SID_LOCK_PASSWORD"), QStringLiteral("Password")) + QStringLiteral(" (2)"));
    // The inputs are re-enabled here, because a hide during a wait clears awaiting_ but leaves
    // them disabled.
    awaiting_ = false;
    tmClose->stop();
    edName->setEnabled(true);
    edConfirm->setEnabled(true);
    btnExit->setEnabled(true);
    // The same starting password on every opening, whatever was typed before.
    const QString start = DefaultLockPassword();
    edName->setText(start);
    edConfirm->setText(start);
    edName->setFocus();
    edName->selectAll();
    updateOk();
}

void TfmLockSetup::updateOk()
{
    // Whether the two entries match is checked only on OK, so a mismatch can be reported there.
    btnOK->setEnabled(!awaiting_ && IsLockPassword(edName->text()) && IsLockPassword(edConfirm->text()));
}

void TfmLockSetup::clearSecrets()
{
    ClearPasswordEdit(edName);
    ClearPasswordEdit(edConfirm);
}

void TfmLockSetup::RzBmpButton1Click()
{
    if (awaiting_ || !IsLockPassword(edName->text()) || !IsLockPassword(edConfirm->text()))
        return;
    // After a mismatch both boxes are emptied and the window stays open for another try.
    if (edName->text() != edConfirm->text()) {
        clearSecrets();
        Inform(QStringLiteral("Password Mismatch!!"));
        edName->setFocus();
        return;
    }
    // The isLinked callback takes precedence. Without it and without a host, the unit counts as
    // not linked.
    const bool linked = isLinked ? isLinked() : Host() && Host()->IsLinked();
    if (!linked) {
        clearSecrets();
        Inform(TextOr(QStringLiteral("SID_INFO_CON_FIRST"), QStringLiteral("You Must Connect First !!")));
        // Without a link the window closes as rejected.
        finish();
        return;
    }
    auto bytes = LockPasswordBytes(edName->text());
    Send(CM_MCS_SET_LOCK(UnitAddress(), bytes), 1);
    WipeBytes(bytes.data(), bytes.size());
    clearSecrets();
    // Setting awaiting_ before updateOk makes that call disable OK.
    awaiting_ = true;
    edName->setEnabled(false);
    edConfirm->setEnabled(false);
    btnExit->setEnabled(false);
    updateOk();
    tmClose->start();
}

void TfmLockSetup::OnAcknowledge()
{
    // An acknowledgement after the wait has ended, whether by time-out, success or hide, is
    // ignored.
    if (!awaiting_)
        return;
    tmCloseTimer();
}

void TfmLockSetup::tmCloseTimer()
{
    // The timer is stopped first so it cannot fire after an early acknowledgement. The awaiting_
    // check also turns a second call into a no-op.
    tmClose->stop();
    if (!awaiting_)
        return;
    // The flag is cleared before disconnecting, so a callback that arrives meanwhile finds no wait
    // pending.
    awaiting_ = false;
    // The unit is locked now: this connection ends and the next one asks for
    // the password.
    if (onDisconnect)
        onDisconnect();
    else if (DialogHost* host = Host())
        host->Disconnect();
    done(QDialog::Accepted);
    hide();
}

void TfmLockSetup::btnExitClick()
{
    if (awaiting_)
        return;
    finish();
}

void TfmLockSetup::reject()
{
    // Esc and the close box are Cancel; while the unit's answer is awaited
    // they wait for it (at most the time-out).
    if (awaiting_)
        return;
    finish();
}

// finish is shared by Cancel, Esc and the not-linked case, and it never disconnects.
void TfmLockSetup::finish()
{
    tmClose->stop();
    clearSecrets();
    done(QDialog::Rejected);
    hide();
}

void TfmLockSetup::hideEvent(QHideEvent* event)
{
    tmClose->stop();
    // Any hide ends a wait without disconnecting, and a later acknowledgement is then ignored.
    awaiting_ = false;
    clearSecrets();
    ShellWindow::hideEvent(event);
}
