#include "link/FileWrite.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

bool WriteFileBytes(const QString& path, const BSTM& content)
{
    // A named pipe, a device or a socket chosen by mistake is never replaced.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const auto size = static_cast<qint64>(content.size());
    // The bytes wait in the file's buffer: a full disk shows only when they
    // are flushed, and commit() would rename the short file over the old one
    // all the same. Whatever fails here leaves the old file as it was.
    const bool written = file.write(reinterpret_cast<const char*>(content.data()), size) == size && file.flush()
                         && (::fsync(file.handle()) == 0 || errno == EINVAL || errno == ENOTSUP);
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
