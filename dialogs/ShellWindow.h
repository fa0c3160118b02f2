// Base of the secondary windows: created once at start, hidden until shown,
// and shown modally at most once at a time.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class ShellWindow : public QDialog {
    Q_OBJECT
public:
    using ModalRunner = std::function<int(ShellWindow*)>;

    ShellWindow(const QString& name, QWidget* owner);

    // exec() guarded against a second show while the window is already up;
    // returns QDialog::Rejected when it was.
    int ShowModal();
    bool IsModalRunning() const { return modalRunning_; }

    // Process-wide stand-in for the modal loop, for tests: while set, a modal
    // show shows the window, calls the runner with it instead of entering a
    // loop, and returns what the runner returns. Pass {} to restore exec().
    static void SetModalRunner(ModalRunner runner);

protected:
    // Called when a modal show starts, before the window appears.
    virtual void BeforeModal() {}

private:
    bool modalRunning_ = false;
};
