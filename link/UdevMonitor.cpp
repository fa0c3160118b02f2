/*
 * Watches hidraw hot-plug events. The constructor builds the udev context, the netlink monitor,
 * the subsystem filter and the notifier in that order; any failing step returns early with the
 * notifier null, so IsActive reports false. Each readable event calls ReadEvent, which emits
 * hidAdded or hidRemoved by the event's action.
 */
#include "link/UdevMonitor.h"

#include <QSocketNotifier>

#include <libudev.h>

#include <cstring>

UdevMonitor::UdevMonitor(QObject* parent) : QObject(parent)
{
    context = udev_new();
    if (!context)
        return;
    monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor)
        return;
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(monitor) < 0) {
        return;
    }
    const int fd = udev_monitor_get_fd(monitor);
    if (fd < 0)
        return;
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { ReadEvent(); });
}

UdevMonitor::~UdevMonitor()
{
    // The notifier is deleted first, while the descriptor it watches still belongs to the live
    // monitor.
    delete notifier;
    notifier = nullptr;
    if (monitor)
        udev_monitor_unref(monitor);
    if (context)
        udev_unref(context);
}

void UdevMonitor::ReadEvent()
{
    udev_device* dev = udev_monitor_receive_device(monitor);
    if (!dev)
        return;
    const char* action = udev_device_get_action(dev);
    const char* node = udev_device_get_devnode(dev);
    // Events lacking an action or a device node are dropped. Actions other than "add" and
    // "remove", such as "change", emit nothing.
    if (action && node) {
        if (std::strcmp(action, "add") == 0)
            emit hidAdded(QString::fromLocal8Bit(node));
        else if (std::strcmp(action, "remove") == 0)
            emit hidRemoved(QString::fromLocal8Bit(node));
    }
    udev_device_unref(dev);
}
