// Where the file dialogs open: the folder where a file of the same kind was
// last chosen, kept across dialogs and runs in the settings, else the
// user's documents folder, else the home folder.
#include "platform/FileDialog.h"
#include "platform/Settings.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileDialogFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        savedHome = qgetenv("HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        Settings().remove(QStringLiteral("folders"));
        FileDialog::SetChooser([this](const FileDialog& d) {
            seen << d.StartFolder();
            return answer;
        });
    }
    void TearDown() override
    {
        FileDialog::SetChooser({});
        Settings().remove(QStringLiteral("folders"));
        qputenv("HOME", savedHome);
        if (savedConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig);
    }
    static QSettings Settings()
    {
        return QSettings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    }
    // Shows a dialog of the kind for the file pattern; the user picks `pick`
    // (empty: Cancel). Returns the folder it opened in.
    QString Show(FileDialog::Kind kind, const char* filter, const QString& pick = {})
    {
        FileDialog dialog(kind, QString::fromLatin1(filter), kind == FileDialog::Save);
        answer = pick;
        dialog.Execute(nullptr);
        return seen.isEmpty() ? QString() : seen.takeLast();
    }

    QTemporaryDir home;
    QByteArray savedHome;
    QByteArray savedConfig;
    QStringList seen;
    QString answer;
};

} // namespace

TEST_F(FileDialogFolderTest, FirstDocumentsThenTheLastFolderOfTheSameKind)
{
    // No documents folder: the home folder.
    EXPECT_EQ(Show(FileDialog::Open, "*.prs|*.prs"), home.path());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    const QString documents = home.filePath(QStringLiteral("Documents"));
    EXPECT_EQ(Show(FileDialog::Open, "*.prs|*.prs"), documents);

    // A preset saved in a folder of the user's: preset dialogs, open or
    // save, now start there; a cancelled dialog changes nothing; unit files
    // keep their own folder.
    const QString shows = home.filePath(QStringLiteral("shows/friday"));
    ASSERT_TRUE(QDir().mkpath(shows));
    EXPECT_EQ(Show(FileDialog::Save, "*.prs|*.prs", shows + QStringLiteral("/duet.prs")), documents);
    EXPECT_EQ(Show(FileDialog::Open, "*.prs|*.prs"), shows);
    EXPECT_EQ(Show(FileDialog::Save, "*.prs|*.prs"), shows);
    EXPECT_EQ(Show(FileDialog::Open, "*.unt|*.unt"), documents);
    const QString units = home.filePath(QStringLiteral("backup"));
    ASSERT_TRUE(QDir().mkpath(units));
    EXPECT_EQ(Show(FileDialog::Open, "*.unt|*.unt", units + QStringLiteral("/club.unt")), documents);
    EXPECT_EQ(Show(FileDialog::Save, "*.unt|*.unt"), units);
    EXPECT_EQ(Show(FileDialog::Open, "*.prs|*.prs"), shows);

    // The folder is a setting: it outlives the dialogs (and the program).
    EXPECT_EQ(Settings().value(QStringLiteral("folders/prs")).toString(), shows);

    // A last folder that is gone falls back to the documents folder.
    ASSERT_TRUE(QDir(shows).removeRecursively());
    EXPECT_EQ(Show(FileDialog::Open, "*.prs|*.prs"), documents);
}
