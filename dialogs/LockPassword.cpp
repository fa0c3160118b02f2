#include "dialogs/LockPassword.h"

#include "link/Conversions.h"

#include <QLineEdit>
#include <QSettings>
#include <QValidator>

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
    ansi.assign(ansi.size(), '\0');
    return bytes;
}

QString DefaultLockPassword()
{
    QSettings settings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    const QString value = settings.value(QString::fromLatin1(kLockPasswordSettingKey)).toString().toUpper();
    return IsLockPassword(value) ? value : QStringLiteral("8069");
}
