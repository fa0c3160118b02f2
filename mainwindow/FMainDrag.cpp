// Band and cut handles dragged with the mouse on the curve displays. A press
// on a handle picks it (a band handle also selects its band), every move of
// the pointer while the button is held stores and sends the handle's new
// frequency and gain at once and leaves the curve work to the deferred
// timers, and the release ends the drag. Without a drag, the pointer shows
// which handle a press would pick. A disabled display (the outputs in the
// Auto work mode) takes none of it.
//
// The pointer is read through the display's own mapping from values to
// pixels, the one that draws the handles, and only handles the display
// draws can be picked: the gain views draw none.
#include "mainwindow/FMain.h"

#include "graphs/LMyFFTDraw.h"
#include "graphs/MyPEQGain.h"
#include "graphs/Plot.h"
#include "link/Conversions.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/EqLayout.h"
#include "mainwindow/EventHook.h"
#include "mainwindow/FillSteps.h"
#include "mainwindow/MainCatalogue.h"
#include "platform/Controls.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
using namespace eq;
// Frequency index of the woofer's highest band (300.8 Hz) and cut (500 Hz).
constexpr int kWooferBandTop = 118;
constexpr int kWooferCutTop = 140;
constexpr double kGainLimitDb = 12.0;
// A handle is hit within 5 page columns and 2 dB of its place.
constexpr int kHitColumns = 5;
constexpr double kHitDb = 2.0;
const char* const kGainViews[3] = {"fftGainInA", "fftGainInC", "fftGainOut5"};
const char* const kCutBoxes[5] = {"cvdLowCutFreqInA", "cvdLowCutFreqInB", "cvdLowCutFreqInC", "cvdLowCutFreqOut3",
                                  "cvdHighCutFreqOut3"};
// The text colour of a cut's frequency box while its handle is dragged.
constexpr std::uint32_t kDragTextColour = 0x008000;

void SetTextColour(QLineEdit* box, const QColor& colour)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Text, colour);
    box->setPalette(pal);
}

// The handles a display draws, highest number first: its cuts, then its
// bands. The gain views draw none.
std::vector<int> DrawnHandles(const TfmMain& w, const LMyFFTDraw& display)
{
    std::vector<int> handles;
    const int ch = display.Tag;
    const TMyPEQGain* editor = w.EqEditor(ch);
    if (!editor || w.EqDisplay(ch) != &display)
        return handles;
    if (ch == kWoofer)
        handles.push_back(kHighCutBlock);
    if (ch < 3 || ch == kWoofer)
        handles.push_back(kLowCutBlock);
    for (int b = std::min(editor->GetChannelNumber(), kBandBlocks) - 1; b >= 0; --b)
        handles.push_back(b);
    return handles;
}

// Whether the pointer at (x, y) on the display is on a handle drawn at the
// level levelDb. scale narrows the horizontal window (1 for a press).
bool Hit(const LMyFFTDraw& display, int handle, double levelDb, int x, int y, double scale)
{
    const QPoint at = display.GetBlockPos(handle);
    const int column = int((x - display.PlotPage().ScreenRect().left()) * scale);
    return std::abs(column - int(at.x() * scale)) < kHitColumns && std::abs(display.PlotY(y) - levelDb) < kHitDb;
}
}  // namespace

void TfmMain::bindDragHandlers()
{
    std::vector<LMyFFTDraw*> displays;
    for (int ch = 0; ch < 9; ++ch)
        displays.push_back(EqDisplay(ch));
    for (const char* name : kGainViews)
        displays.push_back(Find<LMyFFTDraw>(QLatin1String(name)));
    for (LMyFFTDraw* d : displays) {
        if (!d)
            continue;
        d->setMouseTracking(true);
        // A press takes the focus, so a value still being typed into a band
        // row is applied before the press picks a handle.
        d->setFocusPolicy(Qt::ClickFocus);
        EventHook::Install(d, [this, d](QEvent* e) {
            switch (e->type()) {
            // A quick second press comes as a double click: it is a press
            // as any other.
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                auto* m = static_cast<QMouseEvent*>(e);
                const QPoint p = m->position().toPoint();
                fftDrawInAMouseDown(d, m->button(), p.x(), p.y());
                break;
            }
            case QEvent::MouseMove: {
                auto* m = static_cast<QMouseEvent*>(e);
                const QPoint p = m->position().toPoint();
                fftDrawInAMouseMove(d, m->buttons(), p.x(), p.y());
                break;
            }
            case QEvent::MouseButtonRelease:
                fftDrawInAMouseUp(d);
                break;
            case QEvent::EnabledChange:
                if (!d->isEnabled()) {
                    // Locked (the Auto work mode): a drag on it ends here,
                    // and the pointer no longer offers a handle.
                    if (activeHandle != -1 && dragDisplay == d)
                        endDrag();
                    d->unsetCursor();
                }
                break;
            default:
                break;
            }
            return false;
        });
    }
}

void TfmMain::fftDrawInAMouseDown(QObject* sender, Qt::MouseButton button, int x, int y)
{
    auto* display = qobject_cast<LMyFFTDraw*>(sender);
    // A disabled display is locked: the platform still shows it its mouse
    // events (through its event filters), so it refuses them itself.
    if (!display || !display->isEnabled())
        return;
    // A drag whose release never came ends here as the release would have.
    if (activeHandle != -1)
        endDrag();
    const int ch = display->Tag;
    TMyPEQGain* editor = EqEditor(ch);
    if (!editor)
        return;
    if (button == Qt::LeftButton) {
        // Each band hit is selected in turn; the lowest-numbered stays active.
        for (const int i : DrawnHandles(*this, *display)) {
            if (!Hit(*display, i, i < kBandBlocks ? editor->GetGainValue(i) : 0.0, x, y, 1.0))
                continue;
            activeHandle = i;
            dragDisplay = display;
            auto* bandButton = Find<BitmapButton>(QStringLiteral("rzbEq%1").arg(i + 1) + ChannelSuffix(ch));
            // A cut handle selects no band.
            if (!bandButton)
                return;
            bandButton->SetDown(true);
            bandButton->RaiseClick();
            // The band's row comes into sight at the top of its scroll box.
            if (auto* box = Find<ScrollBox>(QStringLiteral("scbPeq") + ChannelSuffix(ch))) {
                QScrollBar* bar = box->verticalScrollBar();
                const int rowTop = bandButton->y();
                if (rowTop < bar->value() || rowTop + bandButton->height() > bar->value() + box->viewport()->height())
                    bar->setValue(i * kRowHeight);
            }
        }
    }
    // The effect page shows the editor of the display pressed.
    showEffectEditor(ch);
}

void TfmMain::fftDrawInAMouseMove(QObject* sender, Qt::MouseButtons held, int x, int y)
{
    auto* display = qobject_cast<LMyFFTDraw*>(sender);
    if (!display || !display->isEnabled() || QPoint(x, y) == lastPointer)
        return;
    lastPointer = QPoint(x, y);
    const int ch = display->Tag;
    TMyPEQGain* editor = EqEditor(ch);
    if (!editor)
        return;
    // A move without the button held after a press that picked a handle:
    // the release was lost (a window opened mid-drag). The drag ends here,
    // and this move is a hover.
    if (activeHandle != -1 && !(held & Qt::LeftButton))
        endDrag();
    if (activeHandle == -1) {
        // The hover's window is narrower on a screen of 96 pixels per inch.
        const double scale = canvas_->logicalDpiX() == 96 ? 1.5 : 1.0;
        const std::vector<int> handles = DrawnHandles(*this, *display);
        const bool over = std::any_of(handles.begin(), handles.end(), [&](int i) {
            return Hit(*display, i, i < kBandBlocks ? editor->GetGainValue(i) : 0.0, x, y, scale);
        });
        if (over)
            display->setCursor(Qt::CrossCursor);
        else
            display->unsetCursor();
        return;
    }
    // The pointer's level, within +-12 dB in 0.1 dB steps, and its
    // frequency on the 1/30-octave grid.
    const int gainIndex = GainToIndex(std::clamp(display->PlotY(y), -kGainLimitDb, kGainLimitDb));
    const double curveIndex = std::clamp(display->PlotX(x), 0.0, 2.0 * kCurvePoints);
    int freqIndex = std::clamp(FrequencyToIndex(CurveIndexToFrequency(curveIndex)), FreqIndexMin, FreqIndexMax);
    if (activeHandle == kLowCutBlock || activeHandle == kHighCutBlock) {
        if (ch == kWoofer)
            freqIndex = std::min(freqIndex, kWooferCutTop);
        dragCut(ch, activeHandle == kLowCutBlock, freqIndex);
    } else if (activeHandle < kBandBlocks) {
        if (ch == kWoofer)
            freqIndex = std::min(freqIndex, kWooferBandTop);
        dragBand(ch, activeHandle, freqIndex, gainIndex);
    }
}

void TfmMain::dragCut(int channel, bool lowCut, int freqIndex)
{
    const std::optional<CutControls> cut = cutControls(channel, lowCut);
    TMyPEQGain* editor = EqEditor(channel);
    if (!cut || !editor)
        return;
    cut->box->setText(CutFrequencyText(freqIndex));
    // The bar's own change stores the cut, sends it and defers its curve
    // whenever the frequency moves.
    cut->bar->SetPosition(freqIndex);
    DeferCutChange(channel, lowCut, IndexToFrequency(cut->bar->Position()), SlopeCode(*cut));
    // The cut stands for the channel's selection while it is dragged.
    const int b = SelectedBand(channel);
    if (b >= 0) {
        if (!Find<BitmapButton>(QStringLiteral("rzbEq%1").arg(b + 1) + ChannelSuffix(channel)))
            return;
        editor->SetNowIndex(-1);
    }
    SetTextColour(cut->box, ColorFromBgr(kDragTextColour));
}

void TfmMain::dragBand(int channel, int band, int freqIndex, int gainIndex)
{
    TMyPEQGain* editor = EqEditor(channel);
    auto* button = Find<BitmapButton>(QStringLiteral("rzbEq%1").arg(band + 1) + ChannelSuffix(channel));
    if (!editor || !button || !Find<QLabel>(QStringLiteral("lbFftParam") + ChannelSuffix(channel)) || !unitControl)
        return;
    const double q = editor->GetQValue(band);
    const int type = editedBandType(channel, band);
    const float hz = IndexToFrequency(freqIndex);
    const double gain = IndexToGain(gainIndex);
    dragWritesEditor = true;
    editor->SetFreqValue(band, hz);
    editor->SetGainValue(band, gain);
    dragWritesEditor = false;
    button->SetDown(true);
    const bool bypass = editor->GetBypassValue(band);
    DeferMouseChange(channel, band, gain, q, hz, bypass, type);
    editor->SetNowIndex(band);
    const LBandParam rec{std::uint16_t(gainIndex), std::uint16_t(freqIndex), std::uint8_t(QToIndex(q)),
                         std::uint8_t(type)};
    unitControl->SetPeq(channel, band, rec, bypass ? 1 : 0);
}

void TfmMain::fftDrawInAMouseUp(QObject* sender)
{
    auto* display = qobject_cast<LMyFFTDraw*>(sender);
    if (display && display->isEnabled())
        endDrag();
}

void TfmMain::endDrag()
{
    for (const char* name : kCutBoxes)
        if (auto* box = Find<QLineEdit>(QLatin1String(name)))
            SetTextColour(box, Qt::black);
    activeHandle = -1;
    dragDisplay = nullptr;
}
