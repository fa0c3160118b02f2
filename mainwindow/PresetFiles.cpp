#include "mainwindow/PresetFiles.h"

#include "link/UnitFiles.h"
#include "platform/FileDialog.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileHead ReadFileHead(const QString& path, qint64 maxBytes)
{
    FileHead head;
    if (maxBytes < 0) {
        head.outcome = {FileOutcome::IO_ERROR, EINVAL};
        return head;
    }
    // Only a regular file is opened: a named pipe would hold the window until
    // someone wrote to it, and opening a device can act on it. The kind is
    // checked again on what was opened, without waiting, in case the path
    // changed meanwhile.
    const QByteArray name = QFile::encodeName(path);
    struct stat st{};
    if (::stat(name.constData(), &st) != 0) {
        head.outcome = FileOutcome::FromErrno(errno);
        return head;
    }
    if (!S_ISREG(st.st_mode)) {
        head.outcome = {FileOutcome::NOT_REGULAR, 0};
        return head;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        head.outcome = FileOutcome::FromErrno(errno);
        return head;
    }
    if (::fstat(fd, &st) != 0) {
        head.outcome = FileOutcome::FromErrno(errno);
    } else if (!S_ISREG(st.st_mode)) {
        head.outcome = {FileOutcome::NOT_REGULAR, 0};
    } else {
        head.size = qint64(st.st_size);
        head.bytes.resize(static_cast<std::size_t>(maxBytes));
        std::size_t total = 0;
        while (total < head.bytes.size()) {
            const ssize_t n = ::read(fd, head.bytes.data() + total, head.bytes.size() - total);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                head.outcome = FileOutcome::FromErrno(errno);
            if (n <= 0)
                break;
            total += static_cast<std::size_t>(n);
        }
        head.bytes.resize(total);
    }
    ::close(fd);
    if (!head.outcome)
        head.bytes.clear();
    return head;
}

std::optional<QString> ChooseSavePath(FileDialog* dialog, QWidget* owner, const QString& ext)
{
    if (!dialog || !dialog->Execute(owner))
        return std::nullopt;
    const QString chosen = dialog->FileName();
    const QString path = WithFileExtension(chosen, ext);
    if (path != chosen && QFileInfo::exists(path) && !FileDialog::ConfirmReplace(owner, path))
        return std::nullopt;
    return path;
}
