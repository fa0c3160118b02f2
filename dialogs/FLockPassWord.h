// Unlock dialog: asks for the panel password of a locked unit, submits it
// and waits for the unit's verdict; once accepted it starts the parameter
// read, on Cancel or without a verdict it ends the connection.
#pragma once

#include "dialogs/ShellWindow.h"

#include <cstdint>
#include <functional>

class QLineEdit;
class QPushButton;
class QTimer;

class TfmLockPassWord : public ShellWindow {
    Q_OBJECT
public:
    static constexpr int kTickMs = 100;
    // Ticks of tmCheck that a verdict is awaited after the first (31 in all).
    static constexpr int kCheckLimit = 30;
    static constexpr std::uint8_t kAwaited = 255;

    explicit TfmLockPassWord(QWidget* owner = nullptr);

    // The unit's verdict on the password sent: 1 accepted, 0 refused. Only
    // stored; the next tmCheck tick acts on it.
    void SetResult(std::uint8_t verdict) { unlockResult = verdict; }
    std::uint8_t UnlockResult() const { return unlockResult; }
    int CheckCount() const { return checkCount; }

    // Drops the link; unset, the main window's own Disconnect serves.
    std::function<void()> onDisconnect;

    // Handlers.
    void RzBmpButton1Click();
    void bnCancelClick();
    void tmCheckTimer();
    void tmCmdTimer();

protected:
    void FormShow() override;
    void reject() override;
    void hideEvent(QHideEvent* event) override;

private:
    void editAgain();

    QLineEdit* edName = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* bnCancel = nullptr;
    QTimer* tmCheck = nullptr;
    QTimer* tmCmd = nullptr;
    std::uint8_t checkCount = 0;
    std::uint8_t unlockResult = kAwaited;
};

extern TfmLockPassWord* fmLockPassWord;
