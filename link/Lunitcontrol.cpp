/*
 * Keeps the editor's model of the unit's parameter block and moves it between screen, unit and
 * files. Each setter stores its value into the block at the field's offset (16-bit, low byte
 * first), then sends the matching command through SendSetter and the registered MainServices;
 * getters read the same offsets. Outputs have two band layouts, A and B, chosen by IsLayoutA. Band
 * bypass lives in separate flag arrays, which ToImage and the PEQ senders apply as flat bands.
 * FromImage loads a whole image by sending one command per carried value, and StoreChunk assembles
 * chunked read-backs shared by the block and the slot records. The default block and the effect
 * templates are built once from tables.
 */
#include "link/Lunitcontrol.h"

#include "link/Conversions.h"
#include "link/FileWrite.h"
#include "link/MainServices.h"
#include "link/UnitFiles.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace BlockLayout;

namespace {

// Keeps the low 8 bits; e.g. 0x1234 gives 0x34. Every command argument in this file passes through
// it.
constexpr std::uint8_t U8(unsigned value)
{
    return static_cast<std::uint8_t>(value & 0xFFu);
}

// Writes little-endian words and band records into a raw buffer at byte offsets; it holds only the
// pointer and checks no bounds, so every offset must lie inside the buffer.
class BlockWriter {
public:
    explicit BlockWriter(std::uint8_t* data) : data(data) {}
    void Word(std::size_t off, std::uint16_t v)
    {
        data[off] = U8(v);
        data[off + 1] = U8(v >> 8);
    }
    // A band record: gain word, frequency word, Q byte, type byte, six bytes from off.
    void Band(std::size_t off, std::uint16_t gain, std::uint16_t freq, std::uint8_t q, std::uint8_t type)
    {
        Word(off, gain);
        Word(off + 2, freq);
        data[off + 4] = q;
        data[off + 5] = type;
    }
    // Consecutive bands from `first` with gain 120 and the given Q and type.
    template <std::size_t N>
    void Peaks(std::size_t base, const std::array<std::uint16_t, N>& freqs, std::uint8_t q)
    {
        for (std::size_t i = 0; i < N; ++i)
            Band(base + BAND_RECORD_SIZE * i, GainIndexZero, freqs[i], q, PEQ_PEAK);
    }
    template <std::size_t N>
    void Words(std::size_t off, const std::array<std::uint16_t, N>& words)
    {
        for (std::size_t i = 0; i < N; ++i)
            Word(off + 2 * i, words[i]);
    }

private:
    std::uint8_t* data;
};

// Byte offset of a band record within a channel's band list: band times BAND_RECORD_SIZE.
constexpr std::size_t Rec(int band)
{
    return BAND_RECORD_SIZE * static_cast<std::size_t>(band);
}

// Builds the factory set: name, each input's EQ and gate words, every output's EQ and mix in both
// layouts, layout A's compressor words, the echo and reverb sections and the mute words.
// Everything else stays zero from the value-initialised block.
ParamBlock MakeDefaultBlock()
{
    ParamBlock b{};
    BlockWriter w(b.data());
    std::memcpy(&b[NAME], "KTV1   ", NAME_LEN);

    // Both microphone inputs get the same 20 peak bands at Q 40, an empty band 20 and a low cut
    // whose gain and Q are 0.
    for (int c : {CH_IN_A, CH_IN_B}) {
        const std::size_t base = InputBase(c);
        w.Peaks(base, std::array<std::uint16_t, 20>{18, 26, 48, 61, 70, 85, 100, 118, 130, 140, 155, 170,
                                                    185, 200, 218, 230, 248, 260, 270, 282},
                40);
        w.Band(base + Rec(20), GainIndexZero, 0, 0, 0);
        w.Band(base + Rec(MIC_LOW_CUT_BAND), 0, 36, 0, 3);
        w.Words(base + IN_GATE, std::array<std::uint16_t, 10>{0, 3, 88, 1, 252, 1, 80, 100, 0, 1});
    }
    {
        const std::size_t base = InputBase(CH_IN_C);
        // The music input has 10 peak bands at Q 22, and 14 words from IN_GATE where the
        // microphones have 10.
        w.Peaks(base, std::array<std::uint16_t, 10>{20, 50, 80, 110, 140, 170, 206, 236, 266, 288}, 22);
        w.Band(base + Rec(10), GainIndexZero, 0, 0, 0);
        w.Words(base + IN_GATE,
                std::array<std::uint16_t, 14>{0, 10, 57, 14, 242, 0, 0, 100, 0, 0, 5, 0, 100, 100});
    }
    for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST; ++ch) {
        // Layouts A and B of an output get identical EQ and mix. Channels 3 and 5 have their own
        // band sets, and channel 5 also gets low and high cut records.
        for (std::size_t base : {OutABase(ch), OutBBase(ch)}) {
            if (ch == 3) {
                w.Peaks(base, std::array<std::uint16_t, 9>{11, 48, 88, 130, 170, 200, 230, 260, 290}, 25);
                w.Band(base + Rec(9), GainIndexZero, 0, 0, 0);
            } else if (ch == 5) {
                w.Peaks(base, std::array<std::uint16_t, 5>{12, 24, 37, 49, 61}, 40);
                w.Band(base + Rec(5), GainIndexZero, 0, 0, 0);
                w.Band(base + Rec(OUT_LOW_CUT_BAND), 0, 0, 0, 10);
                w.Band(base + Rec(OUT_HIGH_CUT_BAND), 0, 71, 0, 10);
            } else {
                w.Peaks(base, std::array<std::uint16_t, 6>{19, 71, 118, 170, 230, 290}, 25);
                w.Band(base + Rec(6), GainIndexZero, 0, 0, 0);
            }
            // Output 5 mixes only source 1 at 90; the others mix all four sources at 90.
            if (ch == 5)
                w.Words(base + OUT_MIX, std::array<std::uint16_t, 4>{0, 90, 0, 0});
            else
                w.Words(base + OUT_MIX, std::array<std::uint16_t, 4>{90, 90, 90, 90});
        }
        // Compressor words go to layout A alone; GetComp and SetComp read and write only there.
        w.Words(OutABase(ch) + OUT_COMP, std::array<std::uint16_t, 5>{7, 49, 499, 220, 90});
    }
    w.Peaks(ECHO_EQ, std::array<std::uint16_t, 5>{44, 80, 140, 200, 269}, 0);
    w.Band(ECHO_EQ + Rec(5), GainIndexZero, 0, 0, 0);
    w.Words(ECHO_WORDS, std::array<std::uint16_t, 9>{10, 200, 189, 60, 56, 80, 20, 0, 0});
    w.Band(RVB_EQ, GainIndexZero, 88, 10, PEQ_LOW_CUT);
    w.Peaks(RVB_EQ + Rec(1), std::array<std::uint16_t, 3>{140, 200, 269}, 0);
    w.Band(RVB_EQ + Rec(4), GainIndexZero, 300, 10, PEQ_HIGH_CUT);
    w.Band(RVB_EQ + Rec(5), GainIndexZero, 0, 0, 0);
    w.Words(RVB_WORDS, std::array<std::uint16_t, 9>{50, 0, 32, 12, 30, 139, 0, 50, 100});
    w.Words(MUTE, std::array<std::uint16_t, 9>{0, 1, 0, 1, 0, 100, 0, 0, 0});
    return b;
}

// Builds one effect section per row, each laid out as the block is from EFFECT on, so that
// LoadEffectPreset can copy one over that region whole.
std::array<EffectBlock, EFFECT_TEMPLATES> MakeEffectTemplates()
{
    struct Row {
        bool cutEnds;  // echo EQ band 0 a low cut and band 4 a high cut
        std::array<std::uint16_t, 9> echo;
        std::array<std::uint16_t, 9> rvb;
    };
    const std::array<Row, EFFECT_TEMPLATES> rows = {{
        {false, {10, 200, 189, 60, 56, 80, 20, 0, 0}, {50, 0, 32, 12, 30, 139, 0, 50, 100}},
        {true, {20, 200, 189, 60, 56, 80, 30, 0, 0}, {20, 0, 0, 0, 35, 157, 0, 45, 100}},
        {true, {20, 203, 189, 62, 56, 80, 30, 0, 0}, {20, 50, 32, 30, 35, 146, 0, 50, 100}},
        {false, {0, 182, 189, 60, 56, 80, 20, 0, 1}, {50, 0, 32, 12, 30, 139, 0, 50, 100}},
        {false, {18, 182, 189, 60, 56, 80, 20, 1, 1}, {50, 0, 32, 12, 30, 139, 0, 50, 100}},
    }};
    // Offsets within a template: the block offset minus EFFECT.
    constexpr std::size_t echoEq = ECHO_EQ - EFFECT;
    constexpr std::size_t echoWords = ECHO_WORDS - EFFECT;
    constexpr std::size_t rvbEq = RVB_EQ - EFFECT;
    constexpr std::size_t rvbWords = RVB_WORDS - EFFECT;

    std::array<EffectBlock, EFFECT_TEMPLATES> out{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        BlockWriter w(out[r].data());
        // All five echo bands are first written as peaks; rows with cutEnds then overwrite band 0
        // with a low cut and band 4 with a high cut at the same frequencies.
        w.Peaks(echoEq, std::array<std::uint16_t, 5>{48, 80, 140, 200, 270}, 0);
        if (rows[r].cutEnds) {
            w.Band(echoEq, GainIndexZero, 48, 10, PEQ_LOW_CUT);
            w.Band(echoEq + Rec(4), GainIndexZero, 270, 10, PEQ_HIGH_CUT);
        }
        w.Band(echoEq + Rec(5), GainIndexZero, 0, 0, 0);
        w.Words(echoWords, rows[r].echo);
        w.Band(rvbEq, GainIndexZero, 82, 10, PEQ_LOW_CUT);
        w.Peaks(rvbEq + Rec(1), std::array<std::uint16_t, 3>{140, 200, 245}, 0);
        w.Band(rvbEq + Rec(4), GainIndexZero, 287, 10, PEQ_HIGH_CUT);
        w.Band(rvbEq + Rec(5), GainIndexZero, 0, 0, 0);
        w.Words(rvbWords, rows[r].rvb);
    }
    return out;
}

// Where the unit keeps a channel's limiter: channel 0's among the mode
// words, not in its input block; 0 for a channel without one.
constexpr std::size_t LimitOffset(int channel)
{
    if (channel == CH_IN_A)
        return LIMIT0;
    if (channel == CH_IN_B || channel == CH_IN_C)
        return InputBase(channel) + IN_LIMIT;
    // Every channel from CH_OUT_FIRST up shares the one limiter word among the reverb words.
    if (channel >= CH_OUT_FIRST)
        return RVB_WORDS + 2 * static_cast<std::size_t>(RVB_LIMIT);
    // Negative channels, and any others that are neither inputs nor at or above CH_OUT_FIRST, have
    // no limiter.
    return 0;
}

// The values an image load sends, each taken from the image (by its block
// offset) as its command is built. For a unit, taking a value also stores it
// into the model where the unit keeps what that command carries, and as the
// unit keeps it: a byte as a word's low byte, a signed byte widened with its
// sign, a flag as 0 or 1, a cut record's frequency and kind without its gain
// and Q. The load reads the image through nothing else, so whatever no
// command carries is never taken and the model keeps the unit's value there:
// what is sent and what the model takes cannot part.
class ImageTake {
public:
    // keep: the model's block, or null when the model has taken the image
    // whole already.
    ImageTake(const BSTM& image, std::uint8_t* keep) : image(image), keep(keep) {}

    // Reads the word at block offset off from the image and keeps it at the same offset.
    std::uint16_t Word(std::size_t off)
    {
        const std::uint16_t v = File(off);
        Keep(off, v);
        return v;
    }
    // The low byte, kept at keptAt (the unit's place for what the command
    // carries, where that is not the image's own field).
    std::uint8_t Byte(std::size_t off, std::size_t keptAt)
    {
        const std::uint8_t v = U8(File(off));
        Keep(keptAt, v);
        return v;
    }
    std::uint8_t Byte(std::size_t off) { return Byte(off, off); }
    // Sign-extends before keeping: image byte 0xFE is kept as word 0xFFFE and still sent as 0xFE.
    std::uint8_t SignedByte(std::size_t off)
    {
        const std::uint8_t v = U8(File(off));
        Keep(off, static_cast<std::uint16_t>(static_cast<std::int8_t>(v)));
        return v;
    }
    // Any non-zero word becomes 1, both in the model and in what is sent.
    bool Flag(std::size_t off)
    {
        const bool on = File(off) != 0;
        Keep(off, on ? 1 : 0);
        return on;
    }
    // One bit of the mute word as its command's state byte: 0 or the bit.
    std::uint8_t MuteBit(int bit)
    {
        // Only this bit of the kept mute word changes; the model's other bits, including those no
        // command carries, stay as they are.
        const auto mask = static_cast<std::uint16_t>(1u << bit);
        const auto v = static_cast<std::uint16_t>(File(MUTE) & mask);
        // Tested here, unlike in Keep, because Kept reads through keep before Keep is reached.
        if (keep != nullptr)
            Keep(MUTE, static_cast<std::uint16_t>((Kept(MUTE) & ~mask) | v));
        return U8(v);
    }
    LBandParam Band(std::size_t off)
    {
        const LBandParam rec = FileBand(off);
        Keep(off, rec.gain);
        Keep(off + 2, rec.freq);
        KeepByte(off + 4, rec.q);
        KeepByte(off + 5, rec.type);
        return rec;
    }
    // A cut record keeps only its frequency and type; the command carries no gain or Q, so the
    // model keeps the unit's values for those.
    LBandParam Cut(std::size_t off)
    {
        const LBandParam rec = FileBand(off);
        Keep(off + 2, rec.freq);
        KeepByte(off + 5, rec.type);
        return rec;
    }
    template <std::size_t N>
    std::array<std::uint8_t, N> Bytes(std::size_t off)
    {
        std::array<std::uint8_t, N> v{};
        for (std::size_t i = 0; i < N; ++i) {
            // Raw image bytes: image index off - 1 is block byte off.
            v[i] = image[off - 1 + i];
            KeepByte(off + i, v[i]);
        }
        return v;
    }

private:
    // Image byte i is block byte i + 1.
    std::uint16_t File(std::size_t off) const
    {
        // Little-endian: image[off - 1] is the low byte, so off must be at least 1 and off must
        // lie within the image.
        return static_cast<std::uint16_t>(image[off - 1] | (image[off] << 8));
    }
    // Q and type sit at block off + 4 and off + 5, which are image off + 3 and off + 4.
    LBandParam FileBand(std::size_t off) const { return {File(off), File(off + 2), image[off + 3], image[off + 4]}; }
    std::uint16_t Kept(std::size_t off) const { return static_cast<std::uint16_t>(keep[off] | (keep[off + 1] << 8)); }
    void Keep(std::size_t off, std::uint16_t v)
    {
        KeepByte(off, U8(v));
        KeepByte(off + 1, U8(v >> 8));
    }
    void KeepByte(std::size_t off, std::uint8_t v)
    {
        // With no model block every keep is skipped, and the image is only read.
        if (keep != nullptr)
            keep[off] = v;
    }

    const BSTM& image;
    std::uint8_t* keep;
};

// Builds a command for the registered main window and sends it through the
// setters' path, unless there is none or sending is suppressed.
template <typename Cmd, typename... Args>
void SendSetter(std::uint8_t append, Args... args)
{
    // With no main window, or with sending suppressed, only the caller's model change takes
    // effect.
    MainServices* m = GetMainServices();
    if (m == nullptr || m->IsSendSuppressed())
        return;
    // The unit address is cut to its low byte; the command lives only for this call.
    const Cmd cmd(U8(static_cast<unsigned>(m->GetUnitAddress())), args...);
    m->SendCommand(cmd, append, 1);
}

}  // namespace

// --- Construction ------------------------------------------------------------

const ParamBlock& LUnitControl::DefaultBlock()
{
    // Built once on first use; later calls and every LoadDefaults copy the same block.
    static const ParamBlock defaults = MakeDefaultBlock();
    return defaults;
}

const std::array<EffectBlock, EFFECT_TEMPLATES>& LUnitControl::EffectTemplates()
{
    static const auto templates = MakeEffectTemplates();
    return templates;
}

LUnitControl::LUnitControl()
{
    // Every model starts from the factory set.
    LoadDefaults();
}

void LUnitControl::LoadDefaults()
{
    block = DefaultBlock();
}

// --- Raw access --------------------------------------------------------------

std::uint16_t LUnitControl::Word(std::size_t off) const
{
    // Little-endian with no bounds check: off + 1 must lie in the block. GetBlockWord is the
    // checked form.
    return static_cast<std::uint16_t>(block[off] | (block[off + 1] << 8));
}

void LUnitControl::SetWord(std::size_t off, std::uint16_t v)
{
    block[off] = U8(v);
    block[off + 1] = U8(v >> 8);
}

std::uint16_t LUnitControl::GetBlockWord(std::size_t offset) const
{
    // Out-of-range offsets read 0 instead of reading past the block; e.g. offset SIZE - 1 has no
    // high byte and gives 0.
    return offset + 1 < SIZE ? Word(offset) : 0;
}

LBandParam LUnitControl::ReadBand(std::size_t off) const
{
    return {Word(off), Word(off + 2), block[off + 4], block[off + 5]};
}

void LUnitControl::WriteBand(std::size_t off, const LBandParam& rec)
{
    SetWord(off, rec.gain);
    SetWord(off + 2, rec.freq);
    block[off + 4] = rec.q;
    block[off + 5] = rec.type;
}

// Band count by kind of channel; the 0 returned for any other channel makes BandOffset and
// BypassFlag refuse every band.
int LUnitControl::BandCount(int channel)
{
    if (IsInput(channel))
        return INPUT_BANDS;
    if (IsOutput(channel))
        return OUTPUT_BANDS;
    if (channel == CH_ECHO_EQ || channel == CH_RVB_EQ)
        return FX_BANDS;
    return 0;
}

std::size_t LUnitControl::BandOffset(int channel, int band, bool layoutA)
{
    // 0 marks no such band.
    if (band < 0 || band >= BandCount(channel))
        return 0;
    if (IsInput(channel))
        return InputBase(channel) + Rec(band);
    // Outputs have a layout A and a layout B copy of their bands; layoutA picks which.
    if (IsOutput(channel))
        return (layoutA ? OutABase(channel) : OutBBase(channel)) + Rec(band);
    // Only the echo and reverb EQs remain with a nonzero BandCount, so any other channel was
    // refused above.
    return (channel == CH_ECHO_EQ ? ECHO_EQ : RVB_EQ) + Rec(band);
}

const std::uint8_t* LUnitControl::BypassFlag(int channel, int band, bool layoutA) const
{
    if (band < 0 || band >= BandCount(channel))
        return nullptr;
    const auto b = static_cast<std::size_t>(band);
    // Inputs and layout A outputs share bypassA, indexed by channel number. Layout B outputs use
    // bypassB, counted from CH_OUT_FIRST, and the effect EQs use bypassFx, counted from
    // CH_ECHO_EQ.
    if (IsInput(channel) || (IsOutput(channel) && layoutA))
        return &bypassA[static_cast<std::size_t>(channel)][b];
    if (IsOutput(channel))
        return &bypassB[static_cast<std::size_t>(channel - CH_OUT_FIRST)][b];
    return &bypassFx[static_cast<std::size_t>(channel - CH_ECHO_EQ)][b];
}

std::uint8_t* LUnitControl::BypassFlag(int channel, int band, bool layoutA)
{
    // Shares the const lookup and drops const from its result so callers can write the flag.
    return const_cast<std::uint8_t*>(std::as_const(*this).BypassFlag(channel, band, layoutA));
}

std::size_t LUnitControl::LowCutOffset(int channel, bool layoutA)
{
    // Microphones and music keep their low cut at different band numbers, always in the input's
    // single band list; outputs use the chosen layout's.
    if (IsMic(channel))
        return BandOffset(channel, MIC_LOW_CUT_BAND, true);
    if (channel == CH_IN_C)
        return BandOffset(channel, MUSIC_LOW_CUT_BAND, true);
    if (IsOutput(channel))
        return BandOffset(channel, OUT_LOW_CUT_BAND, layoutA);
    return 0;
}

// Uses the layout in force, so the same channel reads a different record once the layout changes.
std::size_t LUnitControl::HighPassOffset(int channel) const { return LowCutOffset(channel, IsLayoutA()); }

// --- Getters -----------------------------------------------------------------

LBandParam LUnitControl::GetBand(int channel, int band) const
{
    const std::size_t off = BandOffset(channel, band, IsLayoutA());
    return off != 0 ? ReadBand(off) : LBandParam{};
}

std::uint8_t LUnitControl::GetBandBypass(int channel, int band) const
{
    const std::uint8_t* flag = BypassFlag(channel, band, IsLayoutA());
    return flag != nullptr ? *flag : 0;
}

LBandParam LUnitControl::GetDefaultBand(int channel, int band) const
{
    const std::size_t off = BandOffset(channel, band, true);
    // Reads the factory set at layout A offsets; both layouts hold the same defaults, so this
    // serves either.
    if (off == 0)
        return {};
    const ParamBlock& d = DefaultBlock();
    return {static_cast<std::uint16_t>(d[off] | (d[off + 1] << 8)),
            static_cast<std::uint16_t>(d[off + 2] | (d[off + 3] << 8)), d[off + 4], d[off + 5]};
}

LBandParam LUnitControl::GetHighPass(int channel) const
{
    const std::size_t off = HighPassOffset(channel);
    return off != 0 ? ReadBand(off) : LBandParam{};
}

LBandParam LUnitControl::GetLowPass(int channel) const
{
    if (!IsOutput(channel))
        return {};
    // An output's low-pass is its high-cut band record.
    return ReadBand(BandOffset(channel, OUT_HIGH_CUT_BAND, IsLayoutA()));
}

std::uint16_t LUnitControl::GetBal(int channel, int source) const
{
    if (!IsOutput(channel) || source < 0 || source > 3)
        return 0;
    // Mix levels follow the current layout, whereas compressor and polarity words live in layout A
    // only.
    const std::size_t base = IsLayoutA() ? OutABase(channel) : OutBBase(channel);
    return Word(base + OUT_MIX + 2 * static_cast<std::size_t>(source));
}

std::array<std::uint16_t, 4> LUnitControl::GetComp(int channel) const
{
    std::array<std::uint16_t, 4> words{};
    // Only four compressor words are read; a channel that is not an output gives four zeros.
    if (IsOutput(channel))
        for (std::size_t i = 0; i < 4; ++i)
            words[i] = Word(OutABase(channel) + OUT_COMP + 2 * i);
    return words;
}

std::uint16_t LUnitControl::GetGain(int channel) const
{
    return IsInput(channel) ? Word(InputBase(channel) + IN_GAIN) : 0;
}

std::uint8_t LUnitControl::GetLimit(int channel) const
{
    const std::size_t off = LimitOffset(channel);
    // Only the low byte is returned, the width of the limiter command's value.
    return off != 0 ? U8(Word(off)) : 0;
}

std::uint8_t LUnitControl::GetPolarity(int channel) const
{
    std::uint16_t v = 0;
    if (IsInput(channel))
        v = Word(InputBase(channel) + IN_POLARITY);
    else if (IsOutput(channel))
        v = Word(OutABase(channel) + OUT_POLARITY);
    else if (channel == CH_RVB_EQ)
        v = GetRvbWord(RVB_POLARITY);
    // Any non-zero stored word reads as 1.
    return v != 0 ? 1 : 0;
}

std::uint8_t LUnitControl::GetMute(int channel) const
{
    const int bit = MuteBit(channel);
    // MuteBit gives a negative bit for a channel without one, which reads as unmuted.
    return bit >= 0 ? static_cast<std::uint8_t>((Word(MUTE) >> bit) & 1) : 0;
}

std::uint16_t LUnitControl::GetAutoMute(int channel) const
{
    return IsInput(channel) ? Word(InputBase(channel) + IN_GATE) : 0;
}

std::uint16_t LUnitControl::GetPreGain(int selector) const
{
    if (selector == 0)
        return Word(InputBase(CH_IN_C) + IN_PREGAIN0);
    if (selector == 1)
        return Word(InputBase(CH_IN_C) + IN_PREGAIN1);
    return 0;
}

std::uint16_t LUnitControl::GetDelay(int delayId) const
{
    const std::size_t off = DelayOffset(delayId);
    return off != 0 ? Word(off) : 0;
}

std::uint16_t LUnitControl::GetVolPercent(int selector) const
{
    // Selector 0 reads VOL_PERCENT0; any other selector reads the reverb's volume word.
    return selector != 0 ? GetRvbWord(RVB_VOL_PERCENT) : Word(VOL_PERCENT0);
}

std::uint8_t LUnitControl::IsPresetFlagSet(int slotIndex) const
{
    if (slotIndex < 0 || slotIndex >= PRESET_SLOTS)
        return 0;
    return presetFlags[static_cast<std::size_t>(slotIndex)];
}

EchoWords LUnitControl::GetEchoWords() const
{
    EchoWords w{};
    for (std::size_t i = 0; i < w.size(); ++i)
        w[i] = Word(ECHO_WORDS + 2 * i);
    return w;
}

std::uint16_t LUnitControl::GetRvbWord(int index) const
{
    if (index < 0 || index >= RVB_WORD_COUNT)
        return 0;
    return Word(RVB_WORDS + 2 * static_cast<std::size_t>(index));
}

std::int16_t LUnitControl::GetExciterBandGain(int channel, bool high) const
{
    // SetExciterBand stores the gain sign-extended, so reading the word back as int16 restores a
    // negative gain; e.g. 0xFFFD gives -3.
    if (!IsInput(channel))
        return 0;
    return static_cast<std::int16_t>(Word(InputBase(channel) + (high ? IN_HIGH_GAIN : IN_LOW_GAIN)));
}

std::uint16_t LUnitControl::GetExciterBandFreq(int channel, bool high) const
{
    if (!IsInput(channel))
        return 0;
    return Word(InputBase(channel) + (high ? IN_HIGH_FREQ : IN_LOW_FREQ));
}

std::uint16_t LUnitControl::GetMicExciter(int channel) const
{
    return IsMic(channel) ? Word(InputBase(channel) + IN_EXCITER) : 0;
}

std::uint16_t LUnitControl::GetBbe() const
{
    return Word(InputBase(CH_IN_C) + IN_EXCITER);
}

std::uint16_t LUnitControl::GetFbt(int channel) const
{
    return IsInput(channel) ? Word(InputBase(channel) + IN_FBT) : 0;
}

std::uint16_t LUnitControl::GetKeyShift() const
{
    return Word(InputBase(CH_IN_C) + IN_KEYSHIFT);
}

std::uint16_t LUnitControl::GetInSel() const
{
    return Word(InputBase(CH_IN_C) + IN_INSEL);
}

std::uint16_t LUnitControl::GetAgc() const
{
    // The AGC word lives among output 5's layout A words only.
    return Word(OutABase(5) + OUT_AGC);
}

void LUnitControl::SetEchoWord(int index, std::uint16_t value)
{
    // Out-of-range indices are ignored, and nothing is sent.
    if (index >= 0 && index < ECHO_WORD_COUNT)
        SetWord(ECHO_WORDS + 2 * static_cast<std::size_t>(index), value);
}

// --- Setters -----------------------------------------------------------------

void LUnitControl::StorePeq(int channel, int band, const LBandParam& rec, std::uint8_t bypass)
{
    // The layout is read once so that the record and its bypass flag land in the same layout.
    const bool layoutA = IsLayoutA();
    const std::size_t off = BandOffset(channel, band, layoutA);
    if (off == 0)
        return;
    // A nonzero offset means the band passed the same range check BypassFlag makes, so the flag
    // pointer below is not null.
    WriteBand(off, rec);
    *BypassFlag(channel, band, layoutA) = bypass;
}

namespace {
// A bypassed band goes to the unit as a flat Peak band.
LBandParam Masked(const LBandParam& rec, std::uint8_t bypass)
{
    // The model keeps the real record and its flag; only the sent copy is flattened, and it keeps
    // its frequency and Q.
    if (bypass == 0)
        return rec;
    return {static_cast<std::uint16_t>(GainIndexZero), rec.freq, rec.q, PEQ_PEAK};
}
}  // namespace

void LUnitControl::SetPeq(int channel, int band, const LBandParam& rec, std::uint8_t bypass)
{
    StorePeq(channel, band, rec, bypass);
    // Append 0 here, against 1 in SetPeq2, is the only difference between the two.
    SendSetter<CM_MCS_PEQ>(0, U8(channel), U8(band), Masked(rec, bypass));
}

void LUnitControl::SetPeq2(int channel, int band, const LBandParam& rec, std::uint8_t bypass)
{
    StorePeq(channel, band, rec, bypass);
    SendSetter<CM_MCS_PEQ>(1, U8(channel), U8(band), Masked(rec, bypass));
}

void LUnitControl::StoreHighPass(int channel, const LBandParam& rec)
{
    const std::size_t off = HighPassOffset(channel);
    if (off != 0)
        WriteBand(off, rec);
}

void LUnitControl::SetHighPass(int channel, const LBandParam& rec)
{
    StoreHighPass(channel, rec);
    // The command carries only frequency and type, though the stored record keeps gain and Q as
    // well.
    SendSetter<CM_MCS_HIGH_PASS>(0, U8(channel), rec.freq, rec.type);
}

void LUnitControl::SetHighPass2(int channel, const LBandParam& rec)
{
    StoreHighPass(channel, rec);
    SendSetter<CM_MCS_HIGH_PASS>(1, U8(channel), rec.freq, rec.type);
}

void LUnitControl::SetLowPass(int channel, const LBandParam& rec)
{
    // Only outputs store a low pass, but the command is sent for any channel.
    if (IsOutput(channel))
        WriteBand(BandOffset(channel, OUT_HIGH_CUT_BAND, IsLayoutA()), rec);
    SendSetter<CM_MCS_LOW_PASS>(0, U8(channel), rec.freq, rec.type);
}

void LUnitControl::SetBal(int channel, int source, std::uint16_t value)
{
    if (IsOutput(channel) && source >= 0 && source <= 3) {
        const std::size_t base = IsLayoutA() ? OutABase(channel) : OutBBase(channel);
        SetWord(base + OUT_MIX + 2 * static_cast<std::size_t>(source), value);
    }
    // A whole word is stored but only its low byte is sent; e.g. 300 is stored as 300 and sent as
    // 44.
    SendSetter<CM_MCS_BAL>(0, U8(channel), U8(source), U8(value));
}

void LUnitControl::SetComp(int channel, const std::array<std::uint16_t, 4>& words)
{
    // Compressor words go to layout A whatever the current layout.
    if (IsOutput(channel))
        for (std::size_t i = 0; i < 4; ++i)
            SetWord(OutABase(channel) + OUT_COMP + 2 * i, words[i]);
    SendSetter<CM_MCS_COMP>(0, U8(channel), words);
}

void LUnitControl::SetGain(int channel, std::uint16_t value)
{
    if (IsInput(channel))
        SetWord(InputBase(channel) + IN_GAIN, value);
    SendSetter<CM_MCS_GAIN>(0, U8(channel), value);
}

void LUnitControl::SetLimit(int channel, std::uint8_t value)
{
    // The limiter byte is stored as a whole word with a high byte of 0.
    if (const std::size_t off = LimitOffset(channel); off != 0)
        SetWord(off, value);
    SendSetter<CM_MCS_LIMIT>(0, U8(channel), value);
}

void LUnitControl::SetPolarity(std::int8_t channel, std::uint8_t value)
{
    // The value is stored as given, while the command sends 0 or 1.
    if (IsInput(channel))
        SetWord(InputBase(channel) + IN_POLARITY, value);
    else if (IsOutput(channel))
        SetWord(OutABase(channel) + OUT_POLARITY, value);
    else if (channel == CH_RVB_EQ)
        SetWord(RVB_WORDS + 2 * RVB_POLARITY, value);
    // The signed channel is cast to a byte, so -1 goes out as 255.
    SendSetter<CM_MCS_POLARITY>(0, U8(static_cast<std::uint8_t>(channel)), value);
}

void LUnitControl::SetAutoMute(int channel, std::uint16_t value)
{
    if (IsInput(channel))
        SetWord(InputBase(channel) + IN_GATE, value);
    SendSetter<CM_MCS_AUTO_MUTE>(0, U8(channel), U8(value));
}

void LUnitControl::SetMicExciter(int channel, std::uint16_t value)
{
    if (IsMic(channel))
        SetWord(InputBase(channel) + IN_EXCITER, value);
    SendSetter<CM_MCS_MIC_EXCITER>(0, U8(channel), U8(value));
}

void LUnitControl::SetBbe(std::uint16_t value)
{
    SetWord(InputBase(CH_IN_C) + IN_EXCITER, value);
    // Sent with append 1, unlike most setters here.
    SendSetter<CM_MCS_BBE>(1, U8(value));
}

void LUnitControl::SetFbt(int channel, std::uint8_t value)
{
    if (IsInput(channel))
        SetWord(InputBase(channel) + IN_FBT, value);
    SendSetter<CM_MCS_FBT>(0, U8(channel), value);
}

void LUnitControl::SetKeyShift(std::uint16_t value)
{
    SetWord(InputBase(CH_IN_C) + IN_KEYSHIFT, value);
    SendSetter<CM_MCS_KEYSHIFT>(0, U8(value));
}

void LUnitControl::SetInSel(std::uint16_t value)
{
    SetWord(InputBase(CH_IN_C) + IN_INSEL, value);
    SendSetter<CM_MCS_IN_SEL>(0, U8(value));
}

void LUnitControl::SetPreGain(int selector, std::uint16_t value)
{
    if (selector == 0)
        SetWord(InputBase(CH_IN_C) + IN_PREGAIN0, value);
    else if (selector == 1)
        SetWord(InputBase(CH_IN_C) + IN_PREGAIN1, value);
    SendSetter<CM_MCS_PRE_GAIN>(0, U8(selector), U8(value));
}

void LUnitControl::SetDelay(int delayId, std::uint16_t value)
{
    const std::size_t off = DelayOffset(delayId);
    if (off != 0)
        SetWord(off, value);
    SendSetter<CM_MCS_DELAY>(0, U8(delayId), value);
}

void LUnitControl::SetAgc(std::uint16_t value)
{
    SetWord(OutABase(5) + OUT_AGC, value);
    SendSetter<CM_MCS_AGC>(0, U8(value));
}

void LUnitControl::SetVolPercent(std::uint8_t selector, std::uint16_t value)
{
    // Selector 0 writes VOL_PERCENT0 and any other selector writes the reverb's volume word,
    // matching GetVolPercent.
    SetWord(selector == 0 ? VOL_PERCENT0 : RVB_WORDS + 2 * RVB_VOL_PERCENT, value);
    SendSetter<CM_MCS_VOL_PERCENT>(0, selector, U8(value));
}

void LUnitControl::SetRvbPredly(std::uint16_t value)
{
    SetWord(RVB_WORDS + 2 * RVB_PREDELAY, value);
    SendSetter<CM_MCS_RVB_PREDLY>(0, U8(value));
}

void LUnitControl::SetRvbStereo(std::uint16_t value)
{
    SetWord(RVB_WORDS + 2 * RVB_STEREO, value);
    SendSetter<CM_MCS_RVB_STEREO>(0, U8(value));
}

void LUnitControl::SetRvbExciter(std::uint16_t value)
{
    SetWord(RVB_WORDS + 2 * RVB_EXCITER, value);
    SendSetter<CM_MCS_RVB_EXCITER>(0, U8(value));
}

void LUnitControl::SetRvbReflect(std::uint16_t value)
{
    SetWord(RVB_WORDS + 2 * RVB_REFLECT, value);
    SendSetter<CM_MCS_RVB_REFLECT>(0, U8(value));
}

void LUnitControl::SetRvb(std::uint16_t value)
{
    SetWord(RVB_WORDS + 2 * RVB_LEVEL, value);
    SendSetter<CM_MCS_RVB>(0, U8(value));
}

void LUnitControl::SetRvbTime(std::uint16_t value)
{
    SetWord(RVB_WORDS + 2 * RVB_TIME, value);
    SendSetter<CM_MCS_RVB_TIME>(0, U8(value));
}

void LUnitControl::SetHiMode(std::uint16_t value)
{
    SetWord(HI_MODE, value);
    SendSetter<CM_MCS_CMD>(0, CmdCode::HI_MODE, U8(value));
}

void LUnitControl::SetMicEqBypass(std::uint16_t value)
{
    SetWord(MIC_EQ_BYPASS, value);
    SendSetter<CM_MCS_CMD>(0, CmdCode::MIC_EQ_BYPASS, U8(value));
}

void LUnitControl::SetMicA(std::uint16_t value)
{
    SetWord(MIC_A, value);
    SendSetter<CM_MCS_CMD>(1, CmdCode::MIC_A, U8(value));
}

void LUnitControl::SetMute(int channel, std::uint8_t on)
{
    // The model's mute word changes even when nothing can be sent.
    const int bit = MuteBit(channel);
    if (bit >= 0) {
        std::uint16_t w = Word(MUTE);
        if (on != 0)
            w = static_cast<std::uint16_t>(w | (1u << bit));
        else
            w = static_cast<std::uint16_t>(w & ~(1u << bit));
        SetWord(MUTE, w);
    }
    MainServices* m = GetMainServices();
    if (m == nullptr || m->IsSendSuppressed())
        return;
    const CM_MCS_MUTE cmd(U8(static_cast<unsigned>(m->GetUnitAddress())), U8(channel), on);
    // Sent through SendNow rather than the SendCommand path the other setters use.
    m->SendNow(cmd, 0, 1);
}

void LUnitControl::SetBbeBand(std::int8_t gain, std::uint16_t freq, std::uint8_t high)
{
    SetExciterBand(CH_IN_C, gain, freq, high);
}

// Stores only and sends no command; FromImage sends these words inside its BBE_XOVER commands.
void LUnitControl::SetExciterBand(std::int8_t channel, std::int8_t gain, std::uint16_t freq, std::uint8_t high)
{
    if (!IsInput(channel))
        return;
    const std::size_t base = InputBase(channel);
    // The signed gain is widened to 16 bits before it is stored; e.g. -3 becomes 0xFFFD, and
    // GetExciterBandGain gives -3 again.
    SetWord(base + (high != 0 ? IN_HIGH_GAIN : IN_LOW_GAIN), static_cast<std::uint16_t>(std::int16_t{gain}));
    SetWord(base + (high != 0 ? IN_HIGH_FREQ : IN_LOW_FREQ), freq);
}

// --- Parameter image ---------------------------------------------------------

void LUnitControl::ClearBypassFlags()
{
    // Every bypass flag is cleared; FromImage calls this first, as an image carries bypass only as
    // flattened bands.
    for (auto& row : bypassA)
        row.fill(0);
    for (auto& row : bypassFx)
        row.fill(0);
    for (auto& row : bypassB)
        row.fill(0);
}

std::string LUnitControl::ToImage() const
{
    // Image byte i is block byte i + 1, so block byte 0 is left out.
    std::string image(reinterpret_cast<const char*>(block.data()) + 1, IMAGE_SIZE);
    // A saved or sent set never leaves the unit muted as a whole; the model
    // keeps its own state so the screen still matches the unit.
    image[MUTE - 1] = static_cast<char>(image[MUTE - 1] & ~1);

    // Flattens a bypassed band in the copy only: the gain word becomes GainIndexZero and the type
    // byte (block off + 5) becomes 0, while frequency and Q stay.
    auto mark = [&](std::size_t off) {
        image[off - 1] = static_cast<char>(GainIndexZero);  // gain 120, low byte first
        image[off] = 0;
        image[off + 4] = 0;  // type Peak
    };
    // Channels whose BandCount is 0 skip the inner loop.
    for (int ch = 0; ch <= CH_RVB_EQ; ++ch) {
        for (int band = 0; band < BandCount(ch); ++band) {
            if (*BypassFlag(ch, band, true) != 0)
                mark(BandOffset(ch, band, true));
            // Only outputs have layout B bands, so only they are checked twice.
            if (IsOutput(ch) && *BypassFlag(ch, band, false) != 0)
                mark(BandOffset(ch, band, false));
        }
    }
    return image;
}

bool LUnitControl::FromImage(const BSTM& image, ImageTo to)
{
    // Short images are refused before anything changes or is sent.
    if (image.size() < IMAGE_SIZE)
        return false;

    MainServices* m = GetMainServices();
    // Without MainServices, an image meant for the unit is taken as one meant for the model alone.
    const bool toUnit = to == ImageTo::Unit && m != nullptr;
    ClearBypassFlags();
    // Sets the model's all-channels mute bit and, unless sending is suppressed, sends it before
    // the set goes out; the SetMute call at the end clears it.
    SetMute(CH_ALL, 1);
    // Alone, the model takes every field up to the limiter of channel 0; the
    // three reserved mode words keep their values. With a unit it takes, as
    // the set goes out, what reaches the unit.
    if (!toUnit)
        std::copy(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(LIMIT0 + 1), block.begin() + 1);

    // Commands go out only when there is a main window. For the model alone, ImageTake gets no
    // keep block and only reads, since the copy above has already taken the values.
    if (m != nullptr) {
        ImageTake take(image, toUnit ? block.data() : nullptr);
        const std::uint8_t addr = U8(static_cast<unsigned>(m->GetUnitAddress()));
        // Every load command goes straight out through SendNow with append 1; this lambda makes no
        // suppression check.
        auto now = [&](const LCmd& cmd) { m->SendNow(cmd, 1, 1); };
        // The bypass flags were cleared, so image bands go out unmasked.
        auto peq = [&](int ch, int band, std::size_t off) {
            now(CM_MCS_PEQ(addr, U8(ch), U8(band), take.Band(off)));
        };
        auto lowCut = [&](int ch, std::size_t off) {
            const LBandParam cut = take.Cut(off);
            now(CM_MCS_HIGH_PASS(addr, U8(ch), cut.freq, cut.type));
        };
        // Output 5's low cut goes out as a HIGH_PASS command and its high cut as a LOW_PASS
        // command, both for channel 5.
        auto wooferCuts = [&](std::size_t base) {
            lowCut(5, base + Rec(OUT_LOW_CUT_BAND));
            const LBandParam high = take.Cut(base + Rec(OUT_HIGH_CUT_BAND));
            now(CM_MCS_LOW_PASS(addr, 5, high.freq, high.type));
        };
        auto mixLevels = [&](int ch, std::size_t base) {
            for (int s = 0; s < 4; ++s)
                now(CM_MCS_BAL(addr, U8(ch), U8(s), take.Byte(base + OUT_MIX + 2 * static_cast<std::size_t>(s))));
        };

        // The name block is 14 raw bytes from NAME.
        now(CM_MCS_PRESETNAME(addr, take.Bytes<14>(NAME)));

        // Of an input, the records after the low cut and the last four words
        // (the music's key shift among them) are not sent.
        for (int c = CH_IN_A; c <= CH_IN_C; ++c) {
            const std::size_t base = InputBase(c);
            const bool mic = IsMic(c);
            // Peak bands up to the low cut are sent; the low cut itself follows as a HIGH_PASS
            // command.
            const int n = mic ? MIC_LOW_CUT_BAND : MUSIC_LOW_CUT_BAND;
            for (int b = 0; b < n; ++b)
                peq(c, b, base + Rec(b));
            lowCut(c, base + Rec(n));
            now(CM_MCS_AUTO_MUTE(addr, U8(c), take.Byte(base + IN_GATE)));
            // The gain is taken sign-extended and the frequency as a whole word, matching how
            // SetExciterBand stores them.
            now(CM_MCS_BBE_XOVER(addr, U8(c), take.SignedByte(base + IN_LOW_GAIN), take.Word(base + IN_LOW_FREQ),
                                 mic ? 2 : 4));
            now(CM_MCS_BBE_XOVER(addr, U8(c), take.SignedByte(base + IN_HIGH_GAIN), take.Word(base + IN_HIGH_FREQ),
                                 mic ? 3 : 1));
            // Microphones send their exciter; the music input sends the same field as BBE.
            if (mic)
                now(CM_MCS_MIC_EXCITER(addr, U8(c), take.Byte(base + IN_EXCITER)));
            else
                now(CM_MCS_BBE(addr, take.Byte(base + IN_EXCITER)));
            now(CM_MCS_GAIN(addr, U8(c), take.Word(base + IN_GAIN)));
            // Sent as channel c's limiter, so kept where that limiter lives:
            // for channel 0 a mode word, and its input word stays the unit's.
            now(CM_MCS_LIMIT(addr, U8(c), take.Byte(base + IN_LIMIT, LimitOffset(c))));
            now(CM_MCS_POLARITY(addr, U8(c), take.Flag(base + IN_POLARITY)));
            now(CM_MCS_FBT(addr, U8(c), take.Byte(base + IN_FBT)));
            if (!mic) {
                now(CM_MCS_IN_SEL(addr, take.Byte(base + IN_INSEL)));
                now(CM_MCS_PRE_GAIN(addr, 0, take.Byte(base + IN_PREGAIN0)));
                now(CM_MCS_PRE_GAIN(addr, 1, take.Byte(base + IN_PREGAIN1)));
            }
        }

        // Of an output, the records after the ones sent, the reserved word,
        // the second delay of outputs 4 and 5 and the gain control of all
        // but output 5 are not sent.
        now(CM_MCS_CMD(addr, CmdCode::HI_MODE, 1));
        // These layout A outputs go out after HI_MODE 1 and layout B after HI_MODE 2; the image's
        // own HI_MODE byte is sent after both.
        for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST; ++ch) {
            const std::size_t base = OutABase(ch);
            // Output 5 sends 6 peak bands plus its two cut records; the other outputs send 10
            // bands.
            const int n = ch == 5 ? 6 : 10;
            for (int b = 0; b < n; ++b)
                peq(ch, b, base + Rec(b));
            if (ch == 5)
                wooferCuts(base);
            mixLevels(ch, base);
            std::array<std::uint16_t, 4> comp{};
            // The four compressor words that SetComp writes.
            for (std::size_t i = 0; i < comp.size(); ++i)
                comp[i] = take.Word(base + OUT_COMP + 2 * i);
            now(CM_MCS_COMP(addr, U8(ch), comp));
            now(CM_MCS_POLARITY(addr, U8(ch), take.Flag(base + OUT_POLARITY)));
            // Outputs 3 and 6 each send two delays, as ids 9 and 10 and as ids 11 and 12; every
            // other output sends one delay, with its channel number as the id.
            if (ch == 3) {
                now(CM_MCS_DELAY(addr, 9, take.Word(base + OUT_DELAY1)));
                now(CM_MCS_DELAY(addr, 10, take.Word(base + OUT_DELAY2)));
            } else if (ch == 6) {
                now(CM_MCS_DELAY(addr, 11, take.Word(base + OUT_DELAY1)));
                now(CM_MCS_DELAY(addr, 12, take.Word(base + OUT_DELAY2)));
            } else {
                now(CM_MCS_DELAY(addr, U8(ch), take.Word(base + OUT_DELAY1)));
            }
            if (ch == 5)
                now(CM_MCS_AGC(addr, take.Byte(base + OUT_AGC)));
        }

        auto echoWord = [](int w) { return ECHO_WORDS + 2 * static_cast<std::size_t>(w); };
        auto rvbWord = [](int w) { return RVB_WORDS + 2 * static_cast<std::size_t>(w); };
        // The effect EQs go out in full, FX_BANDS bands each.
        for (int b = 0; b < FX_BANDS; ++b)
            peq(CH_ECHO_EQ, b, ECHO_EQ + Rec(b));
        // Each echo command carries its own words of the record.
        EchoWords echo{};
        // ECHO2 goes first with its three words, and the array then gains the other five for ECHO.
        // Each command reads only its own indices, so filling the array in stages changes neither
        // command.
        for (int w : {ECHO_DELAY2, ECHO_REPEAT2, ECHO_STEREO})
            echo[static_cast<std::size_t>(w)] = take.Word(echoWord(w));
        now(CM_MCS_ECHO2(addr, echo));
        for (int w : {ECHO_PREDELAY, ECHO_DELAY, ECHO_REPEAT, ECHO_GAIN, ECHO_DOUBLE})
            echo[static_cast<std::size_t>(w)] = take.Word(echoWord(w));
        now(CM_MCS_ECHO(addr, echo));
        // The echo type goes out as a generic command with its own code.
        now(CM_MCS_CMD(addr, CmdCode::ECHO_TYPE, take.Byte(echoWord(ECHO_TYPE))));
        for (int b = 0; b < FX_BANDS; ++b)
            peq(CH_RVB_EQ, b, RVB_EQ + Rec(b));
        now(CM_MCS_RVB_PREDLY(addr, take.Byte(rvbWord(RVB_PREDELAY))));
        now(CM_MCS_RVB_TIME(addr, take.Byte(rvbWord(RVB_TIME))));
        now(CM_MCS_RVB(addr, take.Byte(rvbWord(RVB_LEVEL))));
        now(CM_MCS_RVB_EXCITER(addr, take.Byte(rvbWord(RVB_EXCITER))));
        // The reverb polarity goes out as a POLARITY command on channel CH_RVB_EQ, flattened to 0
        // or 1.
        now(CM_MCS_POLARITY(addr, CH_RVB_EQ, take.Flag(rvbWord(RVB_POLARITY))));
        now(CM_MCS_RVB_STEREO(addr, take.Byte(rvbWord(RVB_STEREO))));
        now(CM_MCS_RVB_REFLECT(addr, take.Byte(rvbWord(RVB_REFLECT))));
        // Here CH_ECHO_EQ fills the selector byte for the reverb's volume word; selector 0 carries
        // VOL_PERCENT0 further down.
        now(CM_MCS_VOL_PERCENT(addr, CH_ECHO_EQ, take.Byte(rvbWord(RVB_VOL_PERCENT))));
        now(CM_MCS_LIMIT(addr, CH_ECHO_EQ, take.Byte(rvbWord(RVB_LIMIT))));

        now(CM_MCS_CMD(addr, CmdCode::HI_MODE, 2));
        // Layout B sends only its EQ, the woofer cuts and the mix levels; its other words are not
        // taken.
        for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST; ++ch) {
            const std::size_t base = OutBBase(ch);
            const int n = ch == 5 ? 6 : 10;
            for (int b = 0; b < n; ++b)
                peq(ch, b, base + Rec(b));
            if (ch == 5)
                wooferCuts(base);
            mixLevels(ch, base);
        }

        // Only the all-channels bit and the outputs' bits are sent: the
        // microphone-A and music bits stay the unit's.
        now(CM_MCS_MUTE(addr, CH_ALL, take.MuteBit(MuteBit(CH_ALL))));
        // Each output's bit is merged into the kept mute word one at a time.
        for (int ch = CH_OUT_FIRST; ch <= CH_OUT_LAST; ++ch)
            now(CM_MCS_MUTE(addr, U8(ch), take.MuteBit(MuteBit(ch))));

        // The mode bytes and channel 0's limiter come last.
        now(CM_MCS_CMD(addr, CmdCode::HI_MODE, take.Byte(HI_MODE)));
        now(CM_MCS_CMD(addr, CmdCode::MIC_EQ_BYPASS, take.Byte(MIC_EQ_BYPASS)));
        now(CM_MCS_CMD(addr, CmdCode::MIC_A, take.Byte(MIC_A)));
        now(CM_MCS_VOL_PERCENT(addr, 0, take.Byte(VOL_PERCENT0)));
        now(CM_MCS_LIMIT(addr, 0, take.Byte(LIMIT0)));
    }

    // Ends the load by clearing the all-channels mute bit in the model and sending the unmute.
    SetMute(CH_ALL, 0);
    return true;
}

LUnitControl::ChunkTake LUnitControl::StoreChunk(int owner, const BSTM& chunk)
{
    // Chunk byte 0 is the chunk number; the rest, possibly nothing, is its data.
    if (chunk.empty())
        return ChunkTake::Refused;
    const int k = chunk[0];
    const std::size_t count = chunk.size() - 1;
    // Out-of-range chunk numbers and over-long data are refused.
    if (k >= READBACK_CHUNKS || count > READBACK_CHUNK_DATA)
        return ChunkTake::Refused;
    // Chunk 0 starts a transfer: it clears the buffer and the mask and claims the buffer for
    // owner, even in the middle of another transfer.
    if (k == 0) {
        readBack.fill(0);
        readBackMask = 0;
        readBackOwner = owner;
    } else if (owner != readBackOwner) {
        return ChunkTake::Refused;  // not part of the running transfer
    }
    // Chunk k lands at k times READBACK_CHUNK_DATA. A short chunk leaves the rest of its part
    // zero, and a repeated chunk overwrites its part.
    std::copy(chunk.begin() + 1, chunk.end(),
              readBack.begin() + static_cast<std::ptrdiff_t>(READBACK_CHUNK_DATA * static_cast<std::size_t>(k)));
    readBackMask |= 1u << k;
    // Completion needs all 32 mask bits set, that is, chunks 0 through 31 each seen at least once,
    // in any order after chunk 0.
    if (readBackMask != 0xFFFFFFFFu)
        return ChunkTake::Stored;
    // Releases the buffer so that a stray later chunk cannot reopen the finished transfer.
    readBackOwner = -1;
    readBackMask = 0;
    return ChunkTake::Complete;
}

bool LUnitControl::ReadBackChunk(const BSTM& chunk) { return TakeReadBackChunk(chunk) == ChunkTake::Complete; }

LUnitControl::ChunkTake LUnitControl::TakeReadBackChunk(const BSTM& chunk)
{
    // Owner 0 marks the parameter block's read-back; slot transfers use their slot number.
    const ChunkTake take = StoreChunk(0, chunk);
    if (take == ChunkTake::Complete) {
        // Block bytes 1..1561; byte 0 and the last two reserved words stay.
        std::copy(readBack.begin() + 1, readBack.begin() + 1562, block.begin() + 1);
    }
    return take;
}

// --- Preset slots and unit information -----------------------------------------

bool LUnitControl::SetPresetFlags(const BSTM& flags)
{
    // A list that is too short changes no flag.
    if (flags.size() < PRESET_SLOTS)
        return false;
    for (std::size_t i = 0; i < PRESET_SLOTS; ++i)
        presetFlags[i] = flags[i] == 0xFF ? 1 : 0;
    return true;
}

void LUnitControl::SetPresetUsed(int slotIndex)
{
    if (slotIndex >= 0 && slotIndex < PRESET_SLOTS)
        presetFlags[static_cast<std::size_t>(slotIndex)] = 1;
}

bool LUnitControl::SetNameFromVector(const BSTM& name)
{
    // Shorter names are refused; only the first NAME_LEN bytes of a longer one are taken.
    if (name.size() < NAME_LEN)
        return false;
    std::copy(name.begin(), name.begin() + NAME_LEN, block.begin() + NAME);
    return true;
}

std::array<std::uint8_t, NAME_LEN> LUnitControl::GetPresetName() const
{
    std::array<std::uint8_t, NAME_LEN> name{};
    std::copy(block.begin() + NAME, block.begin() + NAME + NAME_LEN, name.begin());
    return name;
}

std::array<std::uint8_t, 14> LUnitControl::GetPresetNameBlock() const
{
    std::array<std::uint8_t, 14> bytes{};
    // 14 bytes from NAME: the name and the bytes after it, as CM_MCS_PRESETNAME sends them.
    std::copy(block.begin() + NAME, block.begin() + NAME + 14, bytes.begin());
    return bytes;
}

void LUnitControl::SetDefaultPresetNames()
{
    MainServices* m = GetMainServices();
    if (m == nullptr)
        return;
    const QString name = QStringLiteral("Default");
    // Recall names are numbered from 1 and store names from 0, so each slot gets both names once.
    for (int slot = 1; slot <= PRESET_SLOTS; ++slot) {
        m->SetRecallPresetName(slot, name);
        m->SetStorePresetName(slot - 1, name);
    }
}

bool LUnitControl::SetPresetNameFromVector(int slot, const BSTM& v)
{
    // The slot is 1-based; v[0] is skipped and the name follows it.
    if (slot < 1 || slot > PRESET_SLOTS || v.size() < 1 + NAME_LEN)
        return false;
    std::array<std::uint8_t, NAME_LEN> bytes{};
    for (std::size_t i = 0; i < NAME_LEN; ++i)
        bytes[i] = v[1 + i] == 0 ? ' ' : v[1 + i];
    MainServices* m = GetMainServices();
    if (m != nullptr) {
        const QString name = AnsiToUnicode(bytes.data(), bytes.size());
        m->SetRecallPresetName(slot, name);
        m->SetStorePresetName(slot - 1, name);
    }
    return true;
}

void LUnitControl::SetUnitInfo(const BSTM& info)
{
    // Copies at most UNIT_INFO_SIZE bytes; a shorter info leaves the tail as it was.
    std::copy_n(info.begin(), std::min(info.size(), UNIT_INFO_SIZE), unitInfo.begin());
}

bool LUnitControl::ReadBackSlotChunk(int slot, const BSTM& chunk)
{
    return TakeSlotChunk(slot, chunk) == ChunkTake::Complete;
}

LUnitControl::ChunkTake LUnitControl::TakeSlotChunk(int slot, const BSTM& chunk)
{
    // Slot numbers double as the transfer owner, so they start at 1 to differ from the block's
    // owner 0.
    if (slot < 1 || slot > SLOT_RECORDS)
        return ChunkTake::Refused;
    const ChunkTake take = StoreChunk(slot, chunk);
    if (take == ChunkTake::Complete) {
        SlotRecord& rec = slotRecords[static_cast<std::size_t>(slot - 1)];
        // The record starts with its slot number, followed by the first SLOT_RECORD_SIZE - 1
        // read-back bytes.
        rec[0] = static_cast<std::uint8_t>(slot);
        std::copy_n(readBack.begin(), SLOT_RECORD_SIZE - 1, rec.begin() + 1);
    }
    return take;
}

const SlotRecord& LUnitControl::GetSlotRecord(int slot) const
{
    // Out-of-range slots get one shared all-zero record.
    static const SlotRecord none{};
    if (slot < 1 || slot > SLOT_RECORDS)
        return none;
    return slotRecords[static_cast<std::size_t>(slot - 1)];
}

bool LUnitControl::IsSlotRecordInUse(int recordIndex) const
{
    // Records 0 to PRESET_SLOTS - 1 follow the preset flags; the record after them counts as used
    // when the first byte of the unit info is non-zero.
    if (recordIndex >= 0 && recordIndex < PRESET_SLOTS)
        return presetFlags[static_cast<std::size_t>(recordIndex)] != 0;
    if (recordIndex == PRESET_SLOTS)
        return unitInfo[0] != 0;
    return false;
}

// --- Effect templates and unit file -------------------------------------------------

bool LUnitControl::LoadEffectPreset(int row)
{
    if (row < 0 || row >= EFFECT_TEMPLATES)
        return false;
    const EffectBlock& t = EffectTemplates()[static_cast<std::size_t>(row)];
    // The template does not send the reverb polarity, so the unit keeps its
    // own: so does the model, or a later save would not match the unit.
    const std::uint16_t polarity = GetRvbWord(RVB_POLARITY);
    // The whole template replaces the block from EFFECT on.
    std::copy(t.begin(), t.end(), block.begin() + EFFECT);
    SetWord(RVB_WORDS + 2 * static_cast<std::size_t>(RVB_POLARITY), polarity);
    // The bands go to the unit unmasked, so no band may stay marked bypassed.
    for (auto& flags : bypassFx)
        flags.fill(0);

    MainServices* m = GetMainServices();
    if (m == nullptr)
        return true;
    const std::uint8_t addr = U8(static_cast<unsigned>(m->GetUnitAddress()));
    auto now = [&](const LCmd& cmd) { m->SendNow(cmd, 1, 1); };
    // Only the first five bands of each effect EQ are sent.
    for (int b = 0; b < 5; ++b)
        now(CM_MCS_PEQ(addr, CH_ECHO_EQ, U8(b), ReadBand(ECHO_EQ + Rec(b))));
    for (int b = 0; b < 5; ++b)
        now(CM_MCS_PEQ(addr, CH_RVB_EQ, U8(b), ReadBand(RVB_EQ + Rec(b))));
    now(CM_MCS_VOL_PERCENT(addr, CH_ECHO_EQ, U8(GetRvbWord(RVB_VOL_PERCENT))));
    now(CM_MCS_LIMIT(addr, CH_ECHO_EQ, U8(GetRvbWord(RVB_LIMIT))));
    const EchoWords echo = GetEchoWords();
    now(CM_MCS_ECHO2(addr, echo));
    // The full echo record goes to both commands; each sends only its own words.
    now(CM_MCS_ECHO(addr, echo));
    now(CM_MCS_CMD(addr, CmdCode::ECHO_TYPE, U8(echo[ECHO_TYPE])));
    now(CM_MCS_RVB_PREDLY(addr, U8(GetRvbWord(RVB_PREDELAY))));
    now(CM_MCS_RVB_TIME(addr, U8(GetRvbWord(RVB_TIME))));
    now(CM_MCS_RVB(addr, U8(GetRvbWord(RVB_LEVEL))));
    now(CM_MCS_RVB_EXCITER(addr, U8(GetRvbWord(RVB_EXCITER))));
    now(CM_MCS_RVB_STEREO(addr, U8(GetRvbWord(RVB_STEREO))));
    now(CM_MCS_RVB_REFLECT(addr, U8(GetRvbWord(RVB_REFLECT))));
    return true;
}

BSTM LUnitControl::BuildUnitFile() const
{
    std::array<bool, SLOT_RECORDS> inUse{};
    // One flag per slot record, taken from IsSlotRecordInUse.
    for (int i = 0; i < SLOT_RECORDS; ++i)
        inUse[static_cast<std::size_t>(i)] = IsSlotRecordInUse(i);
    return MakeUnitFile(unitInfo, slotRecords, inUse);
}

FileOutcome LUnitControl::SaveUnitFile(const QString& path) const
{
    // The outcome of the write is passed back unchanged.
    return WriteFileBytes(path, BuildUnitFile());
}
