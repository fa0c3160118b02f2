/*
 * Checks the main window's control catalogue in two ways: the tables alone (control rows, menu
 * entries, timers, dialogs) for unique names, parent order and family sizes, and the widgets that
 * `BuildControls` makes from those rows on a bare canvas, compared with each row's class, parent,
 * Tag, flags and values. The `MainWindowTest` cases instead use a whole main window, with its
 * secondary windows, and check graph places, timer intervals and running state, file dialog
 * settings, the menu tree and which entries a user can reach. The last case walks the parameter
 * groups and checks layout: nothing clipped and nothing overlapping. `IsOfKind`, `ParentName` and
 * `Count` turn a table row's claims into checks on a built object or on the table.
 */
#include "MainWindowFixture.h"

#include "graphs/LMyFFTDraw.h"
#include "graphs/LProgressBar.h"
#include "graphs/MyPEQGain.h"
#include "mainwindow/CatalogueBuilder.h"
#include "mainwindow/MainCatalogue.h"
#include "platform/Controls.h"
#include "platform/FileDialog.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <functional>

namespace {

// The class a row of each kind must be built as.
bool IsOfKind(QObject* o, ControlKind kind)
{
    // Each kind passes when the object casts to its class; a cast to a pointer converts to bool,
    // so a failed cast gives false.
    switch (kind) {
    case ControlKind::TrackBar: return qobject_cast<TrackBar*>(o);
    case ControlKind::ValueBox: return qobject_cast<ValueBox*>(o);
    case ControlKind::EditBox: return qobject_cast<EditBox*>(o);
    // A plain BitmapButton row fails if the object is also a ShapeButton or a LightButton, so
    // those kinds cannot pass for the plain one.
    case ControlKind::BitmapButton:
        return qobject_cast<BitmapButton*>(o) && !qobject_cast<ShapeButton*>(o) && !qobject_cast<LightButton*>(o);
    case ControlKind::ShapeButton: return qobject_cast<ShapeButton*>(o);
    case ControlKind::LightButton: return qobject_cast<LightButton*>(o);
    case ControlKind::RectLight: return qobject_cast<RectLight*>(o);
    case ControlKind::UpDown: return qobject_cast<UpDown*>(o);
    case ControlKind::ComboBox: return qobject_cast<ComboBox*>(o);
    case ControlKind::Label: return qobject_cast<Label*>(o);
    case ControlKind::GroupBox: return qobject_cast<GroupBox*>(o);
    case ControlKind::Panel: return qobject_cast<Panel*>(o);
    case ControlKind::ScrollBox: return qobject_cast<ScrollBox*>(o);
    case ControlKind::Shape: return qobject_cast<Shape*>(o);
    case ControlKind::Image: return qobject_cast<ImageBox*>(o);
    case ControlKind::CurveDisplay: return qobject_cast<LMyFFTDraw*>(o);
    case ControlKind::LevelMeter: return qobject_cast<LProgressBar*>(o);
    case ControlKind::BandEditor: return qobject_cast<TMyPEQGain*>(o);
    }
    // Reached only for a kind value outside the enumerators listed above.
    return false;
}

// Parent name as the tables give it (a scroll box's content counts as the box).
QString ParentName(QWidget* w, QWidget* canvas)
{
    // A control placed directly on the canvas has an empty parent name, which matches a table row
    // with no parent.
    QWidget* p = w->parentWidget();
    if (p == canvas)
        return QString();
    // When the parent's grandparent is a ScrollBox, the control sits in the box's inner content
    // widget, so the box's name is given. For example, the chain control → content → middle widget
    // → ScrollBox gives the ScrollBox's objectName.
    if (p && p->parentWidget() && qobject_cast<ScrollBox*>(p->parentWidget()->parentWidget()))
        return p->parentWidget()->parentWidget()->objectName();
    return p ? p->objectName() : QString();
}

// The controls as the tables build them, before the window fills them from
// the parameter model.
struct BuiltControls {
    // Builds every row of MainControls as a child of canvas and records each one in index. Members
    // are destroyed in reverse order, so index goes before canvas, which then deletes the built
    // widgets.
    BuiltControls() { BuildControls(&canvas, MainControls(), index); }
    template <class T>
    T* Get(const QString& name) const
    {
        // A missing name adds a non-fatal failure that names the control and returns null. This
        // lets a caller skip that row and go on checking the rest.
        T* c = index.Get<T>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    QWidget canvas;
    NameIndex index;
};

// Counts the table rows whose name the pattern matches. Each hasMatch adds 0 or 1, and anchoring
// is left to the pattern itself.
int Count(const QRegularExpression& re)
{
    int n = 0;
    for (const ControlSpec& s : MainControls())
        n += re.match(s.name).hasMatch();
    return n;
}

}  // namespace

// Table order matters here: a row's parent must already appear among the earlier rows. Names are
// compared in lower case because lookups ignore case.
TEST(MainCatalogueTables, NamesAreUniqueWithoutCaseAndParentsComeFirst)
{
    QSet<QString> seen;
    for (const ControlSpec& s : MainControls()) {
        EXPECT_FALSE(seen.contains(s.name.toLower())) << "twice: " << s.name.toStdString();
        // A row with no parent is placed on the canvas, so only named parents are checked.
        if (!s.parent.isEmpty()) {
            EXPECT_TRUE(seen.contains(s.parent.toLower()))
                << s.name.toStdString() << " before its parent " << s.parent.toStdString();
        }
        // The name is inserted after the parent check, so a row naming itself as its parent fails.
        seen.insert(s.name.toLower());
    }
    // Menu entry names join the same set, so they can clash neither with controls nor with one
    // another.
    for (const MenuSpec& m : MainMenuItems()) {
        EXPECT_FALSE(seen.contains(m.name.toLower())) << "menu entry clashes: " << m.name.toStdString();
        seen.insert(m.name.toLower());
    }
    // Timer names are checked against the controls and menu entries gathered above but are never
    // added to the set.
    for (const TimerSpec& t : MainTimers())
        EXPECT_FALSE(seen.contains(t.name.toLower())) << t.name.toStdString();
}

TEST(MainCatalogueTables, FamilyCounts)
{
    using RE = QRegularExpression;
    // Each comparison adds true as 1 and false as 0 to its counter.
    int bars = 0, boxes = 0;
    for (const ControlSpec& s : MainControls()) {
        bars += s.kind == ControlKind::TrackBar;
        boxes += s.kind == ControlKind::ValueBox;
    }
    EXPECT_EQ(bars, 98);
    EXPECT_GE(boxes, 100);
    EXPECT_LE(boxes, 115);
    // The suffixes cover three inputs and six outputs, nine channels in all. The loop below checks
    // that each channel's share equals its BandCount.
    EXPECT_EQ(Count(RE("^rzbEq\\d+(InA|InB|InC|Out[1-6])$")), 86);
    EXPECT_EQ(Count(RE("^(fftDraw|fftGain)")), 12);
    EXPECT_EQ(Count(RE("^pbLevelBackup")), 7);
    // This prefix also matches the seven pbLevelBackup rows counted above, so 11 in all leaves 4
    // rows without Backup.
    EXPECT_EQ(Count(RE("^pbLevel")), 11);
    // Nine scale labels for each of seven channels (InA, InB, InC, Out1–Out4) give 9 × 7 = 63.
    EXPECT_EQ(Count(RE("^(lbClip|lb12|lb5|lb0|lbN5|lbN15|lbN25|lbN40|lbN60)(InA|InB|InC|Out[1-4])$")), 63);
    EXPECT_EQ(Count(RE("^peqPeq")), 9);
    EXPECT_EQ(Count(RE("^ilrCompLedOut[1-4]$")), 4);
    EXPECT_EQ(MainTimers().size(), 17u);
    EXPECT_EQ(MainDialogs().size(), 4u);
    // Band buttons per editor: the editor's band rows, Tags 0.., in its group.
    for (int c = 0; c < 9; ++c) {
        // The per-channel pattern is anchored at both ends, so one suffix such as Out1 cannot also
        // match rows of another channel.
        EXPECT_EQ(Count(RE(QString("^rzbEq\\d+%1$").arg(ChannelSuffix(c)))), BandCount(c)) << c;
    }
}

TEST(MainCatalogueTables, EveryRowIsBuiltAsItsTableSays)
{
    BuiltControls built;
    QWidget* canvas = &built.canvas;
    for (const ControlSpec& s : MainControls()) {
        const std::string n = s.name.toStdString();
        // Found by name without case.
        QObject* o = built.index.Find(s.name.toUpper());
        ASSERT_NE(o, nullptr) << n;
        EXPECT_EQ(o->objectName(), s.name);
        EXPECT_TRUE(IsOfKind(o, s.kind)) << n << " is not a " << ControlKindName(s.kind);
        auto* w = qobject_cast<QWidget*>(o);
        ASSERT_NE(w, nullptr) << n;
        EXPECT_EQ(ParentName(w, canvas), s.parent) << n;
        // A row's kHidden flag must match the widget's own hidden state.
        EXPECT_EQ(w->isHidden(), bool(s.flags & kHidden)) << n;
        EXPECT_EQ(ControlTag(o), s.tag) << n;
        if (auto* bar = qobject_cast<TrackBar*>(o)) {
            EXPECT_EQ(bar->minimum(), s.min) << n;
            EXPECT_EQ(bar->maximum(), s.max) << n;
            EXPECT_EQ(bar->Position(), s.position) << n;
            // Horizontal only when the row carries kHorizontal; every other bar must be vertical.
            EXPECT_EQ(bar->orientation(), s.flags & kHorizontal ? Qt::Horizontal : Qt::Vertical) << n;
            EXPECT_EQ(bar->pageStep(), s.pageStep) << n;
            EXPECT_GT(s.pageStep, 0) << n;
        } else if (auto* ud = qobject_cast<UpDown*>(o)) {
            EXPECT_EQ(ud->Min(), s.min) << n;
            EXPECT_EQ(ud->Max(), s.max) << n;
            EXPECT_EQ(ud->Position(), s.position) << n;
        } else if (auto* b = qobject_cast<BitmapButton*>(o)) {
            EXPECT_EQ(b->GroupIndex(), s.group) << n;
            EXPECT_EQ(b->IsDown(), bool(s.flags & kDown)) << n;
            EXPECT_EQ(b->AllowAllUp(), bool(s.flags & kAllowAllUp)) << n;
        } else if (auto* box = qobject_cast<QLineEdit*>(o)) {
            EXPECT_EQ(box->text(), s.text) << n;
            EXPECT_EQ(box->isReadOnly(), bool(s.flags & kReadOnly)) << n;
        } else if (auto* combo = qobject_cast<ComboBox*>(o)) {
            // Only the number of items is compared here; FamilySpotChecks compares the slope texts
            // themselves.
            EXPECT_EQ(combo->count(), s.items.size()) << n;
            // For combo boxes the row's position field holds the selected index.
            EXPECT_EQ(combo->currentIndex(), s.position) << n;
        } else if (auto* label = qobject_cast<Label*>(o)) {
            EXPECT_EQ(label->text(), s.text) << n;
        }
    }
}

// Values fixed for the families, checked against the built controls.
TEST(MainCatalogueTables, FamilySpotChecks)
{
    BuiltControls built;
    // Each row gives a bar's expected minimum, maximum, starting position and Tag.
    const struct {
        const char* name;
        int min, max, pos, tag;
    } bars[] = {
        {"isEqFreqInA", 0, 300, 0, 0},        {"isEqFreqOut3", 0, 118, 0, 5},       {"isEqBwOut6", 0, 100, 0, 8},
        {"isEqGainOut4", 0, 240, 120, 6},     {"isEqGainOut5", 0, 240, 48, 7},      {"isEqGainOut6", 0, 240, 48, 8},
        {"isLowCutFreqInC", 0, 300, 0, 2},    {"isLowCutFreqOut3", 0, 140, 0, 5},   {"isHighCutFreqOut3", 0, 140, 0, 5},
        {"isGainInB", 0, 100, 0, 1},          {"isGainInC", 0, 100, 0, 2},          {"isGainOut5", 0, 100, 70, 2},
        {"isGainBackupInC", 0, 100, 0, 2},    {"isGainBackupOut5", 0, 100, 70, 2},  {"isMicVolBackup2", 0, 100, 0, 0},
        {"isDvdGain", 0, 100, 100, 0},        {"isBgmGain", 0, 100, 100, 1},        {"isMusicBalOut2", 0, 100, 100, 4},
        {"isEchoBalOut3", 0, 100, 50, 5},     {"isRvbBalBackupOut4", 0, 100, 50, 6}, {"isMicBalBackupOut1", 0, 100, 100, 3},
        {"isCompThresholdOut2", -80, 40, 0, 4}, {"isLDelayOut1", 0, 4800, 0, 0},    {"isRDelayOut1", 0, 4800, 0, 1},
        {"isLDelayOut4", 0, 4800, 0, 2},      {"isRDelayOut4", 0, 4800, 0, 3},      {"isDelayOut2", 0, 4800, 0, 4},
        {"isDelayOut3", 0, 4800, 0, 5},       {"isEchoGain", 0, 100, 0, 2},         {"isEchoRepeat", 0, 100, 0, 0},
        {"isEchoRepeat2", 0, 100, 0, 3},      {"isEchoDouble", 0, 100, 0, 1},       {"isEchoDelay", 0, 400, 0, 0},
        {"isEchoDelay2", 0, 400, 0, 1},       {"isEchoPreDelay", 0, 250, 0, 1},     {"isRvbGain", 0, 100, 0, 5},
        {"isRvbTime", 0, 199, 0, 1},          {"isRvbPreDelay", 0, 250, 0, 0},      {"isRvbExciter", 0, 70, 32, 0},
        {"isRvbStereo", 0, 250, 200, 2},      {"isRvbReflect", 0, 100, 80, 1},
    };
    for (const auto& b : bars) {
        auto* bar = built.Get<TrackBar>(b.name);
        // Get has already recorded the failure for a missing name, so the row is skipped.
        if (!bar)
            continue;
        EXPECT_EQ(bar->minimum(), b.min) << b.name;
        EXPECT_EQ(bar->maximum(), b.max) << b.name;
        EXPECT_EQ(bar->Position(), b.pos) << b.name;
        EXPECT_EQ(bar->Tag(), b.tag) << b.name;
    }
    // Three bars from the output equalisers that must lie horizontal.
    for (const char* name : {"isEqFreqOut3", "isEqBwOut5", "isEqGainOut6"})
        EXPECT_EQ(built.Get<TrackBar>(name)->orientation(), Qt::Horizontal) << name;
    // Page steps: Page Up/Down and a click beside the handle.
    const struct {
        const char* name;
        int page;
    } pages[] = {{"isEqFreqInA", 15},     {"isEqFreqOut3", 6},     {"isEqBwOut2", 5},      {"isEqGainOut4", 3},
                 {"isEqGainOut6", 2},     {"isLowCutFreqInC", 15}, {"isHighCutFreqOut3", 7}, {"isGainInB", 6},
                 {"isMicVolBackup1", 6},  {"isGainBackupOut5", 5}, {"isBgmGain", 5},       {"isRvbBalBackupOut2", 10},
                 {"isCompThresholdOut4", 6}, {"isRDelayOut4", 240}, {"isDelayOut3", 240},  {"isEchoRepeat2", 5},
                 {"isEchoPreDelay", 20},  {"isRvbTime", 10},       {"isRvbPreDelay", 24},  {"isRvbExciter", 24},
                 {"isRvbReflect", 7},     {"isRvbStereo", 5}};
    for (const auto& p : pages)
        EXPECT_EQ(built.Get<TrackBar>(p.name)->pageStep(), p.page) << p.name;
    // The selected band's texts of the woofer and the effect equalisers show
    // in labels; their frequency boxes only take the keyboard focus.
    for (const char* name : {"lbEqFreqOut3", "lbEqFreqOut5", "lbEqFreqOut6"})
        EXPECT_EQ(built.Get<Label>(name)->text(), "19.7Hz") << name;

    // In the listed band-button rows, the Tag is the band number minus one (rzbEq20InB has 19) and
    // the group grows with the channel: InA 1, InB 2, InC 3, Out1 4, Out3 6, Out6 9.
    const struct {
        const char* name;
        int tag, group;
        bool down;
    } buttons[] = {
        {"rzbInvInB", 1, 3, false},       {"rzbGateInC", 2, 3, false},     {"rzbFbtLevel0InA", 0, 1, true},
        {"rzbFbtLevel6InB", 6, 2, false}, {"rzbIn0", 0, 1, true},          {"rzbBackupIn4", 4, 1, false},
        {"rzbLowCutBypassOut3", 5, 3, false}, {"rzbGainMuteBackupOut4", 6, 3, false}, {"rzbPhaseOut2", 4, 4, false},
        {"rzbEchoType2", 1, 3, false},    {"rzbEchoMono", 0, 4, true},     {"rzbEqSelEcho", 0, 3, true},
        {"rzbEqSelRvb", 1, 3, false},     {"rzbMenuLink", 0, 10, false},   {"rzbMenuOut5", 7, 1, false},
        {"rzbEq1InA", 0, 1, false},       {"rzbEq20InB", 19, 2, false},    {"rzbEq10InC", 9, 3, false},
        {"rzbEq9Out1", 8, 4, false},      {"rzbEq5Out3", 4, 6, false},     {"rzbEq5Out6", 4, 9, false},
        {"rzbAllMute", 0, 1, false},      {"vrbEqResetOut6", 8, 0, false}, {"vrbFftGainReverb", 1, 0, false},
        {"rzsKeyShiftAddInC", 1, 0, false}, {"rzsKeyShiftSubInC", 0, 0, false}, {"rzsLimitAddOut5", 7, 0, false},
    };
    for (const auto& b : buttons) {
        auto* button = built.Get<BitmapButton>(b.name);
        if (!button)
            continue;
        EXPECT_EQ(button->Tag(), b.tag) << b.name;
        EXPECT_EQ(button->GroupIndex(), b.group) << b.name;
        EXPECT_EQ(button->IsDown(), b.down) << b.name;
    }
    // A band button's caption is its band number.
    EXPECT_EQ(built.Get<BitmapButton>("rzbEq6Out2")->text(), "6");

    const struct {
        const char* name;
        const char* text;
        int tag;
        bool readOnly;
    } boxes[] = {
        {"cvdEqFreqOut4", "19.7Hz", 6, false}, {"cvdEqFreqOut3", "19.7Hz", 5, false}, {"cvdEqBwInA", "0.4", 0, true},
        {"cvdEqGainOut2", "+0.0dB", 0, true},  {"cvdGainOut5", "70", 0, true},        {"cvdRvbTime", "883ms", 0, true},
        {"cvdEchoDelay2", "250 ms", 0, true},  {"cvdKeyShiftInC", "Normal", 0, true}, {"cvdLMeterOut4", "0.00M", 0, true},
        {"cvdDelayOut2", "0.00ms", 0, true},   {"cvdMicLimit", "100", 0, false},      {"cvdLimitOut5", "100", 7, false},
        {"cvdLimitBackupInC", "100", 2, false}, {"cvdRvbStereo", "40ms", 0, true},   {"cvdCompThresholdOut1", "+0.0dB", 0, true},
    };
    for (const auto& b : boxes) {
        auto* box = built.Get<ValueBox>(b.name);
        if (!box)
            continue;
        EXPECT_EQ(box->text(), b.text) << b.name;
        EXPECT_EQ(box->Tag(), b.tag) << b.name;
        EXPECT_EQ(box->isReadOnly(), b.readOnly) << b.name;
        // The woofer's frequency box only takes the focus, under its plate.
        if (QString(b.name) != "cvdEqFreqOut3") {
            EXPECT_EQ(box->size(), QSize(58, 24)) << b.name;
        }
    }
    EXPECT_EQ(built.Get<Label>("lbEqBwOut3")->text(), "0.4");
    EXPECT_EQ(built.Get<Label>("lbEqGainOut6")->text(), "+0.0dB");
    EXPECT_EQ(built.Get<Label>("lbPstNum")->text(), "F01");
    EXPECT_EQ(built.Get<Label>("lbPstName")->text(), "Default");
    EXPECT_EQ(built.Get<Label>("lbN25Out2")->text(), "-25");
    EXPECT_EQ(built.Get<EditBox>("edOut3Agc")->text(), "  +0.0dB");
    EXPECT_EQ(built.Get<EditBox>("edOut3Agc")->Tag(), 5);

    // Each row gives an UpDown's expected minimum, maximum, starting position and Tag.
    const struct {
        const char* name;
        int min, max, pos, tag;
    } holders[] = {{"udKeyShiftInC", 0, 10, 5, 1}, {"udOut3Agc", -120, 0, 0, 5}, {"udMicLimit", 0, 100, 100, 1},
                   {"udMicLimitBackup2", 0, 100, 100, 1}, {"udLimitInC", 0, 100, 100, 2},
                   {"udLimitBackupOut5", 0, 100, 100, 1}};
    for (const auto& h : holders) {
        auto* ud = built.Get<UpDown>(h.name);
        if (!ud)
            continue;
        EXPECT_EQ(ud->Min(), h.min) << h.name;
        EXPECT_EQ(ud->Max(), h.max) << h.name;
        EXPECT_EQ(ud->Position(), h.pos) << h.name;
        EXPECT_EQ(ud->Tag(), h.tag) << h.name;
    }
    EXPECT_TRUE(built.Get<UpDown>("udMicLimit")->isHidden());
    EXPECT_FALSE(built.Get<UpDown>("udOut3Agc")->isHidden());

    // Every cut filter combo must offer these ten slopes in this order.
    const QStringList slopes = {"BW -6", "BL -6", "BW -12", "BL -12", "LK -12",
                                "BW -18", "BL -18", "BW -24", "BL -24", "LK -24"};
    for (const char* name : {"rzcLowCutSlopInA", "rzcLowCutSlopInB", "rzcLowCutSlopInC", "rzcLowCutSlopOut3",
                             "rzcHighCutSlopOut3"}) {
        auto* combo = built.Get<ComboBox>(name);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        EXPECT_EQ(items, slopes) << name;
        // Only the low cut of InC starts on "BW -12"; each of the other four starts on "LK -24".
        EXPECT_EQ(combo->currentText(), QString(name) == "rzcLowCutSlopInC" ? "BW -12" : "LK -24") << name;
    }
    EXPECT_EQ(built.Get<ComboBox>("rzcHighCutSlopOut3")->Tag(), 5);
}

// Curve displays, meters, editors: names, Tags and places once the window
// is laid out.
TEST_F(MainWindowTest, GraphsInTheirPlaces)
{
    // A row whose rectangle is left empty, such as the two equaliser editors, has only its Tag
    // checked.
    const struct {
        const char* name;
        int tag;
        QRect geometry;
    } graphs[] = {{"fftDrawInA", 0, {18, 22, 1030, 231}},  {"fftDrawOut4", 6, {18, 22, 1030, 231}},
                  {"fftDrawOut5", 7, {12, 22, 540, 231}},  {"fftDrawOut6", 8, {552, 22, 540, 231}},
                  {"fftGainInC", 0, {23, 22, 360, 231}},   {"fftGainInA", 0, {377, 22, 360, 231}},
                  {"fftGainOut5", 0, {732, 22, 360, 231}}, {"pbLevelBackupInC", 0, {1070, 30, 14, 210}},
                  {"peqPeqOut2", 4, {}},                  {"peqPeqInB", 1, {}}};
    EXPECT_EQ(Get<TMyPEQGain>("peqPeqInA")->GetChannelNumber(), 20);
    EXPECT_EQ(Get<TMyPEQGain>("peqPeqOut4")->GetChannelNumber(), 6);
    EXPECT_EQ(Get<LMyFFTDraw>("fftDrawOut3")->XMax(), 2658);
    EXPECT_EQ(Get<LMyFFTDraw>("fftGainOut5")->XMin(), 1020);
    EXPECT_EQ(Get<LMyFFTDraw>("fftDrawInB")->YMin(), -18);
    EXPECT_EQ(Get<LProgressBar>("pbLevelBackupOut1")->GetMax(), 10);
    for (const auto& g : graphs) {
        auto* w = Get<QWidget>(g.name);
        if (!w)
            continue;
        EXPECT_EQ(ControlTag(w), g.tag) << g.name;
        // A default-built QRect is null, which marks the rows that have no place to check.
        if (!g.geometry.isNull()) {
            EXPECT_EQ(w->geometry(), g.geometry) << g.name;
        }
    }
    EXPECT_EQ(Get<QWidget>("pbLevelOut3")->size(), QSize(14, 199));
    EXPECT_EQ(Get<QWidget>("ilrCompLedOut4")->size(), QSize(30, 12));
    EXPECT_EQ(Get<QWidget>("sHeadBase")->geometry(), QRect(0, 0, 1110, 40));
    EXPECT_EQ(Get<QWidget>("lbWorkingStatus")->geometry().topLeft(), QPoint(710, 16));
    EXPECT_EQ(Get<QWidget>("lbWorkingStatus")->width(), 312);
}

TEST_F(MainWindowTest, TimersAndFileDialogs)
{
    // The running flags are read just after the fixture has built the window, and this fixture
    // leaves tmStartConnect running.
    const struct {
        const char* name;
        int interval;
        bool running;
    } timers[] = {{"tmStartConnect", 300, true}, {"tmCheckLink", 1000, true},
                  // The start-up fill's keep-alive request waits in the pending slot.
                  {"tmLinkOutData", 1, true},
                  {"tmPolling", 1, false},       {"tmInLevelDet", 300, false}, {"tmUpload", 300, false},
                  {"tmDisconnect", 300, false},  {"tmComScan", 1, false},      {"tmLockPrompt", 100, false},
                  {"tmProcessShow", 100, false}, {"tmEqCurve", 1, false},      {"tmHpLpCurve", 1, false},
                  {"tmMouseEqCurve", 1, false},  {"tmLimitUp", 200, false},    {"tmLimitDown", 200, false},
                  {"tmLimitUpBackup", 200, false}, {"tmLimitDownBackup", 200, false}};
    // The main window's own timers; its secondary windows keep theirs.
    EXPECT_EQ(main->findChildren<QTimer*>(QRegularExpression("^tm"), Qt::FindDirectChildrenOnly).size(), 17);
    for (const auto& t : timers) {
        QTimer* timer = main->Timer(t.name);
        // A missing timer stops the test, since the next line would dereference it.
        ASSERT_NE(timer, nullptr) << t.name;
        EXPECT_EQ(timer->interval(), t.interval) << t.name;
        EXPECT_EQ(timer->isActive(), t.running) << t.name;
    }
    const struct {
        const char* name;
        FileDialog::Kind kind;
        const char* filter;
        // ask is the expected AskOverwrite setting: true for both Save dialogs, false for both
        // Open dialogs.
        bool ask;
    } dialogs[] = {{"odOpenPreset", FileDialog::Open, "*.prs|*.prs", false},
                   {"sdSavePreset", FileDialog::Save, "*.prs|*.prs", true},
                   {"odOpenUnit", FileDialog::Open, "*.unt|*.unt", false},
                   {"sdSaveUnit", FileDialog::Save, "*.unt|*.unt", true}};
    for (const auto& d : dialogs) {
        FileDialog* dialog = main->Dialog(d.name);
        ASSERT_NE(dialog, nullptr) << d.name;
        EXPECT_EQ(dialog->DialogKind(), d.kind) << d.name;
        EXPECT_EQ(dialog->Filter(), d.filter) << d.name;
        EXPECT_EQ(dialog->AskOverwrite(), d.ask) << d.name;
    }
    EXPECT_NE(main->FindComponent("HidCtl"), nullptr);
}

TEST_F(MainWindowTest, MenuTree)
{
    // Entries in order under each parent, with visibility and check marks.
    for (const MenuSpec& m : MainMenuItems()) {
        // Every table entry must exist as a QAction carrying its visibility, check mark, separator
        // flag and Tag, which is stored in the action's data.
        auto* action = main->Find<QAction>(m.name);
        ASSERT_NE(action, nullptr) << m.name.toStdString();
        EXPECT_EQ(action->isVisible(), m.visible) << m.name.toStdString();
        EXPECT_EQ(action->isChecked(), m.checked) << m.name.toStdString();
        EXPECT_EQ(action->isSeparator(), m.separator) << m.name.toStdString();
        EXPECT_EQ(action->data().toInt(), m.tag) << m.name.toStdString();
    }
    QStringList bar;
    // The top-level menu bar order is compared as a whole list, so an added, missing or moved
    // entry fails.
    for (QAction* a : main->menuBar()->actions())
        bar << a->objectName();
    EXPECT_EQ(bar, (QStringList{"File", "Link", "Action", "WorkingStatus", "Template", "LanguageSel", "Help", "About"}));
    QStringList file;
    for (QAction* a : Get<QAction>("File")->menu()->actions())
        file << a->objectName();
    EXPECT_EQ(file, (QStringList{"Open", "Save", "N1", "Upload", "Download", "N2", "FactoryDefault", "N3", "Exit"}));
    QStringList help;
    // Hidden Help entries are left out, so Rs232Code must be the only visible one.
    for (QAction* a : Get<QAction>("Help")->menu()->actions())
        if (a->isVisible())
            help << a->objectName();
    EXPECT_EQ(help, QStringList{"Rs232Code"});
    EXPECT_TRUE(Get<QAction>("Memorize")->isChecked());
    EXPECT_EQ(Get<QAction>("Effect5")->data().toInt(), 4);
    EXPECT_EQ(Get<QAction>("English")->data().toInt(), 2);
    EXPECT_FALSE(Get<QAction>("ChineseTraditional")->isVisible());
}

// The infrared page and the factory default are entries no user can reach;
// their neighbours are reachable.
TEST_F(MainWindowTest, NoUserCanReachTheInfraredPageOrTheFactoryDefault)
{
    QStringList reachable;
    // A std::function lets the lambda call itself for submenus. A hidden action is skipped
    // together with its submenu, so an entry under a hidden parent counts as unreachable.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (!a->isVisible())
                continue;
            reachable << a->objectName();
            if (a->menu())
                walk(a->menu()->actions());
        }
    };
    walk(main->menuBar()->actions());
    for (const char* hidden : {"FactoryDefault", "InfraredCode"})
        EXPECT_FALSE(reachable.contains(hidden)) << hidden;
    for (const char* shown : {"Open", "Download", "Rs232Code", "English"})
        EXPECT_TRUE(reachable.contains(shown)) << shown;
}

// Inside each parameter group, the page bar and the preset bar: every shown
// control lies within its parent and no two shown controls overlap (a
// cluster's background shape is meant to lie under it).
TEST_F(MainWindowTest, ClustersAreNotClippedOrOverlapping)
{
    // Collects a parent's visible, named direct children. Disabled ShapeButtons are left out
    // because they are the background shapes that clusters lie on.
    std::function<void(QWidget*)> check = [&](QWidget* parent) {
        std::vector<QWidget*> kids;
        for (QWidget* k : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (k->isHidden() || k->objectName().isEmpty())
                continue;
            auto* shape = qobject_cast<ShapeButton*>(k);
            if (shape && !shape->isEnabled())
                continue;
            kids.push_back(k);
        }
        // The parent's rect() starts at (0, 0), which is the coordinate space of its children's
        // geometry, so containment can be tested directly.
        const QRect bounds = parent->rect();
        // Each child is compared with every later child once, so n children give n(n−1)/2 pairs.
        for (size_t i = 0; i < kids.size(); ++i) {
            EXPECT_TRUE(bounds.contains(kids[i]->geometry()))
                << kids[i]->objectName().toStdString() << " clipped by " << parent->objectName().toStdString();
            for (size_t j = i + 1; j < kids.size(); ++j) {
                QWidget* a = kids[i];
                QWidget* b = kids[j];
                // Band buttons lie on their editor's rows.
                if (a->objectName().startsWith("peqPeq") && b->objectName().startsWith("rzbEq")) {
                    EXPECT_TRUE(a->geometry().contains(b->geometry())) << b->objectName().toStdString();
                    continue;
                }
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " overlaps " << b->objectName().toStdString();
            }
            // Only group boxes and panels are descended into; other controls' inner children are
            // not checked.
            if (qobject_cast<GroupBox*>(kids[i]) || qobject_cast<Panel*>(kids[i]))
                check(kids[i]);
        }
    };
    for (const char* s : {"InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4", "Out5", "Gain"}) {
        QWidget* group = Get<QWidget>(QString("rzgParam") + s);
        // The group is shown before the check so that it is laid out as when its page is showing.
        group->setVisible(true);
        check(group);
    }
    check(Get<QWidget>("rzgPreset"));
    check(Get<QWidget>("rzgFunction"));
    // The echo and reverb editors share one place and are shown one at a time.
    Get<QWidget>("rzgEqOut5")->setVisible(false);
    Get<QWidget>("rzgEqOut6")->setVisible(true);
    check(Get<QWidget>("rzgParamOut5"));
    // Parameter groups sit below the graph area and above the preset bar.
    for (const char* s : {"InA", "Gain"}) {
        QWidget* group = Get<QWidget>(QString("rzgParam") + s);
        // The graph rectangles above reach y 253 (22 + 231), so a group starting at 260 or lower
        // down stays clear of them.
        EXPECT_GE(group->y(), 260);
        EXPECT_LE(group->geometry().bottom(), Get<QWidget>("rzgPreset")->y());
    }
}
