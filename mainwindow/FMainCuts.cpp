// The low cuts of the three inputs and of output 3, and output 3's high cut:
// a frequency bar with its box, a slope list and, for the low cuts, a bypass
// button. Each change stores the cut record in the model, which sends it,
// and redraws the cut: the frequency bars through the deferred update, the
// slope lists and bypass buttons at once. A slope list keeps its item when
// the wheel turns over it.
#include "mainwindow/FMain.h"

#include "graphs/LMyFFTDraw.h"
#include "graphs/Plot.h"
#include "link/Conversions.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/EqLayout.h"
#include "mainwindow/EventHook.h"
#include "mainwindow/FillSteps.h"
#include "mainwindow/MainCatalogue.h"
#include "platform/Controls.h"

#include <QTimer>

#include <algorithm>

namespace {
using namespace eq;

// The channels with a low cut, and the one with a high cut.
constexpr int kLowCutChannels[4] = {0, 1, 2, kWoofer};

// "is" + "LowCut" + "Freq" + "InA" and the like.
QString CutName(const char* kind, bool lowCut, const char* what, int channel)
{
    return QLatin1String(kind) + (lowCut ? QStringLiteral("LowCut") : QStringLiteral("HighCut")) + QLatin1String(what)
           + ChannelSuffix(channel);
}

// A cut record as the cut controls store it: gain 0, Q index 0.
LBandParam CutRecord(int freqIndex, int slope)
{
    return {0, std::uint16_t(freqIndex), 0, std::uint8_t(slope)};
}
}  // namespace

std::optional<TfmMain::CutControls> TfmMain::cutControls(int channel, bool lowCut) const
{
    CutControls c;
    c.bar = Find<TrackBar>(CutName("is", lowCut, "Freq", channel));
    c.box = Find<QLineEdit>(CutName("cvd", lowCut, "Freq", channel));
    c.slope = Find<ComboBox>(CutName("rzc", lowCut, "Slop", channel));
    if (lowCut)
        c.bypass = Find<BitmapButton>(QStringLiteral("rzbLowCutBypass") + ChannelSuffix(channel));
    if (!c.bar || !c.box || !c.slope || (lowCut && !c.bypass))
        return std::nullopt;
    return c;
}

int TfmMain::SlopeCode(const CutControls& cut)
{
    if (cut.bypass && cut.bypass->IsDown())
        return 0;
    return std::max(cut.slope->currentIndex() + 1, 0);
}

void TfmMain::bindCutHandlers()
{
    QStringList lowCuts;
    for (const int ch : kLowCutChannels)
        lowCuts << ChannelSuffix(ch);
    bindChanges(FamilyNames(QStringLiteral("isLowCutFreq"), lowCuts), &TfmMain::isLowCutFreqInAChange);
    bindChanges({QStringLiteral("isHighCutFreqOut3")}, &TfmMain::isHighCutFreqOut3Change);
    bindClicks(FamilyNames(QStringLiteral("rzbLowCutBypass"), lowCuts), &TfmMain::rzbLowCutBypassInAClick);
    const struct {
        QStringList names;
        Handler handler;
    } lists[] = {{FamilyNames(QStringLiteral("rzcLowCutSlop"), lowCuts), &TfmMain::rzcLowCutSlopInAChange},
                 {{QStringLiteral("rzcHighCutSlopOut3")}, &TfmMain::rzcHighCutSlopOut3Change}};
    for (const auto& family : lists)
        for (const QString& name : family.names) {
            auto* slope = Find<ComboBox>(name);
            if (!slope)
                continue;
            connect(slope, &QComboBox::activated, this, [this, slope, h = family.handler] { (this->*h)(slope); });
            // The wheel never changes a slope.
            EventHook::Install(slope, [](QEvent* e) {
                if (e->type() != QEvent::Wheel)
                    return false;
                e->accept();
                return true;
            });
        }
}

void TfmMain::isLowCutFreqInAChange(QObject* sender) { cutFrequencyChange(sender, true); }
void TfmMain::isHighCutFreqOut3Change(QObject* sender) { cutFrequencyChange(sender, false); }

void TfmMain::cutFrequencyChange(QObject* sender, bool lowCut)
{
    // The fill writes the box itself and stores nothing.
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (updatingControls || !bar || !unitControl)
        return;
    const int ch = bar->Tag();
    const std::optional<CutControls> cut = cutControls(ch, lowCut);
    if (!cut)
        return;
    const int position = bar->Position();
    cut->box->setText(CutFrequencyText(position));
    const int slope = SlopeCode(*cut);
    if (lowCut)
        unitControl->SetHighPass(ch, CutRecord(position, slope));
    else
        unitControl->SetLowPass(ch, CutRecord(position, slope));
    DeferCutChange(ch, lowCut, IndexToFrequency(position), slope);
}

void TfmMain::rzcLowCutSlopInAChange(QObject* sender)
{
    if (qobject_cast<ComboBox*>(sender))
        cutSlopeChange(TagOf(sender), true, false);
}

void TfmMain::rzcHighCutSlopOut3Change(QObject* sender)
{
    if (qobject_cast<ComboBox*>(sender))
        cutSlopeChange(TagOf(sender), false, false);
}

void TfmMain::rzbLowCutBypassInAClick(QObject* sender)
{
    // The button is down (bypassed) or up again by now.
    if (qobject_cast<BitmapButton*>(sender))
        cutSlopeChange(TagOf(sender), true, true);
}

void TfmMain::cutSlopeChange(int channel, bool lowCut, bool bypassClick)
{
    const std::optional<CutControls> cut = cutControls(channel, lowCut);
    Plot* plot = PlotOf(channel);
    if (!cut || !plot || !plot->Display() || !unitControl)
        return;
    // A frequency move still waiting for its tick is drawn first, so that
    // the tick cannot bring back the slope it was made with.
    if (QTimer* t = Timer(QStringLiteral("tmHpLpCurve")); t && t->isActive())
        tmHpLpCurveTimer();
    const int slope = SlopeCode(*cut);
    const int position = cut->bar->Position();
    DrawCutCurves(lowCut, slope, IndexToFrequency(position), kLowCutBlock, channel);
    plot->ShowBlock(lowCut ? kLowCutDisplay : kHighCutDisplay, lowCut ? kLowCutBlock : kHighCutBlock, 0.0f, 0.0f,
                    true);
    const LBandParam rec = CutRecord(position, slope);
    if (!lowCut)
        unitControl->SetLowPass(channel, rec);
    else if (bypassClick)
        unitControl->SetHighPass2(channel, rec);
    else
        unitControl->SetHighPass(channel, rec);
    plot->DrawTotal(channel);
    plot->Display()->UpdateCurvePage();
}
