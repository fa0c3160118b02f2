// Panel lock set-up: sets or clears the unit's front-panel password.
#pragma once

#include "dialogs/ShellWindow.h"

#include <cstdint>
#include <functional>

class TfmLockSetup : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmLockSetup(QWidget* owner = nullptr);

    // The unit acknowledged the lock command.
    void SetResult(std::uint8_t verdict);

    // Drops the link and tells whether a unit is linked; set by the main window.
    std::function<void()> onDisconnect;
    std::function<bool()> isLinked;
};

extern TfmLockSetup* fmLockSetup;
