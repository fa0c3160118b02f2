// Unlock dialog: asks for the panel password of a locked unit and sends it.
#pragma once

#include "dialogs/ShellWindow.h"

#include <cstdint>
#include <functional>

class TfmLockPassWord : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmLockPassWord(QWidget* owner = nullptr);

    // The unit's verdict on the password sent: 1 accepted, 0 refused.
    void SetResult(std::uint8_t verdict);

    // Drops the link; set by the main window.
    std::function<void()> onDisconnect;
};

extern TfmLockPassWord* fmLockPassWord;
