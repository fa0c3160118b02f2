// Serial ports that cannot be opened: the scan window names each port and
// says why (no access, in use, not a serial port, not there), and the scan
// still goes on to the unit on a later port.
//
// The permission refusal is a real one. Tests run as root here, and root
// opens any file through its capabilities, so the port is a pseudo-terminal
// whose mode is 0 and the test thread (which runs the scan and so the open)
// lays down CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_SYS_ADMIN (which
// passes a terminal's exclusive flag) from its effective set for the test's
// length; they stay permitted and are raised again after. As an ordinary
// user the mode alone refuses the open.
#include "E2eFixture.h"

#include <QLabel>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A pseudo-terminal with nothing behind it: its master end is held open so
// that the terminal exists.
class SparePty {
public:
    SparePty()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            if (const char* name = ::ptsname(master))
                path = name;
    }
    ~SparePty()
    {
        if (holder >= 0)
            ::close(holder);
        if (master >= 0)
            ::close(master);
    }
    bool Ok() const { return !path.empty(); }
    // Nobody may read or write it.
    bool Lock() { return ::chmod(path.c_str(), 0) == 0; }
    // Another program holds it, as a terminal program locks its line.
    bool Hold()
    {
        holder = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        return holder >= 0 && ::flock(holder, LOCK_EX | LOCK_NB) == 0;
    }

    std::string path;

private:
    int master = -1;
    int holder = -1;
};

// The calling thread without the capabilities that override file modes and
// exclusive terminals, as an ordinary user's.
class AsPlainUser {
public:
    AsPlainUser()
    {
        header.version = _LINUX_CAPABILITY_VERSION_3;
        header.pid = 0; // this thread
        if (::syscall(SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_SYS_ADMIN));
        active = ::syscall(SYS_capset, &header, lowered) == 0;
    }
    ~AsPlainUser()
    {
        if (active)
            ::syscall(SYS_capset, &header, saved);
    }
    AsPlainUser(const AsPlainUser&) = delete;
    AsPlainUser& operator=(const AsPlainUser&) = delete;

private:
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
    bool active = false;
};

class PortAccessTest : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        main->Texts().setLanguage(LanguageTexts::kEnglish);
        ASSERT_TRUE(locked.Ok() && locked.Lock());
        // The refusal is real for this thread before the editor tries.
        const int fd = ::open(locked.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        ASSERT_LT(fd, 0) << "a mode-0 terminal opened: the test cannot refuse access";
        ASSERT_EQ(error, EACCES);
    }

    QStringList ProblemLines() const { return fmNetwork->ProblemText().split(QLatin1Char('\n')); }

    AsPlainUser asUser;
    SparePty locked;
};

QString Path(const std::string& path) { return QString::fromStdString(path); }
QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

TEST_F(PortAccessTest, EachPortThatCannotBeOpenedIsNamedWithItsReasonAndTheScanGoesOn)
{
    SparePty held;
    ASSERT_TRUE(held.Ok() && held.Hold());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string plainFile = dir.filePath("not-a-port").toStdString();
    ASSERT_EQ(::close(::open(plainFile.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600)), 0);
    const std::string missing = dir.filePath("ttyQE9").toStdString();
    StartSerialUnit();
    ports = {locked.path, held.path, plainFile, missing, pty.SlavePath()};

    ASSERT_TRUE(WaitReadDone());
    EXPECT_EQ(main->PortName().toStdString(), pty.SlavePath());
    const QStringList expected = {
        QStringLiteral("No access to %1: you need read and write access to this port, usually as a member of the "
                       "group \"dialout\" (log in again after joining it).")
            .arg(Path(locked.path)),
        QStringLiteral("%1 is in use by another program.").arg(Path(held.path)),
        QStringLiteral("Cannot set up %1 as a serial port: %2").arg(Path(plainFile), SystemText(ENOTTY)),
        QStringLiteral("Cannot open %1: %2").arg(Path(missing), SystemText(ENOENT)),
    };
    EXPECT_EQ(ProblemLines(), expected);
    EXPECT_EQ(scansWithoutUnit, 0);
    ExpectQuiet();
    // The port the other program holds is left as it was: it can open it again.
    const int again = ::open(held.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(again, 0) << std::strerror(errno);
    if (again >= 0)
        ::close(again);
}

TEST_F(PortAccessTest, WithNoOtherPortTheAccessProblemStaysBesideNoDeviceFound)
{
    ports = {locked.path};
    ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
    EXPECT_EQ(fmNetwork->StatusText(), main->GetLanguageText("SID_NO_DEVICE"));
    ASSERT_EQ(ProblemLines().size(), 1);
    const QString line = ProblemLines().first();
    EXPECT_TRUE(line.startsWith(QStringLiteral("No access to ") + Path(locked.path) + ':')) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("read and write access"))) << line.toStdString();
    auto* label = fmNetwork->ControlAs<QLabel>("lblProblem");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isHidden());
    // The window grew so that the whole text shows below its buttons.
    EXPECT_GE(fmNetwork->height(), label->geometry().bottom());
    ExpectOffline();
    // A picture for a person to look at, when asked for.
    if (const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR"); !dir.isEmpty())
        EXPECT_TRUE(fmNetwork->grab().save(QDir(dir).filePath("scan-no-access.png")));

    // A new scan starts with a clean slate; in Chinese the text names the port too.
    main->Texts().setLanguage(LanguageTexts::kChineseGB);
    scansWithoutUnit = 0;
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
    EXPECT_EQ(ProblemLines(), QStringList{main->GetLanguageText("SID_PORT_NO_ACCESS").arg(Path(locked.path),
                                                                                        QStringLiteral("dialout"))});
    EXPECT_TRUE(ProblemLines().first().contains(Path(locked.path)));
}

namespace {
// Every device is attached, and none may be opened.
class RefusingHidBackend : public FakeHidBackend {
public:
    std::unique_ptr<HidDevice> Open(const std::string&) override
    {
        errno = EACCES;
        return nullptr;
    }
};
} // namespace

TEST_F(PortAccessTest, UsbUnitWithoutAccessIsNamedUntilItIsUnplugged)
{
    auto backend = std::make_unique<RefusingHidBackend>();
    backend->entries.push_back({{"/dev/hidraw7", HidController::VENDOR_ID, HidController::PRODUCT_ID}});
    backend->entries.push_back({{"/dev/hidraw8", 0x1234, 0x5678}}); // not a unit: not named
    main->UseHidBackend(std::move(backend));
    EXPECT_FALSE(main->HasHidDevice());

    ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
    EXPECT_EQ(ProblemLines(), QStringList{QStringLiteral(
                                  "The unit on USB (/dev/hidraw7) cannot be opened: you need read and write access "
                                  "to it. Install the editor's udev rule, then plug the unit in again.")});
    ExpectOffline();

    main->HidCtl()->DeviceRemoved("/dev/hidraw7");
    scansWithoutUnit = 0;
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
    EXPECT_EQ(fmNetwork->ProblemText(), QString());
    EXPECT_TRUE(fmNetwork->ControlAs<QLabel>("lblProblem")->isHidden());
}
