// Base of the secondary windows: created once at start, hidden until shown,
// and shown modally at most once at a time.
#pragma once

#include <QDialog>
#include <QString>

class ShellWindow : public QDialog {
    Q_OBJECT
public:
    ShellWindow(const QString& name, QWidget* owner);
    // exec() guarded against a second show while the window is already up;
    // returns QDialog::Rejected when it was.
    int ShowModal();
};
