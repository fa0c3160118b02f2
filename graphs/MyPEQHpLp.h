#pragma once
// Half-decibel band-table editor: the band editor's rows, texts and events
// with at most 15 rows, gain in 0.5 dB steps and its values kept in single
// precision.

#include "graphs/MyPEQCommon.h"

class TMyPEQHpLp : public PeqEditorBase {
    Q_OBJECT
public:
    static constexpr int MaxRows = 15;

    explicit TMyPEQHpLp(QWidget* parent = nullptr);

    // 1..15; repaints at once and fires nothing.
    void SetChannelNumber(int n);

    void SetFreqValue(int row, float hz);
    void SetQValue(int row, float qIndex);
    void SetGainValue(int row, float db);
    void SetEqParamValue(int row, float hz, float qIndex, float db, int type, bool bypass);
};
