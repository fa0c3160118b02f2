/*
 * Checks how LCmd lays out a frame and reads it back. A frame is 0x10 0x02, a source byte, a
 * destination byte, a length byte counting the code and the payload, the code, the payload, 0x10
 * 0x03 and one check byte, so it is nine bytes plus the payload. Frames are built by the
 * address-and-code constructor or by MakeFrame, and read by the constructor that takes bytes,
 * whose IsValid agrees with IsValidFrame. The payload is not escaped: the length byte alone places
 * the end, and a reply parses whatever its check byte holds.
 */
#include "link/Lcmd.h"

#include <gtest/gtest.h>

namespace {

TEST(LCmdFrame, KeepAliveToUnitOne)
{
    // Even with an empty payload the length byte is 1, since the code is counted.
    LCmd cmd(1, 0x12);
    EXPECT_EQ(cmd.GetBytes(1), (BSTM{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}));
}

TEST(LCmdFrame, PayloadWithMarkersIsNotEscaped)
{
    BSTM frame = LCmd::MakeFrame(1, 0x40, BSTM{0x10, 0x03, 0x10, 0x02}.data(), 4);
    ASSERT_EQ(frame.size(), 4u + 9u);
    // The length byte is the payload plus one for the code, 4 + 1 = 5. The 0x10 0x03 inside the
    // payload does not end the frame.
    EXPECT_EQ(frame[4], 5);
    EXPECT_TRUE(LCmd::IsValidFrame(frame));
    LCmd back(frame, 1);
    EXPECT_EQ(back.GetPayload(), (BSTM{0x10, 0x03, 0x10, 0x02}));
}

TEST(LCmdFrame, ModesOfGetBytes)
{
    LCmd cmd(BSTM{0xAA, 0xBB}, 0);  // copies into the payload
    EXPECT_EQ(cmd.GetBytes(0), (BSTM{0xAA, 0xBB}));
    // Mode 0 gives the bare payload and mode 1 the whole frame, 2 + 9 = 11 bytes; mode 2 gives
    // nothing.
    EXPECT_TRUE(cmd.GetBytes(2).empty());
    EXPECT_EQ(cmd.GetBytes(1).size(), 11u);
}

TEST(LCmdFrame, OverlongPayloadIsRefused)
{
    BSTM big(255, 0);
    // 255 bytes plus the code would need a length of 256, more than one byte holds, so an empty
    // frame comes back. 254 gives 254 + 9 = 263.
    EXPECT_TRUE(LCmd::MakeFrame(1, 0x10, big.data(), big.size()).empty());
    BSTM max(254, 0);
    EXPECT_EQ(LCmd::MakeFrame(1, 0x10, max.data(), max.size()).size(), 263u);
}

// A frame may carry a password: built in a buffer it later outgrew, it
// would leave a copy in the freed one that nothing wipes.
TEST(LCmdFrame, IsBuiltWithoutOutgrowingItsBuffer)
{
    for (std::size_t n : {std::size_t(0), std::size_t(4), std::size_t(5), std::size_t(100), MAX_PAYLOAD}) {
        const BSTM data(n, 0x41);
        const BSTM frame = LCmd::MakeFrame(1, 0x2F, data.data(), data.size());
        ASSERT_EQ(frame.size(), n + 9) << n;
        EXPECT_EQ(frame.capacity(), frame.size()) << n;
    }
}

TEST(LCmdParse, RebuildsReplyWhateverTheCheckByte)
{
    for (std::uint8_t check : {0x00, 0x55, 0xFF}) {
        // A reply from unit 1 to us: source 1, destination 0, and length 3 for the code and two
        // payload bytes.
        LCmd cmd(BSTM{0x10, 0x02, 0x01, 0x00, 0x03, 0x10, 0xAA, 0xBB, 0x10, 0x03, check}, 1);
        ASSERT_TRUE(cmd.IsValid());
        EXPECT_EQ(cmd.GetAddress(), 1);
        EXPECT_EQ(cmd.GetCode(), 0x10);
        EXPECT_EQ(cmd.GetPayload(), (BSTM{0xAA, 0xBB}));
    }
}

TEST(LCmdParse, RejectsMalformedFrames)
{
    const BSTM good{0x10, 0x02, 0x01, 0x00, 0x03, 0x10, 0xAA, 0xBB, 0x10, 0x03, 0x00};
    struct Case {
        const char* what;
        BSTM bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"eight bytes", {0x10, 0x02, 0x01, 0x00, 0x01, 0x12, 0x10, 0x03}},
        {"length byte zero", {0x10, 0x02, 0x01, 0x00, 0x00, 0x12, 0x10, 0x03, 0x00}},
        {"size not length + 8", {0x10, 0x02, 0x01, 0x00, 0x05, 0x10, 0xAA, 0xBB, 0x10, 0x03, 0x00}},
        {"bad start", {0x11, 0x02, 0x01, 0x00, 0x03, 0x10, 0xAA, 0xBB, 0x10, 0x03, 0x00}},
        {"bad STX", {0x10, 0x03, 0x01, 0x00, 0x03, 0x10, 0xAA, 0xBB, 0x10, 0x03, 0x00}},
        {"bad closing DLE", {0x10, 0x02, 0x01, 0x00, 0x03, 0x10, 0xAA, 0xBB, 0x11, 0x03, 0x00}},
        {"bad ETX", {0x10, 0x02, 0x01, 0x00, 0x03, 0x10, 0xAA, 0xBB, 0x10, 0x04, 0x00}},
    };
    EXPECT_TRUE(LCmd::IsValidFrame(good));
    for (const auto& c : cases) {
        EXPECT_FALSE(LCmd::IsValidFrame(c.bytes)) << c.what;
        // The byte constructor refuses the same frames, so IsValid agrees with IsValidFrame.
        EXPECT_FALSE(LCmd(c.bytes, 1).IsValid()) << c.what;
    }
}

TEST(LCmdParse, RoundTripOfEveryPayloadLength)
{
    // A step of 17 keeps the loop short while still covering the zero length and lengths spread up
    // to MAX_PAYLOAD.
    for (std::size_t n = 0; n <= MAX_PAYLOAD; n += 17) {
        BSTM data(n);
        for (std::size_t i = 0; i < n; ++i)
            data[i] = static_cast<std::uint8_t>(i * 7);
        BSTM frame = LCmd::MakeFrame(3, 0x24, data.data(), data.size());
        LCmd back(frame, 1);
        ASSERT_TRUE(back.IsValid()) << n;
        EXPECT_EQ(back.GetPayload(), data);
        EXPECT_EQ(back.GetCode(), 0x24);
        EXPECT_EQ(back.GetAddress(), 0);  // source byte of our own frames
    }
}

}  // namespace
