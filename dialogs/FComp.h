// The compressor window: threshold, attack, release and ratio of one output's
// compressor, the static transfer curve with a marker at its knee, and a
// light that shows whether the unit reports that compressor as working. The
// main window chooses the output, loads the window from the model and
// switches the light.
#pragma once

#include "dialogs/EffectWindow.h"

class RectLight;
class XYPlot;

class TfmComp : public EffectWindow {
    Q_OBJECT
public:
    // Parameter numbers handed to the main window.
    enum Param { Threshold = 0, Attack = 1, Release = 2, Ratio = 3 };

    explicit TfmComp(QWidget* owner = nullptr);

    // The output channel 3..6 whose compressor the window edits.
    void SetChannel(int outputChannel) { channel = outputChannel; }
    int GetChannel() const { return channel; }
    RectLight* CompLed() const;
    XYPlot* Plot() const;

    // Handlers, as the window binds them.
    void isThresholdChange(QObject* sender);
    void isAttackChange(QObject* sender);
    void isReleaseChange(QObject* sender);
    void isRatioChange(QObject* sender);

private:
    void FormCreate();
    // Writes a bar's value box; false when the box is missing.
    bool WriteBox(const char* box, const QString& text);
    // Draws the transfer curve and its knee marker from the threshold and
    // ratio bars; false when either bar is missing.
    bool DrawCurve();
    void Store(Param param, QObject* sender);

    int channel = 0;
};

extern TfmComp* fmComp;
