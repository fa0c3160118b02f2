#pragma once
// How X11 reports keys: a held key repeats as release/press pairs stamped
// alike (each half takes the server's clock, so they may lie a millisecond
// apart), flagged as repeats only when the platform finds both halves
// together; a pair seen apart comes as an unflagged release and press.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

struct KeyStroke {
    QEvent::Type type;
    bool repeat;  // as the window system flags it
    quint64 time;
};
inline constexpr QEvent::Type kPress = QEvent::KeyPress;
inline constexpr QEvent::Type kRelease = QEvent::KeyRelease;

// Sends one key event to `to`, stamped `base` + its time; Space carries its
// text, as a real one does.
inline void SendKeyStroke(QWidget* to, const KeyStroke& k, Qt::Key code, quint64 base)
{
    QKeyEvent e(k.type, code, Qt::NoModifier, code == Qt::Key_Space ? QStringLiteral(" ") : QString(), k.repeat);
    e.setTimestamp(base + k.time);
    QApplication::sendEvent(to, &e);
}
