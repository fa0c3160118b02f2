/*
 * Builds a three-band filter window whose changes go straight to the unit as CM_MCS_ECHO_FB_EQ
 * commands. Each band has a frequency bar (0..300), a value box and a response-type list. All
 * three carry the band index 0..2 as their tag and end their names with the digit 1..3. A bar move
 * or list change finds its partner control by that digit. It then sends band, filter kind,
 * frequency position and list index in one command, without going through the host.
 */
#include "dialogs/FEchoFbEq.h"

#include "dialogs/EffectWindow.h"
#include "link/LcmdClasses.h"
#include "platform/Controls.h"

#include <array>
#include <string>

TfmEchoFbEq* fmEchoFbEq = nullptr;

namespace {
constexpr int kClientWidth = 306;
constexpr int kClientHeight = 303;
// Filter kind of each band: 1 for the low cut, 0 for the two high cuts.
constexpr std::array<std::uint8_t, 3> kFilterKinds = {1, 0, 0};

// Turns a frequency position into text through FrequencyText with these two formats. Which format
// applies is FrequencyText's choice.
QString FreqText(int index) { return FrequencyText(index, "%4.2f", " %4.1f"); }

// Band index 0..2 to the digit 1..3 that ends its control names.
QString Digit(int band) { return QString::number(band + 1); }

const std::vector<DialogRow>& Rows()
{
    static const std::vector<DialogRow> rows = [] {
        const struct {
            const char* caption;
            int position;
        } bands[] = {{"低切", 19}, {"高切", 286}, {"後高切", 273}};
        std::vector<DialogRow> r = {
            {"imBase", DialogControl::Background, 0, 0, kClientWidth, kClientHeight, nullptr, nullptr}};
        // The clusters are 99 px apart from x = 8. Each control's tag b is the band index the
        // handlers read back.
        for (int b = 0; b < 3; ++b) {
            const std::string n = std::to_string(b + 1);
            const char* group = RowName("rzgEchoEq" + n);
            r.push_back({group, DialogControl::Cluster, 8 + b * 99, 8, 92, 287, nullptr, nullptr});
            r.push_back({RowName("lbEchoEq" + n), DialogControl::Caption, 2, 3, 88, 16, nullptr, bands[b].caption,
                         group});
            r.push_back({RowName("lbEchoEqFreq" + n), DialogControl::Caption, 2, 22, 88, 16, nullptr, "頻率", group});
            r.push_back({.name = RowName("isEchoEqFreq" + n), .kind = DialogControl::TrackBar, .x = 35, .y = 40,
                         .w = 22, .h = 186, .key = nullptr, .caption = nullptr, .parent = group, .min = 0,
                         .max = 300, .position = bands[b].position, .page = 15, .tag = b});
            // The value box starts with the text for the bar's starting position, so the two match
            // before any move.
            r.push_back({.name = RowName("cvdEchoEqFreq" + n), .kind = DialogControl::ValueBox, .x = 9, .y = 230,
                         .w = 74, .h = 24, .key = nullptr, .caption = RowName(FreqText(bands[b].position).toStdString()),
                         .parent = group, .tag = b});
            // The list index is sent as the characteristic, from 0 for BYPASS to 5 for LR -12.
            r.push_back({.name = RowName("rzcEchoEqType" + n), .kind = DialogControl::DropList, .x = 4, .y = 260,
                         .w = 84, .h = 22, .key = nullptr, .caption = nullptr, .parent = group, .tag = b,
                         .items = "BYPASS|BW -6|BL  -6|BW-12|BL -12|LR -12"});
        }
        return r;
    }();
    return rows;
}
}  // namespace

TfmEchoFbEq::TfmEchoFbEq(QWidget* owner) : ShellWindow(QStringLiteral("fmEchoFbEq"), owner)
{
    SetEffectWindowFrame(this, false);
    // Caption and labels are the form's own in every language.
    setWindowTitle(QStringLiteral("回聲回授均衡設定"));
    BuildControls(Rows());
    SetClientSize(kClientWidth, kClientHeight);
    // One handler per control kind serves all three bands, each telling its band from the sender's
    // tag.
    BindHandlers<TfmEchoFbEq>({{"isEchoEqFreq", &TfmEchoFbEq::isEchoEqFreq1Change},
                               {"rzcEchoEqType", &TfmEchoFbEq::rzcEchoEqType1Change}});
}

void TfmEchoFbEq::SendFilter(int band, int freq, int characteristic)
{
    // The filter-kind table is read only for a band whose controls exist.
    if (band < 0 || band >= int(kFilterKinds.size()))
        return;
    // Sent at once through SendPath::Now. Band 0 sends filter kind 1, and bands 1 and 2 send kind
    // 0.
    Send(CM_MCS_ECHO_FB_EQ(UnitAddress(), static_cast<std::uint8_t>(band), kFilterKinds[std::size_t(band)],
                           static_cast<std::uint16_t>(freq), static_cast<std::uint8_t>(characteristic)),
         0, SendPath::Now);
}

void TfmEchoFbEq::isEchoEqFreq1Change(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (!bar)
        return;
    // Tag 0..2 gives the digit 1..3 used to find the partner controls.
    const int band = bar->Tag();
    auto* list = ControlAs<ComboBox>(QStringLiteral("rzcEchoEqType") + Digit(band));
    auto* box = ControlAs<QLineEdit>(QStringLiteral("cvdEchoEqFreq") + Digit(band));
    // Without the list or the box, nothing is shown or sent.
    if (!list || !box)
        return;
    box->setText(FreqText(bar->Position()));
    // One command carries both values, so the current list index goes with the new frequency.
    SendFilter(band, bar->Position(), list->currentIndex());
}

void TfmEchoFbEq::rzcEchoEqType1Change(QObject* sender)
{
    auto* list = qobject_cast<ComboBox*>(sender);
    if (!list)
        return;
    auto* bar = ControlAs<TrackBar>(QStringLiteral("isEchoEqFreq") + Digit(list->Tag()));
    if (!bar)
        return;
    // Resends the bar's current frequency along with the new type.
    SendFilter(list->Tag(), bar->Position(), list->currentIndex());
}
