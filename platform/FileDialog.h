// A file dialog placed on a window: kind, filter and options are set once;
// Execute shows the system dialog and keeps the chosen name.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

class FileDialog : public QObject {
    Q_OBJECT
public:
    enum Kind { Open, Save };
    FileDialog(Kind kind, const QString& filter, bool askOverwrite, QObject* parent = nullptr);

    Kind DialogKind() const { return kind_; }
    QString Filter() const { return filter_; }
    bool AskOverwrite() const { return askOverwrite_; }
    QString FileName() const { return fileName_; }
    bool Execute(QWidget* owner);

private:
    Kind kind_;
    QString filter_;
    bool askOverwrite_;
    QString fileName_;
};
