#include "link/FileWrite.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

FileOutcome FileOutcome::FromErrno(int error)
{
    switch (error) {
    case 0:
        return {IO_ERROR, 0};
    case ENOENT:
    case ENOTDIR:
        return {NOT_FOUND, error};
    case EACCES:
    case EPERM:
        return {NO_PERMISSION, error};
    case EROFS:
        return {READ_ONLY_DISK, error};
    case EISDIR:
    case ENXIO:
    case ENODEV:
        return {NOT_REGULAR, error};
    case ENOSPC:
    case EDQUOT:
        return {DISK_FULL, error};
    default:
        return {IO_ERROR, error};
    }
}

FileOutcome WriteAllBytes(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileOutcome::FromErrno(errno);
        // A write that takes nothing makes no progress: the disk is full.
        if (n == 0)
            return {FileOutcome::DISK_FULL, ENOSPC};
        done += std::size_t(n);
    }
    return {};
}

namespace {
// Why the temporary file beside the target could not be made: QSaveFile
// keeps no errno, so the system is asked again the same way: the target
// opened for writing (nothing is changed by that), then a file of our own
// made in the folder and removed again.
FileOutcome WhyNoSaveFile(const QFileInfo& target)
{
    if (target.exists()) {
        const QByteArray name = QFile::encodeName(target.absoluteFilePath());
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return FileOutcome::FromErrno(errno);
        ::close(fd);
    }
    QByteArray probe = QFile::encodeName(target.absolutePath()) + "/.save-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        // The file itself may be written, but a save replaces it through a
        // new file beside it: the folder is what stands in the way.
        FileOutcome why = FileOutcome::FromErrno(errno);
        if (why.fault == FileOutcome::NO_PERMISSION)
            why.fault = FileOutcome::NO_FOLDER_PERMISSION;
        return why;
    }
    ::close(fd);
    ::unlink(probe.constData());
    return {FileOutcome::IO_ERROR, 0};
}
}  // namespace

FileOutcome WriteFileBytes(const QString& path, const BSTM& content)
{
    // A named pipe, a device or a socket chosen by mistake is never replaced.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return {FileOutcome::NOT_REGULAR, 0};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WhyNoSaveFile(target);
    // Written past Qt's buffer, so that the system's own reason for a
    // failure (a full disk above all) is known; the temporary file is
    // dropped on any failure and the old file stays as it was.
    FileOutcome outcome = WriteAllBytes(file.handle(), content);
    if (outcome && ::fsync(file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP)
        outcome = FileOutcome::FromErrno(errno);
    if (!outcome) {
        file.cancelWriting();
        return outcome;
    }
    if (!file.commit())
        return {FileOutcome::IO_ERROR, 0};
    return {};
}
