#pragma once
// Band-table editor of the parametric equalisers: one row per band with
// frequency, Q and gain boxes, a type list and a bypass button. Gain moves
// in 0.1 dB steps; the editor holds 50 rows and shows ChannelNumber of them.

#include "graphs/MyPEQCommon.h"

class TMyPEQGain : public PeqEditorBase {
    Q_OBJECT
public:
    static constexpr int MaxRows = 50;

    explicit TMyPEQGain(QWidget* parent = nullptr);

    // 1..50; a change fires OnChange through Change. Takes effect at the
    // next relayout.
    void SetChannelNumber(int n);

    void SetFreqValue(int row, double hz);
    void SetQValue(int row, double qIndex);
    void SetGainValue(int row, double db);
    void SetEqParamValue(int row, double hz, double qIndex, double db, int type, bool bypass);
};
