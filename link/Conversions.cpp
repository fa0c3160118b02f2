/*
 * Converts between physical values and the unit's index scales with logarithms and fixed rounding
 * rules, and between Qt strings and GBK bytes through iconv. The frequency, gain and Q conversions
 * are independent pure functions. On the GBK side, a small iconv wrapper and ForEachGbkChar
 * convert one character at a time, so UnicodeToAnsi and UnicodeToAnsiCut differ only in when their
 * sink stops, and PresetNameBytes builds on the cut. AnsiToUnicode walks the bytes the other way
 * and converts each two-byte character on its own.
 */
#include "link/Conversions.h"

#include "link/Constants.h"

#include <QList>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

// Has 101 entries, one per Q index, rising from 0.4 to 128; QTableFloat below holds the same
// values entry for entry.
const std::array<double, QTableSize> QTable = {
    0.4,  0.42, 0.45, 0.47, 0.5,  0.53, 0.56, 0.59, 0.63, 0.67,  //
    0.71, 0.75, 0.79, 0.84, 0.89, 0.94, 1,    1.06, 1.12, 1.19,  //
    1.26, 1.3,  1.4,  1.5,  1.6,  1.7,  1.8,  1.9,  2,    2.1,   //
    2.2,  2.4,  2.5,  2.7,  2.8,  3,    3.2,  3.4,  3.6,  3.8,   //
    4,    4.2,  4.5,  4.8,  5,    5.3,  5.7,  6,    6.3,  6.7,   //
    7.1,  7.6,  8,    8.5,  9,    9.5,  10.1, 10.7, 11.3, 12,    //
    12.7, 13.5, 14,   15,   16,   17,   18,   19,   20,   21,    //
    23,   24,   25,   27,   29,   30,   32,   34,   36,   38,    //
    40,   43,   45,   48,   51,   54,   57,   60,   64,   68,    //
    72,   76,   81,   85,   91,   96,   102,  108,  114,  121,   //
    128,
};

const std::array<float, QTableSize> QTableFloat = {
    0.4f,  0.42f, 0.45f, 0.47f, 0.5f,  0.53f, 0.56f, 0.59f, 0.63f, 0.67f,  //
    0.71f, 0.75f, 0.79f, 0.84f, 0.89f, 0.94f, 1.0f,  1.06f, 1.12f, 1.19f,  //
    1.26f, 1.3f,  1.4f,  1.5f,  1.6f,  1.7f,  1.8f,  1.9f,  2.0f,  2.1f,   //
    2.2f,  2.4f,  2.5f,  2.7f,  2.8f,  3.0f,  3.2f,  3.4f,  3.6f,  3.8f,   //
    4.0f,  4.2f,  4.5f,  4.8f,  5.0f,  5.3f,  5.7f,  6.0f,  6.3f,  6.7f,   //
    7.1f,  7.6f,  8.0f,  8.5f,  9.0f,  9.5f,  10.1f, 10.7f, 11.3f, 12.0f,  //
    12.7f, 13.5f, 14.0f, 15.0f, 16.0f, 17.0f, 18.0f, 19.0f, 20.0f, 21.0f,  //
    23.0f, 24.0f, 25.0f, 27.0f, 29.0f, 30.0f, 32.0f, 34.0f, 36.0f, 38.0f,  //
    40.0f, 43.0f, 45.0f, 48.0f, 51.0f, 54.0f, 57.0f, 60.0f, 64.0f, 68.0f,  //
    72.0f, 76.0f, 81.0f, 85.0f, 91.0f, 96.0f, 102.0f, 108.0f, 114.0f, 121.0f,  //
    128.0f,
};

float IndexToFrequency(int index)
{
    // Index 188 gives about 1000 * 2^(18/30), roughly 1516 Hz; indices outside 0..300 are computed
    // the same way.
    return static_cast<float>(1000.0 * std::pow(FreqIndexStep, index - FreqIndex1kHz));
}

int FrequencyToIndex(double hz)
{
    if (std::isnan(hz) || hz <= 0.0)
        return FreqIndexMin;
    if (std::isinf(hz))
        return FreqIndexMax;
    // Finite positive doubles keep v within a few tens of thousands.
    const double v = std::log(hz * 0.001) / std::log(FreqIndexStep) + FreqIndex1kHz;
    // The value is truncated, then raised only for a fraction above 0.5. For example, 1500 Hz
    // gives v of about 187.55, which truncates to 187 and is raised to 188. For a negative v the
    // fraction is zero or negative, so it is never raised.
    int i = static_cast<int>(v);
    if (v - i > 0.5)
        ++i;
    return i;
}

int FreqToIndex(double value, int inKHz)
{
    if (inKHz != 0)
        value *= 1000.0;
    if (std::isnan(value) || value <= 0.0)
        return FreqIndexMin;
    if (std::isinf(value))
        return FreqIndexMax;
    // Both logarithms are rounded to float before dividing, so a result near a half can land
    // differently from FrequencyToIndex. For example, 2 kHz gives a quotient of about 30 and index
    // 200, whether the float quotient falls just below or just above.
    const float a = static_cast<float>(std::log(0.001 * value));
    const float b = static_cast<float>(std::log(FreqIndexStep));
    const float v = static_cast<float>(static_cast<double>(a) / b + FreqIndex1kHz);
    // The negated comparison returns 300 for anything from 300 up, before any cast to int.
    if (!(v < static_cast<float>(FreqIndexMax)))
        return FreqIndexMax;
    if (v < 0.0f)
        return FreqIndexMin;
    int i = static_cast<int>(v);
    if (v - static_cast<float>(i) > 0.5f)
        ++i;
    return std::clamp(i, FreqIndexMin, FreqIndexMax);
}

int GainToIndex(double db)
{
    if (std::isnan(db))
        return GainIndexZero;
    if (std::isinf(db))
        return db > 0 ? 2 * GainIndexZero : 0;
    // Keeps the truncation well inside int for absurd finite inputs.
    const double tenths = std::clamp(db * 10.0, -1.0e6, 1.0e6);
    // For example, -2.37 dB gives -23.7 tenths, which truncates to -23 and index 97; inputs beyond
    // 100000 dB either way give the same ends.
    return static_cast<int>(tenths) + GainIndexZero;
}

double IndexToGain(int index)
{
    // There is no clamping; index 97 gives about -2.3 dB, subject to the binary rounding of 0.1.
    return (index - GainIndexZero) * 0.1;
}

int QToIndex(double q)
{
    // NaN is treated as the lowest Q, which ends at index 0.
    if (std::isnan(q))
        q = QTable.front();
    q = std::clamp(q, QTable.front(), QTable.back());
    // For example, q = 1 gives k of about 83.8. The printed first decimal 8 raises it to 84.8,
    // which truncates to 84, so the index is 100 - 84 = 16, the QTable entry for 1.
    double k = std::log(128.0 / q) / std::log(1.0596);

    // The raise is decided on the printed text, not on the stored value:
    // the largest double below 4.5 prints as 4.5 and is raised.
    char text[64];
    // A 64-byte buffer holds any 15-digit general-form text, so res.ptr marks its end.
    const auto res = std::to_chars(text, text + sizeof text, k, std::chars_format::general, 15);
    const std::string_view printed(text, static_cast<std::size_t>(res.ptr - text));
    // A value so close to 0 that it prints with an exponent has the first
    // decimal 0 in plain notation, so it is never raised.
    if (printed.find_first_of("eE") == std::string_view::npos) {
        const auto dot = printed.find('.');
        if (dot != std::string_view::npos && dot + 1 < printed.size() && printed[dot + 1] >= '5'
            && printed[dot + 1] <= '9')
            k += 1.0;
    }
    // The clamp only matters at the ends: q = 128 gives k = 0, which prints without a dot and so
    // gives index 100.
    return std::clamp(QIndexMax - static_cast<int>(k), QIndexMin, QIndexMax);
}

double IndexToQ(std::uint8_t index)
{
    // Index 100 gives exactly 128; lower indices divide by growing powers.
    const double q = 128.0 / std::pow(1.0594, QIndexMax - static_cast<int>(index));
    char text[64];
    // Printing with two decimals and parsing back yields the double nearest the two-decimal text;
    // if parsing fails, back keeps the unrounded q.
    const auto res = std::to_chars(text, text + sizeof text, q, std::chars_format::fixed, 2);
    double back = q;
    std::from_chars(text, res.ptr, back);
    return back;
}

// --- GBK text --------------------------------------------------------------

namespace {

// Owns one iconv descriptor and closes it once, which is why copying is deleted. A failed
// iconv_open leaves the (iconv_t)-1 sentinel that ok() tests.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
    // Converts one whole input; false when any of it could not be converted.
    bool Convert(const char* in, std::size_t inSize, std::string& out)
    {
        // Resets the conversion state so nothing from an earlier, failed call carries over.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Sixteen bytes give room for one character's output; longer output makes iconv fail, and
        // the call returns false.
        char buf[16];
        char* src = const_cast<char*>(in);
        std::size_t left = inSize;
        char* dst = buf;
        std::size_t room = sizeof buf;
        if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1))
            return false;
        // The flush call writes any closing shift sequence into the remaining room.
        if (iconv(cd, nullptr, nullptr, &dst, &room) == static_cast<std::size_t>(-1))
            return false;
        out.assign(buf, static_cast<std::size_t>(dst - buf));
        return true;
    }
    iconv_t handle() const { return cd; }

private:
    iconv_t cd;
};

// GBK bytes of each character of the text, in order.
template <typename Sink>
void ForEachGbkChar(const QString& text, Sink&& sink)
{
    // One descriptor serves the whole text; when it cannot be opened, every non-ASCII character
    // becomes '?'.
    Iconv cv("GBK", "UTF-8");
    const auto codes = text.toUcs4();
    for (char32_t code : codes) {
        std::string out;
        if (code < 0x80) {
            out.assign(1, static_cast<char>(code));
        } else {
            // Each code point is converted alone, so a failure affects only that character.
            const QByteArray utf8 = QString::fromUcs4(&code, 1).toUtf8();
            if (!cv.ok() || !cv.Convert(utf8.constData(), static_cast<std::size_t>(utf8.size()), out)
                || out.empty())
                out = "?";
        }
        // A false return from the sink ends the walk; nothing after that character is looked at.
        if (!sink(out))
            return;
    }
}

}  // namespace

std::string UnicodeToAnsi(const QString& text)
{
    std::string result;
    ForEachGbkChar(text, [&](const std::string& ch) {
        result += ch;
        return true;
    });
    return result;
}

std::string UnicodeToAnsiCut(const QString& text, std::size_t maxBytes)
{
    std::string result;
    ForEachGbkChar(text, [&](const std::string& ch) {
        // Stops at the first character that does not fit, even if shorter ones follow. For
        // example, with maxBytes 3, "ab" plus a two-byte character would need 4 bytes, so the
        // result is "ab".
        if (result.size() + ch.size() > maxBytes)
            return false;
        result += ch;
        return true;
    });
    return result;
}

std::array<std::uint8_t, PresetNameLength> PresetNameBytes(const QString& name)
{
    std::array<std::uint8_t, PresetNameLength> out;
    // Blanks are filled first, then the cut text is copied over the start: "Hi" gives H, i and
    // five blanks. The cut never exceeds 7 bytes, so the copy stays inside the array.
    out.fill(' ');
    const std::string cut = UnicodeToAnsiCut(name, PresetNameLength);
    std::memcpy(out.data(), cut.data(), cut.size());
    return out;
}

QString AnsiToUnicode(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr)
        return {};
    // memchr looks only within size, so a buffer without a NUL is read to its end.
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    if (nul != nullptr)
        size = static_cast<std::size_t>(nul - data);

    QString result;
    Iconv cv("UTF-8", "GBK");
    std::size_t pos = 0;
    while (pos < size) {
        const std::uint8_t b = data[pos];
        if (b < 0x80) {
            result += QChar(b);
            ++pos;
            continue;
        }
        // GBK characters above ASCII are two bytes with a lead of 0x81..0xFE.
        std::string out;
        // Each of these cases gives U+FFFD for the lead byte alone: a lead at the very end, 0x80,
        // 0xFF, or a pair iconv rejects. The next byte is then decoded afresh, as ASCII if it is
        // below 0x80.
        if (cv.ok() && pos + 1 < size && b >= 0x81 && b <= 0xFE
            && cv.Convert(reinterpret_cast<const char*>(data + pos), 2, out) && !out.empty()) {
            result += QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
            pos += 2;
        } else {
            result += QChar(QChar::ReplacementCharacter);
            ++pos;
        }
    }
    return result;
}
