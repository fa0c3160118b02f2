// Panel lock set-up: sends a new front-panel password to the unit, then ends
// the connection once the unit has taken it (or after a time-out).
#pragma once

#include "dialogs/ShellWindow.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QTimer;

class TfmLockSetup : public ShellWindow {
    Q_OBJECT
public:
    // How long the dialog waits for the unit's acknowledgement.
    static constexpr int kAcknowledgeTimeoutMs = 3000;

    explicit TfmLockSetup(QWidget* owner = nullptr);

    // The main window hands over the unit's acknowledgement (reply 1) while
    // AwaitingAcknowledge() is true.
    bool AwaitingAcknowledge() const { return awaiting_; }
    void OnAcknowledge();

    // Drops the link and tells whether a unit is linked; unset, the main
    // window's own Disconnect and linked flag serve.
    std::function<void()> onDisconnect;
    std::function<bool()> isLinked;

    // Handlers.
    void RzBmpButton1Click();
    void btnExitClick();
    void tmCloseTimer();

protected:
    void FormShow() override;
    void reject() override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateOk();
    void clearSecrets();
    void finish();

    QLineEdit* edName = nullptr;
    QLineEdit* edConfirm = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
    QTimer* tmClose = nullptr;
    bool awaiting_ = false;
};

extern TfmLockSetup* fmLockSetup;
