/*
 * Constructors for each command class: each passes the unit address and its command code to LCmd
 * and appends its arguments to the payload in the unit's field order. Bytes go in as given and
 * 16-bit values go through PutWord, low byte first. The frame itself is built later by
 * LCmd::GetBytes from this payload. The two classes that take caller data of variable length check
 * its size first. When that data would push the payload past MAX_PAYLOAD, they mark the command
 * invalid and leave the payload empty.
 */
#include "link/LcmdClasses.h"

CM_MCS_LIMIT::CM_MCS_LIMIT(std::uint8_t addr, std::uint8_t channel, std::uint8_t value)
    : LCmd(addr, CmdCode::LIMIT)
{
    PutByte(channel);
    PutByte(value);
}

CM_MCS_COMP::CM_MCS_COMP(std::uint8_t addr, std::uint8_t channel, const std::array<std::uint16_t, 4>& words)
    : LCmd(addr, CmdCode::COMP)
{
    PutByte(channel);
    // Four words add 8 bytes after the channel, 9 in all; e.g. the word 499 goes out as 0xF3 then
    // 0x01.
    for (auto w : words)
        PutWord(w);
}

CM_MCS_KEYSHIFT::CM_MCS_KEYSHIFT(std::uint8_t addr, std::uint8_t value) : LCmd(addr, CmdCode::KEYSHIFT)
{
    PutByte(value);
}

// The code is the caller's; this form carries one value byte.
CM_MCS_CMD::CM_MCS_CMD(std::uint8_t addr, std::uint8_t code, std::uint8_t value) : LCmd(addr, code)
{
    PutByte(value);
}

// No payload: the frame's LEN is 1, the code alone.
CM_MCS_CMD::CM_MCS_CMD(std::uint8_t addr, std::uint8_t code) : LCmd(addr, code) {}

CM_MCS_POLARITY::CM_MCS_POLARITY(std::uint8_t addr, std::uint8_t channel, std::uint8_t inverted)
    : LCmd(addr, CmdCode::POLARITY)
{
    PutByte(channel);
    // Any non-zero value is sent as 1, so 2 and 255 both go out as 1.
    PutByte(inverted != 0 ? 1 : 0);
}

CM_MCS_PEQ::CM_MCS_PEQ(std::uint8_t addr, std::uint8_t channel, std::uint8_t band, const LBandParam& rec)
    : LCmd(addr, CmdCode::PEQ)
{
    // Eight bytes: channel and band, then gain and frequency low byte first, then Q and type, in
    // the same order as a band record in the parameter block.
    PutByte(channel);
    PutByte(band);
    PutWord(rec.gain);
    PutWord(rec.freq);
    PutByte(rec.q);
    PutByte(rec.type);
}

CM_MCS_HIGH_PASS::CM_MCS_HIGH_PASS(std::uint8_t addr, std::uint8_t channel, std::uint16_t freq,
                                   std::uint8_t type)
    : LCmd(addr, CmdCode::HIGH_PASS)
{
    PutByte(channel);
    // The frequency is a 16-bit value, so the payload is 4 bytes: channel, frequency low and high,
    // type.
    PutWord(freq);
    PutByte(type);
}

CM_MCS_LOW_PASS::CM_MCS_LOW_PASS(std::uint8_t addr, std::uint8_t channel, std::uint16_t freq,
                                 std::uint8_t type)
    : LCmd(addr, CmdCode::LOW_PASS)
{
    PutByte(channel);
    PutWord(freq);
    PutByte(type);
}

CM_MCS_GAIN::CM_MCS_GAIN(std::uint8_t addr, std::uint8_t channel, std::uint16_t value)
    : LCmd(addr, CmdCode::GAIN)
{
    PutByte(channel);
    PutWord(value);
}

CM_MCS_MUTE::CM_MCS_MUTE(std::uint8_t addr, std::uint8_t channel, std::uint8_t state)
    : LCmd(addr, CmdCode::MUTE)
{
    PutByte(channel);
    PutByte(state);
}

CM_MCS_DELAY::CM_MCS_DELAY(std::uint8_t addr, std::uint8_t delayId, std::uint16_t value)
    : LCmd(addr, CmdCode::DELAY)
{
    PutByte(delayId);
    PutWord(value);
}

CM_MCS_WORK_MODE::CM_MCS_WORK_MODE(std::uint8_t addr, std::uint8_t mode, std::uint8_t sineIndex)
    : LCmd(addr, CmdCode::WORK_MODE)
{
    PutByte(mode);
    PutByte(sineIndex);
}

CM_MCS_ECHO::CM_MCS_ECHO(std::uint8_t addr, const EchoWords& w) : LCmd(addr, CmdCode::ECHO)
{
    // Words are taken from the record by index, not in record order: EchoWords indices 0, 1, 3, 5
    // and 6, 10 bytes in all. The others travel in CM_MCS_ECHO2 or, for the type, a generic
    // command.
    for (int i : {ECHO_PREDELAY, ECHO_DELAY, ECHO_REPEAT, ECHO_GAIN, ECHO_DOUBLE})
        PutWord(w[static_cast<std::size_t>(i)]);
}

CM_MCS_RVB::CM_MCS_RVB(std::uint8_t addr, std::uint8_t value) : LCmd(addr, CmdCode::RVB)
{
    PutByte(value);
}

CM_MCS_AGC::CM_MCS_AGC(std::uint8_t addr, std::uint8_t value) : LCmd(addr, CmdCode::AGC)
{
    PutByte(value);
}

CM_MCS_BAL::CM_MCS_BAL(std::uint8_t addr, std::uint8_t channel, std::uint8_t source, std::uint8_t value)
    : LCmd(addr, CmdCode::BAL)
{
    PutByte(channel);
    PutByte(source);
    PutByte(value);
}

CM_MCS_IN_SEL::CM_MCS_IN_SEL(std::uint8_t addr, std::uint8_t value) : LCmd(addr, CmdCode::IN_SEL)
{
    PutByte(value);
}

CM_MCS_PASS_SUBMIT::CM_MCS_PASS_SUBMIT(std::uint8_t addr, std::uint8_t kind,
                                       const std::array<std::uint8_t, 4>& password)
    : LCmd(addr, CmdCode::PASS_SUBMIT)
{
    // One allocation: a growing payload would leave parts of the password
    // behind in the buffers it outgrew.
    payload.reserve(1 + password.size());
    PutByte(kind);
    for (std::uint8_t c : password)
        PutByte(c);
}

CM_MCS_SET_LOCK::CM_MCS_SET_LOCK(std::uint8_t addr, const std::array<std::uint8_t, 4>& password)
    : LCmd(addr, CmdCode::SET_LOCK)
{
    // The payload is the four password bytes alone, with no kind byte; the destructor wipes it as
    // it does any LCmd payload.
    payload.assign(password.begin(), password.end());
}

CM_MCS_AUTO_MUTE::CM_MCS_AUTO_MUTE(std::uint8_t addr, std::uint8_t channel, std::uint8_t value)
    : LCmd(addr, CmdCode::AUTO_MUTE)
{
    PutByte(channel);
    PutByte(value);
}

CM_MCS_ECHO2::CM_MCS_ECHO2(std::uint8_t addr, const EchoWords& w) : LCmd(addr, CmdCode::ECHO2)
{
    // Indices 2, 4 and 8 of the record, 6 bytes.
    for (int i : {ECHO_DELAY2, ECHO_REPEAT2, ECHO_STEREO})
        PutWord(w[static_cast<std::size_t>(i)]);
}

CM_MCS_ECHO_FB_EQ::CM_MCS_ECHO_FB_EQ(std::uint8_t addr, std::uint8_t byte1, std::uint8_t byte2,
                                     std::uint16_t value, std::uint8_t byte3)
    : LCmd(addr, CmdCode::ECHO_FB_EQ)
{
    PutByte(byte1);
    PutByte(byte2);
    PutWord(value);
    PutByte(byte3);
}

CM_MCS_RVB_PREDLY::CM_MCS_RVB_PREDLY(std::uint8_t addr, std::uint8_t value)
    : LCmd(addr, CmdCode::RVB_PREDLY)
{
    PutByte(value);
}

CM_MCS_RVB_TIME::CM_MCS_RVB_TIME(std::uint8_t addr, std::uint8_t value) : LCmd(addr, CmdCode::RVB_TIME)
{
    PutByte(value);
}

CM_MCS_VOL_PERCENT::CM_MCS_VOL_PERCENT(std::uint8_t addr, std::uint8_t selector, std::uint8_t value)
    : LCmd(addr, CmdCode::VOL_PERCENT)
{
    PutByte(selector);
    PutByte(value);
}

CM_MCS_FBT::CM_MCS_FBT(std::uint8_t addr, std::uint8_t channel, std::uint8_t value)
    : LCmd(addr, CmdCode::FBT)
{
    PutByte(channel);
    PutByte(value);
}

CM_MCS_RVB_STEREO::CM_MCS_RVB_STEREO(std::uint8_t addr, std::uint8_t value)
    : LCmd(addr, CmdCode::RVB_STEREO)
{
    PutByte(value);
}

CM_MCS_RVB_EXCITER::CM_MCS_RVB_EXCITER(std::uint8_t addr, std::uint8_t value)
    : LCmd(addr, CmdCode::RVB_EXCITER)
{
    PutByte(value);
}

CM_MCS_RVB_REFLECT::CM_MCS_RVB_REFLECT(std::uint8_t addr, std::uint8_t value)
    : LCmd(addr, CmdCode::RVB_REFLECT)
{
    PutByte(value);
}

CM_MCS_PRE_GAIN::CM_MCS_PRE_GAIN(std::uint8_t addr, std::uint8_t selector, std::uint8_t value)
    : LCmd(addr, CmdCode::PRE_GAIN)
{
    PutByte(selector);
    PutByte(value);
}

CM_MCS_BBE::CM_MCS_BBE(std::uint8_t addr, std::uint8_t value) : LCmd(addr, CmdCode::BBE)
{
    PutByte(value);
}

CM_MCS_MIC_EXCITER::CM_MCS_MIC_EXCITER(std::uint8_t addr, std::uint8_t channel, std::uint8_t value)
    : LCmd(addr, CmdCode::MIC_EXCITER)
{
    PutByte(channel);
    PutByte(value);
}

CM_MCS_BBE_XOVER::CM_MCS_BBE_XOVER(std::uint8_t addr, std::uint8_t channel, std::uint8_t gain,
                                   std::uint16_t freq, std::uint8_t kind)
    : LCmd(addr, CmdCode::BBE_XOVER)
{
    PutByte(channel);
    PutByte(gain);
    PutWord(freq);
    PutByte(kind);
}

CM_MCS_PRESETNAME::CM_MCS_PRESETNAME(std::uint8_t addr, const std::array<std::uint8_t, 14>& nameBlock)
    : LCmd(addr, CmdCode::PRESETNAME)
{
    payload.assign(nameBlock.begin(), nameBlock.end());
}

CM_MCS_DOWNLOAD::CM_MCS_DOWNLOAD(std::uint8_t addr, std::uint8_t slot, std::uint8_t chunk,
                                 std::span<const std::uint8_t> data)
    : LCmd(addr, CmdCode::DOWNLOAD)
{
    // Two header bytes plus at most 252 data bytes keep the payload within 254; e.g. 253 data
    // bytes make the command invalid and its frame empty.
    if (data.size() > MAX_PAYLOAD - 2) {
        valid = false;
        return;
    }
    // The chunk number precedes the slot, the reverse of the argument order.
    PutByte(chunk);
    PutByte(slot);
    payload.insert(payload.end(), data.begin(), data.end());
}

CM_MCS_DSP_THOUSAND::CM_MCS_DSP_THOUSAND(std::uint8_t addr, std::uint32_t dspAddress, std::uint16_t value)
    : LCmd(addr, CmdCode::DSP_THOUSAND)
{
    // Only the low 24 bits of dspAddress are sent; e.g. 0x012345 goes out as 0x45, 0x23, 0x01,
    // then the value's two bytes.
    PutByte(static_cast<std::uint8_t>(dspAddress & 0xFF));
    PutByte(static_cast<std::uint8_t>((dspAddress >> 8) & 0xFF));
    PutByte(static_cast<std::uint8_t>((dspAddress >> 16) & 0xFF));
    PutWord(value);
}

CM_MCS_READ_EEPROM::CM_MCS_READ_EEPROM(std::uint8_t addr, std::uint16_t memAddress, std::uint8_t count)
    : LCmd(addr, CmdCode::READ_EEPROM)
{
    PutWord(memAddress);
    PutByte(count);
}

CM_MCS_WRITE_EEPROM::CM_MCS_WRITE_EEPROM(std::uint8_t addr, std::uint16_t memAddress,
                                         std::span<const std::uint8_t> data)
    : LCmd(addr, CmdCode::WRITE_EEPROM)
{
    // Address (2), count (1) and data must fit in 254 bytes, so data is capped at 251.
    if (data.size() > MAX_PAYLOAD - 3) {
        valid = false;
        return;
    }
    PutWord(memAddress);
    // The count fits in a byte because data is at most 251 bytes here.
    PutByte(static_cast<std::uint8_t>(data.size()));
    payload.insert(payload.end(), data.begin(), data.end());
}

// No payload: the reset is the code alone.
CM_MCS_MCU_RESET::CM_MCS_MCU_RESET(std::uint8_t addr) : LCmd(addr, CmdCode::MCU_RESET) {}
