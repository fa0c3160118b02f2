#include "dialogs/HelpPage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr int kContentTop = 16;
constexpr int kContentBottom = 24;
// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;
}  // namespace

HelpPage::HelpPage(const HelpPageSpec& constants, QWidget* owner)
    : ShellWindow(QString::fromLatin1(constants.name), owner), constants_(constants)
{
    setWindowTitle(QString::fromUtf8(constants.formCaption));
    SetCaptionKey(constants.captionKey);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("sbPage"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    // The window takes the keys and the wheel and scrolls by its own steps.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->viewport()->installEventFilter(this);
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("pgContent"));
    page_->setAutoFillBackground(true);
    QPalette pal = page_->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    page_->setPalette(pal);
    scroll_->setWidget(page_);

    content_ = new QLabel(page_);
    if (constants.content) {
        // The document itself is laid out at the first showing: every page
        // is created at start, most are never opened.
        content_->setObjectName(QStringLiteral("RTFLabel"));
        content_->setTextFormat(Qt::RichText);
        content_->setWordWrap(true);
        content_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        content_->setFixedSize(constants.contentWidth, 0);
    } else {
        content_->setObjectName(QStringLiteral("AdvOfficeImage"));
        QFont title = content_->font();
        title.setBold(true);
        title.setPixelSize(20);
        content_->setFont(title);
        content_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        content_->setFixedSize(constants.contentWidth, 48);
    }
    content_->move(constants.margin, kContentTop);
    // The page's keys act wherever the focus is inside it (a click into the
    // text gives the text the focus): otherwise the scroll area would take
    // the arrows and pages with steps of its own.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    resize(constants.createSize);
    FormResize();
}

QWidget* HelpPage::Content() const { return content_; }

void HelpPage::FormShow()
{
    if (!constants_.content) {
        content_->setText(Text(QString::fromLatin1(constants_.captionKey)));
    } else if (content_->text().isEmpty()) {
        content_->setText(constants_.content());
        content_->setFixedSize(constants_.contentWidth, content_->heightForWidth(constants_.contentWidth));
        FormResize();
    }
    QRect around;
    if (constants_.centredOnMain && parentWidget())
        around = parentWidget()->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        around = screen->availableGeometry();
    if (around.isValid()) {
        QRect frame = frameGeometry();
        frame.moveCenter(around.center());
        move(frame.topLeft());
    }
}

void HelpPage::FormResize()
{
    const int w = frameGeometry().width();
    const HelpPageSpec& c = constants_;
    const int left = w >= c.centringWidth ? (w - c.centringWidth) / 2 + c.margin : c.margin;
    content_->move(left, content_->y());
    scroll_->setGeometry(rect());
    // The page reaches past the content by the margin on the right; in a wider
    // window it fills the view.
    const QSize view = scroll_->maximumViewportSize();
    const int height = content_->y() + content_->height() + kContentBottom;
    const int barWidth = height > view.height() ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
    page_->resize(std::max(view.width() - barWidth, left + content_->width() + c.margin),
                  std::max(view.height(), height));
}

void HelpPage::resizeEvent(QResizeEvent* event)
{
    ShellWindow::resizeEvent(event);
    FormResize();
}

void HelpPage::scrollBy(int dx, int dy)
{
    if (dx)
        scroll_->horizontalScrollBar()->setValue(scroll_->horizontalScrollBar()->value() + dx);
    if (dy)
        scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->value() + dy);
}

bool HelpPage::FormKeyDown(int key)
{
    const int page = frameGeometry().height();
    switch (key) {
    case Qt::Key_PageUp: scrollBy(0, -page); return true;
    case Qt::Key_PageDown: scrollBy(0, page); return true;
    case Qt::Key_Up: scrollBy(0, -kLineStep); return true;
    case Qt::Key_Down: scrollBy(0, kLineStep); return true;
    case Qt::Key_Left: scrollBy(-kLineStep, 0); return true;
    case Qt::Key_Right: scrollBy(kLineStep, 0); return true;
    default: return false;
    }
}

void HelpPage::keyPressEvent(QKeyEvent* event)
{
    if (FormKeyDown(event->key()))
        return;
    // Home and End move nothing; Esc still closes the page.
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)
        return;
    ShellWindow::keyPressEvent(event);
}

void HelpPage::FormMouseWheelUp() { scrollBy(0, -kLineStep); }

void HelpPage::FormMouseWheelDown() { scrollBy(0, kLineStep); }

bool HelpPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isAncestorOf(static_cast<QWidget*>(watched))) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (FormKeyDown(key) || key == Qt::Key_Home || key == Qt::Key_End)
            return true;
    }
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        // A line per notch; fine-grained wheels gather their steps to a notch.
        wheelRest_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
        for (; wheelRest_ >= kWheelNotch; wheelRest_ -= kWheelNotch)
            FormMouseWheelUp();
        for (; wheelRest_ <= -kWheelNotch; wheelRest_ += kWheelNotch)
            FormMouseWheelDown();
        return true;
    }
    return ShellWindow::eventFilter(watched, event);
}

void HelpPage::FormClose()
{
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    resize(constants_.closeSize);
}

void HelpPage::done(int result)
{
    FormClose();
    ShellWindow::done(result);
}
