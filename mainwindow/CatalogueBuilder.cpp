/*
 * Turns catalogue rows into Qt widgets and menu actions, and registers each one in a NameIndex so
 * that later rows and other code can find it. BuildControls walks the control rows in order. It
 * looks up each row's parent by name, and a scroll box's children go into its content widget.
 * Create then builds and styles the widget for the row's kind, after which it is named, placed and
 * registered. Scroll boxes are fitted only once every row exists. BuildMenu makes a two-level menu
 * in which parentless rows form the bar and the other rows join their parent's menu. Because
 * parents are looked up when a row is reached, a parent row must come before its children.
 */
#include "mainwindow/CatalogueBuilder.h"

#include "graphs/LMyFFTDraw.h"
#include "graphs/LProgressBar.h"
#include "graphs/MyPEQGain.h"
#include "platform/Controls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Builds one widget and applies only the fields its kind uses. The row's min, max and position
// serve as range and value for track bars and up-downs, as the x range for curve displays, as the
// maximum for level meters, as the current index for combo boxes and as the channel number for
// band editors. A kind the switch does not handle gives a plain QWidget, so the caller always has
// a widget to name and place.
QWidget* Create(const ControlSpec& s, QWidget* parent)
{
    // Only track bars and up-downs read this flag.
    const bool horizontal = s.flags & kHorizontal;
    switch (s.kind) {
    case ControlKind::TrackBar: {
        auto* w = new TrackBar(parent);
        w->setOrientation(horizontal ? Qt::Horizontal : Qt::Vertical);
        w->setRange(s.min, s.max);
        w->setValue(s.position);
        // A page step of zero or less keeps the track bar's own default.
        if (s.pageStep > 0)
            w->setPageStep(s.pageStep);
        w->SetTag(s.tag);
        return w;
    }
    case ControlKind::ValueBox: {
        auto* w = new ValueBox(parent);
        w->setText(s.text);
        w->setReadOnly(s.flags & kReadOnly);
        w->SetTag(s.tag);
        return w;
    }
    case ControlKind::EditBox: {
        auto* w = new EditBox(parent);
        w->setText(s.text);
        w->SetTag(s.tag);
        return w;
    }
    case ControlKind::BitmapButton:
    case ControlKind::ShapeButton:
    case ControlKind::LightButton: {
        // The three button kinds share one setup path through a BitmapButton pointer, which both
        // ShapeButton and LightButton are assigned to.
        BitmapButton* w = s.kind == ControlKind::ShapeButton   ? new ShapeButton(parent)
                          : s.kind == ControlKind::LightButton ? new LightButton(parent)
                                                               : new BitmapButton(parent);
        w->SetTag(s.tag);
        w->SetGroupIndex(s.group);
        w->SetAllowAllUp(s.flags & kAllowAllUp);
        w->setText(s.text);
        if (s.flags & kBoldCaption) {
            QFont f = w->font();
            f.setBold(true);
            f.setPixelSize(16);
            w->setFont(f);
            // The bold caption's colour follows the starting state: green when the row is flagged
            // down, white otherwise.
            w->SetCaptionColor(s.flags & kDown ? QColor(0, 255, 0) : QColor(255, 255, 255));
        }
        w->SetDown(s.flags & kDown);
        if (s.flags & kDisabled)
            w->setEnabled(false);
        return w;
    }
    case ControlKind::RectLight: {
        auto* w = new RectLight(parent);
        w->SetTag(s.tag);
        w->SetColors(QColor(255, 255, 0), QColor(128, 128, 0));
        return w;
    }
    case ControlKind::UpDown: {
        auto* w = new UpDown(parent);
        w->SetRange(s.min, s.max);
        w->SetPosition(s.position);
        w->SetOrientation(horizontal ? Qt::Horizontal : Qt::Vertical);
        w->SetTag(s.tag);
        return w;
    }
    case ControlKind::ComboBox: {
        auto* w = new ComboBox(parent);
        QFont f = w->font();
        f.setPixelSize(10);
        w->setFont(f);
        w->addItems(s.items);
        w->setCurrentIndex(s.position);
        w->SetTag(s.tag);
        return w;
    }
    case ControlKind::Label: {
        auto* w = new Label(parent);
        w->setText(s.text);
        w->SetFontColor(Qt::white);
        w->SetTag(s.tag);
        return w;
    }
    case ControlKind::GroupBox: {
        auto* w = new GroupBox(parent);
        w->SetTag(s.tag);
        w->SetOpaque(s.flags & kOpaque);
        return w;
    }
    case ControlKind::Panel: {
        auto* w = new Panel(parent);
        w->SetTag(s.tag);
        return w;
    }
    case ControlKind::ScrollBox: {
        auto* w = new ScrollBox(parent);
        w->SetTag(s.tag);
        return w;
    }
    case ControlKind::Shape: {
        auto* w = new Shape(parent);
        w->SetBrushColor(ColorFromBgr(0x5B493E));
        return w;
    }
    case ControlKind::Image:
        return new ImageBox(parent);
    case ControlKind::CurveDisplay: {
        auto* w = new LMyFFTDraw(parent);
        w->SetColor(0x000000);
        w->SetAxisColor(0x008C00);
        w->SetGridColor(0x004800);
        w->SetNumVertGrid(10);
        w->SetNumHorzGrid(11);
        w->SetYAutoScale(false);
        w->SetXAutoScale(false);
        // The y axis is fixed at -18..18, while the x axis comes from the row's min and max.
        w->SetYMin(-18);
        w->SetYMax(18);
        w->SetXMin(s.min);
        w->SetXMax(s.max);
        // Only displays whose name begins with fftGain get the wider x labels.
        if (s.name.startsWith(QLatin1String("fftGain")))
            w->SetXLabelDigits(10);
        w->SetShowXTitle(false);
        w->SetShowYTitle(false);
        w->SetShowPlotTitle(false);
        w->SetFFTNuimber(n4096);
        w->SetSampleRate(n96000);
        w->Tag = s.tag;
        // The display paints every pixel of itself, so a redraw while a band
        // is dragged leaves what lies under it alone.
        w->setAttribute(Qt::WA_OpaquePaintEvent);
        return w;
    }
    case ControlKind::LevelMeter: {
        auto* w = new LProgressBar(parent);
        w->SetMax(s.max);
        w->SetThirdNum(7);
        return w;
    }
    case ControlKind::BandEditor: {
        auto* w = new TMyPEQGain(parent);
        // The row count before the colours, whose setters lay the rows out.
        w->SetUpdownVisable(false);
        w->SetChannelNumber(s.position);
        w->SetLabelColor(0x000000);
        w->SetEditBackColor(0xFFFFFF);
        w->SetBypassBackColor(0xC0C0C0);
        w->Tag = s.tag;
        return w;
    }
    }
    // Fallback for a kind the switch does not handle.
    return new QWidget(parent);
}

}  // namespace

// Curve displays and band editors keep their tag in a public Tag field, not where TagOf reads it,
// so they are tested first.
int ControlTag(const QObject* object)
{
    if (auto* d = qobject_cast<const FFTDrawBase*>(object))
        return d->Tag;
    if (auto* e = qobject_cast<const PeqEditorBase*>(object))
        return e->Tag;
    return TagOf(object);
}

void BuildControls(QWidget* canvas, const std::vector<ControlSpec>& rows, NameIndex& index)
{
    // These are fitted only after the loop, because a box's children arrive in later rows and
    // fitting earlier would miss them.
    std::vector<ScrollBox*> scrollBoxes;
    for (const ControlSpec& s : rows) {
        QWidget* parent = canvas;
        if (!s.parent.isEmpty()) {
            parent = index.Get<QWidget>(s.parent);
            if (!parent)
                continue;  // a row whose parent is missing is a table fault; the catalogue test reports it
            // Children of a scroll box are placed in its content widget so that they scroll with
            // it.
            if (auto* box = qobject_cast<ScrollBox*>(parent))
                parent = box->Content();
        }
        QWidget* w = Create(s, parent);
        w->setObjectName(s.name);
        // The geometry is relative to the parent chosen above, which is the canvas, a named widget
        // or a scroll box's content.
        w->setGeometry(s.geometry);
        if (s.flags & kHidden)
            w->setVisible(false);
        // The widget is registered only once it carries its name, since later rows find their
        // parent by that name.
        index.Add(w);
        if (auto* box = qobject_cast<ScrollBox*>(w))
            scrollBoxes.push_back(box);
    }
    for (ScrollBox* box : scrollBoxes)
        box->FitContent();
}

void BuildMenu(QMenuBar* bar, const std::vector<MenuSpec>& rows, NameIndex& index)
{
    // Maps a bar entry's name to its QMenu. Only parentless entries that have children get one, so
    // menus go no deeper than two levels.
    QHash<QString, QMenu*> menus;
    for (const MenuSpec& m : rows) {
        if (m.parent.isEmpty()) {
            // Entries with no parent form the bar; those without children
            // (About) are plain actions on it.
            const bool hasChildren = std::any_of(rows.begin(), rows.end(),
                                                 [&](const MenuSpec& c) { return c.parent == m.name; });
            QAction* action = nullptr;
            if (hasChildren) {
                QMenu* menu = bar->addMenu(m.caption);
                // The QMenu gets the name prefixed with "menu" so that its action can keep the
                // plain entry name. For example, entry File gives menu "menuFile" and action
                // "File".
                menu->setObjectName(QStringLiteral("menu") + m.name);
                menus.insert(m.name, menu);
                action = menu->menuAction();
            } else {
                action = bar->addAction(m.caption);
            }
            action->setObjectName(m.name);
            // The row's tag travels as the action's data.
            action->setData(m.tag);
            action->setVisible(m.visible);
            index.Add(action);
            continue;
        }
        QMenu* menu = menus.value(m.parent, nullptr);
        // A row whose parent has no menu here is dropped. This happens when the parent is missing,
        // comes later, or is itself a child.
        if (!menu)
            continue;
        QAction* action = m.separator ? menu->addSeparator() : menu->addAction(m.caption);
        action->setObjectName(m.name);
        action->setData(m.tag);
        action->setVisible(m.visible);
        // Items of the WorkingStatus and LanguageSel menus are made checkable even when unchecked,
        // so that a check mark can later move between them. Separators and WorkingStatusHelp are
        // left out.
        if (m.checked || m.parent == QLatin1String("WorkingStatus") || m.parent == QLatin1String("LanguageSel")) {
            if (!m.separator && m.name != QLatin1String("WorkingStatusHelp")) {
                action->setCheckable(true);
                action->setChecked(m.checked);
            }
        }
        index.Add(action);
    }
}
