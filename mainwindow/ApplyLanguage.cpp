/*
 * Puts the current language's texts on the main window's controls. A fixed table, built once,
 * pairs each control name with a kind, one or two text keys and an optional condition.
 * ApplyLanguageTexts indexes the window's named children by lower-cased name. For each table entry
 * it then sets a caption or tooltip, picks between two keys using LanguageCaptionState, builds the
 * working-status caption, or hands a band editor to a callback. SelectLanguageByTag switches the
 * language, updates the checked menu item, runs the caller's apply step and repaints the band
 * editors.
 */
#include "mainwindow/ApplyLanguage.h"

#include "mainwindow/LanguageTexts.h"

#include <QAction>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include <vector>

namespace {

// Caption sets text or title, and Hint sets a tooltip. WorkStatus builds its caption from the
// state's workStatus. BandEditor passes the object to the caller's callback, since its texts are
// drawn by the editor itself.
enum class Kind { Caption, Hint, WorkStatus, BandEditor };

// What decides between the two keys of a two-caption control.
enum class Cond {
    // None means the entry has one key, which is used unconditionally.
    None,
    Identified,
    MicAWordIs1,
    MicABLit,
    InvInADown,
    InvInBDown,
    GateInADown,
    GateInBDown,
    GateInCDown,
    PhaseOut1Down,
    PhaseOut2Down,
    PhaseOut3Down,
    PhaseOut4Down,
    EchoStereoDown,
};

// One row of the table. The same name may appear in more than one row, for example once as a hint
// and once as a caption.
struct Entry
{
    Kind kind;
    QString name;
    QString key;    // the key, or the key used when the condition holds
    // Left empty for entries with no condition; it is read only when a condition fails.
    QString altKey; // the key used when it does not
    Cond cond = Cond::None;
};

// Maps each condition to one field of the caption state. The trailing return only matters for a
// value outside the enum, which then counts as holding.
bool holds(Cond cond, const LanguageCaptionState &s)
{
    switch (cond) {
    case Cond::None: return true;
    case Cond::Identified: return s.unitIdentified;
    case Cond::MicAWordIs1: return s.micAWord == 1;
    case Cond::MicABLit: return s.micABLit;
    case Cond::InvInADown: return s.invInADown;
    case Cond::InvInBDown: return s.invInBDown;
    case Cond::GateInADown: return s.gateInADown;
    case Cond::GateInBDown: return s.gateInBDown;
    case Cond::GateInCDown: return s.gateInCDown;
    case Cond::PhaseOut1Down: return s.phaseOutDown[0];
    case Cond::PhaseOut2Down: return s.phaseOutDown[1];
    case Cond::PhaseOut3Down: return s.phaseOutDown[2];
    case Cond::PhaseOut4Down: return s.phaseOutDown[3];
    case Cond::EchoStereoDown: return s.echoStereoDown;
    }
    return true;
}

// Collects entries in the order they are added; ApplyLanguageTexts later walks them in that order.
class TableBuilder
{
public:
    std::vector<Entry> entries;

    void cap(const QString &name, const QString &key)
    {
        entries.push_back({Kind::Caption, name, key, {}, Cond::None});
    }
    // whenTrue is stored as key and used when cond holds; otherwise is stored as altKey.
    void cap2(const QString &name, const QString &whenTrue, const QString &otherwise, Cond cond)
    {
        entries.push_back({Kind::Caption, name, whenTrue, otherwise, cond});
    }
    void hint(const QString &name, const QString &key)
    {
        entries.push_back({Kind::Hint, name, key, {}, Cond::None});
    }
    // A special entry carries no key; its text is worked out when the entry is applied.
    void special(Kind kind, const QString &name) { entries.push_back({kind, name, {}, {}, Cond::None}); }
};

// Every assignment of the window, in its fixed order: menus, page bar, preset
// bar, gain page, microphone pages, music page, output pages, effect page,
// band editors, mode buttons.
std::vector<Entry> buildTable()
{
    TableBuilder t;
    // Names and keys are plain ASCII, so a Latin-1 conversion is enough.
    const auto s = [](const char *text) { return QString::fromLatin1(text); };

    // Menu hints and captions.
    t.hint(s("Memorize"), s("SID_MEMORY_MEG"));
    t.hint(s("Forget"), s("SID_FORGET_MEG"));
    t.hint(s("U01"), s("SID_U01_MEG"));
    t.cap(s("File"), s("SID_FILE"));
    t.cap(s("Open"), s("SID_OPEN"));
    t.cap(s("Save"), s("SID_SAVE"));
    t.cap(s("Upload"), s("SID_UPLOAD"));
    t.cap(s("Download"), s("SID_DOWNLOAD"));
    t.cap(s("Exit"), s("SID_EXIT"));
    // While a unit is identified the item reads as the disconnect text, otherwise as the connect
    // text.
    t.cap2(s("Connect"), s("SID_DISCONNECT"), s("SID_CONNECT"), Cond::Identified);
    t.cap(s("Link"), s("SID_CONNECT"));
    t.cap(s("ConnectHelp"), s("SID_CONNECT_HELP"));
    t.cap(s("Action"), s("SID_LOCK"));
    t.cap(s("LockSetup"), s("SID_LOCK_SETUP"));
    t.cap(s("WorkingStatus"), s("SID_WORK_STATUS"));
    t.cap(s("Memorize"), s("SID_MEMORIZE"));
    t.cap(s("Forget"), s("SID_FORGET"));
    t.cap(s("U01"), s("SID_U01"));
    t.cap(s("WorkingStatusHelp"), s("SID_WORK_STATUS_HELP"));
    t.cap(s("Template"), s("SID_TEMPLATE"));
    // Expands to Effect1 to Effect5 with keys SID_MIC_EFF_EFFECT1 to SID_MIC_EFF_EFFECT5.
    for (int i = 1; i <= 5; ++i)
        t.cap(s("Effect%1").arg(i), s("SID_MIC_EFF_EFFECT%1").arg(i));
    t.cap(s("LanguageSel"), s("SID_LANGUAGE"));
    t.cap(s("ChineseSimplified"), s("SID_CHINESE_SIMPLIFIED"));
    t.cap(s("ChineseTraditional"), s("SID_CHINESE_TRODITIONAL"));
    t.cap(s("English"), s("SID_ENGLISH"));
    t.cap(s("Help"), s("SID_HELP"));
    t.cap(s("InfraredCode"), s("SID_INFRARED_CODE"));
    t.cap(s("Rs232Code"), s("SID_RS232_CODE"));
    t.cap(s("FactoryDefault"), s("SID_RETRUN_FACTORY"));
    t.cap(s("Block"), s("SID_BLOCK"));
    t.cap(s("About"), s("SID_ABOUT"));

    // This label's caption depends on state.workStatus, not on a fixed key.
    t.special(Kind::WorkStatus, s("lbWorkingStatus"));

    // Page bar.
    t.cap2(s("rzbMenuLink"), s("SID_LINK"), s("SID_UNLINK"), Cond::Identified);
    t.cap(s("rzbMenuGain"), s("SID_PANEL_GAIN"));
    t.cap(s("rzbMenuInA"), s("SID_PANEL_MIC"));
    t.cap(s("rzbMenuInC"), s("SID_PANEL_MUSIC"));
    t.cap(s("rzbMenuOut1"), s("SID_PANEL_MAIN"));
    t.cap(s("rzbMenuOut2"), s("SID_PANEL_CENTER"));
    t.cap(s("rzbMenuOut3"), s("SID_PANEL_SUBWOOF"));
    t.cap(s("rzbMenuOut4"), s("SID_PANEL_AUX"));
    t.cap(s("rzbMenuOut5"), s("SID_PANEL_EFFECT"));

    // Preset bar.
    t.cap(s("lPstNum"), s("SID_PST_NUM"));
    t.cap(s("lPstName"), s("SID_PST_NAME"));
    t.cap(s("bStore"), s("SID_BT_STORE"));
    t.cap(s("bRecall"), s("SID_BT_RECALL"));
    t.cap(s("rzbAllMute"), s("SID_BT_ALL_MUTE"));
    t.cap(s("lbAllMute"), s("SID_MIC_MUSIC"));

    // Gain page.
    t.cap(s("lbFftGainInA"), s("SID_PANEL_MIC"));
    t.cap(s("lbFftGainInC"), s("SID_PANEL_MUSIC"));
    t.cap(s("lbMicVol"), s("SID_VOL_MIC_ALL"));
    t.cap(s("lbMicVolBackup1"), s("SID_OUT5_GAIN"));
    t.cap(s("lbMicVolBackup2"), s("SID_OUT5_GAIN"));
    t.cap(s("lbGainBackupInC"), s("SID_VOL_MUSIC"));
    t.cap(s("lbGainBackupOut1"), s("SID_VOL_MAIN"));
    t.cap(s("lbGainBackupOut2"), s("SID_VOL_CENTER"));
    t.cap(s("lbGainBackupOut3"), s("SID_VOL_SUBWOOF"));
    t.cap(s("lbGainBackupOut4"), s("SID_VOL_AUX"));
    // Gives lbMicBalBackupOut1 to lbRvbBalBackupOut4; all four outputs share the SID_OUT1_BAL_*
    // keys.
    for (int n = 1; n <= 4; ++n) {
        const QString c = s("Out%1").arg(n);
        t.cap(s("lbMicBalBackup") + c, s("SID_OUT1_BAL_MIC"));
        t.cap(s("lbMusicBalBackup") + c, s("SID_OUT1_BAL_MUSIC"));
        t.cap(s("lbEchoBalBackup") + c, s("SID_OUT1_BAL_ECHO"));
        t.cap(s("lbRvbBalBackup") + c, s("SID_OUT1_BAL_RVB"));
    }
    t.cap(s("lbGainBackupOut5"), s("SID_VOL_EFFECT"));
    t.cap(s("lbMicLimit"), s("SID_MIC_LIMIT"));
    t.cap(s("lbMicLimitBackup1"), s("SID_MIC_LIMIT"));
    t.cap(s("lbMicLimitBackup2"), s("SID_MIC_LIMIT"));
    t.cap(s("lbLimitBackupInC"), s("SID_MUSIC_LIMIT"));
    t.cap(s("lbLimitBackupOut5"), s("SID_OUT5_LIMIT"));
    for (int n = 1; n <= 4; ++n)
        t.cap(s("rzbGainMuteBackupOut%1").arg(n), s("SID_OUT%1_MUTE").arg(n));
    t.cap(s("lbBackupInSelect"), s("SID_MUSIC_SEL"));
    t.cap(s("lbBackupInSelectDigital"), s("SID_MUSIC_SEL_DIGITAL"));
    t.cap(s("rzbBackupIn0"), s("SID_MUSIC_SEL0"));
    // The number in the control name and in the key differ here: In3 takes SEL4 and In4 takes
    // SEL5.
    t.cap(s("rzbBackupIn3"), s("SID_MUSIC_SEL4"));
    t.cap(s("rzbBackupIn4"), s("SID_MUSIC_SEL5"));
    t.cap(s("vrbFftGainMicA"), s("SID_VOL_MICA"));
    t.cap(s("vrbFftGainMicB"), s("SID_VOL_MICB"));
    t.cap(s("vrbFftGainEcho"), s("SID_ECHO_CURVE"));
    t.cap(s("vrbFftGainReverb"), s("SID_RVB_CURVE"));

    // Microphone pages: each microphone's own rows, then the rows both share.
    const auto bothMics = [&](const QString &c, Cond gate) {
        t.cap(s("lbFbt") + c, s("SID_MIC_FBQ"));
        t.cap(s("lbLowCutFreq") + c, s("SID_MIC_HPF"));
        t.cap(s("lbEqParam") + c, s("SID_MIC_PARAM"));
        t.cap(s("rzsEq") + c, s("SID_MIC_PEQ"));
        t.cap(s("lbLowCutSlop") + c, s("SID_MIC_HPSLOP"));
        t.cap(s("rzbLowCutBypass") + c, s("SID_MIC_HPBYPASS"));
        t.cap(s("lbEqFreq") + c, s("SID_MIC_PEQFREQ"));
        t.cap(s("lbEqBw") + c, s("SID_MIC_PEQBW"));
        t.cap(s("lbEqGain") + c, s("SID_MIC_PEQGAIN"));
        // Seven buttons, rzbFbtLevel0 to rzbFbtLevel6 plus the suffix, take SID_MIC_FBT0 to
        // SID_MIC_FBT6.
        for (int k = 0; k <= 6; ++k)
            t.cap(s("rzbFbtLevel%1").arg(k) + c, s("SID_MIC_FBT%1").arg(k));
        t.cap(s("lbGate") + c, s("SID_MIC_GATE"));
        t.cap2(s("rzbGate") + c, s("SID_MIC_GATE_ON"), s("SID_MIC_GATE_OFF"), gate);
        t.cap(s("vrbEqShowAll") + c, s("SID_SHOW_ALL_EQ"));
        t.cap(s("lbExciter") + c, s("SID_MIC_EXCITER"));
        t.cap(s("rzsExciterSetup") + c, s("SID_MIC_EXCITER_SETUP"));
    };
    // Shows SID_PANEL_MIC when micAWord is 1 and SID_PANEL_MICA otherwise.
    t.cap2(s("lbFftChannelInA"), s("SID_PANEL_MIC"), s("SID_PANEL_MICA"), Cond::MicAWordIs1);
    t.cap(s("lbFftParamInA"), s("SID_PARAM"));
    t.cap(s("vrbEqResetInA"), s("SID_RESET_EQ"));
    // Microphone A's level label switches to the combined text while micABLit holds; microphone
    // B's label has a single key.
    t.cap2(s("lbGainInA"), s("SID_MIC_LEVEL"), s("SID_MICA_LEVEL"), Cond::MicABLit);
    t.cap2(s("rzbInvInA"), s("SID_MIC_INV_ON"), s("SID_MIC_INV_OFF"), Cond::InvInADown);
    bothMics(s("InA"), Cond::GateInADown);
    t.cap(s("lbFftChannelInB"), s("SID_PANEL_MICB"));
    t.cap(s("lbFftParamInB"), s("SID_PARAM"));
    t.cap(s("vrbEqResetInB"), s("SID_RESET_EQ"));
    t.cap(s("lbGainInB"), s("SID_MICB_LEVEL"));
    t.cap2(s("rzbInvInB"), s("SID_MIC_INV_ON"), s("SID_MIC_INV_OFF"), Cond::InvInBDown);
    bothMics(s("InB"), Cond::GateInBDown);

    // Music page.
    t.cap(s("lbKeyShiftInC"), s("SID_MUSIC_KEYSHIFT"));
    t.cap(s("lbFftChannelInC"), s("SID_PANEL_MUSIC"));
    t.cap(s("lbFftParamInC"), s("SID_PARAM"));
    t.cap(s("vrbEqResetInC"), s("SID_RESET_EQ"));
    t.cap(s("lbGateInC"), s("SID_MUSIC_GATE"));
    t.cap2(s("rzbGateInC"), s("SID_MUSIC_GATE_ON"), s("SID_MUSIC_GATE_OFF"), Cond::GateInCDown);
    t.cap(s("lbBBE"), s("SID_MUSIC_BBE"));
    t.cap(s("rzsBBESetup"), s("SID_MUSIC_BBE_SETUP"));
    t.cap(s("lbGainInC"), s("SID_MUSIC_LEVEL"));
    t.cap(s("lbLimitInC"), s("SID_MUSIC_LIMIT"));
    t.cap(s("lbLowCutInC"), s("SID_MUSIC_HPF"));
    t.cap(s("lbLowCutSlopInC"), s("SID_MUSIC_HPSLOP"));
    t.cap(s("rzbLowCutBypassInC"), s("SID_MUSIC_HPBYPASS"));
    t.cap(s("rzsEqInC"), s("SID_MUSIC_PEQ"));
    t.cap(s("lbEqParamInC"), s("SID_MUSIC_PARAM"));
    t.cap(s("lbEqFreqInC"), s("SID_MUSIC_PEQFREQ"));
    t.cap(s("lbEqBwInC"), s("SID_MUSIC_PEQBW"));
    t.cap(s("lbEqGainInC"), s("SID_MUSIC_PEQGAIN"));
    t.cap(s("lbInSelect"), s("SID_MUSIC_SEL"));
    t.cap(s("lbInSelectDigital"), s("SID_MUSIC_SEL_DIGITAL"));
    t.cap(s("rzbIn0"), s("SID_MUSIC_SEL0"));
    t.cap(s("rzbIn3"), s("SID_MUSIC_SEL4"));
    t.cap(s("rzbIn4"), s("SID_MUSIC_SEL5"));
    t.cap(s("vrbEqShowAllInC"), s("SID_SHOW_ALL_EQ"));

    // Outputs 1, 2 and 4.
    struct OutRow { int n; const char *panel; const char *volume; Cond phase; };
    const OutRow outs[] = {
        {1, "SID_PANEL_MAIN", "SID_VOL_MAIN", Cond::PhaseOut1Down},
        {2, "SID_PANEL_CENTER", "SID_VOL_CENTER", Cond::PhaseOut2Down},
        {4, "SID_PANEL_AUX", "SID_VOL_AUX", Cond::PhaseOut4Down},
    };
    for (const OutRow &o : outs) {
        const QString c = s("Out%1").arg(o.n);
        // Builds an output's own key. Example: for n = 4 and tail "PEQ" it gives "SID_OUT4_PEQ".
        const auto key = [&](const char *tail) { return s("SID_OUT%1_").arg(o.n) + s(tail); };
        t.cap(s("lbFftChannel") + c, s(o.panel));
        t.cap(s("lbFftParam") + c, s("SID_PARAM"));
        t.cap(s("vrbEqReset") + c, s("SID_RESET_EQ"));
        t.cap(s("rzsEq") + c, key("PEQ"));
        t.cap(s("lbEqFreq") + c, key("PEQFREQ"));
        t.cap(s("lbEqBw") + c, key("PEQBW"));
        t.cap(s("lbEqParam") + c, key("PARAM"));
        t.cap(s("lbEqGain") + c, key("PEQGAIN"));
        t.cap(s("lbGain") + c, s(o.volume));
        t.cap2(s("rzbPhase") + c, key("INV_ON"), key("INV_OFF"), o.phase);
        t.cap(s("rzbGainMute") + c, key("MUTE"));
        t.cap(s("lbMicBal") + c, s("SID_OUT1_BAL_MIC"));
        t.cap(s("lbMusicBal") + c, s("SID_OUT1_BAL_MUSIC"));
        t.cap(s("lbEchoBal") + c, s("SID_OUT1_BAL_ECHO"));
        t.cap(s("lbRvbBal") + c, s("SID_OUT1_BAL_RVB"));
        // Output 2 has a single delay label; outputs 1 and 4 have left and right delay labels.
        if (o.n == 2) {
            t.cap(s("lbDelayOut2"), s("SID_OUT2_DELAY"));
        } else {
            t.cap(s("lbLDelay") + c, key("L_DELAY"));
            t.cap(s("lbRDelay") + c, key("R_DELAY"));
        }
        t.cap(s("lbComp") + c, key("COMP"));
        t.cap(s("rzbComp") + c, key("COMP_BN"));
        t.cap(s("vrbEqShowAll") + c, s("SID_SHOW_ALL_EQ"));
    }

    // Output 3.
    t.cap(s("lbFftChannelOut3"), s("SID_PANEL_SUBWOOF"));
    t.cap(s("lbFftParamOut3"), s("SID_PARAM"));
    t.cap(s("vrbEqResetOut3"), s("SID_RESET_EQ"));
    t.cap(s("rzsEqOut3"), s("SID_OUT3_PEQ"));
    t.cap(s("rzsEqFreqOut3"), s("SID_OUT3_PEQFREQ"));
    t.cap(s("rzsEqBwOut3"), s("SID_OUT3_PEQBW"));
    t.cap(s("rzsEqGainOut3"), s("SID_OUT3_PEQGAIN"));
    t.cap(s("lbGainOut3"), s("SID_VOL_SUBWOOF"));
    t.cap2(s("rzbPhaseOut3"), s("SID_OUT3_INV_ON"), s("SID_OUT3_INV_OFF"), Cond::PhaseOut3Down);
    t.cap(s("rzbGainMuteOut3"), s("SID_OUT3_MUTE"));
    t.cap(s("lbMicBalOut3"), s("SID_OUT1_BAL_MIC"));
    t.cap(s("lbMusicBalOut3"), s("SID_OUT1_BAL_MUSIC"));
    t.cap(s("lbEchoBalOut3"), s("SID_OUT1_BAL_ECHO"));
    t.cap(s("lbRvbBalOut3"), s("SID_OUT1_BAL_RVB"));
    t.cap(s("lbDelayOut3"), s("SID_OUT3_DELAY"));
    t.cap(s("lbCompOut3"), s("SID_OUT3_COMP"));
    t.cap(s("rzbCompOut3"), s("SID_OUT3_COMP_BN"));
    t.cap(s("lbAgcOut3"), s("SID_OUT3_AGC"));
    t.cap(s("lbLowCutOut3"), s("SID_OUT3_HPF"));
    t.cap(s("lbLowCutSlopOut3"), s("SID_OUT3_HPSLOP"));
    t.cap(s("rzbLowCutBypassOut3"), s("SID_OUT3_LPBYPASS"));
    t.cap(s("lbHighCutOut3"), s("SID_OUT3_LPF"));
    t.cap(s("lbHighCutSlopOut3"), s("SID_OUT3_LPSLOP"));
    t.cap(s("vrbEqShowAllOut3"), s("SID_SHOW_ALL_EQ"));

    // Effect page.
    t.cap(s("rzbEqSelEcho"), s("SID_ECHO_EQ"));
    t.cap(s("rzbEqSelRvb"), s("SID_RVB_EQ"));
    t.cap(s("lbFftChannelOut5"), s("SID_ECHO"));
    t.cap(s("lbFftParamOut5"), s("SID_EFFECT_PARAM"));
    t.cap(s("vrbEqResetOut5"), s("SID_RESET_EQ"));
    t.cap(s("rzsEqOut5"), s("SID_OUT5_PEQ"));
    t.cap(s("rzsEqFreqOut5"), s("SID_OUT5_PEQFREQ"));
    t.cap(s("rzsEqBwOut5"), s("SID_OUT5_PEQBW"));
    t.cap(s("rzsEqGainOut5"), s("SID_OUT5_PEQGAIN"));
    t.cap(s("lbGainOut5"), s("SID_OUT5_GAIN"));
    t.cap(s("lbLimitOut5"), s("SID_OUT5_LIMIT"));
    t.cap(s("lbEchoGain"), s("SID_OUT5_ECHO"));
    t.cap(s("lbEchoStyle"), s("SID_OUT5_ECHO_MODE"));
    t.cap(s("rzbEchoType1"), s("SID_OUT5_ECHO_TYPE1"));
    t.cap(s("rzbEchoType2"), s("SID_OUT5_ECHO_TYPE2"));
    t.cap(s("rzbEchoMono"), s("SID_OUT5_ECHO_MONO"));
    t.cap(s("rzbEchoStereo"), s("SID_OUT5_ECHO_STEREO"));
    // The echo repeat and delay labels take the stereo key while echoStereoDown holds and the mono
    // key otherwise.
    t.cap2(s("lbEchoRepeat"), s("SID_OUT5_REPEAT_STEREO"), s("SID_OUT5_REPEAT_MONO"), Cond::EchoStereoDown);
    t.cap2(s("lbEchoDelay"), s("SID_OUT5_DELAY_STEREO"), s("SID_OUT5_DELAY_MONO"), Cond::EchoStereoDown);
    t.cap(s("lbEchoRepeat2"), s("SID_OUT5_REPEAT2"));
    t.cap(s("lbEchoDelay2"), s("SID_OUT5_DELAY2"));
    t.cap(s("lbEchoDouble"), s("SID_OUT5_DOUBLE"));
    t.cap(s("lbEchoPreDelay"), s("SID_OUT5_PREDELAY"));
    t.cap(s("lbRvbGain"), s("SID_OUT5_RVB"));
    t.cap(s("lbRvbTime"), s("SID_OUT5_TIME"));
    t.cap(s("lbRvbPreDelay"), s("SID_OUT5_PREDLY"));
    t.cap(s("lbRvbExciter"), s("SID_OUT5_EXCITER"));
    t.cap(s("lbRvbStereo"), s("SID_OUT5_STEREO"));
    t.cap(s("lbRvbReflect"), s("SID_OUT5_REFLECT"));
    t.cap(s("vrbEqShowAllOut5"), s("SID_SHOW_ALL_EQ"));
    // The reverb page (Out6) reuses the SID_OUT5 EQ keys of the echo page.
    t.cap(s("lbFftChannelOut6"), s("SID_RVB"));
    t.cap(s("lbFftParamOut6"), s("SID_EFFECT_PARAM"));
    t.cap(s("vrbEqResetOut6"), s("SID_RESET_EQ"));
    t.cap(s("vrbEqShowAllOut6"), s("SID_SHOW_ALL_EQ"));
    t.cap(s("rzsEqOut6"), s("SID_OUT5_PEQ"));
    t.cap(s("rzsEqFreqOut6"), s("SID_OUT5_PEQFREQ"));
    t.cap(s("rzsEqBwOut6"), s("SID_OUT5_PEQBW"));
    t.cap(s("rzsEqGainOut6"), s("SID_OUT5_PEQGAIN"));

    // Band editors.
    for (const char *c : {"InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4", "Out5", "Out6"})
        t.special(Kind::BandEditor, s("peqPeq") + s(c));

    // Mode buttons.
    t.cap(s("vrbMicA"), s("SID_VOL_MICA"));
    t.cap(s("vrbMicB"), s("SID_VOL_MICB"));
    t.cap(s("vrbMicAB"), s("SID_VOL_MICAB"));
    t.cap(s("vrbHiModeAuto"), s("SID_HI_MODE_AUTO"));
    t.cap(s("vrbHiModeManual"), s("SID_HI_MODE_MANUAL"));
    t.cap(s("vrbHiModeDance"), s("SID_HI_MODE_DANCE"));
    t.cap(s("vrbHiModeVoice"), s("SID_HI_MODE_VOICE"));
    t.cap(s("vrbMicEqBypass"), s("SID_OUT_MIC_EQ_BYPASS"));
    return t.entries;
}

// Built on the first call. Initialisation of a function-local static is thread-safe in C++11, and
// the same vector is returned afterwards.
const std::vector<Entry> &table()
{
    static const std::vector<Entry> entries = buildTable();
    return entries;
}

// Every named object under the window by its lower-cased name. Where a menu
// entry and another object share a name, the menu entry wins, since menu
// captions are set on their QAction; otherwise the first found stands.
QHash<QString, QObject *> namedObjects(QObject *window)
{
    QHash<QString, QObject *> byName;
    // findChildren searches recursively, so controls nested in pages and group boxes are included.
    // Objects without a name are skipped.
    const QList<QObject *> all = window->findChildren<QObject *>();
    for (QObject *o : all) {
        const QString name = o->objectName();
        if (name.isEmpty())
            continue;
        // Keys are lower-cased, and lookups lower-case the table name too, so matching ignores
        // case.
        const QString k = name.toLower();
        auto it = byName.find(k);
        if (it == byName.end())
            byName.insert(k, o);
        else if (qobject_cast<QAction *>(o) && !qobject_cast<QAction *>(it.value()))
            it.value() = o;
    }
    return byName;
}

// Only properties declared in the meta-object count; dynamic properties are not seen.
bool hasProperty(const QObject *o, const char *name)
{
    return o->metaObject()->indexOfProperty(name) >= 0;
}

void setCaption(QObject *o, const QString &text)
{
    if (auto *action = qobject_cast<QAction *>(o)) {
        action->setText(text);
        return;
    }
    // Our controls carry their caption as "text"; group boxes as "title".
    if (!hasProperty(o, "text") && hasProperty(o, "title"))
        o->setProperty("title", text);
    else
        o->setProperty("text", text);
}

// Actions get their tooltip directly; any other object gets it through the "toolTip" property.
void setHint(QObject *o, const QString &text)
{
    if (auto *action = qobject_cast<QAction *>(o))
        action->setToolTip(text);
    else
        o->setProperty("toolTip", text);
}

// Returns the first action, in findChildren order, whose name matches without regard to case. Each
// call scans all actions again.
QAction *findAction(QObject *window, const QString &name)
{
    const QList<QAction *> actions = window->findChildren<QAction *>();
    for (QAction *a : actions) {
        if (a->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return a;
    }
    return nullptr;
}

// Same case-insensitive search as findAction, but over every kind of child object.
QObject *findNamed(QObject *window, const QString &name)
{
    const QList<QObject *> all = window->findChildren<QObject *>();
    for (QObject *o : all) {
        if (o->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return o;
    }
    return nullptr;
}

} // namespace

// Lists names in table order. A name that has both a hint and a caption, such as "Memorize",
// appears twice.
QStringList LanguageControlNames()
{
    QStringList names;
    for (const Entry &e : table())
        names.append(e.name);
    return names;
}

// Status 0, 1 and 2 select Memorize, Forget and U01. Example: status 1 gives the work-status text,
// " : ", then the Forget text. Any other value gives an empty string.
QString WorkingStatusCaption(const LanguageTexts &texts, int workStatus)
{
    static const char *const modes[] = {"SID_MEMORIZE", "SID_FORGET", "SID_U01"};
    if (workStatus < 0 || workStatus > 2)
        return {};
    return texts.GetLanguageText(QStringLiteral("SID_WORK_STATUS")) + QStringLiteral(" : ")
           + texts.GetLanguageText(QString::fromLatin1(modes[workStatus]));
}

// For an invalid status it still returns the prefix "… : " with nothing after it, where
// WorkingStatusCaption returns empty.
QString WorkingStatusLine(const LanguageTexts &texts, int workStatus)
{
    const QString caption = WorkingStatusCaption(texts, workStatus);
    return caption.isEmpty() ? texts.GetLanguageText(QStringLiteral("SID_WORK_STATUS")) + QStringLiteral(" : ")
                             : caption;
}

void ApplyLanguageTexts(QObject *window, const LanguageTexts &texts,
                        const LanguageCaptionState &state, const BandEditorLanguageFn &bandEditors)
{
    if (!window)
        return;
    // Indexed once per call, so the loop below costs one hash lookup per entry.
    const QHash<QString, QObject *> byName = namedObjects(window);

    // The band editors all get the same texts; look them up once.
    QStringList typeTexts;
    // The five texts SID_EQ_TYPE0 to SID_EQ_TYPE4 are fetched once and handed to every band
    // editor.
    for (int i = 0; i <= 4; ++i)
        typeTexts.append(texts.GetLanguageText(QStringLiteral("SID_EQ_TYPE%1").arg(i)));
    const QString bypassText = texts.GetLanguageText(QStringLiteral("SID_EQ_BYPASS"));

    for (const Entry &e : table()) {
        QObject *o = byName.value(e.name.toLower());
        // Entries whose control does not exist in this window are skipped.
        if (!o)
            continue;
        switch (e.kind) {
        case Kind::Caption: {
            // An entry without a condition always uses key. A two-key entry uses altKey whenever
            // its condition does not hold.
            const QString &key = (e.cond == Cond::None || holds(e.cond, state)) ? e.key : e.altKey;
            setCaption(o, texts.GetLanguageText(key));
            break;
        }
        case Kind::Hint:
            setHint(o, texts.GetLanguageText(e.key));
            break;
        case Kind::WorkStatus: {
            const QString caption = WorkingStatusCaption(texts, state.workStatus);
            // With an invalid workStatus the label keeps whatever text it had.
            if (!caption.isEmpty())
                setCaption(o, caption);
            break;
        }
        case Kind::BandEditor:
            // Without a callback the band editors are left untouched.
            if (bandEditors)
                bandEditors(o, typeTexts, bypassText);
            break;
        }
    }
}

// tag 0, 1 and 2 select simplified Chinese, traditional Chinese and English. A tag outside that
// range returns false and changes nothing.
bool SelectLanguageByTag(QObject *window, LanguageTexts &texts, int tag,
                         const std::function<void()> &applyLanguage)
{
    static const char *const languages[] = {"ChineseGB", "ChineseBIG5", "English"};
    static const char *const items[] = {"ChineseSimplified", "ChineseTraditional", "English"};
    if (tag < 0 || tag > 2)
        return false;

    // The language is set before the checked-item test below, so it changes even when the call
    // then returns false.
    texts.setLanguage(QString::fromLatin1(languages[tag]));

    // A missing menu item stays null and is skipped in the steps below.
    QAction *menu[3] = {nullptr, nullptr, nullptr};
    if (window) {
        for (int i = 0; i < 3; ++i)
            menu[i] = findAction(window, QString::fromLatin1(items[i]));
    }
    // Choosing the language already checked changes nothing on screen.
    if (menu[tag] && menu[tag]->isChecked())
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!menu[i])
            continue;
        // Making the item checkable first is what lets setChecked take effect. This leaves exactly
        // one of the found items checked.
        menu[i]->setCheckable(true);
        menu[i]->setChecked(i == tag);
    }

    // Runs after the menu checks are updated, so anything the callback reads from the menu already
    // shows the new choice.
    if (applyLanguage)
        applyLanguage();

    // The band editors on view draw their type and bypass texts themselves;
    // the other two repaint when their page is shown.
    if (window) {
        for (const char *name : {"peqPeqInA", "peqPeqInB", "peqPeqOut1", "peqPeqOut2", "peqPeqOut3",
                                 "peqPeqOut4", "peqPeqOut5"}) {
            if (auto *w = qobject_cast<QWidget *>(findNamed(window, QString::fromLatin1(name))))
                w->update();
        }
    }
    // True means a valid tag was chosen that was not already checked, and the apply step has run.
    return true;
}
