/*
 * Builds and runs the all-pass window: one column group for each listed channel, with a type list,
 * a frequency bar, a Q bar and their value boxes, all found again by names ending in the channel's
 * suffix. Each handler takes the channel from the sender's tag and finds that channel's group with
 * FindGroup. It then rewrites a value box or the enable states, and Store composes a flat band
 * record and hands it to the dialog host with the channel's all-pass band. The constructor and
 * UpdateFromModel run with the updating flag raised, so they move controls without storing.
 */
#include "dialogs/FAllpass.h"

#include "dialogs/DialogHost.h"
#include "link/Conversions.h"
#include "platform/Controls.h"

#include <algorithm>
#include <array>
#include <string>

TfmAllpass* fmAllpass = nullptr;

namespace {
constexpr int kClientWidth = 1059;
constexpr int kClientHeight = 296;

// Each channel's all-pass record follows its equaliser bands.
constexpr std::array<int, 7> kAllpassBands = {20, 20, 10, 9, 6, 5, 6};
// Maps the type list's item index to a band type (0 bypass, 1 all-pass 1, 2 all-pass 2); Store
// reads it forwards and UpdateFromModel backwards.
constexpr std::array<std::uint8_t, 3> kTypes = {TfmAllpass::kTypeBypass, TfmAllpass::kTypeAllpass1,
                                                TfmAllpass::kTypeAllpass2};

// Suffix of a channel's controls: "InA".."InC", "Out1".."Out4"; empty for a
// negative channel, so that no control is found.
QString Suffix(int channel)
{
    // An empty suffix makes every name lookup miss, and FindGroup also rejects it directly.
    if (channel < 0)
        return QString();
    // Channels 0..2 become InA..InC and 3..6 become Out1..Out4; e.g. channel 4 gives Out plus 4 −
    // 2 = Out2.
    if (channel < 3)
        return QStringLiteral("In") + QChar('A' + channel);
    return QStringLiteral("Out") + QString::number(channel - 2);
}

const std::vector<DialogRow>& Rows()
{
    // Built once on the first call, so the row vector and its interned names last for the program.
    static const std::vector<DialogRow> rows = [] {
        // Groups are laid out left to right in this order, not by channel; channel 5 has no group,
        // so FindGroup fails for it.
        const struct {
            int channel;
            const char* suffix;
            const char* key;
            const char* caption;
        } groups[] = {{2, "InC", "SID_VOL_MUSIC", "Music"},     {0, "InA", "SID_VOL_MICA", "MicA"},
                      {1, "InB", "SID_VOL_MICB", "MicB"},       {3, "Out1", "SID_VOL_MAIN", "LR"},
                      {4, "Out2", "SID_VOL_CENTER", "Center"}, {6, "Out4", "SID_VOL_AUX", "Aux"}};
        std::vector<DialogRow> r = {
            {"imBase", DialogControl::Background, 0, 0, kClientWidth, kClientHeight, nullptr, nullptr}};
        int left = 8;
        for (const auto& g : groups) {
            const std::string s = g.suffix;
            const char* group = RowName("rzgAllpass" + s);
            const int ch = g.channel;
            r.push_back({group, DialogControl::Cluster, left, 8, 168, 280, nullptr, nullptr});
            r.push_back({RowName("lbAllpass" + s), DialogControl::Caption, 2, 3, 164, 16, g.key, g.caption, group});
            // The tag carries the channel, so a handler finds its group from the sender alone.
            r.push_back({.name = RowName("rzcAllpassType" + s), .kind = DialogControl::DropList, .x = 14, .y = 24,
                         .w = 140, .h = 22, .key = nullptr, .caption = nullptr, .parent = group, .tag = ch,
                         .items = "BYPASS|ALLPASS 1|ALLPASS 2"});
            r.push_back({RowName("lbAllpassFreq" + s), DialogControl::Caption, 4, 54, 78, 16, "SID_MIC_PEQFREQ",
                         "Freq", group});
            r.push_back({RowName("lbAllpassBw" + s), DialogControl::Caption, 86, 54, 78, 16, "SID_MIC_PEQBW", "Q",
                         group});
            // The bars and boxes start disabled; EnableForType turns them on from the chosen type.
            r.push_back({.name = RowName("isAllpassFreq" + s), .kind = DialogControl::TrackBar, .x = 32, .y = 72,
                         .w = 22, .h = 164, .key = nullptr, .caption = nullptr, .parent = group, .min = 0,
                         .max = 300, .page = 15, .tag = ch, .flags = kRowDisabled});
            r.push_back({.name = RowName("isAllpassBw" + s), .kind = DialogControl::TrackBar, .x = 114, .y = 72,
                         .w = 22, .h = 164, .key = nullptr, .caption = nullptr, .parent = group, .min = 0,
                         .max = 100, .page = 5, .tag = ch, .flags = kRowDisabled});
            r.push_back({.name = RowName("cvdAllpassFreq" + s), .kind = DialogControl::ValueBox, .x = 6, .y = 244,
                         .w = 74, .h = 24, .key = nullptr, .caption = nullptr, .parent = group, .tag = ch,
                         .flags = kRowDisabled});
            r.push_back({.name = RowName("cvdAllpassBw" + s), .kind = DialogControl::ValueBox, .x = 88, .y = 244,
                         .w = 74, .h = 24, .key = nullptr, .caption = nullptr, .parent = group, .tag = ch,
                         .flags = kRowDisabled});
            // Each group is 168 wide with a 7-pixel gap; the sixth starts at 8 + 5 × 175 = 883 and
            // ends at 1051, inside the 1059 client width.
            left += 175;
        }
        return r;
    }();
    return rows;
}

// Unlike the exciter's texts, the blank comes before hertz values here, not kilohertz values.
QString FreqText(int index) { return FrequencyText(index, "%4.2f", " %4.1f"); }

QString QText(int index)
{
    // The index is clamped to the table, so a position past its end shows the last Q value.
    return QString::asprintf("%3.2f", QTable[std::size_t(std::clamp(index, 0, QTableSize - 1))]);
}

// Enable states of a group for the type list's item.
void EnableForType(int item, TrackBar* freq, QLineEdit* freqBox, TrackBar* bw, QLineEdit* bwBox)
{
    // Item 0 (bypass) disables both bars, item 1 enables the frequency only, item 2 enables both;
    // −1, no selection, disables both.
    const bool freqOn = item >= 1;
    const bool bwOn = item >= 2;
    freq->setEnabled(freqOn);
    freqBox->setEnabled(freqOn);
    bw->setEnabled(bwOn);
    bwBox->setEnabled(bwOn);
}
}  // namespace

// FindGroup fills it; a pointer stays null when its control's name is not found.
struct TfmAllpass::Group {
    TrackBar* freq = nullptr;
    TrackBar* bw = nullptr;
    QLineEdit* freqBox = nullptr;
    QLineEdit* bwBox = nullptr;
    ComboBox* type = nullptr;
};

TfmAllpass::TfmAllpass(QWidget* owner) : EffectWindow(QStringLiteral("fmAllpass"), owner)
{
    // The caption is the form's own in every language.
    setWindowTitle(QStringLiteral("移相設定"));
    BuildControls(Rows());
    SetClientSize(kClientWidth, kClientHeight);
    // The handlers named for InA serve every channel, because each one reads the channel from the
    // sender's tag.
    BindHandlers<TfmAllpass>({{"isAllpassFreq", &TfmAllpass::isAllpassFreqInAChange},
                              {"isAllpassBw", &TfmAllpass::isAllpassBwInAChange},
                              {"rzcAllpassType", &TfmAllpass::rzcAllpassTypeInAChange}});
    // The value boxes show the bars' starting positions, sending nothing.
    UpdatingScope loading(this);
    // Channel 5 has no controls, so FindGroup skips it.
    for (int ch = 0; ch < int(kAllpassBands.size()); ++ch) {
        Group g;
        if (FindGroup(ch, g)) {
            // Called directly with the bars as sender to fill the boxes; the scope makes Store
            // return early.
            isAllpassFreqInAChange(g.freq);
            isAllpassBwInAChange(g.bw);
        }
    }
}

// For example, channel 3 gives band 9, and channel 7 or −1 gives −1.
int TfmAllpass::AllpassBand(int channel)
{
    return channel >= 0 && channel < int(kAllpassBands.size()) ? kAllpassBands[std::size_t(channel)] : -1;
}

bool TfmAllpass::FindGroup(int channel, Group& g) const
{
    const QString s = Suffix(channel);
    g.freq = ControlAs<TrackBar>(QStringLiteral("isAllpassFreq") + s);
    g.bw = ControlAs<TrackBar>(QStringLiteral("isAllpassBw") + s);
    g.freqBox = ControlAs<QLineEdit>(QStringLiteral("cvdAllpassFreq") + s);
    g.bwBox = ControlAs<QLineEdit>(QStringLiteral("cvdAllpassBw") + s);
    g.type = ControlAs<ComboBox>(QStringLiteral("rzcAllpassType") + s);
    // All five lookups run before this check; the group counts only if the channel had a suffix
    // and every control exists.
    return !s.isEmpty() && g.freq && g.bw && g.freqBox && g.bwBox && g.type;
}

void TfmAllpass::Store(int channel, const Group& g)
{
    // While loading or following the model, nothing is stored or sent.
    if (updatingControls)
        return;
    // Looked up only once the channel's controls were found by name.
    const int band = AllpassBand(channel);
    const int item = g.type->currentIndex();
    // A channel outside 0..6, or a list with no valid item, stores nothing.
    if (band < 0 || item < 0 || item >= int(kTypes.size()))
        return;
    LBandParam record;
    // The gain is always the zero index, so the record is flat; only frequency, Q and type come
    // from the controls.
    record.gain = GainIndexZero;
    record.freq = static_cast<std::uint16_t>(g.freq->Position());
    record.q = static_cast<std::uint8_t>(g.bw->Position());
    record.type = kTypes[std::size_t(item)];
    // The bypassed argument is always 0 here; a BYPASS choice goes out as the band type
    // kTypeBypass instead.
    if (DialogHost* host = Host())
        host->SetAllpassParam(channel, band, record, 0);
}

void TfmAllpass::isAllpassFreqInAChange(QObject* sender) { BarMoved(sender, true); }

void TfmAllpass::isAllpassBwInAChange(QObject* sender) { BarMoved(sender, false); }

void TfmAllpass::BarMoved(QObject* sender, bool frequency)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    Group g;
    if (!bar || !FindGroup(bar->Tag(), g))
        return;
    if (frequency)
        g.freqBox->setText(FreqText(bar->Position()));
    else
        g.bwBox->setText(QText(bar->Position()));
    // Store rebuilds the whole record from all of the group's controls, so one path serves both
    // bars.
    Store(bar->Tag(), g);
}

void TfmAllpass::rzcAllpassTypeInAChange(QObject* sender)
{
    auto* list = qobject_cast<ComboBox*>(sender);
    Group g;
    if (!list || !FindGroup(list->Tag(), g))
        return;
    // The enable states follow the list before storing, and the new type is sent with the bars'
    // current positions.
    EnableForType(list->currentIndex(), g.freq, g.freqBox, g.bw, g.bwBox);
    Store(list->Tag(), g);
}

void TfmAllpass::UpdateFromModel(int channel, const LBandParam& record)
{
    Group g;
    if (!FindGroup(channel, g))
        return;
    UpdatingScope loading(this);
    g.freq->SetPosition(record.freq);
    g.bw->SetPosition(record.q);
    // The types are distinct, so at most one item matches.
    int item = -1;
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        if (record.type == kTypes[i])
            item = int(i);
    // Another type moves the bars only.
    if (item < 0)
        return;
    // EnableForType is called here as well, so the enable states follow the record even if the
    // list's change handler does not run.
    g.type->setCurrentIndex(item);
    EnableForType(item, g.freq, g.freqBox, g.bw, g.bwBox);
}
