// The all-pass window: one phase-shifting filter for each of microphone A,
// microphone B, music and outputs 1, 2 and 4. Each channel's all-pass is the
// band record that follows its equaliser bands, written flat with one of two
// all-pass band types; the window stores and sends it through the main
// window, and follows the model through UpdateFromModel.
#pragma once

#include "dialogs/EffectWindow.h"
#include "link/LBandParam.h"

#include <cstdint>

class TfmAllpass : public EffectWindow {
    Q_OBJECT
public:
    explicit TfmAllpass(QWidget* owner = nullptr);

    // Band types of the type list's items BYPASS, ALLPASS 1, ALLPASS 2.
    static constexpr std::uint8_t kTypeBypass = 0;
    static constexpr std::uint8_t kTypeAllpass1 = 7;
    static constexpr std::uint8_t kTypeAllpass2 = 17;

    // The all-pass band of channel 0..6, or -1 for a channel without one.
    static int AllpassBand(int channel);

    // Moves a channel's group to the record, sending nothing: its bars to the
    // record's frequency and Q, and for an all-pass type (or bypass) its list
    // and the enable states. A channel without a group changes nothing.
    void UpdateFromModel(int channel, const LBandParam& record);

    // Handlers, as the window binds them.
    void isAllpassFreqInAChange(QObject* sender);
    void isAllpassBwInAChange(QObject* sender);
    void rzcAllpassTypeInAChange(QObject* sender);

private:
    struct Group;
    // The controls of the group of a channel; false when one is missing.
    bool FindGroup(int channel, Group& group) const;
    // A frequency or Q bar moved: its text, then the record.
    void BarMoved(QObject* sender, bool frequency);
    void Store(int channel, const Group& group);
};

extern TfmAllpass* fmAllpass;
