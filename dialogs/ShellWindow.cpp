#include "dialogs/ShellWindow.h"

ShellWindow::ShellWindow(const QString& name, QWidget* owner) : QDialog(owner)
{
    setObjectName(name);
    resize(360, 200);
}

int ShellWindow::ShowModal()
{
    if (isVisible())
        return QDialog::Rejected;
    return exec();
}
