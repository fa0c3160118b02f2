#pragma once
// Runs a UnitSim on a pseudo-terminal: the editor (or a test) opens the
// slave side as it opens a serial port; a thread of ours answers on the
// master side, each reply portion after its delay, and sends the answers
// the simulated unit kept back once they are released. Publish() makes the
// port list find it (see link/PortList.h).

#include "tools/unit-sim/UnitSim.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

class UnitSimPty {
public:
    explicit UnitSimPty(UnitSim& sim);
    ~UnitSimPty();
    UnitSimPty(const UnitSimPty&) = delete;
    UnitSimPty& operator=(const UnitSimPty&) = delete;

    bool Start();
    void Stop();
    // Closes our side: whoever has the slave open sees a hang-up.
    void HangUp() { Stop(); }
    const std::string& SlavePath() const { return slavePath; }

    // Puts the link "unit-sim-<pid>" into `folder`; removed by Stop.
    bool Publish(const std::string& folder);
    const std::string& PublishedPath() const { return published; }

    std::uint64_t BytesIn() const { return bytesIn.load(); }
    std::uint64_t BytesOut() const { return bytesOut.load(); }

    // How long the other side took to answer us: from each write of ours to
    // the first bytes that came in after it, with the command code of the
    // frame they start (-1 when they start none). Taking them empties the
    // record; the first bytes after a take count only after a write.
    struct Reaction {
        int code;
        double ms;
    };
    std::vector<Reaction> TakeReactions();

private:
    void Run();
    void WakeWorker();
    void Unpublish();

    UnitSim& sim;
    int master = -1;
    int slaveHold = -1; // keeps the line up while no one has the slave open
    int wakeFd = -1;
    std::string slavePath;
    std::string published;
    std::thread worker;
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> bytesIn{0};
    std::atomic<std::uint64_t> bytesOut{0};
    std::mutex reactionLock;
    std::vector<Reaction> reactions;
    bool awaitingReaction = false;
};
