// The user's private folder for the instance lock and the simulated units.
#include "link/PrivateFolder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets or removes one environment variable for the life of the object.
class EnvSetting {
public:
    // Remembers whether the variable existed, and its old value, before changing it; a null value
    // unsets it. name is kept as a pointer and must outlive the object.
    EnvSetting(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Puts the variable back as it was found, so later tests see the original TMPDIR and
    // XDG_RUNTIME_DIR.
    ~EnvSetting()
    {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// The permission bits of the path itself; lstat does not follow a link, and 07777 keeps the set-id
// and sticky bits. Gives 0 when nothing is there.
unsigned Mode(const std::string& path)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

}  // namespace

// A usable XDG_RUNTIME_DIR holds the folder under a fixed name. When that variable is unset,
// empty, relative or names a missing folder, the folder goes in TMPDIR, with the user id in its
// name.
TEST(PrivateFolder, TheRunTimeFolderFirstElseTheTemporaryFolder)
{
    QTemporaryDir runtime;
    QTemporaryDir tmp;
    ASSERT_TRUE(runtime.isValid() && tmp.isValid());
    const std::string tmpPath = tmp.path().toStdString();
    EnvSetting tmpdir("TMPDIR", tmpPath.c_str());
    {
        EnvSetting xdg("XDG_RUNTIME_DIR", runtime.path().toStdString().c_str());
        EXPECT_EQ(PrivateFolder(true), runtime.path().toStdString() + "/quavertone-editor");
    }
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative", "/no/such/folder"}) {
        EnvSetting xdg("XDG_RUNTIME_DIR", unusable);
        EXPECT_EQ(PrivateFolderPath(), tmpPath + "/quavertone-editor-" + std::to_string(::getuid()))
            << (unusable ? unusable : "unset");
    }
}

TEST(PrivateFolder, MadeForTheUserAloneAndNeverTakenOverFromSomeoneElse)
{
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    const std::string base = shared.path().toStdString();
    ASSERT_EQ(::chmod(base.c_str(), 01777), 0);  // as /tmp is
    EnvSetting tmpdir("TMPDIR", base.c_str());
    // Unset, so the path falls into the shared folder.
    EnvSetting xdg("XDG_RUNTIME_DIR", nullptr);
    const std::string path = PrivateFolderPath();
    ASSERT_EQ(path, base + "/quavertone-editor-" + std::to_string(::getuid()));

    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        std::function<bool()> plant;  // what is at the path before the start
        bool usable;
    } cases[] = {
        {"nothing yet", [] { return true; }, true},
        {"ours already", [&] { return ::mkdir(path.c_str(), 0700) == 0; }, true},
        {"ours but open to others", [&] { return ::mkdir(path.c_str(), 0700) == 0 && ::chmod(path.c_str(), 0777) == 0; }, false},
        {"ours but readable by the group", [&] { return ::mkdir(path.c_str(), 0750) == 0 && ::chmod(path.c_str(), 0750) == 0; }, false},
        {"a link to a folder of ours",
         [&] { return ::mkdir((base + "/elsewhere").c_str(), 0700) == 0 && ::symlink((base + "/elsewhere").c_str(), path.c_str()) == 0; },
         false},
        {"a plain file", [&] { return ::close(::creat(path.c_str(), 0600)) == 0; }, false},
        // Tests may run without root, where nobody else's folder can be made.
        {"another user's", [&] { return !root || (::mkdir(path.c_str(), 0700) == 0 && ::chown(path.c_str(), 65534, 65534) == 0); }, !root},
    };
    // Each case plants something at the path, then asks for the folder. A usable result must be
    // the path itself with exactly mode 0700; a refusal returns empty and leaves the planted
    // thing's mode as it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.plant());
        const unsigned before = Mode(path);
        const std::string got = PrivateFolder(true);
        if (c.usable) {
            EXPECT_EQ(got, path);
            EXPECT_EQ(Mode(path), 0700u);
            EXPECT_TRUE(IsPrivateFolder(path));
        } else {
            EXPECT_EQ(got, "");
            EXPECT_EQ(Mode(path), before) << "left as it was";
        }
        // A call with false gives the same answer as the call with true just made.
        EXPECT_EQ(PrivateFolder(false), got);
        ::unlink(path.c_str());
        ::rmdir(path.c_str());
        ::rmdir((base + "/elsewhere").c_str());
    }
}
