// The exciter and the enhancer windows are twins: a low and a high band,
// each with a frequency and a gain track bar and their value boxes, and two
// reference buttons that load fixed values into all four bars and send
// them. Every move stores the band in the model through the main window and
// sends it as one band command.
#pragma once

#include "dialogs/EffectWindow.h"

#include <array>
#include <cstdint>
#include <vector>

class ExciterWindow : public EffectWindow {
    Q_OBJECT
public:
    // Low frequency, low gain, high frequency, high gain.
    using Reference = std::array<int, 4>;

    struct Twin {
        const char* prefix;     // "Exciter" or "Bbe": "isExciterLowFreq", ...
        const char* keyPrefix;  // "SID_EXCITER_" or "SID_BBE_"
        std::uint8_t lowSelector;
        std::uint8_t highSelector;
        int highGainFactor;  // the high band's gain text is (position + offset) * factor
        int highGainOffset;
        Reference expert;  // also the bars' initial positions
        Reference karaoke;
        // Ranges of the low and high frequency bars.
        int lowFreqMin, lowFreqMax, highFreqMin, highFreqMax;
    };

    // Handlers: a bar of the low or the high band moved; the references.
    void LowBandChange(QObject* sender);
    void HighBandChange(QObject* sender);
    void bnExpertClick(QObject* sender = nullptr);
    void bnKaraokeClick(QObject* sender = nullptr);

protected:
    ExciterWindow(const QString& name, const Twin& twin, QWidget* owner);

    // The rows of the two bands and the reference buttons, under a
    // background of the given client height; the twins add their own.
    std::vector<DialogRow> BandRows(int clientHeight, int buttonsTop, int buttonsLeft) const;
    void BindBandHandlers();

    // The input channel in the band command: 0 or 1 for a microphone, 2 music.
    virtual std::uint8_t Channel() const = 0;
    // Stores one band (0 low, 1 high) in the model through the main window.
    virtual void StoreBand(std::uint8_t band, std::int8_t gain, std::uint16_t freq) = 0;

private:
    void BandChange(std::uint8_t band, QObject* sender);
    void LoadReference(const Reference& values);

    Twin twin_;
};
