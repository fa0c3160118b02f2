/*
 * Constructs the 50-row editor with 10 gain steps per dB, 0.1 dB per step, double-precision
 * working values, a gain up-down range of 120 and a 14-entry colour table. Each single-value
 * setter fires OnChange after storing its value.
 */
#include "graphs/MyPEQGain.h"

#include <algorithm>

namespace {

// Band colours, shared with the band handles of the curve displays: 14
// colours repeated.
const std::vector<BgrColor> kNumberColors = {
    0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x00FF00, 0xFF0000, 0xF0CAA6,
    0x800080, 0x808000, 0x000080, 0xF0FBFF, 0x008080, 0x808080, 0x800000,
};

}  // namespace

TMyPEQGain::TMyPEQGain(QWidget* parent)
    : PeqEditorBase(parent, Config{MaxRows, 10, 0.1, false, kNumberColors, 120})
{
}

// An unchanged count returns at once and fires nothing. Any other count is clamped first (0
// becomes 1, 80 becomes 50), then Change fires.
void TMyPEQGain::SetChannelNumber(int n)
{
    if (n == GetChannelNumber())
        return;
    SetChannelNumberValue(std::clamp(n, 1, MaxRows));
    Change();
}

void TMyPEQGain::SetFreqValue(int row, double hz)
{
    DoSetFreqValue(row, hz);
    Change();
}

void TMyPEQGain::SetQValue(int row, double qIndex)
{
    DoSetQValue(row, qIndex);
    Change();
}

void TMyPEQGain::SetGainValue(int row, double db)
{
    DoSetGainValue(row, db);
    Change();
}

void TMyPEQGain::SetEqParamValue(int row, double hz, double qIndex, double db, int type, bool bypass)
{
    // Unlike the single-value setters, this one calls no Change of its own.
    DoSetEqParamValue(row, hz, qIndex, db, type, bypass);
}
