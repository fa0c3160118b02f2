/*
 * Simulates the unit on the serial link. Bytes fed in are checked for line damage and assembled
 * into frames. Each frame addressed to the unit gets the replies the unit would send, each with a
 * millisecond delay before it goes on the line. All state (working block, preset slots, EEPROM,
 * lock, logs) sits behind one mutex: every public method takes it, and the helpers ending in
 * Locked expect it to be held. Answer takes the replies AnswerLocked picks and adds the configured
 * misbehaviour; answers held back wait until ReleaseAnswers moves them to a list that TakeReleased
 * hands out.
 */
#include "tools/unit-sim/UnitSim.h"

#include "tools/unit-sim/UnitSimApply.h"

#include "link/Lunitcontrol.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

const char* const UnitSim::IDENTITY = "QUAVERTONE V010 SIMULATED UNIT";

namespace {

// Reply code for commands that return no data of their own.
constexpr std::uint8_t ACK = 0x01;

// Level value as the unit sends it: the float's bits 23-16, 31-24, 15-8.
void PutLevel(BSTM& out, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // For example 1.0f has the bits 0x3F800000 and goes out as 0x80, 0x3F, 0x00; the lowest
    // mantissa byte is dropped.
    out.push_back(static_cast<std::uint8_t>(bits >> 16));
    out.push_back(static_cast<std::uint8_t>(bits >> 24));
    out.push_back(static_cast<std::uint8_t>(bits >> 8));
}

// Bytes that are no frame: a start with length 0 and one whose closing
// marker is wrong. A sound receiver drops both and finds the reply after them.
const BSTM GARBAGE = {0x55, 0x10, 0x02, 0x01, 0x00, 0x00, 0x13,
                      0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x77, 0x77, 0x00};

} // namespace

// The working block and every slot start as copies of the factory block, so recalling or reading a
// slot that was never stored gives factory data.
UnitSim::UnitSim()
{
    factoryBlock = DefaultBlock();
    block = factoryBlock;
    for (auto& s : slotBlocks)
        s = factoryBlock;
    // The text goes in without its terminating zero, from EEPROM byte 1 on; byte 0 is left as it
    // was.
    const char info[] = "SIM-UNIT-0001";
    std::copy(info, info + sizeof info - 1, eeprom.begin() + 1);
}

BSTM UnitSim::DefaultBlock()
{
    // The unit leaves the factory with the editor's default block.
    const auto& b = LUnitControl::DefaultBlock();
    return BSTM(b.begin(), b.end());
}

std::vector<UnitSimOutput> UnitSim::Feed(const std::uint8_t* data, std::size_t size)
{
    // Frames are only collected under the lock and answered after it is released, because Answer
    // takes the same non-recursive mutex.
    std::vector<BSTM> frames;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (std::size_t i = 0; i < size; ++i) {
            // The wire check sees every byte before the assembler and only counts damage; which
            // frames get answered is up to the assembler alone.
            CheckWireLocked(data[i]);
            assembler.Push(data[i], frames);
        }
    }
    std::vector<UnitSimOutput> out;
    for (const BSTM& f : frames) {
        auto replies = Answer(f);
        out.insert(out.end(), replies.begin(), replies.end());
    }
    return out;
}

std::vector<UnitSimOutput> UnitSim::Answer(const BSTM& frame)
{
    std::lock_guard<std::mutex> guard(lock);
    std::vector<BSTM> replies;
    AnswerLocked(frame, replies);
    std::vector<UnitSimOutput> out;
    // A silent or empty answer doesn't advance the answer counter, so the duplicate and noise
    // cadences count only frames that were answered.
    if (silent || replies.empty())
        return out;
    ++answers;
    // With duplicateEvery 3 the third, sixth, ninth answer sends its first reply twice, the copy
    // right behind the original at index 1.
    const bool twice = duplicateEvery > 0 && answers % static_cast<std::uint32_t>(duplicateEvery) == 0;
    if (twice)
        replies.insert(replies.begin() + 1, replies.front());
    // Everything of one answer leaves as one burst, the indicator reports
    // right behind the level reply; offsets from the answer's start first.
    if (noiseEvery > 0 && answers % static_cast<std::uint32_t>(noiseEvery) == 0)
        out.push_back({0, NoiseLocked()});
    // Offset in ms within this answer; only the duplicate gap and the split gap advance it, so the
    // other replies follow straight on.
    int at = 0;
    for (std::size_t i = 0; i < replies.size(); ++i) {
        BSTM& r = replies[i];
        if (twice && i == 1)
            at += duplicateGap;
        if (garbage)
            out.push_back({at, GARBAGE});
        // The first half goes out at the current offset and the second half splitGap ms later,
        // pushing every later reply back by that gap.
        if (split && r.size() > 1) {
            // The next reply follows the second half.
            const auto half = static_cast<std::ptrdiff_t>(r.size() / 2);
            out.push_back({at, BSTM(r.begin(), r.begin() + half)});
            at += splitGap;
            out.push_back({at, BSTM(r.begin() + half, r.end())});
        } else {
            out.push_back({at, std::move(r)});
        }
    }
    std::size_t bytes = 0;
    for (const UnitSimOutput& o : out)
        bytes += o.bytes.size();
    // Ten bits a byte at 115200 baud.
    const auto length = std::chrono::milliseconds(at) + std::chrono::microseconds(bytes * 10 * 1000000 / 115200);
    // StartDelayLocked reserves line time for the whole burst and every offset is shifted by the
    // start it found.
    const int start = StartDelayLocked(length);
    for (UnitSimOutput& o : out)
        o.delayMs += start;
    // holdAfter counts matching answers that still pass, and only moves when the code matches.
    // With after 2, the first two matching answers go out and the third and all later ones are
    // kept back. A held answer still keeps the line time reserved for it.
    if (holdCode >= 0 && LCmd(frame, 1).GetCode() == holdCode && holdAfter-- <= 0) {
        held.insert(held.end(), std::make_move_iterator(out.begin()), std::make_move_iterator(out.end()));
        return {};
    }
    return out;
}

std::vector<UnitSimOutput> UnitSim::FeedReport(const std::uint8_t* data, std::size_t size)
{
    BSTM frame;
    {
        std::lock_guard<std::mutex> guard(lock);
        // A report carries one frame from its start; nothing carries over.
        const std::size_t n = size > 4 ? static_cast<std::size_t>(data[4]) + FRAME_OVERHEAD : 0;
        // A report that doesn't start with one whole frame counts as a wire fault and gets no
        // answer. Reports don't pass the wire check or the assembler.
        if (n > size || !LCmd::IsWholeFrame(data, n)) {
            ++wireFaults;
            return {};
        }
        frame.assign(data, data + n);
    }
    return Answer(frame);
}

void UnitSim::CheckWireLocked(std::uint8_t byte)
{
    wire.push_back(byte);
    while (!wire.empty()) {
        // A buffer start is plausible while the bytes present fit: DLE first, STX second, a length
        // byte that isn't 0. Bytes not yet received don't count against it.
        const bool startsWell = wire[0] == FRAME_DLE && (wire.size() < 2 || wire[1] == FRAME_STX)
                                && (wire.size() < 5 || wire[4] != 0);
        if (startsWell) {
            // A plausible start waits for the rest of its frame before it is judged.
            if (wire.size() < 5 || wire.size() < static_cast<std::size_t>(wire[4]) + FRAME_OVERHEAD)
                return;
            const std::size_t n = static_cast<std::size_t>(wire[4]) + FRAME_OVERHEAD;
            if (LCmd::IsWholeFrame(wire.data(), n)) {
                wire.erase(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(n));
                inWireFault = false;
                continue;
            }
        }
        // One damaged stretch counts once, up to the next whole frame.
        if (!inWireFault)
            ++wireFaults;
        inWireFault = true;
        // Resynchronise at the next DLE after the first byte; with no further DLE the buffer
        // empties.
        const auto next = std::find(wire.begin() + 1, wire.end(), FRAME_DLE);
        wire.erase(wire.begin(), next);
    }
}

int UnitSim::StartDelayLocked(std::chrono::steady_clock::duration length)
{
    using namespace std::chrono;
    const auto now = steady_clock::now();
    int ms = replyDelay;
    // With min 5 and max 20 the draw is below 16, so the turnaround is 5 to 20 ms on top of
    // replyDelay.
    if (turnaroundMax > 0)
        ms += turnaroundMin + static_cast<int>(DrawLocked(static_cast<std::uint32_t>(turnaroundMax - turnaroundMin + 1)));
    auto start = now + milliseconds(ms);
    // Spans that have already ended can no longer collide and are dropped.
    std::erase_if(onLine, [&](const LineSpan& s) { return s.to <= now; });
    // A unit that takes its time answers in turn; a reply delayed on purpose
    // may be overtaken, but never cut into: no two answers mix on the line.
    if (turnaroundMax > 0)
        for (const LineSpan& s : onLine)
            start = std::max(start, s.to);
    // Moving past one span can land inside another that was already checked, so the scan repeats
    // until one pass moves nothing.
    for (bool moved = true; moved;) {
        moved = false;
        for (const LineSpan& s : onLine)
            if (start < s.to && start + length > s.from) {
                start = s.to;
                moved = true;
            }
    }
    // Rounded up to whole ms, and the span is recorded from that rounded start, so the reservation
    // matches the delay the caller uses.
    const int delay = static_cast<int>(ceil<milliseconds>(start - now).count());
    const auto from = now + milliseconds(delay);
    onLine.push_back({from, from + length});
    return delay;
}

BSTM UnitSim::NoiseLocked()
{
    const auto r = [this] { return static_cast<std::uint8_t>(DrawLocked(256)); };
    // Draw(2) chooses between the two noise shapes with even odds.
    if (DrawLocked(2) == 0)
        return {FRAME_DLE, FRAME_STX, r(), r(), 0xFF};
    // A frame whose end is wrong, with a false start near its end.
    return {FRAME_DLE, FRAME_STX, 0x01, 0x00, 0x06, 0x41, FRAME_DLE, FRAME_STX, r(), r(), 0xFF, 0x00, 0x00, 0x00};
}

// A xorshift generator on a 32-bit seed: a zero seed would stay zero forever, so SetSeed turns 0
// into 1. It advances the seed even when below is 0.
std::uint32_t UnitSim::DrawLocked(std::uint32_t below)
{
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return below == 0 ? 0 : seed % below;
}

// Frame layout: DLE, STX, source, a zero destination, a length counting the code and payload, the
// code, the payload, DLE, ETX, then the checksum.
BSTM UnitSim::Reply(std::uint8_t code, const BSTM& payload) const
{
    const std::uint8_t source =
        replyAddress >= 0 ? static_cast<std::uint8_t>(replyAddress) : address;
    BSTM f;
    f.reserve(payload.size() + FRAME_OVERHEAD);
    f.push_back(FRAME_DLE);
    f.push_back(FRAME_STX);
    f.push_back(source);
    f.push_back(0x00);
    f.push_back(static_cast<std::uint8_t>(payload.size() + 1));
    f.push_back(code);
    f.insert(f.end(), payload.begin(), payload.end());
    f.push_back(FRAME_DLE);
    f.push_back(FRAME_ETX);
    // The check byte is the XOR of every byte before it, DLE and STX included.
    std::uint8_t check = 0;
    for (std::uint8_t b : f)
        check ^= b;
    f.push_back(check);
    return f;
}

BSTM UnitSim::Chunk(const BSTM& from, std::size_t index)
{
    BSTM p;
    // The payload starts with the chunk index; an index past the block's end gives the index
    // alone.
    p.push_back(static_cast<std::uint8_t>(index));
    const std::size_t start = index * CHUNK_SIZE;
    if (start < from.size()) {
        const std::size_t end = std::min(from.size(), start + CHUNK_SIZE);
        p.insert(p.end(), from.begin() + static_cast<std::ptrdiff_t>(start),
                 from.begin() + static_cast<std::ptrdiff_t>(end));
    }
    // Each oversize chunk uses up one of the count. The payload is padded with zeros to two bytes
    // beyond a full chunk: a full chunk, which has the index plus CHUNK_SIZE bytes, gets one zero.
    if (oversizeChunks > 0) {
        --oversizeChunks;
        p.resize(CHUNK_SIZE + 2, 0x00);
    }
    return p;
}

void UnitSim::AnswerLocked(const BSTM& frame, std::vector<BSTM>& replies)
{
    const LCmd cmd(frame, 1);
    if (!cmd.IsValid())
        return;
    // Byte 3 is the destination. Frames for another address are neither recorded nor answered.
    const std::uint8_t dest = frame[3];
    if (dest != address && dest != BROADCAST)
        return;
    // At the cap the older half of the log is dropped at once, not one frame at a time.
    if (received.size() >= MAX_RECORDED)
        received.erase(received.begin(), received.begin() + MAX_RECORDED / 2);
    received.push_back(frame);
    if (dest == BROADCAST)
        return; // nobody waits for an answer to a broadcast
    const BSTM& p = cmd.GetPayload();
    // A missing payload byte reads as -1, which the cases below use to tell "absent" from 0.
    auto arg = [&](std::size_t i) -> int { return i < p.size() ? p[i] : -1; };
    const std::uint8_t code = cmd.GetCode();
    switch (code) {
    case 0x04: // restart: the unit is busy booting and answers nothing
        return;
    case 0x0F:
    case 0x11:
    case 0x12:
    case 0x10: // address probe: the answer's source byte is what counts
        replies.push_back(Reply(code, {}));
        return;
    case 0x13: {
        replies.push_back(Reply(code, BSTM(identity.begin(), identity.end())));
        return;
    }
    case 0x14:
        replies.push_back(Reply(0x14, {static_cast<std::uint8_t>(currentPreset)}));
        return;
    case 0x19: { // EEPROM read: address (2 bytes), count
        const int lo = arg(0), hi = arg(1), asked = arg(2);
        // A count present means the payload has at least three bytes, so the two address bytes are
        // present too.
        if (asked < 0)
            return;
        // The count is one byte and may ask for more than one frame holds;
        // the answer carries the bytes that fit, from the address asked.
        const int count = std::min(asked, static_cast<int>(MAX_PAYLOAD));
        // The address is little-endian: lo 0x10 and hi 0x01 give 272. Bytes past the EEPROM read
        // as 0xFF.
        const std::size_t at = static_cast<std::size_t>(lo | (hi << 8));
        BSTM data;
        for (int i = 0; i < count; ++i) {
            const std::size_t a = at + static_cast<std::size_t>(i);
            data.push_back(a < EEPROM_SIZE ? eeprom[a] : 0xFF);
        }
        replies.push_back(Reply(0x19, data));
        return;
    }
    case 0x1A: { // EEPROM write: address (2 bytes), count, data
        const int lo = arg(0), hi = arg(1), count = arg(2);
        if (count >= 0) {
            const std::size_t at = static_cast<std::size_t>(lo | (hi << 8));
            // Writes only the bytes the payload really carries, up to the count; bytes outside the
            // EEPROM are dropped. The write is acknowledged either way.
            for (int i = 0; i < count && 3 + static_cast<std::size_t>(i) < p.size(); ++i) {
                const std::size_t a = at + static_cast<std::size_t>(i);
                if (a < EEPROM_SIZE)
                    eeprom[a] = p[3 + static_cast<std::size_t>(i)];
            }
        }
        replies.push_back(Reply(ACK, {}));
        return;
    }
    case 0x20: { // recall preset number: 0 the fixed F01, 1 to 16 the user slots
        const int n = arg(0);
        if (n == 0) {
            currentPreset = 0;
            block = factoryBlock;
        } else if (n >= 1 && n <= static_cast<int>(SLOT_COUNT)) {
            currentPreset = n;
            // Recalling a slot never stored changes the preset number but leaves the working block
            // as it was.
            if (used[static_cast<std::size_t>(n - 1)])
                block = slotBlocks[static_cast<std::size_t>(n - 1)];
        }
        replies.push_back(Reply(ACK, {}));
        return;
    }
    case 0x21: { // store into preset number 1 to 16
        const int n = arg(0);
        if (n >= 1 && n <= static_cast<int>(SLOT_COUNT)) {
            slotBlocks[static_cast<std::size_t>(n - 1)] = block;
            used[static_cast<std::size_t>(n - 1)] = true;
            currentPreset = n;
        }
        replies.push_back(Reply(ACK, {}));
        return;
    }
    // One flag per user slot, 0xFF for stored and 0x00 for empty.
    case 0x22: {
        BSTM flags;
        for (bool u : used)
            flags.push_back(u ? 0xFF : 0x00);
        replies.push_back(Reply(0x22, flags));
        return;
    }
    case 0x23: // factory default
        block = factoryBlock;
        // Every slot is reset, the extra memory slots beyond the user ones included.
        for (auto& s : slotBlocks)
            s = factoryBlock;
        used.fill(false);
        currentPreset = 0;
        replies.push_back(Reply(ACK, {}));
        return;
    case 0x24: { // select the memory slot (1 to 17) that 0x28 reads
        const int n = arg(0);
        if (n >= 1 && n <= static_cast<int>(MEMORY_SLOTS))
            selectedSlot = n;
        replies.push_back(Reply(ACK, {}));
        return;
    }
    // Unlike 0x24 the slot index here counts from 0. The data from payload byte 2 lands at chunk *
    // CHUNK_SIZE and stops at the block's end.
    case 0x25: { // chunk write: chunk, slot index, data
        const int c = arg(0), s = arg(1);
        if (c >= 0 && c < static_cast<int>(CHUNK_COUNT) && s >= 0
            && s < static_cast<int>(MEMORY_SLOTS)) {
            BSTM& target = slotBlocks[static_cast<std::size_t>(s)];
            const std::size_t start = static_cast<std::size_t>(c) * CHUNK_SIZE;
            for (std::size_t i = 2; i < p.size() && start + i - 2 < BLOCK_SIZE; ++i)
                target[start + i - 2] = p[i];
            // Only the user slots have a stored flag; the extra memory slots are written without
            // one.
            if (s < static_cast<int>(SLOT_COUNT))
                used[static_cast<std::size_t>(s)] = true;
        }
        // The reply echoes the chunk index, 0 when it was missing, even when the write was
        // refused.
        replies.push_back(Reply(0x25, {static_cast<std::uint8_t>(std::max(c, 0))}));
        return;
    }
    case 0x26: // the preset name and the 7 bytes after it
        // At most 14 bytes, into block bytes 1 to 14; bytes 1 to 7 are what 0x29 reports for a
        // slot.
        for (std::size_t i = 0; i < p.size() && 1 + i < BLOCK_SIZE && i < 14; ++i)
            block[1 + i] = p[i];
        replies.push_back(Reply(ACK, {}));
        return;
    case 0x27: {
        const int k = arg(0);
        if (k < 0 || k >= static_cast<int>(CHUNK_COUNT))
            return;
        // The working block's chunks are answered with code 0x24, not with the request's code.
        replies.push_back(Reply(0x24, Chunk(block, static_cast<std::size_t>(k))));
        return;
    }
    case 0x28: {
        const int k = arg(0);
        if (k < 0 || k >= static_cast<int>(CHUNK_COUNT))
            return;
        // Reads the slot that 0x24 chose (1-based, hence the minus one).
        replies.push_back(
            Reply(0x28, Chunk(slotBlocks[static_cast<std::size_t>(selectedSlot - 1)],
                              static_cast<std::size_t>(k))));
        return;
    }
    case 0x29: {
        const int s = arg(0);
        if (s < 0 || s >= static_cast<int>(SLOT_COUNT))
            return;
        // Answers the slot index and block bytes 1 to 7, or seven zeros for a slot never stored.
        BSTM r{static_cast<std::uint8_t>(s)};
        if (used[static_cast<std::size_t>(s)]) {
            const BSTM& b = slotBlocks[static_cast<std::size_t>(s)];
            r.insert(r.end(), b.begin() + 1, b.begin() + 8);
        } else {
            r.insert(r.end(), 7, 0x00);
        }
        replies.push_back(Reply(0x29, r));
        return;
    }
    case 0x2C: // lock state in byte 5
        replies.push_back(Reply(0x2C, {0, 0, 0, 0, 0, static_cast<std::uint8_t>(locked ? 1 : 0)}));
        return;
    case 0x2D: { // kind, four characters
        const int kind = arg(0);
        std::uint8_t verdict = 0;
        // Only kind 0 with four characters matching the password unlocks. Any other kind or a
        // mismatch answers verdict 0 and leaves the lock as it is.
        if (kind == 0 && p.size() >= 5 && std::equal(p.begin() + 1, p.begin() + 5, password.begin())) {
            verdict = 1;
            locked = false;
        }
        replies.push_back(Reply(0x2D, {static_cast<std::uint8_t>(std::max(kind, 0)), verdict}));
        return;
    }
    case 0x2F: // new password; the panel locks with it
        if (p.size() >= 4) {
            password.assign(p.begin(), p.begin() + 4);
            locked = true;
        }
        replies.push_back(Reply(ACK, {}));
        return;
    case 0x40: {
        BSTM levels(9, 0x00);
        // Ten level values that move a little with every request.
        const float base = 0.05f + 0.01f * static_cast<float>(levelCount++ % 10);
        for (int i = 0; i < 10; ++i)
            PutLevel(levels, base * static_cast<float>(i + 1) / 4.0f);
        // The payload is 9 zero bytes, ten 3-byte levels and the compressor bits: 40 bytes.
        levels.push_back(compBits);
        replies.push_back(Reply(0x40, levels));
        const int bits = compBits | (inputBits << 8);
        // The indicator replies follow the level reply in the same answer, which is why Answer
        // sends an answer's replies as one burst.
        if (bits != indicatorsSent || indicatorsEveryLevel) {
            // The unit reports its lights on their own when they change.
            indicatorsSent = bits;
            replies.push_back(Reply(0x41, {compBits}));
            replies.push_back(Reply(0x42, {inputBits}));
        }
        return;
    }
    case 0x49: // one feedback filter of the echo: band, kind, frequency (2 bytes), characteristic
        // Stored only with a full five bytes and a band in range; acknowledged either way.
        if (p.size() >= 5 && p[0] < echoFilters.size())
            echoFilters[p[0]].assign(p.begin(), p.begin() + 5);
        replies.push_back(Reply(ACK, {}));
        return;
    default: // parameter commands and everything else are acknowledged
        // UnitSimApplyCommand writes the command into the working block before the acknowledgement
        // is built.
        UnitSimApplyCommand(code, p, block);
        replies.push_back(Reply(ACK, {}));
        return;
    }
}

void UnitSim::SetSilent(bool on) { std::lock_guard<std::mutex> g(lock); silent = on; }
void UnitSim::SetReplyDelay(int ms) { std::lock_guard<std::mutex> g(lock); replyDelay = std::max(ms, 0); }
void UnitSim::SetReplyAddress(int a) { std::lock_guard<std::mutex> g(lock); replyAddress = a; }
void UnitSim::SetSplitReplies(bool on, int gapMs)
{
    std::lock_guard<std::mutex> g(lock);
    split = on;
    splitGap = std::max(gapMs, 0);
}
void UnitSim::SetGarbage(bool on) { std::lock_guard<std::mutex> g(lock); garbage = on; }
void UnitSim::SetIdentity(const std::string& text) { std::lock_guard<std::mutex> g(lock); identity = text; }

void UnitSim::SetTurnaround(int minMs, int maxMs)
{
    std::lock_guard<std::mutex> g(lock);
    turnaroundMin = std::max(minMs, 0);
    // The maximum is raised to the minimum if lower; a maximum of 0 turns the random turnaround
    // and the in-turn ordering off.
    turnaroundMax = std::max(maxMs, turnaroundMin);
}
void UnitSim::SetIndicatorsWithEveryLevel(bool on) { std::lock_guard<std::mutex> g(lock); indicatorsEveryLevel = on; }
void UnitSim::SetDuplicates(int every, int gapMs)
{
    std::lock_guard<std::mutex> g(lock);
    duplicateEvery = std::max(every, 0);
    duplicateGap = std::max(gapMs, 0);
}
void UnitSim::SetLineNoise(int every) { std::lock_guard<std::mutex> g(lock); noiseEvery = std::max(every, 0); }
void UnitSim::SetOversizeChunks(int count) { std::lock_guard<std::mutex> g(lock); oversizeChunks = std::max(count, 0); }
void UnitSim::HoldAnswers(int code, int after)
{
    std::lock_guard<std::mutex> g(lock);
    holdCode = code;
    // A negative code turns holding off, because Answer only holds when holdCode is 0 or more.
    holdAfter = std::max(after, 0);
}

void UnitSim::ReleaseAnswers()
{
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> g(lock);
        if (held.empty())
            return;
        // Out now, in the order and with the spacing they were kept back in.
        const int base = held.front().delayMs;
        for (UnitSimOutput& o : held)
            o.delayMs = std::max(o.delayMs - base, 0);
        released.insert(released.end(), std::make_move_iterator(held.begin()), std::make_move_iterator(held.end()));
        held.clear();
        wake = releaseWake;
    }
    // The wake callback runs after the lock is released, so it can call TakeReleased without
    // deadlocking.
    if (wake)
        wake();
}

std::vector<UnitSimOutput> UnitSim::TakeReleased()
{
    std::lock_guard<std::mutex> g(lock);
    return std::exchange(released, {});
}

void UnitSim::SetReleaseWake(std::function<void()> wake)
{
    std::lock_guard<std::mutex> g(lock);
    releaseWake = std::move(wake);
}

void UnitSim::SetSeed(std::uint32_t s) { std::lock_guard<std::mutex> g(lock); seed = s != 0 ? s : 1; }
std::size_t UnitSim::WireFaults() const { std::lock_guard<std::mutex> g(lock); return wireFaults; }
std::uint8_t UnitSim::Address() const { std::lock_guard<std::mutex> g(lock); return address; }
void UnitSim::SetAddress(std::uint8_t a) { std::lock_guard<std::mutex> g(lock); address = a; }
BSTM UnitSim::Block() const { std::lock_guard<std::mutex> g(lock); return block; }
BSTM UnitSim::EchoFeedbackFilter(int band) const
{
    std::lock_guard<std::mutex> g(lock);
    return band >= 0 && band < static_cast<int>(echoFilters.size()) ? echoFilters[static_cast<std::size_t>(band)] : BSTM{};
}

// Replaces the factory block too, padded with zeros or cut to BLOCK_SIZE, so later recalls of
// preset 0 and factory resets use it; the slots keep their contents.
void UnitSim::SetBlock(const BSTM& b)
{
    std::lock_guard<std::mutex> g(lock);
    factoryBlock = b;
    factoryBlock.resize(BLOCK_SIZE, 0);
    block = factoryBlock;
}

BSTM UnitSim::SlotBlock(int slot) const
{
    std::lock_guard<std::mutex> g(lock);
    if (slot < 0 || slot >= static_cast<int>(MEMORY_SLOTS))
        return {};
    return slotBlocks[static_cast<std::size_t>(slot)];
}

bool UnitSim::SlotUsed(int slot) const
{
    std::lock_guard<std::mutex> g(lock);
    return slot >= 0 && slot < static_cast<int>(SLOT_COUNT) && used[static_cast<std::size_t>(slot)];
}

// Only the user slots get marked stored; the extra memory slots just take the bytes.
void UnitSim::StoreSlot(int slot, const BSTM& b)
{
    std::lock_guard<std::mutex> g(lock);
    if (slot < 0 || slot >= static_cast<int>(MEMORY_SLOTS))
        return;
    slotBlocks[static_cast<std::size_t>(slot)] = b;
    slotBlocks[static_cast<std::size_t>(slot)].resize(BLOCK_SIZE, 0);
    if (slot < static_cast<int>(SLOT_COUNT))
        used[static_cast<std::size_t>(slot)] = true;
}

int UnitSim::CurrentPreset() const { std::lock_guard<std::mutex> g(lock); return currentPreset; }

BSTM UnitSim::UnitInfo() const
{
    std::lock_guard<std::mutex> g(lock);
    return BSTM(eeprom.begin(), eeprom.begin() + UNIT_INFO_SIZE);
}

void UnitSim::SetUnitInfo(const BSTM& info)
{
    std::lock_guard<std::mutex> g(lock);
    // Bytes past the given info are zero-filled.
    for (std::size_t i = 0; i < UNIT_INFO_SIZE; ++i)
        eeprom[i] = i < info.size() ? info[i] : 0;
}

void UnitSim::SetLock(const std::string& pw, bool on)
{
    std::lock_guard<std::mutex> g(lock);
    password = pw;
    // Padded with NUL or cut to four characters, the length 0x2D compares.
    password.resize(4, '\0');
    locked = on;
}

bool UnitSim::Locked() const { std::lock_guard<std::mutex> g(lock); return locked; }

void UnitSim::SetIndicators(std::uint8_t comp, std::uint8_t input)
{
    std::lock_guard<std::mutex> g(lock);
    compBits = comp;
    inputBits = input;
}

std::vector<BSTM> UnitSim::Received() const { std::lock_guard<std::mutex> g(lock); return received; }

std::size_t UnitSim::ReceivedCount(std::uint8_t code) const
{
    std::lock_guard<std::mutex> g(lock);
    // Byte 5 of a recorded frame is its command code.
    return static_cast<std::size_t>(std::count_if(received.begin(), received.end(),
                                                   [code](const BSTM& f) { return f[5] == code; }));
}

void UnitSim::ClearReceived() { std::lock_guard<std::mutex> g(lock); received.clear(); }
