#include "platform/Controls.h"

#include "graphs/BgrColor.h"
#include "graphs/RowBands.h"
#include "platform/KeyRepeats.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QPixmapCache>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyleOptionSlider>

#include <unordered_map>

QColor ColorFromBgr(std::uint32_t bgr) { return QColorFromBgr(bgr); }

int TagOf(const QObject* object)
{
    auto* tagged = dynamic_cast<const Tagged*>(object);
    return tagged ? tagged->Tag() : 0;
}

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Vertical, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TrackBar::paintEvent(QPaintEvent* event)
{
    // The style's drawing of the bar, in bands of rows.
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != NoTicks)
        opt.subControls |= QStyle::SC_SliderTickmarks;
    QPainter p(this);
    PaintInRowBands(p, event->region(), devicePixelRatioF(), [&] {
        p.save();
        style()->drawComplexControl(QStyle::CC_Slider, &opt, &p, this);
        p.restore();
    });
}

ValueBox::ValueBox(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(140, 140, 140));
    setPalette(pal);
}

void ValueBox::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QColor(90, 90, 90));
        p.setBrush(!isEnabled() ? QColor(196, 196, 196) : isReadOnly() ? QColor(236, 236, 236) : Qt::white);
        p.drawRoundedRect(r, 6, 6);
    }
    QLineEdit::paintEvent(event);
}

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {}

namespace {
// The time of every key's last release, anywhere in the application. A
// press that pairs with its key's last release (KeyRepeats::Pairs) is the
// other half of a repeat, whatever its flag says.
class KeyReleaseTimes : public QObject {
public:
    static KeyReleaseTimes* Watching()
    {
        static QPointer<KeyReleaseTimes> times;
        if (!times && qApp) {
            times = new KeyReleaseTimes(qApp);
            qApp->installEventFilter(times);
        }
        return times;
    }
    bool IsRepeat(const QKeyEvent* key) const
    {
        if (key->isAutoRepeat())
            return true;
        if (key->type() != QEvent::KeyPress)
            return false;
        const auto at = released_.find(key->key());
        return at != released_.end() && KeyRepeats::Pairs(at->second, key->timestamp());
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            released_[key->key()] = key->timestamp();
        }
        return false;
    }

private:
    using QObject::QObject;
    std::unordered_map<int, quint64> released_;
};
}  // namespace

BitmapButton::BitmapButton(QWidget* parent) : QAbstractButton(parent)
{
    KeyReleaseTimes::Watching();
    setFocusPolicy(Qt::TabFocus);
    // Connected first so the group rule has been applied before any handler
    // connected later runs.
    connect(this, &QAbstractButton::clicked, this, &BitmapButton::applyClick);
}

void BitmapButton::SetDown(bool down)
{
    if (down && GroupIndex() != 0 && parentWidget()) {
        const auto siblings = parentWidget()->findChildren<BitmapButton*>(Qt::FindDirectChildrenOnly);
        for (BitmapButton* other : siblings) {
            if (other != this && other->GroupIndex() == GroupIndex() && other->down_) {
                other->down_ = false;
                other->update();
            }
        }
    }
    if (down_ != down) {
        down_ = down;
        update();
    }
}

void BitmapButton::RaiseClick()
{
    keepState_ = true;
    emit clicked(false);
    keepState_ = false;
}

void BitmapButton::applyClick()
{
    if (keepState_)
        return;
    if (GroupIndex() == 0 && !allowAllUp_)
        return;                 // push button
    if (down_) {
        if (allowAllUp_)
            SetDown(false);
    } else {
        SetDown(true);
    }
}

void BitmapButton::SetCaptionColor(const QColor& color)
{
    captionColor_ = color;
    update();
}

bool BitmapButton::pressedLook() const
{
    return down_ || QAbstractButton::isDown();
}

void BitmapButton::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    mousePressed_ = QAbstractButton::isDown();
}

void BitmapButton::mouseReleaseEvent(QMouseEvent* event)
{
    mousePressed_ = false;
    QAbstractButton::mouseReleaseEvent(event);
}

void BitmapButton::keyPressEvent(QKeyEvent* event)
{
    const KeyReleaseTimes* times = KeyReleaseTimes::Watching();
    if (!times || !times->IsRepeat(event)) {
        keysPressedHere_.insert(event->key());
        QAbstractButton::keyPressEvent(event);
        return;
    }
    // A key held down since its press on another control (the focus moved
    // here meanwhile, as a limiter step moves it to the link button) never
    // acts here, nor on the controls round it.
    if (!keysPressedHere_.contains(event->key())) {
        event->accept();
        return;
    }
    if (event->isAutoRepeat()) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    QKeyEvent repeat(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                     event->nativeVirtualKey(), event->nativeModifiers(), event->text(), true, event->count());
    QAbstractButton::keyPressEvent(&repeat);
    event->setAccepted(repeat.isAccepted());
}

void BitmapButton::keyReleaseEvent(QKeyEvent* event)
{
    // The release of a key whose press went elsewhere clicks nothing.
    if (!keysPressedHere_.contains(event->key())) {
        event->accept();
        return;
    }
    if (!event->isAutoRepeat())
        keysPressedHere_.erase(event->key());
    const QScopedValueRollback byKey(clickedByKey_, true);
    QAbstractButton::keyReleaseEvent(event);
}

void BitmapButton::focusOutEvent(QFocusEvent* event)
{
    // A key held when the focus leaves comes up elsewhere.
    keysPressedHere_.clear();
    // The program moving the focus while the mouse holds the button (a step
    // that leaves a box being edited) ends no press: the pointer keeps its
    // grab, and the release clicks as it would have.
    if (mousePressed_ && QAbstractButton::isDown() && event->reason() == Qt::OtherFocusReason) {
        QWidget::focusOutEvent(event);
        return;
    }
    mousePressed_ = false;
    QAbstractButton::focusOutEvent(event);
}

void BitmapButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintFace(p, pressedLook());
    if (hasFocus())
        paintFocusFrame(p);
}

void BitmapButton::paintFocusFrame(QPainter& p)
{
    // A dotted white ring inside the rim: apart from the slate, the amber
    // and the green faces and from their rims alike.
    QPen pen(Qt::white, 1.0, Qt::DotLine);
    pen.setCosmetic(false);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::max<qreal>(0, faceRadius(face) - 2);
    p.drawRoundedRect(face.adjusted(2, 2, -2, -2), radius, radius);
}

void BitmapButton::paintFace(QPainter& p, bool sunken)
{
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    QColor edge(20, 20, 20);
    if (sunken) {
        // A pressed button (a mute, a chosen input) is lit amber with a
        // bright rim: apart from the raised slate at a glance, and dark
        // enough for its white or lime caption.
        g.setColorAt(0, QColor(120, 70, 5));
        g.setColorAt(1, QColor(190, 120, 20));
        edge = QColor(255, 200, 80);
    } else {
        g.setColorAt(0, QColor(100, 120, 140));
        g.setColorAt(1, QColor(50, 65, 80));
    }
    p.setPen(QPen(edge, sunken ? 1.5 : 1.0));
    p.setBrush(g);
    p.drawRoundedRect(r, faceRadius(r), faceRadius(r));
    p.setPen(isEnabled() ? captionColor_ : QColor(150, 150, 150));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

ShapeButton::ShapeButton(QWidget* parent) : BitmapButton(parent) {}

void ShapeButton::paintEvent(QPaintEvent* event)
{
    if (isEnabled()) {
        BitmapButton::paintEvent(event);
        return;
    }
    // A cluster's background looks the same at every paint, and the controls
    // on it paint again at every change: the background is drawn once per
    // size, scale and caption and copied from there.
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("qe-plate:%1x%2@%3:%4:%5")
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(text(), font().key());
    QPixmap plate;
    if (!QPixmapCache::find(key, &plate)) {
        plate = QPixmap((QSizeF(size()) * ratio).toSize());
        plate.setDevicePixelRatio(ratio);
        plate.fill(Qt::transparent);
        QPainter pp(&plate);
        pp.setFont(font());
        pp.setRenderHint(QPainter::Antialiasing);
        paintFace(pp, false);
        pp.end();
        QPixmapCache::insert(key, plate);
    }
    QPainter p(this);
    PaintInRowBands(p, event->region(), ratio, [&] { p.drawPixmap(0, 0, plate); });
}

qreal ShapeButton::faceRadius(const QRectF& face) const { return face.height() / 2.5; }

void ShapeButton::paintFace(QPainter& p, bool sunken)
{
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!isEnabled()) {
        // Background of a cluster, or a caption plate; a caption stands at
        // the top.
        p.setPen(QColor(70, 80, 95));
        p.setBrush(QColor(46, 52, 62));
        p.drawRoundedRect(r, qMin<qreal>(8, r.height() / 3), qMin<qreal>(8, r.height() / 3));
        if (!text().isEmpty()) {
            p.setPen(QColor(230, 230, 230));
            p.drawText(QRect(2, 3, width() - 4, qMin(16, height() - 3)), Qt::AlignHCenter | Qt::AlignVCenter, text());
        }
        return;
    }
    p.setPen(QColor(20, 20, 20));
    p.setBrush(sunken ? QColor(40, 110, 60) : QColor(70, 90, 110));
    p.drawRoundedRect(r, faceRadius(r), faceRadius(r));
    p.setPen(CaptionColor());
    p.drawText(rect(), Qt::AlignCenter, text());
}

LightButton::LightButton(QWidget* parent) : BitmapButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void LightButton::paintFace(QPainter& p, bool sunken)
{
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::black);
    p.drawRoundedRect(r, 3, 3);
    const qreal d = qMin<qreal>(8, r.height() - 6);
    QRectF light(r.left() + 4, r.center().y() - d / 2, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(IsLit() ? QColor(255, 255, 0) : QColor(128, 128, 0));
    p.drawEllipse(light);
    p.setPen(sunken && !IsLit() ? QColor(200, 200, 200) : CaptionColor());
    const QRectF area(light.right() + 2, r.top(), r.width() - light.width() - 8, r.height());
    // A caption wider than the button is drawn smaller rather than cut.
    p.setFont(FitFont(font(), text(), area.width()));
    p.drawText(area, Qt::AlignCenter, text());
    // Disabled, a light is dimmed under a grey veil; lit and dark stay apart.
    if (!isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(128, 128, 128, 150));
        p.drawRoundedRect(r, 3, 3);
    }
}

RectLight::RectLight(QWidget* parent) : QWidget(parent) {}

void RectLight::SetOn(bool on)
{
    if (on_ != on) {
        on_ = on;
        update();
    }
}

void RectLight::SetColors(const QColor& on, const QColor& off)
{
    onColor_ = on;
    offColor_ = off;
    update();
}

void RectLight::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(on_ ? onColor_ : offColor_);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

UpDown::UpDown(QWidget* parent) : QWidget(parent) {}

void UpDown::SetRange(int min, int max)
{
    min_ = min;
    max_ = max;
    position_ = std::clamp(position_, min_, max_);
}

void UpDown::SetPosition(int position)
{
    const int next = std::clamp(position, min_, max_);
    if (next == position_)
        return;
    if (changingEx && !changingEx(next, next > position_ ? 1 : -1))
        return;
    position_ = next;
}

void UpDown::Step(int direction)
{
    const int next = std::clamp(position_ + (direction > 0 ? 1 : -1), min_, max_);
    if (next != position_) {
        if (changingEx && !changingEx(next, direction > 0 ? 1 : -1))
            return;
        position_ = next;
    }
    emit clicked(direction > 0 ? 1 : -1);
}

void UpDown::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(210, 210, 210));
    const bool horizontal = orientation_ == Qt::Horizontal;
    QRectF a = horizontal ? QRectF(0, 0, width() / 2.0, height()) : QRectF(0, 0, width(), height() / 2.0);
    QRectF b = horizontal ? QRectF(width() / 2.0, 0, width() / 2.0, height())
                          : QRectF(0, height() / 2.0, width(), height() / 2.0);
    p.drawRect(a.adjusted(0.5, 0.5, -0.5, -0.5));
    p.drawRect(b.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setBrush(Qt::black);
    auto arrow = [&](QRectF r, bool up) {
        QPointF c = r.center();
        const qreal s = qMin(r.width(), r.height()) / 4;
        QPolygonF poly;
        if (horizontal)
            poly << QPointF(c.x() + (up ? s : -s), c.y()) << QPointF(c.x() - (up ? s : -s), c.y() - s)
                 << QPointF(c.x() - (up ? s : -s), c.y() + s);
        else
            poly << QPointF(c.x(), c.y() + (up ? -s : s)) << QPointF(c.x() - s, c.y() + (up ? s : -s))
                 << QPointF(c.x() + s, c.y() + (up ? s : -s));
        p.drawPolygon(poly);
    };
    // Vertical: up arrow on top; horizontal: decrease on the left.
    arrow(a, !horizontal);
    arrow(b, horizontal);
}

void UpDown::mousePressEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    bool firstHalf = orientation_ == Qt::Horizontal ? pos.x() < width() / 2.0 : pos.y() < height() / 2.0;
    // First half is "up" for a vertical holder and "down" for a horizontal one.
    const int direction = orientation_ == Qt::Horizontal ? (firstHalf ? -1 : 1) : (firstHalf ? 1 : -1);
    Step(direction);
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

QFont FitFont(const QFont& base, const QString& text, qreal width)
{
    QFont f = base;
    int px = f.pixelSize() > 0 ? f.pixelSize() : QFontMetrics(f).height();
    while (px > 8 && QFontMetricsF(f).horizontalAdvance(text) > width)
        f.setPixelSize(--px);
    return f;
}

Label::Label(QWidget* parent) : QLabel(parent) {}

void Label::paintEvent(QPaintEvent* event)
{
    const QString t = text();
    if (t.contains(QLatin1Char('\n')) || fontMetrics().horizontalAdvance(t) <= contentsRect().width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setFont(FitFont(font(), t, contentsRect().width()));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), int(alignment()), t);
}

void Label::SetFontColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent)
{
    setFlat(true);
}

void GroupBox::SetOpaque(bool opaque)
{
    opaque_ = opaque;
    // Painting every pixel, the group spares what lies behind it a repaint
    // whenever something inside it changes.
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    update();
}

void GroupBox::paintEvent(QPaintEvent*)
{
    // Transparent unless opaque: a cluster's background is its shape button.
    if (!opaque_)
        return;
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(58, 66, 80));
    g.setColorAt(1, QColor(34, 38, 48));
    p.fillRect(rect(), g);
}

Panel::Panel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

ScrollBox::ScrollBox(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    auto* content = new QWidget;
    content->setObjectName(QString());
    setWidget(content);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void ScrollBox::FitContent()
{
    QRect extent;
    for (QWidget* child : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        extent = extent.united(child->geometry());
    widget()->resize(extent.right() + 1, extent.bottom() + 1);
}

Shape::Shape(QWidget* parent) : QWidget(parent) {}

void Shape::SetBrushColor(const QColor& color)
{
    brush_ = color;
    update();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), brush_);
}

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {}

void ImageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(58, 66, 80));
    g.setColorAt(1, QColor(30, 34, 42));
    p.fillRect(rect(), g);
}
