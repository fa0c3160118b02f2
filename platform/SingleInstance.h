// One editor per user: the first instance holds a lock file and listens on a
// local socket; a later one asks it to raise its window and ends.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // dir: a folder of the user's own for the lock and the socket; in a
    // folder that others can write to, anyone could plant a lock that stops
    // every start, or a socket that answers for the editor. Empty: there is
    // no such folder, and this instance runs without the guard.
    SingleInstance(const QString& key, const QString& dir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this instance is to run: it holds the lock (or there is no
    // folder to hold one in). It then serves raise requests, when it can.
    bool Acquire();
    // Whether raise requests reach this instance: its socket listens.
    bool Serving() const { return serving_; }
    // Asks the running instance to raise its window; true when it confirmed.
    bool AskRunningToRaise(int timeoutMs = 3000);

    std::function<void()> onRaiseRequest;

    QString LockPath() const { return lockPath_; }
    QString SocketPath() const { return socketPath_; }

private:
    void serve();

    QString lockPath_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    bool serving_ = false;
};
