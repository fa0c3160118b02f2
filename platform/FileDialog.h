// A file dialog placed on a window: kind, filter and options are set once;
// Execute shows the system dialog and keeps the chosen name. It opens in the
// folder where a file of its kind (its pattern's extension) was last
// chosen, kept in the settings across runs, else in the user's documents
// folder, else in the home folder; never in the program's own folder,
// which an installed program cannot write.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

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
    QString StartFolder() const;
    bool Execute(QWidget* owner);

    // Asks whether an existing file may be replaced; true for yes.
    static bool ConfirmReplace(QWidget* owner, const QString& path);

    // Test stand-ins for the system's windows, process-wide while set (pass
    // {} to restore): the chooser returns the chosen path, or an empty text
    // for Cancel; the confirmer answers the replace question.
    using Chooser = std::function<QString(const FileDialog&)>;
    using Confirmer = std::function<bool(const QString& path)>;
    static void SetChooser(Chooser chooser);
    static void SetConfirmer(Confirmer confirmer);

private:
    Kind kind_;
    QString filter_;
    bool askOverwrite_;
    QString fileName_;
};
