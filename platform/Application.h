// The application object: keeps exceptions from crossing the event loop by
// showing their message, as the entry does for one that reaches it.
#pragma once

#include <QApplication>

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    static void ShowException(const QString& message);
};
