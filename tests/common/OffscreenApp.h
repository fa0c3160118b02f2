#pragma once
// The one QApplication of a test program, which passes its own name in
// QE_TEST_PROGRAM as its argv[0] would be. On the offscreen platform the
// program chooses its screens: `screens` is the platform's list of them, each
// a JSON object; the list is written into `folder`, which must outlive the
// application.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>

inline void StartTestApplication(const QString& folder = {}, const QByteArray& screens = {})
{
    if (!screens.isEmpty()) {
        QFile config(QDir(folder).filePath(QStringLiteral("screens.json")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(R"({"screens": [)" + screens + "]}");
            config.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
        }
    }
    static int argc = 1;
    static char name[] = QE_TEST_PROGRAM;
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}
