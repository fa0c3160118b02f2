// Ends a program a test started, whatever state it is in: asked first, then
// killed.
#pragma once

#include <QProcess>

inline void StopProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}
