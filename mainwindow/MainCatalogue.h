// Declarative description of the main window: every control with its name,
// kind, parent, place, range, default, Tag and GroupIndex; the menu tree, the
// timers and the file dialogs. The window is built from these tables and the
// handlers find the controls by name at run time.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

enum class ControlKind {
    TrackBar,
    ValueBox,
    EditBox,
    BitmapButton,
    ShapeButton,
    LightButton,
    RectLight,
    UpDown,
    ComboBox,
    Label,
    GroupBox,
    Panel,
    ScrollBox,
    Shape,
    Image,
    CurveDisplay,
    LevelMeter,
    BandEditor,
};

const char* ControlKindName(ControlKind kind);

// Flags of a control row.
constexpr unsigned kHidden = 1u << 0;       // starts hidden
constexpr unsigned kHorizontal = 1u << 1;   // track bar or up-down lies horizontally
constexpr unsigned kReadOnly = 1u << 2;     // display value box
constexpr unsigned kAllowAllUp = 1u << 3;   // toggle, or a group that may have every button up
constexpr unsigned kDown = 1u << 4;         // button down (light lit) at start
constexpr unsigned kDisabled = 1u << 5;     // cluster background
constexpr unsigned kBoldCaption = 1u << 6;  // page buttons
constexpr unsigned kOpaque = 1u << 7;       // group box covering what lies behind

struct ControlSpec {
    QString name;
    ControlKind kind;
    QString parent;  // empty: the window's canvas
    QRect geometry;
    int min = 0;
    int max = 0;
    int position = 0;  // track bar / up-down default, combo item, band rows
    int tag = 0;
    int group = 0;
    QString text;  // caption or initial text
    unsigned flags = 0;
    QStringList items;  // combo items
    int pageStep = 0;   // track bar: step of Page Up/Down and a click beside the handle
};

struct MenuSpec {
    QString name;
    QString parent;  // empty: the menu bar
    int tag = 0;
    bool visible = true;
    bool checked = false;
    QString caption;
    bool separator = false;
};

struct TimerSpec {
    QString name;
    int interval;
    bool enabledAtStart;
    bool oneShot;
};

struct DialogSpec {
    QString name;
    bool save;
    QString filter;
    bool askOverwrite;
};

const std::vector<ControlSpec>& MainControls();
const std::vector<MenuSpec>& MainMenuItems();
const std::vector<TimerSpec>& MainTimers();
const std::vector<DialogSpec>& MainDialogs();

// Channel suffix of channel 0..8: "InA".."InC", "Out1".."Out6".
QString ChannelSuffix(int channel);
// Band rows of the nine equalisers.
int BandCount(int channel);

// The level-meter scale labels, top to bottom, and their design tops.
extern const char* const kScaleLabelPrefixes[9];
extern const int kScaleLabelTops[9];
extern const char* const kScaleLabelCaptions[9];
