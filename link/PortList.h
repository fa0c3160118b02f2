#pragma once
// Serial ports the editor offers, in natural order.
//
// Real ports come from libudev: devices of subsystem "tty" that have a
// parent device (so the kernel's virtual consoles and the pty masters are
// left out), less the 8250 ports with no UART behind them (sysfs type 0). Simulated units publish themselves as well: a simulator puts a
// symbolic link to its pseudo-terminal into the per-user folder that
// SimulatedPortFolder() names (the folder "units" in the user's private
// folder, PrivateFolder.h), named "unit-sim-<pid>". The listing takes every
// such link whose process still runs and whose target is a character
// device, so the editor finds a simulated unit as it finds a real one. Port
// names are device paths.

#include <string>
#include <vector>

struct SerialPortInfo {
    std::string path;        // what LComm::Open takes
    std::string description; // the driver or "simulated unit"
};

// Natural order: digit runs compare as numbers ("ttyS2" before "ttyS10").
bool NaturalLess(const std::string& a, const std::string& b);

// The folder simulated units publish into; created (mode 0700) when asked.
// Empty when the user has no private folder to hold it.
std::string SimulatedPortFolder(bool create = false);

// Links published in `folder` whose process is alive and whose target is a
// character device.
std::vector<SerialPortInfo> ListSimulatedPorts(const std::string& folder);

// Every port: udev's tty devices with a parent, then the simulated units,
// each group in natural order of the path.
std::vector<SerialPortInfo> ListSerialPorts();
