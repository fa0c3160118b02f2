#pragma once

#include "dialogs/ShellWindow.h"

#include <functional>

// Asks before the unit goes back to its factory default.
class TfmFactory : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmFactory(QWidget* owner = nullptr);

    // Sends the factory-default request; unset, the main window's own
    // FactoryReset serves.
    std::function<void()> factoryReset;

    void btnOKClick();
    void bnCancelClick();

protected:
    void reject() override { bnCancelClick(); }
};

extern TfmFactory* fmFactory;
