#pragma once

#include "dialogs/ShellWindow.h"

#include <functional>

// Asks before an equaliser's bands go back to their defaults.
class TfmPeqRst : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmPeqRst(QWidget* owner = nullptr);

    // The equaliser to reset; kept between showings.
    void SetChannel(int channel) { this->channel = channel; }
    int Channel() const { return channel; }

    // Set by the main window: resets the bands of an equaliser.
    std::function<void(int channel)> resetEqBands;

    void btnOKClick();
    void btnExitClick();

protected:
    void reject() override { btnExitClick(); }

private:
    int channel = 0;
};

extern TfmPeqRst* fmPeqRst;
