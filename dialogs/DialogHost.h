#pragma once
// What the secondary windows need of the main window: its language texts,
// its link state, and the operations through which the effect windows store
// their values in the parameter model (and through it send some of them). The main window implements it and
// registers itself once at creation with SetDialogHost(this); tests register
// a fake, or none.
//
// The windows send their own commands through the model's send path
// (link/MainServices.h); the effect windows never touch the model itself.

#include "link/LBandParam.h"

#include <QString>

#include <cstdint>

class DialogHost {
public:
    virtual ~DialogHost() = default;

    // The text of a language key in the current language.
    virtual QString GetLanguageText(const QString& key) const = 0;
    // A unit is identified and its parameters were read.
    virtual bool IsLinked() const = 0;
    // Ends the connection to the unit (nothing without one).
    virtual void Disconnect() = 0;
    // Asks the unit for its factory default.
    virtual void FactoryReset() = 0;

    // --- The effect windows' bridge to the parameter model ---
    // One band of a microphone's exciter (channel 0 or 1; band 0 low, any
    // other value high); stores only, the window sends the band itself.
    virtual void SetExciterBand(std::int8_t channel, std::int8_t gain, std::uint16_t freq, std::uint8_t band) = 0;
    // A microphone's exciter on (1) or off (0); stores and sends.
    virtual void SetMicExciter(std::int8_t channel, std::uint8_t value) = 0;
    // One band of the music enhancer; stores only.
    virtual void SetBbeBand(std::int8_t gain, std::uint16_t freq, std::uint8_t band) = 0;
    // The enhancer mode 0 off, 1 on, 2 automatic; stores and sends.
    virtual void SetBbe(int value) = 0;
    // A channel's all-pass record as its equaliser band `band`; stores and
    // sends (a bypassed band goes out flat).
    virtual void SetAllpassParam(int channel, int band, LBandParam record, std::uint8_t bypassed) = 0;
    // One compressor value of output channel 3..6: selector 0 the threshold
    // as a track-bar position -80..40, 1 attack, 2 release, 3 ratio index;
    // stores it and sends the output's four compressor words.
    virtual void SetCompParam(int channel, int selector, int value) = 0;
};

// The one host the windows talk to; null until the main window exists.
void SetDialogHost(DialogHost* host);
DialogHost* GetDialogHost();
