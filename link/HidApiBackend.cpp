/*
 * Implements the HID interfaces on hidapi. Init runs hid_init lazily and retries after a failure,
 * Enumerate lists every device that has a path, and Open returns a HidApiDevice that closes its
 * handle when destroyed. The destructor runs hid_exit only when hid_init succeeded.
 */
#include "link/HidApiBackend.h"

#include <hidapi/hidapi.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

class HidApiDevice : public HidDevice {
public:
    explicit HidApiDevice(hid_device* d) : dev(d) {}
    ~HidApiDevice() override { hid_close(dev); }
    int Write(const std::uint8_t* data, std::size_t size) override { return hid_write(dev, data, size); }
    int Read(std::uint8_t* data, std::size_t size, int timeoutMs) override
    {
        return hid_read_timeout(dev, data, size, timeoutMs);
    }
    std::size_t OutputReportLength() const override { return HidApiBackend::OUTPUT_REPORT_LENGTH; }

private:
    hid_device* dev;
};

} // namespace

HidApiBackend::~HidApiBackend()
{
    if (initialised)
        hid_exit();
}

bool HidApiBackend::Init()
{
    if (!initialised)
        initialised = hid_init() == 0;
    return initialised;
}

std::vector<HidDeviceInfo> HidApiBackend::Enumerate()
{
    std::vector<HidDeviceInfo> out;
    if (!Init())
        return out;
    // Vendor and product 0 ask hidapi for every device; the caller filters by id.
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* d = list; d; d = d->next) {
        if (d->path)
            out.push_back({d->path, d->vendor_id, d->product_id});
    }
    hid_free_enumeration(list);
    return out;
}

std::unique_ptr<HidDevice> HidApiBackend::Open(const std::string& path)
{
    if (!Init()) {
        errno = ENODEV;
        return nullptr;
    }
    // hidapi keeps the reason for a failed open only as a text; opening the
    // node first leaves it in errno for the user's message (no access, ...).
    const int probe = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // errno is left as open() set it, so the caller can report it.
    if (probe < 0)
        return nullptr;
    ::close(probe);
    hid_device* d = hid_open_path(path.c_str());
    if (!d) {
        // The node opened but hidapi still failed, so a generic errno is set.
        errno = EIO;
        return nullptr;
    }
    return std::make_unique<HidApiDevice>(d);
}
