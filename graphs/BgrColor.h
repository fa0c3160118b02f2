#pragma once
// Colours travel through the program as 32-bit values 0x00BBGGRR (red in
// the low byte), as the unit's original tools stored them; this is the one
// place that turns such a value into a QColor and back.

#include <QColor>
#include <cstdint>

using BgrColor = std::uint32_t;

inline QColor QColorFromBgr(BgrColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline BgrColor BgrFromQColor(const QColor& c)
{
    return BgrColor(c.red()) | (BgrColor(c.green()) << 8) | (BgrColor(c.blue()) << 16);
}
