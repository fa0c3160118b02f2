/*
 * Lets one instance run per lock file. Acquire takes a QLockFile without waiting and, on success,
 * listens on a local socket beside it. An instance that fails to acquire the lock calls
 * AskRunningToRaise, which connects, sends the line "raise" and waits for "raised". On the holder,
 * serve answers each connection by running onRaiseRequest and replying. With an empty folder both
 * paths stay empty: Acquire then always succeeds and AskRunningToRaise always fails.
 */
#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {
const QByteArray kRaise = "raise\n";
const QByteArray kRaised = "raised\n";
}

SingleInstance::SingleInstance(const QString& key, const QString& dir, QObject* parent) : QObject(parent)
{
    if (dir.isEmpty())
        return;
    lockPath_ = QDir(dir).filePath(key + QStringLiteral(".lock"));
    socketPath_ = QDir(dir).filePath(key + QStringLiteral(".sock"));
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
}

bool SingleInstance::Acquire()
{
    if (lockPath_.isEmpty())
        return true;
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Never stale by age: a lock left by a dead process is detected by its pid.
    lock_->setStaleLockTime(0);
    // tryLock(0) does not wait; if a live holder exists, the lock object is dropped.
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    // A socket file left by a dead holder would make listen fail; holding the lock means no
    // running instance is using that file.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::serve);
    // A failed listen still returns true: the instance runs but takes no raise requests, as
    // Serving reports.
    serving_ = server_->listen(socketPath_);
    return true;
}

void SingleInstance::serve()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the context of the connection, so the handler goes away once deleteLater
        // removes the socket.
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            const QByteArray line = socket->readLine(64);
            // Only the exact line "raise\n" is answered; any other line just ends the connection.
            if (line == kRaise) {
                if (onRaiseRequest)
                    onRaiseRequest();
                socket->write(kRaised);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::AskRunningToRaise(int timeoutMs)
{
    if (socketPath_.isEmpty())
        return false;
    QDeadlineTimer deadline(timeoutMs);
    // The first instance may still be starting: retry until it listens.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        // Each wait is kept at least 1 ms, because a wait of -1 means no timeout at all.
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            socket.write(kRaise);
            socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())));
            // Keeps waiting until a whole line has arrived or the deadline passes; a partial line
            // then fails the comparison.
            while (!socket.canReadLine() && socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            }
            return socket.readLine(64) == kRaised;
        }
        // The first instance may not be listening yet, so the next attempt comes after a short
        // pause.
        QThread::msleep(50);
    }
    return false;
}
