/*
 * Tests the high-pass/low-pass PEQ editor, a fixed grid of 15 rows whose frequency and Q behave as
 * on the band editor. Its gain works in half decibels from -24 to 24 steps, and its setters take
 * single-precision values. Unlike the band editor, SetChannelNumber fires no change and lays out
 * again at once. The fixture counts OnChange calls and collects reported messages.
 */
#include "graphs/MyPEQHpLp.h"
#include "link/Conversions.h"
#include "GraphsTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PeqHpLpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        editor = std::make_unique<TMyPEQHpLp>();
        editor->OnChange = [this](QObject*) { ++changes; };
    }

    void TypeAndEnter(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    std::unique_ptr<TMyPEQHpLp> editor;
    MessageCapture messages;
    int changes = 0;
};

TEST_F(PeqHpLpTest, FifteenRowsWithTheirOwnColours)
{
    EXPECT_EQ(editor->RowCount(), 15);
    EXPECT_EQ(editor->GetChannelNumber(), 15);
    EXPECT_EQ(editor->size(), QSize(490, 420));
    for (int i = 0; i < 15; ++i) {
        // Rows on the default 490 x 420 start at 23 with a pitch of 25.
        EXPECT_EQ(editor->NumberLabel(i)->y(), 23 + 25 * i) << "row " << i;
        EXPECT_EQ(editor->NumberLabel(i)->text(), QString::number(i + 1));
        EXPECT_EQ(editor->FreqEdit(i)->text(), "1.00KHz");
        EXPECT_EQ(editor->QEdit(i)->text(), "0.40");
        EXPECT_EQ(editor->GainEdit(i)->text(), "0dB");
    }
    auto colour = [&](int row) {
        return BgrFromQColor(editor->NumberLabel(row)->palette().color(QPalette::WindowText));
    };
    // Rows 13 and 14 get 0xC0C0C0 and black, not the entries 13 and 14 of the band editor's cycle.
    EXPECT_EQ(colour(0), 0x0000FFu);
    EXPECT_EQ(colour(12), 0x808080u);
    EXPECT_EQ(colour(13), 0xC0C0C0u);
    EXPECT_EQ(colour(14), 0x000000u);
}

TEST_F(PeqHpLpTest, ChannelNumberLimitsAndFiresNothing)
{
    // Values are clamped to 1..15, and no setting fires a change.
    const struct { int set; int stored; } cases[] = {{20, 15}, {15, 15}, {5, 5}, {0, 1}, {15, 15}};
    for (const auto& c : cases) {
        editor->SetChannelNumber(c.set);
        EXPECT_EQ(editor->GetChannelNumber(), c.stored) << "set " << c.set;
    }
    EXPECT_EQ(changes, 0);

    // Repaints at once: a size change shows the new row count immediately.
    editor->resize(452, 180);
    editor->SetChannelNumber(5);
    EXPECT_TRUE(editor->FreqEdit(5)->isHidden());
    EXPECT_EQ(editor->NumberLabel(4)->y(), 23 + 29 * 4);
    EXPECT_EQ(changes, 0);
}

TEST_F(PeqHpLpTest, TypedGainInHalfDecibels)
{
    // Typed gain is cut to a whole half decibel toward zero and clamped to plus or minus 24: 5.67
    // / 0.5 = 11.34 gives 11 (5.5dB), -3.25 / 0.5 = -6.5 gives -6, "20" gives 24 (12dB).
    const struct { const char* text; int step; const char* shown; } cases[] = {
        {"5.67dB", 11, "5.5dB"}, {"-3.25", -6, "-3dB"}, {"3.7", 7, "3.5dB"}, {"-0.3", 0, "0dB"},
        {".3", 0, "0dB"},        {"20", 24, "12dB"},    {"-20", -24, "-12dB"}, {"12", 24, "12dB"},
        {"-11.9Db", -23, "-11.5dB"},
        // Invalid: the row keeps step 3.
        {"5.", 3, "1.5dB"},      {"-", 3, "1.5dB"},     {"x", 3, "1.5dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        editor->SetGainValue(2, 1.5f);
        changes = 0;
        TypeAndEnter(editor->GainEdit(2), QString::fromUtf8(c.text));
        EXPECT_EQ(editor->GetGainStep(2), c.step);
        EXPECT_EQ(editor->GainEdit(2)->text(), c.shown);
        // The value is always step * 0.5.
        EXPECT_DOUBLE_EQ(editor->GetGainValue(2), c.step * 0.5);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(editor->GetNowIndex(), 2);
    }
    EXPECT_TRUE(messages.texts.isEmpty());

    changes = 0;
    // A misplaced minus is reported as on the band editor and leaves step 3 with no change.
    TypeAndEnter(editor->GainEdit(2), "3-");
    EXPECT_EQ(messages.texts, QStringList{"'3-' is not a valid floating point value"});
    EXPECT_EQ(editor->GetGainStep(2), 3);
    EXPECT_EQ(changes, 0);
}

TEST_F(PeqHpLpTest, TypedFrequencyAndQAsOnTheBandEditor)
{
    TypeAndEnter(editor->FreqEdit(1), "2.5KHZ");
    EXPECT_EQ(editor->GetFreqStep(1), 40);
    EXPECT_EQ(editor->FreqEdit(1)->text(), "2.52KHz");
    TypeAndEnter(editor->FreqEdit(1), "0.0");
    EXPECT_EQ(editor->GetFreqStep(1), -170);
    TypeAndEnter(editor->QEdit(1), "12.7");
    EXPECT_EQ(editor->GetQIndex(1), 60);
    EXPECT_EQ(editor->QEdit(1)->text(), "12.70");
    // Q values are kept in float, so 12.7 reads back as the float 12.7 widened to double.
    EXPECT_EQ(editor->GetQValue(1), double(12.7f));
    EXPECT_EQ(changes, 3);
}

TEST_F(PeqHpLpTest, GainSettersInSinglePrecision)
{
    // The box shows the float widened to double at 15 significant digits, so 3.3f shows
    // "3.29999995231628dB" while its step is 6 (6.6 cut toward zero).
    const struct { float db; int step; const char* shown; } cases[] = {
        {3.5f, 7, "3.5dB"}, {3.3f, 6, "3.29999995231628dB"}, {-11.5f, -23, "-11.5dB"},
        {-0.4f, 0, "-0.400000005960464dB"}, {12.0f, 24, "12dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.db);
        editor->SetGainValue(4, c.db);
        EXPECT_EQ(editor->GetGainStep(4), c.step);
        EXPECT_EQ(editor->GainEdit(4)->text(), c.shown);
        EXPECT_DOUBLE_EQ(editor->GetGainValue(4), c.step * 0.5);
        editor->SetEqParamValue(5, 1000.0f, 0.0f, c.db, 0, false);
        EXPECT_EQ(editor->GetGainStep(5), c.step);
    }
    // Every half decibel gives its own step.
    for (int step = -24; step <= 24; ++step) {
        editor->SetGainValue(0, step * 0.5f);
        ASSERT_EQ(editor->GetGainStep(0), step);
    }
}

TEST_F(PeqHpLpTest, OtherSettersMatchTheBandEditor)
{
    editor->SetQValue(3, 20.0f);
    EXPECT_EQ(editor->GetQIndex(3), 20);
    EXPECT_EQ(editor->QEdit(3)->text(), "1.26");
    EXPECT_EQ(editor->GetQValue(3), double(QTableFloat[20]));

    editor->SetFreqValue(3, 1276.33f);
    EXPECT_EQ(editor->GetFreqStep(3), 11);
    // The working value is the step's frequency rounded to float.
    EXPECT_EQ(editor->FreqWorkingValue(), double(float(1000.0 * std::pow(2.0, 11 / 30.0))));
    for (int index : {0, 1, 100, 169, 170, 171, 299, 300}) {
        editor->SetFreqValue(0, IndexToFrequency(index));
        EXPECT_EQ(editor->GetFreqStep(0), index - 170) << "index " << index;
    }

    editor->SetBypassValue(9, true);
    editor->SetBypassValue(2, false);
    QTest::mouseClick(editor->BypassButton(4), Qt::LeftButton);
    EXPECT_TRUE(editor->GetBypassValue(9));
    EXPECT_FALSE(editor->GetBypassValue(2));
    EXPECT_TRUE(editor->GetBypassValue(4));
    EXPECT_FALSE(editor->GetBypassValue(5));

    changes = 0;
    // SetTypeValue and SetEqParamValue each fire once; the later call sets type 2.
    editor->SetTypeValue(1, 3);
    editor->SetEqParamValue(1, 500.0f, 10.0f, 1.0f, 2, false);
    EXPECT_EQ(editor->GetTypeValue(1), 2);
    EXPECT_EQ(changes, 2);
    // Rows beyond the fifteen are clamped.
    editor->SetGainValue(40, 2.0f);
    EXPECT_EQ(editor->GetGainStep(14), 4);
}

}  // namespace
