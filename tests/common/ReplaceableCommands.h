// Every command the editor hands to a link replaceable (append 0), built by
// its own command class: from the model's setters, the main window (echo,
// keep-alive, parameter read, level request) and the dialogs (exciter and
// enhancer bands, echo feedback filters, early reflections, the read after
// an unlock). The send queue lets a later one take the place of an earlier
// one only when both set the same thing; the arguments that name that thing
// are the targets, everything else is a value.
#pragma once

#include "link/LcmdClasses.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>

struct ReplaceableCommand {
    using Targets = std::array<int, 3>;
    const char* name;
    // How many of the targets the command takes (the first ones).
    int targets;
    // The command to `unit`: each target is 0 or 1 (another thing of the
    // same kind), `value` 0 or 1 changes every other argument, bytes of
    // 16-bit values both.
    std::function<LCmd(std::uint8_t unit, const Targets& target, int value)> make;

    std::uint8_t Code() const { return make(1, {}, 0).GetCode(); }
};

namespace replaceable {

inline std::uint8_t B(int v) { return static_cast<std::uint8_t>(v); }
inline std::uint16_t W(int base, int value) { return static_cast<std::uint16_t>(base + 0x0101 * value); }

inline const ReplaceableCommand kCommands[] = {
    {"compressor: output", 1,
     [](std::uint8_t u, const auto& t, int v) {
         return CM_MCS_COMP(u, B(3 + t[0]), {W(1, v), W(2, v), W(3, v), W(4, v)});
     }},
    {"high cut: output", 1,
     [](std::uint8_t u, const auto& t, int v) { return CM_MCS_LOW_PASS(u, B(5 + t[0]), W(100, v), B(3 + v)); }},
    {"low cut: channel", 1,
     [](std::uint8_t u, const auto& t, int v) { return CM_MCS_HIGH_PASS(u, B(1 + t[0]), W(40, v), B(2 + v)); }},
    {"band: channel and band", 2,
     [](std::uint8_t u, const auto& t, int v) {
         return CM_MCS_PEQ(u, B(t[0]), B(3 + t[1]), LBandParam{W(120, v), W(170, v), B(40 + v), B(v)});
     }},
    {"gain: input", 1, [](std::uint8_t u, const auto& t, int v) { return CM_MCS_GAIN(u, B(2 - t[0]), W(61, v)); }},
    {"mute: channel", 1, [](std::uint8_t u, const auto& t, int v) { return CM_MCS_MUTE(u, B(4 + t[0]), B(1 - v)); }},
    {"polarity: channel", 1,
     [](std::uint8_t u, const auto& t, int v) { return CM_MCS_POLARITY(u, B(8 - t[0]), B(v)); }},
    {"limiter: channel", 1,
     [](std::uint8_t u, const auto& t, int v) { return CM_MCS_LIMIT(u, B(7 + t[0]), B(90 + v)); }},
    {"delay: id", 1, [](std::uint8_t u, const auto& t, int v) { return CM_MCS_DELAY(u, B(11 + t[0]), W(300, v)); }},
    {"mix: output and source", 2,
     [](std::uint8_t u, const auto& t, int v) { return CM_MCS_BAL(u, B(6 - t[0]), B(3 - t[1]), B(45 + v)); }},
    {"noise gate: input", 1,
     [](std::uint8_t u, const auto& t, int v) { return CM_MCS_AUTO_MUTE(u, B(2 - t[0]), B(7 + v)); }},
    {"feedback suppression: input", 1,
     [](std::uint8_t u, const auto& t, int v) { return CM_MCS_FBT(u, B(t[0]), B(2 + v)); }},
    {"exciter switch: microphone", 1,
     [](std::uint8_t u, const auto& t, int v) { return CM_MCS_MIC_EXCITER(u, B(1 - t[0]), B(v)); }},
    {"volume percent: selector", 1,
     [](std::uint8_t u, const auto& t, int v) { return CM_MCS_VOL_PERCENT(u, B(7 - t[0]), B(66 + v)); }},
    {"pre-gain: selector", 1,
     [](std::uint8_t u, const auto& t, int v) { return CM_MCS_PRE_GAIN(u, B(1 - t[0]), B(70 + v)); }},
    // The low and the high band of one microphone differ only in the kind.
    {"exciter band: channel and the low/high kind", 2,
     [](std::uint8_t u, const auto& t, int v) {
         return CM_MCS_BBE_XOVER(u, B(t[0]), B(5 + v), W(60, v), B(2 + t[1]));
     }},
    {"echo feedback filter: band and filter kind", 2,
     [](std::uint8_t u, const auto& t, int v) {
         return CM_MCS_ECHO_FB_EQ(u, B(1 + t[0]), B(t[1]), W(30, v), B(3 + v));
     }},
    // Every byte of the address counts.
    {"signal processor write: address", 3,
     [](std::uint8_t u, const auto& t, int v) {
         return CM_MCS_DSP_THOUSAND(u, 0x0B25E3u ^ std::uint32_t(t[0] | t[1] << 8 | t[2] << 16), W(800, v));
     }},
    {"echo words", 0,
     [](std::uint8_t u, const auto&, int v) {
         EchoWords words{};
         for (std::size_t i = 0; i < words.size(); ++i)
             words[i] = W(int(i) + 1, v);
         return CM_MCS_ECHO(u, words);
     }},
    {"second echo words", 0,
     [](std::uint8_t u, const auto&, int v) {
         EchoWords words{};
         for (std::size_t i = 0; i < words.size(); ++i)
             words[i] = W(int(i) + 1, v);
         return CM_MCS_ECHO2(u, words);
     }},
    {"reverb level", 0, [](std::uint8_t u, const auto&, int v) { return CM_MCS_RVB(u, B(24 + v)); }},
    {"gain control", 0, [](std::uint8_t u, const auto&, int v) { return CM_MCS_AGC(u, B(1 - v)); }},
    {"key shift", 0, [](std::uint8_t u, const auto&, int v) { return CM_MCS_KEYSHIFT(u, B(9 + v)); }},
    {"input select", 0, [](std::uint8_t u, const auto&, int v) { return CM_MCS_IN_SEL(u, B(1 - v)); }},
    {"reverb pre-delay", 0, [](std::uint8_t u, const auto&, int v) { return CM_MCS_RVB_PREDLY(u, B(21 + v)); }},
    {"reverb time", 0, [](std::uint8_t u, const auto&, int v) { return CM_MCS_RVB_TIME(u, B(150 + v)); }},
    {"reverb stereo", 0, [](std::uint8_t u, const auto&, int v) { return CM_MCS_RVB_STEREO(u, B(1 + v)); }},
    {"reverb exciter", 0, [](std::uint8_t u, const auto&, int v) { return CM_MCS_RVB_EXCITER(u, B(22 + v)); }},
    {"reverb reflection", 0, [](std::uint8_t u, const auto&, int v) { return CM_MCS_RVB_REFLECT(u, B(23 + v)); }},
    {"work mode", 0, [](std::uint8_t u, const auto&, int v) { return CM_MCS_CMD(u, CmdCode::HI_MODE, B(2 + v)); }},
    {"microphone equaliser bypass", 0,
     [](std::uint8_t u, const auto&, int v) { return CM_MCS_CMD(u, CmdCode::MIC_EQ_BYPASS, B(1 - v)); }},
    {"keep-alive", 0, [](std::uint8_t u, const auto&, int) { return LCmd(u, CmdCode::PING); }},
    {"parameter read", 0, [](std::uint8_t u, const auto&, int) { return CM_MCS_CMD(u, CmdCode::PARAM_READ); }},
    {"level request", 0, [](std::uint8_t u, const auto&, int) { return CM_MCS_CMD(u, CmdCode::LEVEL); }},
};

// The row of a code, or nullptr.
inline const ReplaceableCommand* Find(std::uint8_t code)
{
    const auto* row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                   [code](const ReplaceableCommand& r) { return r.Code() == code; });
    return row == std::end(kCommands) ? nullptr : row;
}

}  // namespace replaceable
