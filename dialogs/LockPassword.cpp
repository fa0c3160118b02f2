#include "dialogs/LockPassword.h"

#include "link/Lcmd.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <QValidator>

#include <sys/prctl.h>

#include <algorithm>
#include <utility>

namespace {
bool Allowed(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

class PasswordValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // `input` shares the box's buffer: it is read through const views
        // only, as a write would copy the password into a buffer that is
        // freed without being wiped. Upper case shares it too when there is
        // nothing to change.
        const QString upper = std::as_const(input).toUpper();
        if (upper.size() > kLockPasswordLength)
            return Invalid;
        for (QChar c : upper)
            if (!Allowed(c))
                return Invalid;
        input = upper;
        return upper.size() == kLockPasswordLength ? Acceptable : Intermediate;
    }
};

// Overwrites a copy of a password once this code is the only owner of its
// buffer; a string that shares the box's text or the clipboard's own data
// is left alone.
void WipeOwnCopy(QString& text)
{
    if (text.isDetached())
        text.fill(QChar(0));
}

// Puts `next` into the box and wipes the buffer that held the text before.
// The box shares `next`'s buffer, and when the caller's copy goes it is the
// only owner, so the password is in one place that ClearPasswordEdit wipes.
void PutText(QLineEdit* edit, const QString& next, int cursor)
{
    QString before = edit->text();
    edit->setText(next);
    edit->setCursorPosition(cursor);
    WipeOwnCopy(before);
}

// The box's text with the characters from `from` to `to` replaced by
// `typed` in upper case, as the box's own editing would make it; null when
// that changes nothing or is no password in the making.
QString Replaced(const QLineEdit* edit, int from, int to, const QString& typed)
{
    const QString text = edit->text();
    // Text typed or pasted in lower case gets a buffer of its own here,
    // which may hold a whole password.
    QString upper = typed.toUpper();
    const qsizetype room = kLockPasswordLength - (text.size() - (to - from));
    const qsizetype count = std::min<qsizetype>(upper.size(), std::max<qsizetype>(room, 0));
    bool allowed = count > 0 || from != to;
    for (qsizetype i = 0; i < count && allowed; ++i)
        allowed = Allowed(upper.at(i));
    QString next;
    if (allowed) {
        // Room for a whole password from the start, so the box never moves
        // its text to a larger buffer and leaves part of it behind.
        next.reserve(kLockPasswordLength);
        next.append(text.constData(), from);
        next.append(upper.constData(), count);
        next.append(text.constData() + to, text.size() - to);
    }
    WipeOwnCopy(upper);
    return next;
}

// Replaces the characters from `from` to `to` of the box by `typed` and
// leaves the cursor after them; nothing changes when the result would be no
// password in the making.
void Replace(QLineEdit* edit, int from, int to, const QString& typed)
{
    const QString next = Replaced(edit, from, to, typed);
    if (next.isNull())
        return;
    const int cursor = int(next.size()) - (int(edit->text().size()) - to);
    PutText(edit, next, cursor);
    emit edit->textEdited(next);
}

// Does every edit of a password box itself, by whole replacement of its
// text. Left to the box, each typed or removed character would also go into
// its undo history, which keeps them after the text is cleared and which
// nothing outside the box can wipe; and each keystroke would copy the text
// into buffers that are freed without being wiped. Moving the cursor,
// selecting, Enter and Esc stay with the box.
class PasswordEditing : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit || edit->isReadOnly())
            return false;
        if (event->type() == QEvent::KeyPress)
            return Key(edit, static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
            // The X11 selection pasted with the middle button, at the cursor.
            if (QGuiApplication::clipboard()->supportsSelection()) {
                edit->deselect();
                Paste(edit, QClipboard::Selection);
            }
            return true;
        }
        return false;
    }

private:
    static bool Key(QLineEdit* edit, QKeyEvent* key)
    {
        const int cursor = edit->cursorPosition();
        const int length = int(edit->text().size());
        if (key->matches(QKeySequence::Paste)) {
            // Ctrl+Shift+Insert pastes the X11 selection.
            const bool selection = QGuiApplication::clipboard()->supportsSelection()
                                   && key->key() == Qt::Key_Insert
                                   && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
            Paste(edit, selection ? QClipboard::Selection : QClipboard::Clipboard);
        } else if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::DeleteCompleteLine)) {
            // Undo in a password box only ever empties it.
            Remove(edit, 0, length);
        } else if (key->matches(QKeySequence::Redo)) {
            // Nothing to redo: the box keeps no history.
        } else if (key->matches(QKeySequence::Cut)) {
            RemoveSelection(edit);
        } else if (key->matches(QKeySequence::DeleteEndOfLine) || key->matches(QKeySequence::DeleteEndOfWord)) {
            if (!RemoveSelection(edit))
                Remove(edit, cursor, length);
        } else if (key->matches(QKeySequence::DeleteStartOfWord)
                   || (key->key() == Qt::Key_Backspace && (key->modifiers() & Qt::ControlModifier))) {
            if (!RemoveSelection(edit))
                Remove(edit, 0, cursor);
        } else if (key->matches(QKeySequence::Delete)) {
            if (!RemoveSelection(edit))
                Remove(edit, cursor, std::min(cursor + 1, length));
        } else if (key->key() == Qt::Key_Backspace) {
            if (!RemoveSelection(edit))
                Remove(edit, std::max(cursor - 1, 0), cursor);
        } else if (IsTyping(key)) {
            Insert(edit, key->text());
        } else {
            return false;
        }
        return true;
    }

    // A key whose text the box's own editing would insert, which is every
    // key that carries text not starting with a control character, unless
    // Ctrl or Ctrl+Shift alone is held (a format character counts even
    // then). Alt, Meta and AltGr (Ctrl+Alt, or a group switch) change
    // nothing: their text is typed all the same, and must go through Insert,
    // which takes password characters only. Keys that select, move the
    // cursor, confirm or cancel carry no such text and stay with the box.
    static bool IsTyping(const QKeyEvent* key)
    {
        const QString& text = key->text();
        if (text.isEmpty())
            return false;
        const QChar::Category first = text.front().category();
        if (first == QChar::Other_Control)
            return false;
        const Qt::KeyboardModifiers held = key->modifiers();
        return first == QChar::Other_Format
               || (held != Qt::ControlModifier && held != (Qt::ControlModifier | Qt::ShiftModifier));
    }

    static void Insert(QLineEdit* edit, const QString& typed)
    {
        if (edit->hasSelectedText()) {
            const int from = edit->selectionStart();
            Replace(edit, from, from + edit->selectionLength(), typed);
        } else {
            const int at = edit->cursorPosition();
            Replace(edit, at, at, typed);
        }
    }

    // The text the clipboard hands over is often made for this one request
    // (from the bytes another program sent); then this is its only copy.
    static void Paste(QLineEdit* edit, QClipboard::Mode mode)
    {
        QString pasted = QGuiApplication::clipboard()->text(mode);
        Insert(edit, pasted);
        WipeOwnCopy(pasted);
    }

    static bool RemoveSelection(QLineEdit* edit)
    {
        if (!edit->hasSelectedText())
            return false;
        Remove(edit, edit->selectionStart(), edit->selectionStart() + edit->selectionLength());
        return true;
    }

    static void Remove(QLineEdit* edit, int from, int to)
    {
        if (from < to)
            Replace(edit, from, to, QString());
    }
};
}  // namespace

bool IsLockPassword(const QString& text)
{
    if (text.size() != kLockPasswordLength)
        return false;
    for (QChar c : text)
        if (!Allowed(c))
            return false;
    return true;
}

void SetUpPasswordEdit(QLineEdit* edit)
{
    edit->setAlignment(Qt::AlignCenter);
    edit->setMaxLength(kLockPasswordLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setValidator(new PasswordValidator(edit));
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    // A drop would go through the box's own editing (see PasswordEditing).
    edit->setAcceptDrops(false);
    edit->installEventFilter(new PasswordEditing(edit));
}

std::array<std::uint8_t, kLockPasswordLength> LockPasswordBytes(const QString& text)
{
    // A password is digits and letters A to Z, the same bytes in the 8-bit
    // code page as in ASCII: taken straight from the text, with no converted
    // copy of it in between.
    std::array<std::uint8_t, kLockPasswordLength> bytes{};
    for (std::size_t i = 0; i < bytes.size() && qsizetype(i) < text.size(); ++i) {
        const char16_t c = text.at(qsizetype(i)).unicode();
        bytes[i] = c < 0x80 ? static_cast<std::uint8_t>(c) : static_cast<std::uint8_t>('?');
    }
    return bytes;
}

void ClearPasswordEdit(QLineEdit* edit, const QString& shown)
{
    // The copy shares the box's buffer; once the box lets go of it (setText,
    // unlike clear, also drops the undo history) the copy is its only owner
    // and is overwritten in place.
    QString typed = edit->text();
    edit->setText(shown);
    WipeOwnCopy(typed);
}

namespace {
// Windows shown now that hold the process back from core dumps, and whether
// it could dump before the first of them.
int dumpHolders = 0;
bool dumpableBefore = true;

class CoreDumpGuard : public QObject {
public:
    using QObject::QObject;
    ~CoreDumpGuard() override { release(); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !held) {
            held = true;
            if (dumpHolders++ == 0) {
                dumpableBefore = ::prctl(PR_GET_DUMPABLE) == 1;
                ::prctl(PR_SET_DUMPABLE, 0);
            }
        } else if (event->type() == QEvent::Hide) {
            release();
        }
        return false;
    }

private:
    void release()
    {
        if (!held)
            return;
        held = false;
        if (--dumpHolders == 0 && dumpableBefore)
            ::prctl(PR_SET_DUMPABLE, 1);
    }
    bool held = false;
};
}  // namespace

void KeepFromCoreDumpsWhileShown(QWidget* window)
{
    window->installEventFilter(new CoreDumpGuard(window));
}

QString DefaultLockPassword()
{
    QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    const QString value = settings.value(QString::fromLatin1(kLockPasswordSettingKey)).toString().toUpper();
    return IsLockPassword(value) ? value : QStringLiteral("8069");
}
