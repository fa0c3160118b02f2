#include "mainwindow/LanguageTexts.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSet>

// Off unless asked for (QT_LOGGING_RULES="quavertone.language.info=true"):
// tells which lists the program found, for checking an installed copy.
Q_LOGGING_CATEGORY(lcLanguage, "quavertone.language", QtWarningMsg)

// Q_INIT_RESOURCE must stand outside any namespace; the lists live in a
// static library, so nothing would pull their resource object in otherwise.
static void initLanguageResources()
{
    Q_INIT_RESOURCE(languages);
}

namespace {

QStringList readList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString all = QString::fromUtf8(file.readAll());
    all.remove(QLatin1Char('\r'));
    QStringList lines = all.split(QLatin1Char('\n'));
    // The file ends with a line break; it holds no empty last line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

const QStringList kNoList;

} // namespace

LanguageTexts::LanguageTexts()
{
    initLanguageResources();
    simplified_ = readList(QStringLiteral(":/lang/simplified.txt"));
    english_ = readList(QStringLiteral(":/lang/english.txt"));
    traditional_ = readList(QStringLiteral(":/lang/traditional.txt"));
    for (const QString &language : {kEnglish, kChineseGB, kChineseBIG5}) {
        if (lines(language).isEmpty())
            qCWarning(lcLanguage, "the %s language list is missing or empty", qPrintable(language));
        else // counted only when asked for
            qCInfo(lcLanguage, "%s language list: %d texts", qPrintable(language), int(keys(language).size()));
    }
}

LanguageTexts::LanguageTexts(QStringList simplified, QStringList english, QStringList traditional)
    : simplified_(std::move(simplified)), english_(std::move(english)),
      traditional_(std::move(traditional))
{
}

bool LanguageTexts::isKeyLine(const QString &line)
{
    if (!line.startsWith(QLatin1String("SID_")) || line.size() == 4)
        return false;
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'))
            return false;
    }
    return true;
}

QString LanguageTexts::lookup(const QStringList &lines, const QString &key)
{
    // Only key lines take part, so a comment, a text or a continuation line
    // can never be taken for a key. A key line's text is the next line,
    // whatever it looks like, so walk the list by its structure.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!isKeyLine(lines[i]))
            continue;
        if (lines[i].compare(key, Qt::CaseInsensitive) == 0)
            return i + 1 < lines.size() ? lines[i + 1] : QString();
        ++i; // skip the text line
    }
    return lines.isEmpty() ? QString() : lines.first();
}

const QStringList &LanguageTexts::lines(const QString &languageName) const
{
    if (languageName == kEnglish)
        return english_;
    if (languageName == kChineseGB)
        return simplified_;
    if (languageName == kChineseBIG5)
        return traditional_;
    return kNoList;
}

const QStringList &LanguageTexts::current() const
{
    return lines(language_);
}

QString LanguageTexts::GetLanguageText(const QString &key) const
{
    return lookup(current(), key);
}

bool LanguageTexts::setLanguage(const QString &name)
{
    if (name != kChineseGB && name != kEnglish && name != kChineseBIG5)
        return false;
    language_ = name;
    return true;
}

QStringList LanguageTexts::keys(const QString &languageName) const
{
    const QStringList &list = lines(languageName);
    QStringList result;
    QSet<QString> seen;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!isKeyLine(list[i]))
            continue;
        if (!seen.contains(list[i])) {
            seen.insert(list[i]);
            result.append(list[i]);
        }
        ++i;
    }
    return result;
}
