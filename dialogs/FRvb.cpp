/*
 * Builds the reverb early-reflection gain window from a row table: a framed cluster with a
 * caption, a 0 to 100 track bar starting at 80, and a value box. Moving the bar shows the
 * percentage in the box and sends the value to the unit scaled by ten.
 */
#include "dialogs/FRvb.h"

#include "dialogs/EffectWindow.h"
#include "link/LcmdClasses.h"
#include "platform/Controls.h"

TfmRvb* fmRvb = nullptr;

namespace {
constexpr int kClientWidth = 130;
constexpr int kClientHeight = 231;

const std::vector<DialogRow>& Rows()
{
    // Built once on the first call and returned by reference, so the table outlives each
    // BuildControls call.
    static const std::vector<DialogRow> rows = {
        {"imBase", DialogControl::Background, 0, 0, kClientWidth, kClientHeight, nullptr, nullptr},
        {"rzgRvbEarlyReflectGain", DialogControl::Cluster, 8, 8, 114, 215, nullptr, nullptr},
        {"lbRvbEarlyReflectGain", DialogControl::Caption, 2, 3, 110, 16, "SID_BBE_HI_GAIN", "Gain",
         "rzgRvbEarlyReflectGain"},
        {.name = "isRvbEarlyReflectGain", .kind = DialogControl::TrackBar, .x = 46, .y = 24, .w = 22, .h = 152,
         .key = nullptr, .caption = nullptr, .parent = "rzgRvbEarlyReflectGain", .min = 0, .max = 100,
         .position = 80, .page = 10, .tag = 1},
        {"cvdRvbEarlyReflectGain", DialogControl::ValueBox, 20, 184, 74, 24, nullptr, " 80%",
         "rzgRvbEarlyReflectGain"},
    };
    return rows;
}
}  // namespace

TfmRvb::TfmRvb(QWidget* owner) : ShellWindow(QStringLiteral("fmRvb"), owner)
{
    SetEffectWindowFrame(this, false);
    // The caption is the form's own in every language.
    setWindowTitle(QStringLiteral("混響反射設定"));
    BuildControls(Rows());
    SetClientSize(kClientWidth, kClientHeight);
    // Ties the track bar's change to the handler through its row name.
    BindHandlers<TfmRvb>({{"isRvbEarlyReflectGain", &TfmRvb::isRvbEarlyReflectGainChange}});
}

void TfmRvb::isRvbEarlyReflectGainChange(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    auto* box = ControlAs<QLineEdit>(QStringLiteral("cvdRvbEarlyReflectGain"));
    // Nothing is shown or sent if either control is not found.
    if (!bar || !box)
        return;
    box->setText(QString::number(bar->Position()) + QLatin1Char('%'));
    // Scaled to thousandths: 80% gives 800 and 100% gives 1000, well within uint16_t.
    const auto value = static_cast<std::uint16_t>(bar->Position() * 10.0);
    Send(CM_MCS_DSP_THOUSAND(UnitAddress(), kEarlyReflectAddress, value), 0);
}
