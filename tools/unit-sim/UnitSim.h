#pragma once
// The simulated unit: takes the bytes the editor writes, rebuilds its frames
// and answers them as the unit does, from memory of its own (the current
// parameter block, 16 preset slotBlocks plus the 17th memory slot, 19 bytes of
// unit information in its EEPROM, the panel-lock password).
//
// Feed() returns the reply bytes with the delay after which each portion is
// to go out; the pty runner (UnitSimPty) and the fake HID device of the
// tests put them on their line. Fault settings make it stay silent, answer
// late, answer from another address, split its replies, send garbage ahead
// of them or keep the answers to one request back until released. A real
// unit's line behaviour can be switched on too: a turnaround per request,
// indicator reports after every level reply, duplicated replies, line noise
// and oversized chunk replies. What the editor writes is checked strictly
// (WireFaults). Every call is thread-safe.

#include "link/LCommLink.h"
#include "link/Lcmd.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct UnitSimOutput {
    int delayMs = 0; // from the moment the request was fed in
    BSTM bytes;
};

class UnitSim {
public:
    static constexpr std::size_t BLOCK_SIZE = 1566;
    static constexpr std::size_t SLOT_COUNT = 16;
    static constexpr std::size_t MEMORY_SLOTS = 17;
    static constexpr std::size_t UNIT_INFO_SIZE = 19;
    static constexpr std::size_t EEPROM_SIZE = 256;
    static constexpr std::size_t CHUNK_SIZE = 50;
    static constexpr std::size_t CHUNK_COUNT = 32;
    static constexpr std::uint8_t BROADCAST = 0xFF;
    // The record of received frames keeps the most recent ones only.
    static constexpr std::size_t MAX_RECORDED = 8192;
    static const char* const IDENTITY;

    UnitSim();

    std::vector<UnitSimOutput> Feed(const std::uint8_t* data, std::size_t size);
    std::vector<UnitSimOutput> Feed(const BSTM& bytes) { return Feed(bytes.data(), bytes.size()); }
    // One output report's data (without the report id): the unit takes the
    // frame from the start of the report and ignores the padding behind it.
    std::vector<UnitSimOutput> FeedReport(const std::uint8_t* data, std::size_t size);
    // Answers one complete frame (no reassembly).
    std::vector<UnitSimOutput> Answer(const BSTM& frame);

    // Fault settings.
    void SetSilent(bool on);
    void SetReplyDelay(int ms);
    // Source byte of the replies; -1 answers from the unit's own address.
    void SetReplyAddress(int address);
    // Each reply goes out in two halves, the second gapMs after the first.
    void SetSplitReplies(bool on, int gapMs = 30);
    // Bytes that are no frame go out ahead of each reply.
    void SetGarbage(bool on);
    // The text the identity request is answered with (IDENTITY by default).
    void SetIdentity(const std::string& text);

    // A real unit's line behaviour; all of it is off by default.
    // Each request is answered after a processing time drawn from minMs to
    // maxMs, and never before the previous answer has left a 115200-baud line.
    void SetTurnaround(int minMs, int maxMs);
    // Both indicator reports (65 and 66) follow every level reply at once,
    // not only when a light changed.
    void SetIndicatorsWithEveryLevel(bool on);
    // Every n-th answer goes out twice, the copy gapMs after it; 0 = never.
    void SetDuplicates(int every, int gapMs = 0);
    // Every n-th answer comes after a burst of line noise: a false frame
    // start that claims 255 bytes, or a broken frame with such a start in
    // it; 0 = never.
    void SetLineNoise(int every);
    // The next `count` chunk replies (36 and 40) carry 51 data bytes.
    void SetOversizeChunks(int count);
    void SetSeed(std::uint32_t seed);

    // Answers to requests with this code are kept back, once `after` more of
    // them have been answered, until ReleaseAnswers(): a test can look at the
    // editor while such a request is provably unanswered. Code -1 keeps
    // nothing more back; answers already kept back stay so.
    void HoldAnswers(int code, int after = 0);
    // What was kept back goes out now, in order. Whoever runs the simulated
    // unit takes it (TakeReleased), woken by the callback it set; the
    // pseudo-terminal runner does, the fake HID device keeps it back for good.
    void ReleaseAnswers();
    std::vector<UnitSimOutput> TakeReleased();
    void SetReleaseWake(std::function<void()> wake);

    // The places where what the editor wrote was not a frame: frames must
    // follow each other directly, each with a length of at least 1, its
    // closing 0x10 0x03 and a correct check byte.
    std::size_t WireFaults() const;

    // Memory.
    std::uint8_t Address() const;
    void SetAddress(std::uint8_t address);
    BSTM Block() const;
    void SetBlock(const BSTM& block); // the block a factory default restores too
    BSTM SlotBlock(int slot) const;   // slot index 0 to 16
    bool SlotUsed(int slot) const;    // slot index 0 to 15
    void StoreSlot(int slot, const BSTM& block);
    // Preset number: 0 the fixed F01, 1 to 16 the user presets U01 to U16.
    int CurrentPreset() const;
    BSTM UnitInfo() const;
    void SetUnitInfo(const BSTM& info);
    void SetLock(const std::string& password, bool locked);
    bool Locked() const;
    void SetIndicators(std::uint8_t compBits, std::uint8_t inputBits);
    // The echo's feedback filter of band 0 (low cut), 1 or 2 (high cuts) as
    // the unit last took it: band, filter kind, frequency index (2 bytes),
    // characteristic. No part of the parameter block; empty until set.
    BSTM EchoFeedbackFilter(int band) const;

    // Every frame the unit took as addressed to it (or broadcast), in order.
    std::vector<BSTM> Received() const;
    std::size_t ReceivedCount(std::uint8_t code) const;
    void ClearReceived();

    static BSTM DefaultBlock();

private:
    void AnswerLocked(const BSTM& frame, std::vector<BSTM>& replies);
    BSTM Reply(std::uint8_t code, const BSTM& payload) const;
    BSTM Chunk(const BSTM& block, std::size_t index);
    void CheckWireLocked(std::uint8_t byte);
    // Milliseconds from now until an answer `length` long starts: after the
    // reply delay and turnaround, and clear of the answers on the line.
    int StartDelayLocked(std::chrono::steady_clock::duration length);
    BSTM NoiseLocked();
    std::uint32_t DrawLocked(std::uint32_t below);

    mutable std::mutex lock;
    LinkFrameAssembler assembler;
    std::uint8_t address = 1;
    BSTM block;
    BSTM factoryBlock;
    std::array<BSTM, MEMORY_SLOTS> slotBlocks;
    std::array<bool, SLOT_COUNT> used{};
    std::array<std::uint8_t, EEPROM_SIZE> eeprom{};
    int currentPreset = 0;
    int selectedSlot = 1;
    std::string password = "0000";
    bool locked = false;
    std::uint8_t compBits = 0;
    std::uint8_t inputBits = 0;
    int indicatorsSent = -1; // the bits last sent in replies 65 and 66
    std::array<BSTM, 3> echoFilters;
    bool silent = false;
    int replyDelay = 0;
    int replyAddress = -1;
    bool split = false;
    int splitGap = 30;
    bool garbage = false;
    std::string identity = IDENTITY;
    std::uint32_t levelCount = 0;
    std::vector<BSTM> received;

    int turnaroundMin = 0;
    int turnaroundMax = 0;
    struct LineSpan {
        std::chrono::steady_clock::time_point from, to;
    };
    std::vector<LineSpan> onLine; // answers not yet gone out
    bool indicatorsEveryLevel = false;
    int duplicateEvery = 0;
    int duplicateGap = 0;
    int noiseEvery = 0;
    int oversizeChunks = 0;
    std::uint32_t answers = 0;
    std::uint32_t seed = 0x2545F491u;
    int holdCode = -1;
    int holdAfter = 0;
    std::vector<UnitSimOutput> held;
    std::vector<UnitSimOutput> released;
    std::function<void()> releaseWake;
    BSTM wire;
    std::size_t wireFaults = 0;
    bool inWireFault = false;
};
