#include "platform/FileDialog.h"

#include <QFileDialog>

FileDialog::FileDialog(Kind kind, const QString& filter, bool askOverwrite, QObject* parent)
    : QObject(parent), kind_(kind), filter_(filter), askOverwrite_(askOverwrite)
{
}

bool FileDialog::Execute(QWidget* owner)
{
    // The stored filter reads "*.prs|*.prs": description, then pattern.
    const QString pattern = filter_.section(QLatin1Char('|'), 1, 1);
    const QString qtFilter = QStringLiteral("%1 (%2)").arg(filter_.section(QLatin1Char('|'), 0, 0), pattern);
    QString name;
    if (kind_ == Open) {
        name = QFileDialog::getOpenFileName(owner, QString(), QString(), qtFilter);
    } else {
        QFileDialog::Options options;
        if (!askOverwrite_)
            options |= QFileDialog::DontConfirmOverwrite;
        name = QFileDialog::getSaveFileName(owner, QString(), QString(), qtFilter, nullptr, options);
    }
    if (name.isEmpty())
        return false;
    fileName_ = name;
    return true;
}
