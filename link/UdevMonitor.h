#pragma once
// Hot-plug of HID devices: a libudev monitor on subsystem "hidraw" read
// through a QSocketNotifier on the GUI thread. hidRemoved feeds
// HidController::DeviceRemoved; hidAdded tells the owner to enumerate.

#include <QObject>
#include <QString>

struct udev;
struct udev_monitor;
class QSocketNotifier;

class UdevMonitor : public QObject {
    Q_OBJECT
public:
    explicit UdevMonitor(QObject* parent = nullptr);
    ~UdevMonitor() override;
    // False when udev or its netlink socket is not available (a container);
    // the editor then works without hot-plug.
    bool IsActive() const { return notifier != nullptr; }

signals:
    void hidAdded(QString devnode);
    void hidRemoved(QString devnode);

private:
    void ReadEvent();

    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    QSocketNotifier* notifier = nullptr;
};
