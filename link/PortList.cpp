/*
 * Lists serial ports in two groups. Real ports come from a udev scan of the tty subsystem, keeping
 * devices that have a node and a parent and dropping those whose sysfs type reads "0". Simulated
 * units come from scanning the units folder for live "unit-sim-<pid>" entries that resolve to
 * character devices. Each group is sorted on its own with NaturalLess, and the simulated group is
 * appended after the real one.
 */
#include "link/PortList.h"

#include "link/PrivateFolder.h"

#include <libudev.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

// Walks both strings in step. Where both stand on a digit, the two digit runs are compared by
// value; elsewhere single bytes are compared. Example: "ttyS2" against "ttyS10" matches "ttyS",
// then compares the runs "2" and "10". The first run is shorter, so the result is true.
bool NaturalLess(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = a[i] >= '0' && a[i] <= '9';
        const bool db = b[j] >= '0' && b[j] <= '9';
        if (da && db) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && a[ie] >= '0' && a[ie] <= '9')
                ++ie;
            while (je < b.size() && b[je] >= '0' && b[je] <= '9')
                ++je;
            // Compare as numbers without converting: skip leading zeros, then length, then digits.
            std::size_t is = i, js = j;
            // Leading zeros are skipped but the last digit of a run is kept, so "0" and "000" both
            // reduce to one digit and compare equal by value.
            while (is + 1 < ie && a[is] == '0')
                ++is;
            while (js + 1 < je && b[js] == '0')
                ++js;
            if (ie - is != je - js)
                return ie - is < je - js;
            const int c = a.compare(is, ie - is, b, js, je - js);
            if (c != 0)
                return c < 0;
            // Equal values still need an order. "7" sorts before "007" because its run is 1 digit
            // long, against 3.
            if (ie - i != je - j)
                return ie - i < je - j; // fewer leading zeros first
            i = ie;
            j = je;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // One string has ended. The one with fewer characters left is less, so a proper prefix sorts
    // first. Equal strings give false, as a strict ordering requires.
    return a.size() - i < b.size() - j;
}

// Returns empty whenever PrivateFolder rejects or lacks the base folder. The result of mkdir is
// not checked; an existing folder is fine.
std::string SimulatedPortFolder(bool create)
{
    const std::string base = PrivateFolder(create);
    if (base.empty())
        return {};
    const std::string folder = base + "/units";
    if (create)
        ::mkdir(folder.c_str(), 0700);
    return folder;
}

std::vector<SerialPortInfo> ListSimulatedPorts(const std::string& folder)
{
    std::vector<SerialPortInfo> ports;
    if (folder.empty())
        return ports;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return ports;
    const std::string prefix = "unit-sim-";
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string pidText = name.substr(prefix.size());
        // The suffix must be all digits. "unit-sim-1234" gives pid 1234, while "unit-sim-12a" and
        // a bare "unit-sim-" are skipped.
        if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long pid = std::strtol(pidText.c_str(), nullptr, 10);
        // Signal 0 only probes for the process. Only ESRCH counts as gone; EPERM, a process that
        // exists under another user, keeps the entry.
        if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
            continue; // left behind by a simulator that is gone
        const std::string path = folder + "/" + name;
        struct stat st{};
        // stat follows the link, so this tests its target. A link whose target no longer exists
        // fails stat and is skipped.
        if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
            continue;
        ports.push_back({path, "simulated unit"});
    }
    ::closedir(dir);
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortInfo& x, const SerialPortInfo& y) { return NaturalLess(x.path, y.path); });
    return ports;
}

std::vector<SerialPortInfo> ListSerialPorts()
{
    std::vector<SerialPortInfo> ports;
    // Each udev object created here is unreferenced in the same scope. If the context or the
    // enumerator cannot be made, no real ports are listed, but simulated units are still appended
    // below.
    if (udev* u = udev_new()) {
        if (udev_enumerate* en = udev_enumerate_new(u)) {
            udev_enumerate_add_match_subsystem(en, "tty");
            udev_enumerate_scan_devices(en);
            udev_list_entry* entry;
            udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(en))
            {
                udev_device* dev = udev_device_new_from_syspath(u, udev_list_entry_get_name(entry));
                if (!dev)
                    continue;
                const char* node = udev_device_get_devnode(dev);
                // The parent is borrowed from dev and released with it, so it is not unreferenced
                // separately. Devices without a parent are dropped by the test below.
                udev_device* parent = udev_device_get_parent(dev);
                // The 8250 driver registers ports that have no UART behind
                // them; their "type" reads 0 and opening them fails.
                const char* type = udev_device_get_sysattr_value(dev, "type");
                const bool phantom = type && std::strcmp(type, "0") == 0;
                if (node && parent && !phantom) {
                    const char* driver = udev_device_get_driver(parent);
                    // The description is the parent's driver name, or empty when the parent has no
                    // driver.
                    ports.push_back({node, driver ? driver : ""});
                }
                udev_device_unref(dev);
            }
            udev_enumerate_unref(en);
        }
        udev_unref(u);
    }
    // Only the real ports are sorted here. The simulated ones arrive already sorted and are
    // appended after them, so the two groups never mix.
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortInfo& x, const SerialPortInfo& y) { return NaturalLess(x.path, y.path); });
    auto sims = ListSimulatedPorts(SimulatedPortFolder());
    ports.insert(ports.end(), sims.begin(), sims.end());
    return ports;
}
