#pragma once
// HidBackend on hidapi (hidraw). Output reports are 65 bytes: the report id
// 0 and 64 bytes, the unit's report size; hidapi does not tell the length.

#include "link/HidBackend.h"

class HidApiBackend : public HidBackend {
public:
    static constexpr std::size_t OUTPUT_REPORT_LENGTH = 65;
    HidApiBackend() = default;
    ~HidApiBackend() override;
    bool Init() override;
    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;

private:
    bool initialised = false;
};
