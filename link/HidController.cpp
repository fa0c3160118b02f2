/*
 * Holds at most one unit. Enumerate opens the first matching device, stores it under the mutex and
 * starts a reader thread on its raw pointer. Release stops that thread and joins it before
 * dropping the device, so the reader never outlives the device it reads. Writes from the link
 * worker take the same mutex, which keeps them from overlapping a release. Refusals from the last
 * scan are kept until replaced, or pruned per path by DeviceRemoved.
 */
#include "link/HidController.h"

#include <QMetaType>

#include <algorithm>
#include <cerrno>

HidController::HidController(HidBackend& backend, HidEvents* events)
    : backend(backend), events(events)
{
}

HidController::~HidController() { Release(); }

bool HidController::Enumerate()
{
    {
        std::lock_guard<std::mutex> g(lock);
        // The lock is dropped before Init and Open, so slow backend calls never block HasDevice or
        // HidWrite.
        if (device)
            return true; // one unit at a time
    }
    if (!backend.Init())
        return false;
    std::vector<HidRefusal> notOpened;
    for (const HidDeviceInfo& info : backend.Enumerate()) {
        if (info.vendorId != VENDOR_ID || info.productId != PRODUCT_ID)
            continue;
        std::unique_ptr<HidDevice> dev = backend.Open(info.path);
        if (!dev) {
            // In use or not permitted: noted for the scan window, and on to the next one.
            notOpened.push_back({info.path, errno});
            continue;
        }
        HidDevice* raw = dev.get();
        {
            std::lock_guard<std::mutex> g(lock);
            device = std::move(dev);
            path = info.path;
            refused.clear();
        }
        // The flag is reset before the thread starts, because Release leaves it true.
        stopReading = false;
        reader = std::thread([this, raw] { ReadLoop(raw); });
        if (events)
            events->OnHidArrival(info.path);
        return true;
    }
    std::lock_guard<std::mutex> g(lock);
    // A scan that opens nothing replaces the old list, so units no longer attached drop out; a
    // successful scan clears the list instead.
    refused = std::move(notOpened);
    return false;
}

std::vector<HidRefusal> HidController::Refused() const
{
    std::lock_guard<std::mutex> g(lock);
    return refused;
}

bool HidController::HasDevice() const
{
    std::lock_guard<std::mutex> g(lock);
    return device != nullptr;
}

std::string HidController::DevicePath() const
{
    std::lock_guard<std::mutex> g(lock);
    return path;
}

void HidController::DeviceRemoved(const std::string& removed)
{
    {
        std::lock_guard<std::mutex> g(lock);
        refused.erase(std::remove_if(refused.begin(), refused.end(),
                                     [&](const HidRefusal& r) { return r.path == removed; }),
                      refused.end());
        // Events run outside the lock, so handlers can call back into HasDevice or HidWrite
        // without blocking on it.
        if (!device || removed != path)
            return;
    }
    // The owner stops its link while the device still exists.
    if (events)
        events->OnHidUnplug();
    Release();
}

void HidController::Release()
{
    // The reader checks this flag between reads of at most 50 ms, so the join waits about one
    // read. Joining before the reset keeps the reader from touching a freed device.
    stopReading = true;
    if (reader.joinable())
        reader.join();
    std::lock_guard<std::mutex> g(lock);
    device.reset();
    path.clear();
}

void HidController::HidWrite(const std::uint8_t* data, int size)
{
    if (data == nullptr || size <= 0)
        return;
    std::lock_guard<std::mutex> g(lock);
    if (!device)
        return;
    const std::size_t length = device->OutputReportLength();
    // With 65-byte reports, frames of up to 64 bytes fit; longer ones are dropped without notice.
    if (static_cast<std::size_t>(size) + 1 > length)
        return; // a frame must fit one report
    BSTM report(length, 0);
    std::copy(data, data + size, report.begin() + 1);
    device->Write(report.data(), report.size()); // a failed write is not reported
    WipeBytes(report);
}

void HidController::ReadLoop(HidDevice* dev)
{
    std::uint8_t buf[INPUT_REPORT_SIZE + 1];
    while (!stopReading.load()) {
        // A time-out returns 0 and only loops back to check the flag.
        const int n = dev->Read(buf, sizeof buf, 50);
        if (n > 0) {
            if (events)
                events->OnHidData(BSTM(buf, buf + n));
        } else if (n < 0) {
            if (events)
                events->OnHidDataError(n);
            // After an error the thread ends, but the device stays held until Release.
            return;
        }
    }
}

HidQtEvents::HidQtEvents(QObject* parent) : QObject(parent)
{
    // Registering BSTM lets it travel through queued connections to the GUI thread.
    qRegisterMetaType<BSTM>("BSTM");
}
