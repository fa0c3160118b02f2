/*
 * Tests how language texts are put onto a window's menus and controls. Each test builds a fresh
 * window whose objects are found by object name, calls ApplyLanguageTexts with a LanguageTexts set
 * to one language and a LanguageCaptionState, then reads the captions back by the same names. The
 * tests cover fixed captions in three languages, captions that depend on state, names matched
 * without regard to letter case, the order of band editor callbacks, and SelectLanguageByTag.
 * SelectLanguageByTag switches the language and reapplies the texts only when the choice changes.
 * A new window per apply keeps each result free of captions left by an earlier call.
 */
#include "mainwindow/ApplyLanguage.h"
#include "mainwindow/LanguageTexts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Menu entries as the window names them: bar menus, then their items.
const QMap<QString, QStringList> kMenus = {
    {"File", {"Open", "Save", "Upload", "Download", "FactoryDefault", "Exit"}},
    {"Link", {"Connect", "ConnectHelp"}},
    {"Action", {"LockSetup"}},
    {"WorkingStatus", {"Memorize", "Forget", "U01", "WorkingStatusHelp"}},
    {"Template", {"Effect1", "Effect2", "Effect3", "Effect4", "Effect5"}},
    {"LanguageSel", {"ChineseSimplified", "ChineseTraditional", "English"}},
    {"Help", {"InfraredCode", "Rs232Code", "Block"}},
    {"About", {}},
};

// A stand-in for the main window: a menu bar of named QActions and, inside a
// group box, one plain Qt widget per named control (labels for "lb"/"l"
// names, plain widgets for band editors, push buttons for the rest).
class SyntheticWindow
{
public:
    // Every menu, menu entry and control starts with empty text, so any caption read later must
    // have come from the apply under test.
    SyntheticWindow()
        : window(std::make_unique<QWidget>())
    {
        // The menu bar is a child of the window, so findChildren on the window reaches every
        // QAction below it, including those inside the menus.
        auto *bar = new QMenuBar(window.get());
        for (auto it = kMenus.cbegin(); it != kMenus.cend(); ++it) {
            QMenu *menu = bar->addMenu(QString());
            menu->setObjectName(it.key()); // the menu itself may carry the name too
            // The menu's own action gets the name as well, so findAction finds a bar menu such as
            // "File" as easily as an item such as "Exit".
            menu->menuAction()->setObjectName(it.key());
            for (const QString &item : it.value())
                menu->addAction(QString())->setObjectName(item);
        }
        // Every named control sits inside one group box, which exercises the apply's search into
        // nested children.
        auto *main = new QGroupBox(window.get());
        main->setObjectName(QStringLiteral("rzgMain"));
        for (const QString &name : LanguageControlNames()) {
            // A name that already exists, as a menu entry or as an earlier control, is skipped, so
            // each name maps to exactly one object and caption() cannot pick the wrong one.
            if (findAction(name) || main->findChild<QObject *>(name))
                continue;
            QWidget *w;
            // The object type comes from the name. For example, "peqPeqOut3" becomes a plain
            // QWidget, "lbBBE" and "lbWorkingStatus" become QLabels, and "rzbFbtLevel1InB" becomes
            // a QPushButton.
            if (name.startsWith(QLatin1String("peqPeq")))
                w = new QWidget(main);
            else if (name.startsWith(QLatin1Char('l')))
                w = new QLabel(main);
            else
                w = new QPushButton(main);
            w->setObjectName(name);
        }
    }

    // Searches the window recursively in a straight line and returns the first action whose name
    // matches exactly, or nullptr when there is none.
    QAction *findAction(const QString &name) const
    {
        for (QAction *a : window->findChildren<QAction *>()) {
            if (a->objectName() == name)
                return a;
        }
        return nullptr;
    }

    // An action's text takes precedence over a widget's. A widget is read through its "text"
    // property, so QLabel and QPushButton share one path. A name with no object returns the marker
    // "<missing>" rather than an empty string.
    QString caption(const QString &name) const
    {
        if (QAction *a = findAction(name))
            return a->text();
        QObject *o = window->findChild<QObject *>(name);
        return o ? o->property("text").toString() : QStringLiteral("<missing>");
    }

    // Band editors are left out because their plain QWidget has no caption. The QMap keeps the
    // names sorted, so two maps compare equal whatever order the controls were created in.
    QMap<QString, QString> allCaptions() const
    {
        QMap<QString, QString> captions;
        for (const QString &name : LanguageControlNames()) {
            if (!name.startsWith(QLatin1String("peqPeq")))
                captions[name] = caption(name);
        }
        return captions;
    }

    std::unique_ptr<QWidget> window;
};

class LanguageApply : public ::testing::Test
{
protected:
    // Widgets cannot exist without a QApplication. A single one is created as a function-local
    // static and lives until the process ends; none is created if another test has already made
    // one.
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_mainwindow";
            static char *argv[] = {name, nullptr};
            static QApplication app(argc, argv);
        }
    }

    // Returns a separate LanguageTexts per call, so switching one test's language never affects
    // another test.
    static LanguageTexts textsIn(const QString &language)
    {
        LanguageTexts t;
        t.setLanguage(language);
        return t;
    }
};

TEST_F(LanguageApply, EveryCaptionComesFromAKnownKey)
{
    // A key typed wrongly in the table would read "SID_DISCONNECT".
    for (const QString &language : {LanguageTexts::kEnglish, LanguageTexts::kChineseGB}) {
        SyntheticWindow w;
        ApplyLanguageTexts(w.window.get(), textsIn(language), LanguageCaptionState{});
        const QMap<QString, QString> captions = w.allCaptions();
        // The lower bound makes sure the name list really produced controls, so the empty-caption
        // check below cannot pass over an empty map.
        EXPECT_GT(captions.size(), 250); // the window's captioned controls are all there
        for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
            EXPECT_FALSE(it.value().isEmpty()) << qPrintable(it.key());
            EXPECT_NE(it.value(), QStringLiteral("SID_DISCONNECT")) << qPrintable(it.key());
        }
    }
}

TEST_F(LanguageApply, CaptionsOfNamedControls)
{
    struct Case
    {
        const char *name;
        const char *english;
        const char *simplified;
        const char *traditional;
    };
    // The columns hold English, Simplified and Traditional Chinese. The language menu itself is
    // captioned in the other language: "语言" under English, "Language" under Chinese.
    const Case cases[] = {
        {"File", "File", "文件", "文件"},
        {"Exit", "Exit", "离开", "離開"},
        {"Connect", "Connect", "连接机器", "連接機器"},
        {"LanguageSel", "语言", "Language", "Language"},
        {"rzbMenuLink", "UnLink", "未连机", "未連機"},
        {"rzbMenuOut1", "LR", "左右输出", "左右輸出"},
        {"lbWorkingStatus", "Working Status : Memorize", "工作状态 : 断电记忆", "工作狀態 : 斷電記憶"},
        {"lbMicVolBackup1", "Gain", "总音量", "總音量"},
        {"lbGainBackupOut1", "LR", "左右", "左右"},
        {"lbEchoBalBackupOut3", "Echo", "回声量", "SID_DISCONNECT"},
        {"rzbFbtLevel1InB", "Level 1", "1级", "1級"},
        {"lbBBE", "BBE", "激励", "激勵"},
        {"lbDelayOut2", "Delay", "延时", "延時"},
        {"lbLDelayOut4", "L Delay", "左延时", "左延時"},
        {"lbHighCutOut3", "HighCut", "高切", "高切"},
        {"rzbLowCutBypassOut3", "Bypass", "旁路", "旁路"},
        {"lbEchoDouble", "Direct", "直达声", "直達聲"},
        {"rzsEqFreqOut6", "Freq", "频率", "頻率"},
        {"vrbMicAB", "MicA+B", "话筒A+B", "SID_DISCONNECT"},
        {"vrbHiModeAuto", "Auto", "自动", "SID_DISCONNECT"},
    };
    const QString languages[] = {LanguageTexts::kEnglish, LanguageTexts::kChineseGB,
                                 LanguageTexts::kChineseBIG5};
    for (int l = 0; l < 3; ++l) {
        SyntheticWindow w;
        ApplyLanguageTexts(w.window.get(), textsIn(languages[l]), LanguageCaptionState{});
        for (const Case &c : cases) {
            // The index follows the order of languages[], so 0 picks the English column, 1 the
            // Simplified and 2 the Traditional.
            const char *expected = l == 0 ? c.english : l == 1 ? c.simplified : c.traditional;
            EXPECT_EQ(w.caption(QString::fromLatin1(c.name)), QString::fromUtf8(expected))
                << c.name << " in " << qPrintable(languages[l]);
        }
    }
}

TEST_F(LanguageApply, ConditionalCaptionsFollowTheirStateOnly)
{
    using Set = std::function<void(LanguageCaptionState &)>;
    struct Case
    {
        const char *what;
        Set set;
        // whenSet holds exactly the captions expected to change. A caption that changes but is not
        // listed, or one listed that stays the same, makes the maps differ and the case fail.
        QMap<QString, QString> whenSet; // every caption that differs, English
    };
    const Case cases[] = {
        {"unit identified", [](LanguageCaptionState &s) { s.unitIdentified = true; },
         {{"Connect", "Disconnect"}, {"rzbMenuLink", "Link"}}},
        {"mic-A word 1", [](LanguageCaptionState &s) { s.micAWord = 1; },
         {{"lbFftChannelInA", "Mic"}}},
        {"vrbMicAB lit", [](LanguageCaptionState &s) { s.micABLit = true; },
         {{"lbGainInA", "Mic Level"}}},
        {"rzbInvInA down", [](LanguageCaptionState &s) { s.invInADown = true; },
         {{"rzbInvInA", "Inverse"}}},
        {"rzbInvInB down", [](LanguageCaptionState &s) { s.invInBDown = true; },
         {{"rzbInvInB", "Inverse"}}},
        {"rzbGateInA down", [](LanguageCaptionState &s) { s.gateInADown = true; },
         {{"rzbGateInA", "ON"}}},
        {"rzbGateInB down", [](LanguageCaptionState &s) { s.gateInBDown = true; },
         {{"rzbGateInB", "ON"}}},
        {"rzbGateInC down", [](LanguageCaptionState &s) { s.gateInCDown = true; },
         {{"rzbGateInC", "ON"}}},
        {"rzbPhaseOut1 down", [](LanguageCaptionState &s) { s.phaseOutDown[0] = true; },
         {{"rzbPhaseOut1", "Inverse"}}},
        {"rzbPhaseOut2 down", [](LanguageCaptionState &s) { s.phaseOutDown[1] = true; },
         {{"rzbPhaseOut2", "Inverse"}}},
        {"rzbPhaseOut3 down", [](LanguageCaptionState &s) { s.phaseOutDown[2] = true; },
         {{"rzbPhaseOut3", "Inverse"}}},
        {"rzbPhaseOut4 down", [](LanguageCaptionState &s) { s.phaseOutDown[3] = true; },
         {{"rzbPhaseOut4", "Inverse"}}},
        {"echo in stereo", [](LanguageCaptionState &s) { s.echoStereoDown = true; },
         {{"lbEchoRepeat", "LRepeat"}, {"lbEchoDelay", "LDelay"}}},
        {"work status forget", [](LanguageCaptionState &s) { s.workStatus = 1; },
         {{"lbWorkingStatus", "Working Status : Forget"}}},
        {"work status U01", [](LanguageCaptionState &s) { s.workStatus = 2; },
         {{"lbWorkingStatus", "Working Status : U01"}}},
    };
    const LanguageTexts english = textsIn(LanguageTexts::kEnglish);
    // The baseline is built once with a default state; every case below is compared against these
    // captions.
    SyntheticWindow base;
    ApplyLanguageTexts(base.window.get(), english, LanguageCaptionState{});
    const QMap<QString, QString> before = base.allCaptions();
    // The captions the state-free apply gives these controls.
    EXPECT_EQ(before["Connect"], "Connect");
    EXPECT_EQ(before["rzbMenuLink"], "UnLink");
    EXPECT_EQ(before["lbFftChannelInA"], "MicA");
    EXPECT_EQ(before["lbGainInA"], "MicA Level");
    EXPECT_EQ(before["rzbInvInB"], "Normal");
    EXPECT_EQ(before["rzbGateInC"], "OFF");
    EXPECT_EQ(before["rzbPhaseOut3"], "Normal");
    EXPECT_EQ(before["lbEchoRepeat"], "Repeat");
    EXPECT_EQ(before["lbEchoDelay"], "Delay");

    for (const Case &c : cases) {
        // Each case starts from a default state with only its own field set, so a flag left by an
        // earlier case cannot spread into the next.
        LanguageCaptionState state;
        c.set(state);
        SyntheticWindow w;
        ApplyLanguageTexts(w.window.get(), english, state);
        const QMap<QString, QString> after = w.allCaptions();
        QMap<QString, QString> changed;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            // value() returns an empty string for a name missing from the baseline, so a caption
            // that appears only after the apply also counts as changed.
            if (it.value() != before.value(it.key()))
                changed.insert(it.key(), it.value());
        }
        EXPECT_EQ(changed, c.whenSet) << c.what;
    }
}

TEST_F(LanguageApply, WorkStatusOutsideItsRangeLeavesTheCaption)
{
    const LanguageTexts english = textsIn(LanguageTexts::kEnglish);
    // The in-range statuses are 0 (Memorize), 1 (Forget) and 2 (U01), checked in the previous
    // test. -1, 3 and 255 fall on either side of that range.
    for (int status : {-1, 3, 255}) {
        SyntheticWindow w;
        auto *label = w.window->findChild<QLabel *>(QStringLiteral("lbWorkingStatus"));
        ASSERT_NE(label, nullptr);
        // The label gets a known text before the apply, so "left as it was" can be told apart from
        // "reset to something".
        label->setText(QStringLiteral("as it was"));
        LanguageCaptionState state;
        state.workStatus = status;
        ApplyLanguageTexts(w.window.get(), english, state);
        EXPECT_EQ(label->text(), QStringLiteral("as it was")) << status;
        // Checks that the apply still ran for the other controls, so an unchanged label is not
        // simply the sign of an apply that did nothing.
        EXPECT_EQ(w.caption(QStringLiteral("lbFftParamInA")).left(9), QStringLiteral("Frequency"));
    }
}

// Built by hand rather than with SyntheticWindow. The action gets both text and tooltip, the group
// box gets its title, names in the wrong case still match, and a name not in the table keeps its
// text.
TEST_F(LanguageApply, HintsGroupBoxesAndNamesWithoutCase)
{
    QWidget window;
    auto *menu = new QMenu(&window);
    QAction *memorize = menu->addAction(QString());
    memorize->setObjectName(QStringLiteral("Memorize"));
    auto *group = new QGroupBox(&window);
    group->setObjectName(QStringLiteral("LBFFTPARAMINA")); // a group box, other letter case
    auto *label = new QLabel(group);
    label->setObjectName(QStringLiteral("lbechoREPEAT"));
    auto *other = new QLabel(&window);
    other->setObjectName(QStringLiteral("lbNotInTheTable"));
    other->setText(QStringLiteral("untouched"));

    const LanguageTexts english = textsIn(LanguageTexts::kEnglish);
    ApplyLanguageTexts(&window, english, LanguageCaptionState{});

    EXPECT_EQ(memorize->text(), QStringLiteral("Memorize"));
    EXPECT_EQ(memorize->toolTip(), english.GetLanguageText(QStringLiteral("SID_MEMORY_MEG")));
    EXPECT_TRUE(memorize->toolTip().startsWith(QStringLiteral("All the parameters would be saved")));
    EXPECT_EQ(group->title(), english.GetLanguageText(QStringLiteral("SID_PARAM")));
    EXPECT_EQ(label->text(), QStringLiteral("Repeat"));
    EXPECT_EQ(other->text(), QStringLiteral("untouched"));
}

TEST_F(LanguageApply, BandEditorsGetTheirTextsInOrder)
{
    SyntheticWindow w;
    QStringList order;
    QList<QStringList> types;
    QStringList bypass;
    // The callback receives each band editor with its list of filter type names and its bypass
    // caption. Recording them in arrays shows the call order and that every editor gets the same
    // English texts.
    ApplyLanguageTexts(w.window.get(), textsIn(LanguageTexts::kEnglish), LanguageCaptionState{},
                       [&](QObject *editor, const QStringList &t, const QString &b) {
                           order.append(editor->objectName());
                           types.append(t);
                           bypass.append(b);
                       });
    EXPECT_EQ(order, QStringList({"peqPeqInA", "peqPeqInB", "peqPeqInC", "peqPeqOut1", "peqPeqOut2",
                                  "peqPeqOut3", "peqPeqOut4", "peqPeqOut5", "peqPeqOut6"}));
    for (const QStringList &t : types)
        EXPECT_EQ(t, QStringList({"Peak", "LowShelf", "HighShelf", "Low Cut", "High Cut"}));
    for (const QString &b : bypass)
        EXPECT_EQ(b, QStringLiteral("Bypass"));
}

TEST_F(LanguageApply, LanguageMenuReappliesOncePerChange)
{
    SyntheticWindow w;
    LanguageTexts texts; // starts in Simplified Chinese
    int applied = 0;
    // Counts every reapply, so each step can check whether SelectLanguageByTag ran it.
    const auto apply = [&] {
        ++applied;
        ApplyLanguageTexts(w.window.get(), texts, LanguageCaptionState{});
    };
    // As the window starts: Simplified checked, its texts applied.
    QAction *simplified = w.findAction(QStringLiteral("ChineseSimplified"));
    QAction *traditional = w.findAction(QStringLiteral("ChineseTraditional"));
    QAction *english = w.findAction(QStringLiteral("English"));
    // Only the Simplified entry is made checkable here, matching how the window starts. The steps
    // then expect the check to follow the chosen language.
    simplified->setCheckable(true);
    simplified->setChecked(true);
    apply();
    ASSERT_EQ(applied, 1);
    EXPECT_EQ(w.caption(QStringLiteral("Exit")), QStringLiteral("离开"));

    struct Step
    {
        int tag;
        bool reapplied;
        const char *language;
        const char *exitCaption;
        bool checks[3];
    };
    // The tags map to the language items in menu order: 0 Simplified, 1 Traditional, 2 English.
    // Tag 7 matches no item, so nothing changes and false is returned.
    const Step steps[] = {
        {0, false, "ChineseGB", "离开", {true, false, false}}, // already current
        {2, true, "English", "Exit", {false, false, true}},
        {2, false, "English", "Exit", {false, false, true}}, // English twice: once only
        {1, true, "ChineseBIG5", "離開", {false, true, false}},
        {0, true, "ChineseGB", "离开", {true, false, false}},
        {7, false, "ChineseGB", "离开", {true, false, false}}, // no such item
    };
    int expectedApplies = 1;
    for (const Step &s : steps) {
        // The return value has to match whether apply ran. Choosing the current language, or a tag
        // with no item, gives false and leaves the count as it was.
        EXPECT_EQ(SelectLanguageByTag(w.window.get(), texts, s.tag, apply), s.reapplied) << s.tag;
        expectedApplies += s.reapplied ? 1 : 0;
        EXPECT_EQ(applied, expectedApplies) << s.tag;
        EXPECT_EQ(texts.language(), QString::fromLatin1(s.language));
        EXPECT_EQ(w.caption(QStringLiteral("Exit")), QString::fromUtf8(s.exitCaption));
        EXPECT_EQ(simplified->isChecked(), s.checks[0]) << s.tag;
        EXPECT_EQ(traditional->isChecked(), s.checks[1]) << s.tag;
        EXPECT_EQ(english->isChecked(), s.checks[2]) << s.tag;
    }
}

} // namespace
