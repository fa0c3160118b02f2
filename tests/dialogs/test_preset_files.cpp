// Where a save goes and how the files are written and read.

#include "common/FileTraps.h"
#include "link/UnitFiles.h"
#include "mainwindow/PresetFiles.h"
#include "platform/FileDialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray Get(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The system windows replaced for the test's lifetime.
struct Stand_ins {
    Stand_ins(QString chosen, bool answer) : chosenPath(std::move(chosen)), replace(answer)
    {
        FileDialog::SetChooser([this](const FileDialog&) { return chosenPath; });
        FileDialog::SetConfirmer([this](const QString& path) {
            asked << path;
            return replace;
        });
    }
    ~Stand_ins()
    {
        FileDialog::SetChooser({});
        FileDialog::SetConfirmer({});
    }
    QString chosenPath;
    bool replace;
    QStringList asked;
};

} // namespace

TEST(SavePath, NameUpToItsFirstDotPlusTheSuffixAskingAgainBeforeReplacingAnotherFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    ASSERT_TRUE(QDir(d).mkpath("my.presets"));
    ASSERT_TRUE(Put(d + "/taken.prs", "old"));
    const struct {
        const char* chosen;  // under the folder; empty for Cancel
        bool answer;
        const char* expected;  // under the folder; nullptr for nothing
        bool asked;
    } cases[] = {
        {"hall", true, "hall.prs", false},
        {"my.presets/hall.old", true, "my.presets/hall.prs", false},
        {"live.set.old", true, "live.prs", false},
        {"taken.prs", false, "taken.prs", false},     // the dialog asked about this name itself
        {"taken.backup", true, "taken.prs", true},    // another, existing file: asked again
        {"taken.backup", false, nullptr, true},
        {"", true, nullptr, false},                   // Cancel
    };
    FileDialog dialog(FileDialog::Save, "*.prs|*.prs", true);
    for (const auto& c : cases) {
        Stand_ins win(*c.chosen ? d + "/" + c.chosen : QString(), c.answer);
        const auto path = ChooseSavePath(&dialog, nullptr, ".prs");
        if (c.expected) {
            ASSERT_TRUE(path.has_value()) << c.chosen;
            EXPECT_EQ(*path, d + "/" + c.expected);
        } else {
            EXPECT_FALSE(path.has_value()) << c.chosen;
        }
        EXPECT_EQ(!win.asked.isEmpty(), c.asked) << c.chosen;
    }
}

TEST(FileBytes, WritesWholeFilesAndLeavesNothingBehindWhenItCannot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    ASSERT_TRUE(Put(d + "/plain", "x"));
    const BSTM content = {0x10, 0x00, 0xFF, 0x0D, 0x0A};
    ASSERT_TRUE(WriteFileBytes(d + "/new.prs", content));
    EXPECT_EQ(Get(d + "/new.prs"), QByteArray("\x10\x00\xFF\r\n", 5)) << "raw bytes, no line-end translation";

    ASSERT_TRUE(Put(d + "/kept.prs", "previous"));
    EXPECT_TRUE(WriteFileBytes(d + "/kept.prs", BSTM{'n', 'e', 'w'}));
    EXPECT_EQ(Get(d + "/kept.prs"), "new");

    // Tests may run as root, where permissions stop nothing: the folders
    // below cannot exist at all.
    for (const QString& bad : {d + "/plain/sub.prs", d + "/missing/sub.prs"})
        EXPECT_FALSE(WriteFileBytes(bad, content)) << bad.toStdString();
    EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"kept.prs", "new.prs", "plain"}));
    EXPECT_EQ(Get(d + "/plain"), "x");
}

TEST(FileBytes, ReadsAtMostTheHead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    ASSERT_TRUE(Put(d + "/ten", "0123456789"));
    EXPECT_EQ(ReadFileHead(d + "/ten", 4), (BSTM{'0', '1', '2', '3'}));
    EXPECT_EQ(ReadFileHead(d + "/ten", 100)->size(), 10u);
    EXPECT_FALSE(ReadFileHead(d + "/none", 10).has_value());
    EXPECT_FALSE(ReadFileHead(d, 10).has_value()) << "a folder is no file";
}

TEST(FileBytes, AFullDiskKeepsTheOldFile)
{
    SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    const QString d = disk.Path();
    const QString old = d + "/old";
    // A preset file fits in the file's buffer, a unit file does not.
    for (std::size_t size : {PRESET_FILE_SIZE, UNIT_FILE_SIZE}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(Put(old, QByteArray(1000, 'o')));
        ASSERT_TRUE(disk.Fill());
        EXPECT_FALSE(WriteFileBytes(old, BSTM(size, 0x5A)));
        EXPECT_EQ(Get(old), QByteArray(1000, 'o'));
        EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden), (QStringList{"filler", "old"}))
            << "no part-written file is left behind";
        ASSERT_TRUE(QFile::remove(d + "/filler"));
    }
    // With room again the same save goes through.
    EXPECT_TRUE(WriteFileBytes(old, BSTM(PRESET_FILE_SIZE, 0x5A)));
    EXPECT_EQ(Get(old), QByteArray(int(PRESET_FILE_SIZE), 0x5A));
}

TEST(FileBytes, OnlyRegularFilesAreReadOrReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FifoTrap pipe(dir.path() + "/pipe.prs");
    ASSERT_TRUE(pipe.Made());
    EXPECT_FALSE(ReadFileHead(dir.path() + "/pipe.prs", 10).has_value());
    EXPECT_FALSE(WriteFileBytes(dir.path() + "/pipe.prs", BSTM{1, 2, 3}));
    EXPECT_FALSE(pipe.Caught()) << "a reader waited on the pipe";
    EXPECT_TRUE(pipe.StillAPipe()) << "the pipe was replaced";
    EXPECT_FALSE(ReadFileHead("/dev/zero", 10).has_value()) << "a device is no file";
}
