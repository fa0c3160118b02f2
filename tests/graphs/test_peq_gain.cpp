/*
 * Tests the band-gain PEQ editor, a grid of up to 50 filter rows, each with frequency, Q and gain
 * boxes, a type list and a bypass button. The tests cover construction defaults, row geometry, and
 * how typed text and setter values land on fixed scales: frequency steps of 1/30 octave around 1
 * kHz from -170 to 130, Q indexes 0 to 100 into QTable, and gain in tenths of a decibel from -120
 * to 120. They also cover when OnChange fires, how the current row is highlighted, and the focus
 * path that commits typed text. Every test builds a fresh editor in SetUp, counts OnChange calls
 * and collects reported messages in MessageCapture.
 */
#include "graphs/MyPEQGain.h"
#include "link/Conversions.h"
#include "GraphsTestSupport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Fixture shared by every test here: a fresh editor whose OnChange handler counts calls and keeps
// the last sender. Tests reset changes to zero just before the action they check.
class PeqGainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        editor = std::make_unique<TMyPEQGain>();
        // Tests compare lastSender with the editor itself, so a commit reports the editor as
        // sender, not the box that was typed into.
        editor->OnChange = [this](QObject* sender) {
            ++changes;
            lastSender = sender;
        };
    }

    // The main window's setting for input A: 20 rows on 520 x 530.
    void LayOutAsInputA()
    {
        editor->SetChannelNumber(20);
        editor->resize(520, 530);
        editor->RePaint();
    }

    // setText alone commits nothing (see OnlyEnterAndLeavingReadTheText); the Return key is what
    // makes the editor read the box.
    void TypeAndEnter(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Sends a synthetic FocusOut carrying a reason, because the editor reads the box only for some
    // reasons: Tab leaving reads it, while ActiveWindowFocusReason and PopupFocusReason do not.
    void Leave(QLineEdit* edit, Qt::FocusReason reason = Qt::TabFocusReason)
    {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(edit, &out);
    }

    std::unique_ptr<TMyPEQGain> editor;
    // Collects reported message texts; tests expect it to stay empty for valid input and for input
    // that is silently rejected.
    MessageCapture messages;
    int changes = 0;
    QObject* lastSender = nullptr;
};

// --- Construction and layout ----------------------------------------------

TEST_F(PeqGainTest, ConstructionDefaults)
{
    EXPECT_EQ(editor->RowCount(), 50);
    EXPECT_EQ(editor->GetChannelNumber(), 50);
    EXPECT_EQ(editor->GetTopBottomSpace(), 15);
    EXPECT_FALSE(editor->GetUpdownVisable());
    EXPECT_FALSE(editor->GetTitleVisable());
    EXPECT_EQ(editor->size(), QSize(490, 420));
    EXPECT_EQ(editor->NormalTextColor(), 0x000000u);
    EXPECT_EQ(editor->FreqWorkingValue(), 1000.0);
    EXPECT_EQ(editor->GainWorkingValue(), 0.0);
    // Rows 0, 19 and 49 sample the first row, a middle row and the last of the 50.
    for (int row : {0, 19, 49}) {
        EXPECT_EQ(editor->FreqEdit(row)->text(), "1.00KHz");
        EXPECT_EQ(editor->QEdit(row)->text(), "0.40");
        EXPECT_EQ(editor->GainEdit(row)->text(), "0dB");
        EXPECT_EQ(editor->NumberLabel(row)->text(), QString::number(row + 1));
        EXPECT_EQ(editor->GetTypeValue(row), 1);
        EXPECT_FALSE(editor->GetBypassValue(row));
        EXPECT_EQ(editor->TypeList(row)->count(), 5);
    }
    EXPECT_EQ(editor->TypeList(0)->itemText(0), " Peak       ");
    EXPECT_EQ(editor->TypeList(0)->itemText(4), " High Cut   ");
    // Construction geometry for 490 x 420 and 50 rows: c = 84, h = 7.
    EXPECT_EQ(editor->NumberLabel(2)->y(), 15 + 7 * 2 + 8);
    EXPECT_EQ(editor->FreqEdit(2)->geometry().topLeft(), QPoint(40, 15 + 7 * 2 + 7));
    EXPECT_EQ(editor->FreqEdit(2)->width(), 84);
}

TEST_F(PeqGainTest, NumberColoursFollowTheBandColourCycle)
{
    // Fourteen colours, so row 14 wraps back to row 0's colour and rows 27 and 41 both take entry
    // 13.
    const BgrColor cycle[] = {0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x00FF00, 0xFF0000, 0xF0CAA6,
                              0x800080, 0x808000, 0x000080, 0xF0FBFF, 0x008080, 0x808080, 0x800000};
    for (int row : {0, 6, 13, 14, 27, 41}) {
        const QColor c = editor->NumberLabel(row)->palette().color(QPalette::WindowText);
        EXPECT_EQ(BgrFromQColor(c), cycle[row % 14]) << "row " << row;
    }
}

// One layout expectation: c is the width of each edit column, h the row pitch, firstNumberTop the
// y of row 0's number label.
struct LayoutCase {
    int width, height, rows;
    bool titles;
    int c, h;
    int firstNumberTop;
};

TEST_F(PeqGainTest, RowGeometry)
{
    // Without titles the first number label sits at the top/bottom space plus 8, 15 + 8 = 23; with
    // titles shown it moves down to 36 and the pitch shrinks from 29 to 27 on the same 452 x 180.
    const LayoutCase cases[] = {
        {520, 530, 20, false, 90, 24, 23},
        {452, 180, 5, false, 76, 29, 23},
        {452, 180, 5, true, 76, 27, 36},
        {610, 210, 5, false, 108, 35, 23},
    };
    for (const LayoutCase& lc : cases) {
        TMyPEQGain e;
        e.SetChannelNumber(lc.rows);
        e.resize(lc.width, lc.height);
        if (lc.titles)
            e.SetTitleVisable(true);   // relayouts: the size differs
        else
            e.RePaint();
        // Left edge of the columns; each column starts 8 pixels after the previous one, so with c
        // = 90 the boxes sit at 40, 138, 236, 334 and 438.
        const int x0 = 32;
        for (int i = 0; i < lc.rows; ++i) {
            SCOPED_TRACE(testing::Message() << lc.width << "x" << lc.height << " row " << i);
            const int y = lc.firstNumberTop + lc.h * i;
            EXPECT_EQ(e.NumberLabel(i)->geometry().topLeft(), QPoint(12, y));
            EXPECT_EQ(e.NumberLabel(i)->width(), 20);
            // The edit boxes sit one pixel above the number label's top and are 21 high; only the
            // type list takes the full row pitch as its height.
            EXPECT_EQ(e.FreqEdit(i)->geometry(), QRect(x0 + 8, y - 1, lc.c, 21));
            EXPECT_EQ(e.QEdit(i)->geometry(), QRect(x0 + lc.c + 16, y - 1, lc.c, 21));
            EXPECT_EQ(e.GainEdit(i)->geometry(), QRect(x0 + 2 * lc.c + 24, y - 1, lc.c, 21));
            EXPECT_EQ(e.TypeList(i)->geometry(), QRect(x0 + 3 * lc.c + 32, y - 1, lc.c + 8, lc.h));
            EXPECT_EQ(e.BypassButton(i)->geometry(), QRect(x0 + 4 * lc.c + 46, y - 1, lc.c - 14, 21));
            EXPECT_EQ(e.BypassButton(i)->text(), "   BYPASS   ");
            EXPECT_FALSE(e.FreqEdit(i)->isHidden());
        }
        // Rows past the channel number are hidden, and their type list and number label are parked
        // at y = 10000 instead of being laid out.
        for (int i = lc.rows; i < 50; ++i) {
            EXPECT_TRUE(e.FreqEdit(i)->isHidden()) << "row " << i;
            EXPECT_TRUE(e.BypassButton(i)->isHidden()) << "row " << i;
            EXPECT_EQ(e.TypeList(i)->y(), 10000) << "row " << i;
            EXPECT_EQ(e.NumberLabel(i)->y(), 10000) << "row " << i;
        }
        if (lc.titles) {
            // Title 0 heads the number column; title 2 heads the third column, 16 + c + 33 from
            // the left and 15 narrower than the column.
            EXPECT_EQ(e.TitleLabel(0)->geometry(), QRect(12, 15, 20, lc.h));
            EXPECT_EQ(e.TitleLabel(2)->geometry(), QRect(16 + lc.c + 33, 15, lc.c - 15, lc.h));
            EXPECT_EQ(e.TitleLabel(5)->text(), "Bypass");
        }
    }
}

TEST_F(PeqGainTest, InputAColumnsMatchTheMainWindow)
{
    LayOutAsInputA();
    // Traced with x0 = 32 and c = 90: Q at 32 + 90 + 16 = 138, gain at 32 + 180 + 24 = 236, type
    // at 32 + 270 + 32 = 334, bypass at 32 + 360 + 46 = 438 and 90 - 14 = 76 wide.
    EXPECT_EQ(editor->FreqEdit(0)->x(), 40);
    EXPECT_EQ(editor->QEdit(0)->x(), 138);
    EXPECT_EQ(editor->GainEdit(0)->x(), 236);
    EXPECT_EQ(editor->TypeList(0)->x(), 334);
    EXPECT_EQ(editor->BypassButton(0)->x(), 438);
    EXPECT_EQ(editor->BypassButton(0)->width(), 76);
    // Row 19's label is at 23 + 24 * 19 = 479; row 1's frequency box at 23 + 24 - 1 = 46.
    EXPECT_EQ(editor->NumberLabel(19)->y(), 479);
    EXPECT_EQ(editor->FreqEdit(1)->y(), 46);
}

TEST_F(PeqGainTest, RelayoutOnlyWhenTheSizeChanged)
{
    LayOutAsInputA();
    const QRect before = editor->FreqEdit(3)->geometry();
    // Changing the row count and top space and calling RePaint with the size unchanged keeps the
    // old layout, so row 3 keeps its place and row 15 stays visible.
    editor->SetChannelNumber(10);
    editor->SetTopBottomSpace(40);
    editor->RePaint();
    EXPECT_EQ(editor->FreqEdit(3)->geometry(), before);
    EXPECT_FALSE(editor->FreqEdit(15)->isHidden());
    // One pixel taller is a new size, so RePaint now lays out 10 rows with a top space of 40: row
    // 0's label lands at 40 + 8 = 48 and row 15 is hidden.
    editor->resize(520, 531);
    editor->RePaint();
    EXPECT_TRUE(editor->FreqEdit(15)->isHidden());
    EXPECT_EQ(editor->NumberLabel(0)->y(), 40 + 8);
}

TEST_F(PeqGainTest, UpDownsNarrowTheBoxesAndStepTheirValue)
{
    editor->SetChannelNumber(5);
    editor->SetUpdownVisable(true);
    editor->resize(452, 180);
    editor->RePaint();
    // With up-downs shown each box gives 20 pixels to its 20 x 19 up-down, which sits just right
    // of the box on the box's top line, y = 23.
    EXPECT_EQ(editor->FreqEdit(0)->width(), 76 - 20);
    EXPECT_EQ(editor->FreqUpDown(0)->geometry(),
              QRect(editor->FreqEdit(0)->geometry().right() + 1, 23, 20, 19));

    changes = 0;
    PeqUpDown* gainUd = editor->GainUpDown(2);
    // A click at y = 2 hits the upper half and steps up; y = 17 hits the lower half and steps
    // down. Each click fires one change and makes row 2 current.
    QTest::mouseClick(gainUd, Qt::LeftButton, {}, QPoint(10, 2));
    EXPECT_EQ(editor->GetGainStep(2), 1);
    EXPECT_EQ(editor->GainEdit(2)->text(), "0.1dB");
    QTest::mouseClick(editor->FreqUpDown(2), Qt::LeftButton, {}, QPoint(10, 17));
    EXPECT_EQ(editor->GetFreqStep(2), -1);
    // One step down from step 0 is 1000 * 2^(-1/30), about 977.2 Hz; the Q click below steps from
    // index 0 (0.40) to 0.42.
    EXPECT_EQ(editor->FreqEdit(2)->text(), "977.2Hz");
    QTest::mouseClick(editor->QUpDown(2), Qt::LeftButton, {}, QPoint(10, 2));
    EXPECT_EQ(editor->QEdit(2)->text(), "0.42");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(editor->GetNowIndex(), 2);
}

TEST_F(PeqGainTest, ChannelNumberLimitsAndEvents)
{
    struct Case { int set; int stored; int events; };
    // 60 is stored as 50, 0 and -4 as 1; setting the stored value again (the second 20) fires
    // nothing, any other value fires once.
    const Case cases[] = {{60, 50, 1}, {20, 20, 1}, {20, 20, 0}, {0, 1, 1}, {-4, 1, 1}, {50, 50, 1}};
    for (const Case& c : cases) {
        changes = 0;
        editor->SetChannelNumber(c.set);
        EXPECT_EQ(editor->GetChannelNumber(), c.stored) << "set " << c.set;
        EXPECT_EQ(changes, c.events) << "set " << c.set;
    }
    // Fifty stays fifty: 60 differs from the stored 50 and still fires.
    changes = 0;
    editor->SetChannelNumber(60);
    EXPECT_EQ(changes, 1);
}

TEST_F(PeqGainTest, LanguageTextsKeepEverySelection)
{
    LayOutAsInputA();
    // -1 leaves row 7 with no type selected; the test checks that this survives the language
    // change too.
    editor->SetTypeValue(0, 0);
    editor->SetTypeValue(3, 4);
    editor->SetTypeValue(7, -1);
    editor->SetEqTypeString(QString::fromUtf8("峰值"), 0);
    // Indexes 5 and -1 are outside the five types and are ignored.
    editor->SetEqTypeString("ignored", 5);
    editor->SetEqTypeString("ignored", -1);
    editor->SetBypassString(QString::fromUtf8("旁通"));
    // Stored only: nothing shows until the language is applied.
    EXPECT_EQ(editor->TypeList(0)->itemText(0), " Peak       ");
    // ChangeLanguage applies the stored strings to every row, shown or not; items not given a
    // string, such as item 4, keep their text and each row keeps its selection.
    editor->ChangeLanguage();
    EXPECT_EQ(editor->TypeList(0)->itemText(0), QString::fromUtf8("峰值"));
    EXPECT_EQ(editor->TypeList(19)->itemText(0), QString::fromUtf8("峰值"));
    EXPECT_EQ(editor->TypeList(0)->count(), 5);
    EXPECT_EQ(editor->TypeList(0)->itemText(4), " High Cut   ");
    EXPECT_EQ(editor->BypassButton(5)->text(), QString::fromUtf8("旁通"));
    EXPECT_EQ(editor->GetTypeValue(0), 0);
    EXPECT_EQ(editor->GetTypeValue(3), 4);
    EXPECT_EQ(editor->GetTypeValue(7), -1);
    // A relayout keeps the selections as well; row 1 still has the default type 1.
    editor->resize(520, 500);
    editor->RePaint();
    EXPECT_EQ(editor->GetTypeValue(0), 0);
    EXPECT_EQ(editor->GetTypeValue(3), 4);
    EXPECT_EQ(editor->GetTypeValue(1), 1);
}

// --- Typed entry -------------------------------------------------------------

struct TypedCase {
    const char* text;
    int value;           // frequency step, Q index or gain step afterwards
    const char* shown;   // the box's text afterwards
};

TEST_F(PeqGainTest, TypedFrequency)
{
    LayOutAsInputA();
    // The text is read as a number with an optional k and Hz (any case) and rounded to the nearest
    // 1/30 octave step, clamped to -170..130. For example "2.5KHZ": 30 * log2(2.5) = 39.66, so
    // step 40, 2519.84 Hz, shown "2.52KHz"; "25k" clamps to 130, "5" to -170. "0.0", "00" and "0k"
    // clamp to the bottom, while a bare "0" is rejected.
    const TypedCase cases[] = {
        {"1k", 0, "1.00KHz"},        {"1000Hz", 0, "1.00KHz"},   {"2.5KHZ", 40, "2.52KHz"},
        {"20000", 130, "20.16KHz"},  {"5", -170, "19.7Hz"},      {"977.2Hz", -1, "977.2Hz"},
        {"0.0", -170, "19.7Hz"},     {"00", -170, "19.7Hz"},     {"0k", -170, "19.7Hz"},
        {"100hz", -100, "99.2Hz"},   {"25k", 130, "20.16KHz"},   {"1.5k", 18, "1.52KHz"},
        {".5k", -30, "500.0Hz"},     {"5.", -170, "19.7Hz"},
        // Invalid: the row keeps step 30 (2.00KHz).
        {"0", 30, "2.00KHz"},        {"1.2.3", 30, "2.00KHz"},   {"abc", 30, "2.00KHz"},
        {"", 30, "2.00KHz"},         {"k", 30, "2.00KHz"},       {"Hz", 30, "2.00KHz"},
        {"-100", 30, "2.00KHz"},     {".", 30, "2.00KHz"},       {"1 k", 30, "2.00KHz"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from step 30 (2000 Hz), so a rejected text shows 2.00KHz again.
        editor->SetFreqValue(4, 2000.0);
        changes = 0;
        QLineEdit* edit = editor->FreqEdit(4);
        TypeAndEnter(edit, QString::fromUtf8(c.text));
        EXPECT_EQ(editor->GetFreqStep(4), c.value);
        EXPECT_EQ(edit->text(), c.shown);
        // Even rejected text fires exactly one change and makes row 4 the current row.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(lastSender, editor.get());
        EXPECT_EQ(editor->GetNowIndex(), 4);
        // The stored value is the step's exact frequency, checked to a relative tolerance of
        // 1e-12.
        const double hz = 1000.0 * std::pow(2.0, c.value / 30.0);
        EXPECT_NEAR(editor->GetFreqValue(4), hz, hz * 1e-12);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(PeqGainTest, TypedQ)
{
    LayOutAsInputA();
    // Typed Q lands on a QTable index clamped to 0..100: "200" goes to index 100 (128.00), "0.1"
    // to index 0 (0.40), "3" to index 35. "0.0" is accepted and clamps to the bottom, but "0" and
    // negative values are rejected.
    const TypedCase cases[] = {
        {"200", 100, "128.00"}, {"0.1", 0, "0.40"},   {"1.26", 20, "1.26"}, {"0.0", 0, "0.40"},
        {"12.7", 60, "12.70"},  {"3", 35, "3.00"},    {"128", 100, "128.00"}, {"0.71", 10, "0.71"},
        // Invalid: the row keeps index 20.
        {"0", 20, "1.26"},      {"", 20, "1.26"},     {"1.2.3", 20, "1.26"}, {"-3", 20, "1.26"},
        {"abc", 20, "1.26"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.text);
        editor->SetQValue(6, 20.0);
        changes = 0;
        TypeAndEnter(editor->QEdit(6), QString::fromUtf8(c.text));
        EXPECT_EQ(editor->GetQIndex(6), c.value);
        EXPECT_EQ(editor->QEdit(6)->text(), c.shown);
        EXPECT_DOUBLE_EQ(editor->GetQValue(6), QTable[std::size_t(c.value)]);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(editor->GetNowIndex(), 6);
    }
}

TEST_F(PeqGainTest, TypedGain)
{
    LayOutAsInputA();
    // Typed gain is cut after one decimal and kept in tenths, clamped to plus or minus 120:
    // "5.67dB" becomes 56 and shows "5.6dB", "20" becomes 120 and shows "12dB", "-0" is 0. A
    // leading plus, a trailing point or a space before the unit is rejected without a message.
    const TypedCase cases[] = {
        {"5.67dB", 56, "5.6dB"}, {"-3.25", -32, "-3.2dB"}, {"20", 120, "12dB"},   {"-20", -120, "-12dB"},
        {"1.5", 15, "1.5dB"},    {"-11.7db", -117, "-11.7dB"}, {"0.05", 0, "0dB"}, {".3", 3, "0.3dB"},
        {"-.3DB", -3, "-0.3dB"}, {"12.0", 120, "12dB"},   {"-0", 0, "0dB"},
        // Invalid: the row keeps step 25.
        {"5.", 25, "2.5dB"},     {"-", 25, "2.5dB"},      {".", 25, "2.5dB"},    {"", 25, "2.5dB"},
        {"--1", 25, "2.5dB"},    {"1.2.3", 25, "2.5dB"},  {"+3", 25, "2.5dB"},   {"3 dB", 25, "2.5dB"},
        {"dB", 25, "2.5dB"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.text);
        editor->SetGainValue(9, 2.5);
        changes = 0;
        TypeAndEnter(editor->GainEdit(9), QString::fromUtf8(c.text));
        EXPECT_EQ(editor->GetGainStep(9), c.value);
        EXPECT_EQ(editor->GainEdit(9)->text(), c.shown);
        // The value is always step * 0.1, never the typed number itself.
        EXPECT_DOUBLE_EQ(editor->GetGainValue(9), c.value * 0.1);
        EXPECT_EQ(changes, 1);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(PeqGainTest, MisplacedMinusIsReportedAndChangesNothing)
{
    LayOutAsInputA();
    editor->SetGainValue(2, -4.0);
    // A minus sign after the first character is reported; the message quotes the number part
    // without its unit, so "1-2dB" is reported as '1-2'.
    const struct { const char* typed; const char* reported; } cases[] = {
        {"3-", "'3-' is not a valid floating point value"},
        {"1-2dB", "'1-2' is not a valid floating point value"},
        {".-", "'.-' is not a valid floating point value"},
    };
    int expectedMessages = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        changes = 0;
        editor->GainEdit(2)->setText(c.typed);
        QTest::keyClick(editor->GainEdit(2), Qt::Key_Return);
        ++expectedMessages;
        ASSERT_EQ(messages.texts.size(), expectedMessages);
        EXPECT_EQ(messages.texts.last(), c.reported);
        // A reported text leaves the row's step (-40), the typed text, the change count and the
        // current row all as they were.
        EXPECT_EQ(editor->GetGainStep(2), -40);
        EXPECT_EQ(editor->GainEdit(2)->text(), c.typed);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(editor->GetNowIndex(), 0);
    }
    // Cut after one decimal, what follows no longer counts.
    TypeAndEnter(editor->GainEdit(2), "3.2-1");
    EXPECT_EQ(editor->GetGainStep(2), 32);
    EXPECT_EQ(messages.texts.size(), expectedMessages);
}

TEST_F(PeqGainTest, OnlyEnterAndLeavingReadTheText)
{
    LayOutAsInputA();
    changes = 0;
    QLineEdit* edit = editor->FreqEdit(1);
    // Escape, an arrow key and a letter do not commit; the row keeps step 0.
    edit->setText("2k");
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(editor->GetFreqStep(1), 0);

    edit->setText("2k");
    QTest::keyClick(edit, Qt::Key_Enter);   // the keypad's Enter too
    // Leaving by Tab reads the box again even though it already shows 2.00KHz, so the count
    // reaches two.
    Leave(edit);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(editor->GetFreqStep(1), 30);
    EXPECT_EQ(edit->text(), "2.00KHz");

    // A message box or another window taking the focus is not leaving.
    Leave(edit, Qt::ActiveWindowFocusReason);
    Leave(edit, Qt::PopupFocusReason);
    EXPECT_EQ(changes, 2);
    // Leaving the Q and gain boxes each fire a change even though their text was not touched.
    Leave(editor->QEdit(1));
    Leave(editor->GainEdit(1));
    EXPECT_EQ(changes, 4);
}

TEST_F(PeqGainTest, TypingStopsAtSevenCharactersButCodeMayWriteMore)
{
    LayOutAsInputA();
    QLineEdit* edit = editor->FreqEdit(0);
    edit->clear();
    // Typing stops at seven characters, but SetFreqValue writes the eight-character "20.16KHz".
    QTest::keyClicks(edit, "123456789");
    EXPECT_EQ(edit->text(), "1234567");
    editor->SetFreqValue(0, 20000.0);
    EXPECT_EQ(edit->text(), "20.16KHz");
}

// --- Value operations ----------------------------------------------------------

TEST_F(PeqGainTest, FrequencyStepOfGivenHertz)
{
    // Unlike typed text, the box then shows the step's frequency, not the given one. 1275.74 and
    // 1276.33 lie on either side of a step boundary; zero, negative and NaN values all go to step
    // -170. Each call fires one change.
    const struct { double hz; int step; const char* shown; } cases[] = {
        {1000.0, 0, "1.00KHz"},   {1275.74, 10, "1.26KHz"}, {1276.33, 11, "1.29KHz"},
        {1137.6, 5, "1.12KHz"},   {782.77, -11, "775.6Hz"}, {19.7, -170, "19.7Hz"},
        {20000.0, 130, "20.16KHz"}, {300.8, -52, "300.8Hz"},
        // No frequency at all lands at the bottom of the scale.
        {0.0, -170, "19.7Hz"}, {-50.0, -170, "19.7Hz"},
        {std::numeric_limits<double>::quiet_NaN(), -170, "19.7Hz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        changes = 0;
        editor->SetFreqValue(3, c.hz);
        EXPECT_EQ(editor->GetFreqStep(3), c.step);
        EXPECT_EQ(editor->FreqEdit(3)->text(), c.shown);
        EXPECT_EQ(changes, 1);
    }
    // Setters never move the current row.
    EXPECT_EQ(editor->GetNowIndex(), 0);
}

TEST_F(PeqGainTest, EveryGridFrequencyGivesItsOwnStep)
{
    // Both the grid frequency and the exact power of two for every index 0..300 must give step
    // index - 170, so no grid point falls on the wrong side of a boundary.
    for (int index = 0; index <= 300; ++index) {
        editor->SetFreqValue(0, IndexToFrequency(index));
        ASSERT_EQ(editor->GetFreqStep(0), index - 170) << "index " << index;
        editor->SetFreqValue(0, 1000.0 * std::pow(2.0, (index - 170) / 30.0));
        ASSERT_EQ(editor->GetFreqStep(0), index - 170) << "index " << index;
    }
}

TEST_F(PeqGainTest, EveryTenthOfADecibelGivesItsOwnStep)
{
    // Every index 0..240 gives gain step index - 120 through both SetGainValue and
    // SetEqParamValue.
    for (int index = 0; index <= 240; ++index) {
        const double db = IndexToGain(index);
        editor->SetGainValue(1, db);
        ASSERT_EQ(editor->GetGainStep(1), index - 120) << "gain " << db;
        editor->SetEqParamValue(2, 1000.0, 0.0, db, 0, false);
        ASSERT_EQ(editor->GetGainStep(2), index - 120) << "gain " << db;
    }
    editor->SetEqParamValue(2, 1000.0, 0.0, -11.7, 0, false);
    EXPECT_EQ(editor->GainEdit(2)->text(), "-11.7dB");
    // The text shows the given value, not the step.
    editor->SetGainValue(1, 0.15);
    EXPECT_EQ(editor->GetGainStep(1), 1);
    EXPECT_EQ(editor->GainEdit(1)->text(), "0.15dB");
}

TEST_F(PeqGainTest, SetEqParamValueFillsTheRowWithOneChange)
{
    LayOutAsInputA();
    changes = 0;
    // One change for the whole row; Q 35.9 is stored as index 35 and shows 3.00, gain -6.5 dB
    // becomes step -65, and bypass on turns the button to 0x8080FF.
    editor->SetEqParamValue(7, 2519.84, 35.9, -6.5, 2, true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(editor->GetFreqStep(7), 40);
    EXPECT_EQ(editor->FreqEdit(7)->text(), "2.52KHz");
    EXPECT_EQ(editor->GetQIndex(7), 35);
    EXPECT_EQ(editor->QEdit(7)->text(), "3.00");
    EXPECT_EQ(editor->GetGainStep(7), -65);
    EXPECT_EQ(editor->GainEdit(7)->text(), "-6.5dB");
    EXPECT_EQ(editor->GetTypeValue(7), 2);
    EXPECT_TRUE(editor->GetBypassValue(7));
    EXPECT_EQ(editor->BypassButton(7)->BackColor(), std::optional<BgrColor>(0x8080FF));
    EXPECT_EQ(editor->GetNowIndex(), 0);
}

TEST_F(PeqGainTest, QIndexIsStoredAsGivenAndReadWithinTheTable)
{
    // SetQValue takes an index, not a Q: 20.9 is stored as 20, while 150 and -3 are stored
    // unclamped and only clamped into QTable when read or shown.
    const struct { double given; int stored; const char* shown; double q; } cases[] = {
        {20.0, 20, "1.26", 1.26}, {20.9, 20, "1.26", 1.26}, {100.0, 100, "128.00", 128.0},
        {60.0, 60, "12.70", 12.7}, {150.0, 150, "128.00", 128.0}, {-3.0, -3, "0.40", 0.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        editor->SetQValue(5, c.given);
        EXPECT_EQ(editor->GetQIndex(5), c.stored);
        EXPECT_EQ(editor->QEdit(5)->text(), c.shown);
        EXPECT_DOUBLE_EQ(editor->GetQValue(5), c.q);
    }
}

TEST_F(PeqGainTest, RowsOutsideTheTableAreClamped)
{
    // Row 70 is written to row 49 and row -2 to row 0; reads clamp the same way, so row -1 reads
    // row 0 and row 999 reads row 49.
    editor->SetGainValue(70, 3.0);
    EXPECT_EQ(editor->GetGainStep(49), 30);
    editor->SetFreqValue(-2, 2000.0);
    EXPECT_EQ(editor->GetFreqStep(0), 30);
    EXPECT_EQ(editor->GetFreqStep(-1), 30);
    EXPECT_DOUBLE_EQ(editor->GetGainValue(999), 3.0);
    editor->SetTypeValue(1, 9);   // no such type: nothing selected
    EXPECT_EQ(editor->GetTypeValue(1), -1);
}

// --- Events --------------------------------------------------------------------

TEST_F(PeqGainTest, BypassClickTogglesAndColours)
{
    LayOutAsInputA();
    // Bypass on shows 0x8080FF; bypass off goes back to the colour set here.
    editor->SetBypassBackColor(0xC0C0C0);
    changes = 0;
    PeqBypassButton* button = editor->BypassButton(4);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(editor->GetBypassValue(4));
    EXPECT_EQ(button->BackColor(), std::optional<BgrColor>(0x8080FF));
    EXPECT_EQ(editor->GetNowIndex(), 4);
    EXPECT_EQ(changes, 1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(editor->GetBypassValue(4));
    EXPECT_EQ(button->BackColor(), std::optional<BgrColor>(0xC0C0C0));
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(editor->GetBypassValue(3));
}

TEST_F(PeqGainTest, ALockedBypassButtonStillShowsItsCaption)
{
    // A locked editor (Auto work mode) keeps its buttons readable: the
    // caption stays apart from the grey face, only dimmed.
    LayOutAsInputA();
    editor->SetBypassBackColor(0xC0C0C0);
    editor->setEnabled(false);
    PeqBypassButton* button = editor->BypassButton(1);
    ASSERT_FALSE(button->text().isEmpty());
    // Counts pixels inside a 2-pixel margin that are more than 40 grey levels darker than the
    // face; more than 10 such pixels means a caption was drawn.
    const QImage face = button->grab().toImage();
    const QRgb grey = qRgb(0xC0, 0xC0, 0xC0);
    int darker = 0;
    for (int y = 2; y < face.height() - 2; ++y)
        for (int x = 2; x < face.width() - 2; ++x)
            if (qGray(face.pixel(x, y)) + 40 < qGray(grey))
                ++darker;
    EXPECT_GT(darker, 10) << "the locked button's caption does not show on its face";
}

TEST_F(PeqGainTest, WithoutOnChangeOnlyTheClickRecolours)
{
    LayOutAsInputA();
    editor->SetBypassBackColor(0xC0C0C0);
    editor->OnChange = nullptr;
    // Without a handler SetBypassValue stores the state but does not recolour the button, while a
    // click recolours its own button.
    editor->SetBypassValue(2, true);
    EXPECT_TRUE(editor->GetBypassValue(2));
    EXPECT_EQ(editor->BypassButton(2)->BackColor(), std::optional<BgrColor>(0xC0C0C0));
    QTest::mouseClick(editor->BypassButton(3), Qt::LeftButton);
    EXPECT_EQ(editor->BypassButton(3)->BackColor(), std::optional<BgrColor>(0x8080FF));
    // The next change with a handler brings every button up to date.
    editor->OnChange = [this](QObject*) { ++changes; };
    editor->SetTypeValue(0, 0);
    EXPECT_EQ(editor->BypassButton(2)->BackColor(), std::optional<BgrColor>(0x8080FF));
}

TEST_F(PeqGainTest, EveryValueSetterFiresOnce)
{
    changes = 0;
    editor->SetFreqValue(0, 500.0);
    editor->SetQValue(0, 10.0);
    editor->SetGainValue(0, 1.0);
    editor->SetTypeValue(0, 3);
    editor->SetBypassValue(0, true);
    editor->SetEqParamValue(1, 500.0, 10.0, 1.0, 3, false);
    EXPECT_EQ(changes, 6);
    // Moving the current row and setting a row colour are not value changes and fire nothing.
    editor->SetNowIndex(1);
    editor->SetColor(0, 0x123456);
    EXPECT_EQ(changes, 6);
}

TEST_F(PeqGainTest, TypePickByTheUserFiresButNotFromCode)
{
    LayOutAsInputA();
    changes = 0;
    // A selection made from code fires nothing; the Down key moves row 5 from type 3 to 4, fires
    // once and makes row 5 current.
    editor->TypeList(5)->setCurrentIndex(3);
    EXPECT_EQ(changes, 0);
    QTest::keyClick(editor->TypeList(5), Qt::Key_Down);
    EXPECT_EQ(editor->GetTypeValue(5), 4);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(editor->GetNowIndex(), 5);
}

TEST_F(PeqGainTest, WheelOverATypeListGoesToTheOwner)
{
    LayOutAsInputA();
    QObject* wheelSender = nullptr;
    int wheelDelta = 0;
    editor->OnPeqTypeMouseWheel = [&](QObject* sender, Qt::KeyboardModifiers, int delta, QPoint,
                                      bool& handled) {
        wheelSender = sender;
        wheelDelta = delta;
        // Setting handled keeps the wheel from changing the list, so the selection stays at 2 and
        // no change fires.
        handled = true;
    };
    QComboBox* list = editor->TypeList(2);
    list->setCurrentIndex(2);
    changes = 0;
    QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    EXPECT_EQ(wheelSender, list);
    EXPECT_EQ(wheelDelta, -120);
    EXPECT_EQ(editor->GetTypeValue(2), 2);
    EXPECT_EQ(changes, 0);
}

TEST_F(PeqGainTest, MousePressSelectsTheRowAndHighlightFollows)
{
    LayOutAsInputA();
    QObject* pressSender = nullptr;
    Qt::MouseButton pressButton = Qt::NoButton;
    // The press reports the editor as sender; the highlight only moves when the owner calls
    // SetNowIndex from this handler.
    editor->OnEditMouseDown = [&](QObject* sender, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        pressSender = sender;
        pressButton = b;
        editor->SetNowIndex(editor->GetNowIndex());   // what the owner does
    };
    const BgrColor normal = editor->NormalTextColor();
    const BgrColor green = 0x00B000;

    editor->SetNowIndex(0);   // current and previous are both 0: no highlight
    EXPECT_EQ(editor->TextColor(0), normal);

    // A right click on row 3's Q box makes row 3 current and, through the handler, green
    // (0x00B000).
    QTest::mouseClick(editor->QEdit(3), Qt::RightButton);
    EXPECT_EQ(pressSender, editor.get());
    EXPECT_EQ(pressButton, Qt::RightButton);
    EXPECT_EQ(editor->GetNowIndex(), 3);
    EXPECT_EQ(editor->TextColor(3), green);
    EXPECT_EQ(editor->TextColor(0), normal);

    editor->SetNowIndex(3);   // again: nothing
    EXPECT_EQ(editor->TextColor(3), green);

    QTest::mouseClick(editor->FreqEdit(6), Qt::LeftButton);
    EXPECT_EQ(editor->TextColor(6), green);
    EXPECT_EQ(editor->TextColor(3), normal);

    // -1 removes the highlight but keeps 6 as the current index.
    editor->SetNowIndex(-1);
    EXPECT_EQ(editor->TextColor(6), normal);
    EXPECT_EQ(editor->GetNowIndex(), 6);

    editor->SetNowIndex(8);   // from code: moves at once
    EXPECT_EQ(editor->TextColor(8), green);
    EXPECT_EQ(editor->GetNowIndex(), 8);

    // An index beyond the rows is "no band selected": nothing highlighted,
    // and the next band selected from code lights up.
    editor->SetNowIndex(50);
    EXPECT_EQ(editor->GetNowIndex(), 50);
    EXPECT_EQ(editor->TextColor(8), normal);
    editor->SetNowIndex(0);
    EXPECT_EQ(editor->TextColor(0), green);
}

TEST_F(PeqGainTest, NormalColourNeverComesFromAHighlightedRow)
{
    editor->SetChannelNumber(20);
    editor->SetNowIndex(5);
    // Row 0 is green when the relayout below runs.
    editor->SetNowIndex(0);   // row 0 highlighted
    EXPECT_EQ(editor->TextColor(0), 0x00B000u);
    editor->resize(520, 530);
    // The relayout must not take row 0's green as the normal text colour, so moving to row 2 turns
    // row 0 black again.
    editor->RePaint();        // relayout while row 0 is green
    editor->SetNowIndex(2);
    EXPECT_EQ(editor->TextColor(0), editor->NormalTextColor());
    EXPECT_EQ(editor->NormalTextColor(), 0x000000u);
}

TEST_F(PeqGainTest, ColourPropertiesReachTheShownRows)
{
    LayOutAsInputA();
    editor->SetEditBackColor(0xFFFFFF);
    editor->SetLabelColor(0x0000FF);
    EXPECT_EQ(BgrFromQColor(editor->GainEdit(19)->palette().color(QPalette::Base)), 0xFFFFFFu);
    EXPECT_EQ(BgrFromQColor(editor->TitleLabel(1)->palette().color(QPalette::WindowText)), 0x0000FFu);
    // With 20 rows shown, row 25 and row -1 are ignored by SetColor.
    editor->SetColor(25, 0x00B000);   // not shown: ignored
    EXPECT_EQ(editor->TextColor(25), 0x000000u);
    editor->SetColor(-1, 0x00B000);
    EXPECT_EQ(editor->TextColor(0), 0x000000u);
}

}  // namespace

namespace {

// Garbage typed into every box never leaves a row outside its scale, and the
// box always ends up showing the row's value (or, after a reported
// misplaced sign, the text as typed).
TEST_F(PeqGainTest, ArbitraryTypingKeepsRowsOnTheirScales)
{
    // Random text in random boxes must always leave all three values of the row within their
    // scales.
    LayOutAsInputA();
    const QString pool = QStringLiteral("0123456789..--kKhHzZdDbB x+e,");
    // Fixed-seed linear congruential generator, so every run types the same 3000 strings; the
    // shift drops the low bits, which repeat with short periods.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // Lengths 0 to 8, so the empty string is included.
        const int length = int(next() % 9);
        for (int i = 0; i < length; ++i)
            text += pool.at(qsizetype(next() % std::uint32_t(pool.size())));
        const int row = int(next() % 20);
        const int box = int(next() % 3);
        // Box 0 is frequency, 1 is Q, 2 is gain.
        QLineEdit* edit = box == 0 ? editor->FreqEdit(row) : box == 1 ? editor->QEdit(row) : editor->GainEdit(row);
        const qsizetype reportedBefore = messages.texts.size();
        TypeAndEnter(edit, text);
        SCOPED_TRACE(text.toStdString());
        const int freqStep = editor->GetFreqStep(row);
        const int qIndex = editor->GetQIndex(row);
        const int gainStep = editor->GetGainStep(row);
        ASSERT_GE(freqStep, -170);
        ASSERT_LE(freqStep, 130);
        ASSERT_GE(qIndex, 0);
        ASSERT_LE(qIndex, 100);
        ASSERT_GE(gainStep, -120);
        ASSERT_LE(gainStep, 120);
        // Only the gain box reports a misplaced sign, and then its text stays exactly as typed.
        if (messages.texts.size() != reportedBefore) {
            ASSERT_EQ(box, 2);
            ASSERT_EQ(edit->text(), text);
            continue;
        }
        // Otherwise the box shows the formatted text of the row's stored value.
        const QString expected =
            box == 0   ? TMyPEQGain::FreqText(IndexToFrequency(freqStep + 170))
            : box == 1 ? TMyPEQGain::QText(QTable[std::size_t(qIndex)])
                       : TMyPEQGain::GainText(gainStep * 0.1);
        ASSERT_EQ(edit->text(), expected);
    }
    // Checks that at least one of the 3000 strings went down the reporting path.
    EXPECT_FALSE(messages.texts.isEmpty());   // the misplaced-sign path was taken too
}

}  // namespace

namespace {

// The real focus path: typing into one box and clicking into another row
// reads the typed text once, then selects the clicked row.
TEST_F(PeqGainTest, ClickingIntoAnotherRowReadsTheLeftBox)
{
    LayOutAsInputA();
    // A shown, active window lets Qt move the focus itself, so the focus-out comes from the real
    // click instead of a synthetic event.
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    int presses = 0;
    editor->OnEditMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++presses; };

    QLineEdit* freq = editor->FreqEdit(1);
    freq->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(freq->hasFocus());
    freq->selectAll();
    changes = 0;
    QTest::keyClicks(freq, "2k");
    // Typing alone commits nothing.
    EXPECT_EQ(changes, 0);

    // The click moves the focus: the frequency box commits "2k" as step 30 with one change, the
    // press handler runs once and row 2 becomes current.
    QTest::mouseClick(editor->QEdit(2), Qt::LeftButton);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(editor->GetFreqStep(1), 30);
    EXPECT_EQ(freq->text(), "2.00KHz");
    EXPECT_EQ(editor->GetNowIndex(), 2);
    editor->hide();
}

}  // namespace
