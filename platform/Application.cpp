/*
 * Delivers events through QApplication, catching any exception thrown and showing its message in a
 * critical box titled with the display name.
 */
#include "platform/Application.h"

#include <QMessageBox>

#include <exception>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QString());
    }
    // After a caught exception, the event counts as unhandled.
    return false;
}

void Application::ShowException(const QString& message)
{
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), message);
}
