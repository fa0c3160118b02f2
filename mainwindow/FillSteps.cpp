/*
 * Turns the unit model's values into control states and texts for the main window. Each FillSteps
 * step finds a control by name through get. The first failed lookup clears ok, and after that
 * every later step does nothing. band, bands, cut and mixLevels chain plain steps to fill one
 * equaliser band, one channel's bands, one cut filter, or one output's four mix levels with their
 * twins. The free functions turn bar positions into the texts that value boxes and labels show.
 */
#include "mainwindow/FillSteps.h"

#include "graphs/MyPEQGain.h"
#include "link/Conversions.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/MainCatalogue.h"
#include "platform/Controls.h"

#include <algorithm>

namespace {
constexpr int kSlopeItems = 10;
}

// The bar position goes through IndexToFrequency to Hz and is then formatted like a band
// frequency.
QString CutFrequencyText(int position) { return BandFrequencyText(IndexToFrequency(position)); }

QString BandFrequencyText(double hz)
{
    // Below 1000 Hz the value shows in Hz with one decimal. From 1000 Hz up it shows in kHz with
    // two decimals, so 1500 Hz gives "1.50KHz".
    if (hz < 1000.0)
        return QString::asprintf(" %4.1f", hz) + QStringLiteral("Hz");
    return QString::asprintf("%4.2f", hz * 0.001) + QStringLiteral("KHz");
}

QString BandGainText(int position)
{
    // Each position step is a tenth of a dB, counted from GainIndexZero. GainIndexZero + 25 gives
    // 2.5 dB, and GainIndexZero - 10 gives -1.0 dB.
    const double db = (position - GainIndexZero) * 0.1;
    // Values at or above zero get an explicit plus sign, giving "+2.5dB". Negative values carry
    // their own minus, giving "-1.0dB".
    return QString::asprintf(position >= GainIndexZero ? "+%3.1f" : "%4.1f", db) + QStringLiteral("dB");
}

QString BandQText(int position)
{
    // The position is clamped to QIndexMin..QIndexMax before it indexes QTable, so an out-of-range
    // position reads an end entry.
    return QString::asprintf("%3.2f", QTable[std::size_t(std::clamp(position, QIndexMin, QIndexMax))]);
}

void SetControlText(QObject* control, const QString& text)
{
    // A box already showing the text is left alone: setting it lays the
    // text out again, and a fill sets every box.
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        if (e->text() != text)
            e->setText(text);
    }
    else if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(text);
}

QString LimiterText(int position) { return QString::asprintf("%3d", position); }

// Each step is half a dB, and the + flag signs both directions. Position -7 gives " -3.5dB" and
// position 6 gives " +3.0dB".
QString ThresholdText(int position) { return QString::asprintf(" %+5.1fdB", double(float(position) * 0.5f)); }

// Position 5 is the unshifted key. Lower positions count flats and higher ones count sharps, so 3
// gives "b2" and 7 gives "#2".
QString KeyShiftText(int position)
{
    if (position < 5)
        return QString::asprintf("b%d", 5 - position);
    if (position == 5)
        return QStringLiteral("Normal");
    return QString::asprintf("#%d", position - 5);
}

BandView ViewOfBand(const LBandParam& rec)
{
    BandView v;
    // Each index is clamped only for this view and the record is left unchanged. The gain range is
    // 0..2 * GainIndexZero, centred on zero dB.
    v.hz = IndexToFrequency(std::clamp<int>(rec.freq, FreqIndexMin, FreqIndexMax));
    v.gainDb = IndexToGain(std::clamp<int>(rec.gain, 0, 2 * GainIndexZero));
    v.qIndex = std::clamp<int>(rec.q, QIndexMin, QIndexMax);
    // A type past PEQ_HIGH_CUT is shown as -1, which means no type.
    v.type = rec.type <= PEQ_HIGH_CUT ? rec.type : -1;
    return v;
}

// The return value is ok, which is false when this lookup or an earlier one failed.
bool FillSteps::bar(const QString& name, int value)
{
    if (auto* b = get<TrackBar>(name))
        b->SetPosition(value);
    return ok;
}

int FillSteps::barPosition(const QString& name)
{
    // Gives 0 when the bar is missing or the fill has already stopped. A missing bar also stops
    // the fill.
    auto* b = get<TrackBar>(name);
    return b ? b->Position() : 0;
}

bool FillSteps::upDown(const QString& name, int value)
{
    if (auto* u = get<UpDown>(name))
        u->SetPosition(value);
    return ok;
}

int FillSteps::upDownPosition(const QString& name)
{
    auto* u = get<UpDown>(name);
    return u ? u->Position() : 0;
}

bool FillSteps::text(const QString& name, const QString& value)
{
    if (!ok)
        return false;
    // The line edit is looked up without get, so a name that is not a line edit does not stop the
    // fill. Only a failed label lookup stops it. The text is rewritten only when it differs.
    if (auto* e = w.Find<QLineEdit>(name)) {
        if (e->text() != value)
            e->setText(value);
    }
    else if (auto* l = get<QLabel>(name))
        l->setText(value);
    return ok;
}

// Uses the same order as text: a line edit first, then a label. Gives an empty string when neither
// is found or the fill has stopped.
QString FillSteps::textOf(const QString& name)
{
    if (!ok)
        return {};
    if (auto* e = w.Find<QLineEdit>(name))
        return e->text();
    auto* l = get<QLabel>(name);
    return l ? l->text() : QString();
}

bool FillSteps::down(const QString& name, bool isDown)
{
    if (auto* b = get<BitmapButton>(name))
        b->SetDown(isDown);
    return ok;
}

bool FillSteps::lit(const QString& name, bool isLit)
{
    if (auto* b = get<LightButton>(name))
        b->SetLit(isLit);
    return ok;
}

bool FillSteps::visible(const QString& name, bool isVisible)
{
    return widget(name, [isVisible](QWidget* c) { c->setVisible(isVisible); });
}

bool FillSteps::enabled(const QString& name, bool isEnabled)
{
    return widget(name, [isEnabled](QWidget* c) { c->setEnabled(isEnabled); });
}

bool FillSteps::left(const QString& name, int x)
{
    return widget(name, [x](QWidget* c) { c->move(x, c->y()); });
}

bool FillSteps::raise(const QString& name)
{
    return widget(name, [](QWidget* c) { c->raise(); });
}

bool FillSteps::choose(const QString& prefix, int value, int count, const QString& rest)
{
    // The button name is the prefix, the value's digit, then the rest. With prefix "rzbIn" and
    // value 2 this is "rzbIn2", which is put down.
    if (value >= 0 && value < count)
        return down(prefix + QChar('0' + value) + rest, true);
    // No such button: the family shows no choice rather than a stale one.
    for (int k = 0; k < count && ok; ++k)
        down(prefix + QChar('0' + k) + rest, false);
    return ok;
}

bool FillSteps::downCaption(const QString& name, bool isDown, const QString& keyDown, const QString& keyUp)
{
    // A missing button, or a fill that has already stopped, gives false.
    auto* b = get<BitmapButton>(name);
    if (!b)
        return false;
    b->SetDown(isDown);
    // The caption follows IsDown() after SetDown, so it always matches the state the button
    // actually took.
    b->setText(w.GetLanguageText(b->IsDown() ? keyDown : keyUp));
    return true;
}

bool FillSteps::band(TMyPEQGain* editor, int ch, int b)
{
    // A missing editor also stops the fill, so the loop in bands ends after its first call.
    if (!ok || !editor)
        return ok = false;
    const BandView v = ViewOfBand(m.GetBand(ch, b));
    // A non-zero bypass value from the model is passed as true.
    editor->SetEqParamValue(b, v.hz, v.qIndex, v.gainDb, v.type, m.GetBandBypass(ch, b) != 0);
    return true;
}

bool FillSteps::bands(int ch, int count)
{
    // The editor is named "peqPeq" plus the channel suffix, for example "peqPeqInA".
    auto* editor = get<TMyPEQGain>(QStringLiteral("peqPeq") + ChannelSuffix(ch));
    for (int b = 0; b < count && ok; ++b)
        band(editor, ch, b);
    return ok;
}

bool FillSteps::cut(int ch, bool lowCut)
{
    const QString what = lowCut ? QStringLiteral("LowCut") : QStringLiteral("HighCut");
    const QString suffix = ChannelSuffix(ch);
    const QString barName = QStringLiteral("is") + what + QStringLiteral("Freq") + suffix;
    // The low cut reads the model's high pass and the high cut reads its low pass.
    const LBandParam rec = lowCut ? m.GetHighPass(ch) : m.GetLowPass(ch);
    bar(barName, rec.freq);
    // The box text comes from the bar's position after the bar clamped the model value. This keeps
    // the box in step with what the bar shows.
    text(QStringLiteral("cvd") + what + QStringLiteral("Freq") + suffix, CutFrequencyText(barPosition(barName)));
    // The slope is read again after the frequency bar's handler has run.
    const int slope = (lowCut ? m.GetHighPass(ch) : m.GetLowPass(ch)).type;
    auto* combo = get<ComboBox>(QStringLiteral("rzc") + what + QStringLiteral("Slop") + suffix);
    if (!combo)
        return false;
    if (!lowCut) {
        // A high-cut slope of 1..kSlopeItems selects item slope - 1, so slope 3 selects item 2.
        // Any other slope leaves the list with no selection.
        combo->setCurrentIndex(slope >= 1 && slope <= kSlopeItems ? slope - 1 : -1);
        return true;
    }
    const QString bypass = QStringLiteral("rzbLowCutBypass") + suffix;
    // A low-cut slope of 0 means bypass: the bypass button goes down and the list is left as it
    // was.
    if (slope == 0)
        return down(bypass, true);
    // Any other low-cut slope selects item slope - 1, or no item if the slope is past the list,
    // and puts the bypass button up.
    combo->setCurrentIndex(slope <= kSlopeItems ? slope - 1 : -1);
    return down(bypass, false);
}

bool FillSteps::mixLevels(int ch)
{
    // Source k is read from the model as balance k of the channel, in the order shown here.
    static const char* const sources[4] = {"isMicBal", "isMusicBal", "isEchoBal", "isRvbBal"};
    const QString suffix = ChannelSuffix(ch);
    for (int k = 0; k < 4 && ok; ++k) {
        const QString main = QLatin1String(sources[k]) + suffix;
        bar(main, m.GetBal(ch, k));
        // The twin copies the main bar's clamped position, not the raw model value, so both bars
        // show the same level.
        barCopy(QLatin1String(sources[k]) + QStringLiteral("Backup") + suffix, main);
    }
    return ok;
}
