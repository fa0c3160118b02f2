#include "platform/ControlHooks.h"

#include "platform/KeyRepeats.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {
// Focus changes that do not mean the user went to another control.
bool CountsAsMove(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
}  // namespace

ControlHooks::ControlHooks(QWidget* control) : QObject(control), control_(control)
{
    pairWait_ = new QTimer(this);
    pairWait_->setSingleShot(true);
    pairWait_->setInterval(KeyRepeats::kPairWaitMs);
    connect(pairWait_, &QTimer::timeout, this, &ControlHooks::keyCameUp);
    control->installEventFilter(this);
}

ControlHooks* ControlHooks::Of(QWidget* control)
{
    if (!control)
        return nullptr;
    if (auto* hooks = control->findChild<ControlHooks*>(QString(), Qt::FindDirectChildrenOnly))
        return hooks;
    return new ControlHooks(control);
}

void ControlHooks::ClearAll(QWidget* root)
{
    if (!root)
        return;
    for (ControlHooks* h : root->findChildren<ControlHooks*>()) {
        h->onEnter = nullptr;
        h->onExit = nullptr;
        h->onPress = nullptr;
        h->onRelease = nullptr;
        h->onReturn = nullptr;
    }
}

void ControlHooks::SetTypingRules(const QString& allowedChars, int maxTyped)
{
    allowedChars_ = allowedChars;
    maxTyped_ = maxTyped;
    control_->setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool ControlHooks::typingRefused(const QKeyEvent* key) const
{
    if (allowedChars_.isEmpty() && maxTyped_ <= 0)
        return false;
    // Editing keys and shortcuts (copy, paste, undo) are no typing.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    if (!allowedChars_.isEmpty())
        for (QChar c : typed)
            if (!allowedChars_.contains(c))
                return true;
    if (maxTyped_ > 0) {
        if (auto* edit = qobject_cast<const QLineEdit*>(control_)) {
            const qsizetype kept = edit->text().size() - edit->selectedText().size();
            if (kept + typed.size() > maxTyped_)
                return true;
        }
    }
    return false;
}

void ControlHooks::loseRelease(bool mouseToo)
{
    const bool key = keyHeld_;
    const bool mouse = mouseToo && mouseHeld_;
    keyHeld_ = false;
    if (mouseToo)
        mouseHeld_ = false;
    if (mouse) {
        // The control ends its own press too (a slider its drag or page
        // repeat, a button its pressed look) without acting on it: the
        // release lies outside the control, so a button does not click.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control_, &release);
    }
    if (onRelease) {
        if (key)
            onRelease(control_, Press::Key, true);
        if (mouse)
            onRelease(control_, Press::Mouse, true);
    }
}

void ControlHooks::awaitPair(const QKeyEvent* release)
{
    unpairedKey_ = release->key();
    unpairedStamp_ = release->timestamp();
    pairWait_->start();
}

bool ControlHooks::awaitingPair() const { return pairWait_->isActive(); }

void ControlHooks::keyCameUp()
{
    pairWait_->stop();
    keyHeld_ = false;
    if (onRelease)
        onRelease(control_, Press::Key, false);
}

bool ControlHooks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != control_)
        return false;
    // While a release awaits its pair, any other key, the focus or the
    // window going elsewhere, or the control going away shows that the key
    // came up: the release counts before the event is seen.
    if (awaitingPair()) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            const bool pairs = key->key() == unpairedKey_ &&
                               (key->isAutoRepeat() || KeyRepeats::Pairs(unpairedStamp_, key->timestamp()));
            if (pairs)
                pairWait_->stop();  // held all along
            else
                keyCameUp();
            break;
        }
        case QEvent::KeyRelease:
        case QEvent::FocusOut:
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            keyCameUp();
            break;
        case QEvent::EnabledChange:
            if (!control_->isEnabled())
                keyCameUp();
            break;
        default:
            break;
        }
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        if (onEnter && CountsAsMove(static_cast<QFocusEvent*>(event)->reason()))
            onEnter(control_);
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A held key comes up on the new focus: its release is lost here. A
        // held mouse button still comes up here when the program moved the
        // focus itself (a step that leaves an edited box): the pointer keeps
        // its grab. Any other move (Tab, a popup, another window) loses it.
        const bool mouseLost = mouseHeld_ && reason != Qt::OtherFocusReason;
        if (keyHeld_ || mouseLost)
            loseRelease(mouseLost);
        if (onExit && CountsAsMove(reason))
            onExit(control_);
        break;
    }
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        if (keyHeld_ || mouseHeld_)
            loseRelease();
        break;
    case QEvent::EnabledChange:
        if (!control_->isEnabled() && (keyHeld_ || mouseHeld_))
            loseRelease();
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (typingRefused(key))
            return true;
        if (onReturn && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            onReturn(control_);
            return true;
        }
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            break;
        keyHeld_ = true;
        if (onPress)
            onPress(control_, Press::Key);
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key repeats as release/press pairs: only the last release
        // is the real one.
        if (key->isAutoRepeat())
            break;
        // A release without a stamp did not come from the window system (a
        // program made it): no press can be its other half.
        if (key->timestamp() != 0) {
            awaitPair(key);
            break;
        }
        keyHeld_ = false;
        if (onRelease)
            onRelease(control_, Press::Key, false);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->button() & mouseButtons))
            break;
        const bool first = !mouseHeld_;
        mouseHeld_ = true;
        if (first && onPress)
            onPress(control_, Press::Mouse);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!mouseHeld_ || !(mouse->button() & mouseButtons) || (mouse->buttons() & mouseButtons))
            break;
        mouseHeld_ = false;
        if (onRelease)
            onRelease(control_, Press::Mouse, false);
        break;
    }
    default:
        break;
    }
    return false;
}
