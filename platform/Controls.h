// Our own control kinds for the editor's windows: thin Qt widgets carrying the
// Tag and GroupIndex that the shared handlers read, with the event rules the
// handlers rely on (a track bar set from code raises its change signal; a
// button or combo box set from code raises nothing).
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <set>

// 0x00BBGGRR colour constant to a Qt colour.
QColor ColorFromBgr(std::uint32_t bgr);

// Tag and GroupIndex shared by every control of ours.
class Tagged {
public:
    virtual ~Tagged() = default;
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int group) { groupIndex_ = group; }

private:
    int tag_ = 0;
    int groupIndex_ = 0;
};

// Tag of any of our controls, or 0 for another object.
int TagOf(const QObject* object);

// Track bar: QSlider raises valueChanged also when the position is set from
// code, which the shared handlers need (bounds are enforced by setting the bar
// back, and the handler's second run stores the bounded value).
class TrackBar : public QSlider, public Tagged {
    Q_OBJECT
public:
    explicit TrackBar(QWidget* parent = nullptr);
    int Position() const { return value(); }
    void SetPosition(int position) { setValue(position); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Rounded value box. Display boxes are read-only and written by handlers;
// editable boxes take typed values.
class ValueBox : public QLineEdit, public Tagged {
    Q_OBJECT
public:
    explicit ValueBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Plain edit with Tag (the attenuation box).
class EditBox : public QLineEdit, public Tagged {
    Q_OBJECT
public:
    explicit EditBox(QWidget* parent = nullptr);
};

// Button with a down state. With GroupIndex 0 it is a push button, or a
// toggle when AllowAllUp is set; buttons of one parent with the same non-zero
// GroupIndex form a group where at most one is down, and with AllowAllUp the
// down button goes up when clicked again. setDown from code raises nothing;
// a user click (or click()) first applies the group rule, then raises clicked.
// A key pressed on another control never acts here: the repeats of a key
// held down since then, and its release, are ignored. With the keyboard
// focus the button shows a focus frame.
class BitmapButton : public QAbstractButton, public Tagged {
    Q_OBJECT
public:
    explicit BitmapButton(QWidget* parent = nullptr);

    bool IsDown() const { return down_; }
    // Sets the state without raising any signal; putting a grouped button
    // down releases the others of its group.
    void SetDown(bool down);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allow) { allowAllUp_ = allow; }
    QColor CaptionColor() const { return captionColor_; }
    void SetCaptionColor(const QColor& color);
    // Runs the click handlers as a click does, leaving the down state as it
    // is (a click from code on a button whose state was set first).
    void RaiseClick();
    // True while the handlers of a click made with a key on the focused
    // button run.
    bool ClickedByKey() const { return clickedByKey_; }

    QSize sizeHint() const override { return {60, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual void paintFace(QPainter& painter, bool sunken);
    bool pressedLook() const;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The mark of the keyboard focus, drawn over the face.
    void paintFocusFrame(QPainter& painter);
    // The rounding of the face's corners.
    virtual qreal faceRadius(const QRectF&) const { return 3; }

private:
    void applyClick();

    // Keys whose first press came here while the button had the focus;
    // only their repeats and releases act on it.
    std::set<int> keysPressedHere_;
    bool down_ = false;
    bool mousePressed_ = false;  // held down by the mouse
    bool keepState_ = false;
    bool clickedByKey_ = false;
    bool allowAllUp_ = false;
    QColor captionColor_ = Qt::white;
};

// Shape button: a rounded button; disabled, it is the background of a cluster.
class ShapeButton : public BitmapButton {
    Q_OBJECT
public:
    explicit ShapeButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintFace(QPainter& painter, bool sunken) override;
    qreal faceRadius(const QRectF& face) const override;
};

// Light button: black with a light that is olive while off and yellow while
// lit; "lit" is the button's down state. A light with AllowAllUp toggles:
// its new lit state is in place before its click handlers run. Lights never
// take the keyboard focus, so a click on one leaves the focus where it was.
class LightButton : public BitmapButton {
    Q_OBJECT
public:
    explicit LightButton(QWidget* parent = nullptr);
    bool IsLit() const { return IsDown(); }
    void SetLit(bool lit) { SetDown(lit); }

protected:
    void paintFace(QPainter& painter, bool sunken) override;
};

// Rectangular indicator light.
class RectLight : public QWidget, public Tagged {
    Q_OBJECT
public:
    explicit RectLight(QWidget* parent = nullptr);
    bool IsOn() const { return on_; }
    void SetOn(bool on);
    void SetColors(const QColor& on, const QColor& off);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_ = false;
    QColor onColor_ = Qt::yellow;
    QColor offColor_ = QColor(128, 128, 0);
};

// Up-down value holder: a position within a range, moved by its two arrows.
// The changingEx hook runs for every change of the position, by the arrows
// or set from code, once the new position is clamped to the range and only
// when it differs from the present one; it gets the new position and the
// direction +1 or -1 and may refuse the move.
class UpDown : public QWidget, public Tagged {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetRange(int min, int max);
    int Position() const { return position_; }
    void SetPosition(int position);
    Qt::Orientation Orientation() const { return orientation_; }
    void SetOrientation(Qt::Orientation o) { orientation_ = o; update(); }
    // Moves by one step as an arrow click does.
    void Step(int direction);

    std::function<bool(int newPosition, int direction)> changingEx;

signals:
    void clicked(int direction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    Qt::Orientation orientation_ = Qt::Vertical;
};

// Combo box: bind handlers to activated; setting the item from code raises
// nothing the handlers listen to.
class ComboBox : public QComboBox, public Tagged {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);
};

// Label; a one-line caption wider than the label is drawn smaller rather
// than cut.
class Label : public QLabel, public Tagged {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    void SetFontColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The largest font no bigger than base (and no smaller than 8 pixels) in
// which text fits into width.
QFont FitFont(const QFont& base, const QString& text, qreal width);

// Group box: a transparent container positioning its children absolutely.
// Its "title" property carries the caption; the visible title of a cluster is
// its title label.
class GroupBox : public QGroupBox, public Tagged {
    Q_OBJECT
public:
    explicit GroupBox(QWidget* parent = nullptr);
    // An opaque group covers what lies behind it (the graph groups hide the
    // light buttons of other pages).
    void SetOpaque(bool opaque);
    bool IsOpaque() const { return opaque_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool opaque_ = false;
};

class Panel : public QFrame, public Tagged {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);
};

// Scroll box: children are placed on its content widget, which grows to hold
// them.
class ScrollBox : public QScrollArea, public Tagged {
    Q_OBJECT
public:
    explicit ScrollBox(QWidget* parent = nullptr);
    QWidget* Content() const { return widget(); }
    // Grows the content to the children's extent.
    void FitContent();
};

// Filled shape (the band behind the page bar).
class Shape : public QWidget, public Tagged {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent = nullptr);
    void SetBrushColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brush_ = Qt::black;
};

// Background picture area.
class ImageBox : public QWidget, public Tagged {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
