#include "mainwindow/PresetFiles.h"

#include "link/UnitFiles.h"
#include "platform/FileDialog.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<BSTM> ReadFileHead(const QString& path, qint64 maxBytes)
{
    if (maxBytes < 0)
        return std::nullopt;
    // Only a regular file is opened: a named pipe would hold the window until
    // someone wrote to it, and opening a device can act on it. The kind is
    // checked again on what was opened, without waiting, in case the path
    // changed meanwhile.
    const QByteArray name = QFile::encodeName(path);
    struct stat st{};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    BSTM bytes;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        bytes.resize(static_cast<std::size_t>(maxBytes));
        std::size_t total = 0;
        while (total < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + total, bytes.size() - total);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ok = false;
            if (n <= 0)
                break;
            total += static_cast<std::size_t>(n);
        }
        bytes.resize(total);
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return bytes;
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
