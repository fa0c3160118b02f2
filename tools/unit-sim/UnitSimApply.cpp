/*
 * Turns one parameter command's payload into writes on the simulated unit's 1566-byte block at the
 * BlockLayout offsets. BlockEdit reads and writes little-endian 16-bit words in place over the
 * caller's block. UnitSimApplyCommand switches on the command code, checks the payload length and
 * the channel or selector before any write, then stores the decoded values. Output bands, cuts and
 * mix levels follow the block's own HI mode word, so a mode command applied earlier decides where
 * later output bands land.
 */
#include "tools/unit-sim/UnitSimApply.h"

#include "link/LcmdClasses.h"
#include "link/Lunitcontrol.h"

using namespace BlockLayout;

namespace {

// Holds a reference, so every SetWord changes the caller's block in place; words are low byte
// first, e.g. 0x0123 is stored as 0x23 then 0x01. There is no bounds check: offsets must stay
// inside the 1566 bytes.
class BlockEdit {
public:
    explicit BlockEdit(BSTM& block) : b(block) {}

    std::uint16_t Word(std::size_t off) const { return static_cast<std::uint16_t>(b[off] | (b[off + 1] << 8)); }
    void SetWord(std::size_t off, std::uint16_t v)
    {
        b[off] = static_cast<std::uint8_t>(v & 0xFF);
        b[off + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    // Layout A is used only when the HI mode word is exactly 1; any other value, 0 and 2 included,
    // selects the other layout.
    bool LayoutA() const { return Word(HI_MODE) == 1; }

private:
    BSTM& b;
};

// The w-th 16-bit word of the reverb word area, e.g. w = 3 lies 6 bytes past RVB_WORDS;
// EchoWordOffset does the same for the echo words.
constexpr std::size_t RvbWordOffset(int w) { return RVB_WORDS + 2 * static_cast<std::size_t>(w); }
constexpr std::size_t EchoWordOffset(int w) { return ECHO_WORDS + 2 * static_cast<std::size_t>(w); }

} // namespace

bool UnitSimApplyCommand(std::uint8_t code, const BSTM& p, BSTM& block)
{
    // Every offset below assumes the 1566-byte layout, so a block of any other size is refused
    // before anything is written.
    if (block.size() != SIZE)
        return false;
    BlockEdit e(block);
    // word(i) reads p[i] and p[i+1], so each case checks has() for at least two bytes past the
    // last word it reads, e.g. ECHO reads word(8) and checks has(10).
    auto has = [&](std::size_t n) { return p.size() >= n; };
    auto word = [&](std::size_t i) { return static_cast<std::uint16_t>(p[i] | (p[i + 1] << 8)); };
    // One-byte values land in a whole word, as the model stores them.
    auto setByteWord = [&](std::size_t off) {
        if (!has(1))
            return false;
        // p[0] is zero-extended: a payload byte 0x05 makes the word 0x0005 and clears its high
        // byte.
        e.SetWord(off, p[0]);
        return true;
    };

    switch (code) {
    // Payload: channel, band, gain word, frequency word, then two single bytes for +4 and +5 of
    // the band record. A BandOffset of 0 is taken as an unknown channel or band and leaves the
    // block unchanged.
    case CmdCode::PEQ: {
        if (!has(8))
            return false;
        const std::size_t off = LUnitControl::BandOffset(p[0], p[1], e.LayoutA());
        if (off == 0)
            return false;
        e.SetWord(off, word(2));
        e.SetWord(off + 2, word(4));
        block[off + 4] = p[6];
        block[off + 5] = p[7];
        return true;
    }
    case CmdCode::HIGH_PASS:
    case CmdCode::LOW_PASS: {
        if (!has(4))
            return false;
        const int ch = p[0];
        std::size_t off = 0;
        // HIGH_PASS writes the channel's low-cut record and LOW_PASS an output's high-cut band;
        // LOW_PASS on a non-output channel keeps off at 0 and is refused.
        if (code == CmdCode::HIGH_PASS)
            off = LUnitControl::LowCutOffset(ch, e.LayoutA());
        else if (IsOutput(ch))
            off = LUnitControl::BandOffset(ch, OUT_HIGH_CUT_BAND, e.LayoutA());
        if (off == 0)
            return false;
        // Only the frequency and the kind travel; gain and Q stay.
        e.SetWord(off + 2, word(1));
        block[off + 5] = p[3];
        return true;
    }
    case CmdCode::BAL: {
        // Source indexes run 0 to 3, one mix word each; source 2 writes base + OUT_MIX + 4 in the
        // copy the HI mode word selects.
        if (!has(3) || !IsOutput(p[0]) || p[1] > 3)
            return false;
        const std::size_t base = e.LayoutA() ? OutABase(p[0]) : OutBBase(p[0]);
        e.SetWord(base + OUT_MIX + 2 * std::size_t{p[1]}, p[2]);
        return true;
    }
    case CmdCode::COMP:
        // Payload bytes 1 to 8 become the four compressor words, always in the output's A copy,
        // whatever the HI mode.
        if (!has(9) || !IsOutput(p[0]))
            return false;
        for (std::size_t i = 0; i < 4; ++i)
            e.SetWord(OutABase(p[0]) + OUT_COMP + 2 * i, word(1 + 2 * i));
        return true;
    case CmdCode::GAIN:
        if (!has(3) || !IsInput(p[0]))
            return false;
        e.SetWord(InputBase(p[0]) + IN_GAIN, word(1));
        return true;
    case CmdCode::LIMIT: {
        if (!has(2))
            return false;
        const int ch = p[0];
        // Mic A's limiter is the global LIMIT0 word, mic B and music use their input records, and
        // any channel at or above CH_OUT_FIRST writes the reverb area's limiter word.
        if (ch == CH_IN_A)
            e.SetWord(LIMIT0, p[1]);
        else if (ch == CH_IN_B || ch == CH_IN_C)
            e.SetWord(InputBase(ch) + IN_LIMIT, p[1]);
        else if (ch >= CH_OUT_FIRST)
            e.SetWord(RvbWordOffset(RVB_LIMIT), p[1]);
        else
            return false;
        return true;
    }
    case CmdCode::POLARITY: {
        if (!has(2))
            return false;
        const int ch = p[0];
        // Any nonzero byte stores 1, so 0x80 and 0x01 both set the polarity word to 1.
        const std::uint16_t v = p[1] != 0 ? 1 : 0;
        if (IsInput(ch))
            e.SetWord(InputBase(ch) + IN_POLARITY, v);
        else if (IsOutput(ch))
            e.SetWord(OutABase(ch) + OUT_POLARITY, v);
        else if (ch == CH_RVB_EQ)
            e.SetWord(RvbWordOffset(RVB_POLARITY), v);
        else
            return false;
        return true;
    }
    case CmdCode::MUTE: {
        if (!has(2))
            return false;
        // A negative bit means the channel has no mute bit. Only that channel's bit changes in the
        // shared word, e.g. bit 3 on turns 0x0001 into 0x0009.
        const int bit = MuteBit(p[0]);
        if (bit < 0)
            return false;
        std::uint16_t w = e.Word(MUTE);
        if (p[1] != 0)
            w = static_cast<std::uint16_t>(w | (1u << bit));
        else
            w = static_cast<std::uint16_t>(w & ~(1u << bit));
        e.SetWord(MUTE, w);
        return true;
    }
    case CmdCode::AUTO_MUTE:
        if (!has(2) || !IsInput(p[0]))
            return false;
        e.SetWord(InputBase(p[0]) + IN_GATE, p[1]);
        return true;
    case CmdCode::MIC_EXCITER:
        if (!has(2) || !IsMic(p[0]))
            return false;
        e.SetWord(InputBase(p[0]) + IN_EXCITER, p[1]);
        return true;
    case CmdCode::BBE:
        return setByteWord(InputBase(CH_IN_C) + IN_EXCITER);
    case CmdCode::BBE_XOVER: {
        // Payload: channel, signed gain byte, frequency word in bytes 2 and 3, kind in byte 4.
        if (!has(5) || !IsInput(p[0]))
            return false;
        // Kinds: 2 exciter low, 3 exciter high, 4 enhancer low, 1 enhancer high.
        bool high;
        switch (p[4]) {
        case 1: case 3: high = true; break;
        case 2: case 4: high = false; break;
        default: return false;
        }
        // Sign extension stores a gain byte 0xFE as -2, i.e. 0xFFFE, not 0x00FE.
        const std::size_t base = InputBase(p[0]);
        // The gain byte is signed.
        e.SetWord(base + (high ? IN_HIGH_GAIN : IN_LOW_GAIN),
                  static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(p[1]))));
        e.SetWord(base + (high ? IN_HIGH_FREQ : IN_LOW_FREQ), word(2));
        return true;
    }
    case CmdCode::FBT:
        if (!has(2) || !IsInput(p[0]))
            return false;
        e.SetWord(InputBase(p[0]) + IN_FBT, p[1]);
        return true;
    case CmdCode::KEYSHIFT:
        return setByteWord(InputBase(CH_IN_C) + IN_KEYSHIFT);
    case CmdCode::IN_SEL:
        return setByteWord(InputBase(CH_IN_C) + IN_INSEL);
    case CmdCode::PRE_GAIN:
        // Only selectors 0 and 1 exist; they pick the music input's two pre-gain words.
        if (!has(2) || p[0] > 1)
            return false;
        e.SetWord(InputBase(CH_IN_C) + (p[0] == 0 ? IN_PREGAIN0 : IN_PREGAIN1), p[1]);
        return true;
    case CmdCode::DELAY: {
        if (!has(3))
            return false;
        // DelayOffset maps the payload's first byte to a delay word; 0 means that byte has none.
        const std::size_t off = DelayOffset(p[0]);
        if (off == 0)
            return false;
        e.SetWord(off, word(1));
        return true;
    }
    case CmdCode::AGC:
        // The AGC word exists in output 5's A copy only.
        return setByteWord(OutABase(5) + OUT_AGC);
    case CmdCode::VOL_PERCENT:
        if (!has(2))
            return false;
        // Selector 0 writes the global VOL_PERCENT0 word; any other value writes the reverb's
        // volume word, so no selector is refused.
        e.SetWord(p[0] == 0 ? VOL_PERCENT0 : RvbWordOffset(RVB_VOL_PERCENT), p[1]);
        return true;
    case CmdCode::ECHO: {
        if (!has(10))
            return false;
        // No channel byte: five words from payload bytes 0 to 9, in this order.
        const int words[] = {ECHO_PREDELAY, ECHO_DELAY, ECHO_REPEAT, ECHO_GAIN, ECHO_DOUBLE};
        for (std::size_t i = 0; i < 5; ++i)
            e.SetWord(EchoWordOffset(words[i]), word(2 * i));
        return true;
    }
    case CmdCode::ECHO2: {
        if (!has(6))
            return false;
        // The third word is the same echo stereo word that ECHO_STEREO sets from a single byte.
        const int words[] = {ECHO_DELAY2, ECHO_REPEAT2, ECHO_STEREO};
        for (std::size_t i = 0; i < 3; ++i)
            e.SetWord(EchoWordOffset(words[i]), word(2 * i));
        return true;
    }
    case CmdCode::ECHO_TYPE:
        return setByteWord(EchoWordOffset(ECHO_TYPE));
    case CmdCode::ECHO_STEREO:
        return setByteWord(EchoWordOffset(ECHO_STEREO));
    case CmdCode::RVB:
        return setByteWord(RvbWordOffset(RVB_LEVEL));
    case CmdCode::RVB_TIME:
        return setByteWord(RvbWordOffset(RVB_TIME));
    case CmdCode::RVB_PREDLY:
        return setByteWord(RvbWordOffset(RVB_PREDELAY));
    case CmdCode::RVB_STEREO:
        return setByteWord(RvbWordOffset(RVB_STEREO));
    case CmdCode::RVB_EXCITER:
        return setByteWord(RvbWordOffset(RVB_EXCITER));
    case CmdCode::RVB_REFLECT:
        return setByteWord(RvbWordOffset(RVB_REFLECT));
    case CmdCode::HI_MODE:
        return setByteWord(HI_MODE);
    case CmdCode::MIC_EQ_BYPASS:
        return setByteWord(MIC_EQ_BYPASS);
    case CmdCode::MIC_A:
        return setByteWord(MIC_A);
    case CmdCode::WORK_STATUS:
        return setByteWord(WORK_STATUS);
    default:
        // Codes that are not parameter commands leave the block untouched.
        return false;
    }
}
