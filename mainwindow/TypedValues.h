// Reading the values typed into the main window's boxes. A box limits what
// can be typed, but pasted or dropped text reaches the readers too, so each
// reader takes any text.
#pragma once

#include <QString>

#include <optional>

// A limiter value typed into its box: digits, after blanks if any. Any
// number of digits is read; a value above max gives max. Anything else,
// and an empty box, gives nothing.
std::optional<int> ReadLimiterText(const QString& text, int max);

// An attenuation typed into the AGC box, as a position of its up-down in
// half decibels (-120 .. 0). A unit "dB" (any case) may follow; a first
// decimal of 0..4 gives the whole decibel toward zero, 5..9 the half
// decibel toward zero; values beyond -60 .. 0 dB give the nearer end.
// Text that is no such number gives nothing.
std::optional<int> ReadAgcText(const QString& text);
