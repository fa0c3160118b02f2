#pragma once
// Every command the editor sends, one class each. A class only fills the
// unit address, the command code and the payload of its LCmd; 16-bit values
// go out low byte first and every argument contributes its low bits. Build
// one on the stack, hand it to the send path, let it go.
//
// Classes that carry caller data of variable length refuse a payload over
// 254 bytes: the command is then invalid (IsValid() false, empty payload)
// and its frame is empty.

#include "link/LBandParam.h"
#include "link/Lcmd.h"

#include <array>
#include <cstdint>
#include <span>

// Command codes sent by the editor.
namespace CmdCode {
inline constexpr std::uint8_t MCU_RESET = 0x04;
inline constexpr std::uint8_t END_OF_TRANSFER = 0x0F;
inline constexpr std::uint8_t PROBE = 0x10;
inline constexpr std::uint8_t RELEASE = 0x11;
inline constexpr std::uint8_t PING = 0x12;
inline constexpr std::uint8_t IDENTITY = 0x13;
inline constexpr std::uint8_t READ_START = 0x14;
inline constexpr std::uint8_t DSP_THOUSAND = 0x17;
inline constexpr std::uint8_t READ_EEPROM = 0x19;
inline constexpr std::uint8_t WRITE_EEPROM = 0x1A;
inline constexpr std::uint8_t RECALL = 0x20;
inline constexpr std::uint8_t STORE = 0x21;
inline constexpr std::uint8_t PARAM_READ = 0x22;
inline constexpr std::uint8_t FACTORY_DEFAULT = 0x23;
inline constexpr std::uint8_t SELECT_SLOT = 0x24;
inline constexpr std::uint8_t DOWNLOAD = 0x25;
inline constexpr std::uint8_t PRESETNAME = 0x26;
inline constexpr std::uint8_t PARAM_CHUNK = 0x27;
inline constexpr std::uint8_t SLOT_CHUNK = 0x28;
inline constexpr std::uint8_t SLOT_INFO = 0x29;
inline constexpr std::uint8_t IN_SEL = 0x2B;
inline constexpr std::uint8_t LOCK_STATE = 0x2C;
inline constexpr std::uint8_t PASS_SUBMIT = 0x2D;
inline constexpr std::uint8_t SET_LOCK = 0x2F;
inline constexpr std::uint8_t COMP = 0x30;
inline constexpr std::uint8_t LOW_PASS = 0x31;
inline constexpr std::uint8_t HIGH_PASS = 0x32;
inline constexpr std::uint8_t PEQ = 0x33;
inline constexpr std::uint8_t GAIN = 0x34;
inline constexpr std::uint8_t MUTE = 0x35;
inline constexpr std::uint8_t POLARITY = 0x36;
inline constexpr std::uint8_t LIMIT = 0x37;
inline constexpr std::uint8_t DELAY = 0x38;
inline constexpr std::uint8_t WORK_MODE = 0x39;
inline constexpr std::uint8_t ECHO = 0x3B;
inline constexpr std::uint8_t RVB = 0x3C;
inline constexpr std::uint8_t AGC = 0x3D;
inline constexpr std::uint8_t KEYSHIFT = 0x3E;
inline constexpr std::uint8_t BAL = 0x3F;
inline constexpr std::uint8_t LEVEL = 0x40;
inline constexpr std::uint8_t AUTO_MUTE = 0x43;
inline constexpr std::uint8_t ECHO2 = 0x44;
inline constexpr std::uint8_t HI_MODE = 0x45;         // 'E'
inline constexpr std::uint8_t MIC_EQ_BYPASS = 0x46;   // 'F'
inline constexpr std::uint8_t MIC_A = 0x47;           // 'G'
inline constexpr std::uint8_t ECHO_STEREO = 0x48;     // 'H'
inline constexpr std::uint8_t ECHO_FB_EQ = 0x49;
inline constexpr std::uint8_t ECHO_TYPE = 0x4A;       // 'J'
inline constexpr std::uint8_t RVB_PREDLY = 0x60;
inline constexpr std::uint8_t RVB_TIME = 0x61;
inline constexpr std::uint8_t VOL_PERCENT = 0x62;
inline constexpr std::uint8_t FBT = 0x63;
inline constexpr std::uint8_t RVB_STEREO = 0x65;
inline constexpr std::uint8_t RVB_EXCITER = 0x66;
inline constexpr std::uint8_t RVB_REFLECT = 0x67;
inline constexpr std::uint8_t PRE_GAIN = 0x68;
inline constexpr std::uint8_t BBE = 0x69;
inline constexpr std::uint8_t WORK_STATUS = 0x6A;
inline constexpr std::uint8_t MIC_EXCITER = 0x6B;
inline constexpr std::uint8_t BBE_XOVER = 0x6F;
}  // namespace CmdCode

// The nine echo words in record order.
enum EchoWord { ECHO_PREDELAY, ECHO_DELAY, ECHO_DELAY2, ECHO_REPEAT, ECHO_REPEAT2, ECHO_GAIN,
                ECHO_DOUBLE, ECHO_TYPE, ECHO_STEREO, ECHO_WORD_COUNT };
using EchoWords = std::array<std::uint16_t, ECHO_WORD_COUNT>;

// Channel, value.
class CM_MCS_LIMIT : public LCmd {
public:
    CM_MCS_LIMIT(std::uint8_t addr, std::uint8_t channel, std::uint8_t value);
};

// Output channel and the four compressor words.
class CM_MCS_COMP : public LCmd {
public:
    CM_MCS_COMP(std::uint8_t addr, std::uint8_t channel, const std::array<std::uint16_t, 4>& words);
};

class CM_MCS_KEYSHIFT : public LCmd {
public:
    CM_MCS_KEYSHIFT(std::uint8_t addr, std::uint8_t value);
};

// Generic command: a code with one payload byte, or none.
class CM_MCS_CMD : public LCmd {
public:
    CM_MCS_CMD(std::uint8_t addr, std::uint8_t code, std::uint8_t value);
    CM_MCS_CMD(std::uint8_t addr, std::uint8_t code);
};

// Sends 1 when inverted is non-zero, else 0.
class CM_MCS_POLARITY : public LCmd {
public:
    CM_MCS_POLARITY(std::uint8_t addr, std::uint8_t channel, std::uint8_t inverted);
};

// Channel, band, gain (2), frequency (2), Q, type.
class CM_MCS_PEQ : public LCmd {
public:
    CM_MCS_PEQ(std::uint8_t addr, std::uint8_t channel, std::uint8_t band, const LBandParam& band_);
};

// Channel, frequency index (2), cut-filter kind.
class CM_MCS_HIGH_PASS : public LCmd {
public:
    CM_MCS_HIGH_PASS(std::uint8_t addr, std::uint8_t channel, std::uint16_t freq, std::uint8_t type);
};

class CM_MCS_LOW_PASS : public LCmd {
public:
    CM_MCS_LOW_PASS(std::uint8_t addr, std::uint8_t channel, std::uint16_t freq, std::uint8_t type);
};

class CM_MCS_GAIN : public LCmd {
public:
    CM_MCS_GAIN(std::uint8_t addr, std::uint8_t channel, std::uint16_t value);
};

// Channel 13 mutes all channels.
class CM_MCS_MUTE : public LCmd {
public:
    CM_MCS_MUTE(std::uint8_t addr, std::uint8_t channel, std::uint8_t state);
};

class CM_MCS_DELAY : public LCmd {
public:
    CM_MCS_DELAY(std::uint8_t addr, std::uint8_t delayId, std::uint16_t value);
};

class CM_MCS_WORK_MODE : public LCmd {
public:
    CM_MCS_WORK_MODE(std::uint8_t addr, std::uint8_t mode, std::uint8_t sineIndex);
};

// Takes the whole echo record; sends pre-delay, delay, repeat, gain, double.
class CM_MCS_ECHO : public LCmd {
public:
    CM_MCS_ECHO(std::uint8_t addr, const EchoWords& words);
};

class CM_MCS_RVB : public LCmd {
public:
    CM_MCS_RVB(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_AGC : public LCmd {
public:
    CM_MCS_AGC(std::uint8_t addr, std::uint8_t value);
};

// Output channel, mix source (0 mics, 1 music, 2 echo, 3 reverb), level.
class CM_MCS_BAL : public LCmd {
public:
    CM_MCS_BAL(std::uint8_t addr, std::uint8_t channel, std::uint8_t source, std::uint8_t value);
};

class CM_MCS_IN_SEL : public LCmd {
public:
    CM_MCS_IN_SEL(std::uint8_t addr, std::uint8_t value);
};

// Kind (0 = panel lock) and the four password characters.
class CM_MCS_PASS_SUBMIT : public LCmd {
public:
    CM_MCS_PASS_SUBMIT(std::uint8_t addr, std::uint8_t kind, const std::array<std::uint8_t, 4>& password);
};

// The four characters of the new panel-lock password.
class CM_MCS_SET_LOCK : public LCmd {
public:
    CM_MCS_SET_LOCK(std::uint8_t addr, const std::array<std::uint8_t, 4>& password);
};

class CM_MCS_AUTO_MUTE : public LCmd {
public:
    CM_MCS_AUTO_MUTE(std::uint8_t addr, std::uint8_t channel, std::uint8_t value);
};

// Takes the whole echo record; sends delay 2, repeat 2, stereo.
class CM_MCS_ECHO2 : public LCmd {
public:
    CM_MCS_ECHO2(std::uint8_t addr, const EchoWords& words);
};

class CM_MCS_ECHO_FB_EQ : public LCmd {
public:
    CM_MCS_ECHO_FB_EQ(std::uint8_t addr, std::uint8_t byte1, std::uint8_t byte2, std::uint16_t value,
                      std::uint8_t byte3);
};

class CM_MCS_RVB_PREDLY : public LCmd {
public:
    CM_MCS_RVB_PREDLY(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_RVB_TIME : public LCmd {
public:
    CM_MCS_RVB_TIME(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_VOL_PERCENT : public LCmd {
public:
    CM_MCS_VOL_PERCENT(std::uint8_t addr, std::uint8_t selector, std::uint8_t value);
};

class CM_MCS_FBT : public LCmd {
public:
    CM_MCS_FBT(std::uint8_t addr, std::uint8_t channel, std::uint8_t value);
};

class CM_MCS_RVB_STEREO : public LCmd {
public:
    CM_MCS_RVB_STEREO(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_RVB_EXCITER : public LCmd {
public:
    CM_MCS_RVB_EXCITER(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_RVB_REFLECT : public LCmd {
public:
    CM_MCS_RVB_REFLECT(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_PRE_GAIN : public LCmd {
public:
    CM_MCS_PRE_GAIN(std::uint8_t addr, std::uint8_t selector, std::uint8_t value);
};

class CM_MCS_BBE : public LCmd {
public:
    CM_MCS_BBE(std::uint8_t addr, std::uint8_t value);
};

class CM_MCS_MIC_EXCITER : public LCmd {
public:
    CM_MCS_MIC_EXCITER(std::uint8_t addr, std::uint8_t channel, std::uint8_t value);
};

// Band kinds: 2 exciter low, 3 exciter high (microphones), 4 enhancer low,
// 1 enhancer high (music).
class CM_MCS_BBE_XOVER : public LCmd {
public:
    CM_MCS_BBE_XOVER(std::uint8_t addr, std::uint8_t channel, std::uint8_t gain, std::uint16_t freq,
                     std::uint8_t kind);
};

// The preset name and the 7 parameter-block bytes after it.
class CM_MCS_PRESETNAME : public LCmd {
public:
    CM_MCS_PRESETNAME(std::uint8_t addr, const std::array<std::uint8_t, 14>& nameBlock);
};

// One chunk of a slot image for the unit. Note the payload order: chunk
// number first, then the slot. Refused above 252 data bytes.
class CM_MCS_DOWNLOAD : public LCmd {
public:
    CM_MCS_DOWNLOAD(std::uint8_t addr, std::uint8_t slot, std::uint8_t chunk,
                    std::span<const std::uint8_t> data);
};

// 24-bit DSP address (lowest byte first) and a 16-bit value.
class CM_MCS_DSP_THOUSAND : public LCmd {
public:
    CM_MCS_DSP_THOUSAND(std::uint8_t addr, std::uint32_t dspAddress, std::uint16_t value);
};

class CM_MCS_READ_EEPROM : public LCmd {
public:
    CM_MCS_READ_EEPROM(std::uint8_t addr, std::uint16_t memAddress, std::uint8_t count);
};

// Memory address, count, data; the count is the data's size. Refused above
// 251 data bytes.
class CM_MCS_WRITE_EEPROM : public LCmd {
public:
    CM_MCS_WRITE_EEPROM(std::uint8_t addr, std::uint16_t memAddress, std::span<const std::uint8_t> data);
};

class CM_MCS_MCU_RESET : public LCmd {
public:
    explicit CM_MCS_MCU_RESET(std::uint8_t addr);
};
