// The echo, reverb and key-shift controls: the effect page's track bars with
// their value boxes, the echo type and mono/stereo buttons with the echo
// row's two arrangements, the selector between the echo and the reverb
// equaliser, and the music page's key shift.
//
// The echo bars keep their word in the model and send the whole echo
// command built from the model's words; the reverb bars and the key shift
// go through the model's setters, which send. The delay-like bars (the echo
// delays and pre-delay, the reverb pre-delay) send when the key or mouse
// button that moves them is released; the reverb exciter sends on every
// move and once more on release. While the window is filled from the model
// the handlers write their texts and store nothing.
#include "mainwindow/FMain.h"

#include "link/LcmdClasses.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/FillSteps.h"
#include "platform/ControlHooks.h"
#include "platform/Controls.h"

#include <algorithm>
#include <iterator>

namespace {

QString PercentText(int v) { return QString::asprintf("%4d%%", v); }
QString LevelText3(int v) { return QString::asprintf("%3d", v); }
QString LevelText2(int v) { return QString::asprintf("%2d", v); }
QString MsText(int v) { return QString::asprintf("%4d ms", v); }
QString StereoMsText(int v) { return QString::asprintf("%3d ms", v); }

// Reverb time: the position p stands for (p + 1)^2 tenths of a millisecond.
QString RvbTimeText(int position)
{
    const int n = (position + 1) * (position + 1);
    const float t = float(n) * 0.1f;
    if (t < 1.0f)
        return QString::asprintf("0.%dms", n);
    if (t < 1000.0f)
        return QString::asprintf("%dms", int(t));
    return QString::asprintf("%1.2fs", double(t) * 0.001);
}

// One echo bar of a family, by its Tag: its box, its word, which half of the
// echo command carries the word, and its text.
struct EchoBar {
    int tag;
    const char* box;
    EchoWord word;
    bool second;
    QString (*text)(int);
};

const EchoBar kEchoLevels[] = {{0, "cvdEchoRepeat", ECHO_REPEAT, false, PercentText},
                               {1, "cvdEchoDouble", ECHO_DOUBLE, false, PercentText},
                               {2, "cvdEchoGain", ECHO_GAIN, false, LevelText3},
                               {3, "cvdEchoRepeat2", ECHO_REPEAT2, true, PercentText}};
const EchoBar kEchoDelays[] = {{0, "cvdEchoDelay", ECHO_DELAY, false, MsText},
                               {1, "cvdEchoDelay2", ECHO_DELAY2, true, MsText}};
const EchoBar kEchoPreDelay[] = {{1, "cvdEchoPreDelay", ECHO_PREDELAY, false, MsText}};

// One reverb bar of a family, by its Tag.
struct ReverbBar {
    int tag;
    const char* box;
    void (LUnitControl::*set)(std::uint16_t);
    QString (*text)(int);
    // Sends on release: stored and sent only while it is not held itself.
    bool onRelease;
};

const ReverbBar kRvbLevels[] = {{0, "cvdRvbPreDelay", &LUnitControl::SetRvbPredly, MsText, true},
                                {1, "cvdRvbTime", &LUnitControl::SetRvbTime, RvbTimeText, false},
                                {5, "cvdRvbGain", &LUnitControl::SetRvb, LevelText2, false}};
const ReverbBar kRvbShapes[] = {{0, "cvdRvbExciter", &LUnitControl::SetRvbExciter, LevelText3, false},
                                {1, "cvdRvbReflect", &LUnitControl::SetRvbReflect, LevelText3, false},
                                {2, "cvdRvbStereo", &LUnitControl::SetRvbStereo, StereoMsText, false}};

// The row of a family for a Tag, or nullptr.
template <class Row, std::size_t N>
const Row* ByTag(const Row (&family)[N], int tag)
{
    const auto it = std::find_if(std::begin(family), std::end(family), [tag](const Row& r) { return r.tag == tag; });
    return it != std::end(family) ? it : nullptr;
}

const char* const kEqGroups[2] = {"rzgEqOut5", "rzgEqOut6"};
const char* const kEqSelectors[2] = {"rzbEqSelEcho", "rzbEqSelRvb"};

}  // namespace

void TfmMain::bindEcho()
{
    bindChanges({"isEchoRepeat", "isEchoDouble", "isEchoGain", "isEchoRepeat2"}, &TfmMain::isEchoGainChange);
    bindChanges({"isEchoDelay", "isEchoDelay2"}, &TfmMain::isEchoDelayChange);
    bindChanges({"isEchoPreDelay"}, &TfmMain::isEchoPreDelayChange);
    // The effect level on this page has its own handler (with its twin on
    // the gain page).
    bindChanges({"isRvbPreDelay", "isRvbTime", "isRvbGain"}, &TfmMain::isRvbPreDelayChange);
    bindChanges({"isRvbExciter", "isRvbReflect", "isRvbStereo"}, &TfmMain::isRvbStereoChange);
    const struct {
        const char* bar;
        Handler change;
    } releases[] = {{"isEchoDelay", &TfmMain::isEchoDelayChange},
                    {"isEchoDelay2", &TfmMain::isEchoDelayChange},
                    {"isEchoPreDelay", &TfmMain::isEchoPreDelayChange},
                    {"isRvbPreDelay", &TfmMain::isRvbPreDelayChange},
                    {"isRvbExciter", &TfmMain::isRvbStereoChange}};
    for (const auto& r : releases)
        if (auto* bar = Find<TrackBar>(QLatin1String(r.bar)))
            BindReleaseSend(bar, r.change);

    bindClicks({"rzbEchoType1", "rzbEchoType2"}, &TfmMain::rzbEchoType1Click);
    bindClicks({"rzbEchoMono", "rzbEchoStereo"}, &TfmMain::rzbEchoStereoClick);
    bindClicks({"rzbEqSelEcho", "rzbEqSelRvb"}, &TfmMain::rzbEqSelEchoClick);
    bindClicks({"rzsKeyShiftSubInC", "rzsKeyShiftAddInC"}, &TfmMain::rzsKeyShiftSubInCClick);

    // Focus on an echo or reverb control shows its equaliser (the double
    // bar leaves the page as it is).
    const struct {
        QStringList names;
        int which;
    } enters[] = {{{"isEchoDelay", "isEchoDelay2", "isEchoGain", "isEchoPreDelay", "isEchoRepeat", "isEchoRepeat2",
                    "rzbEchoMono", "rzbEchoStereo", "rzbEchoType1", "rzbEchoType2"},
                   0},
                  {{"isRvbExciter", "isRvbGain", "isRvbPreDelay", "isRvbReflect", "isRvbStereo", "isRvbTime"}, 1}};
    for (const auto& e : enters)
        for (const QString& name : e.names)
            if (ControlHooks* hooks = ControlHooks::Of(Find<QWidget>(name)))
                hooks->onEnter = [this, which = e.which](QWidget*) { ShowEffectEq(which); };
}

// --- Echo ------------------------------------------------------------------------

void TfmMain::sendEcho(bool second)
{
    const EchoWords words = unitControl->GetEchoWords();
    const auto address = static_cast<std::uint8_t>(GetUnitAddress());
    if (second)
        SendCommand(CM_MCS_ECHO2(address, words), 0, 1);
    else
        SendCommand(CM_MCS_ECHO(address, words), 0, 1);
}

namespace {
// What every echo bar does: its word stored (at every step, so the model
// follows a drag) and its text written. Returns the bar's row when its echo
// command is to go out: not while the window is filled, and for a bar that
// sends on release not while it is held.
template <std::size_t N>
const EchoBar* EchoMoved(TfmMain& w, LUnitControl& m, QObject* sender, const EchoBar (&family)[N], bool onRelease)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    const EchoBar* e = bar ? ByTag(family, bar->Tag()) : nullptr;
    auto* box = e ? w.Find<ValueBox>(QLatin1String(e->box)) : nullptr;
    if (!box)
        return nullptr;
    const int position = bar->Position();
    const bool filling = w.IsSendSuppressed();
    if (!filling)
        m.SetEchoWord(e->word, static_cast<std::uint16_t>(position));
    box->setText(e->text(position));
    return !filling && !(onRelease && w.TrackBarHeld(bar)) ? e : nullptr;
}
}  // namespace

void TfmMain::isEchoGainChange(QObject* sender)
{
    if (const EchoBar* e = EchoMoved(*this, *unitControl, sender, kEchoLevels, false))
        sendEcho(e->second);
}

void TfmMain::isEchoDelayChange(QObject* sender)
{
    if (const EchoBar* e = EchoMoved(*this, *unitControl, sender, kEchoDelays, true))
        sendEcho(e->second);
}

void TfmMain::isEchoPreDelayChange(QObject* sender)
{
    if (const EchoBar* e = EchoMoved(*this, *unitControl, sender, kEchoPreDelay, true))
        sendEcho(e->second);
}

void TfmMain::rzbEchoType1Click(QObject* sender)
{
    auto* b = qobject_cast<BitmapButton*>(sender);
    if (!b)
        return;
    const auto type = static_cast<std::uint8_t>(b->Tag());
    unitControl->SetEchoWord(ECHO_TYPE, type);
    SendNow(CM_MCS_CMD(static_cast<std::uint8_t>(GetUnitAddress()), CmdCode::ECHO_TYPE, type), 1, 1);
}

void TfmMain::rzbEchoStereoClick(QObject* sender)
{
    auto* b = qobject_cast<BitmapButton*>(sender);
    if (!b)
        return;
    const auto stereo = static_cast<std::uint8_t>(b->Tag());
    unitControl->SetEchoWord(ECHO_STEREO, stereo);
    ArrangeEchoRow(stereo != 0);
    SendCommand(CM_MCS_CMD(static_cast<std::uint8_t>(GetUnitAddress()), CmdCode::ECHO_STEREO, stereo), 1, 1);
}

bool TfmMain::ArrangeEchoRow(bool stereo)
{
    FillSteps f(*this, *unitControl);
    f.left(QStringLiteral("rzgEchoRepeat"), stereo ? 545 : 595);
    f.left(QStringLiteral("rzgEchoDelay"), stereo ? 620 : 720);
    f.visible(QStringLiteral("rzgEchoRepeat2"), stereo);
    f.visible(QStringLiteral("rzgEchoDelay2"), stereo);
    f.text(QStringLiteral("lbEchoDelay"),
           GetLanguageText(stereo ? QStringLiteral("SID_OUT5_DELAY_STEREO") : QStringLiteral("SID_OUT5_DELAY_MONO")));
    f.text(QStringLiteral("lbEchoRepeat"),
           GetLanguageText(stereo ? QStringLiteral("SID_OUT5_REPEAT_STEREO") : QStringLiteral("SID_OUT5_REPEAT_MONO")));
    return f.ok;
}

// --- Reverb ------------------------------------------------------------------------

namespace {
// What every reverb bar does: its text written and, unless the window is
// filled or (for a bar that sends on release) the bar is held, its setter.
template <std::size_t N>
void ReverbMoved(TfmMain& w, LUnitControl& m, QObject* sender, const ReverbBar (&family)[N])
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    const ReverbBar* r = bar ? ByTag(family, bar->Tag()) : nullptr;
    auto* box = r ? w.Find<ValueBox>(QLatin1String(r->box)) : nullptr;
    if (!box)
        return;
    const int position = bar->Position();
    box->setText(r->text(position));
    if (!w.IsSendSuppressed() && !(r->onRelease && w.TrackBarHeld(bar)))
        (m.*(r->set))(static_cast<std::uint16_t>(position));
}
}  // namespace

void TfmMain::isRvbPreDelayChange(QObject* sender) { ReverbMoved(*this, *unitControl, sender, kRvbLevels); }

void TfmMain::isRvbStereoChange(QObject* sender) { ReverbMoved(*this, *unitControl, sender, kRvbShapes); }

// --- The equaliser shown on the page -----------------------------------------------

void TfmMain::showEffectEqGroup(int which)
{
    auto* shown = Find<QWidget>(QLatin1String(kEqGroups[which]));
    auto* other = Find<QWidget>(QLatin1String(kEqGroups[1 - which]));
    if (!shown || !other)
        return;
    // The two groups lie on one place and let what is behind them show
    // through: the other one is hidden, not merely covered.
    other->hide();
    shown->show();
    shown->raise();
}

void TfmMain::rzbEqSelEchoClick(QObject* sender)
{
    auto* b = qobject_cast<BitmapButton*>(sender);
    if (!b || b->Tag() < 0 || b->Tag() > 1)
        return;
    showEffectEqGroup(b->Tag());
    for (const char* name : kEqSelectors)
        if (auto* selector = Find<QWidget>(QLatin1String(name)))
            selector->raise();
    b->setFocus(Qt::OtherFocusReason);
}

void TfmMain::ShowEffectEq(int which)
{
    if (which < 0 || which > 1)
        return;
    auto* selector = Find<BitmapButton>(QLatin1String(kEqSelectors[which]));
    if (!selector || selector->IsDown())
        return;
    // Its group partner goes up with it.
    selector->SetDown(true);
    showEffectEqGroup(which);
    for (const char* name : {kEqSelectors[1], kEqSelectors[0]})
        if (auto* s = Find<QWidget>(QLatin1String(name)))
            s->raise();
}

// --- Key shift ---------------------------------------------------------------------

void TfmMain::rzsKeyShiftSubInCClick(QObject* sender)
{
    auto* b = qobject_cast<BitmapButton*>(sender);
    if (!b)
        return;
    moveFocusToLinkButton(b);
    auto* ud = Find<UpDown>(QStringLiteral("udKeyShiftInC"));
    auto* box = Find<ValueBox>(QStringLiteral("cvdKeyShiftInC"));
    if (!ud || !box)
        return;
    const int step = b->Tag() == 1 ? 1 : b->Tag() == 0 ? -1 : 0;
    const int position = std::clamp(ud->Position() + step, ud->Min(), ud->Max());
    ud->SetPosition(position);
    // Sent also at either end of the range, where the position stays.
    unitControl->SetKeyShift(static_cast<std::uint16_t>(position));
    box->setText(KeyShiftText(position));
}
