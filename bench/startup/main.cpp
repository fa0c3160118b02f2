// Start-up benchmark: time from process start to the main window's first
// showing, and resident memory once the window is up. Runs the editor in
// child processes (each with a private runtime folder, so a running editor
// is not disturbed), at 100 % and at 200 % screen scale, and prints each run
// and the medians with their targets.
//
//   bench_startup [runs]      default 5 per scale
#include "bench/BenchSupport.h"
#include "mainwindow/Entry.h"
#include "mainwindow/FMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr double kStartTargetMs = 500;
constexpr double kResidentTargetMb = 100;

// Milliseconds since this process started, from the kernel's start time.
double MsSinceProcessStart()
{
    QFile stat("/proc/self/stat");
    QFile uptime("/proc/uptime");
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    const int close = s.lastIndexOf(')');
    const QList<QByteArray> fields = s.mid(close + 2).split(' ');
    // Field 22 of the whole line is the start time; after the name it is 20th.
    const double startTicks = fields.value(19).toDouble();
    const double up = uptime.readAll().split(' ').value(0).toDouble();
    return (up - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

int Child(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    return RunEditor(argc, argv, [&sinceMain](TfmMain* w) {
        const double fromStart = MsSinceProcessStart();
        const double fromMain = double(sinceMain.nsecsElapsed()) / 1e6;
        // Let the first pictures settle before reading the memory figure,
        // then leave at once: the search for a unit may have opened its
        // window by then, and a modal window's loop outlives a quit.
        QTimer::singleShot(500, w, [fromStart, fromMain] {
            std::printf("startup_ms=%.1f main_to_shown_ms=%.1f rss_mb=%.1f\n", fromStart, fromMain, ResidentMb());
            std::fflush(stdout);
            _exit(0);
        });
    });
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return Child(argc, argv);
    if (const int done = RunAtEachScale(argc, argv); done >= 0)
        return done;
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> startup, rss;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", dir.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--child"});
        if (!child.waitForFinished(30000)) {
            child.kill();
            child.waitForFinished();
            std::fprintf(stderr, "run %d did not finish\n", i + 1);
            return 1;
        }
        const QByteArray out = child.readAllStandardOutput().trimmed();
        std::printf("  run %d: %s\n", i + 1, out.constData());
        double s = 0, m = 0, r = 0;
        if (std::sscanf(out.constData(), "startup_ms=%lf main_to_shown_ms=%lf rss_mb=%lf", &s, &m, &r) == 3) {
            startup.push_back(s);
            rss.push_back(r);
        }
    }
    if (startup.empty())
        return 1;
    std::printf("  median start to the shown window %.1f ms   target < %g ms: %s\n", Median(startup), kStartTargetMs,
                Verdict(Median(startup) < kStartTargetMs));
    std::printf("  median resident size %.1f MB              target < %g MB: %s\n", Median(rss), kResidentTargetMb,
                Verdict(Median(rss) < kResidentTargetMb));
    return 0;
}
