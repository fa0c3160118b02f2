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
    // dir: folder for the lock and the socket (empty: the user's runtime
    // folder, or the temp folder when there is none).
    explicit SingleInstance(const QString& key, const QString& dir = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first instance; it then serves raise requests.
    bool Acquire();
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
};
