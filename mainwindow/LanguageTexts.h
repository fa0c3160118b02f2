#pragma once

#include <QString>
#include <QStringList>

// The three key/text lists every window takes its own words from, and the
// current language. A list is a plain line list: "//" comment lines, key
// lines ("SID_..."), the text line after each key, and, for a few long
// Chinese texts, continuation lines that are never returned.
class LanguageTexts
{
public:
    static inline const QString kChineseGB = QStringLiteral("ChineseGB");
    static inline const QString kEnglish = QStringLiteral("English");
    static inline const QString kChineseBIG5 = QStringLiteral("ChineseBIG5");

    // Loads the built-in lists; the language starts as Simplified Chinese.
    LanguageTexts();
    // Lists given directly (Simplified, English, Traditional), for a caller
    // that brings its own data.
    LanguageTexts(QStringList simplified, QStringList english, QStringList traditional);

    // Text of the key in the current language: the line after the first key
    // line equal to the key ignoring case; an unknown key gives line 0 of the
    // list, the key line "SID_DISCONNECT".
    QString GetLanguageText(const QString &key) const;

    const QString &language() const { return language_; }
    // Takes only one of the three language names (compared exactly); anything
    // else leaves the language as it is and returns false.
    bool setLanguage(const QString &name);

    // The whole list of a language name (empty for an unknown name).
    const QStringList &lines(const QString &languageName) const;
    // Distinct keys of a language's list, in order of first appearance.
    QStringList keys(const QString &languageName) const;

    // The lookup rule on one list, with no state.
    static QString lookup(const QStringList &lines, const QString &key);
    // True for a line of the key shape: "SID_" and upper-case words, digits
    // and underscores.
    static bool isKeyLine(const QString &line);

private:
    const QStringList &current() const;

    QStringList simplified_;
    QStringList english_;
    QStringList traditional_;
    QString language_ = QStringLiteral("ChineseGB");
};
