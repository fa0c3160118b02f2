#pragma once
// The parameter model: the editor's copy of everything the unit holds.
//
// The first member is the unit's 1566-byte parameter block, kept as bytes
// (16-bit words low byte first) so that it is byte-for-byte the unit's own
// memory, the parameter image and a preset file. Block layout (offsets):
//
//      0     1  a byte outside the image
//      1     7  preset name, blank padded
//      8   3x232 input blocks, channels 0, 1, 2 (mic 1, mic 2, music)
//    704   4x98  output blocks of layout A, channels 3..6
//   1096   132  effect block: echo EQ (channel 7), echo words, reverb EQ
//               (channel 8), reverb words
//   1228   4x80  output blocks of layout B, channels 3..6 (bands, mix)
//   1548   18   mode words: mute bits, HI mode, mic-EQ bypass, mic A,
//               volume percent 0, limiter of channel 0, work status, two
//               reserved
//
// The HI mode word picks the output layout in force: 1 is layout A, any
// other value layout B. Band records and mix levels of outputs go to the
// layout in force; compressor, polarity, delays and gain control live only
// in the layout A blocks.
//
// Channels: 0..2 inputs, 3..6 outputs, 7 echo EQ, 8 reverb EQ, 13 all
// (mute only). Every getter and setter checks channel and band: a band
// outside the channel's records reads as a zero record and stores nothing.
// Setters store first and then send through the main window (MainServices)
// unless sending is suppressed; a setter whose channel has no such field
// stores nothing and still sends the caller's command.

#include "link/FileWrite.h"
#include "link/LBandParam.h"
#include "link/Lcmd.h"
#include "link/LcmdClasses.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Offsets inside the parameter block.
namespace BlockLayout {
inline constexpr std::size_t SIZE = 1566;
inline constexpr std::size_t NAME = 1;
inline constexpr std::size_t NAME_LEN = 7;

inline constexpr std::size_t INPUT = 8;
inline constexpr std::size_t INPUT_SIZE = 232;
inline constexpr int INPUT_BANDS = 34;
// Word offsets within an input block.
inline constexpr std::size_t IN_GATE = 204;
inline constexpr std::size_t IN_LOW_GAIN = 206;   // signed
inline constexpr std::size_t IN_LOW_FREQ = 208;
inline constexpr std::size_t IN_HIGH_GAIN = 210;  // signed
inline constexpr std::size_t IN_HIGH_FREQ = 212;
inline constexpr std::size_t IN_EXCITER = 214;    // exciter (mics) or enhancer (music) amount
inline constexpr std::size_t IN_GAIN = 216;
inline constexpr std::size_t IN_LIMIT = 218;
inline constexpr std::size_t IN_POLARITY = 220;
inline constexpr std::size_t IN_FBT = 222;
inline constexpr std::size_t IN_KEYSHIFT = 224;   // music only, as the three below
inline constexpr std::size_t IN_INSEL = 226;
inline constexpr std::size_t IN_PREGAIN0 = 228;
inline constexpr std::size_t IN_PREGAIN1 = 230;
inline constexpr int MIC_LOW_CUT_BAND = 21;
inline constexpr int MUSIC_LOW_CUT_BAND = 11;

inline constexpr std::size_t OUT_A = 704;
inline constexpr std::size_t OUT_A_SIZE = 98;
inline constexpr std::size_t OUT_B = 1228;
inline constexpr std::size_t OUT_B_SIZE = 80;
inline constexpr int OUTPUT_BANDS = 12;
inline constexpr int OUT_LOW_CUT_BAND = 6;
inline constexpr int OUT_HIGH_CUT_BAND = 7;
// Word offsets within an output block (mix levels in both layouts, the rest
// in layout A only).
inline constexpr std::size_t OUT_MIX = 72;
inline constexpr std::size_t OUT_COMP = 80;
inline constexpr std::size_t OUT_RESERVED = 88;
inline constexpr std::size_t OUT_POLARITY = 90;
inline constexpr std::size_t OUT_DELAY1 = 92;
inline constexpr std::size_t OUT_DELAY2 = 94;
inline constexpr std::size_t OUT_AGC = 96;

inline constexpr std::size_t EFFECT = 1096;
inline constexpr std::size_t EFFECT_SIZE = 132;
inline constexpr std::size_t ECHO_EQ = 1096;
inline constexpr std::size_t ECHO_WORDS = 1144;
inline constexpr std::size_t RVB_EQ = 1162;
inline constexpr std::size_t RVB_WORDS = 1210;
inline constexpr int FX_BANDS = 8;

inline constexpr std::size_t MUTE = 1548;
inline constexpr std::size_t HI_MODE = 1550;
inline constexpr std::size_t MIC_EQ_BYPASS = 1552;
inline constexpr std::size_t MIC_A = 1554;
inline constexpr std::size_t VOL_PERCENT0 = 1556;
inline constexpr std::size_t LIMIT0 = 1558;
inline constexpr std::size_t WORK_STATUS = 1560;  // 0 memorize, 1 forget, 2 start with U01

inline constexpr std::size_t InputBase(int c) { return INPUT + INPUT_SIZE * static_cast<std::size_t>(c); }
inline constexpr std::size_t OutABase(int ch) { return OUT_A + OUT_A_SIZE * static_cast<std::size_t>(ch - 3); }
inline constexpr std::size_t OutBBase(int ch) { return OUT_B + OUT_B_SIZE * static_cast<std::size_t>(ch - 3); }
}  // namespace BlockLayout

// The nine reverb words in record order.
enum RvbWord { RVB_PREDELAY, RVB_STEREO, RVB_EXCITER, RVB_REFLECT, RVB_LEVEL, RVB_TIME, RVB_POLARITY,
               RVB_VOL_PERCENT, RVB_LIMIT, RVB_WORD_COUNT };

// Channel numbers.
inline constexpr int CH_IN_A = 0;
inline constexpr int CH_IN_B = 1;
inline constexpr int CH_IN_C = 2;
inline constexpr int CH_OUT_FIRST = 3;
inline constexpr int CH_OUT_LAST = 6;
inline constexpr int CH_ECHO_EQ = 7;
inline constexpr int CH_RVB_EQ = 8;
inline constexpr int CH_ALL = 13;

// Channel kinds and the addresses that hang on a channel or an id alone;
// the editor's model and the simulated unit must agree on them.
namespace BlockLayout {
inline constexpr bool IsInput(int ch) { return ch >= CH_IN_A && ch <= CH_IN_C; }
inline constexpr bool IsMic(int ch) { return ch == CH_IN_A || ch == CH_IN_B; }
inline constexpr bool IsOutput(int ch) { return ch >= CH_OUT_FIRST && ch <= CH_OUT_LAST; }

// Delay id to its word in the layout A blocks; 0 for an unknown id.
inline constexpr std::size_t DelayOffset(int id)
{
    switch (id) {
    case 9: return OutABase(3) + OUT_DELAY1;
    case 10: return OutABase(3) + OUT_DELAY2;
    case 4: return OutABase(4) + OUT_DELAY1;
    case 5: return OutABase(5) + OUT_DELAY1;
    case 11: return OutABase(6) + OUT_DELAY1;
    case 12: return OutABase(6) + OUT_DELAY2;
    default: return 0;
    }
}

// Bit of the mute word for a channel, -1 when it has none.
inline constexpr int MuteBit(int ch)
{
    if (ch == CH_ALL)
        return 0;
    if (ch == CH_IN_A)
        return 1;
    if (ch == CH_IN_C)
        return 2;
    if (IsOutput(ch))
        return ch;
    return -1;
}
}  // namespace BlockLayout

inline constexpr std::size_t IMAGE_SIZE = 1565;   // block bytes 1..1565
inline constexpr int READBACK_CHUNKS = 32;
inline constexpr std::size_t READBACK_CHUNK_DATA = 50;
inline constexpr int PRESET_SLOTS = 16;
inline constexpr int SLOT_RECORDS = 17;
inline constexpr std::size_t SLOT_RECORD_SIZE = 1572;  // slot number + 1571 bytes
inline constexpr std::size_t UNIT_INFO_SIZE = 19;
inline constexpr int EFFECT_TEMPLATES = 5;

using ParamBlock = std::array<std::uint8_t, BlockLayout::SIZE>;
using SlotRecord = std::array<std::uint8_t, SLOT_RECORD_SIZE>;
using EffectBlock = std::array<std::uint8_t, BlockLayout::EFFECT_SIZE>;

class LUnitControl {
public:
    LUnitControl();

    // Copies the default block over the parameter block.
    void LoadDefaults();
    static const ParamBlock& DefaultBlock();
    // The factory effect templates, each laid out as the effect block.
    static const std::array<EffectBlock, EFFECT_TEMPLATES>& EffectTemplates();

    // Raw access, for the simulated unit and for tests.
    const ParamBlock& Block() const { return block; }
    std::uint16_t GetBlockWord(std::size_t offset) const;  // 0 outside the block

    // True when layout A is in force (HI mode word 1).
    bool IsLayoutA() const { return Word(BlockLayout::HI_MODE) == 1; }
    // Number of band records of a channel: 34 inputs, 12 outputs, 8 for 7 and 8.
    static int BandCount(int channel);
    // Offset of a band record in the block, 0 when the channel has no such
    // band (offset 0 is never a record). layoutA picks the output layout.
    static std::size_t BandOffset(int channel, int band, bool layoutA);
    // Offset of a channel's low-cut record, 0 when it has none.
    static std::size_t LowCutOffset(int channel, bool layoutA);

    // --- Getters --------------------------------------------------------
    LBandParam GetBand(int channel, int band) const;
    std::uint8_t GetBandBypass(int channel, int band) const;
    LBandParam GetDefaultBand(int channel, int band) const;
    LBandParam GetHighPass(int channel) const;  // low cut
    LBandParam GetLowPass(int channel) const;   // high cut, outputs only
    std::uint16_t GetBal(int channel, int source) const;
    std::array<std::uint16_t, 4> GetComp(int channel) const;
    std::uint16_t GetGain(int channel) const;
    std::uint8_t GetLimit(int channel) const;
    std::uint8_t GetPolarity(int channel) const;
    std::uint8_t GetMute(int channel) const;
    std::uint16_t GetAutoMute(int channel) const;
    std::uint16_t GetPreGain(int selector) const;
    std::uint16_t GetDelay(int delayId) const;
    std::uint16_t GetVolPercent(int selector) const;
    std::uint8_t IsPresetFlagSet(int slotIndex) const;

    // Fields that the main window shows and that have no getter of their own.
    std::uint16_t GetHiMode() const { return Word(BlockLayout::HI_MODE); }
    std::uint16_t GetMicEqBypass() const { return Word(BlockLayout::MIC_EQ_BYPASS); }
    std::uint16_t GetMicA() const { return Word(BlockLayout::MIC_A); }
    std::uint16_t GetMuteWord() const { return Word(BlockLayout::MUTE); }
    std::uint16_t GetWorkStatus() const { return Word(BlockLayout::WORK_STATUS); }
    // Store only: the main window sends the working status itself.
    void SetWorkStatus(std::uint16_t value) { SetWord(BlockLayout::WORK_STATUS, value); }
    EchoWords GetEchoWords() const;
    std::uint16_t GetRvbWord(int index) const;  // RvbWord
    // Exciter (channels 0, 1) or enhancer (channel 2) band: signed gain and
    // frequency index.
    std::int16_t GetExciterBandGain(int channel, bool high) const;
    std::uint16_t GetExciterBandFreq(int channel, bool high) const;
    std::uint16_t GetMicExciter(int channel) const;  // exciter amount, channels 0, 1
    std::uint16_t GetBbe() const;                     // enhancer amount
    std::uint16_t GetFbt(int channel) const;
    std::uint16_t GetKeyShift() const;
    std::uint16_t GetInSel() const;
    std::uint16_t GetAgc() const;
    // The main window's echo controls keep the echo record here and send
    // CM_MCS_ECHO, CM_MCS_ECHO2 or code 'H'/'J' themselves; stores only.
    void SetEchoWord(int index, std::uint16_t value);

    // --- Setters: store, then send unless suppressed ----------------------
    void SetPeq(int channel, int band, const LBandParam& rec, std::uint8_t bypass);   // append 0
    void SetPeq2(int channel, int band, const LBandParam& rec, std::uint8_t bypass);  // append 1
    void SetHighPass(int channel, const LBandParam& rec);
    void SetHighPass2(int channel, const LBandParam& rec);
    void SetLowPass(int channel, const LBandParam& rec);
    void SetBal(int channel, int source, std::uint16_t value);
    void SetComp(int channel, const std::array<std::uint16_t, 4>& words);
    void SetGain(int channel, std::uint16_t value);
    void SetLimit(int channel, std::uint8_t value);
    void SetPolarity(std::int8_t channel, std::uint8_t value);
    void SetAutoMute(int channel, std::uint16_t value);
    void SetMicExciter(int channel, std::uint16_t value);
    void SetBbe(std::uint16_t value);
    void SetFbt(int channel, std::uint8_t value);
    void SetKeyShift(std::uint16_t value);
    void SetInSel(std::uint16_t value);
    void SetPreGain(int selector, std::uint16_t value);
    void SetDelay(int delayId, std::uint16_t value);
    void SetAgc(std::uint16_t value);
    void SetVolPercent(std::uint8_t selector, std::uint16_t value);
    void SetRvbPredly(std::uint16_t value);
    void SetRvbStereo(std::uint16_t value);
    void SetRvbExciter(std::uint16_t value);
    void SetRvbReflect(std::uint16_t value);
    void SetRvb(std::uint16_t value);
    void SetRvbTime(std::uint16_t value);
    void SetHiMode(std::uint16_t value);
    void SetMicEqBypass(std::uint16_t value);
    void SetMicA(std::uint16_t value);
    // Written at once (SendNow, append 0).
    void SetMute(int channel, std::uint8_t on);
    // Store only; the exciter and enhancer dialogs send CM_MCS_BBE_XOVER.
    void SetBbeBand(std::int8_t gain, std::uint16_t freq, std::uint8_t high);
    void SetExciterBand(std::int8_t channel, std::int8_t gain, std::uint16_t freq, std::uint8_t high);

    // --- Parameter image ----------------------------------------------------
    // Block bytes 1..1565 with bypassed bands written as gain 120, type 0.
    // The all-mute bit is cleared in the image only.
    std::string ToImage() const;
    // Who takes a loaded image: the model alone (no unit is linked), or a
    // linked unit, whose copy the model is.
    enum class ImageTo { Model, Unit };
    // Loads an image and sends every value at once, in the unit's order, with
    // the unit muted meanwhile. Alone, the model takes every field of the
    // image but the three reserved mode words. For a unit, the model takes
    // what the commands carry, where and as the unit keeps it, and keeps its
    // own (the unit's) value wherever no command reaches: the reserved records
    // and words, a microphone's last four words and the key shift, a cut
    // record's gain and Q, input A's own limiter word, the microphone-A and
    // music mute bits. An image shorter than 1565 bytes changes and sends
    // nothing and returns false.
    bool FromImage(const BSTM& image, ImageTo to = ImageTo::Model);
    // One read-back chunk: byte 0 the chunk number 0..31, then at most 50
    // data bytes (others are dropped). Chunk 0 starts a transfer and clears
    // the buffer; once all 32 chunks of that transfer are in, block bytes
    // 1..1561 are loaded and true is returned. Nothing is sent.
    bool ReadBackChunk(const BSTM& chunk);
    // What became of a chunk: refused (more than 50 data bytes, a number
    // outside 0..31, or of no running transfer), stored, or stored
    // as the one that completed the transfer.
    enum class ChunkTake { Refused, Stored, Complete };
    ChunkTake TakeReadBackChunk(const BSTM& chunk);
    void ClearBypassFlags();

    // --- Preset slots and unit information ----------------------------------
    // Flag i becomes 1 when byte i is 0xFF; needs 16 bytes, else ignored.
    bool SetPresetFlags(const BSTM& flags);
    void SetPresetUsed(int slotIndex);
    // Bytes 0..6 become the preset name; needs 7 bytes.
    bool SetNameFromVector(const BSTM& name);
    std::array<std::uint8_t, BlockLayout::NAME_LEN> GetPresetName() const;
    // The 14 block bytes from the name on, as CM_MCS_PRESETNAME sends them.
    std::array<std::uint8_t, 14> GetPresetNameBlock() const;
    // "Default" in every row of both preset lists.
    void SetDefaultPresetNames();
    // Slot s (1..16) named by bytes 1..7 of v (a 0 byte shows as a blank);
    // needs 8 bytes.
    bool SetPresetNameFromVector(int slot, const BSTM& v);
    // Copies up to 19 bytes.
    void SetUnitInfo(const BSTM& info);
    const std::array<std::uint8_t, UNIT_INFO_SIZE>& GetUnitInfo() const { return unitInfo; }
    // Like ReadBackChunk for slot s (1..17); a complete transfer sets record s
    // to s followed by buffer positions 0..1570 and returns true.
    bool ReadBackSlotChunk(int slot, const BSTM& chunk);
    ChunkTake TakeSlotChunk(int slot, const BSTM& chunk);
    // Record of slot s (1..17); a zero record outside.
    const SlotRecord& GetSlotRecord(int slot) const;
    // Record i (0..16) is in use when its preset flag is set; record 16 when
    // the first unit-information byte is non-zero.
    bool IsSlotRecordInUse(int recordIndex) const;

    std::array<std::uint8_t, 254>& ScannedAddresses() { return scannedAddresses; }
    const std::array<std::uint8_t, 254>& ScannedAddresses() const { return scannedAddresses; }

    // --- Effect templates and unit file -------------------------------------
    // Loads template row 0..4 into the effect block and sends it at once.
    // Clears the effect equalisers' bypass flags. False for another row.
    bool LoadEffectPreset(int row);
    // The whole ".unt" content (26793 bytes).
    BSTM BuildUnitFile() const;
    // Writes BuildUnitFile() to path atomically; the outcome says why not.
    FileOutcome SaveUnitFile(const QString& path) const;

private:
    std::uint16_t Word(std::size_t offset) const;
    void SetWord(std::size_t offset, std::uint16_t value);
    LBandParam ReadBand(std::size_t offset) const;
    void WriteBand(std::size_t offset, const LBandParam& rec);
    std::uint8_t* BypassFlag(int channel, int band, bool layoutA);
    const std::uint8_t* BypassFlag(int channel, int band, bool layoutA) const;
    std::size_t HighPassOffset(int channel) const;
    void StorePeq(int channel, int band, const LBandParam& rec, std::uint8_t bypass);
    void StoreHighPass(int channel, const LBandParam& rec);
    ChunkTake StoreChunk(int owner, const BSTM& chunk);

    ParamBlock block{};
    std::array<std::uint8_t, PRESET_SLOTS> presetFlags{};
    std::array<std::uint8_t, UNIT_INFO_SIZE> unitInfo{};
    std::array<std::uint8_t, READBACK_CHUNKS * READBACK_CHUNK_DATA> readBack{};
    std::array<SlotRecord, SLOT_RECORDS> slotRecords{};
    std::array<std::uint8_t, 254> scannedAddresses{};
    std::array<std::array<std::uint8_t, 34>, 7> bypassA{};   // channels 0..6 (outputs: layout A)
    std::array<std::array<std::uint8_t, 8>, 2> bypassFx{};   // channels 7, 8
    std::array<std::array<std::uint8_t, 34>, 4> bypassB{};   // channels 3..6, layout B

    // The running read-back transfer: who started it (-1 none, 0 the
    // parameter read, 1..17 a slot) and which chunks have arrived.
    int readBackOwner = -1;
    std::uint32_t readBackMask = 0;
};
