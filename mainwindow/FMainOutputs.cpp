// The output controls of the main window: mutes and their gain-page twins,
// all-mute, polarity, the compressor threshold and set-up button, the
// delays (stored and sent when the key or mouse button that moves them is
// released), the four mix levels and their twins, the effect level, the
// music source gains and the woofer output's AGC with its typed value.
// As with the inputs, a fill from the model writes texts and stores nothing.
#include "mainwindow/FMain.h"

#include "link/Constants.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/FillSteps.h"
#include "mainwindow/MainCatalogue.h"
#include "mainwindow/TypedValues.h"
#include "platform/ControlHooks.h"
#include "platform/Controls.h"

#include <array>

namespace {

// Output suffixes handed to FamilyNames with each control-name prefix, so one binding covers the
// same control on outputs 1 to 4.
const QStringList kOutputs = {"Out1", "Out2", "Out3", "Out4"};

// The four mix levels of an output, by source number.
const std::array<QString, 4> kMixSources = {QStringLiteral("MicBal"), QStringLiteral("MusicBal"),
                                            QStringLiteral("EchoBal"), QStringLiteral("RvbBal")};

// Channel whose limiter caps the effect level and whose volume that level sets.
constexpr int kEffectChannel = CH_ECHO_EQ;

// "%4.2f" followed by the unit.
QString Fixed2(double value, const char* unit) { return QString::asprintf("%4.2f", value) + QLatin1String(unit); }

}  // namespace

// Each family of output controls shares one handler, which works out its output from the sender's
// Tag and its page from a "Backup" in its name.
void TfmMain::bindOutputs()
{
    // Mute buttons on both pages go to one handler, which mirrors the pressed state onto the twin
    // on the other page.
    bindClicks(FamilyNames("rzbPhase", kOutputs), &TfmMain::rzbPhaseOut1Click);
    bindClicks(FamilyNames("rzbGainMute", kOutputs) + FamilyNames("rzbGainMuteBackup", kOutputs),
               &TfmMain::rzbGainMuteOut1Click);
    bindClicks({"rzbAllMute"}, &TfmMain::rzbAllMuteClick);
    bindChanges(FamilyNames("isCompThreshold", kOutputs), &TfmMain::isCompThresholdOut1Change);
    bindClicks(FamilyNames("rzbComp", kOutputs), &TfmMain::rzbCompOut1Click);
    // Two delay groups: four stereo bars (left/right of outputs 1 and 4) and two single bars. Each
    // group has its own handler because the groups map tags to boxes and delay numbers
    // differently.
    const struct {
        QStringList names;
        Handler change;
    } delays[] = {{{"isLDelayOut1", "isRDelayOut1", "isLDelayOut4", "isRDelayOut4"}, &TfmMain::isLDelayOut1Change},
                  {{"isDelayOut2", "isDelayOut3"}, &TfmMain::isDelayOut2Change}};
    // Each delay bar gets the change handler for its texts and a release binding that runs the
    // same handler once the bar is let go.
    for (const auto& d : delays) {
        bindChanges(d.names, d.change);
        for (const QString& name : d.names)
            if (auto* bar = Find<TrackBar>(name))
                BindReleaseSend(bar, d.change);
    }
    // All four mix sources and their gain-page twins share one handler; it recovers the source
    // from the name prefix.
    for (const QString& source : kMixSources)
        bindChanges(FamilyNames("is" + source, kOutputs) + FamilyNames("is" + source + "Backup", kOutputs),
                    &TfmMain::isMicBalOut1Change);
    bindChanges({"isGainOut5", "isGainBackupOut5"}, &TfmMain::isGainBackupOut5Change);
    bindChanges({"isDvdGain", "isBgmGain"}, &TfmMain::isDvdGainChange);

    // The up-down's changing hook forwards the new position and returns true.
    if (auto* ud = Find<UpDown>(QStringLiteral("udOut3Agc")))
        ud->changingEx = [this, ud](int position, int) {
            udOut3AgcChangingEx(ud, position);
            return true;
        };
    // Return commits the typed AGC value exactly as leaving the box does.
    if (ControlHooks* hooks = ControlHooks::Of(Find<EditBox>(QStringLiteral("edOut3Agc")))) {
        hooks->SetTypingRules(QString(), 5);
        hooks->onExit = [this](QWidget* box) { edOut3AgcExit(box); };
        hooks->onReturn = hooks->onExit;
    }
}

// --- Buttons -----------------------------------------------------------------------

void TfmMain::rzbPhaseOut1Click(QObject* sender)
{
    // The handler is given the message ids for switching polarity on and off.
    polarityClick(sender, QStringLiteral("SID_OUT1_INV_ON"), QStringLiteral("SID_OUT1_INV_OFF"));
}

// The model's mute comes from this button's state, then the twin on the other page is pushed to
// match, so both pages always show the same mute.
void TfmMain::rzbGainMuteOut1Click(QObject* sender)
{
    auto* b = qobject_cast<BitmapButton*>(sender);
    if (!b)
        return;
    // For example "rzbGainMuteBackup..." is the gain-page button, and its twin is "rzbGainMute"
    // with the same Tag suffix.
    const bool onGainPage = b->objectName().contains(QLatin1String("Backup"), Qt::CaseInsensitive);
    const QString twinName = (onGainPage ? QStringLiteral("rzbGainMute") : QStringLiteral("rzbGainMuteBackup")) +
                             ChannelSuffix(b->Tag());
    auto* twin = Find<BitmapButton>(twinName);
    if (!twin)
        return;
    unitControl->SetMute(b->Tag(), b->IsDown() ? 1 : 0);
    twin->SetDown(b->IsDown());
}

void TfmMain::rzbAllMuteClick(QObject* sender)
{
    auto* b = qobject_cast<BitmapButton*>(sender);
    if (!b)
        return;
    // One press mutes or unmutes every channel at once through CH_ALL.
    unitControl->SetMute(CH_ALL, b->IsDown() ? 1 : 0);
}

// --- Compressor ------------------------------------------------------------------

void TfmMain::isCompThresholdOut1Change(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (!bar)
        return;
    auto* box = Find<ValueBox>(QStringLiteral("cvdCompThreshold") + ChannelSuffix(bar->Tag()));
    if (!box)
        return;
    // The text follows the bar even during a fill; only the store is skipped then.
    box->setText(ThresholdText(bar->Position()));
    if (!updatingControls)
        SetCompParam(bar->Tag(), 0, bar->Position());
}

void TfmMain::rzbCompOut1Click(QObject* sender)
{
    if (auto* b = qobject_cast<BitmapButton*>(sender))
        OpenCompDialog(b->Tag());
}

// --- Delays ----------------------------------------------------------------------

namespace {
// Writes a sample count as both time and distance, each with two decimals; a product of 1.5 would
// read "1.50ms".
void WriteDelayTexts(QLineEdit* ms, QLineEdit* metres, int samples)
{
    ms->setText(Fixed2(samples * MsPerSample, "ms"));
    metres->setText(Fixed2(samples * MetersPerSample, "M"));
}
}  // namespace

// The bar's Tag chooses side and output; it also picks the delay number.
void TfmMain::isLDelayOut1Change(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (!bar)
        return;
    // Tags 0, 1: left and right of output 1; 2, 3: of output 4.
    const int tag = bar->Tag();
    // For example tag 3 gives side "R" and output "Out4", so the boxes are cvdRDelayOut4 and
    // cvdRMeterOut4.
    const QString side = tag % 2 == 0 ? QStringLiteral("L") : QStringLiteral("R");
    const QString output = tag < 2 ? QStringLiteral("Out1") : QStringLiteral("Out4");
    auto* ms = Find<ValueBox>("cvd" + side + "Delay" + output);
    auto* metres = Find<ValueBox>("cvd" + side + "Meter" + output);
    if (!ms || !metres)
        return;
    WriteDelayTexts(ms, metres, bar->Position());
    // While the bar is held only the texts change; the model is written once the release binding
    // runs the handler again.
    if (TrackBarHeld(bar) || updatingControls)
        return;
    // Tags 0 to 3 map to delays 9 to 12; any other tag stores nothing.
    if (tag >= 0 && tag <= 3)
        unitControl->SetDelay(9 + tag, static_cast<std::uint16_t>(bar->Position()));
}

// Here the Tag serves both as the channel suffix of the boxes and as the delay number.
void TfmMain::isDelayOut2Change(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (!bar)
        return;
    const int tag = bar->Tag();
    auto* ms = Find<ValueBox>(QStringLiteral("cvdDelay") + ChannelSuffix(tag));
    auto* metres = Find<ValueBox>(QStringLiteral("cvdMeter") + ChannelSuffix(tag));
    if (!ms || !metres)
        return;
    WriteDelayTexts(ms, metres, bar->Position());
    if (TrackBarHeld(bar) || updatingControls)
        return;
    // Only tags above 3 are stored.
    if (tag > 3)
        unitControl->SetDelay(tag, static_cast<std::uint16_t>(bar->Position()));
}

// --- Levels ----------------------------------------------------------------------

void TfmMain::isMicBalOut1Change(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (!bar)
        return;
    // The four source names are not prefixes of one another, so at most one matches. For example
    // "isEchoBalBackupOut3" gives source 2 on the gain page, with twin "isEchoBal" plus the
    // suffix.
    const QString name = bar->objectName();
    int source = -1;
    for (int k = 0; k < 4; ++k)
        if (name.startsWith(QStringLiteral("is") + kMixSources[std::size_t(k)], Qt::CaseInsensitive))
            source = k;
    if (source < 0)
        return;
    const QString what = kMixSources[std::size_t(source)];
    const QString x = ChannelSuffix(bar->Tag());
    const bool onGainPage = name.contains(QLatin1String("Backup"), Qt::CaseInsensitive);
    auto* box = Find<ValueBox>("cvd" + what + x);
    auto* backupBox = Find<ValueBox>("cvd" + what + "Backup" + x);
    auto* twin = Find<TrackBar>("is" + what + (onGainPage ? QString() : QStringLiteral("Backup")) + x);
    if (!box || !backupBox || !twin)
        return;
    // The twin's own run, when it moves, stores and sends first.
    twin->SetPosition(bar->Position());
    // Both pages' boxes get the same text, whichever bar moved.
    const QString text = LimiterText(bar->Position());
    box->setText(text);
    backupBox->setText(text);
    if (!updatingControls)
        unitControl->SetBal(bar->Tag(), source, static_cast<std::uint16_t>(bar->Position()));
}

// The effect level has a twin bar on each page; the handler writes its own box first, then checks
// the limiter.
void TfmMain::isGainBackupOut5Change(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (!bar)
        return;
    const bool onGainPage = bar->objectName().contains(QLatin1String("Backup"), Qt::CaseInsensitive);
    auto* ownBox = Find<ValueBox>(onGainPage ? QStringLiteral("cvdGainBackupOut5") : QStringLiteral("cvdGainOut5"));
    auto* twinBox = Find<ValueBox>(onGainPage ? QStringLiteral("cvdGainOut5") : QStringLiteral("cvdGainBackupOut5"));
    auto* twin = Find<TrackBar>(onGainPage ? QStringLiteral("isGainOut5") : QStringLiteral("isGainBackupOut5"));
    if (!ownBox || !twinBox || !twin)
        return;
    const int position = bar->Position();
    ownBox->setText(QString::number(position));
    // The effect level stays at or below the effect limiter.
    const int limit = unitControl->GetLimit(kEffectChannel);
    // A value over the limiter, such as 95 against a limit of 80, puts the bar back to 80 and
    // returns. Nothing is stored and the twin is not moved for 95.
    if (position > limit) {
        bar->SetPosition(limit);
        return;
    }
    if (!updatingControls)
        unitControl->SetVolPercent(kEffectChannel, static_cast<std::uint16_t>(position));
    // The twin and its box are matched only after a value within the limit.
    twin->SetPosition(position);
    twinBox->setText(QString::number(position));
}

void TfmMain::isDvdGainChange(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (!bar)
        return;
    // Tag 0 is the DVD gain and any other tag is the BGM gain.
    auto* box = Find<ValueBox>(bar->Tag() == 0 ? QStringLiteral("cvdDvdGain") : QStringLiteral("cvdBgmGain"));
    if (!box)
        return;
    // Pre-gain is stored as an offset from the bar's minimum. A bar from -20 at position -5 stores
    // 15, while the box shows the position itself.
    if (!updatingControls)
        unitControl->SetPreGain(bar->Tag(), static_cast<std::uint16_t>(bar->Position() - bar->minimum()));
    box->setText(LimiterText(bar->Position()));
}

// --- AGC of the woofer output -----------------------------------------------------

void TfmMain::udOut3AgcChangingEx(QObject* sender, int newPosition)
{
    auto* ud = qobject_cast<UpDown*>(sender);
    auto* box = Find<EditBox>(QStringLiteral("edOut3Agc"));
    if (!ud || !box)
        return;
    // The position is kept within the up-down's range. The model takes it negated as 16 bits, so p
    // = 10 is stored as 65526.
    const int p = std::clamp(newPosition, ud->Min(), ud->Max());
    if (!updatingControls)
        unitControl->SetAgc(static_cast<std::uint16_t>(-p));
    box->setText(ThresholdText(p));
}

void TfmMain::edOut3AgcExit(QObject* sender)
{
    auto* box = qobject_cast<EditBox*>(sender);
    if (!box)
        return;
    const int tag = box->Tag();
    // The Tag picks the up-down by character arithmetic: tag 5 gives "udOut3Agc", tag 0 gives
    // "udInAAgc".
    const QString udName = tag >= 3 ? QStringLiteral("udOut") + QChar('.' + tag) + QStringLiteral("Agc")
                                    : QStringLiteral("udIn") + QChar('A' + tag) + QStringLiteral("Agc");
    auto* ud = Find<UpDown>(udName);
    if (!ud)
        return;
    // An empty result means the text could not be read as an AGC value.
    const std::optional<int> typed = ReadAgcText(box->text());
    if (typed) {
        // A changed position runs the up-down's changing event first.
        ud->SetPosition(*typed);
    }
    // The box is rewritten from the up-down, so it shows the position actually taken rather than
    // the raw typing.
    box->setText(ThresholdText(ud->Position()));
    // On unreadable text the box gets back the current value with the cursor at its end, and
    // nothing is sent.
    if (!typed) {
        box->setCursorPosition(int(box->text().size()));
        return;
    }
    // The same negated encoding as the changing handler, sent after the typed value has been
    // applied.
    unitControl->SetAgc(static_cast<std::uint16_t>(-ud->Position()));
}
