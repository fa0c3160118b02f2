#pragma once
// What the secondary windows need of the main window: its language texts,
// its link state, and the operations through which the effect windows store
// their values in the parameter model. The main window implements it and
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
};

// The one host the windows talk to; null until the main window exists.
void SetDialogHost(DialogHost* host);
DialogHost* GetDialogHost();
