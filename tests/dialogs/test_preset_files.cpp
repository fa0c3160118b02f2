// Where a save goes and how the files are written and read.

#include "common/FileTraps.h"
#include "link/UnitFiles.h"
#include "mainwindow/PresetFiles.h"
#include "platform/FileDialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

    // Folders that cannot exist at all, whoever runs the tests.
    for (const QString& bad : {d + "/plain/sub.prs", d + "/missing/sub.prs"})
        EXPECT_EQ(WriteFileBytes(bad, content).fault, FileOutcome::NOT_FOUND) << bad.toStdString();
    EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"kept.prs", "new.prs", "plain"}));
    EXPECT_EQ(Get(d + "/plain"), "x");
}

TEST(FileBytes, ReadsAtMostTheHeadAndTellsTheWholeSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    ASSERT_TRUE(Put(d + "/ten", "0123456789"));
    const FileHead head = ReadFileHead(d + "/ten", 4);
    EXPECT_TRUE(head.outcome.Ok());
    EXPECT_EQ(head.bytes, (BSTM{'0', '1', '2', '3'}));
    EXPECT_EQ(head.size, 10);
    EXPECT_EQ(ReadFileHead(d + "/ten", 100).bytes.size(), 10u);
    EXPECT_EQ(ReadFileHead(d + "/none", 10).outcome.fault, FileOutcome::NOT_FOUND);
    EXPECT_EQ(ReadFileHead(d, 10).outcome.fault, FileOutcome::NOT_REGULAR) << "a folder is no file";
}

TEST(FileBytes, AFileOrFolderWithoutPermissionSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    // The modes hold for the owner and, where root gives up its rights to
    // files, for everyone else: the folder is open to look into.
    using P = QFileDevice;
    const auto readable = P::ReadOwner | P::ReadOther, writable = P::WriteOwner | P::WriteOther;
    const auto look = readable | P::ExeOwner | P::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(d, look | P::WriteOwner));
    ASSERT_TRUE(QDir(d).mkdir("locked"));
    ASSERT_TRUE(Put(d + "/secret.prs", "x"));
    ASSERT_TRUE(QFile::setPermissions(d + "/secret.prs", writable));
    ASSERT_TRUE(Put(d + "/kept.prs", "k"));
    ASSERT_TRUE(QFile::setPermissions(d + "/kept.prs", readable));
    // A file that may be written, in a folder that may not.
    ASSERT_TRUE(Put(d + "/locked/mine.prs", "m"));
    ASSERT_TRUE(QFile::setPermissions(d + "/locked/mine.prs", readable | writable));
    ASSERT_TRUE(QFile::setPermissions(d + "/locked", look));
    FileHead head;
    FileOutcome write, writeFile, writeInFolder;
    {
        FilesAsAnotherUser user;
        if (!user.Active())
            GTEST_SKIP() << "root cannot give up its rights to files here (no CAP_SETUID)";
        head = ReadFileHead(d + "/secret.prs", 10);
        write = WriteFileBytes(d + "/locked/new.prs", BSTM{1});
        writeFile = WriteFileBytes(d + "/kept.prs", BSTM{1});
        writeInFolder = WriteFileBytes(d + "/locked/mine.prs", BSTM{1});
    }
    EXPECT_EQ(head.outcome.fault, FileOutcome::NO_PERMISSION);
    EXPECT_EQ(head.outcome.error, EACCES);
    EXPECT_TRUE(head.bytes.empty());
    // The folder stands in the way of a new file, and of replacing a file
    // that may itself be written; a file that may not be written is the
    // file's own fault.
    EXPECT_EQ(write.fault, FileOutcome::NO_FOLDER_PERMISSION);
    EXPECT_EQ(writeInFolder.fault, FileOutcome::NO_FOLDER_PERMISSION);
    EXPECT_EQ(writeFile.fault, FileOutcome::NO_PERMISSION);
    EXPECT_FALSE(QFile::exists(d + "/locked/new.prs"));
    EXPECT_EQ(Get(d + "/locked/mine.prs"), "m");
    EXPECT_EQ(Get(d + "/kept.prs"), "k");
    QFile::setPermissions(d + "/locked", look | P::WriteOwner);
}

TEST(FileBytes, AWriteThatFindsNoRoomSaysTheDiskIsFull)
{
    // The full device refuses every byte as a full disk does.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        GTEST_SKIP() << "no /dev/full here";
    const BSTM bytes(PRESET_FILE_SIZE, 0x5A);
    const FileOutcome outcome = WriteAllBytes(fd, bytes);
    ::close(fd);
    EXPECT_EQ(outcome.fault, FileOutcome::DISK_FULL);
    EXPECT_EQ(outcome.error, ENOSPC);
    // Each errno of a failed call to its reason.
    const struct {
        int error;
        FileOutcome::Fault fault;
    } reasons[] = {{ENOSPC, FileOutcome::DISK_FULL},     {EDQUOT, FileOutcome::DISK_FULL},
                   {EACCES, FileOutcome::NO_PERMISSION}, {EROFS, FileOutcome::READ_ONLY_DISK},
                   {ENOENT, FileOutcome::NOT_FOUND},     {EISDIR, FileOutcome::NOT_REGULAR},
                   {EIO, FileOutcome::IO_ERROR}};
    for (const auto& r : reasons)
        EXPECT_EQ(FileOutcome::FromErrno(r.error).fault, r.fault) << r.error;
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
        EXPECT_EQ(WriteFileBytes(old, BSTM(size, 0x5A)).fault, FileOutcome::DISK_FULL);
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
    EXPECT_EQ(ReadFileHead(dir.path() + "/pipe.prs", 10).outcome.fault, FileOutcome::NOT_REGULAR);
    EXPECT_EQ(WriteFileBytes(dir.path() + "/pipe.prs", BSTM{1, 2, 3}).fault, FileOutcome::NOT_REGULAR);
    EXPECT_FALSE(pipe.Caught()) << "a reader waited on the pipe";
    EXPECT_TRUE(pipe.StillAPipe()) << "the pipe was replaced";
    EXPECT_EQ(ReadFileHead("/dev/zero", 10).outcome.fault, FileOutcome::NOT_REGULAR) << "a device is no file";
}
