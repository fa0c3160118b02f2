#pragma once
// One band record: an equaliser band, a low cut or a high cut.

#include <cstdint>

// In the parameter block and the image a record takes 6 bytes: gain index
// (2 bytes, low first), frequency index (2 bytes, low first), Q index, type.
// Gain index 120 is 0 dB with 0.1 dB per step; frequency index 170 is 1 kHz
// on a 1/30-octave grid; Q index 0..100 (see link/Conversions.h).
// Type: equaliser bands 0 Peak, 1 Low Shelf, 2 High Shelf, 3 Low Cut,
// 4 High Cut; low-cut and high-cut records hold the cut-filter kind 0..10
// (0 = bypass).
struct LBandParam {
    std::uint16_t gain = 0;
    std::uint16_t freq = 0;
    std::uint8_t q = 0;
    std::uint8_t type = 0;

    friend bool operator==(const LBandParam&, const LBandParam&) = default;
};

inline constexpr int BAND_RECORD_SIZE = 6;

// Band types of equaliser bands.
enum PeqType : std::uint8_t { PEQ_PEAK = 0, PEQ_LOW_SHELF, PEQ_HIGH_SHELF, PEQ_LOW_CUT, PEQ_HIGH_CUT };
