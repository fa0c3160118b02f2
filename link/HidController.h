#pragma once
// Finds the unit among the HID devices, holds it, reads its input reports
// on a thread of its own and writes the USB link's output reports.
//
// Only a device with vendor 0x0168 and product 0x0821 is taken, and while
// one is held further matches are ignored. Input reports go to
// HidEvents::OnHidData on the reader thread; HidQtEvents turns them into a
// queued signal for the GUI thread, which hands them to LUsb::PutReport.
// On unplug (DeviceRemoved, fed by UdevMonitor) the owner hears
// OnHidUnplug first, synchronously, so it can stop the link; only then is
// the device released.

#include "link/HidBackend.h"
#include "link/Lcmd.h"
#include "link/Lusb.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class HidEvents {
public:
    virtual ~HidEvents() = default;
    // A unit was taken (from Enumerate's caller's thread).
    virtual void OnHidArrival(const std::string& path) {}
    // One input report without its report id (reader thread).
    virtual void OnHidData(const BSTM& report) {}
    // Reading failed; the reader stops (reader thread).
    virtual void OnHidDataError(int error) {}
    // The held unit is gone; the device is still held during the call.
    virtual void OnHidUnplug() {}
};

// A unit that is attached but could not be opened.
struct HidRefusal {
    std::string path;
    int error = 0; // errno of the open
};

class HidController : public HidReportWriter {
public:
    static constexpr std::uint16_t VENDOR_ID = 0x0168;
    static constexpr std::uint16_t PRODUCT_ID = 0x0821;
    static constexpr std::size_t INPUT_REPORT_SIZE = 64;

    HidController(HidBackend& backend, HidEvents* events);
    ~HidController() override;
    HidController(const HidController&) = delete;
    HidController& operator=(const HidController&) = delete;

    // Takes the first unit found when none is held; true when one is held.
    bool Enumerate();
    bool HasDevice() const;
    std::string DevicePath() const;
    // The units the last Enumerate found but could not open (no access, ...).
    std::vector<HidRefusal> Refused() const;
    // A HID device went away; when it is the held unit, unplug it.
    void DeviceRemoved(const std::string& path);
    void Release();

    // Writes one output report: report id 0, the frame, zeros up to the
    // device's output report length (link worker thread).
    void HidWrite(const std::uint8_t* data, int size) override;

private:
    void ReadLoop(HidDevice* dev);

    HidBackend& backend;
    HidEvents* events;
    mutable std::mutex lock; // guards device, path and refused
    std::unique_ptr<HidDevice> device;
    std::string path;
    std::vector<HidRefusal> refused;
    std::thread reader;
    std::atomic<bool> stopReading{false};
};

// Qt face of HidEvents: reports become signals; receivers on the GUI thread
// get hidData by queued delivery. hidUnplug is emitted on the thread that
// called DeviceRemoved (the GUI thread), before the device is released.
class HidQtEvents : public QObject, public HidEvents {
    Q_OBJECT
public:
    explicit HidQtEvents(QObject* parent = nullptr);
    void OnHidArrival(const std::string& path) override { emit hidArrival(QString::fromStdString(path)); }
    void OnHidData(const BSTM& report) override { emit hidData(report); }
    void OnHidDataError(int error) override { emit hidDataError(error); }
    void OnHidUnplug() override { emit hidUnplug(); }

signals:
    void hidArrival(QString path);
    void hidData(BSTM report);
    void hidDataError(int error);
    void hidUnplug();
};
