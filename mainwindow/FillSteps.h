// The small steps the window's fills from the model are made of: find a
// control by name and move it through its ordinary property. A control that
// is missing (or of another kind) stops the fill: every step after it does
// nothing and `ok` stays false.
#pragma once

#include "link/LBandParam.h"
#include "mainwindow/FMain.h"

#include <QString>

class LUnitControl;
class TMyPEQGain;

class FillSteps {
public:
    FillSteps(TfmMain& window, const LUnitControl& model) : w(window), m(model) {}

    bool ok = true;

    template <class T>
    T* get(const QString& name)
    {
        if (!ok)
            return nullptr;
        T* c = w.Find<T>(name);
        ok = c != nullptr;
        return c;
    }

    // Track bar position (the bar clamps to its range); its position after.
    bool bar(const QString& name, int value);
    int barPosition(const QString& name);
    // A twin takes the position of another bar.
    bool barCopy(const QString& to, const QString& from) { return bar(to, barPosition(from)); }
    // Up-down position (clamped); its position after.
    bool upDown(const QString& name, int value);
    int upDownPosition(const QString& name);
    // Text of a value box or label.
    bool text(const QString& name, const QString& text);
    QString textOf(const QString& name);
    bool down(const QString& name, bool isDown);
    bool lit(const QString& name, bool isLit);
    bool visible(const QString& name, bool isVisible);
    bool enabled(const QString& name, bool isEnabled);
    bool left(const QString& name, int x);
    bool raise(const QString& name);
    // A button chosen by a value: prefix + the digit of the value + rest.
    // A value that names no button of the family (0..count-1) puts every
    // button of it up.
    bool choose(const QString& prefix, int value, int count, const QString& rest = QString());
    // Any widget by name, handed to `set`.
    template <class F>
    bool widget(const QString& name, F set)
    {
        if (auto* c = get<QWidget>(name))
            set(c);
        return ok;
    }
    // Caption from a language key while the button is down, another while up.
    bool downCaption(const QString& name, bool isDown, const QString& keyDown, const QString& keyUp);

    // Band b of channel ch into its editor (the equaliser band step).
    bool band(TMyPEQGain* editor, int ch, int b);
    bool bands(int ch, int count);
    // Low cut (`lowCut`) or high cut of a channel: frequency bar and box,
    // slope list and, for a low cut, the bypass button.
    bool cut(int ch, bool lowCut);
    // The four mix levels of an output with their gain-page twins.
    bool mixLevels(int ch);

private:
    TfmMain& w;
    const LUnitControl& m;
};

// Texts the fills and the band handlers write: a cut's frequency from its
// bar position, a band's frequency in Hz, gain and Q from their bar
// positions.
QString CutFrequencyText(int position);
QString BandFrequencyText(double hz);
QString BandGainText(int position);
QString BandQText(int position);
// The text of a value box or a label; other objects are left alone.
void SetControlText(QObject* control, const QString& text);
QString LimiterText(int position);
QString ThresholdText(int position);
QString KeyShiftText(int position);

// What a band record shows, clamped for display only: frequency index to
// 0..300, gain index to 0..240, Q index to 0..100, a type outside 0..4 as
// no type (-1).
struct BandView {
    float hz;
    double gainDb;
    int qIndex;
    int type;
};
BandView ViewOfBand(const LBandParam& rec);
