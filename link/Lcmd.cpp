/*
 * Frames commands for the unit: MakeFrame wraps address, code and payload between DLE-STX and
 * DLE-ETX markers with a LEN byte and an XOR check byte. IsValidFrame and IsWholeFrame accept
 * received frames, and the frame constructor parses one back into address, code and payload.
 * Payload bytes are wiped before their storage is overwritten.
 */
#include "link/Lcmd.h"

#include <cstring>

void WipeBytes(void* data, std::size_t size)
{
    if (data != nullptr && size > 0)
        ::explicit_bzero(data, size);
}

LCmd& LCmd::operator=(const LCmd& other)
{
    // Without this guard, self-assignment would wipe the very payload it is about to copy.
    if (this != &other) {
        // Wiped first because the copy may reuse or release the old buffer with its bytes intact.
        WipeBytes(payload);
        address = other.address;
        code = other.code;
        payload = other.payload;
        valid = other.valid;
    }
    return *this;
}

LCmd::LCmd(const BSTM& bytes, std::uint8_t mode)
{
    if (mode != 1) {
        if (bytes.size() > MAX_PAYLOAD) {
            valid = false;
            return;
        }
        payload = bytes;
        return;
    }
    if (!IsValidFrame(bytes)) {
        valid = false;
        return;
    }
    // A frame with LEN n is n + 8 bytes, so the n - 1 payload bytes from index 6 end before the
    // trailing DLE; e.g. LEN 3 gives an 11-byte frame with its payload at indices 6 and 7.
    address = bytes[2];
    code = bytes[5];
    const std::size_t len = bytes[4];
    payload.assign(bytes.begin() + 6, bytes.begin() + 6 + static_cast<std::ptrdiff_t>(len - 1));
}

bool LCmd::IsValidFrame(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr || size < FRAME_MIN_SIZE)
        return false;
    const std::size_t len = data[4];
    if (len < 1 || size != len + FRAME_OVERHEAD)
        return false;
    return data[0] == FRAME_DLE && data[1] == FRAME_STX && data[size - 3] == FRAME_DLE
        && data[size - 2] == FRAME_ETX;
}

bool LCmd::IsWholeFrame(const std::uint8_t* data, std::size_t size)
{
    if (!IsValidFrame(data, size))
        return false;
    std::uint8_t check = 0;
    // XOR of every byte before the check byte, markers included, computed as MakeFrame computes
    // it.
    for (std::size_t i = 0; i + 1 < size; ++i)
        check ^= data[i];
    return data[size - 1] == check;
}

BSTM LCmd::MakeFrame(std::uint8_t address, std::uint8_t code, const std::uint8_t* data,
                     std::size_t size)
{
    if (size > MAX_PAYLOAD)
        return {};
    // The whole frame (the length byte counts the code as well) in one
    // allocation: a frame that outgrew its buffer would leave a password it
    // carries behind in the one it left.
    BSTM frame;
    frame.reserve(size + 1 + FRAME_OVERHEAD);
    std::uint8_t check = 0;
    auto put = [&](std::uint8_t b) {
        frame.push_back(b);
        check ^= b;
    };
    put(FRAME_DLE);
    put(FRAME_STX);
    put(0x00);
    put(address);
    // LEN counts the code too, so 254 payload bytes give 255, the most one byte holds.
    put(static_cast<std::uint8_t>(size + 1));
    put(code);
    for (std::size_t i = 0; i < size; ++i)
        put(data[i]);
    put(FRAME_DLE);
    put(FRAME_ETX);
    frame.push_back(check);
    return frame;
}

BSTM LCmd::GetBytes(std::uint8_t mode) const
{
    if (!valid)
        return {};
    switch (mode) {
    case 0:
        return payload;
    case 1:
        return MakeFrame(address, code, payload.data(), payload.size());
    default:
        return {};
    }
}
