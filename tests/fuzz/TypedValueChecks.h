#pragma once
// Properties of the readers of typed values for any text, as a paste can
// bring it: used by the fuzz target and replayed over its kept corpus by the
// regular tests.

#include "mainwindow/TypedValues.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzzcheck {

// The bytes as UTF-8 text, and as Latin-1 text, typed into a limiter box
// and into the AGC box: every reading lies in its control's range, and a
// value the window writes reads back as itself.
inline bool TypedValue(const std::uint8_t* data, std::size_t size)
{
    const char* chars = reinterpret_cast<const char*>(data);
    const auto n = static_cast<qsizetype>(size);
    for (const QString& text : {QString::fromUtf8(chars, n), QString::fromLatin1(chars, n)}) {
        if (const auto v = ReadLimiterText(text, 100)) {
            if (*v < 0 || *v > 100 || ReadLimiterText(QString::asprintf("%3d", *v), 100) != v)
                return false;
        }
        if (const auto p = ReadAgcText(text)) {
            if (*p < -120 || *p > 0 || ReadAgcText(QString::number(*p * 0.5)) != p)
                return false;
        }
    }
    return true;
}

}  // namespace fuzzcheck
