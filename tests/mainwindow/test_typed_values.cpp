/*
 * Checks the two readers of typed control values against tables of texts and the values they
 * should give, then replays the inputs a fuzz target kept through the shared typed-value checks.
 * ReadLimiterText is given an upper bound of 100 here, while ReadAgcText returns a position in
 * half decibels.
 */
#include "mainwindow/TypedValues.h"

#include "fuzz/FuzzReplay.h"
#include "fuzz/TypedValueChecks.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Per the table, leading spaces are accepted, but a trailing space, a tab, a sign, an exponent or
// a hex prefix is not. A value over the bound reads as the bound, so "150" gives 100, and so does
// a digit run too long for an int.
TEST(TypedValues, LimiterText)
{
    const struct {
        QString text;
        std::optional<int> value;
    } cases[] = {
        {"5", 5},     {"  5", 5},   {"100", 100}, {"007", 7},     {"150", 100}, {"0", 0},
        {"000000000000000000000000000000042", 42},  {"99999999999999999999999", 100},
        {"", std::nullopt},         {"   ", std::nullopt},        {"5 ", std::nullopt},
        {"-5", std::nullopt},       {"+5", std::nullopt},         {"5-", std::nullopt},
        {"1e2", std::nullopt},      {"0x10", std::nullopt},       {"\xd9\xa5", std::nullopt},  // Arabic-Indic five
        {"\t5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadLimiterText(c.text, 100), c.value) << c.text.toStdString();
}

// The up-down position (half decibels) a typed AGC text gives, or none.
TEST(TypedValues, AgcText)
{
    // Example: "-12.7" goes toward zero to -12.5, which is position -25, while "-12.3" gives -12,
    // position -24. "-70" is bounded to -60, position -120, and "5" is bounded to 0.
    const struct {
        const char* text;
        std::optional<int> position;
    } cases[] = {
        // Accepted: whole and half decibels toward zero, bounded to -60 .. 0.
        {"-70", -120}, {"5", 0},        {"-12.7", -25}, {"-12.3", -24}, {"-12.5", -25}, {"-2.57", -5},
        {"-0.3", 0},   {".5", 0},       {"-.7", -1},    {"-60", -120},  {"-60.5", -120}, {"-59.9", -119},
        {"0", 0},      {"-0", 0},       {"-0.5", -1},   {"-20dB", -40}, {"-20db", -40}, {"-20DB", -40},
        {"-20Db", -40}, {"-1", -2},     {"-12.78", -25}, {"-0012.3", -24},
        {"-99999999999999999999", -120}, {"-99999999999999999999.2", -120},
        // Rejected.
        {"  +0.0dB", std::nullopt}, {"-12.", std::nullopt}, {"1.2.3", std::nullopt}, {"--5", std::nullopt},
        {"abc", std::nullopt},      {".", std::nullopt},     {"-", std::nullopt},     {"", std::nullopt},
        {"5-", std::nullopt},       {"1-2", std::nullopt},   {".3", std::nullopt},    {"-.3", std::nullopt},
        {"3.-", std::nullopt},      {"+5", std::nullopt},    {"dB", std::nullopt},    {"1e1", std::nullopt},
        {"-1,5", std::nullopt},     {" -5", std::nullopt},   {"dB5", std::nullopt},   {"5.-7", std::nullopt},
    };
    // The cases are UTF-8 bytes, turned into a QString before reading.
    for (const auto& c : cases)
        EXPECT_EQ(ReadAgcText(QString::fromUtf8(c.text)), c.position) << c.text;
}

// The texts the fuzz target kept, through the same checks.
TEST(TypedValues, KeptFuzzInputs)
{
    fuzzreplay::Replay("typed_value", fuzzcheck::TypedValue);
}

}  // namespace
