// Events that the window handlers bind to on any control, as the original
// controls raised them: the keyboard focus arriving and leaving, a key or
// mouse button going down (seen before the control acts on it) and up
// again, and the typing rules of an edit box. One hooks object watches one
// control through an event filter; it is made on first use.
//
// A release can be lost: the focus moves away while a key is held (or while
// a mouse button is held, unless the program moved the focus itself: the
// pointer's grab still brings that release here), the window is
// deactivated or a modal window opens mid-drag, the control is hidden or
// disabled. The hooks then clear their held state and report the release
// once in its place, so whoever holds something back from a press to its
// release (a value sent on release, a repeat timer) always gets the end of
// it.
//
// A held key repeats as release/press pairs that the platform may hand on
// apart, unflagged (KeyRepeats.h). A release from the window system
// therefore counts only once no press of the same key has followed it at
// once: it is reported a moment after the key came up, or as soon as
// anything else shows that it did.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QKeyEvent;
class QTimer;
class QWidget;

class ControlHooks : public QObject {
    Q_OBJECT
public:
    enum class Press { Key, Mouse };

    // The hooks of a control, made on first use.
    static ControlHooks* Of(QWidget* control);
    // Drops the callbacks of every control under root, so nothing calls back
    // into a window that is being destroyed.
    static void ClearAll(QWidget* root);

    // The focus arrives or leaves the control. A change of the active window
    // or a popup does not count: a message box or a list that opens and
    // closes again does not make the user leave a box.
    std::function<void(QWidget*)> onEnter;
    std::function<void(QWidget*)> onExit;

    // A key (other than the focus keys Tab and Backtab) or one of
    // mouseButtons goes down, before the control moves. Held keys repeat the
    // press; their repeated releases are not reported.
    std::function<void(QWidget*, Press)> onPress;
    // A key goes up (whether or not its press was seen here: a Tab that
    // brought the focus here ends on this control), or the last of the
    // mouse buttons pressed here goes up, wherever the pointer is. lost is
    // true when the release was lost and this report stands in for it. A
    // key's release is reported once it counts (above): the key stays held
    // until then.
    std::function<void(QWidget*, Press, bool lost)> onRelease;
    Qt::MouseButtons mouseButtons = Qt::LeftButton | Qt::MiddleButton | Qt::RightButton;

    // Typing rules of an edit box: the characters that may be typed (empty:
    // any) and how many characters the text may hold after typing (0: no
    // limit). Paste and drop pass unchecked, and text set from code is never
    // cut: only typing is limited. The box takes no input-method text, which
    // would pass the rules by.
    void SetTypingRules(const QString& allowedChars, int maxTyped);
    // Enter, on the main keyboard or on the keypad.
    std::function<void(QWidget*)> onReturn;

    bool KeyHeld() const { return keyHeld_; }
    bool MouseHeld() const { return mouseHeld_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ControlHooks(QWidget* control);
    bool typingRefused(const QKeyEvent* key) const;
    // Reports the held key lost, and the held mouse button unless mouseToo
    // is false.
    void loseRelease(bool mouseToo = true);
    // A key release that counts once no press pairs with it.
    void awaitPair(const QKeyEvent* release);
    bool awaitingPair() const;
    // The release that awaited its pair counts: the key came up.
    void keyCameUp();

    QWidget* control_;
    QString allowedChars_;
    int maxTyped_ = 0;
    bool keyHeld_ = false;
    bool mouseHeld_ = false;
    // The release awaiting its pair: its key and stamp, and the wait.
    int unpairedKey_ = 0;
    quint64 unpairedStamp_ = 0;
    QTimer* pairWait_ = nullptr;
};
