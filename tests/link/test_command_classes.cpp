/*
 * Checks each command class against bytes built by hand. GetBytes(0) gives the payload and
 * GetBytes(1) gives the whole frame. Frame rebuilds the frame on its own, so framing and checksum
 * are checked apart from how each class encodes its payload. Further tests fix a few frames byte
 * for byte. They also show that wide arguments keep only their low bits, and that data past the
 * length limit makes a command invalid with empty bytes.
 */
#include "link/LcmdClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Frame as it travels: 10 02 00 addr len code payload 10 03 xor.
BSTM Frame(std::uint8_t addr, std::uint8_t code, const BSTM& payload)
{
    // The length byte counts the code plus the payload, so an empty payload gives 1 and a 254-byte
    // payload gives 255.
    BSTM f{0x10, 0x02, 0x00, addr, static_cast<std::uint8_t>(payload.size() + 1), code};
    f.insert(f.end(), payload.begin(), payload.end());
    f.push_back(0x10);
    f.push_back(0x03);
    // The check byte is the XOR of every byte before it, header and 10 03 included: for LIMIT(1,
    // 0, 5) this gives 0x31, as LiteralFrames also expects.
    std::uint8_t x = 0;
    for (auto b : f)
        x ^= b;
    f.push_back(x);
    return f;
}

struct Golden {
    std::string name;
    LCmd cmd;
    std::uint8_t code;
    BSTM payload;
};

// Each word has two equal bytes, so the ECHO cases show which words a class sends (ECHO words 1,
// 2, 4, 6 and 7; ECHO2 words 3, 5 and 9) whatever the byte order.
const EchoWords kEcho = {0x0101, 0x0202, 0x0303, 0x0404, 0x0505, 0x0606, 0x0707, 0x0808, 0x0909};

TEST(CommandClasses, GoldenFramesOfEveryClass)
{
    // Seven text bytes padded with spaces, then raw values that must pass through unchanged.
    const std::array<std::uint8_t, 14> name = {'K', 'T', 'V', '1', ' ', ' ', ' ', 0, 1, 2, 3, 4, 5, 6};
    const BSTM data3 = {0xAA, 0xBB, 0xCC};
    // Multi-byte fields are expected low byte first, for example 499 in COMP as F3 01 and 0x123456
    // in DSP_THOUSAND as 56 34 12. POLARITY sends any nonzero flag as 1, and DOWNLOAD puts its
    // third argument ahead of its second.
    const std::vector<Golden> cases = {
        {"LIMIT", CM_MCS_LIMIT(1, 0, 5), 0x37, {0x00, 0x05}},
        {"COMP", CM_MCS_COMP(1, 4, {7, 49, 499, 0x0123}), 0x30, {4, 7, 0, 49, 0, 0xF3, 0x01, 0x23, 0x01}},
        {"KEYSHIFT", CM_MCS_KEYSHIFT(1, 5), 0x3E, {5}},
        {"CMD with byte", CM_MCS_CMD(1, 0x45, 2), 0x45, {2}},
        {"CMD without byte", CM_MCS_CMD(1, 0x12), 0x12, {}},
        {"POLARITY flag 5", CM_MCS_POLARITY(1, 3, 5), 0x36, {3, 1}},
        {"POLARITY flag 0", CM_MCS_POLARITY(1, 3, 0), 0x36, {3, 0}},
        {"PEQ", CM_MCS_PEQ(1, 7, 2, {130, 140, 40, 0}), 0x33, {7, 2, 0x82, 0, 0x8C, 0, 0x28, 0}},
        {"HIGH_PASS", CM_MCS_HIGH_PASS(1, 2, 0x0123, 3), 0x32, {2, 0x23, 0x01, 3}},
        {"LOW_PASS", CM_MCS_LOW_PASS(1, 5, 71, 10), 0x31, {5, 71, 0, 10}},
        {"GAIN", CM_MCS_GAIN(1, 0, 0x0123), 0x34, {0, 0x23, 0x01}},
        {"MUTE", CM_MCS_MUTE(1, 13, 1), 0x35, {13, 1}},
        {"DELAY", CM_MCS_DELAY(1, 9, 240), 0x38, {9, 240, 0}},
        {"WORK_MODE", CM_MCS_WORK_MODE(1, 2, 170), 0x39, {2, 170}},
        {"ECHO", CM_MCS_ECHO(1, kEcho), 0x3B, {1, 1, 2, 2, 4, 4, 6, 6, 7, 7}},
        {"RVB", CM_MCS_RVB(1, 30), 0x3C, {30}},
        {"AGC", CM_MCS_AGC(1, 1), 0x3D, {1}},
        {"BAL", CM_MCS_BAL(1, 6, 3, 90), 0x3F, {6, 3, 90}},
        {"IN_SEL", CM_MCS_IN_SEL(1, 1), 0x2B, {1}},
        {"PASS_SUBMIT", CM_MCS_PASS_SUBMIT(1, 0, {'1', '2', '3', '4'}), 0x2D, {0, '1', '2', '3', '4'}},
        {"SET_LOCK", CM_MCS_SET_LOCK(1, {'a', 'b', 'c', 'd'}), 0x2F, {'a', 'b', 'c', 'd'}},
        {"AUTO_MUTE", CM_MCS_AUTO_MUTE(1, 2, 7), 0x43, {2, 7}},
        {"ECHO2", CM_MCS_ECHO2(1, kEcho), 0x44, {3, 3, 5, 5, 9, 9}},
        {"ECHO_FB_EQ", CM_MCS_ECHO_FB_EQ(1, 1, 2, 0x0304, 5), 0x49, {1, 2, 4, 3, 5}},
        {"RVB_PREDLY", CM_MCS_RVB_PREDLY(1, 50), 0x60, {50}},
        {"RVB_TIME", CM_MCS_RVB_TIME(1, 139), 0x61, {139}},
        {"VOL_PERCENT", CM_MCS_VOL_PERCENT(1, 7, 50), 0x62, {7, 50}},
        {"FBT", CM_MCS_FBT(1, 1, 1), 0x63, {1, 1}},
        {"RVB_STEREO", CM_MCS_RVB_STEREO(1, 1), 0x65, {1}},
        {"RVB_EXCITER", CM_MCS_RVB_EXCITER(1, 32), 0x66, {32}},
        {"RVB_REFLECT", CM_MCS_RVB_REFLECT(1, 12), 0x67, {12}},
        {"PRE_GAIN", CM_MCS_PRE_GAIN(1, 1, 100), 0x68, {1, 100}},
        {"BBE", CM_MCS_BBE(1, 3), 0x69, {3}},
        {"MIC_EXCITER", CM_MCS_MIC_EXCITER(1, 1, 4), 0x6B, {1, 4}},
        {"BBE_XOVER", CM_MCS_BBE_XOVER(1, 0, 0xFD, 88, 2), 0x6F, {0, 0xFD, 88, 0, 2}},
        {"PRESETNAME", CM_MCS_PRESETNAME(1, name), 0x26, BSTM(name.begin(), name.end())},
        {"DOWNLOAD swaps slot and chunk", CM_MCS_DOWNLOAD(1, 4, 31, data3), 0x25, {31, 4, 0xAA, 0xBB, 0xCC}},
        {"DOWNLOAD count 0", CM_MCS_DOWNLOAD(1, 4, 7, {}), 0x25, {7, 4}},
        {"DSP_THOUSAND", CM_MCS_DSP_THOUSAND(1, 0x123456, 0xABCD), 0x17, {0x56, 0x34, 0x12, 0xCD, 0xAB}},
        {"READ_EEPROM", CM_MCS_READ_EEPROM(1, 0x0102, 19), 0x19, {0x02, 0x01, 19}},
        {"WRITE_EEPROM", CM_MCS_WRITE_EEPROM(1, 0, data3), 0x1A, {0, 0, 3, 0xAA, 0xBB, 0xCC}},
        {"MCU_RESET", CM_MCS_MCU_RESET(1), 0x04, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.cmd.IsValid());
        EXPECT_EQ(c.cmd.GetAddress(), 1);
        EXPECT_EQ(c.cmd.GetCode(), c.code);
        // Payload and frame are compared separately, so an encoding error and a framing error fail
        // on different lines.
        EXPECT_EQ(c.cmd.GetBytes(0), c.payload);
        EXPECT_EQ(c.cmd.GetBytes(1), Frame(1, c.code, c.payload));
    }
}

TEST(CommandClasses, LiteralFrames)
{
    EXPECT_EQ(CM_MCS_LIMIT(1, 0, 5).GetBytes(1),
              (BSTM{0x10, 0x02, 0x00, 0x01, 0x03, 0x37, 0x00, 0x05, 0x10, 0x03, 0x31}));
    const BSTM peq = CM_MCS_PEQ(1, 7, 2, {130, 140, 40, 0}).GetBytes(1);
    // The check byte is cut off, so this pins the header, the length 9 (code plus eight payload
    // bytes) and the trailer.
    EXPECT_EQ(BSTM(peq.begin(), peq.end() - 1),
              (BSTM{0x10, 0x02, 0x00, 0x01, 0x09, 0x33, 0x07, 0x02, 0x82, 0x00, 0x8C, 0x00, 0x28, 0x00, 0x10, 0x03}));
    // Nine bytes is the frame of an empty payload: six header bytes including the code, two
    // trailer bytes and the check byte.
    EXPECT_EQ(CM_MCS_MCU_RESET(1).GetBytes(1).size(), 9u);
    EXPECT_EQ(CM_MCS_CMD(1, 0x40).GetBytes(1).size(), 9u);
}

TEST(CommandClasses, ArgumentsContributeTheirLowBits)
{
    // The unit address as the main window keeps it is an int; only its low
    // byte reaches the frame.
    EXPECT_EQ(CM_MCS_CMD(static_cast<std::uint8_t>(0x101), 0x12).GetBytes(1)[3], 0x01);
    // 0xFF123456 is wider than the three bytes the class sends, so the payload holds 56 34 12 and
    // the 0xFF is dropped.
    EXPECT_EQ(CM_MCS_DSP_THOUSAND(1, 0xFF123456, 0).GetBytes(0)[2], 0x12);
}

TEST(CommandClasses, OverlongDataIsRefused)
{
    // 252 data bytes plus DOWNLOAD's two leading bytes make a 254-byte payload with length byte
    // 255; one more byte would not fit.
    const BSTM fits(252, 0x55);
    const BSTM tooLong(253, 0x55);
    const CM_MCS_DOWNLOAD ok(1, 1, 0, fits);
    EXPECT_TRUE(ok.IsValid());
    EXPECT_EQ(ok.GetBytes(1).size(), 254u + 9u);  // LEN 255
    const CM_MCS_DOWNLOAD refused(1, 1, 0, tooLong);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_TRUE(refused.GetBytes(0).empty());
    EXPECT_TRUE(refused.GetBytes(1).empty());

    // WRITE_EEPROM puts three bytes ahead of its data, so its limit is 251 data bytes.
    EXPECT_TRUE(CM_MCS_WRITE_EEPROM(1, 0, BSTM(251, 1)).IsValid());
    const CM_MCS_WRITE_EEPROM eeprom(1, 0, BSTM(252, 1));
    EXPECT_FALSE(eeprom.IsValid());
    EXPECT_TRUE(eeprom.GetBytes(1).empty());

    // The raw-bytes constructor refuses the same.
    EXPECT_TRUE(LCmd(BSTM(254, 0), 0).IsValid());
    // 254 raw bytes are accepted and 255 are refused, the same bound on the payload that the
    // classes keep.
    const LCmd raw(BSTM(255, 0), 0);
    EXPECT_FALSE(raw.IsValid());
    EXPECT_TRUE(raw.GetBytes(0).empty());
    EXPECT_TRUE(raw.GetBytes(1).empty());
}

}  // namespace
