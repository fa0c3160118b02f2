#include "dialogs/FProcess.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

TfmProcess* fmProcess = nullptr;

TfmProcess::TfmProcess(QWidget* owner) : ShellWindow(QStringLiteral("fmProcess"), owner)
{
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    StatusBar = new QLabel(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    auto* col = new QVBoxLayout(this);
    col->addWidget(ProgressBar);
    col->addWidget(StatusBar);
    timeout_ = new QTimer(this);
    timeout_->setSingleShot(true);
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
    Disarm();
    closing_ = true;
    if (IsModalRunning())
        done(QDialog::Rejected);
    hide();
    closing_ = false;
}

bool TfmProcess::IsShowing() const { return isVisible(); }

void TfmProcess::ArmTimeout(int ms, std::function<void()> onTimeout)
{
    onTimeout_ = std::move(onTimeout);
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
    auto callback = std::move(onTimeout_);
    Close();
    if (callback)
        callback();
}

void TfmProcess::closeEvent(QCloseEvent* event)
{
    if (closing_)
        event->accept();
    else
        event->ignore();
}

void TfmProcess::keyPressEvent(QKeyEvent* event)
{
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
