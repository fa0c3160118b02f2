/*
 * Provides the widgets of a parametric EQ editor: an edit box, a type list, a bypass button and a
 * two-arrow up-down, plus PeqEditorBase, a group box with one row of these controls per band. Each
 * child reports through a callback (onEnter, onExit, onClick, onWheel, onMousePress) or a
 * connected signal to a handler keyed by row. That handler turns text or a click into the
 * up-down's integer position, rewrites the box from that position, records the row with Touch and
 * fires Change. The up-down position is the stored value: a power of FreqIndexStep around 1 kHz,
 * an index into the Q table, or gain steps. Layout runs only when the size differs from the last
 * one laid out. Error texts go through a replaceable handler whose default is a critical message
 * box.
 */
#include "graphs/MyPEQCommon.h"

#include "link/Constants.h"
#include "link/Conversions.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QWheelEvent>
#include <qdrawutil.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Height of every edit box; the constructor also gives it to the bypass button, while Layout gives
// that button the gain edit's height.
constexpr int EditHeight = 21;        // the platform's edit height for the editor's font
// PeqEdit refuses a printable key once the text, with any selection replaced, would grow past this
// many characters.
constexpr int MaxTypedChars = 7;
// Taken off each edit's width while the up-downs show. Layout then places each up-down at edit
// left + editW - 20 + 20, right at the shortened edit's edge, so edit plus up-down still span one
// column.
constexpr int UpDownWidth = 20;
// Text colour SetNowIndex gives the selected row's frequency, Q and gain boxes.
constexpr BgrColor HighlightColor = 0x00B000;
// Bypass button face while its row's bypass flag is set; Change and ByPassClick apply it.
constexpr BgrColor BypassOnColor = 0x8080FF;
constexpr BgrColor FrameColor = 0xEAD1B9;   // active caption gradient

// Function-local static, so the handler exists on first use. SetPeqMessageHandler swaps it out;
// the default shows a critical box over the active window, titled with the application name.
PeqMessageHandler& MessageHandler()
{
    static PeqMessageHandler handler = [](const QString& text) {
        QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(), text);
    };
    return handler;
}

// A handler that tests false, such as an empty one installed by a caller, drops the message
// silently.
void ShowMessage(const QString& text)
{
    if (PeqMessageHandler& h = MessageHandler())
        h(text);
}

// Builds from the view's pointer and length, so the view need not end in a null character.
QString FromLatin(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Typed frequency and Q: digits and at most one ".", and neither empty,
// "." nor a lone "0" (a lone "0" left over from "0k" counts as a number when
// zeroAllowed).
bool IsPlainNumberText(const QString& s, bool zeroAllowed = false)
{
    // Example: "0" fails unless zeroAllowed, but "00" and "0.0" pass and parse to zero, which the
    // callers handle themselves.
    if (s.isEmpty() || s == QLatin1String(".") || (s == QLatin1String("0") && !zeroAllowed))
        return false;
    if (s.count(QLatin1Char('.')) > 1)
        return false;
    // Only ASCII digits and the dot pass: a sign, exponent, comma or space fails, so "1e3", "-5"
    // and "1,5" are all refused.
    for (QChar ch : s)
        if (!(ch.isDigit() && ch.unicode() < 128) && ch != QLatin1Char('.'))
            return false;
    return true;
}

// Integer part of a value that must fit an int; NaN counts as 0.
int TruncToInt(double v)
{
    // NaN is caught first, because clamp passes NaN through and converting NaN to int is
    // undefined.
    if (std::isnan(v))
        return 0;
    // The clamp keeps the conversion defined: 1e12 becomes INT_MAX. trunc then drops the fraction
    // toward zero, so -2.7 gives -2.
    v = std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    return int(std::trunc(v));
}

// The palette is copied, one role changed, and set back; the widget takes the change only through
// setPalette.
void SetTextColor(QWidget* w, BgrColor c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, QColorFromBgr(c));
    w->setPalette(pal);
}

void SetBaseColor(QWidget* w, BgrColor c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, QColorFromBgr(c));
    // Button is set along with Base so that combo boxes, which paint their face with Button, take
    // the colour as the edits do.
    pal.setColor(QPalette::Button, QColorFromBgr(c));
    w->setPalette(pal);
}

// Outline drawn around a visible up-down.
class PeqUpDownFrame : public QWidget {
public:
    explicit PeqUpDownFrame(QWidget* parent) : QWidget(parent) {}

protected:
    // The rectangle runs to width - 1 and height - 1, so its right and bottom lines stay inside
    // the widget.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QColorFromBgr(FrameColor));
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
};

}  // namespace

// The previous handler is returned so that a caller can put it back later.
PeqMessageHandler SetPeqMessageHandler(PeqMessageHandler handler)
{
    PeqMessageHandler old = std::move(MessageHandler());
    MessageHandler() = std::move(handler);
    return old;
}

// ---------------------------------------------------------------------------

PeqEdit::PeqEdit(QWidget* parent) : QLineEdit(parent)
{
    // Centred and always left to right, so numbers with units read the same under a right-to-left
    // layout.
    setAlignment(Qt::AlignCenter);
    setLayoutDirection(Qt::LeftToRight);
}

void PeqEdit::keyPressEvent(QKeyEvent* e)
{
    // Enter is handed to onEnter and swallowed, so the base line edit never sees it.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (onEnter)
            onEnter();
        return;
    }
    const QString typed = e->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier)) {
        // Worked: "123456" with "56" selected plus "7" gives 6 - 2 + 1 = 5 and is accepted;
        // "1234567" with nothing selected plus "8" gives 8 and is refused. Keys held with Control
        // skip the count.
        const qsizetype after = text().size() - selectedText().size() + typed.size();
        if (after > MaxTypedChars)
            return;
    }
    QLineEdit::keyPressEvent(e);
}

void PeqEdit::focusOutEvent(QFocusEvent* e)
{
    // The base handler runs first so the box has lost focus before onExit's handler rewrites its
    // text.
    QLineEdit::focusOutEvent(e);
    // A popup or another window taking the focus (a message box among them)
    // is not leaving the box.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    // Enter and leaving the box run the same handler, so a value confirmed with Enter is parsed
    // once more, from its rewritten text, when the focus goes.
    if (onExit)
        onExit();
}

void PeqEdit::mousePressEvent(QMouseEvent* e)
{
    // The base handler places the caret first; the callback then sees an edit that already holds
    // the click.
    QLineEdit::mousePressEvent(e);
    if (onMousePress)
        onMousePress(e);
}

namespace {
// The type lists' font: smaller than the editor's, as the lists are as
// narrow as the rows allow; never below the smallest still readable.
constexpr int kTypeListPixels = 9;
// FitTexts stops here: when even this size is too wide, the list keeps 7 pixels however wide its
// items are.
constexpr int kTypeListMinPixels = 7;
}  // namespace

PeqTypeList::PeqTypeList(QWidget* parent) : QComboBox(parent)
{
    // A non-editable list, so the closed box draws the selected item's text inside the style's
    // edit field that FitTexts measures.
    setEditable(false);
    QFont f = font();
    f.setPixelSize(kTypeListPixels);
    setFont(f);
}

void PeqTypeList::FitTexts()
{
    // The fonts here run wider than the one the layout was drawn for, and
    // the texts differ by language ("HighShelf", "高架滤波"): the list takes
    // the largest size in which its widest item fits where the closed list
    // draws it, the style's edit field less a pixel on either side.
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const int room = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).width() - 2;
    QFont f = font();
    // Tries 9, 8, then 7 pixels. Worked: widest item 60 wide at 9 px with room 55, then 53 at 8
    // px, so the loop stops at 8.
    for (int px = kTypeListPixels; px >= kTypeListMinPixels; --px) {
        f.setPixelSize(px);
        const QFontMetrics metrics(f);
        int widest = 0;
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
        if (widest <= room)
            break;
    }
    // Setting the font only when it differs avoids a FontChange event, and the refit it leads to,
    // on every resize.
    if (f != font())
        setFont(f);
}

void PeqTypeList::changeEvent(QEvent* e)
{
    // The combo box answers a font change by building its popup list, a
    // window of its own, to hand it the font. The editors hold dozens of
    // lists and few are ever opened: the popup gets the font when it opens.
    if (e->type() == QEvent::FontChange && !popupFontSet) {
        // Before the first popup, font changes skip QComboBox's handler and get only QWidget's
        // default handling. Once popupFontSet is true, every change goes through QComboBox.
        QWidget::changeEvent(e);
        return;
    }
    QComboBox::changeEvent(e);
}

void PeqTypeList::showPopup()
{
    // Runs once: replays one FontChange through the combo box's own handler, so the popup holds
    // the current font before it first opens.
    if (!popupFontSet) {
        popupFontSet = true;
        QEvent fontChange(QEvent::FontChange);
        QComboBox::changeEvent(&fontChange);
    }
    QComboBox::showPopup();
}

void PeqTypeList::resizeEvent(QResizeEvent* e)
{
    QComboBox::resizeEvent(e);
    // The edit field's width follows the widget's, so the text size is refitted after every
    // resize.
    FitTexts();
}

void PeqTypeList::wheelEvent(QWheelEvent* e)
{
    // onWheel can claim the wheel by setting handled; otherwise the combo box's own wheel handling
    // runs.
    bool handled = false;
    if (onWheel)
        onWheel(e, handled);
    if (handled) {
        e->accept();
        return;
    }
    QComboBox::wheelEvent(e);
}

PeqBypassButton::PeqBypassButton(QWidget* parent) : QPushButton(parent) {}

void PeqBypassButton::SetBackColor(BgrColor c)
{
    // An unchanged colour returns early, so no repaint is queued.
    if (backColor == c)
        return;
    backColor = c;
    update();
}

void PeqBypassButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // While backColor is unset, the face uses the palette's Button colour.
    const QColor bg = backColor ? QColorFromBgr(*backColor) : palette().color(QPalette::Button);
    QPalette pal = palette();
    pal.setColor(QPalette::Button, bg);
    // A one-pixel shaded panel, sunken while the button is down, is drawn first; the fill then
    // covers all but that border.
    qDrawShadePanel(&p, rect(), pal, isDown(), 1, nullptr);
    p.fillRect(rect().adjusted(1, 1, -1, -1), bg);
    // The style's disabled text is as light as the grey face; a locked row
    // still names its button, dimmed as the value boxes beside it are.
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(140, 140, 140));
    p.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

PeqUpDown::PeqUpDown(QWidget* parent, int min, int max) : QWidget(parent), min(min), max(max)
{
    // Click focus only, so Tab never stops on an up-down.
    setFocusPolicy(Qt::ClickFocus);
}

void PeqUpDown::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int half = height() / 2;
    qDrawShadePanel(&p, QRect(0, 0, width(), half), palette(), false, 1, &palette().brush(QPalette::Button));
    qDrawShadePanel(&p, QRect(0, half, width(), height() - half), palette(), false, 1,
                    &palette().brush(QPalette::Button));
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::ButtonText));
    const int cx = width() / 2;
    // Arrow half-size from the smaller of width and half-height, never below 2. Worked: 20 x 19
    // gives half 9 and a = max(2, 9 / 4) = 2, so the lower arrow is centred at y = 9 + 10 / 2 =
    // 14.
    const int a = std::max(2, std::min(width(), half) / 4);
    const QPoint up[] = {{cx - a, half / 2 + a / 2}, {cx + a, half / 2 + a / 2}, {cx, half / 2 - a / 2}};
    const int lc = half + (height() - half) / 2;
    const QPoint down[] = {{cx - a, lc - a / 2}, {cx + a, lc - a / 2}, {cx, lc + a / 2}};
    p.drawPolygon(up, 3);
    p.drawPolygon(down, 3);
}

void PeqUpDown::mousePressEvent(QMouseEvent* e)
{
    // Other buttons are ignored and not passed to QWidget.
    if (e->button() != Qt::LeftButton)
        return;
    // The upper half steps up and the lower half down, within [min, max]. onClick runs even when a
    // limit left the position unchanged.
    if (e->position().y() < height() / 2.0) {
        if (position < max)
            ++position;
    } else if (position > min) {
        --position;
    }
    if (onClick)
        onClick();
}

// ---------------------------------------------------------------------------

PeqEditorBase::PeqEditorBase(QWidget* parent, Config cfg)
    : QGroupBox(parent), config(std::move(cfg)), channelNumber(config.rowCount)
{
    // The editor is built at a fixed 490 x 420; Layout later places everything again from the real
    // size.
    setTitle(QString());
    resize(490, 420);

    const int n = config.rowCount;
    const int w = 490, h = 420;
    // Worked: (490 - 68) / 5 = 84 pixels per column.
    const int c = (w - 68) / 5;
    const int rowH = (h - topBottomSpace - 16) / n;

    static const char* const titleTexts[] = {"EQ", "Frequency", "Q", "Gain", "Type", "Bypass"};
    for (int k = 0; k < 6; ++k) {
        titles[std::size_t(k)] = new QLabel(QString::fromLatin1(titleTexts[k]), this);
        titles[std::size_t(k)]->setAlignment(Qt::AlignCenter);
        titles[std::size_t(k)]->hide();
    }

    // rows is sized only here, to config.rowCount; channelNumber later decides how many of them
    // show.
    rows.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        RowControls& r = rows[std::size_t(i)];
        r.number = new QLabel(QString::number(i + 1), this);
        QFont f = r.number->font();
        f.setPointSize(12);
        r.number->setFont(f);
        r.number->setAlignment(Qt::AlignCenter);
        QPalette pal = r.number->palette();
        pal.setColor(QPalette::WindowText,
                     QColorFromBgr(config.numberColors[std::size_t(i) % config.numberColors.size()]));
        r.number->setPalette(pal);
        const int y = topBottomSpace + rowH * i + 8;
        r.number->setGeometry(12, y, 20, r.number->fontMetrics().height());
    }

    for (int i = 0; i < n; ++i) {
        RowControls& r = rows[std::size_t(i)];
        const int y = topBottomSpace + rowH * i + 8;
        const int x0 = 32;

        auto makeEdit = [&](int left, const QString& text) {
            auto* e = new PeqEdit(this);
            e->setGeometry(left, y - 1, c, EditHeight);
            e->setText(text);
            return e;
        };
        // Up-downs and their frames start hidden; Layout shows them while updownVisable is set.
        auto makeUpDown = [&](int min, int max, QWidget*& frame) {
            auto* u = new PeqUpDown(this, min, max);
            u->hide();
            frame = new PeqUpDownFrame(this);
            frame->hide();
            return u;
        };

        // The starting text is what FreqText(1000) and GainText(0) give, which matches the
        // up-downs' start positions.
        r.freq = makeEdit(x0 + 8, QStringLiteral("1.00KHz"));
        // Enter and leaving the box both route to the same handler for that row.
        r.freq->onEnter = [this, i] { FrequencyEntered(i); };
        r.freq->onExit = [this, i] { FrequencyEntered(i); };
        r.freq->onMousePress = [this, i](QMouseEvent* e) { EditMouseDown(i, e); };
        // Frequency steps from -170 to 130 around 1 kHz, Q indices 0 to 100, gain
        // ±gainUpDownRange.
        r.freqUd = makeUpDown(-170, 130, r.freqFrame);
        r.freqUd->onClick = [this, i] { FrequencyUpDownClick(i); };

        r.q = makeEdit(x0 + c + 16, QString());
        r.q->onEnter = [this, i] { QfactorEntered(i); };
        r.q->onExit = [this, i] { QfactorEntered(i); };
        r.q->onMousePress = [this, i](QMouseEvent* e) { EditMouseDown(i, e); };
        r.qUd = makeUpDown(0, 100, r.qFrame);
        r.qUd->onClick = [this, i] { QfactorUpDownClick(i); };
        // QTableValue clamps the index into the table before the text is made.
        r.q->ShowText(QText(QTableValue(r.qUd->position)));

        r.gain = makeEdit(x0 + 2 * c + 24, QStringLiteral("0dB"));
        r.gain->onEnter = [this, i] { GainEntered(i); };
        r.gain->onExit = [this, i] { GainEntered(i); };
        r.gain->onMousePress = [this, i](QMouseEvent* e) { EditMouseDown(i, e); };
        r.gainUd = makeUpDown(-config.gainUpDownRange, config.gainUpDownRange, r.gainFrame);
        r.gainUd->onClick = [this, i] { GainUpDownClick(i); };

        r.type = new PeqTypeList(this);
        r.type->setGeometry(x0 + 3 * c + 32, y - 1, c + 8, rowH);
        // Only a pick by the user counts as a change, never a selection set
        // from code.
        connect(r.type, &QComboBox::activated, this, [this, i](int) { PeqTypeChange(i); });
        // The row index is bound into the callback so the editor's handler knows which list
        // turned.
        r.type->onWheel = [this, i](QWheelEvent* e, bool& handled) { PeqTypeMouseWheel(i, e, handled); };

        r.bypass = new PeqBypassButton(this);
        r.bypass->setGeometry(x0 + 4 * c + 46, y - 1, c - 14, EditHeight);
        connect(r.bypass, &QPushButton::clicked, this, [this, i] { ByPassClick(i); });
    }

    // What the platform's window creation does: built-in texts, and every
    // row's type list filled with Low Shelf selected.
    for (int k = 0; k < 5; ++k)
        typeNames[std::size_t(k)] = FromLatin(PeqTypeLabels[std::size_t(k)]);
    // PeqTypeLabels holds the five type names followed by the bypass label at PeqBypassLabel.
    bypassText = FromLatin(PeqTypeLabels[PeqBypassLabel]);
    // Every list starts with index 1 selected.
    for (RowControls& r : rows)
        FillTypeList(r.type, 1);

    // The colour that takes the highlight off a row: the edits' own text
    // colour, taken once so that a highlighted row can never become "normal".
    normalTextColor = BgrFromQColor(rows.front().freq->palette().color(QPalette::Text));
}

QLabel* PeqEditorBase::TitleLabel(int column) const
{
    // Any column gives a label: -1 gives "EQ", 9 gives "Bypass".
    return titles[std::size_t(std::clamp(column, 0, 5))];
}

const PeqEditorBase::RowControls& PeqEditorBase::Row(int row) const
{
    return rows[std::size_t(ClampRow(row))];
}

PeqEditorBase::RowControls& PeqEditorBase::Row(int row)
{
    return rows[std::size_t(ClampRow(row))];
}

int PeqEditorBase::ClampRow(int row) const
{
    // Out-of-range rows fall to the nearest one: row 20 of 8 rows reads row 7, and -3 reads row 0.
    return std::clamp(row, 0, int(rows.size()) - 1);
}

double PeqEditorBase::Precision(double v) const
{
    // Round-trips through float when singlePrecision is set, e.g. 0.1 becomes 0.100000001490116….
    return config.singlePrecision ? double(float(v)) : v;
}

double PeqEditorBase::QTableValue(int index) const
{
    const std::size_t i = std::size_t(std::clamp(index, QIndexMin, QIndexMax));
    // Picks the float or double table, so Q values match the chosen precision.
    return config.singlePrecision ? double(QTableFloat[i]) : QTable[i];
}

// --- Texts -----------------------------------------------------------------

QString PeqEditorBase::FreqText(double hz)
{
    // Width 4 pads on the left: 1500 gives "1.50KHz", 50 gives "50.0Hz", 5 gives " 5.0Hz".
    if (hz >= 1000.0)
        return QStringLiteral("%1KHz").arg(hz * 0.001, 4, 'f', 2);
    return QStringLiteral("%1Hz").arg(hz, 4, 'f', 1);
}

QString PeqEditorBase::QText(double q)
{
    // Rounds twice, to three significant digits and then to two decimals: 0.7071 gives "0.71",
    // 12.345 gives "12.30".
    const double rounded = QLocale::c().toDouble(QString::number(q, 'g', 3));
    return QString::number(rounded, 'f', 2);
}

QString PeqEditorBase::GainText(double db)
{
    if (db == 0.0)
        db = 0.0;   // no "-0dB"
    // 'g' with 15 digits drops trailing zeros: 1.5 gives "1.5dB", -12 gives "-12dB".
    return QString::number(db, 'g', 15) + QStringLiteral("dB");
}

// --- Layout ----------------------------------------------------------------

void PeqEditorBase::paintEvent(QPaintEvent* e)
{
    // Painting re-checks the size, so a change no resize has laid out yet is laid out here.
    QGroupBox::paintEvent(e);
    RePaint();
}

// A shown editor lays its rows out before it is drawn, so that its children
// never paint once at their old places.
void PeqEditorBase::showEvent(QShowEvent* e)
{
    QGroupBox::showEvent(e);
    RePaint();
}

void PeqEditorBase::resizeEvent(QResizeEvent* e)
{
    QGroupBox::resizeEvent(e);
    // A hidden editor is not laid out on resize; showEvent does it before it is drawn.
    if (isVisible())
        RePaint();
}

void PeqEditorBase::RePaint()
{
    // Layout runs only when the size differs from the last one laid out; a call at the same size
    // does nothing.
    if (width() == laidOutWidth && height() == laidOutHeight)
        return;
    Layout();
}

void PeqEditorBase::Layout()
{
    const int w = width();
    const int h = height();
    laidOutWidth = w;
    laidOutHeight = h;
    // At least 1, so the row height never divides by zero when no channels show.
    const int n = std::max(1, channelNumber);
    const int th = titleVisable ? 13 : 0;
    const int tbs = topBottomSpace;
    const int c = (w - 68) / 5;
    const int rowH = (h - tbs - th - 16) / n;
    // Worked: w = 490 gives c = 84, so edits are 64 wide with up-downs shown and 84 without.
    const int editW = updownVisable ? c - UpDownWidth : c;
    const int x0 = 12 + 20;

    for (int k = 0; k < 6; ++k) {
        QLabel* t = titles[std::size_t(k)];
        t->setVisible(titleVisable);
        // Title 0 sits over the row numbers. Title k starts at 8k + (k - 1)c + 33: k = 1 gives 41
        // and k = 2 gives 133, one pixel right of each column's edit.
        if (k == 0)
            t->setGeometry(12, tbs, 20, rowH);
        else
            t->setGeometry(8 * k + (k - 1) * c + 33, tbs, c - 15, rowH);
        t->setAlignment(Qt::AlignCenter);
    }

    auto placeUpDown = [&](PeqEdit* edit, PeqUpDown* ud, QWidget* frame) {
        if (!updownVisable)
            return;
        const QRect g = edit->geometry();
        const int left = g.left() + g.width() - UpDownWidth + 20;
        ud->setGeometry(left, g.top() + 1, UpDownWidth, g.height() - 2);
        ud->setVisible(true);
        frame->setGeometry(left - 1, g.top(), UpDownWidth + 2, g.height());
        frame->setVisible(true);
        // The frame is one pixel larger than the up-down all round and is sent behind its
        // siblings, so only its outline shows around the up-down.
        frame->lower();
    };

    for (int i = 0; i < int(rows.size()); ++i) {
        RowControls& r = rows[std::size_t(i)];
        // Only the first channelNumber rows are shown. The rest are hidden and moved to y = 10000
        // so they stay out of the visible area.
        if (i < channelNumber) {
            const int y = tbs + th + rowH * i + 8;
            r.number->setText(QString::number(i + 1));
            r.number->setGeometry(12, y, 20, r.number->height());
            r.number->setVisible(true);

            r.freq->setGeometry(x0 + 8, y - 1, editW, EditHeight);
            r.freq->setVisible(true);
            placeUpDown(r.freq, r.freqUd, r.freqFrame);
            r.q->setGeometry(x0 + c + 16, y - 1, editW, EditHeight);
            r.q->setVisible(true);
            placeUpDown(r.q, r.qUd, r.qFrame);
            r.gain->setGeometry(x0 + 2 * c + 24, y - 1, editW, EditHeight);
            r.gain->setVisible(true);
            placeUpDown(r.gain, r.gainUd, r.gainFrame);

            r.type->setGeometry(x0 + 3 * c + 32, y - 1, c + 8, rowH);
            // Refilling keeps the current selection and refits the text to the new width.
            FillTypeList(r.type, r.type->currentIndex());
            r.type->setVisible(true);

            r.bypass->setText(bypassText);
            r.bypass->setGeometry(x0 + 4 * c + 46, y - 1, c - 14, r.gain->height());
            r.bypass->setVisible(true);
        } else {
            for (QWidget* wdg : {static_cast<QWidget*>(r.number), static_cast<QWidget*>(r.freq),
                                 static_cast<QWidget*>(r.q), static_cast<QWidget*>(r.gain),
                                 static_cast<QWidget*>(r.freqUd), static_cast<QWidget*>(r.qUd),
                                 static_cast<QWidget*>(r.gainUd), r.freqFrame, r.qFrame, r.gainFrame,
                                 static_cast<QWidget*>(r.type), static_cast<QWidget*>(r.bypass)}) {
                wdg->setVisible(false);
                wdg->move(wdg->x(), 10000);
            }
        }
    }
}

void PeqEditorBase::FillTypeList(PeqTypeList* list, int selected)
{
    list->clear();
    for (const QString& name : typeNames)
        list->addItem(name);
    // A selection outside the list, such as -1, leaves no item chosen.
    list->setCurrentIndex(selected >= 0 && selected < list->count() ? selected : -1);
    list->FitTexts();
}

// --- Properties ------------------------------------------------------------

void PeqEditorBase::SetUpdownVisable(bool b)
{
    if (b == updownVisable)
        return;
    // Only shown rows are changed; their frames are not toggled here.
    for (int i = 0; i < std::min(channelNumber, RowCount()); ++i) {
        RowControls& r = rows[std::size_t(i)];
        r.freqUd->setVisible(b);
        r.qUd->setVisible(b);
        r.gainUd->setVisible(b);
    }
    updownVisable = b;
    RePaint();
}

void PeqEditorBase::SetTitleVisable(bool b)
{
    if (b == titleVisable)
        return;
    for (QLabel* t : titles)
        t->setVisible(b);
    titleVisable = b;
    RePaint();
}

void PeqEditorBase::SetLabelColor(BgrColor c)
{
    if (c == labelColor)
        return;
    for (QLabel* t : titles) {
        QPalette pal = t->palette();
        pal.setColor(QPalette::WindowText, QColorFromBgr(c));
        t->setPalette(pal);
    }
    labelColor = c;
    RePaint();
}

void PeqEditorBase::SetEditBackColor(BgrColor c)
{
    if (c == editBackColor)
        return;
    editBackColor = c;
    // Rows past channelNumber keep their old colour.
    for (int i = 0; i < std::min(channelNumber, RowCount()); ++i) {
        RowControls& r = rows[std::size_t(i)];
        SetBaseColor(r.freq, c);
        SetBaseColor(r.q, c);
        SetBaseColor(r.gain, c);
        SetBaseColor(r.type, c);
    }
    RePaint();
}

void PeqEditorBase::SetBypassBackColor(BgrColor c)
{
    if (c == bypassBackColor)
        return;
    bypassBackColor = c;
    // Change recolours these same buttons from each row's bypass flag whenever it runs.
    for (int i = 0; i < std::min(channelNumber, RowCount()); ++i)
        rows[std::size_t(i)].bypass->SetBackColor(c);
    RePaint();
}

void PeqEditorBase::SetEqTypeString(const QString& text, int index)
{
    // Only indices 0 to 4 are stored; the lists show the new text at the next FillTypeList, from
    // Layout or ChangeLanguage.
    if (index < 0 || index > 4)
        return;
    typeNames[std::size_t(index)] = text;
}

void PeqEditorBase::SetBypassString(const QString& text)
{
    // Shown on the buttons at the next ChangeLanguage or Layout.
    bypassText = text;
}

void PeqEditorBase::ChangeLanguage()
{
    for (int i = 0; i < std::min(channelNumber, RowCount()); ++i) {
        RowControls& r = rows[std::size_t(i)];
        // Each shown list is refilled with the current names, keeping its selection.
        FillTypeList(r.type, r.type->currentIndex());
        r.bypass->setText(bypassText);
    }
}

// --- Row values ------------------------------------------------------------

double PeqEditorBase::GetFreqValue(int row) const
{
    // Read from the up-down, not the box text: position 0 gives 1000 Hz.
    return 1000.0 * std::pow(FreqIndexStep, Row(row).freqUd->position);
}

double PeqEditorBase::GetQValue(int row) const
{
    return QTableValue(Row(row).qUd->position);
}

double PeqEditorBase::GetGainValue(int row) const
{
    // Gain is the stored step count times gainPerStep.
    return Row(row).gainUd->position * config.gainPerStep;
}

int PeqEditorBase::GetTypeValue(int row) const
{
    // -1 while no type is selected.
    return Row(row).type->currentIndex();
}

bool PeqEditorBase::GetBypassValue(int row) const
{
    return Row(row).bypassFlag;
}

void PeqEditorBase::DoSetFreqValue(int row, double hz)
{
    RowControls& r = Row(row);
    // Distance from 1 kHz in thirtieths of an octave; no frequency (zero,
    // negative, NaN) counts as the bottom of the scale.
    double t = std::log(hz * 0.001) / std::log(FreqIndexStep);
    if (!std::isfinite(t))
        t = (hz > 0.0) ? double(FreqIndexMax - FreqIndex1kHz) : double(FreqIndexMin - FreqIndex1kHz);
    // Rounded to three significant digits with two decimals written; a first
    // decimal of 6 to 9 then goes one step further away from zero.
    const QString fixed =
        QString::number(QLocale::c().toDouble(QString::number(t, 'g', 3)), 'f', 2);
    // Worked: t = 4.67 reads "4.67" with first decimal 6, becomes 5.67 and is truncated to 5; t =
    // 4.5 gives 4; t = -4.7 gives -5.
    double value = QLocale::c().toDouble(fixed);
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    if (dot >= 0 && dot + 1 < fixed.size()) {
        const QChar d = fixed.at(dot + 1);
        if (d >= QLatin1Char('6') && d <= QLatin1Char('9'))
            value += value < 0 ? -1.0 : 1.0;
    }
    r.freqUd->position = TruncToInt(value);
    // The frequency snaps to the chosen step, and that step's value, not hz, is written to the
    // box.
    freqWork = Precision(1000.0 * std::pow(FreqIndexStep, r.freqUd->position));
    r.freq->ShowText(FreqText(freqWork));
}

void PeqEditorBase::DoSetQValue(int row, double qIndex)
{
    RowControls& r = Row(row);
    // qIndex is a table index, not a Q; it is truncated here, and only the shown text clamps it
    // into the table.
    r.qUd->position = TruncToInt(qIndex);
    r.q->ShowText(QText(QTableValue(r.qUd->position)));
}

void PeqEditorBase::DoSetGainValue(int row, double db)
{
    RowControls& r = Row(row);
    // Worked with 2 steps per dB: 3.7 dB stores 7 steps, while the box shows "3.7dB" as given.
    r.gainUd->position = TruncToInt(db * config.gainStepsPerDb);
    r.gain->ShowText(GainText(db));
}

void PeqEditorBase::DoSetEqParamValue(int row, double hz, double qIndex, double db, int type, bool bypass)
{
    // Every value is set first and Change fires once at the end; no Touch, so the selected row
    // stays as it was.
    DoSetFreqValue(row, hz);
    DoSetGainValue(row, db);
    RowControls& r = Row(row);
    // A type outside the list clears the selection.
    r.type->setCurrentIndex(type >= 0 && type < r.type->count() ? type : -1);
    r.bypassFlag = bypass;
    DoSetQValue(row, qIndex);
    Change();
}

void PeqEditorBase::SetTypeValue(int row, int type)
{
    RowControls& r = Row(row);
    r.type->setCurrentIndex(type >= 0 && type < r.type->count() ? type : -1);
    // A value set from code fires Change but does not Touch the row.
    Change();
}

void PeqEditorBase::SetBypassValue(int row, bool bypass)
{
    Row(row).bypassFlag = bypass;
    Change();
}

// --- Selection -------------------------------------------------------------

BgrColor PeqEditorBase::TextColor(int row) const
{
    // Read from the frequency box, which SetColor keeps in step with the Q and gain boxes.
    return BgrFromQColor(Row(row).freq->palette().color(QPalette::Text));
}

void PeqEditorBase::SetColor(int row, BgrColor c)
{
    // Negative rows and rows past the shown ones do nothing, so -1 stands for "no row".
    if (row < 0 || row >= channelNumber || row >= RowCount())
        return;
    RowControls& r = rows[std::size_t(row)];
    SetTextColor(r.freq, c);
    SetTextColor(r.q, c);
    SetTextColor(r.gain, c);
}

void PeqEditorBase::SetNowIndex(int row)
{
    // Takes the highlight off the current row but keeps currentRow.
    if (row < 0) {
        SetColor(currentRow, normalTextColor);
        return;
    }
    // A row beyond the table is kept as "no band selected"; SetColor ignores
    // it, so nothing outside the rows is touched.
    if (row != currentRow) {
        SetColor(currentRow, normalTextColor);
        currentRow = row;
        SetColor(currentRow, HighlightColor);
    } else if (currentRow != previousRow) {
        SetColor(previousRow, normalTextColor);
        previousRow = currentRow;
        SetColor(currentRow, HighlightColor);
    }
}

void PeqEditorBase::Touch(int row)
{
    // Records the row the user just worked on; SetNowIndex with that row moves the highlight.
    previousRow = currentRow;
    currentRow = row;
}

void PeqEditorBase::Change()
{
    // With no OnChange nothing happens, the bypass recolouring included.
    if (!OnChange)
        return;
    for (int i = 0; i < std::min(channelNumber, RowCount()); ++i) {
        RowControls& r = rows[std::size_t(i)];
        r.bypass->SetBackColor(r.bypassFlag ? BypassOnColor : bypassBackColor);
    }
    OnChange(this);
}

// --- Typed entry -----------------------------------------------------------

void PeqEditorBase::FrequencyEntered(int row)
{
    RowControls& r = Row(row);
    QString s = r.freq->text();
    // Each suffix spelling found chops the last two characters, so a unit is expected at the end:
    // "2.5kHz" becomes "2.5k", then "2.5" in kHz.
    for (const char* hz : {"HZ", "Hz", "hZ", "hz"})
        if (s.contains(QLatin1String(hz)))
            s.chop(2);
    bool inKHz = false;
    for (const char* k : {"k", "K"}) {
        if (s.contains(QLatin1String(k))) {
            s.chop(1);
            inKHz = true;
        }
    }
    bool ok = IsPlainNumberText(s, inKHz);
    double value = ok ? QLocale::c().toDouble(s, &ok) : 0.0;
    if (ok) {
        // "00", "0.0" or "0k" are no frequency at all: the bottom of the scale.
        const int index = value > 0.0 ? FreqToIndex(value, inKHz ? 1 : 0) : FreqIndexMin;
        r.freqUd->position = index - FreqIndex1kHz;
        r.freq->ShowText(FreqText(IndexToFrequency(index)));
    } else {
        // Bad text is replaced by the stored frequency, and the caret goes to the end of it.
        r.freq->ShowText(FreqText(IndexToFrequency(r.freqUd->position + FreqIndex1kHz)));
        r.freq->end(false);
    }
    Touch(row);
    Change();
}

void PeqEditorBase::QfactorEntered(int row)
{
    RowControls& r = Row(row);
    const QString s = r.q->text();
    bool ok = IsPlainNumberText(s);
    double v = ok ? QLocale::c().toDouble(s, &ok) : 0.0;
    if (ok) {
        // Typed Q is bounded to 0.4 to 128: "200" gives 128, "0.1" gives 0.4, and "0" is refused
        // as text.
        if (v > 128.0)
            v = 128.0;
        if (v <= 0.4)
            v = 0.4;
        r.qUd->position = std::clamp(QToIndex(v), QIndexMin, QIndexMax);
    }
    r.q->ShowText(QText(QTableValue(r.qUd->position)));
    // Only refused text moves the caret; a valid entry leaves it where ShowText puts it.
    if (!ok)
        r.q->end(false);
    Touch(row);
    Change();
}

void PeqEditorBase::GainEntered(int row)
{
    RowControls& r = Row(row);
    QString s = r.gain->text();
    for (const char* db : {"DB", "Db", "dB", "db"})
        if (s.contains(QLatin1String(db)))
            s.chop(2);

    // Only digits, one dot and one minus pass the character check; where the minus sits is left to
    // the number parser.
    bool valid = !s.isEmpty() && s != QLatin1String("-") && s != QLatin1String(".")
                 && s.count(QLatin1Char('.')) <= 1 && s.count(QLatin1Char('-')) <= 1;
    for (QChar ch : s)
        if (!(ch.isDigit() && ch.unicode() < 128) && ch != QLatin1Char('.') && ch != QLatin1Char('-'))
            valid = false;
    if (valid) {
        const qsizetype dot = s.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            if (dot + 1 >= s.size())
                valid = false;
            else
                s.truncate(dot + 2);   // one decimal kept, the rest dropped unrounded
        }
    }

    if (valid) {
        bool ok = false;
        double v = QLocale::c().toDouble(s, &ok);
        if (!ok) {
            // A misplaced sign ("3-", "1-2"): reported, and the row keeps its
            // value and text.
            ShowMessage(QStringLiteral("'%1' is not a valid floating point value").arg(s));
            return;
        }
        // Gain is bounded to ±12 dB before it is turned into steps.
        if (v < -12.0)
            v = -12.0;
        else if (v > 12.0)
            v = 12.0;
        r.gainUd->position = TruncToInt(v * config.gainStepsPerDb);
        // The box shows the stepped value: with 2 steps per dB and 0.5 dB per step, "3.7" stores 7
        // steps and shows "3.5dB".
        r.gain->ShowText(GainText(r.gainUd->position * config.gainPerStep));
    } else {
        r.gain->ShowText(GainText(r.gainUd->position * config.gainPerStep));
        r.gain->end(false);
    }
    Touch(row);
    Change();
}

// --- Clicks, lists and the mouse --------------------------------------------

void PeqEditorBase::FrequencyUpDownClick(int row)
{
    RowControls& r = Row(row);
    // The up-down has already moved its position when onClick runs; the text is rebuilt from it.
    freqWork = Precision(1000.0 * std::pow(FreqIndexStep, r.freqUd->position));
    r.freq->ShowText(FreqText(freqWork));
    Touch(row);
    Change();
    // The up-down takes focus only while it is shown.
    if (r.freqUd->isVisible())
        r.freqUd->setFocus(Qt::MouseFocusReason);
}

void PeqEditorBase::QfactorUpDownClick(int row)
{
    RowControls& r = Row(row);
    // Same order as the frequency click: text from the new position, then Touch, then Change.
    r.q->ShowText(QText(QTableValue(r.qUd->position)));
    Touch(row);
    Change();
    if (r.qUd->isVisible())
        r.qUd->setFocus(Qt::MouseFocusReason);
}

void PeqEditorBase::GainUpDownClick(int row)
{
    RowControls& r = Row(row);
    // gainWork keeps the stepped gain, at the configured precision, as it is written to the box.
    gainWork = Precision(r.gainUd->position * config.gainPerStep);
    r.gain->ShowText(GainText(gainWork));
    Touch(row);
    Change();
    if (r.gainUd->isVisible())
        r.gainUd->setFocus(Qt::MouseFocusReason);
}

void PeqEditorBase::PeqTypeChange(int row)
{
    // Reached only from the activated signal, so a selection made from code never Touches a row.
    Touch(row);
    Change();
}

void PeqEditorBase::PeqTypeMouseWheel(int row, QWheelEvent* e, bool& handled)
{
    // Without a handler, handled stays false and the list scrolls its own selection.
    if (!OnPeqTypeMouseWheel)
        return;
    // Passes the vertical wheel delta and the pointer's screen position.
    OnPeqTypeMouseWheel(Row(row).type, e->modifiers(), e->angleDelta().y(),
                        e->globalPosition().toPoint(), handled);
}

void PeqEditorBase::ByPassClick(int row)
{
    Touch(row);
    RowControls& r = Row(row);
    r.bypassFlag = !r.bypassFlag;
    // The button is recoloured here at once, because Change skips the recolouring while OnChange
    // is unset.
    r.bypass->SetBackColor(r.bypassFlag ? BypassOnColor : bypassBackColor);
    Change();
}

void PeqEditorBase::EditMouseDown(int row, QMouseEvent* e)
{
    Touch(row);
    if (OnEditMouseDown) {
        // The position is relative to the edit box that was clicked, not to the editor.
        const QPoint p = e->position().toPoint();
        OnEditMouseDown(this, e->button(), e->modifiers(), p.x(), p.y());
    }
}
