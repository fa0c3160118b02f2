// Places that files misbehave in, for the tests of saving and opening: a
// small disk that can be filled up, a named pipe that notices a reader
// stuck on it, and files opened without the rights of root. Each undoes
// itself when it goes, also when a test fails.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A tmpfs of a few pages on a folder of its own. Mounting needs root (or
// CAP_SYS_ADMIN); where that is missing, Mounted() is false and Why() says
// what stood in the way.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 64)
    {
        if (!dir_.isValid()) {
            why_ = "no temporary folder to mount on";
            return;
        }
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0700";
        if (::mount("tmpfs", Native(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                    options.c_str())
            != 0) {
            why_ = std::string("cannot mount a small tmpfs here (needs root or CAP_SYS_ADMIN): ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk()
    {
        if (mounted_ && ::umount2(Native(dir_.path()).constData(), 0) != 0)
            ::umount2(Native(dir_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    QString Path() const { return dir_.path(); }

    // Remounts the disk read-only: what is on it stays readable, and the
    // system refuses every write with EROFS.
    bool MakeReadOnly()
    {
        return mounted_
               && ::mount("tmpfs", Native(dir_.path()).constData(), "tmpfs",
                          MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr)
                      == 0;
    }

    // Takes every byte that is left with one file; true once the disk said
    // it was full.
    bool Fill(const QString& name = QStringLiteral("filler"))
    {
        const int fd = ::open(Native(dir_.path() + QLatin1Char('/') + name).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        static const char block[512] = {};
        ssize_t n;
        do
            n = ::write(fd, block, sizeof block);
        while (n > 0);
        const bool full = n < 0 && errno == ENOSPC;
        // Smaller writes take the last bytes of a part-filled page.
        while (full && ::write(fd, block, 1) == 1) {
        }
        ::close(fd);
        return full;
    }

private:
    static QByteArray Native(const QString& path) { return QFile::encodeName(path); }

    QTemporaryDir dir_;
    bool mounted_ = false;
    std::string why_;
};

// A named pipe. A reader that opens it waits for a writer; the trap plays
// that writer only for such a reader (an open for writing that does not wait
// succeeds only while a reader is there), so the reader gets an empty file
// and the test learns that it was caught.
class FifoTrap {
public:
    explicit FifoTrap(const QString& path) : path_(QFile::encodeName(path))
    {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        if (made_)
            watcher_ = std::thread([this] {
                while (!stop_.load()) {
                    const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) {
                        caught_ = true;
                        ::close(fd);
                    }
                    ::usleep(20000);
                }
            });
    }
    ~FifoTrap()
    {
        stop_ = true;
        if (watcher_.joinable())
            watcher_.join();
        if (made_)
            ::unlink(path_.constData());
    }
    FifoTrap(const FifoTrap&) = delete;
    FifoTrap& operator=(const FifoTrap&) = delete;

    bool Made() const { return made_; }
    bool Caught() const { return caught_.load(); }
    // Still the pipe it was made as (not replaced by a file).
    bool StillAPipe() const
    {
        struct stat st{};
        return ::lstat(path_.constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

private:
    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> caught_{false};
    std::thread watcher_;
};

// Files are opened without root's rights for the helper's lifetime, on the
// calling thread only: as root, the thread's file-system user and group
// become "nobody", which also drops the capabilities that let root past a
// file's mode; as anyone else nothing changes, the modes already apply.
class FilesAsAnotherUser {
public:
    static constexpr unsigned kNobody = 65534;

    FilesAsAnotherUser()
    {
        if (::geteuid() != 0)
            return;
        ::setfsgid(kNobody);
        ::setfsuid(kNobody);
        // setfsuid reports the previous value; asking with an invalid one
        // tells the current one.
        changed_ = true;
        active_ = unsigned(::setfsuid(uid_t(-1))) == kNobody;
    }
    ~FilesAsAnotherUser()
    {
        if (changed_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    FilesAsAnotherUser(const FilesAsAnotherUser&) = delete;
    FilesAsAnotherUser& operator=(const FilesAsAnotherUser&) = delete;

    // The files' modes now stop this thread.
    bool Active() const { return active_ || !changed_; }

private:
    bool changed_ = false;
    bool active_ = false;
};
