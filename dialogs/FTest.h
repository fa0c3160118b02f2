// Switches the unit's input between the analog input and its test
// generator: pink noise, white noise or a sine at one of 31 third-octave
// frequencies. Every choice goes to the unit at once.
#pragma once

#include "dialogs/ShellWindow.h"

#include <array>

class QComboBox;
class QRadioButton;

class TfmTest : public ShellWindow {
    Q_OBJECT
public:
    explicit TfmTest(QWidget* owner = nullptr);

    static constexpr int kFrequencies = 31;

    // The click of the four mode buttons: the mode is the sender's place
    // (0 analog input, 1 pink, 2 white, 3 sine); any other sender, nothing.
    void rbAnalogInClick(QObject* sender);
    // A frequency chosen in the list: the sine, at that frequency.
    void cbSineFreqSelect();
    void bnExitClick();

private:
    void sendMode(int mode);

    std::array<QRadioButton*, 4> modes_{};
    QComboBox* frequencies_ = nullptr;
};

extern TfmTest* fmTest;
