#pragma once

#include "dialogs/ShellWindow.h"

#include <functional>

class QPushButton;

// Exit confirmation. Its full face comes later; OK and Cancel already carry
// the close path: OK confirms and asks the main window to close again,
// Cancel closes this window and clears the confirmation.
class TfmExit : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmExit(QWidget* owner = nullptr);

    std::function<void(bool confirmed)> setExitConfirmed;
    std::function<void()> closeMain;

    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void btnOKClick();
    void btnCancelClick();
};

extern TfmExit* fmExit;
