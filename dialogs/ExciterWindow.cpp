/*
 * Builds and drives the two-band window that the exciter and enhancer twins share, naming every
 * control after the twin's prefix. BandRows lays out each band's group, bars and value boxes and
 * the two reference buttons. BindBandHandlers wires the bars and buttons, then fills the boxes
 * with the flag raised. A bar move goes through BandChange, which rewrites its box and, unless the
 * flag is set, stores the band through the derived class and sends one band command. The reference
 * buttons move all four bars with the flag raised, then store and send each band immediately.
 */
#include "dialogs/ExciterWindow.h"

#include "link/LcmdClasses.h"
#include "platform/Controls.h"

#include <string>

namespace {
constexpr int kBands = 2;
// Indexed by band, 0 low and 1 high: the word goes into control names, the key into language keys.
const char* const kBandWord[kBands] = {"Low", "High"};
const char* const kBandKey[kBands] = {"LO", "HI"};
// The low band's texts start with a blank, the high band's do not.
const char* const kKhzFormat[kBands] = {" %4.2f", "%4.2f"};
const char* const kHzFormat[kBands] = {" %4.1f", "%4.1f"};
// Tag of the bars: 0 the frequency bar, 1 the gain bar.
constexpr int kFreqTag = 0;
constexpr int kGainTag = 1;
}  // namespace

ExciterWindow::ExciterWindow(const QString& name, const Twin& twin, QWidget* owner)
    : EffectWindow(name, owner, true), twin_(twin)
{
}

std::vector<DialogRow> ExciterWindow::BandRows(int clientHeight, int buttonsTop, int buttonsLeft) const
{
    const std::string p = twin_.prefix;
    const std::string k = twin_.keyPrefix;
    // The background is 368 wide, so both groups fit on it: they start at left 8 and 188, and each
    // is 172 wide, ending at 360.
    std::vector<DialogRow> rows = {{"imBase", DialogControl::Background, 0, 0, 368, clientHeight, nullptr, nullptr}};
    for (int b = 0; b < kBands; ++b) {
        const std::string band = p + kBandWord[b];
        const std::string key = k + kBandKey[b] + "_";
        // The group name is interned because the band's child rows keep it as their parent
        // pointer.
        const char* group = RowName("rzg" + band);
        // The expert reference also gives the starting positions: band b reads indices 2b and
        // 2b+1, so low takes 0 and 1 and high takes 2 and 3, which matches the Reference order.
        const Reference& start = twin_.expert;
        const int freqMin = b == 0 ? twin_.lowFreqMin : twin_.highFreqMin;
        const int freqMax = b == 0 ? twin_.lowFreqMax : twin_.highFreqMax;
        const int left = 8 + b * 180;
        rows.push_back({group, DialogControl::Cluster, left, 8, 172, 252, nullptr, nullptr});
        // Child rows are placed relative to the group; keys join the twin's key prefix, the band
        // key and an underscore, e.g. SID_EXCITER_ with LO_ and PARAM.
        rows.push_back({RowName("lb" + band), DialogControl::Caption, 2, 3, 168, 16, RowName(key + "PARAM"),
                        b == 0 ? "Low Param" : "High Param", group});
        rows.push_back({RowName("lb" + band + "Freq"), DialogControl::Caption, 6, 24, 78, 16, RowName(key + "FREQ"),
                        "Freq", group});
        rows.push_back({RowName("lb" + band + "Gain"), DialogControl::Caption, 88, 24, 78, 16, RowName(key + "GAIN"),
                        "Gain", group});
        // The frequency bar's page step is 5 on the low band and 10 on the high band.
        rows.push_back({.name = RowName("is" + band + "Freq"), .kind = DialogControl::TrackBar, .x = 34, .y = 44,
                        .w = 22, .h = 166, .key = nullptr, .caption = nullptr, .parent = group, .min = freqMin,
                        .max = freqMax, .position = start[std::size_t(2 * b)], .page = b == 0 ? 5 : 10,
                        .tag = kFreqTag});
        rows.push_back({.name = RowName("is" + band + "Gain"), .kind = DialogControl::TrackBar, .x = 116, .y = 44,
                        .w = 22, .h = 166, .key = nullptr, .caption = nullptr, .parent = group, .min = 0,
                        .max = 20, .position = start[std::size_t(2 * b + 1)], .tag = kGainTag});
        rows.push_back({.name = RowName("cvd" + band + "Freq"), .kind = DialogControl::ValueBox, .x = 8, .y = 218,
                        .w = 74, .h = 24, .key = nullptr, .caption = nullptr, .parent = group, .tag = kFreqTag});
        rows.push_back({.name = RowName("cvd" + band + "Gain"), .kind = DialogControl::ValueBox, .x = 90, .y = 218,
                        .w = 74, .h = 24, .key = nullptr, .caption = nullptr, .parent = group, .tag = kGainTag});
    }
    // The twin supplies the buttons' top and left; Karaoke sits 118 pixels right of Expert.
    rows.push_back({"bnExpert", DialogControl::BitmapButton, buttonsLeft, buttonsTop, 104, 32, RowName(k + "EXPERT"),
                    "Expert"});
    rows.push_back({"bnKaraoke", DialogControl::BitmapButton, buttonsLeft + 118, buttonsTop, 104, 32,
                    RowName(k + "KARAOKE"), "Karaoke"});
    return rows;
}

void ExciterWindow::BindBandHandlers()
{
    // The stem is the shared start of the band's two bar names, e.g. isExciterLow for
    // isExciterLowFreq and isExciterLowGain, and each lambda fixes band 0 or 1.
    BindFamily(RowName(std::string("is") + twin_.prefix + "Low"), [this](QObject* s) { LowBandChange(s); });
    BindFamily(RowName(std::string("is") + twin_.prefix + "High"), [this](QObject* s) { HighBandChange(s); });
    BindHandlers<ExciterWindow>(
        {{"bnExpert", &ExciterWindow::bnExpertClick}, {"bnKaraoke", &ExciterWindow::bnKaraokeClick}});
    // The value boxes show the bars' starting positions, sending nothing.
    UpdatingScope loading(this);
    // Under the scope, each BandChange writes its box and returns before storing or sending.
    for (std::uint8_t band = 0; band < kBands; ++band)
        for (const char* what : {"Freq", "Gain"})
            if (auto* bar = ControlAs<TrackBar>(QStringLiteral("is%1%2%3").arg(twin_.prefix, kBandWord[band], what)))
                BandChange(band, bar);
}

void ExciterWindow::LowBandChange(QObject* sender) { BandChange(0, sender); }

void ExciterWindow::HighBandChange(QObject* sender) { BandChange(1, sender); }

void ExciterWindow::BandChange(std::uint8_t band, QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (!bar)
        return;
    // For example, prefix Exciter and band 0 give the stem ExciterLow.
    const QString stem = QStringLiteral("%1%2").arg(twin_.prefix, kBandWord[band]);
    const int position = bar->Position();
    if (bar->Tag() == kFreqTag) {
        auto* box = ControlAs<QLineEdit>(QStringLiteral("cvd") + stem + QStringLiteral("Freq"));
        if (!box)
            return;
        box->setText(FrequencyText(position, kKhzFormat[band], kHzFormat[band]));
    } else if (bar->Tag() == kGainTag) {
        auto* box = ControlAs<QLineEdit>(QStringLiteral("cvd") + stem + QStringLiteral("Gain"));
        if (!box)
            return;
        // The low gain shows position × 5, so position 4 shows 20; the high gain uses the twin's
        // values, e.g. offset 2 and factor 3 at position 4 show (4 + 2) × 3 = 18.
        const int shown = band == 0 ? position * 5 : (position + twin_.highGainOffset) * twin_.highGainFactor;
        box->setText(QString::asprintf("%d", shown));
    } else {
        // A bar with neither tag changes nothing.
        return;
    }
    // The box is written before this check, so its text follows the bar even while loading.
    if (updatingControls)
        return;
    // Both bars of the band are read again because the command carries gain and frequency
    // together, whichever bar moved.
    auto* freq = ControlAs<TrackBar>(QStringLiteral("is") + stem + QStringLiteral("Freq"));
    auto* gain = ControlAs<TrackBar>(QStringLiteral("is") + stem + QStringLiteral("Gain"));
    if (!freq || !gain)
        return;
    // Gain positions range 0..20, and the same byte goes to the store as int8.
    const auto g = static_cast<std::uint8_t>(gain->Position());
    const auto f = static_cast<std::uint16_t>(freq->Position());
    StoreBand(band, static_cast<std::int8_t>(g), f);
    // The selector picks the band within the command; this send uses argument 0, unlike the
    // immediate send in LoadReference.
    Send(CM_MCS_BBE_XOVER(UnitAddress(), Channel(), g, f, band == 0 ? twin_.lowSelector : twin_.highSelector), 0);
}

void ExciterWindow::bnExpertClick(QObject*) { LoadReference(twin_.expert); }

void ExciterWindow::bnKaraokeClick(QObject*) { LoadReference(twin_.karaoke); }

void ExciterWindow::LoadReference(const Reference& values)
{
    // With the flag raised, any change handler run by SetPosition only rewrites its box; storing
    // and sending happen once per band in the loop below.
    UpdatingScope loading(this);
    const QString is = QStringLiteral("is") + QString::fromLatin1(twin_.prefix);
    // The order of the moves: low gain, low frequency, high frequency, high gain.
    const struct {
        const char* bar;
        int value;
    } moves[] = {{"LowGain", values[1]}, {"LowFreq", values[0]}, {"HighFreq", values[2]}, {"HighGain", values[3]}};
    for (const auto& m : moves)
        if (auto* bar = ControlAs<TrackBar>(is + QString::fromLatin1(m.bar)))
            bar->SetPosition(m.value);
    for (std::uint8_t band = 0; band < kBands; ++band) {
        auto* freq = ControlAs<TrackBar>(is + kBandWord[band] + QStringLiteral("Freq"));
        auto* gain = ControlAs<TrackBar>(is + kBandWord[band] + QStringLiteral("Gain"));
        // A missing bar ends the whole load, so if only the high band's bars are missing, the low
        // band has still been stored and sent.
        if (!freq || !gain)
            return;
        const auto g = static_cast<std::uint8_t>(gain->Position());
        const auto f = static_cast<std::uint16_t>(freq->Position());
        // The band values are read back from the bars, not taken from the reference, so what is
        // stored matches the bars.
        StoreBand(band, static_cast<std::int8_t>(g), f);
        // A reference goes to the link at once and is never replaced.
        Send(CM_MCS_BBE_XOVER(UnitAddress(), Channel(), g, f, band == 0 ? twin_.lowSelector : twin_.highSelector),
             1, SendPath::Now);
    }
}
