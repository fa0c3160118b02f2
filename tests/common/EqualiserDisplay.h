#pragma once
// The settings the main window gives its equaliser displays: ±18 dB, the
// audio band on the frequency axis, a 4096-point scale at 96 kHz.
#include "graphs/FFTDrawBase.h"

inline void SetUpAsEqualiserDisplay(FFTDrawBase& d)
{
    d.SetXAutoScale(false);
    d.SetYAutoScale(false);
    d.SetYMax(18);
    d.SetYMin(-18);
    d.SetXMin(966);
    d.SetXMax(3840);
    d.SetSampleRate(n96000);
    d.SetFFTNuimber(n4096);
}
