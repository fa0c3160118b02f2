// The effect page's set-up buttons and the bridge through which the effect
// windows store their values in the parameter model: a window calls the main
// window, and the main window calls the model.
#include "mainwindow/FMain.h"

#include "dialogs/FAllpass.h"
#include "dialogs/FBbe.h"
#include "dialogs/FComp.h"
#include "dialogs/FExciter.h"
#include "link/Lunitcontrol.h"
#include "platform/Controls.h"

#include <array>

namespace {
// Raises the main window's sending-suppressed flag for a scope and puts back
// what it was.
class SuppressScope {
public:
    explicit SuppressScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~SuppressScope() { flag_ = was_; }
    SuppressScope(const SuppressScope&) = delete;
    SuppressScope& operator=(const SuppressScope&) = delete;

private:
    bool& flag_;
    bool was_;
};

// The compressor words in the model's order.
enum CompWord { kRatio = 0, kAttack = 1, kRelease = 2, kThreshold = 3 };
}  // namespace

void TfmMain::bindEffects()
{
    const struct {
        const char* name;
        void (TfmMain::*handler)(QObject*);
    } buttons[] = {{"rzsExciterSetupInA", &TfmMain::rzsExciterSetupInAClick},
                   {"rzsExciterSetupInB", &TfmMain::rzsExciterSetupInAClick},
                   {"rzsBBESetup", &TfmMain::rzsBBESetupClick}};
    for (const auto& b : buttons)
        if (auto* button = Find<BitmapButton>(QString::fromLatin1(b.name)))
            connect(button, &QAbstractButton::clicked, this, [this, button, fn = b.handler] { (this->*fn)(button); });
    bindEcho();
}

// --- The bridge ------------------------------------------------------------------

void TfmMain::SetExciterBand(std::int8_t channel, std::int8_t gain, std::uint16_t freq, std::uint8_t band)
{
    if (unitControl)
        unitControl->SetExciterBand(channel, gain, freq, band);
}

void TfmMain::SetMicExciter(std::int8_t channel, std::uint8_t value)
{
    if (unitControl)
        unitControl->SetMicExciter(channel, value);
}

void TfmMain::SetBbeBand(std::int8_t gain, std::uint16_t freq, std::uint8_t band)
{
    if (unitControl)
        unitControl->SetBbeBand(gain, freq, band);
}

void TfmMain::SetBbe(int value)
{
    if (unitControl)
        unitControl->SetBbe(static_cast<std::uint16_t>(value));
}

void TfmMain::SetAllpassParam(int channel, int band, LBandParam record, std::uint8_t bypassed)
{
    if (unitControl)
        unitControl->SetPeq(channel, band, record, bypassed);
}

void TfmMain::SetCompParam(int channel, int selector, int value)
{
    // Only the four outputs have a compressor; a window that was never given
    // its output sends nothing.
    if (!unitControl || channel < 3 || channel > 6)
        return;
    std::array<std::uint16_t, 4> words = unitControl->GetComp(channel);
    switch (selector) {
    case 0: {
        // The output's own threshold bar follows without storing or sending.
        auto* bar = Find<TrackBar>(QStringLiteral("isCompThresholdOut") + QChar('.' + channel));
        if (!bar)
            return;
        {
            SuppressScope quiet(updatingControls);
            bar->SetPosition(value);
        }
        // The bar's own (clamped) position: the word stays within 0..120.
        words[kThreshold] = static_cast<std::uint16_t>(bar->Position() - bar->minimum());
        break;
    }
    case 1:
        words[kAttack] = static_cast<std::uint16_t>(value);
        break;
    case 2:
        words[kRelease] = static_cast<std::uint16_t>(value);
        break;
    case 3:
        words[kRatio] = static_cast<std::uint16_t>(value);
        break;
    default:
        break;
    }
    unitControl->SetComp(channel, words);
}

// --- Set-up buttons ----------------------------------------------------------------

void TfmMain::rzsExciterSetupInAClick(QObject* sender)
{
    auto* button = qobject_cast<BitmapButton*>(sender);
    if (!button || !fmExciter)
        return;
    LoadExciterDialog(button->Tag() != 0 ? 1 : 0);
    fmExciter->ShowModal();
}

void TfmMain::rzsBBESetupClick(QObject*)
{
    // The enhancer window follows the model whenever the controls are filled.
    if (fmBbe)
        fmBbe->ShowModal();
}

// --- Loading the effect windows from the model -------------------------------------

void TfmMain::LoadExciterDialog(int mic)
{
    if (!fmExciter || !unitControl)
        return;
    fmExciter->SetChannel(static_cast<std::uint8_t>(mic));
    UpdatingScope loading(fmExciter);
    const struct {
        const char* bar;
        int value;
    } moves[] = {{"isExciterLowFreq", unitControl->GetExciterBandFreq(mic, false)},
                 {"isExciterLowGain", unitControl->GetExciterBandGain(mic, false)},
                 {"isExciterHighFreq", unitControl->GetExciterBandFreq(mic, true)},
                 {"isExciterHighGain", unitControl->GetExciterBandGain(mic, true)}};
    for (const auto& m : moves)
        if (auto* bar = fmExciter->ControlAs<TrackBar>(QString::fromLatin1(m.bar)))
            bar->SetPosition(m.value);
    fmExciter->ShowBypassState(unitControl->GetMicExciter(mic) == 1);
}

void TfmMain::LoadBbeDialog()
{
    if (!fmBbe || !unitControl)
        return;
    UpdatingScope loading(fmBbe);
    const struct {
        const char* bar;
        int value;
    } moves[] = {{"isBbeLowGain", unitControl->GetExciterBandGain(2, false)},
                 {"isBbeLowFreq", unitControl->GetExciterBandFreq(2, false)},
                 {"isBbeHighGain", unitControl->GetExciterBandGain(2, true)},
                 {"isBbeHighFreq", unitControl->GetExciterBandFreq(2, true)}};
    for (const auto& m : moves)
        if (auto* bar = fmBbe->ControlAs<TrackBar>(QString::fromLatin1(m.bar)))
            bar->SetPosition(m.value);
    // Mode 0, 1 or 2 puts its button down; another mode none.
    const int mode = unitControl->GetBbe();
    for (int k = 0; k < 3; ++k)
        if (auto* b = fmBbe->ControlAs<BitmapButton>(QStringLiteral("rzbMode%1").arg(k)))
            b->SetDown(k == mode);
}

void TfmMain::LoadCompDialog(int channel)
{
    if (!fmComp || !unitControl || channel < 3 || channel > 6)
        return;
    const std::array<std::uint16_t, 4> words = unitControl->GetComp(channel);
    UpdatingScope loading(fmComp);
    if (auto* bar = fmComp->ControlAs<TrackBar>(QStringLiteral("isThreshold")))
        bar->SetPosition(words[kThreshold] + bar->minimum());
    const struct {
        const char* bar;
        int value;
    } moves[] = {{"isAttack", words[kAttack]}, {"isRelease", words[kRelease]}, {"isRatio", words[kRatio]}};
    for (const auto& m : moves)
        if (auto* bar = fmComp->ControlAs<TrackBar>(QString::fromLatin1(m.bar)))
            bar->SetPosition(m.value);
}

void TfmMain::OpenCompDialog(int channel)
{
    if (!fmComp || channel < 3 || channel > 6)
        return;
    LoadCompDialog(channel);
    fmComp->SetChannel(channel);
    if (RectLight* led = fmComp->CompLed())
        led->SetOn(false);
    fmComp->ShowModal();
}

void TfmMain::LoadAllpassDialog()
{
    if (!fmAllpass || !unitControl)
        return;
    UpdatingScope loading(fmAllpass);
    for (int ch = 0; ch <= 6; ++ch)
        fmAllpass->UpdateFromModel(ch, unitControl->GetBand(ch, TfmAllpass::AllpassBand(ch)));
}

void TfmMain::RefillEffectDialogs()
{
    LoadBbeDialog();
    if (fmComp)
        LoadCompDialog(fmComp->GetChannel());
    LoadAllpassDialog();
    // The exciter window loads at every opening; one that is open over the
    // refill shows the new values, so its next move sends no stale partner.
    if (fmExciter && fmExciter->isVisible())
        LoadExciterDialog(fmExciter->GetChannel());
}
