#pragma once
// The HID layer under the USB link, small enough to fake: a backend that
// lists and opens devices and a device that writes and reads reports.
// HidApiBackend (hidapi over hidraw) is the real one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HidDeviceInfo {
    std::string path; // /dev/hidrawN for the real backend
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

class HidDevice {
public:
    virtual ~HidDevice() = default;
    // Writes one output report (report id first). Returns bytes written or -1.
    virtual int Write(const std::uint8_t* data, std::size_t size) = 0;
    // Reads one input report without its report id; 0 on time-out, -1 on error.
    virtual int Read(std::uint8_t* data, std::size_t size, int timeoutMs) = 0;
    // Length of an output report including the report id byte.
    virtual std::size_t OutputReportLength() const = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    virtual bool Init() = 0;
    virtual std::vector<HidDeviceInfo> Enumerate() = 0;
    // nullptr when the device cannot be opened, with errno telling why.
    virtual std::unique_ptr<HidDevice> Open(const std::string& path) = 0;
};
