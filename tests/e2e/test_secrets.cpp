// What a panel password leaves behind in the editor's memory once it has
// gone to the unit: nothing. The unit runs as a program of its own here, so
// that what it receives is not in this process.
#include "E2eFixture.h"

#include "common/StopProcess.h"
#include "dialogs/FLockSetup.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace {

// The simulated unit as a program on a pseudo-terminal of its own.
class UnitProgram {
public:
    ~UnitProgram() { StopProcess(proc); }

    // The pseudo-terminal the unit answers on, empty when it did not start.
    std::string Start()
    {
        proc.start(QDir(QCoreApplication::applicationDirPath()).filePath("../tools/unit-sim/unit-sim"),
                   {"--no-publish"});
        if (!proc.waitForStarted(10000))
            return {};
        const QByteArray marker = "Simulated unit on ";
        for (int i = 0; i < 100 && !proc.canReadLine(); ++i)
            proc.waitForReadyRead(100);
        const QByteArray line = proc.readLine().trimmed();
        return line.startsWith(marker) ? line.mid(marker.size()).toStdString() : std::string();
    }

private:
    QProcess proc;
};

// The four characters as the unit gets them, each byte XOR-ed with kVeil so
// that the needle is no copy of what it looks for.
constexpr std::uint8_t kVeil = 0xA5;
using Veiled = std::array<std::uint8_t, 4>;
Veiled Veil(const QString& text)
{
    Veiled v{};
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<std::uint8_t>(text.at(qsizetype(i)).unicode() ^ kVeil);
    return v;
}

// The writable mappings of this process in which the bytes occur.
QStringList Holding(const Veiled& needle)
{
    QStringList found;
    const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (mem < 0) {
        ADD_FAILURE() << "cannot read /proc/self/mem";
        return found;
    }
    // A chunk and the 3 bytes before it, so nothing spanning two is missed.
    static std::uint8_t chunk[3 + 65536];
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long from = 0, to = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) != 3 || perms[0] != 'r' || perms[1] != 'w')
            continue;
        if (line.find("[vvar]") != std::string::npos || line.find("[vsyscall]") != std::string::npos)
            continue;
        // Mappings this large are reservations (a sanitizer's shadow memory),
        // not where the program keeps its data.
        if (to - from > (1ul << 32))
            continue;
        std::size_t carried = 0;
        for (unsigned long at = from; at < to;) {
            const std::size_t want = std::min<unsigned long>(65536, to - at);
            const ssize_t n = ::pread(mem, chunk + 3, want, static_cast<off_t>(at));
            if (n <= 0)
                break;
            const std::uint8_t* base = chunk + 3 - carried;
            const std::size_t size = carried + static_cast<std::size_t>(n);
            for (std::size_t i = 0; i + needle.size() <= size; ++i)
                if ((base[i] ^ kVeil) == needle[0] && (base[i + 1] ^ kVeil) == needle[1]
                    && (base[i + 2] ^ kVeil) == needle[2] && (base[i + 3] ^ kVeil) == needle[3]) {
                    found << QString::fromStdString(line);
                    break;
                }
            std::memmove(chunk, chunk + 3 + n - 3, 3);
            carried = 3;
            at += static_cast<unsigned long>(n);
        }
        WipeBytes(chunk, sizeof chunk);
    }
    ::close(mem);
    return found;
}

}  // namespace

TEST_F(E2eTest, NoPanelPasswordStaysInMemoryOnceUsed)
{
    UnitProgram unit;
    const std::string port = unit.Start();
    ASSERT_FALSE(port.empty());
    ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
    ports = {port};
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitReadDone());

    // The unit is locked with a new password through the menu...
    const QString newPassword = QStringLiteral(u"K4W8");
    When([] { return fmLockSetup->isVisible(); },
         [&] {
             QTest::keyClicks(fmLockSetup->ControlAs<QLineEdit>("edName"), newPassword);
             QTest::keyClicks(fmLockSetup->ControlAs<QLineEdit>("edConfirm"), newPassword);
             fmLockSetup->ControlAs<QPushButton>("btnOK")->click();
         });
    main->Find<QAction>("LockSetup")->trigger();
    ASSERT_TRUE(WaitFor([this] { return !main->HasLink() && !fmLockSetup->isVisible(); }));

    // ... and on the next connection a wrong one is tried, then Cancel.
    password = QStringLiteral(u"Z9Q7");
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitFor([this] { return lockPrompts > 0 && !main->HasLink() && !fmLockPassWord->isVisible(); }));
    EXPECT_TRUE(messages.contains("Password Error!!"));

    for (const QString& secret : {newPassword, password}) {
        const QStringList where = Holding(Veil(secret));
        EXPECT_TRUE(where.isEmpty()) << "a password is still in:\n" << where.join('\n').toStdString();
    }
}
