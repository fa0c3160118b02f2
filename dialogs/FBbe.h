// The music enhancer window: the two bands of the music input's enhancer
// and its mode (off, on, automatic). Its controls follow the model whenever
// the main window refills from it; opening it loads nothing.
#pragma once

#include "dialogs/ExciterWindow.h"

class TfmBbe : public ExciterWindow {
    Q_OBJECT
public:
    explicit TfmBbe(QWidget* owner = nullptr);

    // Handlers, as the window binds them.
    void isBbeLowFreqChange(QObject* sender) { LowBandChange(sender); }
    void isBbeHighFreqChange(QObject* sender) { HighBandChange(sender); }
    void rzbMode0Click(QObject* sender);
    void sbBbeAutoClick(QObject* sender = nullptr);

protected:
    std::uint8_t Channel() const override { return 2; }
    void StoreBand(std::uint8_t band, std::int8_t gain, std::uint16_t freq) override;
};

extern TfmBbe* fmBbe;
