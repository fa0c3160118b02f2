// Filling the window from the parameter model: every control at once when
// the model changes as a whole (start-up, an opened preset file, the end of
// a parameter read), or the effect page alone after an effect template.
// Controls move through their ordinary properties while sending is
// suppressed, so their change handlers store without sending.
#include "mainwindow/FMain.h"

#include "mainwindow/ApplyLanguage.h"

#include "graphs/LMyFFTDraw.h"
#include "graphs/MyPEQGain.h"
#include "link/Conversions.h"
#include "link/LcmdClasses.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/FillSteps.h"
#include "mainwindow/MainCatalogue.h"
#include "platform/Controls.h"

#include <QAction>

namespace {

QString Suffix(int ch) { return ChannelSuffix(ch); }

// --- Rows of the input channels ---

bool Polarity(FillSteps& f, const LUnitControl& m, int ch)
{
    return f.downCaption("rzbInv" + Suffix(ch), m.GetPolarity(ch) != 0, QStringLiteral("SID_MIC_INV_ON"),
                         QStringLiteral("SID_MIC_INV_OFF"));
}

bool Feedback(FillSteps& f, const LUnitControl& m, int ch)
{
    return f.choose(QStringLiteral("rzbFbtLevel"), m.GetFbt(ch), 7, Suffix(ch));
}

bool Gain(FillSteps& f, const LUnitControl& m, int ch)
{
    f.bar("isGain" + Suffix(ch), m.GetGain(ch));
    if (ch == CH_IN_C)
        f.barCopy(QStringLiteral("isGainBackupInC"), QStringLiteral("isGainInC"));
    return f.ok;
}

bool Equaliser(FillSteps& f, int ch, bool selectFirst)
{
    auto* editor = f.get<TMyPEQGain>("peqPeq" + Suffix(ch));
    if (editor && selectFirst)
        editor->SetNowIndex(0);
    return f.bands(ch, BandCount(ch));
}

bool Gate(FillSteps& f, const LUnitControl& m, int ch)
{
    return f.downCaption("rzbGate" + Suffix(ch), m.GetAutoMute(ch) != 0, QStringLiteral("SID_MUSIC_BBE_ON"),
                         QStringLiteral("SID_MUSIC_BBE_OFF"));
}

// A limiter's hidden holder, its box and the gain-page copy of both.
// The full fill writes the value with "%3d", the effect refill with " %4d".
bool Limiter(FillSteps& f, const QString& holder, const QString& box, const QStringList& copies, int value,
             bool wide = false)
{
    f.upDown(holder, value);
    f.text(box, QString::asprintf(wide ? " %4d" : "%3d", f.upDownPosition(holder)));
    for (const QString& n : copies) {
        f.upDown("ud" + n, f.upDownPosition(holder));
        f.text("cvd" + n, f.textOf(box));
    }
    return f.ok;
}

// --- The effect page ---

bool EffectLimiter(FillSteps& f, const LUnitControl& m, bool wide)
{
    return Limiter(f, QStringLiteral("udLimitOut5"), QStringLiteral("cvdLimitOut5"), {QStringLiteral("LimitBackupOut5")},
                   m.GetLimit(CH_ECHO_EQ), wide);
}

bool Echo(TfmMain& w, FillSteps& f, const LUnitControl& m)
{
    const EchoWords e = m.GetEchoWords();
    const struct {
        const char* bar;
        int word;
    } bars[] = {{"isEchoPreDelay", ECHO_PREDELAY}, {"isEchoDelay", ECHO_DELAY},     {"isEchoDelay2", ECHO_DELAY2},
                {"isEchoGain", ECHO_GAIN},         {"isEchoRepeat", ECHO_REPEAT},   {"isEchoRepeat2", ECHO_REPEAT2},
                {"isEchoDouble", ECHO_DOUBLE}};
    for (const auto& b : bars)
        f.bar(QLatin1String(b.bar), e[std::size_t(b.word)]);
    f.down(e[ECHO_TYPE] == 0 ? QStringLiteral("rzbEchoType1") : QStringLiteral("rzbEchoType2"), true);
    const bool stereo = e[ECHO_STEREO] != 0;
    f.down(stereo ? QStringLiteral("rzbEchoStereo") : QStringLiteral("rzbEchoMono"), true);
    if (f.ok && !w.ArrangeEchoRow(stereo))
        f.ok = false;
    return f.ok;
}

bool Reverb(FillSteps& f, const LUnitControl& m)
{
    const struct {
        const char* bar;
        int word;
    } bars[] = {{"isRvbGain", RVB_LEVEL},     {"isRvbPreDelay", RVB_PREDELAY}, {"isRvbTime", RVB_TIME},
                {"isRvbStereo", RVB_STEREO}, {"isRvbExciter", RVB_EXCITER},   {"isRvbReflect", RVB_REFLECT}};
    for (const auto& b : bars)
        f.bar(QLatin1String(b.bar), m.GetRvbWord(b.word));
    return f.ok;
}

bool EffectLevel(FillSteps& f, const LUnitControl& m)
{
    f.bar(QStringLiteral("isGainOut5"), m.GetVolPercent(CH_ECHO_EQ));
    return f.barCopy(QStringLiteral("isGainBackupOut5"), QStringLiteral("isGainOut5"));
}

// --- Outputs ---

bool Output(FillSteps& f, const LUnitControl& m, int ch)
{
    const QString s = Suffix(ch);
    const QString n = QString::number(ch - 2);
    const bool woofer = ch == 5;
    if (woofer) {
        Equaliser(f, ch, false);
        f.cut(ch, true);
        f.cut(ch, false);
        f.upDown(QStringLiteral("udOut3Agc"), -int(m.GetAgc()));
        f.mixLevels(ch);
    } else {
        f.mixLevels(ch);
        Equaliser(f, ch, false);
    }
    // The all-pass band of the output goes to its window with the others.
    static const struct {
        int ch;
        const char* bar;
        int id;
    } delays[] = {{3, "isLDelayOut1", 9}, {3, "isRDelayOut1", 10}, {4, "isDelayOut2", 4},
                  {5, "isDelayOut3", 5},  {6, "isLDelayOut4", 11}, {6, "isRDelayOut4", 12}};
    for (const auto& d : delays)
        if (d.ch == ch)
            f.bar(QLatin1String(d.bar), m.GetDelay(d.id));
    f.downCaption("rzbPhase" + s, m.GetPolarity(ch) != 0, "SID_OUT" + n + "_INV_ON", "SID_OUT" + n + "_INV_OFF");
    if (auto* threshold = f.get<TrackBar>("isCompThreshold" + s)) {
        threshold->SetPosition(m.GetComp(ch)[3] + threshold->minimum());
        f.text("cvdCompThreshold" + s, ThresholdText(threshold->Position()));
    }
    if (auto* mute = f.get<BitmapButton>("rzbGainMute" + s)) {
        mute->SetDown(m.GetMute(ch) != 0);
        f.down("rzbGainMuteBackup" + s, mute->IsDown());
    }
    return f.ok;
}

// --- Top-row states ---

bool MicrophonePanel(TfmMain& w, FillSteps& f, const LUnitControl& m)
{
    auto* both = f.get<LightButton>(QStringLiteral("vrbMicAB"));
    if (!both)
        return false;
    if (m.GetMicA() != 0) {
        f.visible(QStringLiteral("lbFftGainInA"), true);
        f.visible(QStringLiteral("vrbFftGainMicA"), false);
        f.visible(QStringLiteral("vrbFftGainMicB"), false);
        f.text(QStringLiteral("lbFftChannelInA"), w.GetLanguageText(QStringLiteral("SID_PANEL_MIC")));
        // Both together are viewed as microphone 1; the fill draws the
        // views at its end.
        w.ChooseMicGainView(false, false);
        if (!both->IsLit()) {
            both->SetLit(true);
            f.lit(QStringLiteral("vrbMicA"), false);
            f.lit(QStringLiteral("vrbMicB"), false);
            f.visible(QStringLiteral("rzgFftInB"), false);
            f.visible(QStringLiteral("rzgParamInB"), false);
            // Panel A takes microphone B's place only while the microphone
            // page is the one shown; another page keeps it hidden.
            if (w.CurrentPage() == 0 || w.CurrentPage() == 1) {
                f.visible(QStringLiteral("rzgFftInA"), true);
                f.visible(QStringLiteral("rzgParamInA"), true);
                for (const char* name : {"rzgFftInA", "rzgParamInA", "vrbMicAB", "vrbMicA", "vrbMicB"})
                    f.raise(QLatin1String(name));
            }
        }
    } else {
        f.visible(QStringLiteral("lbFftGainInA"), false);
        f.visible(QStringLiteral("vrbFftGainMicA"), true);
        f.visible(QStringLiteral("vrbFftGainMicB"), true);
        f.text(QStringLiteral("lbFftChannelInA"), w.GetLanguageText(QStringLiteral("SID_PANEL_MICA")));
        if (both->IsLit()) {
            both->SetLit(false);
            f.lit(QStringLiteral("vrbMicA"), true);
        }
    }
    // The level's caption names the microphones the mode light edits, as
    // the mode lights and the language switch set it.
    f.text(QStringLiteral("lbGainInA"), w.GetLanguageText(both->IsLit() ? QStringLiteral("SID_MIC_LEVEL")
                                                                        : QStringLiteral("SID_MICA_LEVEL")));
    return f.ok;
}

bool WorkStatus(TfmMain& w, FillSteps& f, const LUnitControl& m)
{
    static const char* const items[3] = {"Memorize", "Forget", "U01"};
    QAction* actions[3];
    for (int i = 0; i < 3; ++i) {
        actions[i] = f.get<QAction>(QLatin1String(items[i]));
        if (!actions[i])
            return false;
        actions[i]->setChecked(false);
    }
    const int status = m.GetWorkStatus();
    if (status >= 0 && status < 3)
        actions[status]->setChecked(true);
    return f.text(QStringLiteral("lbWorkingStatus"), WorkingStatusLine(w.Texts(), status));
}

// The mode lights as the HI mode word says.
bool ModeLights(FillSteps& f, int mode)
{
    for (const char* name : {"vrbHiModeVoice", "vrbHiModeAuto", "vrbHiModeManual", "vrbHiModeDance"})
        f.lit(QLatin1String(name), false);
    f.enabled(QStringLiteral("vrbHiModeVoice"), mode != 0);
    f.enabled(QStringLiteral("vrbHiModeDance"), mode != 0);
    if (mode == 0)
        f.lit(QStringLiteral("vrbHiModeAuto"), true);
    if (mode == 1 || mode == 2) {
        f.lit(mode == 1 ? QStringLiteral("vrbHiModeVoice") : QStringLiteral("vrbHiModeDance"), true);
        f.lit(QStringLiteral("vrbHiModeManual"), true);
    }
    return f.ok;
}

}  // namespace

bool TfmMain::fillAllControls(LUnitControl& m)
{
    TfmMain& w = *this;
    FillSteps f(w, m);
    // Preset number and name.
    const int preset = w.CurrentPreset();
    f.text(QStringLiteral("lbPstNum"),
           preset < 1 ? QString::asprintf("F%02d", preset + 1) : QString::asprintf("U%02d", preset));
    const auto name = m.GetPresetName();
    f.text(QStringLiteral("lbPstName"), AnsiToUnicode(name.data(), name.size()).left(7));
    if (!f.ok || !MicrophonePanel(w, f, m))
        return false;
    // The microphones' volume and limiter, with their copies.
    f.bar(QStringLiteral("isMicVol"), m.GetVolPercent(0));
    f.barCopy(QStringLiteral("isMicVolBackup1"), QStringLiteral("isMicVol"));
    f.barCopy(QStringLiteral("isMicVolBackup2"), QStringLiteral("isMicVol"));
    Limiter(f, QStringLiteral("udMicLimit"), QStringLiteral("cvdMicLimit"),
            {QStringLiteral("MicLimitBackup1"), QStringLiteral("MicLimitBackup2")}, m.GetLimit(CH_IN_A));
    // Microphone A, without its noise gate.
    Polarity(f, m, CH_IN_A) && Feedback(f, m, CH_IN_A) && f.cut(CH_IN_A, true) && Gain(f, m, CH_IN_A)
        && Equaliser(f, CH_IN_A, true);
    // The effect equalisers and levels.
    f.bands(CH_ECHO_EQ, BandCount(CH_ECHO_EQ)) && f.bands(CH_RVB_EQ, BandCount(CH_RVB_EQ))
        && EffectLimiter(f, m, false) && Echo(w, f, m) && Reverb(f, m) && EffectLevel(f, m);
    if (auto* vod = f.get<TrackBar>(QStringLiteral("isDvdGain")))
        vod->SetPosition(m.GetPreGain(0) + vod->minimum());
    if (auto* bgm = f.get<TrackBar>(QStringLiteral("isBgmGain")))
        bgm->SetPosition(m.GetPreGain(1) + bgm->minimum());
    if (!f.ok || !Gate(f, m, CH_IN_A))
        return false;
    // The keep-alive request, the one command of a fill.
    w.SendCommand(CM_MCS_CMD(std::uint8_t(w.GetUnitAddress()), CmdCode::PING), 1, 1);
    // Microphone B.
    Polarity(f, m, CH_IN_B) && Feedback(f, m, CH_IN_B) && f.cut(CH_IN_B, true) && Gain(f, m, CH_IN_B)
        && Equaliser(f, CH_IN_B, true) && Gate(f, m, CH_IN_B);
    // Music.
    f.cut(CH_IN_C, true) && Gain(f, m, CH_IN_C) && Equaliser(f, CH_IN_C, true)
        && Limiter(f, QStringLiteral("udLimitInC"), QStringLiteral("cvdLimitInC"), {QStringLiteral("LimitBackupInC")},
                   m.GetLimit(CH_IN_C))
        && f.choose(QStringLiteral("rzbIn"), m.GetInSel(), 5) && f.choose(QStringLiteral("rzbBackupIn"), m.GetInSel(), 5)
        && Gate(f, m, CH_IN_C) && f.upDown(QStringLiteral("udKeyShiftInC"), m.GetKeyShift())
        && f.text(QStringLiteral("cvdKeyShiftInC"), KeyShiftText(f.upDownPosition(QStringLiteral("udKeyShiftInC"))));
    for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST && f.ok; ++ch)
        Output(f, m, ch);
    f.down(QStringLiteral("rzbAllMute"), m.GetMute(CH_ALL) != 0);
    if (!f.ok || !WorkStatus(w, f, m))
        return false;
    // The work mode: Voice and Dance refill the outputs from their layout
    // once more, Auto disables them.
    const int mode = m.GetHiMode();
    if (!ModeLights(f, mode))
        return false;
    if (mode == 0) {
        EnableControlsForMode(false);
    } else if (mode == 1 || mode == 2) {
        if (!refillOutputs(m))
            return false;
        EnableControlsForMode(true);
    }
    return f.lit(QStringLiteral("vrbMicEqBypass"), m.GetMicEqBypass() != 0);
}

void TfmMain::UpdateAllControls()
{
    if (!unitControl)
        return;
    // Every display is drawn once at the end, so clearing the selection and
    // the refill of the work mode draw nothing on their own.
    clearBandSelection(false);
    updatingControls = true;
    const bool filled = fillAllControls(*unitControl);
    // The enhancer, compressor and all-pass windows follow the model too,
    // each under its own updating flag.
    if (filled)
        RefillEffectDialogs();
    updatingControls = false;
    if (!filled)
        return;
    for (int ch = 0; ch < 9; ++ch) {
        designBands(ch);
        if (ch < 3 || ch == 5)
            designCut(ch, true);
        if (ch == 5)
            designCut(ch, false);
    }
    RefreshAllEq();
    for (int ch = 0; ch < 8; ++ch)
        if (auto* group = Find<QWidget>(QStringLiteral("rzgFft") + ChannelSuffix(ch)))
            group->update();
    RefreshGainViews();
}

void TfmMain::UpdateEffectControls()
{
    if (!unitControl)
        return;
    RefreshEqPage();
    updatingControls = true;
    FillSteps f(*this, *unitControl);
    f.bands(CH_ECHO_EQ, BandCount(CH_ECHO_EQ)) && f.bands(CH_RVB_EQ, BandCount(CH_RVB_EQ))
        && EffectLimiter(f, *unitControl, true) && Echo(*this, f, *unitControl)
        && Reverb(f, *unitControl) && EffectLevel(f, *unitControl);
    updatingControls = false;
    if (!f.ok)
        return;
    DrawPeqCurve(EqDisplay(CH_ECHO_EQ));
    DrawPeqCurve(EqDisplay(CH_RVB_EQ));
    RefreshAllEq();
    if (auto* group = Find<QWidget>(QStringLiteral("rzgFftOut5")))
        group->update();
    RefreshEffectGainView();
}
