/*
 * Builds a dialog's child widgets from a table of DialogRow entries, sets their captions from the
 * dialog host's language texts, and runs the dialog modally. BuildControls creates and places each
 * row's widget under a named parent and keeps the rows; ApplyTexts and BindFamily later walk those
 * kept rows, so they only see controls built before them. Each non-spontaneous show applies the
 * texts and then calls FormShow. ShowModal goes through one modal runner shared by every window
 * when one is set, and otherwise through exec. Commands reach the unit through the main services,
 * and are dropped when there are none.
 */
#include "dialogs/ShellWindow.h"

#include "dialogs/DialogHost.h"
#include "dialogs/FInformation.h"
#include "link/MainServices.h"
#include "platform/Controls.h"
#include "platform/Finder.h"
#include "platform/XYPlot.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {
// One function-local static shared by every ShellWindow; it stays empty until SetModalRunner, and
// while it is empty ShowModal falls back to exec.
ShellWindow::ModalRunner& Runner()
{
    static ShellWindow::ModalRunner runner;
    return runner;
}

// Makes the project's own widgets for the parameter-panel kinds. It returns nullptr for any other
// kind, which sends MakeControl on to its plain Qt widgets.
QWidget* MakeParameterControl(const DialogRow& row, QWidget* parent, const QString& caption)
{
    switch (row.kind) {
    case DialogControl::Background:
        return new ImageBox(parent);
    case DialogControl::Cluster: {
        auto* g = new GroupBox(parent);
        // The plate behind the group's controls; a disabled shape button only
        // draws its frame.
        auto* plate = new ShapeButton(g);
        plate->setEnabled(false);
        plate->setGeometry(0, 0, row.w, row.h);
        return g;
    }
    case DialogControl::Caption: {
        auto* l = new Label(parent);
        l->setText(caption);
        l->setAlignment(Qt::AlignCenter);
        l->SetFontColor(QColor(230, 230, 230));
        return l;
    }
    case DialogControl::TrackBar: {
        auto* t = new TrackBar(parent);
        t->setRange(row.min, row.max);
        t->setPageStep(row.page);
        t->setSingleStep(1);
        t->setValue(row.position);
        t->SetTag(row.tag);
        return t;
    }
    case DialogControl::ValueBox: {
        auto* v = new ValueBox(parent);
        v->setReadOnly(true);
        v->setFocusPolicy(Qt::NoFocus);
        v->setText(caption);
        v->SetTag(row.tag);
        return v;
    }
    case DialogControl::BitmapButton: {
        auto* b = new BitmapButton(parent);
        b->setText(caption);
        b->SetTag(row.tag);
        b->SetGroupIndex(row.group);
        b->SetAllowAllUp(row.flags & kRowAllowAllUp);
        b->SetDown(row.flags & kRowDown);
        return b;
    }
    case DialogControl::DropList: {
        auto* c = new ComboBox(parent);
        c->setEditable(false);
        // The items come as one string split on '|', so "Off|On" gives two entries with indexes 0
        // and 1 for row.position.
        if (row.items)
            c->addItems(QString::fromUtf8(row.items).split(QLatin1Char('|')));
        c->setCurrentIndex(row.position);
        c->SetTag(row.tag);
        return c;
    }
    case DialogControl::Light: {
        auto* l = new RectLight(parent);
        l->SetColors(QColor(255, 255, 0), QColor(128, 128, 0));
        l->SetTag(row.tag);
        return l;
    }
    case DialogControl::XYPlot: {
        auto* p = new XYPlot(parent);
        p->SetTag(row.tag);
        return p;
    }
    case DialogControl::InfoButton: {
        auto* b = new QToolButton(parent);
        // The icon fits inside the row with 3 pixels spare on each side: a 24 by 20 row gives 14,
        // and any row under 14 pixels on its short side gives the floor of 8.
        const int side = std::max(8, std::min(row.w, row.h) - 6);
        b->setIconSize(QSize(side, side));
        b->setIcon(parent->style()->standardIcon(QStyle::SP_MessageBoxInformation));
        b->setAutoRaise(true);
        return b;
    }
    default:
        return nullptr;
    }
}

// Never returns null. A kind it does not know still gets a plain QWidget, so BuildControls can
// always name and place the result. The kRowDisabled flag is applied only to widgets from
// MakeParameterControl.
QWidget* MakeControl(const DialogRow& row, QWidget* parent, const QString& caption)
{
    if (QWidget* w = MakeParameterControl(row, parent, caption)) {
        if (row.flags & kRowDisabled)
            w->setEnabled(false);
        return w;
    }
    switch (row.kind) {
    case DialogControl::Label: {
        auto* l = new QLabel(caption, parent);
        l->setWordWrap(true);
        return l;
    }
    case DialogControl::Edit:
        return new QLineEdit(caption, parent);
    case DialogControl::Button: {
        auto* b = new QPushButton(caption, parent);
        b->setAutoDefault(false);
        return b;
    }
    case DialogControl::Group: {
        auto* g = new QGroupBox(caption, parent);
        // The message group's own light grey (216, 216, 216).
        g->setAutoFillBackground(true);
        QPalette p = g->palette();
        p.setColor(QPalette::Window, QColor(216, 216, 216));
        g->setPalette(p);
        return g;
    }
    case DialogControl::Progress: {
        auto* p = new QProgressBar(parent);
        p->setValue(0);
        p->setTextVisible(false);
        return p;
    }
    case DialogControl::Status: {
        auto* s = new QLabel(caption, parent);
        s->setFrameShape(QFrame::StyledPanel);
        s->setFrameShadow(QFrame::Sunken);
        return s;
    }
    case DialogControl::List:
        return new QListWidget(parent);
    case DialogControl::Memo: {
        auto* m = new QPlainTextEdit(caption, parent);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return m;
    }
    case DialogControl::Icon: {
        auto* i = new QLabel(parent);
        const int side = 32;
        i->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(side, side));
        return i;
    }
    default:
        break;
    }
    return new QWidget(parent);
}

// Labels, buttons, group boxes and line edits take the text. Any other widget, such as a combo box
// or progress bar, keeps what it has.
void SetCaption(QWidget* w, const QString& text)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
}
}  // namespace

ShellWindow::ShellWindow(const QString& name, QWidget* owner) : QDialog(owner)
{
    setObjectName(name);
    resize(360, 200);
}

ShellWindow::~ShellWindow() = default;

// The window owns the timer, which has no Qt parent. The returned pointer stays valid for the
// window's lifetime. Names may repeat, but Timer finds only the first match.
QTimer* ShellWindow::AddTimer(const char* name, int ms)
{
    auto timer = std::make_unique<QTimer>();
    timer->setObjectName(QString::fromLatin1(name));
    timer->setSingleShot(true);
    timer->setInterval(ms);
    timers_.push_back(std::move(timer));
    return timers_.back().get();
}

QTimer* ShellWindow::Timer(const QString& name) const
{
    // Names are compared without regard to case, so a timer added as "tmPoll" is found as
    // "TMPOLL".
    for (const auto& t : timers_)
        if (t->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return t.get();
    return nullptr;
}

bool ShellWindow::AnyTimerActive() const
{
    for (const auto& t : timers_)
        if (t->isActive())
            return true;
    return false;
}

void ShellWindow::SetModalRunner(ModalRunner runner)
{
    Runner() = std::move(runner);
}

// Returns Rejected without running when the window is already up. A result other than Rejected
// comes only from a run that this call starts.
int ShellWindow::ShowModal()
{
    if (isVisible())
        return QDialog::Rejected;
    // modalRunning_ and shownAgain_ let a window that was closed inside its own still-running run
    // be shown again without starting a nested run.
    if (modalRunning_) {
        // Closed, but its run has not returned: a window opened modally
        // inside that run still holds it. Up again now; the run keeps it
        // modal once control is back in it.
        shownAgain_ = true;
        show();
        return QDialog::Rejected;
    }
    modalRunning_ = true;
    int result = QDialog::Rejected;
    if (Runner()) {
        setResult(QDialog::Rejected);
        show();
        // A copy: the runner may replace itself while it runs.
        const ModalRunner runner = Runner();
        // Whatever the runner returns is the result. Hiding afterwards leaves the window closed,
        // even when the runner returned without closing it.
        result = runner(this);
        if (isVisible())
            hide();
    } else {
        // exec() refuses to run again inside itself, so a window shown again
        // meanwhile gets its next run here.
        do {
            shownAgain_ = false;
            result = exec();
        } while (shownAgain_ && isVisible());
    }
    shownAgain_ = false;
    modalRunning_ = false;
    return result;
}

QWidget* ShellWindow::Control(const QString& name) const
{
    return FindControl<QWidget>(this, name);
}

QString ShellWindow::Text(const QString& key)
{
    DialogHost* host = GetDialogHost();
    return host ? host->GetLanguageText(key) : QString();
}

QString ShellWindow::TextOr(const QString& key, const QString& fallback)
{
    const QString text = Text(key);
    return text.isEmpty() ? fallback : text;
}

// fmInformation counts as busy when it is visible or its modal run has not returned. In that case
// a local TfmInformation shows the message and is destroyed once its own ShowModal returns.
void ShellWindow::Inform(const QString& message)
{
    // The shared window when it is free; a window of its own when the shared
    // one is already up, so a message is never lost.
    if (fmInformation && !fmInformation->isVisible() && !fmInformation->IsModalRunning()) {
        fmInformation->SetMessage(message);
        fmInformation->ShowModal();
        return;
    }
    TfmInformation own;
    own.SetMessage(message);
    own.ShowModal();
}

void ShellWindow::BuildControls(const std::vector<DialogRow>& rows)
{
    for (const DialogRow& row : rows) {
        // The parent is found by name among the controls built so far, so a parent row must come
        // before its children in the table. A name with no match puts the control on the window
        // itself.
        QWidget* parent = row.parent ? Control(QString::fromLatin1(row.parent)) : nullptr;
        if (!parent)
            parent = this;
        QWidget* w = MakeControl(row, parent, row.caption ? QString::fromUtf8(row.caption) : QString());
        w->setObjectName(QString::fromLatin1(row.name));
        w->setGeometry(row.x, row.y, row.w, row.h);
        // Rows are appended, so calling this again adds to the rows that ApplyTexts and BindFamily
        // walk.
        rows_.push_back(row);
    }
}

void ShellWindow::SetClientSize(int w, int h)
{
    setFixedSize(w, h);
}

void ShellWindow::ApplyTexts()
{
    // With no dialog host, the title and every caption keep their text from the table.
    if (!GetDialogHost())
        return;
    if (captionKey_)
        setWindowTitle(Text(QString::fromLatin1(captionKey_)));
    for (const DialogRow& row : rows_) {
        // Rows without a key keep the caption given in the table.
        if (!row.key)
            continue;
        if (QWidget* w = Control(QString::fromLatin1(row.name)))
            SetCaption(w, Text(QString::fromLatin1(row.key)));
    }
}

DialogHost* ShellWindow::Host()
{
    return GetDialogHost();
}

// Binds every built control whose name starts with the prefix, ignoring case. Sliders call the
// handler on valueChanged, combo boxes on activated, and buttons on clicked; other widgets stay
// unbound. Each call adds another connection, so binding a family twice runs its handler twice.
void ShellWindow::BindFamily(const char* prefix, const std::function<void(QObject*)>& handler)
{
    const QString p = QString::fromLatin1(prefix);
    for (const DialogRow& row : rows_) {
        const QString name = QString::fromLatin1(row.name);
        if (!name.startsWith(p, Qt::CaseInsensitive))
            continue;
        QWidget* w = Control(name);
        if (auto* bar = qobject_cast<QSlider*>(w))
            connect(bar, &QSlider::valueChanged, this, [handler, bar] { handler(bar); });
        else if (auto* list = qobject_cast<QComboBox*>(w))
            connect(list, &QComboBox::activated, this, [handler, list] { handler(list); });
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            connect(button, &QAbstractButton::clicked, this, [handler, button] { handler(button); });
    }
}

void ShellWindow::Send(const LCmd& cmd, std::uint8_t append, SendPath path)
{
    MainServices* main = GetMainServices();
    if (!main)
        return;
    // Both paths pass 1 as the last argument. SendPath::Now goes to SendNow and every other path
    // goes to SendCommand.
    if (path == SendPath::Now)
        main->SendNow(cmd, append, 1);
    else
        main->SendCommand(cmd, append, 1);
}

std::uint8_t ShellWindow::UnitAddress()
{
    MainServices* main = GetMainServices();
    // Gives 0 when there are no main services, and otherwise the unit address narrowed to one
    // byte.
    return main ? static_cast<std::uint8_t>(main->GetUnitAddress()) : 0;
}

void ShellWindow::showEvent(QShowEvent* event)
{
    // Spontaneous shows, which come from the window system (as when a minimised window is
    // restored), neither reapply the texts nor call FormShow again.
    if (!event->spontaneous()) {
        ApplyTexts();
        FormShow();
    }
    QDialog::showEvent(event);
}
