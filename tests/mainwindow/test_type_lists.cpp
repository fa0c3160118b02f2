// The band type lists of every equaliser in the window: each item shows
// whole, in the closed list and in its drop-down, in every language.
#include "MainWindowFixture.h"

#include "graphs/MyPEQGain.h"
#include "mainwindow/MainCatalogue.h"
#include "platform/Controls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QStyleOptionComboBox>
#include <QTest>

#include <string>

namespace {

// Where a closed list draws the chosen item: the style's edit field, less
// the pixel the label keeps on either side.
int LabelWidth(QComboBox* list)
{
    QStyleOptionComboBox opt;
    opt.initFrom(list);
    opt.editable = list->isEditable();
    opt.frame = list->hasFrame();
    opt.currentText = list->currentText();
    return list->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, list).width() - 2;
}

// The page each editor stands on.
const struct {
    const char* page;
    int channel;
} kEditors[] = {{"rzbMenuInA", 0}, {"rzbMenuInC", 2}, {"rzbMenuOut1", 3}, {"rzbMenuOut2", 4},
                {"rzbMenuOut3", 5}, {"rzbMenuOut4", 6}, {"rzbMenuOut5", 7}};

}  // namespace

TEST_F(MainWindowTest, BandTypeListsShowEveryItemWholeInEveryLanguage)
{
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    for (const char* language : {"English", "ChineseSimplified", "ChineseTraditional"}) {
        Get<QAction>(language)->trigger();
        for (const auto& e : kEditors) {
            Get<BitmapButton>(e.page)->click();
            TMyPEQGain* editor = main->EqEditor(e.channel);
            ASSERT_NE(editor, nullptr);
            ASSERT_TRUE(editor->isVisible()) << e.page;
            for (int row = 0; row < BandCount(e.channel); ++row) {
                QComboBox* list = editor->TypeList(row);
                ASSERT_EQ(list->count(), 5);
                for (int i = 0; i < list->count(); ++i) {
                    list->setCurrentIndex(i);
                    const QString text = list->itemText(i);
                    EXPECT_LE(list->fontMetrics().horizontalAdvance(text), LabelWidth(list))
                        << language << " " << ChannelSuffix(e.channel).toStdString() << " row " << row << " \""
                        << text.toStdString() << "\"";
                }
                list->setCurrentIndex(row % 5);
            }
        }
    }
}

// The type lists of the music page in English, closed and dropped down, for
// a person to look at; written only when QE_SCREENSHOT_DIR names a folder.
TEST_F(MainWindowTest, BandTypeListPictures)
{
    const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QE_SCREENSHOT_DIR to write the pictures";
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    for (const char* language : {"English", "ChineseSimplified"}) {
        Get<QAction>(language)->trigger();
        const QString prefix = QString(language) == "English" ? "en-" : "zh-";
        Get<BitmapButton>("rzbMenuInC")->click();
        TMyPEQGain* editor = main->EqEditor(2);
        for (int row = 0; row < 10; ++row)
            editor->TypeList(row)->setCurrentIndex(row % 5);
        EXPECT_TRUE(editor->grab().save(QDir(dir).filePath(prefix + "type-lists.png")));
        QComboBox* list = editor->TypeList(2);
        list->showPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->view()->window()));
        EXPECT_TRUE(list->view()->window()->grab().save(QDir(dir).filePath(prefix + "type-list-open.png")));
        list->hidePopup();
    }
}

// A list's drop-down shows its items in the list's own font, the one the
// list took to fit them, also after a language change refits it; a list
// never opened builds no drop-down at all (the editors hold dozens).
TEST_F(MainWindowTest, ADropDownUsesItsListsFontAndOnlyAnOpenedListBuildsOne)
{
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    Get<BitmapButton>("rzbMenuInA")->click();
    TMyPEQGain* editor = main->EqEditor(0);
    ASSERT_NE(editor, nullptr);
    for (int row = 0; row < BandCount(0); ++row)
        EXPECT_EQ(editor->TypeList(row)->findChild<QAbstractItemView*>(), nullptr) << "row " << row;
    QComboBox* list = editor->TypeList(0);
    for (const char* language : {"English", "ChineseSimplified", "English"}) {
        Get<QAction>(language)->trigger();
        list->showPopup();
        QWidget* popup = list->view()->window();
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, kWaitMs)) << language << ": never dropped down";
        EXPECT_EQ(list->view()->font().pixelSize(), list->font().pixelSize()) << language;
        for (int i = 0; i < list->count(); ++i)
            EXPECT_LE(list->view()->fontMetrics().horizontalAdvance(list->itemText(i)),
                      list->view()->visualRect(list->model()->index(i, 0)).width())
                << language << " \"" << list->itemText(i).toStdString() << "\"";
        list->hidePopup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, kWaitMs)) << language;
    }
    EXPECT_EQ(editor->TypeList(1)->findChild<QAbstractItemView*>(), nullptr);
}
