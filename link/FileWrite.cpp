#include "link/FileWrite.h"

#include <QSaveFile>

bool WriteFileBytes(const QString& path, const BSTM& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const auto size = static_cast<qint64>(content.size());
    if (file.write(reinterpret_cast<const char*>(content.data()), size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
