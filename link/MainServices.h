#pragma once
// What the parameter model needs of the main window: the send path, the
// sending-suppressed flag, the unit address and the two preset lists of the
// store and recall dialogs. TfmMain implements it and registers itself once
// at creation with SetMainServices(this); tests register a recording fake.
//
// Without a registered instance the model works alone: setters store and
// nothing is sent.

#include "link/Lcmd.h"

#include <QString>

#include <cstdint>

class MainServices {
public:
    virtual ~MainServices() = default;

    // True while the main window fills its controls from the model or applies
    // an image: the setters then store without sending.
    virtual bool IsSendSuppressed() const = 0;

    // The current unit address; commands carry its low 8 bits.
    virtual int GetUnitAddress() const = 0;

    // Deferred send through the one pending slot (the setters' path).
    // append: 1 = always queue behind, 0 = may replace a queued frame of the
    // same code. frameMode is handed to LCmd::GetBytes; every caller passes 1.
    virtual void SendCommand(const LCmd& cmd, std::uint8_t append, std::uint8_t frameMode) = 0;

    // Writes the command to the link at once.
    virtual void SendNow(const LCmd& cmd, std::uint8_t append, std::uint8_t frameMode) = 0;

    // Replaces the 7-character name in a row of the recall dialog's list
    // (rows 1..16 are slots 1..16) and of the store dialog's list (rows 0..15
    // are slots 1..16).
    virtual void SetRecallPresetName(int row, const QString& name) = 0;
    virtual void SetStorePresetName(int row, const QString& name) = 0;
};

// The one instance the model talks to; null until the main window exists.
void SetMainServices(MainServices* services);
MainServices* GetMainServices();
