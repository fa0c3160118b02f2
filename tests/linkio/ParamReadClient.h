#pragma once
// Acts as the main window in a full parameter read: 0x22, 0x14, the
// sixteen 0x29 and the thirty-two 0x27, each sent when the previous reply
// has been handled; 50 requests in all. Works on either link kind.

#include "LinkTestSupport.h"

#include <array>
#include <string>

struct ParamReadResult {
    bool complete = false;
    int requests = 0;
    BSTM flags;
    int current = -1;
    std::array<std::string, 16> names;
    BSTM block = BSTM(1566, 0);
    std::string failure;
};

template <class Link>
ParamReadResult RunParameterRead(Link& link, RecordingSink& sink, std::uint8_t address = 1)
{
    ParamReadResult r;
    auto send = [&](std::uint8_t code, const BSTM& payload, std::uint8_t append) {
        link.WriteFrame(Frame(address, code, payload), append);
        ++r.requests;
    };
    send(0x22, {}, 0);
    for (;;) {
        ReceivedFrame got;
        if (!sink.NextFrame(got)) {
            r.failure = "no reply after " + std::to_string(r.requests) + " requests";
            return r;
        }
        const LCmd reply(got.frame, 1);
        const BSTM& p = reply.GetPayload();
        bool done = false;
        switch (reply.GetCode()) {
        case 0x22:
            r.flags = p;
            send(0x14, {}, 1);
            break;
        case 0x14:
            r.current = p.empty() ? -1 : p[0];
            send(0x29, {0}, 1);
            break;
        case 0x29:
            if (p.size() >= 8 && p[0] < 16) {
                r.names[p[0]] = std::string(p.begin() + 1, p.begin() + 8);
                if (p[0] + 1 < 16)
                    send(0x29, {static_cast<std::uint8_t>(p[0] + 1)}, 1);
                else
                    send(0x27, {0}, 1);
            }
            break;
        case 0x24:
            if (!p.empty()) {
                const std::size_t k = p[0];
                for (std::size_t j = 1; j < p.size() && 50 * k + j - 1 < r.block.size(); ++j)
                    r.block[50 * k + j - 1] = p[j];
                if (k < 31)
                    send(0x27, {static_cast<std::uint8_t>(k + 1)}, 1);
                else
                    done = true;
            }
            break;
        default:
            break; // anything else does not belong to the read
        }
        link.FrameHandled();
        if (done) {
            r.complete = true;
            return r;
        }
    }
}
