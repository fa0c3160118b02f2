// Base of the secondary windows: created once at start, hidden until shown,
// and shown modally at most once at a time. A window builds its controls
// from a table of rows (name, kind, place, caption key, initial caption),
// finds them again by name, and takes the captions of the keyed rows from
// the main window's language texts each time it is shown.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class LCmd;
class QTimer;
class MainServices;
class DialogHost;

enum class DialogControl { Label, Edit, Button, Group, Progress, Status, List, Memo, Icon };

struct DialogRow {
    const char* name;
    DialogControl kind;
    int x, y, w, h;
    const char* key;      // language key of the caption, or nullptr
    const char* caption;  // caption until the first showing, or nullptr
    const char* parent = nullptr;  // name of the group box it sits in
};

class ShellWindow : public QDialog {
    Q_OBJECT
public:
    using ModalRunner = std::function<int(ShellWindow*)>;

    ShellWindow(const QString& name, QWidget* owner);
    ~ShellWindow() override;

    // exec() guarded against a second show while the window is already up;
    // returns QDialog::Rejected when it was.
    int ShowModal();
    bool IsModalRunning() const { return modalRunning_; }

    // Process-wide stand-in for the modal loop, for tests: while set, a modal
    // show shows the window, calls the runner with it instead of entering a
    // loop, and returns what the runner returns. Pass {} to restore exec().
    static void SetModalRunner(ModalRunner runner);

    // A control of this window by name (without case), checked for its class.
    QWidget* Control(const QString& name) const;
    template <class T>
    T* ControlAs(const QString& name) const { return qobject_cast<T*>(Control(name)); }

    // The window's timers by name; true while any of them runs.
    QTimer* Timer(const QString& name) const;
    bool AnyTimerActive() const;

    // The text of a language key in the main window's current language; an
    // empty text when no host is registered.
    static QString Text(const QString& key);
    // The same, or fallback when there is no text.
    static QString TextOr(const QString& key, const QString& fallback);
    // Shows a message in the information window, modally.
    static void Inform(const QString& message);

protected:
    void BuildControls(const std::vector<DialogRow>& rows);
    void SetClientSize(int w, int h);
    // A one-shot timer of the window. The window keeps it outside its
    // QObject children: the main window counts the timers among its own.
    QTimer* AddTimer(const char* name, int ms);
    void SetCaptionKey(const char* key) { captionKey_ = key; }
    // Sets the window caption and every keyed control from the language.
    void ApplyTexts();
    // Runs when the window is about to show, after its texts were set.
    virtual void FormShow() {}

    // The main window as the windows see it; null when none is registered.
    static DialogHost* Host();

    // The main window's send path and unit address (null-safe: without a
    // main window nothing is sent and the address is 0).
    static void Send(const LCmd& cmd, std::uint8_t append);
    static std::uint8_t UnitAddress();

    void showEvent(QShowEvent* event) override;

private:
    std::vector<DialogRow> rows_;
    std::vector<std::unique_ptr<QTimer>> timers_;
    const char* captionKey_ = nullptr;
    bool modalRunning_ = false;
};
