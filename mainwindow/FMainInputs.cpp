// The input controls of the main window (gains, polarity, feedback
// suppression, gates, input select, the microphone mode lights and EQ
// bypass, the microphone volume) and the three limiters with their typed
// boxes and auto-repeat buttons. Each handler stores its value through the
// model's setter, which sends it, and keeps the copies of the value on the
// other pages in step.
//
// While the window is filled from the model the handlers write their texts
// and keep copies and bounds on screen, but store nothing: the model keeps
// what the unit holds. A value beyond a control's range or bound shows
// clamped and reaches the model and the unit when the user moves it.
#include "mainwindow/FMain.h"

#include "link/Lunitcontrol.h"
#include "mainwindow/FillSteps.h"
#include "mainwindow/MainCatalogue.h"
#include "mainwindow/TypedValues.h"
#include "platform/ControlHooks.h"
#include "platform/Controls.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

// The effect limiter and level are those of the echo equaliser's channel.
constexpr int kEffectChannel = CH_ECHO_EQ;

// The microphone limiter groups: gain page, microphone A page, microphone B page.
const QStringList kMicGroups = {QString(), QStringLiteral("Backup1"), QStringLiteral("Backup2")};
// The microphone volume bars, in the same order.
const QStringList kMicVolumes = {QStringLiteral("MicVol"), QStringLiteral("MicVolBackup1"),
                                 QStringLiteral("MicVolBackup2")};

// The controls of one limiter that a step or a typed value moves: its own
// up-down and box and those of the other groups.
struct LimiterControls {
    int channel = 0;
    UpDown* own = nullptr;
    ValueBox* ownBox = nullptr;
    std::vector<std::pair<UpDown*, ValueBox*>> mirrors;
};

}  // namespace

void TfmMain::bindChannelControls()
{
    bindInputs();
    bindOutputs();
}

QStringList TfmMain::FamilyNames(const QString& prefix, const QStringList& suffixes)
{
    QStringList out;
    for (const QString& s : suffixes)
        out << prefix + s;
    return out;
}

void TfmMain::bindClicks(const QStringList& names, Handler handler)
{
    for (const QString& name : names)
        if (auto* b = Find<BitmapButton>(name))
            connect(b, &QAbstractButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
}

void TfmMain::bindChanges(const QStringList& names, Handler handler)
{
    for (const QString& name : names)
        if (auto* bar = Find<TrackBar>(name))
            connect(bar, &QSlider::valueChanged, this, [this, bar, handler] { (this->*handler)(bar); });
}

void TfmMain::BindReleaseSend(TrackBar* bar, Handler change)
{
    ControlHooks* hooks = ControlHooks::Of(bar);
    if (!hooks)
        return;
    hooks->onPress = [this](QWidget* control, ControlHooks::Press press) {
        (press == ControlHooks::Press::Key ? keyHeldBars : mouseHeldBars).insert(control);
    };
    hooks->onRelease = [this, change](QWidget* control, ControlHooks::Press press, bool) {
        (press == ControlHooks::Press::Key ? keyHeldBars : mouseHeldBars).remove(control);
        (this->*change)(control);
    };
}

void TfmMain::bindInputs()
{
    bindChanges({"isGainInA", "isGainInB"}, &TfmMain::isGainInAChange);
    bindChanges({"isGainInC", "isGainBackupInC"}, &TfmMain::isGainInCChange);
    bindChanges(FamilyNames("is", kMicVolumes), &TfmMain::isMicVolChange);
    bindClicks({"rzbInvInA", "rzbInvInB"}, &TfmMain::rzbInvInAClick);
    for (int level = 0; level <= 6; ++level)
        bindClicks(FamilyNames(QStringLiteral("rzbFbtLevel%1").arg(level), {"InA", "InB"}),
                   &TfmMain::rzbFbtLevel0InAClick);
    bindClicks({"rzbGateInA", "rzbGateInB", "rzbGateInC"}, &TfmMain::rzbGateInAClick);
    const QStringList digits = {"0", "1", "2", "3", "4"};
    bindClicks(FamilyNames("rzbIn", digits) + FamilyNames("rzbBackupIn", digits), &TfmMain::rzbIn0Click);
    bindClicks({"vrbMicA", "vrbMicB", "vrbMicAB"}, &TfmMain::vrbMicAClick);
    bindClicks({"vrbMicEqBypass"}, &TfmMain::vrbMicEqBypassClick);

    // Limiters: steps, typed boxes, auto-repeat.
    const QStringList pageGroups = {"InC", "BackupInC", "Out5", "BackupOut5"};
    const QStringList adds = FamilyNames("rzbMicLimitAdd", kMicGroups) + FamilyNames("rzsLimitAdd", pageGroups);
    const QStringList subs = FamilyNames("rzbMicLimitSub", kMicGroups) + FamilyNames("rzsLimitSub", pageGroups);
    bindClicks(FamilyNames("rzbMicLimitAdd", kMicGroups), &TfmMain::rzbMicLimitAddClick);
    bindClicks(FamilyNames("rzbMicLimitSub", kMicGroups), &TfmMain::rzbMicLimitSubClick);
    bindClicks(FamilyNames("rzsLimitAdd", pageGroups), &TfmMain::rzsLimitAddInCClick);
    bindClicks(FamilyNames("rzsLimitSub", pageGroups), &TfmMain::rzsLimitSubInCClick);
    const struct {
        const QStringList& names;
        Handler down;
        Handler up;
    } repeats[] = {{adds, &TfmMain::rzbMicLimitAddMouseDown, &TfmMain::rzbMicLimitAddMouseUp},
                   {subs, &TfmMain::rzbMicLimitSubMouseDown, &TfmMain::rzbMicLimitSubMouseUp}};
    for (const auto& r : repeats)
        for (const QString& name : r.names) {
            ControlHooks* hooks = ControlHooks::Of(Find<BitmapButton>(name));
            if (!hooks)
                continue;
            // Only the left mouse button clicks, so only it repeats; a key
            // on a focused button clicks once, as the button does itself.
            hooks->mouseButtons = Qt::LeftButton;
            hooks->onPress = [this, down = r.down](QWidget* b, ControlHooks::Press press) {
                if (press == ControlHooks::Press::Mouse)
                    (this->*down)(b);
            };
            hooks->onRelease = [this, up = r.up](QWidget* b, ControlHooks::Press press, bool) {
                if (press == ControlHooks::Press::Mouse)
                    (this->*up)(b);
            };
        }
    if (QTimer* t = Timer(QStringLiteral("tmLimitUp")))
        connect(t, &QTimer::timeout, this, &TfmMain::tmLimitUpTimer);
    if (QTimer* t = Timer(QStringLiteral("tmLimitDown")))
        connect(t, &QTimer::timeout, this, &TfmMain::tmLimitDownTimer);
    const struct {
        QStringList names;
        Handler exit;
    } boxes[] = {{FamilyNames("cvdMicLimit", kMicGroups), &TfmMain::cvdMicLimitExit},
                 {FamilyNames("cvdLimit", pageGroups), &TfmMain::cvdLimitInCExit}};
    for (const auto& b : boxes)
        for (const QString& name : b.names) {
            ControlHooks* hooks = ControlHooks::Of(Find<ValueBox>(name));
            if (!hooks)
                continue;
            hooks->SetTypingRules(QStringLiteral("0123456789"), 0);
            hooks->onExit = [this, exit = b.exit](QWidget* box) { (this->*exit)(box); };
            hooks->onReturn = hooks->onExit;
        }
}

// --- Gains, volume and switches ----------------------------------------------

void TfmMain::isGainInAChange(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (!bar)
        return;
    const int channel = bar->Tag();
    auto* box = Find<ValueBox>(QStringLiteral("cvdGain") + ChannelSuffix(channel));
    if (!box)
        return;
    box->setText(QString::number(bar->Position()));
    if (!updatingControls)
        unitControl->SetGain(channel, static_cast<std::uint16_t>(bar->Position()));
}

void TfmMain::isGainInCChange(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (!bar)
        return;
    const int channel = bar->Tag();
    const QString x = ChannelSuffix(channel);
    const bool onGainPage = bar->objectName().contains(QLatin1String("Backup"), Qt::CaseInsensitive);
    const QString own = onGainPage ? QStringLiteral("GainBackup") : QStringLiteral("Gain");
    const QString copy = onGainPage ? QStringLiteral("Gain") : QStringLiteral("GainBackup");
    auto* ownBox = Find<ValueBox>("cvd" + own + x);
    auto* copyBar = Find<TrackBar>("is" + copy + x);
    auto* copyBox = Find<ValueBox>("cvd" + copy + x);
    if (!ownBox || !copyBar || !copyBox)
        return;
    const int position = bar->Position();
    const QString text = QString::number(position);
    ownBox->setText(text);
    // The music gain stays at or below the music limiter: a move beyond it
    // snaps back, and that second run stores and sends the limit.
    const int limit = unitControl->GetLimit(channel);
    if (position > limit) {
        bar->SetPosition(limit);
        return;
    }
    if (!updatingControls)
        unitControl->SetGain(channel, static_cast<std::uint16_t>(position));
    copyBar->SetPosition(position);
    copyBox->setText(text);
}

void TfmMain::isMicVolChange(QObject* sender)
{
    auto* bar = qobject_cast<TrackBar*>(sender);
    if (!bar)
        return;
    const qsizetype own = kMicVolumes.indexOf(bar->objectName().mid(2));
    if (own < 0)
        return;
    std::array<TrackBar*, 3> bars{};
    std::array<ValueBox*, 3> boxes{};
    for (int i = 0; i < 3; ++i) {
        bars[std::size_t(i)] = Find<TrackBar>("is" + kMicVolumes[i]);
        boxes[std::size_t(i)] = Find<ValueBox>("cvd" + kMicVolumes[i]);
        if (!bars[std::size_t(i)] || !boxes[std::size_t(i)])
            return;
    }
    const int position = bar->Position();
    for (ValueBox* box : boxes)
        box->setText(QString::number(position));
    const int limit = unitControl->GetLimit(0);
    if (position > limit) {
        bar->SetPosition(limit);
        return;
    }
    if (!updatingControls)
        unitControl->SetVolPercent(0, static_cast<std::uint16_t>(position));
    for (int i = 0; i < 3; ++i)
        if (i != own)
            bars[std::size_t(i)]->SetPosition(position);
}

void TfmMain::polarityClick(QObject* sender, const QString& onKey, const QString& offKey)
{
    auto* b = qobject_cast<BitmapButton*>(sender);
    if (!b)
        return;
    b->setText(GetLanguageText(b->IsDown() ? onKey : offKey));
    unitControl->SetPolarity(static_cast<std::int8_t>(b->Tag()), b->IsDown() ? 1 : 0);
}

void TfmMain::rzbInvInAClick(QObject* sender)
{
    polarityClick(sender, QStringLiteral("SID_MIC_INV_ON"), QStringLiteral("SID_MIC_INV_OFF"));
}

void TfmMain::rzbFbtLevel0InAClick(QObject* sender)
{
    auto* b = qobject_cast<BitmapButton*>(sender);
    if (!b)
        return;
    unitControl->SetFbt(b->GroupIndex() - 1, static_cast<std::uint8_t>(b->Tag()));
}

void TfmMain::rzbGateInAClick(QObject* sender)
{
    auto* b = qobject_cast<BitmapButton*>(sender);
    if (!b)
        return;
    b->setText(GetLanguageText(b->IsDown() ? QStringLiteral("SID_MUSIC_BBE_ON") : QStringLiteral("SID_MUSIC_BBE_OFF")));
    unitControl->SetAutoMute(b->Tag(), b->IsDown() ? 1 : 0);
}

void TfmMain::rzbIn0Click(QObject* sender)
{
    if (updatingControls)
        return;
    auto* b = qobject_cast<BitmapButton*>(sender);
    if (!b)
        return;
    const bool onGainPage = b->objectName().startsWith(QLatin1String("rzbBackupIn"), Qt::CaseInsensitive);
    const QString digit(QChar('0' + b->Tag()));
    auto* copy = Find<BitmapButton>((onGainPage ? QStringLiteral("rzbIn") : QStringLiteral("rzbBackupIn")) + digit);
    if (!copy)
        return;
    unitControl->SetInSel(static_cast<std::uint16_t>(b->Tag()));
    updatingControls = true;
    copy->SetDown(true);
    updatingControls = false;
}

void TfmMain::vrbMicEqBypassClick(QObject* sender)
{
    auto* light = qobject_cast<LightButton*>(sender);
    if (!light)
        return;
    const std::uint16_t lit = light->IsLit() ? 1 : 0;
    if (unitControl->GetMicEqBypass() != lit)
        unitControl->SetMicEqBypass(lit);
}

void TfmMain::vrbMicAClick(QObject* sender)
{
    auto* light = qobject_cast<LightButton*>(sender);
    if (!light)
        return;
    const int tag = light->Tag();
    if (tag < 0 || tag > 2)
        return;
    auto* gainLabel = Find<Label>(QStringLiteral("lbFftGainInA"));
    auto* viewA = Find<LightButton>(QStringLiteral("vrbFftGainMicA"));
    auto* viewB = Find<LightButton>(QStringLiteral("vrbFftGainMicB"));
    const std::array<LightButton*, 3> modes = {Find<LightButton>(QStringLiteral("vrbMicA")),
                                               Find<LightButton>(QStringLiteral("vrbMicB")),
                                               Find<LightButton>(QStringLiteral("vrbMicAB"))};
    auto* fftA = Find<QWidget>(QStringLiteral("rzgFftInA"));
    auto* paramA = Find<QWidget>(QStringLiteral("rzgParamInA"));
    auto* fftB = Find<QWidget>(QStringLiteral("rzgFftInB"));
    auto* paramB = Find<QWidget>(QStringLiteral("rzgParamInB"));
    auto* channelLabel = Find<Label>(QStringLiteral("lbFftChannelInA"));
    auto* levelLabel = Find<Label>(QStringLiteral("lbGainInA"));
    if (!gainLabel || !viewA || !viewB || !modes[0] || !modes[1] || !modes[2] || !fftA || !paramA || !fftB ||
        !paramB || !channelLabel || !levelLabel)
        return;
    const bool both = tag == 2;
    unitControl->SetMicA(both ? 1 : 0);
    // Both together are viewed as microphone 1, and its light says so once
    // the lights show again.
    if (both)
        ChooseMicGainView(false, true);
    gainLabel->setVisible(both);
    viewA->setVisible(!both);
    viewB->setVisible(!both);
    for (int i = 0; i < 3; ++i)
        modes[std::size_t(i)]->SetLit(i == tag);
    const bool showB = tag == 1;
    for (QWidget* g : {fftA, paramA}) {
        g->setVisible(!showB);
        if (!showB)
            g->raise();
    }
    for (QWidget* g : {fftB, paramB}) {
        g->setVisible(showB);
        if (showB)
            g->raise();
    }
    channelLabel->setText(GetLanguageText(both ? QStringLiteral("SID_PANEL_MIC") : QStringLiteral("SID_PANEL_MICA")));
    levelLabel->setText(GetLanguageText(both ? QStringLiteral("SID_MIC_LEVEL") : QStringLiteral("SID_MICA_LEVEL")));
    for (LightButton* m : modes)
        m->raise();
}

// --- Limiters --------------------------------------------------------------------

int TfmMain::limiterLowerBound(int channel) const
{
    // A limiter never goes below the level it limits.
    switch (channel) {
    case CH_IN_A: return unitControl->GetVolPercent(0);
    case CH_IN_C: return unitControl->GetGain(CH_IN_C);
    case kEffectChannel: return unitControl->GetVolPercent(kEffectChannel);
    default: return 0;
    }
}

void TfmMain::moveFocusToLinkButton(const BitmapButton* stepped)
{
    // A step made with a key keeps the focus on its button, so the next tap
    // steps again: on the link button it would unlink the unit. No box is
    // being edited then, as the button holds the focus.
    if (stepped->ClickedByKey())
        return;
    // A limiter box being edited is left first, so its exit applies the
    // typed text before the step. While the link button cannot take the
    // focus (a connection is starting) the box is left all the same.
    auto* link = Find<QWidget>(QStringLiteral("rzbMenuLink"));
    if (link && link->isEnabled() && link->isVisible()) {
        link->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* f = focusWidget(); f && qobject_cast<ValueBox*>(f))
        f->clearFocus();
}

namespace {

// The up-downs and boxes of the limiter that the control `name` belongs to.
// A microphone control's own group is its own; a music or effect button
// steps the group of the music or effect page, and a box is its own group.
std::optional<LimiterControls> FindLimiter(const TfmMain& w, const QString& name, int tag, bool micGroup,
                                           bool isBox)
{
    LimiterControls c;
    std::vector<QString> groups;  // up-down and box names: own first
    if (micGroup) {
        c.channel = CH_IN_A;
        QString own;
        for (const QString& g : kMicGroups)
            if (!g.isEmpty() && name.endsWith(g, Qt::CaseInsensitive))
                own = g;
        groups.push_back(own);
        for (const QString& g : kMicGroups)
            if (g != own)
                groups.push_back(g);
        for (QString& g : groups)
            g = QStringLiteral("MicLimit") + g;
    } else {
        c.channel = tag;
        const QString x = ChannelSuffix(tag);
        const bool backupOwn = isBox && name.contains(QLatin1String("Backup"), Qt::CaseInsensitive);
        const QString page = QStringLiteral("Limit") + x;
        const QString backup = QStringLiteral("LimitBackup") + x;
        groups = {backupOwn ? backup : page, backupOwn ? page : backup};
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        auto* ud = w.Find<UpDown>(QStringLiteral("ud") + groups[i]);
        auto* box = w.Find<ValueBox>(QStringLiteral("cvd") + groups[i]);
        if (!ud || !box)
            return std::nullopt;
        if (i == 0) {
            c.own = ud;
            c.ownBox = box;
        } else {
            c.mirrors.emplace_back(ud, box);
        }
    }
    return c;
}

}  // namespace

void TfmMain::limiterStep(QObject* sender, bool micGroup, int direction)
{
    auto* b = qobject_cast<BitmapButton*>(sender);
    if (!b)
        return;
    moveFocusToLinkButton(b);
    const std::optional<LimiterControls> c = FindLimiter(*this, b->objectName(), b->Tag(), micGroup, false);
    if (!c)
        return;
    const int min = c->own->Min();
    int v = std::clamp(c->own->Position() + direction, min, c->own->Max());
    const int bound = limiterLowerBound(c->channel);
    if (v - min < bound)
        v = bound + min;
    // The own group shows the bounded value too, as every mirror does.
    c->own->SetPosition(v);
    v = c->own->Position();
    for (const auto& [ud, box] : c->mirrors)
        ud->SetPosition(v);
    unitControl->SetLimit(c->channel, static_cast<std::uint8_t>(v - min));
    const QString text = LimiterText(v);
    c->ownBox->setText(text);
    for (const auto& [ud, box] : c->mirrors)
        box->setText(text);
}

void TfmMain::limiterTyped(QObject* sender, bool micGroup)
{
    auto* box = qobject_cast<ValueBox*>(sender);
    if (!box)
        return;
    const std::optional<LimiterControls> c = FindLimiter(*this, box->objectName(), box->Tag(), micGroup, true);
    if (!c)
        return;
    const std::optional<int> typed = ReadLimiterText(box->text(), c->own->Max());
    if (!typed) {
        // Nothing readable: the box shows the stored value again.
        const QString text = LimiterText(unitControl->GetLimit(c->channel));
        box->setText(text);
        if (micGroup)
            for (const auto& [ud, mirrorBox] : c->mirrors)
                mirrorBox->setText(text);
        return;
    }
    c->own->SetPosition(*typed);
    const int bound = limiterLowerBound(c->channel);
    if (c->own->Position() < bound)
        c->own->SetPosition(bound);
    const int v = c->own->Position();
    for (const auto& [ud, mirrorBox] : c->mirrors)
        ud->SetPosition(v);
    unitControl->SetLimit(c->channel, static_cast<std::uint8_t>(v));
    const QString text = LimiterText(v);
    box->setText(text);
    for (const auto& [ud, mirrorBox] : c->mirrors)
        mirrorBox->setText(text);
}

void TfmMain::rzbMicLimitAddClick(QObject* sender) { limiterStep(sender, true, +1); }
void TfmMain::rzbMicLimitSubClick(QObject* sender) { limiterStep(sender, true, -1); }
void TfmMain::rzsLimitAddInCClick(QObject* sender) { limiterStep(sender, false, +1); }
void TfmMain::rzsLimitSubInCClick(QObject* sender) { limiterStep(sender, false, -1); }
void TfmMain::cvdMicLimitExit(QObject* sender) { limiterTyped(sender, true); }
void TfmMain::cvdLimitInCExit(QObject* sender) { limiterTyped(sender, false); }

// --- Auto-repeat of the limiter buttons ------------------------------------------

namespace {
// The button a repeat clicks: the one of the gain, music or effect page.
QString RepeatButton(bool add, int tag)
{
    const QString what = add ? QStringLiteral("Add") : QStringLiteral("Sub");
    if (tag == 0)
        return QStringLiteral("rzbMicLimit") + what;
    return QStringLiteral("rzsLimit") + what + ChannelSuffix(tag);
}
}  // namespace

void TfmMain::startRepeat(QObject* sender, const QString& timer)
{
    auto* b = qobject_cast<BitmapButton*>(sender);
    if (!b)
        return;
    autoRepeatTag = b->Tag();
    if (QTimer* t = Timer(timer); t && !t->isActive())
        t->start();
}

void TfmMain::stopRepeat(const QString& timer)
{
    if (QTimer* t = Timer(timer))
        t->stop();
}

void TfmMain::repeatTick(bool add)
{
    if (auto* b = Find<BitmapButton>(RepeatButton(add, autoRepeatTag)))
        b->click();
}

void TfmMain::rzbMicLimitAddMouseDown(QObject* sender) { startRepeat(sender, QStringLiteral("tmLimitUp")); }
void TfmMain::rzbMicLimitSubMouseDown(QObject* sender) { startRepeat(sender, QStringLiteral("tmLimitDown")); }
void TfmMain::rzbMicLimitAddMouseUp(QObject*) { stopRepeat(QStringLiteral("tmLimitUp")); }
void TfmMain::rzbMicLimitSubMouseUp(QObject*) { stopRepeat(QStringLiteral("tmLimitDown")); }
void TfmMain::tmLimitUpTimer() { repeatTick(true); }
void TfmMain::tmLimitDownTimer() { repeatTick(false); }
