// The preset lists and the name dialog: which preset a row means, what a
// store renames, what the name becomes on its way to the unit.

#include "dialogs/FRecallPreset.h"
#include "dialogs/FStoreName.h"
#include "dialogs/FStorePreset.h"
#include "mainwindow/LanguageTexts.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Copies the name's bytes one for one into a std::string, so a recorded store can be compared with
// a plain byte literal, bytes above ASCII included.
std::string Bytes(const TfmStoreName::NameBytes& b) { return std::string(b.begin(), b.end()); }

// The three windows wired together, with the main window's side recorded.
class PresetDialogs : public ::testing::Test {
protected:
    // Both lists share the one name dialog, and the name dialog holds both lists, so a store can
    // rename the matching row in each; the main window's side is four callbacks that only record
    // what they receive in the fields below.
    void SetUp() override
    {
        name.recallList = &recall;
        name.storeList = &store;
        recall.nameDialog = &name;
        store.nameDialog = &name;
        // Read at call time, so a test that sets linked to false before clicking OK changes what
        // the name dialog sees.
        name.isLinked = [this] { return linked; };
        name.setLinkWatchdogLimit = [this](int t) { watchdog = t; };
        name.storePreset = [this](int index, const TfmStoreName::NameBytes& n) { stores.push_back({index, Bytes(n)}); };
        name.recallPreset = [this](int number) { recalls.push_back(number); };
    }
    // Hides all three windows, since a test can stop at a failed ASSERT with any of them still
    // shown.
    void TearDown() override
    {
        name.hide();
        recall.hide();
        store.hide();
    }

    // Reads the name column of every row into one list, for before-and-after comparisons of a
    // whole list.
    QStringList Names(const PresetListWindow& list) const
    {
        QStringList out;
        for (int r = 0; r < list.RowCount(); ++r)
            out << list.PresetName(r);
        return out;
    }

    TfmRecallPreset recall;
    TfmStorePreset store;
    TfmStoreName name;
    // Each test starts with a linked unit and no calls recorded; tests change linked and read the
    // rest.
    bool linked = true;
    int watchdog = 0;
    std::vector<std::pair<int, std::string>> stores;
    std::vector<int> recalls;
};

} // namespace

TEST_F(PresetDialogs, ListsStartWithTheirNumbersAndNames)
{
    // The recall list has one more row than the store list: row 0 is the fixed preset F01, and
    // rows 1 to 16 are U01 to U16, which are the store list's rows 0 to 15.
    ASSERT_EQ(recall.RowCount(), 17);
    ASSERT_EQ(store.RowCount(), 16);
    EXPECT_EQ(recall.PresetNumber(0), "F01");
    EXPECT_EQ(recall.PresetName(0), "KTV1");
    EXPECT_EQ(recall.PresetNumber(1), "U01");
    EXPECT_EQ(recall.PresetNumber(16), "U16");
    EXPECT_EQ(store.PresetNumber(0), "U01");
    EXPECT_EQ(store.PresetNumber(15), "U16");
    for (int r = 1; r < 17; ++r)
        EXPECT_EQ(recall.PresetName(r), "Default");
    // Names change only through the name dialog, never by typing into the grid.
    EXPECT_EQ(recall.vledPresetName->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(PresetDialogs, ChoosingARowTitlesTheNameDialogAndPicksThePreset)
{
    // Each case gives the list, the row clicked, the title and name the dialog must show, and
    // whether it opens for a store.
    const struct {
        PresetListWindow* list;
        int row;
        const char* title;
        const char* shown;
        bool storeMode;
    } cases[] = {
        {&recall, 0, "F01 : ", "KTV1", false},
        {&recall, 1, "U01 : ", "Default", false},
        {&recall, 16, "U16 : ", "Default", false},
        {&store, 0, "U01 : ", "Default", true},
        {&store, 15, "U16 : ", "Default", true},
    };
    for (const auto& c : cases) {
        c.list->show();
        // A real click on the row's name cell.
        QTableWidget* grid = c.list->vledPresetName;
        // Scrolls first so the cell lies inside the viewport; a click at the centre of a cell out
        // of view would hit nothing.
        grid->scrollToItem(grid->item(c.row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(c.row, 1)).center());
        EXPECT_TRUE(name.isVisible()) << c.title;
        // The title is the row's number followed by " : ", e.g. row 1 of the recall list gives
        // "U01 : ".
        EXPECT_EQ(name.lTitle->text(), c.title);
        EXPECT_EQ(name.edName->text(), c.shown) << "without the trailing blanks";
        // PresetIndex is the row in the list it came from, so the same index means a different
        // preset in the two lists.
        EXPECT_EQ(name.PresetIndex(), c.row);
        EXPECT_EQ(name.StoreMode(), c.storeMode);
        EXPECT_EQ(name.edName->isEnabled(), c.storeMode) << "a recall shows the name, it does not edit it";
        name.bnCancel->click();
        EXPECT_FALSE(name.isVisible());
        EXPECT_TRUE(c.list->isVisible()) << "Cancel returns to the same list";
        c.list->bnCancel->click();
        EXPECT_FALSE(c.list->isVisible());
    }
    // Cancel at either step calls neither side of the main window.
    EXPECT_TRUE(stores.empty());
    EXPECT_TRUE(recalls.empty());
}

TEST_F(PresetDialogs, StoreSendsTheCutPaddedNameAndRenamesOnlyItsTwoRows)
{
    // Each case gives the text typed, the bytes the unit gets and the name then listed.
    const struct {
        const char* typed;
        const char* bytes;  // as sent to the unit
        const char* listed;
    } cases[] = {
        {"AB", "AB     ", "AB     "},
        {"50%Hall", "50%Hall", "50%Hall"},
        // Four two-byte characters are 8 bytes; the fourth does not fit.
        {"\u4E2D\u6587\u6D4B\u8BD5", "\xD6\xD0\xCE\xC4\xB2\xE2 ", "\u4E2D\u6587\u6D4B "},
    };
    // Rows 4, 5 and 6 are used, one per case, so each case renames a fresh row and the comparison
    // sees only its own change.
    int row = 4;
    for (const auto& c : cases) {
        stores.clear();
        const QStringList recallBefore = Names(recall);
        const QStringList storeBefore = Names(store);
        store.show();
        store.vledPresetNameSelectCell(row);
        name.edName->setText(QString::fromUtf8(c.typed));
        // The name is cut and padded to 7 bytes: "AB" gets five blanks, "50%Hall" is exactly 7 and
        // passes unchanged, and of the four characters three take 6 bytes, the fourth would make
        // 8, so it is dropped and one blank fills the seventh byte.
        QTest::keyClick(name.edName, Qt::Key_Return);  // Enter clicks OK
        ASSERT_EQ(stores.size(), 1u) << c.typed;
        EXPECT_EQ(stores[0].first, row) << "store list row r is preset r + 1 on the unit";
        EXPECT_EQ(stores[0].second, std::string(c.bytes)) << c.typed;
        // Each store sets the watchdog limit to 15 through the callback.
        EXPECT_EQ(watchdog, 15);
        EXPECT_FALSE(name.isVisible());
        EXPECT_FALSE(store.isVisible());
        QStringList recallAfter = recallBefore;
        // The same preset sits one row lower in the recall list, whose row 0 is F01; only these
        // two rows may change.
        recallAfter[row + 1] = QString::fromUtf8(c.listed);
        QStringList storeAfter = storeBefore;
        storeAfter[row] = QString::fromUtf8(c.listed);
        EXPECT_EQ(Names(recall), recallAfter) << c.typed;
        EXPECT_EQ(Names(store), storeAfter) << c.typed;
        ++row;
    }
}

TEST_F(PresetDialogs, WithoutALinkedUnitAStoreRenamesNothing)
{
    // The store callback is still called once, but with no linked unit neither list changes, while
    // the name dialog and the store list still close.
    linked = false;
    const QStringList before = Names(recall) + Names(store);
    store.show();
    store.vledPresetNameSelectCell(0);
    name.edName->setText("LIVE");
    name.btnOK->click();
    // The main window's store says "connect first"; the lists stay as they are.
    EXPECT_EQ(stores.size(), 1u);
    EXPECT_EQ(Names(recall) + Names(store), before);
    EXPECT_FALSE(store.isVisible());
}

TEST_F(PresetDialogs, RecallPassesTheRowAsPresetNumber)
{
    // The recall callback gets the row itself, so 0 is F01 and 1 is U01.
    for (int row : {0, 1, 16}) {
        recall.show();
        recall.vledPresetNameSelectCell(row);
        name.btnOK->click();
        EXPECT_FALSE(recall.isVisible());
        EXPECT_FALSE(name.isVisible());
    }
    EXPECT_EQ(recalls, (std::vector<int>{0, 1, 16}));
    EXPECT_TRUE(stores.empty());
    EXPECT_EQ(recall.PresetName(0), "KTV1") << "a recall renames nothing";
}

TEST_F(PresetDialogs, RowsAreAddressedByIndexWhateverTheNames)
{
    // The tab, the 0x01 byte, the carriage return and the line feed each become one blank, giving
    // "A B C" plus two blanks, seven characters.
    recall.SetPresetName(3, QStringLiteral("A\tB\x01" "C\r\n"));
    EXPECT_EQ(recall.PresetName(3), "A B C  ") << "control characters show as blanks";
    // Unlike a store, SetPresetName keeps a name longer than seven characters whole, and an empty
    // name is listed empty while its number stays.
    recall.SetPresetName(2, QStringLiteral("LONGER NAME THAN SEVEN"));
    recall.SetPresetName(4, QString());
    EXPECT_EQ(recall.PresetName(3), "A B C  ");
    EXPECT_EQ(recall.PresetName(2), "LONGER NAME THAN SEVEN");
    EXPECT_EQ(recall.PresetName(4), "");
    EXPECT_EQ(recall.PresetNumber(4), "U04");
    // Rows outside the list are ignored.
    const QStringList before = Names(recall);
    // Valid rows are 0 to 16 for recall and 0 to 15 for store, so -1, 17 and the store's 16 fall
    // outside and change nothing.
    recall.SetPresetName(-1, "X");
    recall.SetPresetName(17, "X");
    store.SetPresetName(16, "X");
    EXPECT_EQ(Names(recall), before);
    EXPECT_EQ(store.PresetName(15), "Default");
}

TEST_F(PresetDialogs, TextsComeFromTheLanguage)
{
    LanguageTexts texts;
    ASSERT_TRUE(texts.setLanguage(LanguageTexts::kEnglish));
    // One lookup serves all three windows and calls GetLanguageText each time it is asked; it is
    // set before any window is shown.
    auto lookup = [&texts](const QString& key) { return texts.GetLanguageText(key); };
    recall.languageText = lookup;
    store.languageText = lookup;
    name.languageText = lookup;
    recall.show();
    EXPECT_EQ(recall.lPresetSelect->text(), texts.GetLanguageText("SID_RECALL_PRESET"));
    EXPECT_EQ(recall.bnCancel->text(), texts.GetLanguageText("SID_CANCEL"));
    EXPECT_EQ(recall.vledPresetName->horizontalHeaderItem(0)->text(), texts.GetLanguageText("SID_NUMBER"));
    EXPECT_EQ(recall.vledPresetName->horizontalHeaderItem(1)->text(), texts.GetLanguageText("SID_NAME"));
    store.show();
    EXPECT_EQ(store.windowTitle(), texts.GetLanguageText("SID_SAVE_PRESET"));
    // Selecting a row opens the name dialog, which takes its own texts from its lookup.
    store.vledPresetNameSelectCell(2);
    EXPECT_EQ(name.lblPresetName->text(), texts.GetLanguageText("SID_PST_NAME"));
    EXPECT_EQ(name.btnOK->text(), texts.GetLanguageText("SID_EXIT_OK"));
    EXPECT_EQ(name.bnCancel->text(), texts.GetLanguageText("SID_EXIT_CANCEL"));
}

// Pictures of the three windows in both languages for a person to look at;
// written only when QE_SCREENSHOT_DIR names a folder.
TEST_F(PresetDialogs, Pictures)
{
    // Without the folder the test skips, so ordinary runs write no files.
    const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QE_SCREENSHOT_DIR to write the pictures";
    LanguageTexts texts;
    auto lookup = [&texts](const QString& key) { return texts.GetLanguageText(key); };
    recall.languageText = lookup;
    store.languageText = lookup;
    name.languageText = lookup;
    // A name of three wide characters followed by blanks, to see how the list draws them.
    recall.SetPresetName(3, QString::fromUtf8("\u6F14\u5531\u4F1A   "));
    // The lookup asks the texts each time, so switching the language and showing again draws each
    // window in the new language.
    for (const QString& lang : {LanguageTexts::kChineseGB, LanguageTexts::kEnglish}) {
        ASSERT_TRUE(texts.setLanguage(lang));
        recall.show();
        EXPECT_TRUE(recall.grab().save(dir + "/recall-" + lang + ".png"));
        recall.hide();
        store.show();
        // Opening the name dialog from the store list lets both be pictured in one pass; Cancel
        // closes it before the store list is hidden.
        store.vledPresetNameSelectCell(0);
        EXPECT_TRUE(store.grab().save(dir + "/store-" + lang + ".png"));
        EXPECT_TRUE(name.grab().save(dir + "/name-" + lang + ".png"));
        name.bnCancel->click();
        store.hide();
    }
}
