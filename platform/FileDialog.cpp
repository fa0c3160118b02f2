/*
 * Shows the system open or save dialog for one filter and remembers, per file extension, the
 * folder of the last chosen file in the settings. A process-wide chooser and confirmer, each held
 * in a function-local static, replace the system dialog and the replace question while they are
 * set. Execute turns the stored "description|pattern" text into a Qt filter and gets a name from
 * the chooser or the system dialog. On a non-empty name it keeps that name and records its folder,
 * which StartFolder reads back on the next run.
 */
#include "platform/FileDialog.h"

#include "platform/Settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

namespace {
FileDialog::Chooser& TheChooser()
{
    static FileDialog::Chooser chooser;
    return chooser;
}
FileDialog::Confirmer& TheConfirmer()
{
    static FileDialog::Confirmer confirmer;
    return confirmer;
}
// A new QSettings on each call; the fixed organisation and application names select the same
// store, so what Execute writes is what StartFolder reads.
QSettings Settings()
{
    return QSettings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
}

// The settings key of the last folder of a kind of file: "*.prs" -> "folders/prs".
QString FolderKey(const QString& filter)
{
    // Takes the pattern after '|' and keeps the text after its last '.': "*.prs|*.prs" gives
    // "prs". A filter without '|' yields an empty pattern, and "*.*" yields "*"; both fall back to
    // "any".
    QString ext = filter.section(QLatin1Char('|'), 1, 1).section(QLatin1Char('.'), -1);
    if (ext.isEmpty() || ext.contains(QLatin1Char('*')))
        ext = QStringLiteral("any");
    return QStringLiteral("folders/") + ext;
}
}  // namespace

void FileDialog::SetChooser(Chooser chooser) { TheChooser() = std::move(chooser); }
void FileDialog::SetConfirmer(Confirmer confirmer) { TheConfirmer() = std::move(confirmer); }

bool FileDialog::ConfirmReplace(QWidget* owner, const QString& path)
{
    // When a confirmer is set it answers alone, and no message box opens.
    if (TheConfirmer())
        return TheConfirmer()(path);
    const QString text = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
    // No is the default button, so pressing Enter keeps the existing file.
    return QMessageBox::question(owner, QString(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

FileDialog::FileDialog(Kind kind, const QString& filter, bool askOverwrite, QObject* parent)
    : QObject(parent), kind_(kind), filter_(filter), askOverwrite_(askOverwrite)
{
}

QString FileDialog::StartFolder() const
{
    const QString last = Settings().value(FolderKey(filter_)).toString();
    // The remembered folder is used only while it is still a directory; a folder deleted since
    // then falls through to the documents folder.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

bool FileDialog::Execute(QWidget* owner)
{
    // The stored filter reads "*.prs|*.prs": description, then pattern.
    const QString pattern = filter_.section(QLatin1Char('|'), 1, 1);
    // "*.prs|*.prs" becomes "*.prs (*.prs)", Qt's "description (patterns)" form.
    const QString qtFilter = QStringLiteral("%1 (%2)").arg(filter_.section(QLatin1Char('|'), 0, 0), pattern);
    QString name;
    if (TheChooser()) {
        // The chooser is copied before the call, so a chooser that calls SetChooser while it runs
        // does not destroy the function being run.
        const Chooser chooser = TheChooser();
        name = chooser(*this);
    } else if (kind_ == Open) {
        name = QFileDialog::getOpenFileName(owner, QString(), StartFolder(), qtFilter);
    } else {
        QFileDialog::Options options;
        if (!askOverwrite_)
            options |= QFileDialog::DontConfirmOverwrite;
        name = QFileDialog::getSaveFileName(owner, QString(), StartFolder(), qtFilter, nullptr, options);
    }
    // An empty name means Cancel, and fileName_ keeps its previous value.
    if (name.isEmpty())
        return false;
    fileName_ = name;
    const QFileInfo chosen(name);
    // A chosen name whose folder does not exist leaves the remembered folder unchanged.
    if (chosen.absoluteDir().exists())
        Settings().setValue(FolderKey(filter_), chosen.absolutePath());
    return true;
}
