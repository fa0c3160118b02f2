// Runs the real editor twice, offscreen, with a private runtime folder.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "common/StopProcess.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString EditorPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath("../mainwindow/quavertone-editor");
}

QProcessEnvironment PrivateEnvironment(const QString& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dir);
    env.insert("HOME", dir);
    env.insert("TMPDIR", dir);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

}  // namespace

TEST(SecondInstance, EndsAndRaisesTheFirst)
{
    const QString editor = EditorPath();
    ASSERT_TRUE(QFileInfo(editor).isExecutable()) << editor.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = QDir(dir.path()).filePath("quavertone-editor/editor.sock");

    QProcess first;
    first.setProcessEnvironment(PrivateEnvironment(dir.path()));
    first.start(editor, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Wait until the first instance serves requests (or ends early: a fault).
    for (int i = 0; i < 200 && !QFileInfo::exists(socket) && first.state() == QProcess::Running; ++i)
        QTest::qWait(50);
    EXPECT_TRUE(QFileInfo::exists(socket));
    EXPECT_EQ(first.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(PrivateEnvironment(dir.path()));
    second.start(editor, {});
    const bool secondEnded = second.waitForFinished(20000);
    EXPECT_TRUE(secondEnded);
    const QString err = QString::fromLocal8Bit(second.readAllStandardError());
    StopProcess(second);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(err.contains("brought to the front")) << err.toStdString();
    // The first keeps running.
    EXPECT_EQ(first.state(), QProcess::Running);
    StopProcess(first);
    EXPECT_EQ(first.state(), QProcess::NotRunning);
}

TEST(SecondInstance, ALockLeftByADeadProcessDoesNotBlockTheStart)
{
    const QString editor = EditorPath();
    ASSERT_TRUE(QFileInfo(editor).isExecutable());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = QDir(dir.path()).filePath("quavertone-editor/editor.sock");

    // A first instance killed without cleaning up leaves its lock behind.
    QProcess crashed;
    crashed.setProcessEnvironment(PrivateEnvironment(dir.path()));
    crashed.start(editor, {});
    ASSERT_TRUE(crashed.waitForStarted(10000));
    for (int i = 0; i < 200 && !QFileInfo::exists(socket) && crashed.state() == QProcess::Running; ++i)
        QTest::qWait(50);
    crashed.kill();
    crashed.waitForFinished(5000);

    // The next start takes the lock over: a later one is sent to it.
    QProcess next;
    next.setProcessEnvironment(PrivateEnvironment(dir.path()));
    next.start(editor, {});
    ASSERT_TRUE(next.waitForStarted(10000));
    // The lock file names its holder's pid.
    const QString lock = QDir(dir.path()).filePath("quavertone-editor/editor.lock");
    auto holder = [&lock] {
        QFile f(lock);
        return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLongLong() : 0;
    };
    for (int i = 0; i < 200 && holder() != next.processId() && next.state() == QProcess::Running; ++i)
        QTest::qWait(50);
    ASSERT_EQ(holder(), next.processId());
    QProcess probe;
    probe.setProcessEnvironment(PrivateEnvironment(dir.path()));
    probe.start(editor, {});
    EXPECT_TRUE(probe.waitForFinished(20000));
    const QString err = QString::fromLocal8Bit(probe.readAllStandardError());
    StopProcess(probe);
    EXPECT_TRUE(err.contains("brought to the front")) << err.toStdString();
    EXPECT_EQ(next.state(), QProcess::Running) << next.readAllStandardError().toStdString();
    StopProcess(next);
}

// Another user of the machine prepares the shared temporary folder before the
// editor first starts without a run-time folder: Qt's own fall-back folder,
// taken so that Qt offers none; a lock that a live process holds under the
// editor's former name there; and, in one case, the editor's own folder name.
// The editor starts and runs all the same.
TEST(SecondInstance, WhatAnotherUserPlantsInTheSharedTempFolderStopsNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting files of another user needs root";
    const QString editor = EditorPath();
    ASSERT_TRUE(QFileInfo(editor).isExecutable());
    const uid_t other = 65534;  // "nobody"
    const struct {
        const char* name;
        bool folderTaken;
    } cases[] = {{"lock planted", false}, {"folder taken as well", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString shared = dir.path();
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        auto plantFolder = [&](const QString& name) {
            const QByteArray path = QFile::encodeName(QDir(shared).filePath(name));
            return ::mkdir(path.constData(), 0700) == 0 && ::chown(path.constData(), other, other) == 0;
        };
        ASSERT_TRUE(plantFolder(QStringLiteral("runtime-") + QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name)));
        // This test's own process holds the lock: it is alive and carries
        // the name the lock names.
        QLockFile planted(QDir(shared).filePath(QString("quavertone-editor-%1.lock").arg(::getuid())));
        ASSERT_TRUE(planted.tryLock(0));
        ASSERT_EQ(::chown(QFile::encodeName(planted.fileName()).constData(), other, other), 0);
        const QString folder = QDir(shared).filePath(QString("quavertone-editor-%1").arg(::getuid()));
        if (c.folderTaken)
            ASSERT_TRUE(plantFolder(QFileInfo(folder).fileName()));

        QProcessEnvironment env = PrivateEnvironment(shared);
        env.remove("XDG_RUNTIME_DIR");
        QProcess started;
        started.setProcessEnvironment(env);
        started.start(editor, {});
        ASSERT_TRUE(started.waitForStarted(10000));
        // Up and serving in a folder of its own, or up and saying that it
        // has none.
        const QString socket = QDir(folder).filePath("editor.sock");
        QString err;
        auto ready = [&] {
            err += QString::fromLocal8Bit(started.readAllStandardError());
            return c.folderTaken ? err.contains("not a folder of this user's alone") : QFileInfo::exists(socket);
        };
        for (int i = 0; i < 200 && !ready() && started.state() == QProcess::Running; ++i)
            QTest::qWait(50);
        EXPECT_TRUE(ready()) << err.toStdString();
        QTest::qWait(300);
        EXPECT_EQ(started.state(), QProcess::Running) << err.toStdString();
        struct stat st{};
        if (!c.folderTaken && ::stat(QFile::encodeName(folder).constData(), &st) == 0)
            EXPECT_EQ(st.st_mode & 0777, 0700u) << "the folder is the user's alone";
        StopProcess(started);
        planted.unlock();
    }
}
