#include "dialogs/LockPassword.h"

#include "link/Conversions.h"
#include "link/Lcmd.h"

#include <QEvent>
#include <QLineEdit>
#include <QSettings>
#include <QValidator>

#include <sys/prctl.h>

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
        input = input.toUpper();
        if (input.size() > kLockPasswordLength)
            return Invalid;
        for (QChar c : input)
            if (!Allowed(c))
                return Invalid;
        return input.size() == kLockPasswordLength ? Acceptable : Intermediate;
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
}

std::array<std::uint8_t, kLockPasswordLength> LockPasswordBytes(const QString& text)
{
    std::array<std::uint8_t, kLockPasswordLength> bytes{};
    std::string ansi = UnicodeToAnsiCut(text, kLockPasswordLength);
    for (std::size_t i = 0; i < ansi.size() && i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(ansi[i]);
    WipeBytes(ansi.data(), ansi.size());
    return bytes;
}

void ClearPasswordEdit(QLineEdit* edit, const QString& shown)
{
    // The copy shares the box's buffer; once the box lets go of it (setText,
    // unlike clear, also drops the undo history) the copy is its only owner
    // and is overwritten in place.
    QString typed = edit->text();
    edit->setText(shown);
    if (typed.isDetached())
        typed.fill(QChar(0));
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
