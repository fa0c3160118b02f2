#pragma once
// One command for the unit and its frame on the wire.

#include <cstddef>
#include <cstdint>
#include <vector>

// The program's byte vector: payloads, frames and read-back chunks.
using BSTM = std::vector<std::uint8_t>;

// Overwrites bytes that held something secret (a panel password on its way
// to the unit) so that no copy outlives its use; never left out by the
// compiler, unlike a plain fill before the memory is freed.
void WipeBytes(void* data, std::size_t size);
inline void WipeBytes(BSTM& bytes) { WipeBytes(bytes.data(), bytes.size()); }

// Frame markers and sizes shared by every link.
inline constexpr std::uint8_t FRAME_DLE = 0x10;
inline constexpr std::uint8_t FRAME_STX = 0x02;
inline constexpr std::uint8_t FRAME_ETX = 0x03;
inline constexpr std::size_t FRAME_OVERHEAD = 8;      // a frame is LEN + 8 bytes
inline constexpr std::size_t FRAME_MIN_SIZE = 9;      // empty payload
inline constexpr std::size_t MAX_PAYLOAD = 254;       // LEN is one byte

class LCmd {
public:
    LCmd() = default;
    LCmd(std::uint8_t address, std::uint8_t code) : address(address), code(code) {}
    // Rebuilds a command from received bytes. Mode 1 parses a frame; a frame
    // that IsValidFrame rejects leaves the command invalid (see IsValid). Any
    // other mode copies every byte into the payload; more than 254 bytes leave
    // the command invalid with an empty payload.
    LCmd(const BSTM& bytes, std::uint8_t mode);
    // A command may carry a password: every copy wipes its payload when it
    // goes or is overwritten.
    virtual ~LCmd() { WipeBytes(payload); }

    LCmd(const LCmd&) = default;
    LCmd& operator=(const LCmd& other);

    // Mode 0: the payload alone; mode 1: the frame; any other mode, or an
    // invalid command: nothing.
    BSTM GetBytes(std::uint8_t mode) const;

    std::uint8_t GetAddress() const { return address; }
    std::uint8_t GetCode() const { return code; }
    const BSTM& GetPayload() const { return payload; }

    // False for a command rebuilt from a frame that failed the checks and for
    // one whose payload would not fit a frame; such a command sends nothing.
    bool IsValid() const { return valid; }

    // A received frame is accepted when it is at least 9 bytes, its length
    // byte is at least 1, its size is length + 8 and both markers are in
    // place. The check byte is deliberately not tested: the unit's own
    // editor never did, and replies with a wrong one are known to occur.
    static bool IsValidFrame(const std::uint8_t* data, std::size_t size);
    static bool IsValidFrame(const BSTM& frame) { return IsValidFrame(frame.data(), frame.size()); }
    // A valid frame whose check byte is right as well: what a sender must
    // write, as the simulated unit and the tests check it.
    static bool IsWholeFrame(const std::uint8_t* data, std::size_t size);
    static bool IsWholeFrame(const BSTM& frame) { return IsWholeFrame(frame.data(), frame.size()); }

    // Builds the frame for an address, code and payload (source byte 0).
    // Returns an empty vector when the payload is longer than 254 bytes.
    static BSTM MakeFrame(std::uint8_t address, std::uint8_t code, const std::uint8_t* payload,
                          std::size_t size);

protected:
    // Appends a 16-bit value low byte first.
    void PutWord(std::uint16_t value)
    {
        payload.push_back(static_cast<std::uint8_t>(value & 0xFF));
        payload.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void PutByte(std::uint8_t value) { payload.push_back(value); }

    std::uint8_t address = 0;
    std::uint8_t code = 0;
    BSTM payload;
    bool valid = true;
};
