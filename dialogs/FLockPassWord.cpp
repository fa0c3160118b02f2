/*
 * Runs the unlock exchange. OK submits the password, resets the verdict to kAwaited and starts
 * tmCheck. SetResult stores the verdict from outside, and each tmCheck tick acts on it. A verdict
 * of 0 informs the user and reopens the box. A verdict of 1 starts tmCmd, whose tick sends the
 * parameter-read command and accepts. With no verdict after kCheckLimit repeats, the user is told
 * of a time-out and the dialog cancels, dropping the link. Each timer handler stops its own timer,
 * so every start yields one tick.
 */
#include "dialogs/FLockPassWord.h"

#include "dialogs/DialogHost.h"
#include "dialogs/LockPassword.h"
#include "link/LcmdClasses.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TfmLockPassWord* fmLockPassWord = nullptr;

namespace {
const std::vector<DialogRow> kRows = {
    {"lblLockPassword", DialogControl::Label, 16, 20, 110, 22, "SID_UNLOCK_PASSWORD", "Password"},
    {"edName", DialogControl::Edit, 130, 18, 110, 24, nullptr, nullptr},
    {"btnOK", DialogControl::Button, 40, 62, 75, 25, "SID_EXIT_OK", "OK"},
    {"bnCancel", DialogControl::Button, 140, 62, 75, 25, "SID_EXIT_CANCEL", "Cancel"},
};
constexpr std::uint8_t kParamReadStart = 0x22;
// What the box shows in place of a password.
const char* const kMask = "****";

}  // namespace

TfmLockPassWord::TfmLockPassWord(QWidget* owner) : ShellWindow(QStringLiteral("fmLockPassWord"), owner)
{
    setWindowTitle(QStringLiteral("Unlock"));
    SetCaptionKey("SID_UNLOCK_TITLE");
    BuildControls(kRows);
    SetClientSize(256, 100);
    edName = ControlAs<QLineEdit>(QStringLiteral("edName"));
    btnOK = ControlAs<QPushButton>(QStringLiteral("btnOK"));
    bnCancel = ControlAs<QPushButton>(QStringLiteral("bnCancel"));
    SetUpPasswordEdit(edName);
    KeepFromCoreDumpsWhileShown(this);
    btnOK->setDefault(true);
    // OK stays disabled until the text passes IsLockPassword; the textChanged handler keeps it in
    // step.
    btnOK->setEnabled(false);
    tmCheck = AddTimer("tmCheck", kTickMs);
    tmCmd = AddTimer("tmCmd", kTickMs);

    connect(edName, &QLineEdit::textChanged, this,
            [this](const QString& text) { btnOK->setEnabled(IsLockPassword(text)); });
    connect(btnOK, &QPushButton::clicked, this, &TfmLockPassWord::RzBmpButton1Click);
    connect(bnCancel, &QPushButton::clicked, this, &TfmLockPassWord::bnCancelClick);
    connect(tmCheck, &QTimer::timeout, this, &TfmLockPassWord::tmCheckTimer);
    connect(tmCmd, &QTimer::timeout, this, &TfmLockPassWord::tmCmdTimer);
}

void TfmLockPassWord::FormShow()
{
    editAgain();
}

void TfmLockPassWord::editAgain()
{
    // The mask, selected, so that typing replaces it.
    ClearPasswordEdit(edName, QString::fromLatin1(kMask));
    edName->setFocus();
    edName->selectAll();
}

void TfmLockPassWord::RzBmpButton1Click()
{
    // The check is repeated here, independent of the button's enabled state.
    if (!IsLockPassword(edName->text()))
        return;
    auto bytes = LockPasswordBytes(edName->text());
    Send(CM_MCS_PASS_SUBMIT(UnitAddress(), 0, bytes), 1);
    // The byte copy of the password is wiped once it has been sent.
    WipeBytes(bytes.data(), bytes.size());
    editAgain();
    checkCount = 0;
    // Resetting the verdict and the count before starting the timer keeps a verdict left over from
    // an earlier attempt from being acted on.
    unlockResult = kAwaited;
    tmCheck->start();
}

void TfmLockPassWord::tmCheckTimer()
{
    // Counting starts at 1. Ticks 1..30 restart the timer and tick 31 times out, so the wait is 31
    // × 100 ms, about 3.1 s. A uint8 cannot overflow here.
    ++checkCount;
    tmCheck->stop();
    switch (unlockResult) {
    case 0:
        Inform(QStringLiteral("Password Error!!"));
        if (isVisible())
            editAgain();
        break;
    case 1:
        // The read command is sent one tick later, from tmCmdTimer.
        tmCmd->start();
        break;
    case kAwaited:
        if (checkCount <= kCheckLimit) {
            tmCheck->start();
        } else {
            Inform(QStringLiteral("Check Time Out!"));
            bnCancelClick();
        }
        break;
    // Any other value leaves tmCheck stopped, so nothing more happens until the next submit.
    default:
        break;
    }
}

void TfmLockPassWord::tmCmdTimer()
{
    tmCmd->stop();
    Send(CM_MCS_CMD(UnitAddress(), kParamReadStart), 0);
    done(QDialog::Accepted);
    hide();
}

void TfmLockPassWord::bnCancelClick()
{
    tmCheck->stop();
    tmCmd->stop();
    ClearPasswordEdit(edName);
    // The onDisconnect callback takes precedence over the host's Disconnect.
    if (onDisconnect)
        onDisconnect();
    else if (DialogHost* host = Host())
        host->Disconnect();
    done(QDialog::Rejected);
    hide();
}

void TfmLockPassWord::reject()
{
    // Esc and the close box are Cancel.
    bnCancelClick();
}

void TfmLockPassWord::hideEvent(QHideEvent* event)
{
    // This runs on every hide, including after accept or cancel, so a pending verdict is never
    // acted on and the box is always emptied.
    tmCheck->stop();
    tmCmd->stop();
    ClearPasswordEdit(edName);
    ShellWindow::hideEvent(event);
}
