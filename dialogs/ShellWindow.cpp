#include "dialogs/ShellWindow.h"

namespace {
ShellWindow::ModalRunner& Runner()
{
    static ShellWindow::ModalRunner runner;
    return runner;
}
}  // namespace

ShellWindow::ShellWindow(const QString& name, QWidget* owner) : QDialog(owner)
{
    setObjectName(name);
    resize(360, 200);
}

void ShellWindow::SetModalRunner(ModalRunner runner)
{
    Runner() = std::move(runner);
}

int ShellWindow::ShowModal()
{
    if (modalRunning_ || isVisible())
        return QDialog::Rejected;
    modalRunning_ = true;
    BeforeModal();
    int result = QDialog::Rejected;
    if (Runner()) {
        setResult(QDialog::Rejected);
        show();
        // Copy: the runner may replace itself while it runs.
        const ModalRunner runner = Runner();
        result = runner(this);
        if (isVisible())
            hide();
    } else {
        result = exec();
    }
    modalRunning_ = false;
    return result;
}
