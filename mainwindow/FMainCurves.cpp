// The equaliser graphs: each channel's band editor, curve display and
// response calculator kept together; curves rebuilt from the editors and the
// model; cut curves designed from their slope code; the band selection; the
// deferred curve updates; show-all and the gain page's overview graphs.
#include "mainwindow/FMain.h"

#include "graphs/LMyFFTDraw.h"
#include "graphs/MyPEQGain.h"
#include "graphs/Plot.h"
#include "link/Conversions.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/EqLayout.h"
#include "mainwindow/FillSteps.h"
#include "mainwindow/MainCatalogue.h"
#include "platform/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

namespace {
using namespace eq;
// Block index of the first of the five cut sections: DrawCutCurves designs blocks 35 to 39 and
// sums them into the cut's result block.
constexpr int kFirstSection = 35;
constexpr int kSections = 5;
// Block kind for a curve that adds nothing. Bypassed bands, unused sections and cuts whose slope
// code has no design all get this kind.
constexpr int kFlatType = 10;
// The highest slope code with a design. DrawCutCurves draws codes 0 and anything above 10 flat.
constexpr int kMaxSlope = 10;
// The Q value given to every cut block. A cut's shape comes from its section parameters, not from
// this Q.
constexpr double kSectionQ = 0.05;
// Plot indexes of the gain page's three overview graphs, passed to PlotOf like channel numbers.
constexpr int kGainViewMic = 9;
constexpr int kGainViewMusic = 10;
constexpr int kGainViewEffect = 11;
// The colour of the curve in the effect overview graph.
constexpr TColor kSkyBlue = 0xF0CAA6;
// The editors keep "no band selected" as a row beyond their table.
constexpr int kNoBand = TMyPEQGain::MaxRows;
// Handle shapes.
constexpr int kRoundHandle = 1;
// Handle shapes of the cut result blocks. The low cut uses the high-pass handle and the high cut
// uses the low-pass handle.
constexpr int kLowPassHandle = 2;
constexpr int kHighPassHandle = 3;

// One section of a cut design: 0 unused, 1 first order (p1 the frequency
// factor), 2 second order with damping p1, 3 second order 1 + a s + b s^2.
struct Section {
    // 0 leaves the section flat. 1, 2 and 3 pick the section kind through SectionType.
    int order = 0;
    float p1 = 0;
    float p2 = 0;
};
using Design = std::array<Section, kSections>;

// Sections of slope codes 2..10 (codes 0 and 1 use no sections).
const Design& SlopeDesign(int slope)
{
    // The table is indexed by slope code minus 2, so its nine entries cover codes 2 to 10. Each
    // entry uses at least one section, which DrawCutCurves relies on for its last section.
    // Example: code 4 leaves section 0 empty and puts one third-order section with a = 1.3617 and
    // b = 0.618 in section 1.
    static const Design designs[9] = {
        {{{1, 1.0f, 0}}},                                   // BL -6
        {{{}, {2, 1.4142f, 0}}},                            // BW -12
        {{{}, {3, 1.3617f, 0.618f}}},                       // BL -12
        {{{1, 1.0f, 0}, {1, 1.0f, 0}}},                     // LK -12
        {{{1, 1.0f, 0}, {2, 1.0f, 0}}},                     // BW -18
        {{{1, 0.756f, 0}, {3, 0.9996f, 0.4772f}}},          // BL -18
        {{{}, {2, 0.7654f, 0}, {2, 1.8478f, 0}}},           // BW -24
        {{{}, {3, 1.3397f, 0.4889f}, {3, 0.7743f, 0.389f}}}, // BL -24
        {{{2, 1.4142f, 0}, {2, 1.4142f, 0}}},               // LK -24
    };
    // The caller checks the range first. A code below 2 or above 10 would read outside the table.
    return designs[slope - 2];
}

// Block type of a section: the high cut's low-pass kinds are 11..13, the low
// cut's high-pass kinds 14..16.
int SectionType(bool lowCut, int order) { return (lowCut ? 13 : 10) + order; }

// A band into its block: bypassed bands add nothing. A block already
// designed from the same values keeps its curve.
void SetBandBlock(Plot& plot, int band, double gainDb, double hz, double q, int type, bool bypass)
{
    // If the plot has no block for this band, nothing is set.
    PlotBlock* block = plot.Block(band);
    if (!block)
        return;
    const double gain = bypass ? 0.0 : gainDb;
    // A band type maps to block kind type + 1. For example, type 0 becomes kind 1. A bypassed band
    // is stored as gain 0 with the flat kind, so lifting the bypass changes the kind and forces a
    // new design.
    const int kind = bypass ? kFlatType : type + 1;
    // All four values are compared exactly. Any difference at all redesigns the block.
    if (block->type == kind && block->gain == gain && block->frequency == hz && block->q == q)
        return;
    block->Set(gain, hz, q, kind);
}

// An active timer is left running, because QTimer::start would restart it. A stream of changes
// therefore ticks one interval after the first change and is not postponed again and again.
void StartOnce(QTimer* t)
{
    if (t && !t->isActive())
        t->start();
}
}  // namespace

TMyPEQGain* TfmMain::EqEditor(int channel) const
{
    // A channel out of range, such as the negative channel of an empty deferred record, gives null
    // without a name lookup.
    if (channel < 0 || channel >= kChannels)
        return nullptr;
    return Find<TMyPEQGain>(QStringLiteral("peqPeq") + ChannelSuffix(channel));
}

LMyFFTDraw* TfmMain::EqDisplay(int channel) const
{
    if (channel < 0 || channel >= kChannels)
        return nullptr;
    return Find<LMyFFTDraw>(QStringLiteral("fftDraw") + ChannelSuffix(channel));
}

int TfmMain::SelectedBand(int channel) const
{
    // Gives -1 when the channel has no editor, and also for any now index outside 0 to
    // GetChannelNumber() - 1. Callers treat -1 as "no band to act on".
    const TMyPEQGain* e = EqEditor(channel);
    if (!e)
        return -1;
    const int b = e->GetNowIndex();
    return b >= 0 && b < e->GetChannelNumber() ? b : -1;
}

namespace {
// The three timers of the deferred curve updates and their ticks.
const struct {
    // The name the timer is looked up by.
    const char* name;
    // The member that runs one deferred update. It is also called directly to flush that update.
    void (TfmMain::*tick)();
} kDeferredTimers[] = {{"tmEqCurve", &TfmMain::tmEqCurveTimer},
                       {"tmHpLpCurve", &TfmMain::tmHpLpCurveTimer},
                       {"tmMouseEqCurve", &TfmMain::tmMouseEqCurveTimer}};

// Disarms a deferred timer and takes its record, leaving the record empty.
template <class Record>
Record Take(QTimer* timer, Record& record)
{
    // The timer stops before the record is emptied. Otherwise a tick already due would run later
    // on a record with nothing in it.
    if (timer)
        timer->stop();
    return std::exchange(record, Record{});
}
}  // namespace

void TfmMain::bindCurveHandlers()
{
    // Each deferred timer's timeout runs its own tick. FlushDeferredCurves and DropDeferredCurves
    // walk the same table.
    for (const auto& t : kDeferredTimers)
        if (QTimer* timer = Timer(QLatin1String(t.name)))
            connect(timer, &QTimer::timeout, this, t.tick);
    // Each family is a name prefix plus its suffixes. Both lights of a gain-page pair share one
    // handler, which tells them apart by the light's Tag.
    const struct {
        const char* prefix;
        void (TfmMain::*handler)(QObject*);
        QStringList suffixes;
    } lights[] = {
        {"vrbEqShowAll",
         &TfmMain::vrbEqShowAllInAClick,
         {"InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4", "Out5", "Out6"}},
        {"vrbFftGain", &TfmMain::vrbFftGainMicAClick, {"MicA", "MicB"}},
        {"vrbFftGain", &TfmMain::vrbFftGainEchoClick, {"Echo", "Reverb"}},
    };
    for (const auto& family : lights)
        for (const QString& suffix : family.suffixes)
            if (auto* b = Find<LightButton>(QLatin1String(family.prefix) + suffix))
                connect(b, &QAbstractButton::clicked, this, [this, b, h = family.handler] { (this->*h)(b); });
}

// --- Selection ------------------------------------------------------------------

void TfmMain::RefreshEqPage() { clearBandSelection(true); }

void TfmMain::clearBandSelection(bool redraw)
{
    // What was deferred belonged to the selection that goes now.
    DropDeferredCurves();
    // A channel that lacks its editor, button or plot ends the whole loop. The channels after it
    // keep their selection.
    for (int ch = 0; ch < kChannels; ++ch) {
        TMyPEQGain* editor = EqEditor(ch);
        if (!editor)
            return;
        // With no band selected, the button of band 1 is used. For example, -1 becomes 0 and the
        // name rzbEq1.
        const int s = std::max(SelectedBand(ch), 0);
        // The band's button stays down: the buttons of a channel's group
        // never all rise.
        if (!Find<BitmapButton>(QStringLiteral("rzbEq%1").arg(s + 1) + ChannelSuffix(ch)))
            return;
        // The bars and texts go back to fixed values while no band is selected. updatingControls
        // keeps the bar handlers from queuing band changes.
        UpdateEqBandTexts(ch, 0.4, 0.0, 19.7);
        editor->SetNowIndex(-1);
        editor->SetNowIndex(kNoBand);
        Plot* plot = PlotOf(ch);
        if (!plot || !plot->Display())
            return;
        // The selected-block read-out is switched off here. SelectBand and ShowBand pass true in
        // the same argument.
        plot->ShowBlock(0, 0, 0.0f, 0.0f, false);
        if (redraw) {
            // The total is computed before the repaint, so the page shows the new total.
            plot->DrawTotal(ch);
            plot->Display()->UpdateCurvePage();
        }
    }
}

void TfmMain::RefreshAllEq()
{
    for (int ch = 0; ch < kChannels; ++ch) {
        // As in clearBandSelection, a channel missing any of its controls stops the loop, and the
        // later channels are not selected.
        if (!EqEditor(ch) || !Find<QLabel>(QStringLiteral("lbFftParam") + ChannelSuffix(ch))
            || !Find<BitmapButton>(QStringLiteral("rzbEq1") + ChannelSuffix(ch)))
            return;
        // Band 0 of each channel is selected, which also moves that channel's bars and texts to
        // band 0's values.
        SelectBand(ch, 0);
    }
}

void TfmMain::SelectBand(int channel, int band)
{
    TMyPEQGain* editor = EqEditor(channel);
    Plot* plot = PlotOf(channel);
    const QString suffix = ChannelSuffix(channel);
    auto* hint = Find<QLabel>(QStringLiteral("lbFftParam") + suffix);
    auto* button = Find<BitmapButton>(QStringLiteral("rzbEq%1").arg(band + 1) + suffix);
    // Every control must exist and the band must be one of the editor's rows. Otherwise nothing
    // changes, not even the button.
    if (!editor || !plot || !plot->Display() || !hint || !button || band < 0 || band >= editor->GetChannelNumber())
        return;
    button->SetDown(true);
    // The values are read from the editor's row, not from the unit model. A row written but not
    // yet stored still shows as edited.
    const double hz = editor->GetFreqValue(band);
    const double gain = editor->GetGainValue(band);
    const double q = editor->GetQValue(band);
    const int type = editor->GetTypeValue(band);
    // The editor's selection moves before the texts, so the tick of a pending bar change acts on
    // the new band.
    editor->SetNowIndex(band);
    UpdateEqBandTexts(channel, q, gain, hz);
    plot->DrawBlock(band, float(gain), kRoundHandle);
    plot->ShowBlock(type, band, float(gain), float(q), true);
    plot->DrawTotal(channel);
    plot->Display()->UpdateCurvePage();
    hint->setVisible(true);
}

void TfmMain::ShowBand(int channel, int band, double gainDb, double q, double hz, int type, bool bypass)
{
    Plot* plot = PlotOf(channel);
    // Only bands that have a plot block are drawn. Band numbers from kBandBlocks upward are
    // ignored.
    if (!plot || !plot->Display() || band < 0 || band >= kBandBlocks)
        return;
    // The block is redesigned only if one of its values changed. The handle, the read-out and the
    // total are redrawn every time.
    SetBandBlock(*plot, band, gainDb, hz, q, type, bypass);
    plot->DrawBlock(band, float(gainDb), kRoundHandle);
    plot->ShowBlock(type, band, float(gainDb), float(q), true);
    plot->DrawTotal(channel);
    plot->Display()->UpdateCurvePage();
}

// --- Curves -----------------------------------------------------------------------

void TfmMain::DrawPeqCurve(QObject* display)
{
    auto* d = qobject_cast<LMyFFTDraw*>(display);
    if (!d || !PlotOf(d->Tag) || !EqEditor(d->Tag))
        return;
    // Every band is brought up to date before the total is summed. The display is not repainted
    // here.
    designBands(d->Tag);
    PlotOf(d->Tag)->DrawTotal(d->Tag);
}

void TfmMain::designBands(int channel)
{
    TMyPEQGain* editor = EqEditor(channel);
    Plot* plot = PlotOf(channel);
    if (!editor || !plot)
        return;
    // An editor with more rows than plot blocks has its extra rows left out.
    const int count = std::min(editor->GetChannelNumber(), kBandBlocks);
    for (int b = 0; b < count; ++b) {
        const double gain = editor->GetGainValue(b);
        SetBandBlock(*plot, b, gain, editor->GetFreqValue(b), editor->GetQValue(b), editor->GetTypeValue(b),
                     editor->GetBypassValue(b));
        plot->DrawBlock(b, float(gain), kRoundHandle);
    }
}

void TfmMain::DrawLowCutCurve(QObject* display)
{
    if (auto* d = qobject_cast<LMyFFTDraw*>(display); d && PlotOf(d->Tag)) {
        designCut(d->Tag, true);
        PlotOf(d->Tag)->DrawTotal(d->Tag);
    }
}

void TfmMain::DrawHighCutCurve(QObject* display)
{
    if (auto* d = qobject_cast<LMyFFTDraw*>(display); d && PlotOf(d->Tag)) {
        designCut(d->Tag, false);
        PlotOf(d->Tag)->DrawTotal(d->Tag);
    }
}

void TfmMain::designCut(int channel, bool lowCut)
{
    if (!unitControl)
        return;
    // The low cut draws the unit's high-pass record and the high cut draws the low-pass record.
    // The record's type is the slope code, and its frequency index is capped at FreqIndexMax
    // before conversion.
    const LBandParam rec = lowCut ? unitControl->GetHighPass(channel) : unitControl->GetLowPass(channel);
    // Both cuts pass the same base block. DrawCutCurves adds 1 for the high cut.
    DrawCutCurves(lowCut, rec.type, IndexToFrequency(std::min<int>(rec.freq, FreqIndexMax)), kLowCutBlock, channel);
}

void TfmMain::DrawCutCurves(bool lowCut, int slope, double hz, int baseBlock, int channel)
{
    Plot* plot = PlotOf(channel);
    if (!plot || channel < 0 || channel >= kChannels)
        return;
    // The low cut's result is the base block and the high cut's is the next one. With base B, a
    // high cut writes into B + 1.
    const int resultIndex = baseBlock + (lowCut ? 0 : 1);
    PlotBlock* result = plot->Block(resultIndex);
    if (!result)
        return;
    // Codes beyond the slope list have no design: such a cut is drawn flat.
    if (slope <= 0 || slope > kMaxSlope) {
        // Slope 0, a negative slope and codes from 11 upward all give a flat result. The section
        // blocks are not touched.
        result->SetCut(0.0, hz, kSectionQ, kFlatType, 0.0f, 0.0f);
    } else if (slope == 1) {
        // Code 1 is a single first-order curve set directly in the result block. The sections keep
        // whatever they held.
        result->SetCut(0.0, hz, kSectionQ, SectionType(lowCut, 1), 1.0f, 0.0f);
    } else {
        const Design& design = SlopeDesign(slope);
        const Section* last = nullptr;
        for (int i = 0; i < kSections; ++i) {
            PlotBlock* section = plot->Block(kFirstSection + i);
            const Section& s = design[std::size_t(i)];
            if (s.order == 0) {
                // A section the design leaves empty is still set, flat at 1000 Hz. This way a
                // curve from an earlier, steeper slope does not stay in the sum.
                section->SetCut(0.0, 1000.0, kSectionQ, kFlatType, 0.0f, 0.0f);
                continue;
            }
            section->SetCut(0.0, hz, kSectionQ, SectionType(lowCut, s.order), s.p1, s.p2);
            // This records the last section the design uses. Every table entry has one, so last is
            // never null below.
            last = &s;
        }
        // The result keeps the frequency and kind of the last section for its
        // handle's read-out; its curve is the sum of the sections, so it is
        // stored flat and its kind set afterwards rather than designed.
        result->SetCut(0.0, hz, kSectionQ, kFlatType, last->p1, last->p2);
        result->type = SectionType(lowCut, last->order);
        // A section the slope leaves unused holds no curve: it adds nothing
        // and is read without being given one.
        double* sum = result->response.data();
        for (int i = 0; i < kSections; ++i) {
            const std::span<const double> section = plot->Block(kFirstSection + i)->response.View();
            for (std::size_t k = 0; k < section.size(); ++k)
                sum[k] += section[k];
        }
    }
    // Only the result block's curve and handle are drawn. The total over all blocks is left to the
    // caller.
    plot->DrawBlock(resultIndex, 0.0f, lowCut ? kHighPassHandle : kLowPassHandle);
}

// --- Selected-band texts and focus ---------------------------------------------

void TfmMain::UpdateEqBandTexts(int channel, double q, double gainDb, double hz)
{
    // While updatingControls is set, the call returns at once, so a bar handler fired by the moves
    // below cannot start this update again.
    if (updatingControls || channel < 0 || channel >= kChannels)
        return;
    const QString suffix = ChannelSuffix(channel);
    auto* freqBar = Find<TrackBar>(QStringLiteral("isEqFreq") + suffix);
    auto* qBar = Find<TrackBar>(QStringLiteral("isEqBw") + suffix);
    auto* gainBar = Find<TrackBar>(QStringLiteral("isEqGain") + suffix);
    const QString kind = TextsInLabels(channel) ? QStringLiteral("lb") : QStringLiteral("cvd");
    QObject* freqText = FindComponent(kind + QStringLiteral("EqFreq") + suffix);
    QObject* qText = FindComponent(kind + QStringLiteral("EqBw") + suffix);
    QObject* gainText = FindComponent(kind + QStringLiteral("EqGain") + suffix);
    if (!freqBar || !qBar || !gainBar || !freqText || !qText || !gainText)
        return;
    // The bars' own handlers leave these moves alone.
    updatingControls = true;
    // The frequency text is formatted from hz itself. The gain and Q texts are formatted from the
    // bar positions after the move, so they show the value the bar holds.
    freqBar->SetPosition(FrequencyToIndex(hz));
    SetControlText(freqText, BandFrequencyText(hz));
    gainBar->SetPosition(GainToIndex(gainDb));
    SetControlText(gainText, BandGainText(gainBar->Position()));
    qBar->SetPosition(QToIndex(q));
    SetControlText(qText, BandQText(qBar->Position()));
    updatingControls = false;
}

void TfmMain::FocusEqFreqBox(int channel)
{
    if (channel < 0 || channel >= kChannels)
        return;
    // The band keys are read from this box, so focusing it lets the arrow and plus/minus keys move
    // the selected band.
    auto* box = Find<QLineEdit>(QStringLiteral("cvdEqFreq") + ChannelSuffix(channel));
    // Not while the window is still being set up.
    if (box && isVisible() && box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
}

// --- Deferred curve updates --------------------------------------------------------

void TfmMain::DeferEqChange(int channel, int kind, double value)
{
    // The kinds are 0 for frequency, 1 for Q and 2 for gain, matching the bar kinds of the band
    // controls. Anything else is ignored.
    if (channel < 0 || channel >= kChannels || kind < 0 || kind > 2)
        return;
    // A change of another channel waiting for the tick is applied first.
    if (deferredEq.channel >= 0 && deferredEq.channel != channel)
        tmEqCurveTimer();
    deferredEq.channel = channel;
    // Within one channel, the values of different kinds accumulate, so a frequency move and a gain
    // move before the tick are applied together. A second move of the same kind replaces the
    // first.
    if (kind == 0) {
        deferredEq.freq = float(value);
        deferredEq.hasFreq = true;
    } else if (kind == 1) {
        deferredEq.q = float(value);
        deferredEq.hasQ = true;
    } else {
        deferredEq.gain = value;
        deferredEq.hasGain = true;
    }
    StartOnce(Timer(QStringLiteral("tmEqCurve")));
}

void TfmMain::DeferCutChange(int channel, bool lowCut, double hz, int slope)
{
    if (channel < 0 || channel >= kChannels)
        return;
    // A pending change for another channel, or for the other cut of the same channel, is drawn
    // first. A change of the same cut simply replaces the pending one.
    if (deferredCut.channel >= 0 && (deferredCut.channel != channel || deferredCut.lowCut != lowCut))
        tmHpLpCurveTimer();
    deferredCut = {channel, lowCut, float(hz), slope};
    StartOnce(Timer(QStringLiteral("tmHpLpCurve")));
}

void TfmMain::DeferMouseChange(int channel, int band, double gainDb, double q, double hz, bool bypass, int type)
{
    if (channel < 0 || channel >= kChannels)
        return;
    // A pending drag of another band or channel is shown first, so no band's last state is lost.
    if (deferredMouse.channel >= 0 && (deferredMouse.channel != channel || deferredMouse.band != band))
        tmMouseEqCurveTimer();
    deferredMouse = {channel, band, gainDb, float(q), float(hz), bypass, type};
    StartOnce(Timer(QStringLiteral("tmMouseEqCurve")));
}

void TfmMain::FlushDeferredCurves()
{
    // Only timers that are still running have work waiting. Each tick stops its own timer through
    // Take.
    for (const auto& t : kDeferredTimers)
        if (QTimer* timer = Timer(QLatin1String(t.name)); timer && timer->isActive())
            (this->*t.tick)();
}

void TfmMain::DropDeferredCurves()
{
    for (const auto& t : kDeferredTimers)
        if (QTimer* timer = Timer(QLatin1String(t.name)))
            timer->stop();
    // The records are emptied as well, so a later direct tick finds nothing to apply.
    deferredEq = {};
    deferredCut = {};
    deferredMouse = {};
}

void TfmMain::tmEqCurveTimer()
{
    const DeferredEq d = Take(Timer(QStringLiteral("tmEqCurve")), deferredEq);
    TMyPEQGain* editor = EqEditor(d.channel);
    // The band selected when the tick runs is changed, not the band selected when the change was
    // deferred.
    const int band = SelectedBand(d.channel);
    // With no band selected there is no band to change.
    if (!editor || band < 0)
        return;
    if (d.hasFreq)
        editor->SetFreqValue(band, d.freq);
    if (d.hasQ)
        editor->SetQValue(band, d.q);
    if (d.hasGain)
        editor->SetGainValue(band, d.gain);
}

void TfmMain::tmHpLpCurveTimer()
{
    const DeferredCut d = Take(Timer(QStringLiteral("tmHpLpCurve")), deferredCut);
    Plot* plot = PlotOf(d.channel);
    if (!plot || !plot->Display())
        return;
    // The cut is redrawn from the record's slope and frequency, not from the unit model, so a move
    // not yet stored can be seen.
    DrawCutCurves(d.lowCut, d.slope, d.freq, kLowCutBlock, d.channel);
    // The read-out shows the cut that was just drawn, low or high, with the matching display kind
    // and block.
    plot->ShowBlock(d.lowCut ? kLowCutDisplay : kHighCutDisplay, d.lowCut ? kLowCutBlock : kHighCutBlock, 0.0f, 0.0f,
                    true);
    plot->DrawTotal(d.channel);
    plot->Display()->UpdateCurvePage();
}

void TfmMain::tmMouseEqCurveTimer()
{
    const DeferredMouse d = Take(Timer(QStringLiteral("tmMouseEqCurve")), deferredMouse);
    const TMyPEQGain* editor = EqEditor(d.channel);
    // An empty record has channel -1, and no label name is built for it.
    auto* hint = d.channel >= 0 ? Find<QLabel>(QStringLiteral("lbFftParam") + ChannelSuffix(d.channel)) : nullptr;
    if (!editor || !hint || d.band < 0 || d.band >= editor->GetChannelNumber())
        return;
    // The bars and texts follow the drag first. Then the frequency box takes the keys, the hint
    // appears and the band's curve is redrawn.
    UpdateEqBandTexts(d.channel, d.q, d.gain, d.freq);
    FocusEqFreqBox(d.channel);
    hint->setVisible(true);
    ShowBand(d.channel, d.band, d.gain, d.q, d.freq, d.type, d.bypass);
}

// --- Show-all and the gain views ------------------------------------------------------

void TfmMain::vrbEqShowAllInAClick(QObject* sender)
{
    auto* light = qobject_cast<LightButton*>(sender);
    if (!light)
        return;
    const int ch = light->Tag();
    LMyFFTDraw* display = EqDisplay(ch);
    // Channels 7 and 8 share the group of channel 7, because min(ch, 7) maps both to 7.
    auto* group = Find<QWidget>(QStringLiteral("rzgFft") + ChannelSuffix(std::min(ch, 7)));
    // The show-all change is made only after the echo or reverb editor is brought up for those
    // channels.
    if (!display || !group || !showEffectEditor(ch))
        return;
    // The display shows its parameters while the light is lit.
    display->SetParameterDisplay(light->IsLit());
    display->UpdateCurvePage();
    group->update();
}

bool TfmMain::showEffectEditor(int channel)
{
    // Only channels 7 and 8 have a select button. Every other channel is already showing.
    if (channel != 7 && channel != 8)
        return true;
    auto* select = Find<BitmapButton>(channel == 7 ? QStringLiteral("rzbEqSelEcho") : QStringLiteral("rzbEqSelRvb"));
    if (!select)
        return false;
    // The button is pressed and clicked only if it is not already down, so a page already showing
    // is not switched again. The result is false only when the button is missing.
    if (!select->IsDown()) {
        select->SetDown(true);
        select->RaiseClick();
    }
    return true;
}

namespace {

// Block 0 of a gain view takes a channel's summed curve; the microphone and
// music views are drawn as their total, the effect view as that block.
void CopyIntoGainView(TfmMain& w, int view, int source)
{
    Plot* to = w.PlotOf(view);
    Plot* from = w.PlotOf(source);
    if (!to || !from || !to->Display())
        return;
    // The source's summed curve replaces block 0's curve in the view.
    to->Block(0)->response = from->Block(Plot::kTotalBlock)->response;
    if (view == kGainViewEffect)
        to->DrawBlockCurve(0, kSkyBlue);
    else
        to->DrawTotal(0);
    to->Display()->UpdateCurvePage();
}

// A pair of gain-page lights: the clicked one lit, the other dark; true
// when the second of the pair was chosen, nothing for another sender.
std::optional<bool> ChooseLight(TfmMain& w, QObject* sender, const char* first, const char* second)
{
    auto* light = qobject_cast<LightButton*>(sender);
    auto* a = w.Find<LightButton>(QLatin1String(first));
    auto* b = w.Find<LightButton>(QLatin1String(second));
    if (!light || !a || !b)
        return std::nullopt;
    // A light with Tag 1 chooses the second of the pair. Any other Tag chooses the first.
    const bool chooseSecond = light->Tag() == 1;
    a->SetLit(!chooseSecond);
    b->SetLit(chooseSecond);
    return chooseSecond;
}

}  // namespace

void TfmMain::RefreshGainViews()
{
    // The microphone view copies channel 0 or 1, the music view copies channel 2, and the effect
    // view copies channel 7 or 8.
    RefreshMicGainView();
    CopyIntoGainView(*this, kGainViewMusic, 2);
    RefreshEffectGainView();
}

void TfmMain::RefreshMicGainView() { CopyIntoGainView(*this, kGainViewMic, gainViewMicB ? 1 : 0); }

void TfmMain::RefreshEffectGainView() { CopyIntoGainView(*this, kGainViewEffect, gainViewReverb ? 8 : 7); }

// This sets the choice and both lights without a click. The graph is redrawn only when redraw is
// true, which lets the caller refresh it later.
void TfmMain::ChooseMicGainView(bool micB, bool redraw)
{
    gainViewMicB = micB;
    if (auto* a = Find<LightButton>(QStringLiteral("vrbFftGainMicA")))
        a->SetLit(!micB);
    if (auto* b = Find<LightButton>(QStringLiteral("vrbFftGainMicB")))
        b->SetLit(micB);
    if (redraw)
        RefreshMicGainView();
}

void TfmMain::vrbFftGainMicAClick(QObject* sender)
{
    if (const auto micB = ChooseLight(*this, sender, "vrbFftGainMicA", "vrbFftGainMicB")) {
        // The flag is stored before the refresh, which reads it to pick the source channel.
        gainViewMicB = *micB;
        RefreshMicGainView();
    }
}

void TfmMain::vrbFftGainEchoClick(QObject* sender)
{
    if (const auto reverb = ChooseLight(*this, sender, "vrbFftGainEcho", "vrbFftGainReverb")) {
        gainViewReverb = *reverb;
        RefreshEffectGainView();
    }
}
