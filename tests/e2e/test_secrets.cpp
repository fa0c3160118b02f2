// What a panel password leaves behind in the editor's memory once it has
// gone to the unit: nothing. The unit runs as a program of its own here, so
// that what it receives is not in this process.
#include "E2eFixture.h"

#include "common/StopProcess.h"
#include "dialogs/FLockSetup.h"
#include "dialogs/LockPassword.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/mman.h>
#include <thread>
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

// A password as the test holds it: each character XOR-ed with kVeil, so that
// no form of it is ever in the test's own memory. Its characters are
// unveiled one at a time, as a key press carries them.
constexpr std::uint8_t kVeil = 0xA5;
using Veiled = std::array<std::uint8_t, kLockPasswordLength>;

// The forms a copy may take: 8-bit text, UTF-16 and UTF-32, as many bytes a
// character, little-endian.
constexpr std::array<std::size_t, 3> kWidths = {1, 2, 4};
const char* const kFormNames[] = {"8-bit", "UTF-16", "UTF-32"};

// Copies of a password found in memory, by form, with the mappings that
// hold them.
struct Copies {
    std::array<int, kWidths.size()> count{};
    std::string where;
};

// Looks for a password in the process's own readable memory, in each form
// and in either case (a box that takes lower case typing makes copies of
// the typed case too). It reads through /proc/self/mem into a buffer of its
// own, left out of the scan and wiped after each mapping, and compares
// veiled bytes only, so that looking makes no copy either.
class MemoryScan {
public:
    MemoryScan()
    {
        void* p = ::mmap(nullptr, kBufferSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        buffer = p == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(p);
    }
    ~MemoryScan()
    {
        if (buffer)
            ::munmap(buffer, kBufferSize);
    }
    MemoryScan(const MemoryScan&) = delete;
    MemoryScan& operator=(const MemoryScan&) = delete;

    Copies Count(const Veiled& needle)
    {
        Copies copies;
        const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
        if (!buffer || mem < 0) {
            ADD_FAILURE() << "cannot read the process's memory";
            if (mem >= 0)
                ::close(mem);
            return copies;
        }
        std::string maps;
        {
            std::ifstream in("/proc/self/maps");
            std::ostringstream all;
            all << in.rdbuf();
            maps = all.str();
        }
        std::istringstream lines(maps);
        std::string line;
        while (std::getline(lines, line)) {
            unsigned long from = 0, to = 0;
            char perms[5] = {};
            if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) != 3 || perms[0] != 'r')
                continue;
            if (line.find("[vvar]") != std::string::npos || line.find("[vsyscall]") != std::string::npos)
                continue;
            // Mappings this large are reservations (a sanitizer's shadow
            // memory), not where the program keeps its data.
            if (to - from > (1ul << 32))
                continue;
            // The scan's own buffer, which may have been merged into a
            // neighbouring mapping.
            const auto own = reinterpret_cast<unsigned long>(buffer);
            std::array<int, kWidths.size()> here{};
            if (own + kBufferSize <= from || own >= to) {
                CountIn(mem, from, to, needle, here);
            } else {
                if (own > from)
                    CountIn(mem, from, own, needle, here);
                if (own + kBufferSize < to)
                    CountIn(mem, own + kBufferSize, to, needle, here);
            }
            for (std::size_t w = 0; w < kWidths.size(); ++w)
                if (here[w] > 0) {
                    copies.count[w] += here[w];
                    copies.where += "  " + std::to_string(here[w]) + " " + kFormNames[w] + " in " + line + "\n";
                }
        }
        ::close(mem);
        return copies;
    }

    // A password of random characters, at least one of them a letter, that
    // has no copy in memory yet, so that every copy found later is one the
    // editor made.
    Veiled Unused()
    {
        static const char kAllowed[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::uniform_int_distribution<int> any(0, int(sizeof kAllowed) - 2);
        std::uniform_int_distribution<int> letter(10, int(sizeof kAllowed) - 2);
        for (int attempt = 0; attempt < 50; ++attempt) {
            Veiled v{};
            for (std::size_t i = 0; i < v.size(); ++i)
                v[i] = static_cast<std::uint8_t>(kAllowed[i == 0 ? letter(random) : any(random)] ^ kVeil);
            const Copies c = Count(v);
            if (c.count == decltype(c.count){})
                return v;
        }
        ADD_FAILURE() << "every password tried is in memory already";
        return {};
    }

private:
    static constexpr std::size_t kBufferSize = 1 << 20;
    // The longest form looked for.
    static constexpr std::size_t kLongest = 4 * kLockPasswordLength;

    // A byte of memory, veiled, with a lower-case letter taken as upper case.
    static std::uint8_t Folded(std::uint8_t b)
    {
        return static_cast<std::uint8_t>((b >= 'a' && b <= 'z' ? b - ('a' - 'A') : b) ^ kVeil);
    }

    // Reads the mapping a buffer at a time, the last bytes of one carried
    // before the next so that a copy across two is counted, and counted once
    // (where its last byte was read).
    void CountIn(int mem, unsigned long from, unsigned long to, const Veiled& needle,
                 std::array<int, kWidths.size()>& count)
    {
        constexpr std::size_t kCarry = kLongest - 1;
        std::size_t carried = 0;
        for (unsigned long at = from; at < to;) {
            const std::size_t want = std::min<unsigned long>(kBufferSize - kCarry, to - at);
            const ssize_t n = ::pread(mem, buffer + kCarry, want, static_cast<off_t>(at));
            if (n <= 0)
                break;
            const std::uint8_t* base = buffer + kCarry - carried;
            const std::size_t size = carried + static_cast<std::size_t>(n);
            for (std::size_t i = 0; i + kLockPasswordLength <= size; ++i) {
                if (Folded(base[i]) != needle[0])
                    continue;
                for (std::size_t w = 0; w < kWidths.size(); ++w) {
                    const std::size_t width = kWidths[w];
                    const std::size_t end = i + width * kLockPasswordLength;
                    if (end > size || end <= carried)
                        continue;
                    bool match = true;
                    for (std::size_t k = 0; k < kLockPasswordLength && match; ++k) {
                        match = Folded(base[i + width * k]) == needle[k];
                        for (std::size_t z = 1; z < width && match; ++z)
                            match = base[i + width * k + z] == 0;
                    }
                    if (match)
                        ++count[w];
                }
            }
            carried = std::min(kCarry, size);
            std::memmove(buffer + kCarry - carried, base + size - carried, carried);
            at += static_cast<unsigned long>(n);
        }
        WipeBytes(buffer, kBufferSize);
    }

    std::uint8_t* buffer = nullptr;
    std::mt19937 random{std::random_device{}()};
};

// Types the password into a box a key at a time, as a user does, in upper
// or lower case.
void Type(QLineEdit* edit, const Veiled& password, bool lower = false)
{
    for (std::size_t i = 0; i < password.size(); ++i) {
        char c = static_cast<char>(password[i] ^ kVeil);
        if (lower && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
        QTest::keyClick(edit, c);
    }
}

// Clipboard text that is made from a veiled password, in lower case, only
// when asked for and only once: the string handed to the editor is then
// the only copy, the editor's to wipe once used. The offscreen clipboard
// keeps it in this process.
class VeiledClipboardText : public QMimeData {
public:
    explicit VeiledClipboardText(const Veiled& password) : password(password) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& type) const override { return type == QLatin1String("text/plain"); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        if (given || type != QLatin1String("text/plain"))
            return {};
        given = true;
        QString text(kLockPasswordLength, Qt::Uninitialized);
        for (std::size_t i = 0; i < password.size(); ++i) {
            const char c = static_cast<char>(password[i] ^ kVeil);
            text[qsizetype(i)] = QLatin1Char(c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c);
        }
        return QVariant(std::move(text));
    }

private:
    Veiled password;
    mutable bool given = false;
};

// The ways a password gets into a box.
enum class Entry {
    Typed,         // a key at a time, in upper case
    TypedLower,    // a key at a time, in lower case
    PastedLower,   // pasted with Ctrl+V, in lower case
    Retyped,       // typed, all selected with Ctrl+A and typed over in lower case
};

void Enter(QLineEdit* edit, const Veiled& password, Entry entry)
{
    switch (entry) {
    case Entry::Typed:
        Type(edit, password);
        break;
    case Entry::TypedLower:
        Type(edit, password, true);
        break;
    case Entry::PastedLower:
        QGuiApplication::clipboard()->setMimeData(new VeiledClipboardText(password));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QGuiApplication::clipboard()->clear();
        break;
    case Entry::Retyped:
        Type(edit, password);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        Type(edit, password, true);
        break;
    }
}

// How the user enters the new password into the two boxes of the set-up
// and, on the next connection, into the unlock dialog: a wrong one first,
// which the unit refuses, then the right one.
struct Scenario {
    const char* name;
    Entry password;
    Entry confirm;
    Entry refused;
    Entry accepted;
};
const Scenario kScenarios[] = {
    {"Typed", Entry::Typed, Entry::TypedLower, Entry::Typed, Entry::TypedLower},
    {"PastedInLowerCase", Entry::PastedLower, Entry::PastedLower, Entry::PastedLower, Entry::PastedLower},
    {"RetypedOverASelection", Entry::Retyped, Entry::Retyped, Entry::Retyped, Entry::Retyped},
};

void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }

class SecretsTest : public E2eTest, public ::testing::WithParamInterface<Scenario> {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        ShellWindow::SetModalRunner(
            [this](ShellWindow* w) { return w == fmLockPassWord ? AnswerUnlock() : RunModal(w); });
    }

    // The unlock dialog gets the passwords of `unlockTries` in turn, each
    // entered and sent with OK, while the unit refuses them; when all are
    // refused, the user gives up with Cancel. While the dialog waits for
    // the next try after a refusal, no password is left.
    int AnswerUnlock()
    {
        ++lockPrompts;
        auto* edit = fmLockPassWord->ControlAs<QLineEdit>("edName");
        for (const auto& [attempt, entry] : unlockTries) {
            const qsizetype before = messages.size();
            Enter(edit, attempt, entry);
            fmLockPassWord->ControlAs<QPushButton>("btnOK")->click();
            ExpectNoneLeft("once the unlock dialog sent the password", true);
            WaitFor([&] { return !fmLockPassWord->isVisible() || messages.size() > before; }, kWaitMs);
            if (!fmLockPassWord->isVisible())
                return fmLockPassWord->result();
            ExpectNoneLeft("after a refusal, while the unlock dialog waits for the next try");
        }
        fmLockPassWord->ControlAs<QPushButton>("bnCancel")->click();
        return fmLockPassWord->result();
    }

    // No more copies of any password, in any form, than before anything
    // was typed. While a frame is on its way to the unit its 8-bit copy is
    // where it has to be, and only the text forms count.
    //
    // The look holds up the window for as long as it takes (seconds under a
    // sanitizer), unless the window goes on meanwhile and the look runs on a
    // thread of its own: the lock set-up ends the link a few seconds after
    // its OK, answered or not, and the link writes a frame only once the
    // window has taken what the unit sent before, so a window held up then
    // would end the link before the new password had gone out.
    void ExpectNoneLeft(const char* moment, bool frameOnItsWay = false, bool windowGoesOn = false)
    {
        std::vector<Copies> now(secrets.size());
        const auto look = [&] {
            for (std::size_t i = 0; i < secrets.size(); ++i)
                now[i] = scan.Count(secrets[i]);
        };
        if (windowGoesOn) {
            std::atomic<bool> done{false};
            std::thread looker([&] {
                look();
                done = true;
            });
            WaitFor([&] { return done.load(); }, 300000);
            looker.join();
        } else {
            look();
        }
        for (std::size_t i = 0; i < secrets.size(); ++i)
            for (std::size_t w = frameOnItsWay ? 1 : 0; w < kWidths.size(); ++w)
                EXPECT_LE(now[i].count[w], baseline[i].count[w])
                    << moment << ": " << kFormNames[w] << " copies of password " << i << "\n"
                    << now[i].where;
    }

    MemoryScan scan;
    std::vector<Veiled> secrets;
    std::vector<Copies> baseline;
    std::vector<std::pair<Veiled, Entry>> unlockTries;
};

}  // namespace

TEST_P(SecretsTest, NoPanelPasswordStaysInMemoryOnceUsed)
{
    const Scenario& how = GetParam();
    UnitProgram unit;
    const std::string port = unit.Start();
    ASSERT_FALSE(port.empty());
    ASSERT_TRUE(WaitFor([this] { return scansWithoutUnit > 0; }));
    ports = {port};
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitReadDone());

    // The new password, and a wrong one typed on the way.
    const Veiled newPassword = scan.Unused();
    Veiled wrong = scan.Unused();
    while (wrong == newPassword)
        wrong = scan.Unused();
    secrets = {newPassword, wrong};
    for (const Veiled& s : secrets)
        baseline.push_back(scan.Count(s));

    // The unit is locked through the menu: first with a confirmation that
    // does not match, then with both boxes alike. The unit takes it and the
    // link ends as the dialog closes.
    When([] { return fmLockSetup->isVisible(); },
         [&] {
             auto* name = fmLockSetup->ControlAs<QLineEdit>("edName");
             auto* confirm = fmLockSetup->ControlAs<QLineEdit>("edConfirm");
             auto* ok = fmLockSetup->ControlAs<QPushButton>("btnOK");
             Type(name, newPassword);
             Type(confirm, wrong);
             ok->click();
             Enter(name, newPassword, how.password);
             Enter(confirm, newPassword, how.confirm);
             ok->click();
             ExpectNoneLeft("once the set-up sent the password", true, true);
         });
    main->Find<QAction>("LockSetup")->trigger();
    ASSERT_TRUE(WaitFor([this] { return !main->HasLink() && !fmLockSetup->isVisible(); }));
    EXPECT_TRUE(messages.contains("Password Mismatch!!"));
    ExpectNoneLeft("after the lock set-up and its link ended");

    // On the next connection the unit asks: a wrong password, then the new
    // one, which it takes, and the parameters are read.
    unlockTries = {{wrong, how.refused}, {newPassword, how.accepted}};
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitReadDone());
    EXPECT_EQ(lockPrompts, 1);
    EXPECT_TRUE(messages.contains("Password Error!!"));
    EXPECT_FALSE(fmLockPassWord->isVisible());
    ExpectNoneLeft("after the unlock dialog ended");

    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitFor([this] { return !main->HasLink(); }));
    ExpectNoneLeft("after the link ended");
}

INSTANTIATE_TEST_SUITE_P(Entries, SecretsTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });
