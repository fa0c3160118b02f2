// The windows the Help menu opens: the test signal, the block diagram and
// the help pages.
#include "DialogFixture.h"

#include "dialogs/FBlock.h"
#include "dialogs/FIrCode.h"
#include "dialogs/FLink.h"
#include "dialogs/FLinkEnglish.h"
#include "dialogs/FRs232Code.h"
#include "dialogs/FRs232CodeEnglish.h"
#include "dialogs/FTest.h"
#include "dialogs/FWorkingStatus.h"
#include "dialogs/FWorkingStatusEnglish.h"
#include "dialogs/HelpTexts.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

// --- Test signal ---------------------------------------------------------------------

class TestSignalTest : public DialogTest {
protected:
    // Looks a mode button up by its object name; the tests use rbAnalogIn, rbPinkNoise,
    // rbWhiteNoise and rbSineWave.
    QRadioButton* Mode(const char* name) { return window.ControlAs<QRadioButton>(QString::fromLatin1(name)); }
    QComboBox* List() { return window.ControlAs<QComboBox>(QStringLiteral("cbSineFreq")); }
    // Picks an item of the list with the keyboard, as a user does.
    void Choose(int index)
    {
        // Starting one item above and pressing Down makes the change come from a key event, as a
        // user's would; for index 17 the list is first set to 16, then moved to 17.
        List()->setCurrentIndex(index - 1);
        QTest::keyClick(List(), Qt::Key_Down);
        // A failed ASSERT here ends only this helper, not the test that called it.
        ASSERT_EQ(List()->currentIndex(), index);
    }
    // The payloads sent since the last call; every one a 0x39 to the unit,
    // always queued.
    std::vector<BSTM> Sent()
    {
        // Checks the code, address and append flag of each recorded command and keeps only the
        // payloads, in the order they went out.
        std::vector<BSTM> out;
        for (const SentCommand& s : services.sent) {
            EXPECT_EQ(s.code, 0x39);
            EXPECT_EQ(s.address, 1);
            EXPECT_EQ(s.append, 1);
            out.push_back(s.payload);
        }
        // Emptying the record is what makes each call cover only what happened since the last one,
        // so an empty result proves that nothing went out.
        services.sent.clear();
        return out;
    }
    // A fresh window for each test, so every test starts on the analog input with nothing sent.
    TfmTest window;
};

TEST_F(TestSignalTest, StartsOnTheAnalogInputWithTheFixedList)
{
    EXPECT_EQ(window.windowTitle(), "Input Signal Select");
    EXPECT_TRUE(Mode("rbAnalogIn")->isChecked());
    EXPECT_FALSE(List()->isEditable()) << "a typed text would name no frequency";
    // 31 frequencies: 20Hz at index 0, 1KHz at 17 and 20KHz at 30.
    ASSERT_EQ(List()->count(), 31);
    EXPECT_EQ(List()->itemText(0), "20Hz");
    EXPECT_EQ(List()->itemText(17), "1KHz");
    EXPECT_EQ(List()->itemText(30), "20KHz");
    EXPECT_EQ(List()->currentIndex(), 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TestSignalTest, EveryChoiceGoesOutAtOnce)
{
    Mode("rbPinkNoise")->click();
    // A payload is {mode, list index}: as the checks below show, analog is 0, pink 1, white 2 and
    // sine 3; the index is still 0 here.
    EXPECT_EQ(Sent(), (std::vector<BSTM>{{1, 0}}));
    // The sine chosen by a frequency: once for the new mode, once for the list.
    Choose(17);
    // Choosing 17 both switches to the sine and changes the index, so the same payload {3, 17}
    // goes out twice.
    EXPECT_EQ(Sent(), (std::vector<BSTM>{{3, 17}, {3, 17}}));
    EXPECT_TRUE(Mode("rbSineWave")->isChecked());
    // Another frequency while the sine is on: once.
    Choose(18);
    EXPECT_EQ(Sent(), (std::vector<BSTM>{{3, 18}}));
    // The analog input keeps the list's index.
    Mode("rbAnalogIn")->click();
    // Leaving the sine keeps index 18 in the payload.
    EXPECT_EQ(Sent(), (std::vector<BSTM>{{0, 18}}));
    // The mode already chosen sends nothing.
    Mode("rbAnalogIn")->click();
    EXPECT_TRUE(Sent().empty());
    Mode("rbWhiteNoise")->click();
    EXPECT_EQ(Sent(), (std::vector<BSTM>{{2, 18}}));
}

TEST_F(TestSignalTest, ClosingLeavesTheSignalOnAndTheChoiceKept)
{
    // The steps run against the shown window: white noise, then bnExit, and the window's result is
    // handed back.
    act = [this](ShellWindow*) {
        Mode("rbWhiteNoise")->click();
        window.ControlAs<QPushButton>(QStringLiteral("bnExit"))->click();
        return window.result();
    };
    window.ShowModal();
    // Only the white-noise payload with the untouched first item; the exit button sends nothing of
    // its own.
    EXPECT_EQ(Sent(), (std::vector<BSTM>{{2, 0}}));
    EXPECT_FALSE(window.isVisible());
    // The choice outlives the closing, so the same window shows white noise when it opens again.
    EXPECT_TRUE(Mode("rbWhiteNoise")->isChecked());
}

TEST_F(TestSignalTest, NoIndexOutsideTheListIsEverSent)
{
    // Nothing a user can do leaves the list without a choice; should it
    // happen, no mode goes out with a made-up index.
    List()->setCurrentIndex(-1);
    // With no current item, a mode change sends nothing at all rather than an index of -1.
    Mode("rbPinkNoise")->click();
    EXPECT_TRUE(Sent().empty());
    // Typed keys may move the selection by the list's keyboard search; whatever index results must
    // stay between -1 and 30.
    QTest::keyClicks(List(), QStringLiteral("999"));
    EXPECT_GE(List()->currentIndex(), -1);
    EXPECT_LE(List()->currentIndex(), 30);
    // The second byte of each payload is the list index, so none may pass 30, the last item.
    for (const BSTM& p : Sent())
        EXPECT_LE(p[1], 30);
}

// --- Block diagram -----------------------------------------------------------------------

TEST_F(DialogTest, BlockDiagramTakesItsCaptionsFromTheLanguage)
{
    TfmBlock block;
    // Pairs of a label name and the language key its caption comes from; there must be 47 of them.
    const auto captions = TfmBlock::Captions();
    EXPECT_EQ(captions.size(), 47u);
    // Five labels keep the same caption in every language.
    const char* const fixed[][2] = {{"ilbInBAvSel", "DVD"}, {"iLabel7", "TV"}, {"iLabel11", "AUX"},
                                    {"iLabel12", "BGM"}, {"ilbMusicBBE", "BBE"}};
    for (const QString& language : {LanguageTexts::kEnglish, LanguageTexts::kChineseGB}) {
        SCOPED_TRACE(language.toStdString());
        // The language is set before the window is shown, so the captions are read after the
        // switch.
        main->Texts().setLanguage(language);
        block.show();
        for (const auto& [name, key] : captions) {
            auto* box = block.ControlAs<QLabel>(name);
            ASSERT_NE(box, nullptr) << name.toStdString();
            // A tall box may take its caption on two lines.
            EXPECT_EQ(box->text().remove(QLatin1Char('\n')), main->GetLanguageText(key)) << name.toStdString();
        }
        for (const auto& f : fixed)
            EXPECT_EQ(block.ControlAs<QLabel>(QString::fromLatin1(f[0]))->text(), f[1]);
        block.hide();
    }
    auto text = [&](const char* name) {
        return block.ControlAs<QLabel>(QString::fromLatin1(name))->text().remove(QLatin1Char('\n'));
    };
    // The microphone level and the effect level share a word in English only.
    EXPECT_NE(text("ilbMicGain"), text("ilbMicLevel"));
    main->Texts().setLanguage(LanguageTexts::kEnglish);
    block.show();
    EXPECT_EQ(text("ilbMicGain"), "LEVEL");
    EXPECT_EQ(text("ilbMicLevel"), "LEVEL");
    EXPECT_EQ(block.windowTitle(), "Block Diagram");
    // A fixed size.
    EXPECT_EQ(block.size(), QSize(1042, 241));
    block.hide();
}

TEST_F(DialogTest, BlockDiagramCaptionsFitTheirBoxes)
{
    TfmBlock block;
    for (const QString& language : {LanguageTexts::kEnglish, LanguageTexts::kChineseGB}) {
        main->Texts().setLanguage(language);
        block.show();
        for (QLabel* box : block.findChildren<QLabel*>()) {
            // Only labels whose names start with i are checked as captioned boxes.
            if (!box->objectName().startsWith(QLatin1String("i")))
                continue;
            const QFontMetrics m(box->font());
            const QStringList lines = box->text().split(QLatin1Char('\n'));
            // Each line of a caption must fit the box's inner width, and all its lines, one font
            // height each, its inner height; two lines of a 13-pixel font need 26 pixels.
            for (const QString& line : lines)
                EXPECT_LE(m.horizontalAdvance(line), box->contentsRect().width())
                    << box->objectName().toStdString() << " " << language.toStdString();
            EXPECT_LE(lines.size() * m.height(), box->contentsRect().height()) << box->objectName().toStdString();
        }
        block.hide();
    }
}

// --- Help pages --------------------------------------------------------------------------

namespace {
// A help page under test: its expected object name, a factory whose page the caller owns, the key
// of its title, its size when built and its size after closing.
struct PageCase {
    const char* name;
    std::function<HelpPage*()> make;
    const char* key;
    QSize create, close;
};

const std::vector<PageCase>& Pages()
{
    // Built once; tests below also pick pages by position: 0 fmLink, 1 fmLinkEnglish, 3
    // fmRs232CodeEnglish, 5 fmWorkingStatusEnglish, 6 fmIrCode. Some pages close at a size other
    // than their built size, such as fmLink at 736 then 733 wide.
    static const std::vector<PageCase> pages = {
        {"fmLink", [] { return new TfmLink; }, "SID_CONNECT_HELP", {736, 666}, {733, 666}},
        {"fmLinkEnglish", [] { return new TfmLinkEnglish; }, "SID_CONNECT_HELP", {736, 666}, {733, 666}},
        {"fmRs232Code", [] { return new TfmRs232Code; }, "SID_RS232_CODE", {755, 666}, {755, 666}},
        {"fmRs232CodeEnglish", [] { return new TfmRs232CodeEnglish; }, "SID_RS232_CODE", {744, 666}, {755, 666}},
        {"fmWorkingStatus", [] { return new TfmWorkingStatus; }, "SID_WORK_STATUS_HELP", {700, 677}, {700, 677}},
        {"fmWorkingStatusEnglish", [] { return new TfmWorkingStatusEnglish; }, "SID_WORK_STATUS_HELP", {700, 677},
         {700, 677}},
        {"fmIrCode", [] { return new TfmIrCode; }, "SID_INFRARED_CODE", {733, 666}, {733, 666}},
    };
    return pages;
}

// Scroll positions in pixels, read from the page's scroll bars.
int Vertical(HelpPage& p) { return p.ScrollBox()->verticalScrollBar()->value(); }
int Horizontal(HelpPage& p) { return p.ScrollBox()->horizontalScrollBar()->value(); }

// Sends one vertical wheel step to the page's view at (10, 10), with no pixel delta; 120 is one
// notch, and a negative delta scrolls down.
void Wheel(HelpPage& p, int delta)
{
    QWidget* view = p.ScrollBox()->viewport();
    const QPointF at(10, 10);
    QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &e);
}
}  // namespace

TEST_F(DialogTest, HelpPagesCaptionSizesAndCloseSize)
{
    for (const PageCase& c : Pages()) {
        SCOPED_TRACE(c.name);
        // Each page is built anew and must already have its object name and built size.
        std::unique_ptr<HelpPage> page(c.make());
        EXPECT_EQ(page->objectName(), c.name);
        EXPECT_EQ(page->size(), c.create);
        for (const QString& language : {LanguageTexts::kEnglish, LanguageTexts::kChineseGB}) {
            main->Texts().setLanguage(language);
            // While the page is open its title must be the language text; then it is maximised,
            // resized to 1000x500 and closed.
            act = [&](ShellWindow*) {
                EXPECT_EQ(page->windowTitle(), main->GetLanguageText(c.key));
                page->showMaximized();
                page->resize(1000, 500);
                page->close();
                return page->result();
            };
            page->ShowModal();
            // Whatever was done while it was open, the page leaves at its fixed closing size and
            // in neither the maximised nor the minimised state.
            EXPECT_EQ(page->size(), c.close);
            EXPECT_FALSE(page->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
        }
    }
}

TEST_F(DialogTest, HelpPagesCentreTheirContentInTheOuterWidth)
{
    // A page's position in Pages(), its outer width including the frame, and the content's
    // expected left edge.
    const struct {
        int page;
        int width;
        int left;
    } cases[] = {
        {1, 1030, 200}, {1, 700, 50}, {0, 730, 50}, {3, 750, 50}, {3, 950, 150},
        {5, 600, 10},   {5, 500, 10}, {5, 700, 60}, {6, 1030, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " at " + std::to_string(c.width));
        std::unique_ptr<HelpPage> page(Pages()[std::size_t(c.page)].make());
        page->show();
        // The frame's width is taken off so that the outer width comes out exactly at c.width.
        const int frame = page->frameGeometry().width() - page->width();
        page->resize(c.width - frame, 600);
        ASSERT_EQ(page->frameGeometry().width(), c.width);
        // fmLinkEnglish goes from 50 at 700 to 200 at 1030, while fmWorkingStatusEnglish stays at
        // 10 at both 500 and 600.
        EXPECT_EQ(page->Content()->x(), c.left);
        // The content keeps its top and size.
        EXPECT_EQ(page->Content()->y(), 16);
        page->hide();
    }
}

TEST_F(DialogTest, HelpPagesScrollByTheirKeysAndTheWheel)
{
    TfmRs232CodeEnglish page;
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const struct {
        int key;
        // PageDown and PageUp move by 666, the page's outer height set below; arrows move by 30;
        // Home, End and a letter leave the page where it is.
        int down, right;  // from the middle of the page
    } keys[] = {
        {Qt::Key_PageDown, 666, 0}, {Qt::Key_PageUp, -666, 0}, {Qt::Key_Down, 30, 0}, {Qt::Key_Up, -30, 0},
        {Qt::Key_Home, 0, 0},       {Qt::Key_End, 0, 0},       {Qt::Key_Right, 0, 30}, {Qt::Key_A, 0, 0},
    };
    // Narrow enough to scroll sideways too.
    page.resize(400, 666 - (page.frameGeometry().height() - page.height()));
    ASSERT_EQ(page.frameGeometry().height(), 666);
    // The range must reach past 700 + 666, so a PageDown from 700 is not cut short by the end of
    // the page.
    ASSERT_GT(page.ScrollBox()->verticalScrollBar()->maximum(), 700 + 666);
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        // Both bars are reset before each key, so every row is measured from the same place.
        page.ScrollBox()->verticalScrollBar()->setValue(700);
        page.ScrollBox()->horizontalScrollBar()->setValue(100);
        QTest::keyClick(&page, Qt::Key(k.key));
        EXPECT_EQ(Vertical(page), 700 + k.down);
        EXPECT_EQ(Horizontal(page), 100 + k.right);
    }
    page.ScrollBox()->horizontalScrollBar()->setValue(100);
    QTest::keyClick(&page, Qt::Key_Left);
    // Left moves 30 the other way: 100 becomes 70.
    EXPECT_EQ(Horizontal(page), 70);
    // A notch of the wheel is one line; half notches add up.
    page.ScrollBox()->verticalScrollBar()->setValue(700);
    // One notch down is one 30-pixel line: 700 to 730; two notches up make 670.
    Wheel(page, -120);
    EXPECT_EQ(Vertical(page), 730);
    Wheel(page, 120);
    Wheel(page, 120);
    EXPECT_EQ(Vertical(page), 670);
    // A half notch alone moves nothing; the second half completes a notch, and 670 becomes 700.
    Wheel(page, -60);
    EXPECT_EQ(Vertical(page), 670);
    Wheel(page, -60);
    EXPECT_EQ(Vertical(page), 700);
    // The place on the page is kept between showings.
    page.hide();
    page.show();
    // Hiding and showing again keeps the scroll position.
    EXPECT_EQ(Vertical(page), 700);
    page.hide();
}

TEST_F(DialogTest, HelpPagesKeepTheirStepsWhereverTheFocusIsInside)
{
    TfmRs232CodeEnglish page;
    page.show();
    page.activateWindow();
    // Key clicks need an active window, not just an exposed one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.resize(400, 666 - (page.frameGeometry().height() - page.height()));
    ASSERT_EQ(page.frameGeometry().height(), 666);
    const struct {
        int key;
        int down, right;  // from the middle of the page
    } keys[] = {
        {Qt::Key_PageDown, 666, 0}, {Qt::Key_PageUp, -666, 0}, {Qt::Key_Down, 30, 0},  {Qt::Key_Up, -30, 0},
        {Qt::Key_Right, 0, 30},     {Qt::Key_Left, 0, -30},    {Qt::Key_Home, 0, 0},   {Qt::Key_End, 0, 0},
    };
    auto press = [&](QWidget* target, const char* where) {
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(where) + " key " + std::to_string(k.key));
            page.ScrollBox()->verticalScrollBar()->setValue(700);
            page.ScrollBox()->horizontalScrollBar()->setValue(100);
            QTest::keyClick(target, Qt::Key(k.key));
            EXPECT_EQ(Vertical(page), 700 + k.down);
            EXPECT_EQ(Horizontal(page), 100 + k.right);
        }
    };
    // A click into the text, as a user reads and marks it: the keys go
    // where the focus went.
    page.ScrollBox()->verticalScrollBar()->setValue(700);
    // With the view scrolled to 700, the point (40, 700) of the content lies near the top of what
    // is shown.
    QTest::mouseClick(page.Content(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 700));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus after the click";
    // The click may leave the focus on the page itself or on any widget inside it.
    ASSERT_TRUE(focus == &page || page.isAncestorOf(focus));
    press(focus, "after a click into the text");
    // Every widget of the page that could hold the focus.
    const QScrollArea* box = page.ScrollBox();
    // Each of these widgets is given the keys in turn, and each must scroll the page by the same
    // steps; the cast only fits the scroll area into the list.
    const std::pair<QWidget*, const char*> inside[] = {
        {page.Content(), "text"},           {box->widget(), "page"},
        {box->viewport(), "view"},          {const_cast<QScrollArea*>(box), "scroll area"},
        {box->verticalScrollBar(), "vertical bar"}, {box->horizontalScrollBar(), "horizontal bar"},
    };
    for (const auto& [w, where] : inside)
        press(w, where);
    page.hide();
}

TEST_F(DialogTest, HelpPagesSayWhatTheirTopicAsks)
{
    // Turns page HTML into plain text, so the checks below see words and not markup.
    auto plain = [](const QString& html) {
        QTextDocument d;
        d.setHtml(html);
        return d.toPlainText();
    };
    // The command table names every command the editor sends.
    for (bool english : {true, false}) {
        const QString rs232 = plain(Rs232CodePage(english));
        for (int code : {0x04, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x17, 0x19, 0x1A, 0x20, 0x21, 0x22, 0x23, 0x24,
                         0x25, 0x26, 0x27, 0x28, 0x29, 0x2B, 0x2C, 0x2D, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35,
                         0x36, 0x37, 0x38, 0x39, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x43, 0x44, 0x45, 0x46, 0x47,
                         0x48, 0x49, 0x4A, 0x60, 0x61, 0x62, 0x63, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6F})
            EXPECT_TRUE(rs232.contains(QStringLiteral("0x") + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper()))
                << std::hex << code << (english ? " en" : " zh");
        EXPECT_TRUE(rs232.contains("115200"));
        // A sample frame that must appear exactly as written.
        EXPECT_TRUE(rs232.contains("10 02 00 01 09 33 07 02 82 00 8C 00 28 00 10 03 19"));
    }
    // The echo feedback equaliser's row names each field of its payload.
    auto row = [](const QString& html, const QString& code) {
        QTextDocument d;
        d.setHtml(html);
        // The first occurrence of the code must sit in a table cell; otherwise the result is empty
        // and the size check below fails.
        const QTextCursor at = d.find(code);
        QTextTable* table = at.currentTable();
        if (!table)
            return QStringList();
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            QTextTableCell cell = table->cellAt(table->cellAt(at).row(), c);
            QTextCursor text = cell.firstCursorPosition();
            // Selects from the start to the end of a cell to take its whole text.
            text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            cells << text.selectedText();
        }
        return cells;
    };
    const QStringList en = row(Rs232CodePage(true), "0x49");
    // Three columns; the second holds the fields of the payload.
    ASSERT_EQ(en.size(), 3);
    for (const char* field : {"band (0-2)", "filter kind (1 low cut, 0 high cut)", "frequency index (2 bytes)",
                              "characteristic (0 bypass, 1 BW -6, 2 BL -6, 3 BW -12, 4 BL -12, 5 LR -12)"})
        EXPECT_TRUE(en[1].contains(field)) << field << " in " << en[1].toStdString();
    const QStringList zh = row(Rs232CodePage(false), "0x49");
    ASSERT_EQ(zh.size(), 3);
    // The Chinese page's row must hold each of these four names in the same column.
    for (const char* field : {"频段", "滤波器类型", "频率序号", "特性"})
        EXPECT_TRUE(zh[1].contains(QString::fromUtf8(field))) << field;
    const auto codes = Rs232PageCommandCodes();
    // A code listed twice would make the set one shorter than the list.
    EXPECT_EQ(std::set<std::uint8_t>(codes.begin(), codes.end()).size(), codes.size()) << "each command once";
    // English pages in English, Chinese pages in Chinese.
    EXPECT_TRUE(plain(LinkStepsPage(true)).contains("Demo"));
    EXPECT_TRUE(plain(LinkStepsPage(false)).contains(QString::fromUtf8("演示模式")));
    EXPECT_TRUE(plain(WorkingStatusPage(true)).contains("Forget"));
    EXPECT_TRUE(plain(WorkingStatusPage(false)).contains(QString::fromUtf8("断电不记忆")));
    // The infrared page shows its title alone.
    TfmIrCode ir;
    for (const QString& language : {LanguageTexts::kEnglish, LanguageTexts::kChineseGB}) {
        main->Texts().setLanguage(language);
        ir.show();
        auto* title = ir.ControlAs<QLabel>(QStringLiteral("AdvOfficeImage"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), main->GetLanguageText("SID_INFRARED_CODE"));
        // The infrared page has no rich-text body at all.
        EXPECT_EQ(ir.Control(QStringLiteral("RTFLabel")), nullptr);
        ir.hide();
    }
}

// --- Pictures ---------------------------------------------------------------------------

TEST_F(DialogTest, MenuWindowPictures)
{
    const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
    // Pictures are written only when this names a folder; otherwise the test is skipped.
    if (dir.isEmpty())
        GTEST_SKIP() << "set QE_SCREENSHOT_DIR to write the pictures";
    TfmBlock block;
    TfmTest test;
    std::vector<std::unique_ptr<HelpPage>> pages;
    for (const PageCase& c : Pages())
        pages.emplace_back(c.make());
    for (const QString& language : {LanguageTexts::kEnglish, LanguageTexts::kChineseGB}) {
        main->Texts().setLanguage(language);
        const QString prefix = language == LanguageTexts::kEnglish ? "en-" : "zh-";
        std::vector<std::pair<QWidget*, QString>> shots = {{&block, "block.png"}, {&test, "test-signal.png"}};
        for (auto& p : pages)
            shots.emplace_back(p.get(), p->objectName() + ".png");
        for (auto& [w, file] : shots) {
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            EXPECT_TRUE(w->grab().save(QDir(dir).filePath(prefix + file))) << file.toStdString();
            // The whole document of a help page, beyond what one window shows.
            if (auto* page = qobject_cast<HelpPage*>(w)) {
                EXPECT_TRUE(page->Content()->grab().save(QDir(dir).filePath(prefix + "whole-" + file)));
            }
            w->hide();
        }
    }
}
