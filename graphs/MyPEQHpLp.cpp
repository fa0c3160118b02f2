/*
 * Constructs the 15-row editor with 2 gain steps per dB, 0.5 dB per step, single-precision working
 * values, a gain up-down range of 24 and a 15-entry colour table. The setters take floats and fire
 * OnChange after each single value.
 */
#include "graphs/MyPEQHpLp.h"

#include <algorithm>

namespace {

const std::vector<BgrColor> kNumberColors = {
    0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x00FF00, 0xFF0000, 0xF0CAA6, 0x800080,
    0x808000, 0x000080, 0xF0FBFF, 0x008080, 0x808080, 0xC0C0C0, 0x000000,
};

}  // namespace

TMyPEQHpLp::TMyPEQHpLp(QWidget* parent)
    : PeqEditorBase(parent, Config{MaxRows, 2, 0.5, true, kNumberColors, 24})
{
}

void TMyPEQHpLp::SetChannelNumber(int n)
{
    if (n == GetChannelNumber())
        return;
    // The count is clamped to 1..15, so 20 becomes 15. The editor then calls RePaint and schedules
    // a repaint instead of firing Change.
    SetChannelNumberValue(std::clamp(n, 1, MaxRows));
    RePaint();
    update();
}

void TMyPEQHpLp::SetFreqValue(int row, float hz)
{
    DoSetFreqValue(row, hz);
    Change();
}

void TMyPEQHpLp::SetQValue(int row, float qIndex)
{
    DoSetQValue(row, qIndex);
    Change();
}

void TMyPEQHpLp::SetGainValue(int row, float db)
{
    DoSetGainValue(row, db);
    Change();
}

void TMyPEQHpLp::SetEqParamValue(int row, float hz, float qIndex, float db, int type, bool bypass)
{
    DoSetEqParamValue(row, hz, qIndex, db, type, bypass);
}
