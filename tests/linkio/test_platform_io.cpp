// The real adapters (hidapi, libudev, the port list) and the Qt face of the
// links. They must work on a machine with no unit and no serial port.

#include "LinkTestSupport.h"
#include "ParamReadClient.h"

#include "link/HidApiBackend.h"
#include "link/HidController.h"
#include "link/LComm.h"
#include "link/PortList.h"
#include "link/UdevMonitor.h"
#include "tools/unit-sim/UnitSimPty.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A temporary folder removed with everything in it.
class TempDir {
public:
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder. If it fails, path
    // stays empty, and every test checks for that with an ASSERT before using the folder.
    TempDir()
    {
        char tmpl[] = "/tmp/qe-linkio-XXXXXX";
        if (::mkdtemp(tmpl))
            path = tmpl;
    }
    // The shell removal runs only when creation succeeded, so an empty path never reaches the rm
    // command.
    ~TempDir()
    {
        if (!path.empty())
            std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string path;
};

// Points the per-user run-time folder somewhere else for one test.
class RuntimeDirOverride {
public:
    // Records whether the variable existed and what it held, so the destructor can put back
    // exactly that state, including the variable being unset.
    explicit RuntimeDirOverride(const std::string& dir)
    {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
            had = true;
            saved = old;
        }
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    ~RuntimeDirOverride()
    {
        if (had)
            ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

private:
    bool had = false;
    std::string saved;
};

// Exact-match linear search over the listed paths. An empty list gives false.
bool Lists(const std::vector<SerialPortInfo>& ports, const std::string& path)
{
    for (const auto& p : ports)
        if (p.path == path)
            return true;
    return false;
}

} // namespace

// Digit runs compare by their value rather than byte by byte. So ttyS2 sorts before ttyS10,
// although '1' < '2', and x007 sorts before x08 because 7 < 8.
TEST(PortList, NaturalOrder)
{
    const std::vector<std::pair<std::string, std::string>> ordered = {
        {"/dev/ttyS2", "/dev/ttyS10"},
        {"/dev/ttyS9", "/dev/ttyUSB0"},
        {"/dev/ttyACM1", "/dev/ttyACM01x"},
        {"COM3", "COM10"},
        {"a", "ab"},
        {"x007", "x08"},
    };
    // Each pair is checked both ways, so the order must be strict: a < b, and never also b < a.
    for (const auto& [a, b] : ordered) {
        EXPECT_TRUE(NaturalLess(a, b)) << a << " < " << b;
        EXPECT_FALSE(NaturalLess(b, a)) << b << " !< " << a;
    }
    // Equal strings are not less than each other. Sorting relies on this.
    EXPECT_FALSE(NaturalLess("ttyS1", "ttyS1"));
}

TEST(PortList, ListsPublishedSimulatorsOnly)
{
    TempDir tmp;
    ASSERT_FALSE(tmp.path.empty());
    RuntimeDirOverride env(tmp.path);
    // With XDG_RUNTIME_DIR pointed at the temporary folder, the simulator folder must land under
    // it and must exist once this call returns.
    const std::string folder = SimulatedPortFolder(true);
    ASSERT_EQ(folder, tmp.path + "/quavertone-editor/units");
    struct stat st{};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The 0777 mask keeps only the permission bits and drops the file-type bits. The folder must
    // be readable by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The simulator is declared before the pty that is built on it, so the simulator outlives the
    // pty.
    UnitSim sim;
    UnitSimPty pty(sim);
    ASSERT_TRUE(pty.Start());
    ASSERT_TRUE(pty.Publish(folder));
    // Left behind by a simulator that is gone, and a link to no device.
    ASSERT_EQ(::symlink(pty.SlavePath().c_str(), (folder + "/unit-sim-999999999").c_str()), 0);
    // A regular file, so the unit-sim-1 entry below is a link to something that is no device.
    std::ofstream(folder + "/plain").put('x');
    ASSERT_EQ(::symlink((folder + "/plain").c_str(), (folder + "/unit-sim-1").c_str()), 0);

    // Of the three entries, only the published simulator survives the filter. The stale link and
    // the link to a plain file are both left out.
    const auto sims = ListSimulatedPorts(folder);
    ASSERT_EQ(sims.size(), 1u);
    EXPECT_EQ(sims[0].path, pty.PublishedPath());
    // The general port list includes published simulators as well as real ports.
    EXPECT_TRUE(Lists(ListSerialPorts(), pty.PublishedPath()));

    // The path is copied before Stop, because the check afterwards needs it once the simulator is
    // gone.
    const std::string published = pty.PublishedPath();
    pty.Stop();
    EXPECT_NE(::access(published.c_str(), F_OK), 0) << "the link goes with the simulator";
}

TEST(PortList, RealPortsHaveDevicePaths)
{
    // On a machine with no serial port the loop does not run, and the test passes.
    for (const auto& p : ListSerialPorts())
        EXPECT_EQ(p.path.front(), '/') << p.path;
}

TEST(PlatformSmoke, HidapiAndUdevWorkWithoutDevices)
{
    int argc = 1;
    char name[] = "test_linkio";
    char* argv[] = {name, nullptr};
    // QCoreApplication keeps references to argc and argv, so both must stay alive for as long as
    // the application exists. The name is a writable array because the constructor takes char**.
    QCoreApplication app(argc, argv);

    HidApiBackend backend;
    // Init may fail on a machine without HID access. The entries are checked only when it
    // succeeds.
    if (backend.Init()) {
        for (const auto& d : backend.Enumerate())
            EXPECT_FALSE(d.path.empty());
    }
    HidQtEvents events;
    HidController controller(backend, &events);
    if (controller.Enumerate())
        EXPECT_FALSE(controller.DevicePath().empty());
    // Release must leave no device behind, whether or not Enumerate found one.
    controller.Release();
    EXPECT_FALSE(controller.HasDevice());

    UdevMonitor monitor;
    if (monitor.IsActive())
        QCoreApplication::processEvents(); // nothing to read; must not block
    // Every check above depends on what the machine has. Reaching this line, without a hang or a
    // crash, is the result.
    SUCCEED();
}

TEST(LinkQtSink, FramesReachTheGuiThreadByQueuedDelivery)
{
    int argc = 1;
    char name[] = "test_linkio";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    UnitSim sim;
    UnitSimPty pty(sim);
    ASSERT_TRUE(pty.Start());
    LinkQtSink sink;
    // Traffic lines are emitted only when wanted. Each frame yields a written line and a read
    // line, so two frames give the four lines awaited below.
    sink.SetTrafficWanted(true);
    LCommProc link(&sink);
    ASSERT_TRUE(link.Open(pty.SlavePath(), 115200, 8, 0, 0));

    QObject receiver;
    std::vector<int> codes;
    bool onGuiThread = true;
    int lines = 0;
    // The slot runs on the receiver's thread. The check on the flag proves that frames emitted
    // from the link's side arrive there. Calling FrameHandled inside the slot lets the link send
    // the second frame. Without it, 0x13 would never go out and the wait would time out.
    QObject::connect(&sink, &LinkQtSink::linkFrame, &receiver,
                     [&](BSTM frame, quint32, quint64 gen) {
                         onGuiThread = onGuiThread && QThread::currentThread() == app.thread();
                         EXPECT_EQ(gen, link.Generation());
                         // Byte 5 of a frame holds the command code, so the collected codes show
                         // the order in which the replies arrived.
                         codes.push_back(frame[5]);
                         link.FrameHandled();
                     });
    QObject::connect(&sink, &LinkQtSink::trafficLine, &receiver, [&](QString, quint64) { ++lines; });
    link.WriteFrame(Frame(1, 0x10), 1);
    link.WriteFrame(Frame(1, 0x13), 1);
    // Queued signals are delivered only while events are processed, so each poll pumps the event
    // loop first.
    ASSERT_TRUE(WaitUntil([&] {
        QCoreApplication::processEvents();
        return codes.size() == 2 && lines == 4;
    }));
    EXPECT_EQ(codes, (std::vector<int>{0x10, 0x13}));
    EXPECT_TRUE(onGuiThread);
    link.Close();
    pty.Stop();
}

#ifdef QE_UNIT_SIM_PATH
// This test is compiled only when the build supplies the simulator program's path.
TEST(UnitSimProgram, AnswersAFullParameterReadFromTheListedPort)
{
    TempDir tmp;
    ASSERT_FALSE(tmp.path.empty());
    RuntimeDirOverride env(tmp.path);

    // The child writes to out[1], and the parent reads its output from out[0].
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end becomes the child's standard output. The read end is closed in the child, so
    // only the parent holds it.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char prog[] = QE_UNIT_SIM_PATH;
    char* args[] = {prog, nullptr};
    pid_t pid = -1;
    // Passing environ hands the child the overridden XDG_RUNTIME_DIR, so it publishes its link
    // inside the temporary folder.
    ASSERT_EQ(::posix_spawn(&pid, prog, &actions, nullptr, args, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    // Read what it prints until it says where the editor finds it.
    std::string text;
    const std::string marker = "The editor lists it as ";
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);
    // The read end is non-blocking, so a poll with nothing printed returns at once (read gives
    // -1). Only positive counts are appended, and WaitUntil's limit ends the wait.
    const bool announced = WaitUntil([&] {
        char buf[256];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n > 0)
            text.append(buf, static_cast<std::size_t>(n));
        const auto at = text.find(marker);
        // The newline must follow the marker, so a path that is only partly printed is never
        // taken.
        return at != std::string::npos && text.find('\n', at) != std::string::npos;
    });
    std::string listed;
    if (announced) {
        // For text "...The editor lists it as P\n", at points just past the marker, and substr
        // takes everything up to the newline, giving P.
        const auto at = text.find(marker) + marker.size();
        listed = text.substr(at, text.find('\n', at) - at);
    }

    // The results are kept in variables and asserted only after the child has been killed and
    // reaped. An early ASSERT return would otherwise leave the program running.
    ParamReadResult r;
    bool found = false;
    if (!listed.empty()) {
        found = Lists(ListSerialPorts(), listed);
        RecordingSink sink;
        LCommProc link(&sink);
        if (link.Open(listed, 115200, 8, 0, 0))
            r = RunParameterRead(link, sink);
    }
    ::kill(pid, SIGTERM);
    // The check below expects a normal exit with status 0 after SIGTERM, so the program must catch
    // the signal and exit on its own.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out[0]);

    ASSERT_TRUE(announced) << text;
    EXPECT_NE(text.find("Simulated unit on /dev/pts/"), std::string::npos) << text;
    EXPECT_TRUE(found) << listed;
    EXPECT_TRUE(r.complete) << r.failure;
    EXPECT_EQ(r.block, UnitSim::DefaultBlock());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A non-zero result from access means the published link no longer exists.
    EXPECT_NE(::access(listed.c_str(), F_OK), 0) << "the program removes its link on exit";
}
#endif
