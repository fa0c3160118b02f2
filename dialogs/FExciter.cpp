/*
 * Builds the microphone exciter window on the shared ExciterWindow layout and sends its edits to
 * the dialog host for the microphone chosen through SetChannel. The constructor adds a bypass
 * button to the band rows and binds the band and button handlers. Band edits arrive in StoreBand
 * and button clicks in bnBypassClick, and both send with the stored channel. FormShow sends
 * nothing: it only redraws the button's caption from its current down state.
 */
#include "dialogs/FExciter.h"

#include "dialogs/DialogHost.h"
#include "platform/Controls.h"

TfmExciter* fmExciter = nullptr;

namespace {
// ExciterWindow works from these parameters. The low band spans 55..96 and the high band spans
// 160..270, as the field names give them.
const ExciterWindow::Twin kExciter = {
    .prefix = "Exciter",
    .keyPrefix = "SID_EXCITER_",
    .lowSelector = 2,
    .highSelector = 3,
    .highGainFactor = 5,
    .highGainOffset = 0,
    .expert = {88, 3, 252, 1},
    .karaoke = {90, 1, 214, 12},
    .lowFreqMin = 55,
    .lowFreqMax = 96,
    .highFreqMin = 160,
    .highFreqMax = 270,
};
// The same height feeds BandRows and SetClientSize, so the rows and the window stay in step.
constexpr int kClientHeight = 333;
}  // namespace

TfmExciter::TfmExciter(QWidget* owner) : ExciterWindow(QStringLiteral("fmExciter"), kExciter, owner)
{
    setWindowTitle(QStringLiteral("Exciter Setting"));
    SetCaptionKey("SID_EXCITER_TITLE");
    std::vector<DialogRow> rows = BandRows(kClientHeight, 276, 14);
    // Group 13 with all-up allowed lets this lone button be released again, so each click toggles
    // it.
    rows.push_back({.name = "bnBypass", .kind = DialogControl::BitmapButton, .x = 250, .y = 276, .w = 104, .h = 32,
                    .key = nullptr, .caption = "BBE OFF", .group = 13, .flags = kRowAllowAllUp});
    BuildControls(rows);
    SetClientSize(368, kClientHeight);
    BindBandHandlers();
    BindHandlers<TfmExciter>({{"bnBypass", &TfmExciter::bnBypassClick}});
}

void TfmExciter::ShowBypassState(bool on)
{
    auto* button = ControlAs<BitmapButton>(QStringLiteral("bnBypass"));
    if (!button)
        return;
    button->SetDown(on);
    // TextOr gives the translated text for the key when there is one, and the English caption
    // otherwise.
    button->setText(TextOr(QString::fromLatin1(on ? "SID_EXCITER_ON" : "SID_EXCITER_OFF"),
                           QString::fromLatin1(on ? "BBE ON" : "BBE OFF")));
}

void TfmExciter::bnBypassClick(QObject*)
{
    auto* button = ControlAs<BitmapButton>(QStringLiteral("bnBypass"));
    if (!button)
        return;
    // The click has toggled the button already.
    const bool on = button->IsDown();
    ShowBypassState(on);
    if (DialogHost* host = Host())
        host->SetMicExciter(static_cast<std::int8_t>(channel), on ? 1 : 0);
}

void TfmExciter::FormShow()
{
    if (auto* button = ControlAs<BitmapButton>(QStringLiteral("bnBypass")))
        ShowBypassState(button->IsDown());
}

void TfmExciter::StoreBand(std::uint8_t band, std::int8_t gain, std::uint16_t freq)
{
    // The host takes the band last, after gain and frequency, so it is not in this method's
    // argument order.
    if (DialogHost* host = Host())
        host->SetExciterBand(static_cast<std::int8_t>(channel), gain, freq, band);
}
