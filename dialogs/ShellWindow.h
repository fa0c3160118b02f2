// Base of the secondary windows: created once at start, hidden until shown,
// and shown modally at most once at a time. A window builds its controls
// from a table of rows (name, kind, place, caption key, initial caption, and
// for parameter controls range, position, page, Tag, GroupIndex and items),
// binds its handlers to families of them from a second table, finds them
// again by name, and takes the captions of the keyed rows from the main
// window's language texts each time it is shown.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class LCmd;
class QTimer;
class MainServices;
class DialogHost;

enum class DialogControl {
    Label,
    Edit,
    Button,
    Group,
    Progress,
    Status,
    List,
    Memo,
    Icon,
    // The parameter windows' own kinds, on a dark background picture.
    Background,    // stretched background picture
    Cluster,       // group of parameter controls on its frame plate
    Caption,       // light label on the dark background
    TrackBar,      // min, max, position, page, tag
    ValueBox,      // read-only display box; caption = initial text
    BitmapButton,  // tag, group; flags: toggle (all-up allowed), down
    DropList,      // fixed items ('|' between them), position = item, tag
    Light,         // rectangular indicator light, yellow when on
    XYPlot,        // x-y plot
    InfoButton,    // small button with an information glyph
};

// Flags of a row.
inline constexpr unsigned kRowAllowAllUp = 1u << 0;  // toggle, or a group that may be all up
inline constexpr unsigned kRowDown = 1u << 1;        // button down at start
inline constexpr unsigned kRowDisabled = 1u << 2;    // starts disabled

struct DialogRow {
    const char* name;
    DialogControl kind;
    int x, y, w, h;
    const char* key;      // language key of the caption, or nullptr
    const char* caption;  // caption until the first showing, or nullptr
    const char* parent = nullptr;  // name of the group box it sits in
    int min = 0;
    int max = 0;
    int position = 0;  // track-bar position, or the item a list shows
    int page = 1;      // track-bar page step
    int tag = 0;
    int group = 0;  // GroupIndex of a button
    unsigned flags = 0;
    const char* items = nullptr;  // list items, separated by '|'
};

// Where a window's command goes: through the main window's one pending slot
// (written a millisecond later, replacing what was pending) or to the link
// at once.
enum class SendPath { Pending, Now };

class ShellWindow : public QDialog {
    Q_OBJECT
public:
    using ModalRunner = std::function<int(ShellWindow*)>;

    ShellWindow(const QString& name, QWidget* owner);
    ~ShellWindow() override;

    // exec() guarded against a second show while the window is already up;
    // returns QDialog::Rejected when it was. A window closed while its run
    // has not yet returned (a window opened modally inside it holds it) is
    // shown again at once, returning QDialog::Rejected, and stays modal in
    // that run.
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

    // Binds a handler to every control whose name begins with a prefix of
    // the table (without case): track bars by their change, lists by the
    // user's choice, buttons by their click. The handler gets the control.
    template <class W>
    struct Handler {
        const char* prefix;
        void (W::*handler)(QObject* sender);
    };
    template <class W>
    void BindHandlers(std::initializer_list<Handler<W>> table)
    {
        for (const Handler<W>& h : table)
            BindFamily(h.prefix, [w = static_cast<W*>(this), fn = h.handler](QObject* sender) { (w->*fn)(sender); });
    }
    void BindFamily(const char* prefix, const std::function<void(QObject*)>& handler);

    // The main window's send path and unit address (null-safe: without a
    // main window nothing is sent and the address is 0). Frame mode 1.
    static void Send(const LCmd& cmd, std::uint8_t append, SendPath path = SendPath::Pending);
    static std::uint8_t UnitAddress();

    void showEvent(QShowEvent* event) override;

private:
    std::vector<DialogRow> rows_;
    std::vector<std::unique_ptr<QTimer>> timers_;
    const char* captionKey_ = nullptr;
    bool modalRunning_ = false;
    bool shownAgain_ = false;
};
