// The microphone exciter window: the two bands of microphone A's or B's
// exciter and its on/off button. The main window chooses the microphone and
// loads the window from the model each time it opens it.
#pragma once

#include "dialogs/ExciterWindow.h"

#include <cstdint>

class TfmExciter : public ExciterWindow {
    Q_OBJECT
public:
    explicit TfmExciter(QWidget* owner = nullptr);

    // The microphone edited: 0 microphone A, 1 microphone B.
    void SetChannel(std::uint8_t mic) { channel = mic; }
    std::uint8_t GetChannel() const { return channel; }

    // Shows the exciter on (bnBypass down, "on" caption) or off; sends nothing.
    void ShowBypassState(bool on);

    // Handlers, as the window binds them.
    void isExciterLowFreqChange(QObject* sender) { LowBandChange(sender); }
    void isExciterHighFreqChange(QObject* sender) { HighBandChange(sender); }
    void bnBypassClick(QObject* sender = nullptr);

protected:
    void FormShow() override;
    std::uint8_t Channel() const override { return channel; }
    void StoreBand(std::uint8_t band, std::int8_t gain, std::uint16_t freq) override;

private:
    std::uint8_t channel = 0;
};

extern TfmExciter* fmExciter;
