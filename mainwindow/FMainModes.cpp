// Work modes of the outputs: Auto, or one of the two output layouts (Voice
// uses layout A, Dance layout B). The mode lights store and send the HI mode
// word; the layout-dependent output controls are refilled from the layout
// in force, or disabled in Auto.
#include "mainwindow/FMain.h"

#include "graphs/LMyFFTDraw.h"
#include "graphs/MyPEQGain.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/FillSteps.h"
#include "mainwindow/MainCatalogue.h"
#include "platform/Controls.h"

#include <QTimer>

namespace {
enum HiMode { kAuto = 0, kVoice = 1, kDance = 2 };
const char* const kMixSources[4] = {"MicBal", "MusicBal", "EchoBal", "RvbBal"};
constexpr int kWoofer = 5;
}  // namespace

void TfmMain::bindModeHandlers()
{
    for (const char* name : {"vrbHiModeAuto", "vrbHiModeVoice", "vrbHiModeDance"})
        if (auto* b = Find<LightButton>(QLatin1String(name)))
            connect(b, &QAbstractButton::clicked, this, [this, b] { vrbHiModeAutoClick(b); });
    if (auto* b = Find<LightButton>(QStringLiteral("vrbHiModeManual")))
        connect(b, &QAbstractButton::clicked, this, [this] { vrbHiModeManualClick(); });
}

void TfmMain::settleOutputEdits()
{
    // A value still being typed into an output's band row is taken now, into
    // the layout it was typed for; disabling or refilling the row later
    // would hand it to the other layout. So is a change waiting for its tick.
    if (QWidget* focus = focusWidget())
        for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST; ++ch)
            if (TMyPEQGain* editor = EqEditor(ch); editor && editor->isAncestorOf(focus)) {
                focus->clearFocus();
                break;
            }
    FlushDeferredCurves();
}

void TfmMain::vrbHiModeAutoClick(QObject* sender)
{
    auto* button = qobject_cast<LightButton*>(sender);
    auto* autoMode = Find<LightButton>(QStringLiteral("vrbHiModeAuto"));
    auto* manual = Find<LightButton>(QStringLiteral("vrbHiModeManual"));
    auto* voice = Find<LightButton>(QStringLiteral("vrbHiModeVoice"));
    auto* dance = Find<LightButton>(QStringLiteral("vrbHiModeDance"));
    if (!button || !autoMode || !manual || !voice || !dance || !unitControl)
        return;
    const int inForce = unitControl->GetHiMode();
    autoMode->SetLit(false);
    voice->SetLit(false);
    dance->SetLit(false);
    switch (button->Tag()) {
    case kAuto:
        autoMode->SetLit(true);
        manual->SetLit(false);
        voice->setEnabled(false);
        dance->setEnabled(false);
        if (inForce != kAuto) {
            settleOutputEdits();
            unitControl->SetHiMode(kAuto);
            EnableControlsForMode(false);
        }
        break;
    case kVoice:
    case kDance: {
        const int mode = button->Tag();
        (mode == kVoice ? voice : dance)->SetLit(true);
        if (inForce != mode) {
            settleOutputEdits();
            unitControl->SetHiMode(std::uint16_t(mode));
            UpdateOutputsForMode(unitControl.get());
            EnableControlsForMode(true);
        }
        break;
    }
    default:
        break;
    }
}

void TfmMain::vrbHiModeManualClick()
{
    auto* autoMode = Find<LightButton>(QStringLiteral("vrbHiModeAuto"));
    auto* manual = Find<LightButton>(QStringLiteral("vrbHiModeManual"));
    auto* voice = Find<LightButton>(QStringLiteral("vrbHiModeVoice"));
    auto* dance = Find<LightButton>(QStringLiteral("vrbHiModeDance"));
    if (!autoMode || !manual || !voice || !dance || !unitControl)
        return;
    autoMode->SetLit(false);
    voice->setEnabled(true);
    dance->setEnabled(true);
    manual->SetLit(true);
    if (unitControl->GetHiMode() != kAuto)
        return;
    voice->SetLit(true);
    settleOutputEdits();
    unitControl->SetHiMode(kVoice);
    UpdateOutputsForMode(unitControl.get());
    EnableControlsForMode(true);
}

void TfmMain::UpdateOutputsForMode(LUnitControl* model)
{
    if (!model)
        return;
    RefreshEqPage();
    if (!refillOutputs(*model))
        return;
    for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST; ++ch) {
        DrawPeqCurve(EqDisplay(ch));
        if (ch == kWoofer) {
            DrawLowCutCurve(EqDisplay(ch));
            DrawHighCutCurve(EqDisplay(ch));
        }
    }
    RefreshAllEq();
    for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST; ++ch)
        if (auto* group = Find<QWidget>(QStringLiteral("rzgFft") + ChannelSuffix(ch)))
            group->update();
}

bool TfmMain::refillOutputs(LUnitControl& model)
{
    // Inside a full fill the flag stays raised for the steps after this one
    // (the effect windows' refill among them).
    const bool wasUpdating = updatingControls;
    updatingControls = true;
    FillSteps fill(*this, model);
    for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST && fill.ok; ++ch) {
        if (ch == kWoofer)
            fill.bands(ch, BandCount(ch)) && fill.cut(ch, true) && fill.cut(ch, false) && fill.mixLevels(ch);
        else
            fill.mixLevels(ch) && fill.bands(ch, BandCount(ch));
    }
    updatingControls = wasUpdating;
    return fill.ok;
}

void TfmMain::EnableControlsForMode(bool enabled)
{
    if (!unitControl)
        return;
    FillSteps steps(*this, *unitControl);
    for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST && steps.ok; ++ch) {
        const QString suffix = ChannelSuffix(ch);
        QStringList names;
        if (ch == kWoofer)
            names << "isLowCutFreqOut3" << "rzcLowCutSlopOut3" << "rzbLowCutBypassOut3" << "isHighCutFreqOut3"
                  << "rzcHighCutSlopOut3";
        for (const char* kind : {"is", "cvd"})
            for (const char* source : kMixSources)
                names << QLatin1String(kind) + source + suffix << QLatin1String(kind) + source + "Backup" + suffix;
        names << "peqPeq" + suffix << "fftDraw" + suffix << "isEqFreq" + suffix << "isEqBw" + suffix
              << "isEqGain" + suffix << "vrbEqReset" + suffix << "cvdEqFreq" + suffix;
        if (ch != kWoofer)
            names << "cvdEqBw" + suffix << "cvdEqGain" + suffix;
        // The band buttons lie on their editor and go with it.
        for (int b = 1; b <= BandCount(ch); ++b)
            names << QStringLiteral("rzbEq%1").arg(b) + suffix;
        for (const QString& name : names)
            if (!steps.enabled(name, enabled))
                return;
    }
}
