// Checks that the main window shows the parameter model: every control the
// fill moves, read back through the conversions a user sees (positions,
// texts, down and lit states, band rows, curves and handles). Returns what
// each control shows, so that two fills can be compared item by item.
#pragma once

#include "graphs/LMyFFTDraw.h"
#include "graphs/MyPEQGain.h"
#include "graphs/Plot.h"
#include "link/Conversions.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/FMain.h"
#include "mainwindow/MainCatalogue.h"
#include "platform/Controls.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace fillcheck {

using Shown = std::map<QString, QString>;

// Formats a cut frequency the way the window's cut texts do: the track position goes through
// IndexToFrequency, 1000 Hz and up is shown in kHz with two decimals, lower values get a leading
// space and one decimal. For example, 1500 Hz gives "1.50KHz" and 63 Hz gives " 63.0Hz".
inline QString CutText(int position)
{
    const double f = IndexToFrequency(position);
    return f >= 1000 ? QString::asprintf("%4.2fKHz", f * 0.001) : QString::asprintf(" %4.1fHz", f);
}

// Uses the same layout as CutText but starts from a frequency in Hz. The band editor reports its
// frequency in Hz, not as a position.
inline QString BandFreqText(double hz)
{
    return hz >= 1000 ? QString::asprintf("%4.2fKHz", hz * 0.001) : QString::asprintf(" %4.1fHz", hz);
}

// Position 120 is 0 dB and each step is 0.1 dB, with a plus sign from 120 upward. For example, 150
// gives "+3.0dB", 100 gives "-2.0dB" and 120 gives "+0.0dB".
inline QString BandGainText(int position)
{
    const double db = (position - 120) * 0.1;
    return QString::asprintf(position >= 120 ? "+%3.1fdB" : "%4.1fdB", db);
}

// Each check both records expectation failures against the model and stores what the control
// actually shows in `shown`. The key is the control's name or a short description, so a failed
// check still leaves a value to compare.
class Checker {
public:
    Checker(TfmMain& window, const LUnitControl& model) : w(window), m(model) {}

    // A control missing from the window records a failure that names it, and the call returns
    // null. Most callers stop at null before reading the control.
    template <class T>
    T* get(const QString& name)
    {
        T* c = w.Find<T>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // A line edit of that name comes first; otherwise a label is looked up, and its absence is
    // recorded as a failure. The result is an empty string when neither exists.
    QString text(const QString& name)
    {
        if (auto* e = w.Find<QLineEdit>(name))
            return e->text();
        auto* l = get<QLabel>(name);
        return l ? l->text() : QString();
    }
    // The expected position is the model value clamped to the bar's range, so a model value
    // outside the range passes when the bar rests at that end. For example, with a range of 0–100
    // and a value of 130, the check expects 100. The position actually shown is recorded.
    void bar(const QString& name, int value)
    {
        auto* b = get<TrackBar>(name);
        if (!b)
            return;
        EXPECT_EQ(b->Position(), std::clamp(value, b->minimum(), b->maximum())) << name.toStdString();
        shown[name] = QString::number(b->Position());
    }
    // Unlike bar, the up-down must match the model value exactly, with no clamping.
    void upDown(const QString& name, int value)
    {
        auto* u = get<UpDown>(name);
        if (!u)
            return;
        EXPECT_EQ(u->Position(), value) << name.toStdString();
        shown[name] = QString::number(u->Position());
    }
    void textIs(const QString& name, const QString& want)
    {
        EXPECT_EQ(text(name), want) << name.toStdString();
        shown[name] = text(name);
    }
    // Reads a missing button as up, after get has recorded the failure.
    bool isDown(const QString& name)
    {
        auto* b = get<BitmapButton>(name);
        return b && b->IsDown();
    }
    // The caption is checked only when a down caption is given; both captions are language keys
    // translated by the window. The record is "down" or "up", followed by the caption when it was
    // checked.
    void down(const QString& name, bool want, const QString& captionDown = {}, const QString& captionUp = {})
    {
        EXPECT_EQ(isDown(name), want) << name.toStdString();
        QString s = want ? "down" : "up";
        if (!captionDown.isEmpty()) {
            const QString caption = get<BitmapButton>(name)->text();
            EXPECT_EQ(caption, w.GetLanguageText(want ? captionDown : captionUp)) << name.toStdString();
            s += " " + caption;
        }
        shown[name] = s;
    }
    // Exactly the button of `value` down in its family.
    void chosen(const QString& prefix, int value, int count, const QString& rest = {})
    {
        // Names are the prefix, one digit and the rest, so a family can have at most ten members.
        // The record lists the digits of every button that is down. For example, value 2 in a
        // family of 7 records "2", and no button down records "".
        QString s;
        for (int k = 0; k < count; ++k) {
            const QString name = prefix + QChar('0' + k) + rest;
            EXPECT_EQ(isDown(name), k == value) << name.toStdString();
            if (isDown(name))
                s += QString::number(k);
        }
        shown[prefix + rest] = s;
    }
    // Each band the editor shows is turned back into model indexes through the conversions and
    // compared with the model record. Q is checked both as the editor's index and as its real
    // value.
    void bands(int ch)
    {
        auto* e = get<TMyPEQGain>("peqPeq" + ChannelSuffix(ch));
        if (!e)
            return;
        for (int b = 0; b < BandCount(ch); ++b) {
            const LBandParam rec = m.GetBand(ch, b);
            const std::string where = QString("peqPeq%1 band %2").arg(ChannelSuffix(ch)).arg(b).toStdString();
            EXPECT_EQ(FrequencyToIndex(e->GetFreqValue(b)), rec.freq) << where;
            EXPECT_EQ(GainToIndex(e->GetGainValue(b)), rec.gain) << where;
            EXPECT_EQ(e->GetQIndex(b), rec.q) << where;
            EXPECT_EQ(QToIndex(e->GetQValue(b)), rec.q) << where;
            EXPECT_EQ(e->GetTypeValue(b), rec.type) << where;
            EXPECT_EQ(e->GetBypassValue(b), m.GetBandBypass(ch, b) != 0) << where;
            shown[QString::fromStdString(where)] =
                QString("%1/%2/%3/%4").arg(rec.freq).arg(rec.gain).arg(rec.q).arg(rec.type);
        }
    }
    // The window's low cut is the model's high-pass and its high cut is the model's low-pass. The
    // cut text follows the bar's actual position, so a clamped bar shows the text of the clamped
    // value.
    void cut(int ch, bool low)
    {
        const QString what = low ? "LowCut" : "HighCut";
        const QString s = ChannelSuffix(ch);
        const LBandParam rec = low ? m.GetHighPass(ch) : m.GetLowPass(ch);
        bar("is" + what + "Freq" + s, rec.freq);
        textIs("cvd" + what + "Freq" + s, CutText(get<TrackBar>("is" + what + "Freq" + s)->Position()));
        auto* combo = get<ComboBox>("rzc" + what + "Slop" + s);
        // The low cut counts as bypassed exactly when its type is 0, and then its slope combo is
        // not compared. Otherwise the combo index is type − 1 for types 1 to 10, and -1 for any
        // other type.
        QString state = QString::number(combo->currentIndex());
        if (low) {
            EXPECT_EQ(isDown("rzbLowCutBypass" + s), rec.type == 0) << s.toStdString();
            state += isDown("rzbLowCutBypass" + s) ? " bypassed" : "";
        }
        if (rec.type != 0 || !low) {
            EXPECT_EQ(combo->currentIndex(), rec.type >= 1 && rec.type <= 10 ? rec.type - 1 : -1) << s.toStdString();
        }
        shown["rzc" + what + "Slop" + s] = state;
    }
    void mix(int ch)
    {
        // The order here is the source index GetBal takes. Each main bar and its Backup copy must
        // show the same value.
        const char* const sources[4] = {"isMicBal", "isMusicBal", "isEchoBal", "isRvbBal"};
        for (int k = 0; k < 4; ++k) {
            bar(QString(sources[k]) + ChannelSuffix(ch), m.GetBal(ch, k));
            bar(QString(sources[k]) + "Backup" + ChannelSuffix(ch), m.GetBal(ch, k));
        }
    }

    // Band 1 of the channel selected, its values in the selected-band
    // controls; the curves: each band's block designed from the model,
    // bypassed bands flat, the total the sum, handles at (frequency, gain).
    void curves(int ch)
    {
        // ASSERT_TRUE leaves this method at once when the plot, display or editor of the channel
        // is missing.
        Plot* plot = w.PlotOf(ch);
        LMyFFTDraw* d = w.EqDisplay(ch);
        TMyPEQGain* e = w.EqEditor(ch);
        ASSERT_TRUE(plot && d && e);
        const std::string where = ChannelSuffix(ch).toStdString();
        EXPECT_EQ(w.SelectedBand(ch), 0) << where;
        EXPECT_TRUE(isDown("rzbEq1" + ChannelSuffix(ch))) << where;
        const LBandParam first = m.GetBand(ch, 0);
        // On channels 5, 7 and 8 the selected-band texts are labels named with "lb"; on the others
        // they are named with "cvd".
        const QString k = (ch == 5 || ch == 7 || ch == 8) ? "lb" : "cvd";
        EXPECT_EQ(get<TrackBar>("isEqFreq" + ChannelSuffix(ch))->Position(),
                  std::min<int>(first.freq, get<TrackBar>("isEqFreq" + ChannelSuffix(ch))->maximum()))
            << where;
        EXPECT_EQ(get<TrackBar>("isEqGain" + ChannelSuffix(ch))->Position(), first.gain) << where;
        EXPECT_EQ(get<TrackBar>("isEqBw" + ChannelSuffix(ch))->Position(), first.q) << where;
        // The frequency text is built from the editor's value in Hz, while the gain and bandwidth
        // texts are built from the model's indexes. The bandwidth is the QTable entry with two
        // decimals.
        textIs(k + "EqFreq" + ChannelSuffix(ch), BandFreqText(e->GetFreqValue(0)));
        textIs(k + "EqGain" + ChannelSuffix(ch), BandGainText(first.gain));
        textIs(k + "EqBw" + ChannelSuffix(ch), QString::asprintf("%3.2f", QTable[first.q]));

        QString sums;
        for (int b = 0; b < BandCount(ch); ++b) {
            const LBandParam rec = m.GetBand(ch, b);
            const bool bypass = m.GetBandBypass(ch, b) != 0;
            const double hz = IndexToFrequency(rec.freq);
            const double gain = (rec.gain - 120) * 0.1;
            // A bypassed band is expected as a flat block of type 10 at 0 dB, keeping its
            // frequency and Q. An active band keeps its gain and has type rec.type + 1.
            PlotBlock want;
            if (bypass)
                want.Set(0.0, hz, QTable[rec.q], 10);
            else
                want.Set(gain, hz, QTable[rec.q], rec.type + 1);
            const PlotBlock& got = *plot->Block(b);
            EXPECT_EQ(got.type, want.type) << where << " band " << b;
            // Frequency is compared with a relative tolerance and gain and response with absolute
            // ones, because the response is computed again here. A handle may sit one pixel away
            // from the truncated screen point.
            EXPECT_NEAR(got.frequency, want.frequency, want.frequency * 1e-5) << where << " band " << b;
            EXPECT_NEAR(got.gain, want.gain, 1e-9) << where << " band " << b;
            EXPECT_DOUBLE_EQ(got.q, want.q) << where << " band " << b;
            double worst = 0;
            for (int i = 0; i < kCurvePoints; ++i)
                worst = std::max(worst, std::abs(got.response[std::size_t(i)] - want.response[std::size_t(i)]));
            EXPECT_LT(worst, 1e-3) << where << " band " << b;
            const QPoint at = d->GetBlockPos(b);
            EXPECT_NEAR(at.x(), std::trunc(d->ScreenX(FrequencyToCurveIndex(hz))), 1) << where << " band " << b;
            EXPECT_NEAR(at.y(), std::trunc(d->ScreenY(gain)), 1) << where << " band " << b;
        }
        // The cuts stand at their frequency at 0 dB.
        const bool lowCut = ch < 3 || ch == 5;
        for (const bool low : {true, false}) {
            if ((low && !lowCut) || (!low && ch != 5))
                continue;
            const LBandParam rec = low ? m.GetHighPass(ch) : m.GetLowPass(ch);
            const int block = low ? 32 : 33;
            const double hz = IndexToFrequency(rec.freq);
            EXPECT_NEAR(plot->Block(block)->frequency, hz, hz * 1e-6) << where << " cut " << block;
            const QPoint at = d->GetBlockPos(block);
            EXPECT_NEAR(at.x(), std::trunc(d->ScreenX(FrequencyToCurveIndex(hz))), 1) << where << " cut " << block;
            EXPECT_NEAR(at.y(), std::trunc(d->ScreenY(0.0)), 1) << where << " cut " << block;
            // A bypassed cut must contribute nothing anywhere along the curve.
            if (rec.type == 0) {
                for (double v : plot->Block(block)->response)
                    EXPECT_EQ(v, 0.0) << where << " bypassed cut " << block;
            }
        }
        // The total is the sum of every band and cut, and it is what the
        // display draws.
        std::vector<double> drawn(kCurvePoints);
        ASSERT_TRUE(d->GetPlotY(drawn.data(), Plot::kTotalBlock)) << where;
        // Every 97th point is sampled. The record holds these sums to three decimals, so two fills
        // differ here whenever a sampled sum differs.
        for (int i = 0; i < kCurvePoints; i += 97) {
            double sum = 0;
            for (int b = 0; b < Plot::kSummedBlocks; ++b)
                sum += plot->Block(b)->response[std::size_t(i)];
            EXPECT_NEAR(plot->Block(Plot::kTotalBlock)->response[std::size_t(i)], sum, 1e-9) << where;
            EXPECT_DOUBLE_EQ(drawn[std::size_t(i)], plot->Block(Plot::kTotalBlock)->response[std::size_t(i)]) << where;
            sums += QString::number(sum, 'f', 3) + " ";
        }
        shown["curve" + ChannelSuffix(ch)] = sums;
    }

    Shown run();

    TfmMain& w;
    const LUnitControl& m;
    Shown shown;
};

inline Shown Checker::run()
{
    // Preset number and name.
    const int preset = w.CurrentPreset();
    // The preset number is the window's, not the model's: checked, not compared.
    EXPECT_EQ(text("lbPstNum"), preset < 1 ? QString::asprintf("F%02d", preset + 1) : QString::asprintf("U%02d", preset));
    const auto name = m.GetPresetName();
    // The preset name is stored as ANSI bytes and is shown after conversion.
    textIs("lbPstName", AnsiToUnicode(name.data(), name.size()));

    // Microphone panel.
    const bool together = m.GetMicA() != 0;
    EXPECT_EQ(get<LightButton>("vrbMicAB")->IsLit(), together);
    EXPECT_EQ(get<QWidget>("lbFftGainInA")->isHidden(), !together);
    EXPECT_EQ(get<QWidget>("vrbFftGainMicA")->isHidden(), together);
    textIs("lbFftChannelInA", w.GetLanguageText(together ? "SID_PANEL_MIC" : "SID_PANEL_MICA"));

    // Microphone volume and limiter with their copies.
    for (const char* n : {"isMicVol", "isMicVolBackup1", "isMicVolBackup2"})
        bar(n, m.GetVolPercent(0));
    for (const char* n : {"MicLimit", "MicLimitBackup1", "MicLimitBackup2"}) {
        upDown(QString("ud") + n, m.GetLimit(0));
        textIs(QString("cvd") + n, QString::asprintf("%3d", m.GetLimit(0)));
    }

    // Inputs.
    for (int ch = 0; ch < 3; ++ch) {
        const QString s = ChannelSuffix(ch);
        if (ch < 2) {
            down("rzbInv" + s, m.GetPolarity(ch) != 0, "SID_MIC_INV_ON", "SID_MIC_INV_OFF");
            chosen("rzbFbtLevel", m.GetFbt(ch), 7, s);
        }
        cut(ch, true);
        bar("isGain" + s, m.GetGain(ch));
        bands(ch);
        down("rzbGate" + s, m.GetAutoMute(ch) != 0, "SID_MUSIC_BBE_ON", "SID_MUSIC_BBE_OFF");
    }
    bar("isGainBackupInC", m.GetGain(2));
    for (const char* n : {"LimitInC", "LimitBackupInC"}) {
        upDown(QString("ud") + n, m.GetLimit(2));
        textIs(QString("cvd") + n, QString::asprintf("%3d", m.GetLimit(2)));
    }
    // Both the main and the backup input selector must show the same choice out of five.
    chosen("rzbIn", m.GetInSel(), 5);
    chosen("rzbBackupIn", m.GetInSel(), 5);
    upDown("udKeyShiftInC", m.GetKeyShift());
    const int key = m.GetKeyShift();
    // Key shift 5 is the normal pitch; lower values are flats and higher values are sharps. For
    // example, 3 gives "b2" and 8 gives "#3".
    textIs("cvdKeyShiftInC", key < 5    ? QString::asprintf("b%d", 5 - key)
                             : key == 5 ? QString("Normal")
                                        : QString::asprintf("#%d", key - 5));
    // Pre-gain 0 is shown on the DVD bar and pre-gain 1 on the background music bar.
    bar("isDvdGain", m.GetPreGain(0));
    bar("isBgmGain", m.GetPreGain(1));

    // Effect page.
    bands(7);
    bands(8);
    for (const char* n : {"LimitOut5", "LimitBackupOut5"}) {
        upDown(QString("ud") + n, m.GetLimit(7));
        textIs(QString("cvd") + n, QString::asprintf("%3d", m.GetLimit(7)));
    }
    const EchoWords echo = m.GetEchoWords();
    bar("isEchoPreDelay", echo[ECHO_PREDELAY]);
    bar("isEchoDelay", echo[ECHO_DELAY]);
    bar("isEchoDelay2", echo[ECHO_DELAY2]);
    bar("isEchoGain", echo[ECHO_GAIN]);
    bar("isEchoRepeat", echo[ECHO_REPEAT]);
    bar("isEchoRepeat2", echo[ECHO_REPEAT2]);
    bar("isEchoDouble", echo[ECHO_DOUBLE]);
    down("rzbEchoType1", echo[ECHO_TYPE] == 0);
    down("rzbEchoType2", echo[ECHO_TYPE] != 0);
    const bool stereo = echo[ECHO_STEREO] != 0;
    down("rzbEchoStereo", stereo);
    down("rzbEchoMono", !stereo);
    // Stereo moves the first repeat and delay groups left and shows the second repeat and delay
    // groups. In mono the first groups sit at 595 and 720 and the second groups are hidden.
    EXPECT_EQ(get<QWidget>("rzgEchoRepeat")->x(), stereo ? 545 : 595);
    EXPECT_EQ(get<QWidget>("rzgEchoDelay")->x(), stereo ? 620 : 720);
    EXPECT_EQ(get<QWidget>("rzgEchoRepeat2")->isHidden(), !stereo);
    EXPECT_EQ(get<QWidget>("rzgEchoDelay2")->isHidden(), !stereo);
    textIs("lbEchoDelay", w.GetLanguageText(stereo ? "SID_OUT5_DELAY_STEREO" : "SID_OUT5_DELAY_MONO"));
    textIs("lbEchoRepeat", w.GetLanguageText(stereo ? "SID_OUT5_REPEAT_STEREO" : "SID_OUT5_REPEAT_MONO"));
    bar("isRvbGain", m.GetRvbWord(RVB_LEVEL));
    bar("isRvbPreDelay", m.GetRvbWord(RVB_PREDELAY));
    bar("isRvbTime", m.GetRvbWord(RVB_TIME));
    bar("isRvbStereo", m.GetRvbWord(RVB_STEREO));
    bar("isRvbExciter", m.GetRvbWord(RVB_EXCITER));
    bar("isRvbReflect", m.GetRvbWord(RVB_REFLECT));
    bar("isGainOut5", m.GetVolPercent(7));
    bar("isGainBackupOut5", m.GetVolPercent(7));

    // Outputs in the layout in force.
    const struct {
        int ch;
        std::vector<std::pair<const char*, int>> delays;
    } outputs[] = {{3, {{"isLDelayOut1", 9}, {"isRDelayOut1", 10}}},
                   {4, {{"isDelayOut2", 4}}},
                   {5, {{"isDelayOut3", 5}}},
                   {6, {{"isLDelayOut4", 11}, {"isRDelayOut4", 12}}}};
    for (const auto& o : outputs) {
        const QString s = ChannelSuffix(o.ch);
        const QString n = QString::number(o.ch - 2);
        mix(o.ch);
        bands(o.ch);
        for (const auto& [bar_, id] : o.delays)
            bar(bar_, m.GetDelay(id));
        down("rzbPhase" + s, m.GetPolarity(o.ch) != 0, "SID_OUT" + n + "_INV_ON", "SID_OUT" + n + "_INV_OFF");
        // The fourth compressor word is the threshold. The bar shows it offset by 80 and the text
        // turns that into half-decibel steps. For example, a threshold of 70 puts the bar at -10,
        // and the text reads -5.0 dB.
        const int threshold = m.GetComp(o.ch)[3];
        bar("isCompThreshold" + s, threshold - 80);
        textIs("cvdCompThreshold" + s, QString::asprintf(" %+5.1fdB", (threshold - 80) * 0.5));
        down("rzbGainMute" + s, m.GetMute(o.ch) != 0);
        down("rzbGainMuteBackup" + s, m.GetMute(o.ch) != 0);
    }
    cut(5, true);
    cut(5, false);
    // The AGC up-down shows the model's value negated.
    upDown("udOut3Agc", -int(m.GetAgc()));
    // Mute 13 is the one the all-mute button shows.
    down("rzbAllMute", m.GetMute(13) != 0);

    // Work status: the menu's check and the caption.
    static const char* const items[3] = {"Memorize", "Forget", "U01"};
    static const char* const keys[3] = {"SID_MEMORIZE", "SID_FORGET", "SID_U01"};
    // Status 0 to 2 checks the matching menu item. Any other status checks no item and leaves the
    // caption's tail empty.
    const int status = m.GetWorkStatus();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(get<QAction>(items[i])->isChecked(), i == status) << items[i];
    textIs("lbWorkingStatus", w.GetLanguageText("SID_WORK_STATUS") + " : " +
                                  (status >= 0 && status < 3 ? w.GetLanguageText(keys[status]) : QString()));

    // Work mode: the lights, and the layout-dependent controls enabled
    // unless Auto is in force.
    const int mode = m.GetHiMode();
    QString lights;
    for (const char* n : {"vrbHiModeAuto", "vrbHiModeManual", "vrbHiModeVoice", "vrbHiModeDance"})
        lights += get<LightButton>(n)->IsLit() ? "1" : "0";
    EXPECT_EQ(lights, mode == 0 ? "1000" : mode == 1 ? "0110" : "0101");
    EXPECT_EQ(get<QWidget>("vrbHiModeVoice")->isEnabled(), mode != 0);
    EXPECT_EQ(get<QWidget>("peqPeqOut1")->isEnabled(), mode != 0);
    EXPECT_EQ(get<QWidget>("isMicBalBackupOut4")->isEnabled(), mode != 0);
    EXPECT_EQ(get<QWidget>("rzcHighCutSlopOut3")->isEnabled(), mode != 0);
    shown["mode"] = lights + (get<QWidget>("peqPeqOut1")->isEnabled() ? " enabled" : " disabled");
    EXPECT_EQ(get<LightButton>("vrbMicEqBypass")->IsLit(), m.GetMicEqBypass() != 0);
    shown["vrbMicEqBypass"] = get<LightButton>("vrbMicEqBypass")->IsLit() ? "lit" : "dark";

    // The curves of all nine channels are checked last, after every control has been read.
    for (int ch = 0; ch < 9; ++ch)
        curves(ch);
    return shown;
}

// Returns what was recorded even when some expectations failed, so two fills can still be
// compared.
inline Shown ExpectWindowShowsModel(TfmMain& w, const LUnitControl& m) { return Checker(w, m).run(); }

// Every item two fills show differs.
inline void ExpectAllDiffer(const Shown& a, const Shown& b)
{
    // Both fills must record the same keys: a size mismatch or a missing key stops the comparison.
    // Each value must then differ, so the two fills must be built to move every recorded item.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [what, value] : a) {
        auto other = b.find(what);
        ASSERT_NE(other, b.end()) << what.toStdString();
        EXPECT_NE(value, other->second) << what.toStdString() << " shows " << value.toStdString() << " both times";
    }
}

}  // namespace fillcheck
