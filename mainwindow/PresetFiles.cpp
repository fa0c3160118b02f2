#include "mainwindow/PresetFiles.h"

#include "link/UnitFiles.h"
#include "platform/FileDialog.h"

#include <QFile>
#include <QFileInfo>

std::optional<BSTM> ReadFileHead(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (maxBytes < 0 || QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    BSTM bytes(static_cast<std::size_t>(maxBytes));
    qint64 total = 0;
    while (total < maxBytes) {
        const qint64 n = file.read(reinterpret_cast<char*>(bytes.data()) + total, maxBytes - total);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        total += n;
    }
    bytes.resize(static_cast<std::size_t>(total));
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
