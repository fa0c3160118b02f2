// Band editing in the band editors and with the selected-band controls. An
// edit in a band row, or a value written into a row, is stored in the model,
// sent to the unit and redrawn; a band is selected by its button or by a
// press into its row; the selected band's three track bars and the keys of
// its frequency box change it through the deferred update; the input editors
// scroll one row per wheel notch; the reset buttons put a channel's bands
// back to their defaults after a confirmation.
#include "mainwindow/FMain.h"

#include "dialogs/FPeqRst.h"
#include "graphs/LMyFFTDraw.h"
#include "graphs/MyPEQGain.h"
#include "graphs/Plot.h"
#include "link/Conversions.h"
#include "link/LcmdClasses.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/EqLayout.h"
#include "mainwindow/EventHook.h"
#include "mainwindow/FillSteps.h"
#include "mainwindow/MainCatalogue.h"
#include "platform/Controls.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace {
using namespace eq;
// The woofer's bands stop at frequency index 118.
constexpr double kWooferTopHz = 300.8;
// A band whose type is not Peak has a Q of at most 3.0; one that becomes a
// shelf or a cut starts at 0.71.
constexpr int kShelfQMax = 35;
constexpr int kShelfQStart = 10;
// Input editors scroll a band row per wheel notch, down to this position.
constexpr int kScrollLimit = 530;

enum BarKind { kFreqBar = 0, kQBar = 1, kGainBar = 2 };
const char* const kBarNames[3] = {"EqFreq", "EqBw", "EqGain"};

// The box or label that shows one of the selected band's values.
QString TextName(int channel, int kind)
{
    return (TextsInLabels(channel) ? QStringLiteral("lb") : QStringLiteral("cvd")) + QLatin1String(kBarNames[kind])
           + ChannelSuffix(channel);
}

QString BandButtonName(int channel, int band) { return QStringLiteral("rzbEq%1").arg(band + 1) + ChannelSuffix(channel); }

// What a key in a frequency box does: which bar moves by how much.
struct BandKey {
    int kind;
    int step;
};
std::optional<BandKey> KeyAction(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return BandKey{kFreqBar, -1};
    case Qt::Key_Right:
        return BandKey{kFreqBar, 1};
    // The plus and minus keys of the keypad and of the main keyboard, which
    // carries them on "=" and "-" with or without Shift.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return BandKey{kQBar, 1};
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return BandKey{kQBar, -1};
    case Qt::Key_Up:
        return BandKey{kGainBar, 1};
    case Qt::Key_Down:
        return BandKey{kGainBar, -1};
    default:
        return std::nullopt;
    }
}
}  // namespace

void TfmMain::bindBandHandlers()
{
    QStringList suffixes;
    for (int ch = 0; ch < kChannels; ++ch)
        suffixes << ChannelSuffix(ch);
    bindChanges(FamilyNames(QStringLiteral("isEqFreq"), suffixes), &TfmMain::isEqFreqInAChange);
    bindChanges(FamilyNames(QStringLiteral("isEqBw"), suffixes), &TfmMain::isEqBwInAChange);
    bindChanges(FamilyNames(QStringLiteral("isEqGain"), suffixes), &TfmMain::isEqGainInAChange);
    bindClicks(FamilyNames(QStringLiteral("vrbEqReset"), suffixes), &TfmMain::vrbEqResetInAClick);
    for (int ch = 0; ch < kChannels; ++ch) {
        QStringList buttons;
        for (int b = 0; b < BandCount(ch); ++b)
            buttons << BandButtonName(ch, b);
        bindClicks(buttons, &TfmMain::rzbEq1InAClick);
        if (TMyPEQGain* editor = EqEditor(ch)) {
            editor->OnChange = [this](QObject* sender) { peqPeqInAChange(sender); };
            editor->OnEditMouseDown = [this](QObject* sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                peqPeqInAEditMouseDown(sender);
            };
            // Scrolling over a type list never changes a band's type.
            editor->OnPeqTypeMouseWheel = [](QObject*, Qt::KeyboardModifiers, int, QPoint, bool& handled) {
                handled = true;
            };
        }
        if (auto* box = Find<QLineEdit>(QStringLiteral("cvdEqFreq") + ChannelSuffix(ch)))
            EventHook::Install(box, [this, box](QEvent* e) {
                if (e->type() != QEvent::KeyPress)
                    return false;
                auto* key = static_cast<QKeyEvent*>(e);
                if (cvdEqFreqInAKeyDown(box, key->key()))
                    return true;
                // The box shows the band's frequency; it takes no typing.
                return !key->text().isEmpty() && key->text().at(0).isPrint();
            });
        if (auto* box = Find<ScrollBox>(QStringLiteral("scbPeq") + ChannelSuffix(ch)))
            EventHook::Install(box->viewport(), [this, box](QEvent* e) {
                if (e->type() != QEvent::Wheel)
                    return false;
                bool handled = false;
                const int dy = static_cast<QWheelEvent*>(e)->angleDelta().y();
                if (dy < 0)
                    scbPeqInAMouseWheelDown(box, handled);
                else if (dy > 0)
                    scbPeqInAMouseWheelUp(box, handled);
                return handled;
            });
    }
}

void TfmMain::unbindBandHandlers()
{
    for (int ch = 0; ch < kChannels; ++ch)
        if (TMyPEQGain* editor = EqEditor(ch)) {
            editor->OnChange = nullptr;
            editor->OnEditMouseDown = nullptr;
            editor->OnPeqTypeMouseWheel = nullptr;
        }
}

// --- The band editors -------------------------------------------------------------

void TfmMain::peqPeqInAChange(QObject* sender)
{
    auto* editor = qobject_cast<TMyPEQGain*>(sender);
    // A drag writes its band into the editor and stores and sends it itself;
    // a fill shows the model's bands as they are and corrects none of them.
    if (!editor || dragWritesEditor || !unitControl || updatingControls)
        return;
    const int ch = editor->Tag;
    const int b = editor->GetNowIndex();
    auto* button = Find<BitmapButton>(BandButtonName(ch, b));
    if (!EqDisplay(ch) || !button || !Find<QLabel>(QStringLiteral("lbFftParam") + ChannelSuffix(ch)) || b < 0
        || b >= editor->GetChannelNumber())
        return;
    editor->SetNowIndex(b);
    const double hz = editor->GetFreqValue(b);
    if (ch == kWoofer && hz > kWooferTopHz) {
        // The editor reports the corrected frequency as a change of its own,
        // and that run stores and sends the band.
        editor->SetFreqValue(b, kWooferTopHz);
        return;
    }
    const double gain = editor->GetGainValue(b);
    const double q = editor->GetQValue(b);
    const bool bypass = editor->GetBypassValue(b);
    const LBandParam stored = unitControl->GetBand(ch, b);
    const int type = editedBandType(ch, b);
    const bool bypassChanged = bypass != (unitControl->GetBandBypass(ch, b) != 0);
    if (!bypassChanged) {
        const int qIndex = editor->GetQIndex(b);
        int wanted = qIndex;
        if (type != stored.type)
            wanted = type == PEQ_PEAK ? unitControl->GetDefaultBand(ch, b).q : kShelfQStart;
        else if (type != PEQ_PEAK)
            wanted = std::min(qIndex, kShelfQMax);
        if (wanted != qIndex) {
            // Written into the editor, the new Q comes back as a change that
            // already meets the rule; that run stores and sends the band.
            editor->SetQValue(b, wanted);
            return;
        }
    }
    const LBandParam rec{std::uint16_t(GainToIndex(gain)), std::uint16_t(FrequencyToIndex(hz)),
                         std::uint8_t(QToIndex(q)), std::uint8_t(type)};
    if (bypassChanged)
        unitControl->SetPeq2(ch, b, rec, bypass ? 1 : 0);
    else
        unitControl->SetPeq(ch, b, rec, bypass ? 1 : 0);
    if (updatingControls)
        return;
    button->SetDown(true);
    ShowBand(ch, b, gain, q, hz, type, bypass);
    UpdateEqBandTexts(ch, q, gain, hz);
}

int TfmMain::editedBandType(int channel, int band) const
{
    const TMyPEQGain* editor = EqEditor(channel);
    const int listed = editor ? editor->GetTypeValue(band) : -1;
    if (listed >= 0 || !unitControl)
        return listed;
    return unitControl->GetBand(channel, band).type;
}

void TfmMain::rzbEq1InAClick(QObject* sender)
{
    auto* button = qobject_cast<BitmapButton*>(sender);
    if (!button)
        return;
    const int ch = button->GroupIndex() - 1;
    SelectBand(ch, button->Tag());
    // The band keys act at once.
    FocusEqFreqBox(ch);
}

void TfmMain::peqPeqInAEditMouseDown(QObject* sender)
{
    // The editor has made the pressed row its selected band; the focus stays
    // in the row.
    if (auto* editor = qobject_cast<TMyPEQGain*>(sender))
        SelectBand(editor->Tag, editor->GetNowIndex());
}

// --- Selected-band controls -----------------------------------------------------------

void TfmMain::isEqFreqInAChange(QObject* sender) { selectedBandBarChange(sender, kFreqBar); }
void TfmMain::isEqBwInAChange(QObject* sender) { selectedBandBarChange(sender, kQBar); }
void TfmMain::isEqGainInAChange(QObject* sender) { selectedBandBarChange(sender, kGainBar); }

void TfmMain::selectedBandBarChange(QObject* sender, int kind)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (updatingControls || !bar)
        return;
    const int ch = bar->Tag();
    QObject* text = FindComponent(TextName(ch, kind));
    TMyPEQGain* editor = EqEditor(ch);
    if (!text || !editor)
        return;
    const int position = bar->Position();
    if (kind == kQBar) {
        const int b = SelectedBand(ch);
        if (b >= 0 && editor->GetTypeValue(b) != PEQ_PEAK && position > kShelfQMax) {
            // The bar's move back runs this handler again.
            bar->SetPosition(kShelfQMax);
            return;
        }
    }
    // The text follows at once; the band takes the last position at the
    // next tick.
    switch (kind) {
    case kFreqBar:
        SetControlText(text, BandFrequencyText(IndexToFrequency(position)));
        DeferEqChange(ch, kind, IndexToFrequency(position));
        break;
    case kQBar:
        SetControlText(text, BandQText(position));
        DeferEqChange(ch, kind, position);
        break;
    default:
        SetControlText(text, BandGainText(position));
        DeferEqChange(ch, kind, IndexToGain(position));
        break;
    }
}

bool TfmMain::cvdEqFreqInAKeyDown(QObject* sender, int key)
{
    auto* box = qobject_cast<QLineEdit*>(sender);
    const std::optional<BandKey> action = KeyAction(key);
    if (!box || !action)
        return false;
    const QString s = ChannelSuffix(TagOf(box));
    auto* bar = Find<TrackBar>(QStringLiteral("is") + QLatin1String(kBarNames[action->kind]) + s);
    if (!bar || !Find<TrackBar>(QStringLiteral("isEqFreq") + s) || !Find<TrackBar>(QStringLiteral("isEqBw") + s)
        || !Find<TrackBar>(QStringLiteral("isEqGain") + s) || !EqEditor(TagOf(box))
        || !Find<QLabel>(QStringLiteral("lbFftParam") + s))
        return true;
    // The bar keeps itself within its range and reports a real move.
    bar->SetPosition(bar->Position() + action->step);
    return true;
}

void TfmMain::scbPeqInAMouseWheelDown(QObject* sender, bool& handled)
{
    if (auto* box = qobject_cast<ScrollBox*>(sender)) {
        QScrollBar* bar = box->verticalScrollBar();
        if (bar->value() < kScrollLimit)
            bar->setValue(bar->value() + kRowHeight);
        handled = true;
    }
}

void TfmMain::scbPeqInAMouseWheelUp(QObject* sender, bool& handled)
{
    if (auto* box = qobject_cast<ScrollBox*>(sender)) {
        QScrollBar* bar = box->verticalScrollBar();
        bar->setValue(bar->value() - kRowHeight);
        handled = true;
    }
}

// --- Band reset ---------------------------------------------------------------------

void TfmMain::vrbEqResetInAClick(QObject* sender)
{
    auto* button = qobject_cast<LightButton*>(sender);
    if (!button || !fmPeqRst || button->Tag() < 0 || button->Tag() >= kChannels)
        return;
    const int ch = button->Tag();
    // The effect page shows the editor about to be reset.
    if (!showEffectEditor(ch))
        return;
    fmPeqRst->resetEqBands = [this](int channel) { ResetEqBands(channel); };
    fmPeqRst->SetChannel(ch);
    fmPeqRst->ShowModal();
}

void TfmMain::ResetEqBands(int channel)
{
    TMyPEQGain* editor = EqEditor(channel);
    Plot* plot = PlotOf(channel);
    if (!editor || !plot || !plot->Display() || !unitControl)
        return;
    editor->SetNowIndex(0);
    // From the highest band down: each band is stored and sent through the
    // pending slot and written at once, then shown in its row, whose change
    // stores, sends and draws the selected band 1.
    for (int b = editor->GetChannelNumber() - 1; b >= 0; --b) {
        const LBandParam rec = unitControl->GetDefaultBand(channel, b);
        unitControl->SetPeq(channel, b, rec, 0);
        SendNow(CM_MCS_PEQ(std::uint8_t(GetUnitAddress()), std::uint8_t(channel), std::uint8_t(b), rec), 1, 1);
        const BandView v = ViewOfBand(rec);
        editor->SetEqParamValue(b, v.hz, v.qIndex, v.gainDb, v.type, false);
    }
    // Every band's curve and handle anew, and the total over them.
    designBands(channel);
    plot->DrawTotal(channel);
    plot->Display()->UpdateCurvePage();
}
