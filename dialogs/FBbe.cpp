/*
 * Builds the music enhancer window on top of ExciterWindow. The kEnhancer table gives the base its
 * name and key prefixes, selectors, gain scaling and frequency ranges, and the constructor adds a
 * three-button mode cluster after the base's band rows. StoreBand, which overrides the base,
 * passes band edits to the host. Mode buttons send their tag as the mode. The Auto info button
 * fills in the shared fmBbeInformation note and shows it.
 */
#include "dialogs/FBbe.h"

#include "dialogs/DialogHost.h"
#include "dialogs/FBbeInformation.h"
#include "platform/Controls.h"

TfmBbe* fmBbe = nullptr;

namespace {
const ExciterWindow::Twin kEnhancer = {
    .prefix = "Bbe",
    .keyPrefix = "SID_BBE_",
    .lowSelector = 4,
    .highSelector = 1,
    .highGainFactor = 10,
    .highGainOffset = -10,
    .expert = {57, 10, 242, 14},
    .karaoke = {66, 10, 214, 16},
    .lowFreqMin = 25,
    .lowFreqMax = 73,
    .highFreqMin = 208,
    .highFreqMax = 288,
};
// Used both to lay out the band rows and to set the client size, so the two stay in step.
constexpr int kClientHeight = 399;
}  // namespace

TfmBbe::TfmBbe(QWidget* owner) : ExciterWindow(QStringLiteral("fmBbe"), kEnhancer, owner)
{
    setWindowTitle(QStringLiteral("Music BBE Setting"));
    SetCaptionKey("SID_BBE_TITLE");
    std::vector<DialogRow> rows = BandRows(kClientHeight, 354, 73);
    // The three mode buttons share group 2, and their tags 0, 1 and 2 are the values sent to the
    // host. Only rzbMode0 carries kRowDown.
    const std::vector<DialogRow> mode = {
        {"rzgBbeMode", DialogControl::Cluster, 8, 268, 352, 74, nullptr, nullptr},
        {"lbBbeMode", DialogControl::Caption, 30, 3, 292, 16, "SID_BBE_MODE", "BBE Mode Select", "rzgBbeMode"},
        {"sbBbeAuto", DialogControl::InfoButton, 322, 2, 24, 24, nullptr, nullptr, "rzgBbeMode"},
        {.name = "rzbMode0", .kind = DialogControl::BitmapButton, .x = 14, .y = 30, .w = 100, .h = 32,
         .key = "SID_BBE_OFF", .caption = "BBE OFF", .parent = "rzgBbeMode", .tag = 0, .group = 2,
         .flags = kRowDown},
        {.name = "rzbMode1", .kind = DialogControl::BitmapButton, .x = 126, .y = 30, .w = 100, .h = 32,
         .key = "SID_BBE_ON", .caption = "BBE ON", .parent = "rzgBbeMode", .tag = 1, .group = 2},
        {.name = "rzbMode2", .kind = DialogControl::BitmapButton, .x = 238, .y = 30, .w = 100, .h = 32,
         .key = "SID_BBE_AUTO", .caption = "BBE AUTO", .parent = "rzgBbeMode", .tag = 2, .group = 2},
    };
    // BuildControls receives one combined list: the band rows first, then the mode rows.
    rows.insert(rows.end(), mode.begin(), mode.end());
    BuildControls(rows);
    SetClientSize(368, kClientHeight);
    BindBandHandlers();
    // rzbMode0Click reads the clicked button's Tag, so this one handler serves whichever mode
    // buttons the rzbMode key binds.
    BindHandlers<TfmBbe>({{"rzbMode", &TfmBbe::rzbMode0Click}, {"sbBbeAuto", &TfmBbe::sbBbeAutoClick}});
}

void TfmBbe::rzbMode0Click(QObject* sender)
{
    // Senders that are not a BitmapButton are ignored.
    auto* button = qobject_cast<BitmapButton*>(sender);
    if (!button)
        return;
    // Without a host the click changes only the button, and nothing is sent.
    if (DialogHost* host = Host())
        host->SetBbe(button->Tag());
}

void TfmBbe::sbBbeAutoClick(QObject*)
{
    // Does nothing until fmBbeInformation has been created.
    if (!fmBbeInformation)
        return;
    // The text is looked up again through TextOr on every click, with the English text passed as
    // its alternative.
    fmBbeInformation->SetMessage(TextOr(QStringLiteral("SID_BBE_AUTO_MEG"),
                                        QStringLiteral("In Auto mode, BBE will trun off when MIC has signal.")));
    fmBbeInformation->ShowModal();
}

void TfmBbe::StoreBand(std::uint8_t band, std::int8_t gain, std::uint16_t freq)
{
    // The host takes gain and frequency first and the band last, unlike this method's own
    // parameter order.
    if (DialogHost* host = Host())
        host->SetBbeBand(gain, freq, band);
}
