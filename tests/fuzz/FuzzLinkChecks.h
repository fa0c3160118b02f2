#pragma once
// Properties of the links under any bytes and any order of events: used by
// the link fuzz targets and replayed over their kept corpus by the link
// tests. Each returns false when a property is broken; a crash, a hang or a
// sanitizer report is a failure too.

#include "tests/fuzz/FuzzLink.h"

#include "link/Lusb.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace fuzzcheck {

// Takes the fuzzer's bytes in order; zeros once they are used up.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
    bool Done() const { return pos >= size; }
    std::uint8_t Byte() { return pos < size ? data[pos++] : 0; }
    BSTM Bytes(std::size_t n)
    {
        const std::size_t take = std::min(n, size - std::min(pos, size));
        BSTM out(data + pos, data + pos + take);
        pos += take;
        return out;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

// A reply frame for the link (the link does not look at its addresses).
inline BSTM Reply(std::uint8_t code, const BSTM& payload)
{
    return LCmd::MakeFrame(1, code, payload.data(), payload.size());
}

// The frame assembler behind the links' reads. Byte 0 seeds how the rest,
// the line's bytes, is cut into reads and where the line goes quiet.
// Whatever the cut, the same frames come out, each well-formed; after a
// quiet spell a frame is always found; and a frame that follows the bytes
// directly is found too, unless a frame made of bytes reaching into it was.
inline bool LinkStream(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return true;
    const BSTM line(data + 1, data + size);
    const int quiet = FuzzLinkProc::QUIET_LINE_MS + 1;
    // Feeds the line as reads of the seeded sizes (or of one byte each).
    auto feed = [&](FuzzLinkProc& link, bool oneByteReads) {
        std::uint32_t r = data[0] * 2654435761u + 1;
        for (std::size_t pos = 0; pos < line.size();) {
            r = r * 1103515245u + 12345u;
            const std::size_t n = std::min<std::size_t>(1 + (r >> 16) % 24, line.size() - pos);
            const BSTM readBytes(line.begin() + static_cast<std::ptrdiff_t>(pos),
                             line.begin() + static_cast<std::ptrdiff_t>(pos + n));
            if (oneByteReads)
                for (std::uint8_t b : readBytes)
                    link.ReadStep({b});
            else
                link.ReadStep(readBytes);
            if (((r >> 8) & 7) == 0)
                link.TickStep(quiet);
            pos += n;
        }
    };
    const BSTM known = Reply(0x24, {0x07, 0x10, 0x03});

    FuzzSink batched, single, follow;
    {
        FuzzLinkProc link(&batched);
        feed(link, false);
        link.TickStep(quiet);
        link.ReadStep(known);
    }
    {
        FuzzLinkProc link(&single);
        feed(link, true);
        link.TickStep(quiet);
        link.ReadStep(known);
    }
    if (batched.frames != single.frames || batched.frames.empty() || batched.frames.back() != known)
        return false;
    for (const BSTM& f : batched.frames) {
        // The link checks the frame's form, not its check byte; from its
        // 0x02 on a frame is bytes of the line as they came.
        if (!LCmd::IsValidFrame(f))
            return false;
        if (&f != &batched.frames.back()
            && std::search(line.begin(), line.end(), f.begin() + 1, f.end()) == line.end())
            return false;
    }
    {
        FuzzLinkProc link(&follow);
        feed(link, false);
        const std::size_t before = follow.frames.size();
        link.ReadStep(known);
        link.TickStep(quiet);
        if (follow.frames.size() == before)
            return false;
    }
    return true;
}

// The USB report path: reports of any content go to a real USB link, whose
// worker delivers frames. Every report that starts with a whole frame is
// taken, and exactly the frames of the reports taken come out, in order,
// whatever came before them.
inline bool UsbReports(const std::uint8_t* data, std::size_t size)
{
    struct Owner : LinkSink {
        void OnLinkFrame(const BSTM& frame, std::uint32_t, std::uint64_t, bool) override
        {
            {
                std::lock_guard<std::mutex> g(lock);
                frames.push_back(frame);
            }
            cv.notify_all();
            link->FrameHandled();
        }
        void OnLinkEvent(int, std::uint8_t, std::uint64_t) override {}
        LUsb* link = nullptr;
        std::mutex lock;
        std::condition_variable cv;
        std::vector<BSTM> frames;
    } owner;
    LUsbProc link(&owner, nullptr);
    owner.link = &link;
    if (!link.Open())
        return false;
    Input in(data, size);
    std::vector<BSTM> expected;
    auto put = [&](const BSTM& report, bool whole) {
        const bool took = link.PutReport(report.data(), static_cast<int>(report.size()));
        if (whole && !took)
            return false;
        if (took) {
            const BSTM frame(report.begin(), report.begin() + report[4] + static_cast<std::ptrdiff_t>(FRAME_OVERHEAD));
            if (!LCmd::IsValidFrame(frame))
                return false;
            expected.push_back(frame);
        }
        return true;
    };
    while (!in.Done()) {
        const std::uint8_t head = in.Byte();
        if (head & 1) {
            const std::uint8_t code = in.Byte();
            BSTM report = Reply(code, in.Bytes(head >> 3));
            const BSTM filler = in.Bytes(64 - report.size());
            report.insert(report.end(), filler.begin(), filler.end());
            if (!put(report, true))
                return false;
        } else if (!put(in.Bytes(head >> 1), false)) {
            return false;
        }
    }
    BSTM last = Reply(0x7F, {0xA5, 0x5A});
    last.resize(64, 0x00);
    if (!put(last, true))
        return false;
    std::unique_lock<std::mutex> lk(owner.lock);
    if (!owner.cv.wait_for(lk, std::chrono::seconds(5), [&] { return owner.frames.size() >= expected.size(); }))
        return false;
    return owner.frames == expected;
}

// The send queue with its reply handling. The fuzzer's bytes choose the
// events: frames handed over (replaceable or appended), the worker's
// writes, answers, the unit's own reports, duplicates and noise in any
// grouping into reads, replies cut in two, time-outs and the timer. Every
// frame written is well-formed and is either the keep-alive or a frame
// handed over; every frame handed over is written once and in order unless
// a later replaceable frame took its place; a time-out resends only the
// frame written last; and in the end everything goes out.
inline bool LinkQueue(const std::uint8_t* data, std::size_t size)
{
    // Keyed by channel and band, by channel, and by channel and the band
    // kind in the last byte.
    static const std::uint8_t codes[] = {0x33, 0x34, 0x6F, 0x37};
    struct Handed {
        BSTM frame;
        bool append = false;
        bool atOnce = false;
        bool replaced = false;
        int writes = 0;
    };
    FuzzSink owner;
    FuzzLinkProc link(&owner);
    link.SetKeepAliveSuppressed(false);
    const BSTM keepAlive = LCmd(1, 0x12).GetBytes(1);
    const BSTM ack = Reply(0x01, {});
    const BSTM light = Reply(0x41, {0x03});
    std::vector<Handed> handed;
    BSTM current;
    int lastWritten = -1;

    auto written = [&](const BSTM& w) {
        if (w.empty())
            return true;
        if (!LCmd::IsWholeFrame(w))
            return false;
        if (w == keepAlive) {
            current = w;
            return true;
        }
        const int id = w.size() > 9 ? (w[8] | (w[9] << 8)) : -1;
        if (id < 0 || id >= static_cast<int>(handed.size()) || id <= lastWritten)
            return false;
        Handed& h = handed[static_cast<std::size_t>(id)];
        if (h.frame != w || h.replaced || h.writes++ > 0)
            return false;
        lastWritten = id;
        current = w;
        return true;
    };

    Input in(data, size);
    while (!in.Done()) {
        switch (in.Byte() % 11) {
        case 0:
        case 1: { // a frame handed over
            const std::uint8_t pick = in.Byte();
            const std::uint8_t code = codes[pick & 3];
            const bool append = (pick & 4) != 0;
            const auto id = static_cast<std::uint16_t>(handed.size());
            const BSTM frame = LCmd::MakeFrame(1, code, BSTM{static_cast<std::uint8_t>((pick >> 3) & 1),
                                                          static_cast<std::uint8_t>((pick >> 4) & 1),
                                                          static_cast<std::uint8_t>(id & 0xFF),
                                                          static_cast<std::uint8_t>(id >> 8),
                                                          static_cast<std::uint8_t>((pick >> 5) & 1)}
                                                        .data(),
                                               5);
            const bool awaiting = link.AwaitingReply();
            const std::size_t before = link.QueuedFrames();
            link.WriteFrame(frame, append ? 1 : 0);
            const std::size_t after = link.QueuedFrames();
            if (awaiting && after == before) {
                // Merged: only into the frame handed over just before, still
                // queued, replaceable too and for the same thing.
                if (append || handed.empty())
                    return false;
                Handed& prev = handed.back();
                if (prev.append || prev.atOnce || prev.writes > 0 || prev.replaced
                    || !LinkSendQueue::SameTarget(prev.frame, frame))
                    return false;
                prev.replaced = true;
            } else if (after != before + (awaiting ? 1 : 0)) {
                return false;
            }
            handed.push_back({frame, append, !awaiting});
            break;
        }
        case 2:
            if (!written(link.WriteStep()))
                return false;
            break;
        case 3:
            link.ReadStep(ack);
            break;
        case 4:
            link.ReadStep(light);
            break;
        case 5: { // an answer with the unit's lights and a duplicate in one read
            BSTM batch = ack;
            batch.insert(batch.end(), light.begin(), light.end());
            batch.insert(batch.end(), ack.begin(), ack.end());
            link.ReadStep(batch);
            break;
        }
        case 6: { // noise: a false start, or bytes as they come
            const std::uint8_t n = in.Byte();
            if (n & 1)
                link.ReadStep({FRAME_DLE, FRAME_STX, in.Byte(), in.Byte(), 0xFF});
            else
                link.ReadStep(in.Bytes(n >> 4));
            break;
        }
        case 7: { // an answer cut in two reads
            const std::size_t cut = 1 + in.Byte() % (ack.size() - 1);
            link.ReadStep(BSTM(ack.begin(), ack.begin() + static_cast<std::ptrdiff_t>(cut)));
            link.ReadStep(BSTM(ack.begin() + static_cast<std::ptrdiff_t>(cut), ack.end()));
            break;
        }
        case 8: {
            const BSTM resent = link.TimeoutStep();
            if (!resent.empty() && resent != current)
                return false;
            break;
        }
        case 9:
            link.TickStep(in.Byte() & 0x80 ? FuzzLinkProc::KEEP_ALIVE_INTERVAL_MS : in.Byte());
            break;
        default:
            link.SetKeepAliveSuppressed((in.Byte() & 1) != 0);
            break;
        }
    }

    // The unit answers everything from now on: all that was handed over
    // goes out.
    for (std::size_t guard = 0;; ++guard) {
        if (guard > 64 + 4 * handed.size())
            return false; // stalled
        const BSTM w = link.WriteStep();
        if (!written(w))
            return false;
        if (w.empty() && !link.AwaitingReply() && link.QueuedFrames() == 0)
            break;
        link.TickStep(FuzzLinkProc::QUIET_LINE_MS + 1); // the line is quiet: noise let go
        link.ReadStep(ack);
    }
    for (const Handed& h : handed)
        if (h.writes != (h.replaced ? 0 : 1))
            return false;
    return true;
}

} // namespace fuzzcheck
