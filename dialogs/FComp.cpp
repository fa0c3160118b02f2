/*
 * Builds the compressor window from a static row table and binds its four bars to handlers. It
 * also sets up a two-channel XY plot: a white transfer curve and a dotted knee marker. Each bar
 * handler writes its value box and redraws the curve when threshold or ratio moves. Then, unless
 * controls are being updated, it gives the host the parameter number and raw bar position for the
 * current channel. The constructor runs FormCreate once, which calls each handler under
 * UpdatingScope so the boxes show starting values without sending anything.
 */
#include "dialogs/FComp.h"

#include "dialogs/DialogHost.h"
#include "link/Constants.h"
#include "platform/Controls.h"
#include "platform/XYPlot.h"

#include <algorithm>

TfmComp* fmComp = nullptr;

namespace {
// All four bars share tag 2, so handlers are bound by bar name, not told apart by tag.
constexpr int kBarTag = 2;
constexpr int kClientWidth = 617;
constexpr int kClientHeight = 264;
// The plot's axes: -40 dB to +20 dB both ways.
constexpr double kAxisMin = -40;
// kAxisMax, +20 dB, is the x of the curve's top point.
constexpr double kAxisSpan = 60;
constexpr double kAxisMax = kAxisMin + kAxisSpan;
// Plot channel indices, in the order FormCreate adds the channels.
constexpr int kCurve = 0;
constexpr int kKnee = 1;

// Every bar sits at the same place inside its own cluster with a page step of 10. Only the range
// and start position differ.
DialogRow Bar(const char* name, const char* group, int min, int max, int position)
{
    return {.name = name, .kind = DialogControl::TrackBar, .x = 29, .y = 24, .w = 22, .h = 152, .key = nullptr,
            .caption = nullptr, .parent = group, .min = min, .max = max, .position = position, .page = 10,
            .tag = kBarTag};
}

const std::vector<DialogRow>& Rows()
{
    // Built once, and child positions are relative to their parent cluster. Threshold runs -80..40
    // in half-dB steps, shown as -40..+20 dB. Attack 0..199 shows 1..200 ms and release 0..998
    // shows 1..999 ms. Ratio runs 0..15, and its maximum shows Limit.
    static const std::vector<DialogRow> rows = {
        {"imBase", DialogControl::Background, 0, 0, kClientWidth, kClientHeight, nullptr, nullptr},
        {"ipComp", DialogControl::XYPlot, 8, 8, 264, 248, nullptr, nullptr},
        {"rzgThreshold", DialogControl::Cluster, 280, 8, 80, 214, nullptr, nullptr},
        {"lbThreshold", DialogControl::Caption, 2, 3, 76, 16, "SID_COMP_THRESHOLD", "Threshold", "rzgThreshold"},
        Bar("isThreshold", "rzgThreshold", -80, 40, 40),
        {"cvdThreshold", DialogControl::ValueBox, 6, 182, 68, 24, nullptr, nullptr, "rzgThreshold"},
        {"rzgAttack", DialogControl::Cluster, 364, 8, 80, 214, nullptr, nullptr},
        {"lbAttack", DialogControl::Caption, 2, 3, 76, 16, "SID_COMP_ATTACK", "Attack", "rzgAttack"},
        Bar("isAttack", "rzgAttack", 0, 199, 49),
        {"cvdAttack", DialogControl::ValueBox, 6, 182, 68, 24, nullptr, nullptr, "rzgAttack"},
        {"rzgRelease", DialogControl::Cluster, 448, 8, 80, 214, nullptr, nullptr},
        {"lbRelease", DialogControl::Caption, 2, 3, 76, 16, "SID_COMP_RELEASE", "Release", "rzgRelease"},
        Bar("isRelease", "rzgRelease", 0, 998, 499),
        {"cvdRelease", DialogControl::ValueBox, 6, 182, 68, 24, nullptr, nullptr, "rzgRelease"},
        {"rzgRatio", DialogControl::Cluster, 532, 8, 80, 214, nullptr, nullptr},
        {"lbRatio", DialogControl::Caption, 2, 3, 76, 16, "SID_COMP_RATIO", "Ratio", "rzgRatio"},
        Bar("isRatio", "rzgRatio", 0, 15, 7),
        {"cvdRatio", DialogControl::ValueBox, 6, 182, 68, 24, nullptr, nullptr, "rzgRatio"},
        {"rzgCompLed", DialogControl::Cluster, 280, 228, 332, 30, nullptr, nullptr},
        {"lbCompLed", DialogControl::Caption, 8, 7, 150, 16, "SID_COMP_LED", "Active", "rzgCompLed"},
        {"ilrCompLed", DialogControl::Light, 170, 9, 40, 12, nullptr, nullptr, "rzgCompLed"},
    };
    return rows;
}
}  // namespace

TfmComp::TfmComp(QWidget* owner) : EffectWindow(QStringLiteral("fmComp"), owner)
{
    setWindowTitle(QStringLiteral("Compressor Setting"));
    SetCaptionKey("SID_COMP_TITLE");
    BuildControls(Rows());
    SetClientSize(kClientWidth, kClientHeight);
    BindHandlers<TfmComp>({{"isThreshold", &TfmComp::isThresholdChange},
                           {"isAttack", &TfmComp::isAttackChange},
                           {"isRelease", &TfmComp::isReleaseChange},
                           {"isRatio", &TfmComp::isRatioChange}});
    // Must follow BuildControls, because FormCreate finds the plot and bars by name.
    FormCreate();
}

RectLight* TfmComp::CompLed() const { return ControlAs<RectLight>(QStringLiteral("ilrCompLed")); }

XYPlot* TfmComp::Plot() const { return ControlAs<XYPlot>(QStringLiteral("ipComp")); }

void TfmComp::FormCreate()
{
    XYPlot* plot = Plot();
    // Without the plot nothing is set up, not even the value boxes.
    if (!plot)
        return;
    plot->SetXAxis(kAxisMin, kAxisSpan);
    plot->SetYAxis(kAxisMin, kAxisSpan);
    plot->SetGridVisible(true);
    plot->AddChannel({.color = Qt::white, .lineWidth = 2});
    plot->AddChannel({.color = ColorFromBgr(8421631),
                      .lineWidth = 5,
                      .lineStyle = Qt::DotLine,
                      .markers = true,
                      .markerSize = 5,
                      .markerPenWidth = 3});
    {
        // The value boxes show the bars' starting positions, sending nothing.
        UpdatingScope loading(this);
        // The same bar-to-handler pairs as the binding. Calling each handler with its own bar
        // fills its value box.
        const struct {
            const char* bar;
            void (TfmComp::*handler)(QObject*);
        } bars[] = {{"isThreshold", &TfmComp::isThresholdChange},
                    {"isAttack", &TfmComp::isAttackChange},
                    {"isRelease", &TfmComp::isReleaseChange},
                    {"isRatio", &TfmComp::isRatioChange}};
        for (const auto& b : bars)
            if (auto* bar = ControlAs<TrackBar>(QString::fromLatin1(b.bar)))
                (this->*b.handler)(bar);
    }
    // The curve drawn at start, until a bar moves.
    plot->ClearPoints(kCurve);
    // Overwrites what the handlers just drew. With threshold 40 (t = +20 dB), DrawCurve gives
    // points (20,20), (20,20), (-40,-40) and a knee marker at (20.2, 19.6). This puts the marker
    // at (19.8, 20.4) instead.
    plot->AddXY(kCurve, 20, 20);
    plot->AddXY(kCurve, -10, -10);
    plot->AddXY(kCurve, -40, -40);
    plot->ClearPoints(kKnee);
    plot->AddXY(kKnee, 19.8, 20.4);
}

bool TfmComp::WriteBox(const char* box, const QString& text)
{
    auto* edit = ControlAs<QLineEdit>(QString::fromLatin1(box));
    if (!edit)
        return false;
    edit->setText(text);
    return true;
}

bool TfmComp::DrawCurve()
{
    auto* threshold = ControlAs<TrackBar>(QStringLiteral("isThreshold"));
    auto* ratio = ControlAs<TrackBar>(QStringLiteral("isRatio"));
    XYPlot* plot = Plot();
    if (!threshold || !ratio || !plot)
        return false;
    // Bar positions are half-dB steps: position -20 gives t = -10 dB.
    const double t = threshold->Position() * 0.5;
    // The ratio table is read only at the bar's own (clamped) position.
    const int r = std::clamp(ratio->Position(), 0, int(CompRatioValues.size()) - 1);
    // At the bar's end the compressor limits: flat above the threshold.
    const double d = ratio->Position() == ratio->maximum() ? 0.0 : (kAxisMax - t) / CompRatioValues[std::size_t(r)];
    // The curve runs from (+20, t + d) through the knee (t, t) to (-40, -40), so above the
    // threshold the output rises d over the remaining 20 - t dB. For example, t = -10 and a table
    // value of 4 give d = 30 / 4 = 7.5, a top point of (20, -2.5). At the bar's maximum d is 0,
    // and the top is flat at t.
    plot->ClearPoints(kCurve);
    plot->AddXY(kCurve, kAxisMax, t + d);
    plot->AddXY(kCurve, t, t);
    plot->AddXY(kCurve, kAxisMin, kAxisMin);
    plot->ClearPoints(kKnee);
    // The marker sits 0.2 dB right of and 0.4 dB below the knee.
    plot->AddXY(kKnee, t + 0.2, t - 0.4);
    return true;
}

void TfmComp::Store(Param param, QObject* sender)
{
    // Set under UpdatingScope, as in FormCreate, so bar moves made by code send nothing.
    if (updatingControls)
        return;
    if (DialogHost* host = Host())
        host->SetCompParam(channel, param, static_cast<TrackBar*>(sender)->Position());
}

void TfmComp::isThresholdChange(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    // Shows half the position with a sign, so position -20 shows " -10.0dB". A missing box or
    // failed redraw sends nothing.
    if (!bar || !WriteBox("cvdThreshold", QString::asprintf(" %+5.1fdB", bar->Position() * 0.5)) || !DrawCurve())
        return;
    Store(Threshold, bar);
}

void TfmComp::isAttackChange(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    // Shows the position plus 1 ms, so position 49 shows " 50ms".
    if (!bar || !WriteBox("cvdAttack", QString::asprintf("%3dms", bar->Position() + 1)))
        return;
    Store(Attack, bar);
}

void TfmComp::isReleaseChange(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (!bar || !WriteBox("cvdRelease", QString::asprintf("%3dms", bar->Position() + 1)))
        return;
    Store(Release, bar);
}

void TfmComp::isRatioChange(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (!bar)
        return;
    // Clamped so any position past the label table still reads a valid label.
    const int r = std::clamp(bar->Position(), 0, int(CompRatioLabels.size()) - 1);
    const std::string_view label = CompRatioLabels[std::size_t(r)];
    // The bar's maximum shows Limit. Other positions show "1:" followed by the table label.
    const QString text = bar->Position() == bar->maximum()
                             ? QStringLiteral("Limit")
                             : QStringLiteral("1:") + QString::fromLatin1(label.data(), qsizetype(label.size()));
    // The box is written before the curve is redrawn. If either fails, nothing is sent.
    if (!WriteBox("cvdRatio", text) || !DrawCurve())
        return;
    Store(Ratio, bar);
}
