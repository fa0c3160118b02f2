/*
 * Drives the progress window of long link operations: the caller sets the maximum, position and
 * status text, shows it non-modally and ends it with Close. ArmTimeout starts a single timer whose
 * expiry closes the window, runs the stored callback and then informs the user. The closing_ flag
 * lets Close's own hide and done get through closeEvent and reject, while the close box and Escape
 * are refused.
 */
#include "dialogs/FProcess.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

TfmProcess* fmProcess = nullptr;

namespace {
const std::vector<DialogRow> kRows = {
    {"ProgressBar", DialogControl::Progress, 10, 12, 380, 22, nullptr, nullptr},
    {"StatusBar", DialogControl::Status, 0, 46, 400, 20, nullptr, "download now"},
};
}  // namespace

TfmProcess::TfmProcess(QWidget* owner) : ShellWindow(QStringLiteral("fmProcess"), owner)
{
    // No title-bar buttons, above the other windows: only its driver closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Process"));
    SetCaptionKey("SID_PROCESS");
    BuildControls(kRows);
    SetClientSize(400, 66);
    ProgressBar = ControlAs<QProgressBar>(QStringLiteral("ProgressBar"));
    StatusBar = ControlAs<QLabel>(QStringLiteral("StatusBar"));
    // The interval is 0 here; ArmTimeout passes the real time to start.
    timeout_ = AddTimer("tmTimeout", 0);
    connect(timeout_, &QTimer::timeout, this, &TfmProcess::timedOut);
}

void TfmProcess::SetStatusText(const QString& text) { StatusBar->setText(text); }
QString TfmProcess::StatusText() const { return StatusBar->text(); }
void TfmProcess::SetMax(int max) { ProgressBar->setMaximum(max); }
void TfmProcess::SetPosition(int position) { ProgressBar->setValue(position); }
int TfmProcess::Position() const { return ProgressBar->value(); }
int TfmProcess::Max() const { return ProgressBar->maximum(); }

void TfmProcess::ShowNonModal()
{
    if (!isVisible())
        show();
}

void TfmProcess::HideWindow() { hide(); }

void TfmProcess::Close()
{
    // Disarming first means a Close during an armed wait drops the callback, so timedOut never
    // fires afterwards.
    Disarm();
    closing_ = true;
    // done only ends a running modal loop; hide covers a non-modal show.
    if (IsModalRunning())
        done(QDialog::Rejected);
    hide();
    closing_ = false;
}

bool TfmProcess::IsShowing() const { return isVisible(); }

void TfmProcess::ArmTimeout(int ms, std::function<void()> onTimeout, const QString& message)
{
    onTimeout_ = std::move(onTimeout);
    timeoutMessage_ = message;
    timeout_->start(ms);
}

void TfmProcess::Disarm()
{
    timeout_->stop();
    onTimeout_ = {};
}

bool TfmProcess::IsArmed() const { return timeout_->isActive(); }

void TfmProcess::timedOut()
{
    // The callback is moved out before Close, whose Disarm would clear it.
    auto callback = std::move(onTimeout_);
    const QString message =
        timeoutMessage_.isEmpty()
            ? TextOr(QStringLiteral("SID_PROCESS_NO_ANSWER"), QStringLiteral("No answer from the unit !!"))
            : timeoutMessage_;
    Close();
    // The driver forgets its operation before the user reads the message, so
    // a late reply finds nothing to continue.
    if (callback)
        callback();
    Inform(message);
}

void TfmProcess::closeEvent(QCloseEvent* event)
{
    // Only closes started by the program get through.
    if (closing_)
        event->accept();
    else
        event->ignore();
}

void TfmProcess::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed so the base dialog does not reject.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    ShellWindow::keyPressEvent(event);
}

void TfmProcess::reject()
{
    if (closing_)
        ShellWindow::reject();
}
