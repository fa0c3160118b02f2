// Runs the real editor twice, offscreen, with a private runtime folder.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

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

// Ends a process the test started, whatever state it is in.
void Stop(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

}  // namespace

TEST(SecondInstance, EndsAndRaisesTheFirst)
{
    const QString editor = EditorPath();
    ASSERT_TRUE(QFileInfo(editor).isExecutable()) << editor.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = QDir(dir.path()).filePath(QString("quavertone-editor-%1.sock").arg(::getuid()));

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
    Stop(second);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(err.contains("brought to the front")) << err.toStdString();
    // The first keeps running.
    EXPECT_EQ(first.state(), QProcess::Running);
    Stop(first);
    EXPECT_EQ(first.state(), QProcess::NotRunning);
}

TEST(SecondInstance, ALockLeftByADeadProcessDoesNotBlockTheStart)
{
    const QString editor = EditorPath();
    ASSERT_TRUE(QFileInfo(editor).isExecutable());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = QDir(dir.path()).filePath(QString("quavertone-editor-%1.sock").arg(::getuid()));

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
    const QString lock = QDir(dir.path()).filePath(QString("quavertone-editor-%1.lock").arg(::getuid()));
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
    Stop(probe);
    EXPECT_TRUE(err.contains("brought to the front")) << err.toStdString();
    EXPECT_EQ(next.state(), QProcess::Running) << next.readAllStandardError().toStdString();
    Stop(next);
}
