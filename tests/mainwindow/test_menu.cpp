// The main menu's entries without a unit: the windows they open, the
// working status and the effect templates, with what each hands to the
// send path.
#include "dialogs/FInformation.h"
#include "dialogs/FNetwork.h"
#include "dialogs/FHidData.h"
#include "dialogs/ShellWindow.h"
#include "graphs/MyPEQGain.h"
#include "link/Conversions.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/Entry.h"
#include "mainwindow/FMain.h"
#include "platform/Controls.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The main window with a note of every command it hands to its send path:
// through the pending slot, or at once.
class RecordingMain : public TfmMain {
public:
    // One entry per command handed out. `now` is true for the immediate path and false for the
    // pending slot.
    struct Sent {
        std::uint8_t code;
        BSTM payload;
        std::uint8_t append;
        bool now;
    };
    // Records the command, then defers to the base class, so sending behaves as in the real
    // window.
    void SendCommand(const LCmd& cmd, std::uint8_t append, std::uint8_t frameMode) override
    {
        sent.push_back({cmd.GetCode(), cmd.GetPayload(), append, false});
        TfmMain::SendCommand(cmd, append, frameMode);
    }
    void SendNow(const LCmd& cmd, std::uint8_t append, std::uint8_t frameMode) override
    {
        sent.push_back({cmd.GetCode(), cmd.GetPayload(), append, true});
        TfmMain::SendNow(cmd, append, frameMode);
    }
    std::vector<Sent> sent;
};

// Builds the recording window on its own and replaces the modal runner, so no modal window blocks
// a test.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application look is set up before any widget is built.
        SetUpApplicationLook();
        // Each modal window is recorded by name. The network window is ended through its exit
        // handler, and information windows have their message collected. Every modal returns
        // Rejected, as if cancelled.
        ShellWindow::SetModalRunner([this](ShellWindow* w) {
            shown << w->objectName();
            // The scan finds nothing here: carry on without a unit.
            if (w == fmNetwork)
                fmNetwork->btnExitClick();
            if (auto* info = qobject_cast<TfmInformation*>(w))
                messages << info->Message();
            return int(QDialog::Rejected);
        });
        main = std::make_unique<RecordingMain>();
        // The global fmMain points at this instance during the test and is cleared in TearDown
        // before the window is destroyed.
        fmMain = main.get();
        // No search for a unit: these entries work without one.
        main->Timer("tmStartConnect")->stop();
        // The secondary windows are created only after main exists and its search timer is
        // stopped.
        CreateSecondaryWindows(main.get());
        if (fmNetwork)
            fmNetwork->SetPortLister([] { return std::vector<SerialPortInfo>{}; });
        main->show();
    }
    void TearDown() override
    {
        // The traffic window is shown directly rather than through the modal runner, so it is
        // hidden here before release.
        if (fmHidData)
            fmHidData->hide();
        // Secondary windows are released first, then fmMain is cleared, then main is destroyed.
        // The empty runner drops this test's capture of `this`.
        ReleaseSecondaryWindows();
        fmMain = nullptr;
        main.reset();
        ShellWindow::SetModalRunner({});
    }
    QAction* Item(const char* name) const
    {
        auto* a = main->Find<QAction>(QString::fromLatin1(name));
        // A missing action is reported under its name.
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    QString Text(const char* key) const { return main->GetLanguageText(QString::fromLatin1(key)); }
    int Bar(const char* name) const
    {
        auto* bar = main->Find<TrackBar>(QString::fromLatin1(name));
        EXPECT_NE(bar, nullptr) << name;
        // A missing bar records a failure and yields -1.
        return bar ? bar->value() : -1;
    }
    QString WorkingStatusLabel() const { return main->Find<QLabel>("lbWorkingStatus")->text(); }
    std::vector<bool> Ticks() const
    {
        // The entries are indexed by work mode: Memorize 0, Forget 1, U01 2.
        return {Item("Memorize")->isChecked(), Item("Forget")->isChecked(), Item("U01")->isChecked()};
    }

    std::unique_ptr<RecordingMain> main;
    QStringList shown;
    QStringList messages;
};

}  // namespace

TEST_F(MenuTest, EachEntryOpensItsWindowInTheLanguageChosen)
{
    const struct {
        const char* item;
        const char* chinese;  // window shown with Simplified Chinese
        const char* english;  // and with English
    } cases[] = {
        {"WorkingStatusHelp", "fmWorkingStatus", "fmWorkingStatusEnglish"},
        {"Rs232Code", "fmRs232Code", "fmRs232CodeEnglish"},
        {"ConnectHelp", "fmLink", "fmLinkEnglish"},
        {"InfraredCode", "fmIrCode", "fmIrCode"},
        {"Block", "fmBlock", "fmBlock"},
        {"Tone", "fmTest", "fmTest"},
        {"Rvb", "fmRvb", "fmRvb"},
        {"Allpass1", "fmAllpass", "fmAllpass"},
        {"EchoEbEq1", "fmEchoFbEq", "fmEchoFbEq"},
        {"About", "fmAbout", "fmAbout"},
        {"LockSetup", "fmLockSetup", "fmLockSetup"},
        {"Exit", "fmExit", "fmExit"},
        {"Connect", "fmNetwork", "fmNetwork"},
    };
    // Chinese runs first. English is then chosen once and stays for the second pass.
    for (bool english : {false, true}) {
        if (english)
            Item("English")->trigger();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.item);
            shown.clear();
            main->sent.clear();
            // Visibility is read before triggering and compared after.
            const bool visible = Item(c.item)->isVisible();
            Item(c.item)->trigger();
            // Exactly one window per entry. In English the three help entries open their English
            // variants.
            EXPECT_EQ(shown, QStringList{english ? c.english : c.chinese});
            // Hidden entries stay hidden once used.
            EXPECT_EQ(Item(c.item)->isVisible(), visible);
            // Connect is the one entry not held to sending nothing.
            if (QLatin1String(c.item) != QLatin1String("Connect")) {
                EXPECT_TRUE(main->sent.empty());
            }
        }
    }
}

TEST_F(MenuTest, EntriesThatNeedAUnitSaySoAndMemoShowDoesNothing)
{
    // Each entry needing a unit opens only the information window, with the "connect first" text.
    for (const char* item : {"FactoryDefault", "Upload", "Download"}) {
        SCOPED_TRACE(item);
        shown.clear();
        messages.clear();
        Item(item)->trigger();
        EXPECT_EQ(shown, QStringList{"fmInformation"});
        EXPECT_EQ(messages, QStringList{Text("SID_INFO_CON_FIRST")});
    }
    shown.clear();
    // MemoShow opens nothing and sends nothing.
    Item("MemoShow")->trigger();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(Item("MemoShow")->isVisible());
    EXPECT_TRUE(main->sent.empty());
    // The traffic window is the one entry shown without a modal wait.
    Item("HidData")->trigger();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(fmHidData->isVisible());
}

TEST_F(MenuTest, WorkingStatusTicksOneEntryShowsItAndSendsIt)
{
    const struct {
        const char* item;
        int mode;
        const char* key;
    } cases[] = {{"Forget", 1, "SID_FORGET"}, {"U01", 2, "SID_U01"}, {"Memorize", 0, "SID_MEMORIZE"},
                 {"Memorize", 0, "SID_MEMORIZE"}};
    // Memorize is ticked at start.
    EXPECT_EQ(Ticks(), (std::vector<bool>{true, false, false}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        main->sent.clear();
        Item(c.item)->trigger();
        std::vector<bool> ticks(3, false);
        // Only the mode's index is ticked, e.g. U01 (mode 2) expects {false, false, true}.
        ticks[std::size_t(c.mode)] = true;
        EXPECT_EQ(Ticks(), ticks);
        // The caption is the status label text, " : ", then the mode's text.
        EXPECT_EQ(WorkingStatusLabel(), Text("SID_WORK_STATUS") + " : " + Text(c.key));
        EXPECT_EQ(main->UnitControl()->GetWorkStatus(), c.mode);
        // Through the pending slot, always queued; with no unit it goes nowhere.
        ASSERT_EQ(main->sent.size(), 1u);
        // One command with code 0x6A and a one-byte payload equal to the mode, appended with 1 and
        // queued.
        EXPECT_EQ(main->sent[0].code, 0x6A);
        EXPECT_EQ(main->sent[0].payload, BSTM{std::uint8_t(c.mode)});
        EXPECT_EQ(main->sent[0].append, 1);
        EXPECT_FALSE(main->sent[0].now);
        // Choosing a status raises the watchdog limit to 15, from the 5 it starts at.
        EXPECT_EQ(main->WatchdogLimit(), 15);
    }
    // The caption follows the language with the model's choice.
    Item("Forget")->trigger();
    Item("English")->trigger();
    EXPECT_EQ(WorkingStatusLabel(), "Working Status : Forget");
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, true, false}));
}

TEST_F(MenuTest, AFillShowsTheModelsWorkingStatus)
{
    Item("English")->trigger();
    Item("Forget")->trigger();
    const struct {
        int word;  // as a read from the unit brings it
        std::vector<bool> ticks;
        const char* caption;
    } cases[] = {
        {2, {false, false, true}, "Working Status : U01"},
        {0, {true, false, false}, "Working Status : Memorize"},
        {7, {false, false, false}, "Working Status : "},
        {1, {false, true, false}, "Working Status : Forget"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // The model is set directly, as a read would leave it, and then all controls are refilled.
        main->UnitControl()->SetWorkStatus(std::uint16_t(c.word));
        main->sent.clear();
        main->UpdateAllControls();
        EXPECT_EQ(Ticks(), c.ticks);
        EXPECT_EQ(WorkingStatusLabel(), c.caption);
        // The fill tells the unit nothing of it: its one command is the ping.
        ASSERT_EQ(main->sent.size(), 1u);
        // Exactly one command is sent, with code 0x12.
        EXPECT_EQ(main->sent[0].code, 0x12);
    }
}

TEST_F(MenuTest, EffectTemplatesLoadTheirRowAndSendItAtOnce)
{
    // 21 codes in send order, the first ten all 0x33.
    const std::vector<std::uint8_t> codes = {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x62,
                                             0x37, 0x44, 0x3B, 0x4A, 0x60, 0x61, 0x3C, 0x66, 0x65, 0x67};
    // The check below expects the reverb polarity word to stay 1 instead of taking the template's
    // value.
    main->UnitControl()->SetPolarity(8, 1);
    // A value of the model that no refill of the effect page shows.
    const int gainShown = Bar("isGainInA");
    // The model's gain is set to differ from the bar, 40 unless the bar shows 40, then 41. A
    // refill would move the bar, which the last check in the loop would catch.
    main->UnitControl()->SetGain(CH_IN_A, std::uint16_t(gainShown == 40 ? 41 : 40));
    // Rows 0..4 are triggered through Effect1..Effect5.
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        main->sent.clear();
        const ParamBlock before = main->UnitControl()->Block();
        Item(("Effect" + std::to_string(row + 1)).c_str())->trigger();
        const ParamBlock& after = main->UnitControl()->Block();
        const EffectBlock& t = LUnitControl::EffectTemplates()[std::size_t(row)];
        // Template word i lands at BlockLayout::EFFECT + i.
        for (std::size_t i = 0; i < t.size(); ++i) {
            const std::size_t at = BlockLayout::EFFECT + i;
            // The reverb polarity is not sent, so the model keeps its own.
            const bool polarity = at == BlockLayout::RVB_WORDS + 2 * RVB_POLARITY;
            EXPECT_EQ(after[at], polarity ? 1 : t[i]) << at;
        }
        // Words before and after the effect range must be untouched.
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + BlockLayout::EFFECT, after.begin()));
        EXPECT_TRUE(std::equal(before.begin() + BlockLayout::EFFECT + t.size(), before.end(),
                               after.begin() + BlockLayout::EFFECT + t.size()));
        std::vector<std::uint8_t> sentCodes;
        for (const auto& s : main->sent) {
            sentCodes.push_back(s.code);
            // Every command goes at once, appended with 1, none through the pending slot.
            EXPECT_TRUE(s.now);
            EXPECT_EQ(s.append, 1);
        }
        EXPECT_EQ(sentCodes, codes);
        // The echo type goes on its own: row 4 is the one with type 2.
        EXPECT_EQ(main->sent[14].payload, BSTM{std::uint8_t(row == 4 ? 1 : 0)});
        // The effect page shows the row; nothing else is refilled.
        const EchoWords echo = main->UnitControl()->GetEchoWords();
        EXPECT_EQ(Bar("isEchoDelay"), echo[ECHO_DELAY]);
        EXPECT_EQ(Bar("isEchoPreDelay"), echo[ECHO_PREDELAY]);
        EXPECT_EQ(Bar("isEchoDouble"), echo[ECHO_DOUBLE]);
        EXPECT_EQ(Bar("isRvbTime"), main->UnitControl()->GetRvbWord(RVB_TIME));
        EXPECT_EQ(Bar("isRvbGain"), main->UnitControl()->GetRvbWord(RVB_LEVEL));
        EXPECT_EQ(Bar("isGainOut5"), main->UnitControl()->GetVolPercent(CH_ECHO_EQ));
        EXPECT_EQ(main->Find<BitmapButton>("rzbEchoType2")->IsDown(), echo[ECHO_TYPE] != 0);
        EXPECT_EQ(main->Find<BitmapButton>("rzbEchoStereo")->IsDown(), echo[ECHO_STEREO] != 0);
        auto* echoEq = main->Find<TMyPEQGain>("peqPeqOut5");
        EXPECT_NEAR(echoEq->GetFreqValue(0), IndexToFrequency(main->UnitControl()->GetBand(CH_ECHO_EQ, 0).freq), 0.01);
        EXPECT_EQ(echoEq->GetTypeValue(4), main->UnitControl()->GetBand(CH_ECHO_EQ, 4).type);
        // The gain bar keeps what it showed, not the model's changed value, proving the input page
        // was not refilled.
        EXPECT_EQ(Bar("isGainInA"), gainShown);
    }
}

TEST_F(MenuTest, WorkingStatusPictures)
{
    // Pictures are written only when this folder is named.
    const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QE_SCREENSHOT_DIR to write the pictures";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    // Forget is ticked so the pictures show a status other than the start one.
    Item("Forget")->trigger();
    for (const char* language : {"ChineseSimplified", "English"}) {
        Item(language)->trigger();
        // "en-" or "zh-" keeps the two languages' files apart.
        const QString prefix = QString(language) == "English" ? "en-" : "zh-";
        EXPECT_TRUE(main->grab().save(QDir(dir).filePath(prefix + "working-status.png")));
        auto* menu = main->findChild<QMenu*>("menuWorkingStatus");
        ASSERT_NE(menu, nullptr);
        // The menu is popped up over the window and must be exposed before it can be grabbed.
        menu->popup(main->mapToGlobal(QPoint(200, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        EXPECT_TRUE(menu->grab().save(QDir(dir).filePath(prefix + "working-status-menu.png")));
        // The menu is hidden before the next language is chosen.
        menu->hide();
    }
}
