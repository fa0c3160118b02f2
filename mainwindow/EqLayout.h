// Numbers the equaliser handlers of the main window share: its channels, the
// blocks of a channel's response calculator, the display types of the cuts'
// selected-band display and the height of a band row.
#pragma once

#include "link/Lunitcontrol.h"

namespace eq {
inline constexpr int kChannels = CH_RVB_EQ + 1;
// Output 3 (the woofer), whose bands and cuts stop at lower frequencies.
inline constexpr int kWoofer = CH_OUT_FIRST + 2;
// Blocks 0..31 hold bands, 32 the low cut ("HPF"), 33 the high cut ("LPF").
inline constexpr int kBandBlocks = 32;
inline constexpr int kLowCutBlock = 32;
inline constexpr int kHighCutBlock = 33;
inline constexpr int kLowCutDisplay = 5;
inline constexpr int kHighCutDisplay = 6;
inline constexpr int kRowHeight = 24;
// The woofer and the two effect equalisers show the selected band's values
// in labels, the others in value boxes.
inline constexpr bool TextsInLabels(int channel)
{
    return channel == kWoofer || channel == CH_ECHO_EQ || channel == CH_RVB_EQ;
}
}  // namespace eq
