#include "mainwindow/TypedValues.h"

#include "link/Constants.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A whole number: an optional minus sign, then digits only. Values beyond
// a million read as a million: the callers bound far below that.
std::optional<int> ReadWhole(const QString& s)
{
    const bool negative = s.startsWith(QLatin1Char('-'));
    const QString digits = negative ? s.mid(1) : s;
    if (digits.isEmpty())
        return std::nullopt;
    long long v = 0;
    for (QChar c : digits) {
        if (!IsDigit(c))
            return std::nullopt;
        v = std::min(v * 10 + (c.unicode() - '0'), 1000000LL);
    }
    return static_cast<int>(negative ? -v : v);
}

// A decimal number read as a whole, without the process locale: an
// optional minus sign first, digits with at most one point, at least one
// digit.
std::optional<double> ReadDecimal(const QString& s)
{
    const std::string t = s.toStdString();
    if (t.empty() || t.find_first_of("0123456789") == std::string::npos)
        return std::nullopt;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (!(std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.' || (t[i] == '-' && i == 0)))
            return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return v;
}

}  // namespace

std::optional<int> ReadLimiterText(const QString& text, int max)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    if (i == text.size())
        return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return std::nullopt;
        // However many digits: once above the maximum it stays there.
        value = std::min(value * 10 + (text[i].unicode() - '0'), max + 1);
    }
    return std::min(value, max);
}

std::optional<int> ReadAgcText(const QString& text)
{
    QString s = text;
    // A unit anywhere in the text takes the last two characters away.
    for (int i = UnitSuffixFirstTyped; i < UnitSuffixFirstTyped + 4; ++i) {
        const std::string_view unit = UnitSuffixTexts[std::size_t(i)];
        if (s.contains(QLatin1String(unit.data(), qsizetype(unit.size()))))
            s.chop(2);
    }
    if (s.isEmpty() || s == QLatin1String("-") || s == QLatin1String("."))
        return std::nullopt;
    int points = 0;
    int minus = 0;
    for (QChar c : s) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c == QLatin1Char('-'))
            ++minus;
        else if (!IsDigit(c))
            return std::nullopt;
    }
    if (points > 1 || minus > 1)
        return std::nullopt;
    if (const qsizetype point = s.indexOf(QLatin1Char('.')); point >= 0) {
        if (point + 1 >= s.size() || !IsDigit(s[point + 1]))
            return std::nullopt;
        const QChar first = s[point + 1];
        if (first > QLatin1Char('5')) {
            s.truncate(point + 2);
        } else if (first < QLatin1Char('5')) {
            const std::optional<int> whole = ReadWhole(s.left(point));
            if (!whole)
                return std::nullopt;
            s = QString::number(*whole);
        }
    }
    const std::optional<double> x = ReadDecimal(s);
    if (!x)
        return std::nullopt;
    const double dB = *x < -60 ? -60.0 : (*x > 0 ? 0.0 : *x);
    return static_cast<int>(std::trunc(dB * 2));
}
