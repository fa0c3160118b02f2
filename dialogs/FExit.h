#pragma once

#include "dialogs/ShellWindow.h"

#include <functional>

class QPushButton;

// Exit confirmation. OK confirms and asks the main window to close again;
// Cancel (also Esc) closes this window and clears the confirmation.
class TfmExit : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmExit(QWidget* owner = nullptr);

    std::function<void(bool confirmed)> setExitConfirmed;
    std::function<void()> closeMain;

    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();
    void btnExitClick();

protected:
    void reject() override { btnExitClick(); }
};

extern TfmExit* fmExit;

// The face of the three confirmations: a message beside a picture in a grey
// group, and OK and Cancel buttons of the given names.
std::vector<DialogRow> ConfirmationRows(const char* label, const char* message, const char* messageKey,
                                        const char* okKey, const char* cancel, const char* cancelKey);
// No title-bar buttons: the window is answered with its own buttons.
void SetFixedDialogFrame(QWidget* window);
