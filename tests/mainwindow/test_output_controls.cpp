// The output controls and the AGC box through the window: what reaches the
// send path, the model and the named controls.
#include "ChannelFixture.h"

#include <QAction>
#include <QDialog>

#include <QImage>

#include <array>
#include <cmath>
#include <functional>

namespace {

using List = std::vector<Sent>;

TEST_F(ChannelTest, MutesGoOutAtOnceAndTheirTwinsFollow)
{
    // Each case names the button clicked, its twin on the other page that must mirror it, the
    // channel carried in the MUTE frame and the state expected after the click.
    const struct {
        const char* button;
        const char* twin;
        int channel;
        bool down;
    } cases[] = {
        {"rzbGainMuteOut1", "rzbGainMuteBackupOut1", 3, true},
        {"rzbGainMuteBackupOut1", "rzbGainMuteOut1", 3, false},
        {"rzbGainMuteBackupOut4", "rzbGainMuteOut4", 6, true},
        {"rzbGainMuteOut3", "rzbGainMuteBackupOut3", 5, true},
    };
    // The cases run in order and share state, so the second case, clicking Out1's backup twin,
    // releases channel 3 that the first case pressed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ClearFrames();
        Click(c.button);
        EXPECT_EQ(Frames(), List{Now(CmdCode::MUTE, {c.channel, c.down})});
        EXPECT_EQ(Get<BitmapButton>(c.button)->IsDown(), c.down);
        EXPECT_EQ(Get<BitmapButton>(c.twin)->IsDown(), c.down);
        EXPECT_EQ(Model().GetMute(c.channel), c.down);
    }
    // After the cases only channels 5 and 6 stay muted, since channel 3 was pressed and then
    // released, so the word is 32 | 64 = 96.
    EXPECT_EQ(Model().GetMuteWord(), (1 << 5) | (1 << 6));
    ClearFrames();
    // Two clicks send channel 13 on, then off. The word checked below shows that all-mute leaves
    // the per-channel mutes as they were.
    Click("rzbAllMute");
    Click("rzbAllMute");
    EXPECT_EQ(Frames(), (List{Now(CmdCode::MUTE, {13, 1}), Now(CmdCode::MUTE, {13, 0})}));
    EXPECT_EQ(Model().GetMuteWord(), (1 << 5) | (1 << 6));
}

TEST_F(ChannelTest, PressedButtonsLookPlainlyApartFromRaisedOnes)
{
    // The mean colour of a button's face as drawn.
    auto face = [](QWidget* w) {
        // The grab renders the widget as it is drawn. Converting to RGB32 gives every pixel a
        // plain colour, whatever format the grab came in.
        const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                r += c.red();
                g += c.green();
                b += c.blue();
            }
        // Averaging over every pixel keeps the result independent of the button's size.
        const double n = double(image.width()) * image.height();
        return std::array<double, 3>{r / n, g / n, b / n};
    };
    // Mutes, all-mute and the other buttons that stay down, each on its page.
    const struct {
        const char* page;
        const char* button;
    } buttons[] = {
        {"rzbMenuOut1", "rzbGainMuteOut1"}, {"rzbMenuGain", "rzbGainMuteBackupOut3"}, {"rzbMenuGain", "rzbAllMute"},
        {"rzbMenuOut2", "rzbPhaseOut2"},    {"rzbMenuInA", "rzbInvInA"},               {"rzbMenuInA", "rzbGateInA"},
        {"rzbMenuInA", "rzbLowCutBypassInA"}, {"rzbMenuInA", "rzbFbtLevel3InA"},       {"rzbMenuInC", "rzbIn2"},
        {"rzbMenuOut5", "rzbEchoStereo"},   {"rzbMenuInC", "rzbEq4InC"},
    };
    for (const auto& c : buttons) {
        SCOPED_TRACE(c.button);
        ShowPage(c.page);
        auto* b = Get<BitmapButton>(c.button);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible());
        // The button's own state is saved and put back after both grabs, so later checks in this
        // test see the state the window left.
        const bool was = b->IsDown();
        b->SetDown(false);
        const auto raised = face(b);
        b->SetDown(true);
        const auto pressed = face(b);
        b->SetDown(was);
        // This is the Euclidean distance between the two mean colours, each channel 0 to 255. For
        // example, grey (128,128,128) against (180,180,180) gives 52·√3 ≈ 90.07, just past the
        // bound.
        const double apart = std::hypot(pressed[0] - raised[0], pressed[1] - raised[1], pressed[2] - raised[2]);
        EXPECT_GE(apart, 90.0) << "pressed and raised faces differ by " << apart << " only";
    }
    // A mute pressed through the window looks pressed on both pages.
    ShowPage("rzbMenuGain");
    // Measured before the click, while channel 4 is unmuted, so that both later faces are compared
    // with the raised look.
    const auto unmuted = face(Get<BitmapButton>("rzbGainMuteBackupOut2"));
    // The click goes through the window rather than SetDown, so the twin on the Out2 page must be
    // set by the window's own path.
    Click("rzbGainMuteBackupOut2");
    ASSERT_TRUE(Model().GetMute(4));
    const auto muted = face(Get<BitmapButton>("rzbGainMuteBackupOut2"));
    EXPECT_GE(std::hypot(muted[0] - unmuted[0], muted[1] - unmuted[1], muted[2] - unmuted[2]), 90.0);
    // Switching pages makes the twin visible, so its grab shows it as drawn on its own page.
    ShowPage("rzbMenuOut2");
    const auto twin = face(Get<BitmapButton>("rzbGainMuteOut2"));
    EXPECT_GE(std::hypot(twin[0] - unmuted[0], twin[1] - unmuted[1], twin[2] - unmuted[2]), 90.0);
}

TEST_F(ChannelTest, PolarityOfTheOutputs)
{
    // English is set first, so the captions compared below are the English ones.
    main->Texts().setLanguage(LanguageTexts::kEnglish);
    Click("rzbPhaseOut2");
    EXPECT_EQ(Get<BitmapButton>("rzbPhaseOut2")->text(), "Inverse");
    Click("rzbPhaseOut4");
    Click("rzbPhaseOut4");
    EXPECT_EQ(Get<BitmapButton>("rzbPhaseOut4")->text(), "Normal");
    // Each click sends one POLARITY frame with the output's channel and new state: Out2 is channel
    // 4 going to 1, and Out4 is channel 6 going to 1 and then back to 0.
    EXPECT_EQ(Frames(), (List{Slot(CmdCode::POLARITY, {4, 1}), Slot(CmdCode::POLARITY, {6, 1}),
                              Slot(CmdCode::POLARITY, {6, 0})}));
    EXPECT_EQ(Model().GetPolarity(4), 1);
    EXPECT_EQ(Model().GetPolarity(6), 0);
}

// The compressor words of an output as CM_MCS_COMP carries them.
std::vector<int> CompPayload(int channel, const std::array<std::uint16_t, 4>& words)
{
    // The channel comes first, then each 16-bit word as its low byte and then its high byte. For
    // example, 80 gives 80, 0 and 300 gives 44, 1.
    std::vector<int> p{channel};
    for (std::uint16_t w : words) {
        p.push_back(w & 0xFF);
        p.push_back(w >> 8);
    }
    return p;
}

TEST_F(ChannelTest, CompressorThresholdAndTheBridgeForItsWindow)
{
    const struct {
        int position;
        const char* text;
        int word;
    } cases[] = {{-80, " -40.0dB", 0}, {0, "  +0.0dB", 80}, {40, " +20.0dB", 120}, {-21, " -10.5dB", 59}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        ClearFrames();
        Move("isCompThresholdOut2", c.position);
        EXPECT_EQ(Text("cvdCompThresholdOut2"), c.text);
        const auto words = Model().GetComp(4);
        EXPECT_EQ(words[3], c.word);
        // Each move sends one COMP frame carrying all four words of channel 4, as read back from
        // the model.
        EXPECT_EQ(Frames(), List{Slot(CmdCode::COMP, CompPayload(4, words))});
    }
    // The compressor window's threshold moves the main window's bar and
    // sends once; its other words keep the threshold.
    ClearFrames();
    // Index 0 takes a threshold in bar steps: -20 moves the bar to -20 and stores word 60, the
    // same as moving the bar by hand.
    main->SetCompParam(3, 0, -20);
    EXPECT_EQ(Position("isCompThresholdOut1"), -20);
    EXPECT_EQ(Text("cvdCompThresholdOut1"), " -10.0dB");
    auto words = Model().GetComp(3);
    EXPECT_EQ(words[3], 60);
    main->SetCompParam(3, 1, 7);
    main->SetCompParam(3, 2, 9);
    main->SetCompParam(3, 3, 11);
    words = Model().GetComp(3);
    // The indices do not match the word order: indices 1, 2 and 3 land in words 1, 2 and 0, and
    // word 3 keeps the threshold 60.
    EXPECT_EQ(words, (std::array<std::uint16_t, 4>{11, 7, 9, 60}));
    // Four calls give four frames, one per call, and the last one carries every word.
    EXPECT_EQ(Frames().size(), 4u);
    EXPECT_EQ(Frames().back(), Slot(CmdCode::COMP, CompPayload(3, words)));
    // Not an output: nothing stored, nothing sent.
    ClearFrames();
    main->SetCompParam(2, 0, 10);
    EXPECT_TRUE(Frames().empty());

    Click("rzbCompOut3");
    // The list of shown windows holding exactly fmComp means this click opened that window and no
    // other since the test began.
    EXPECT_EQ(shown, QStringList{"fmComp"});
}

TEST_F(ChannelTest, MixLevelsMoveTheirTwinsAndSendFromBoth)
{
    const char* sources[] = {"MicBal", "MusicBal", "EchoBal", "RvbBal"};
    for (int source = 0; source < 4; ++source)
        for (bool gainPage : {false, true}) {
            const QString what = sources[source];
            // The bar sits on the output page without "Backup", or on the gain page with it, and
            // the twin is the other one. For example, source 1 on the gain page moves
            // isMusicBalBackupOut2, and isMusicBalOut2 must follow.
            const QString bar = "is" + what + (gainPage ? "Backup" : "") + "Out2";
            const QString twin = "is" + what + (gainPage ? "" : "Backup") + "Out2";
            SCOPED_TRACE(bar.toStdString());
            // The value differs for each source and page, so nothing left from an earlier case can
            // match: 80 down to 77 on the output page, and 70 down to 67 on the gain page.
            const int value = 80 - source - (gainPage ? 10 : 0);
            ClearFrames();
            Get<TrackBar>(bar)->SetPosition(value);
            EXPECT_EQ(Get<TrackBar>(twin)->Position(), value);
            // %3d pads to three characters, so 77 shows as " 77".
            const QString text = QString::asprintf("%3d", value);
            EXPECT_EQ(Text(("cvd" + what + "Out2").toLatin1()), text);
            EXPECT_EQ(Text(("cvd" + what + "BackupOut2").toLatin1()), text);
            EXPECT_EQ(Model().GetBal(4, source), value);
            // The test expects two identical BAL frames, one from the moved bar and one from its
            // twin as it follows. Each carries channel 4, the source index and the value.
            EXPECT_EQ(Frames(), List(2, Slot(CmdCode::BAL, {4, source, value})));
        }
}

TEST_F(ChannelTest, MusicSourceGains)
{
    Move("isDvdGain", 30);
    Move("isBgmGain", 5);
    // DVD gain goes out as index 0 and BGM gain as index 1, each sent at once with its value.
    EXPECT_EQ(Frames(), (List{Slot(CmdCode::PRE_GAIN, {0, 30}), Slot(CmdCode::PRE_GAIN, {1, 5})}));
    EXPECT_EQ(Text("cvdDvdGain"), " 30");
    EXPECT_EQ(Text("cvdBgmGain"), "  5");
    EXPECT_EQ(Model().GetPreGain(0), 30);
    EXPECT_EQ(Model().GetPreGain(1), 5);
}

TEST_F(ChannelTest, MusicSourceGainsAreNamedInEveryLanguage)
{
    ShowPage("rzbMenuInC");
    for (const char* language : {"ChineseSimplified", "English", "ChineseTraditional"}) {
        SCOPED_TRACE(language);
        Get<QAction>(language)->trigger();
        // The captions are the same in all three languages. Each label must be visible and its
        // text must fit its width in the font that the language change leaves.
        for (const auto& [name, caption] : {std::pair{"lbDvdGain", "VOD"}, std::pair{"lbBgmGain", "BGM"}}) {
            auto* label = Get<Label>(name);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), caption) << name;
            EXPECT_TRUE(label->isVisible()) << name;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
        }
    }
}

// --- Delays: stored and sent on release ------------------------------------------

class DelayTest : public ChannelTest {
protected:
    // The sample count is split into its low byte and then its high byte, so 4800 gives 192, 18.
    Sent Delay(int id, int samples) { return Slot(CmdCode::DELAY, {id, samples & 0xFF, samples >> 8}); }
    // A point on the bar's groove at a fraction of its length from the bottom.
    static QPoint At(TrackBar* bar, double fraction)
    {
        // x is the middle of the bar. y runs from height − 1 at fraction 0 up to 0 at fraction 1;
        // for example, height 201 at fraction 0.25 gives y = 150.
        return QPoint(bar->width() / 2, int((1.0 - fraction) * (bar->height() - 1)));
    }
};

TEST_F(DelayTest, AMouseDragSendsOnlyOnReleaseWhileTheTextsFollow)
{
    ShowPage("rzbMenuOut1");
    auto* bar = Get<TrackBar>("isLDelayOut1");
    // Drag the handle from the bottom to the top.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, At(bar, 0.0));
    QStringList seen;
    // Ten steps of 0.1 are taken. The bound of 1.0001 lets the last step reach 1.0 despite
    // rounding in the repeated sum.
    for (double f = 0.1; f <= 1.0001; f += 0.1) {
        // The move carries the left button as held and goes straight to the bar, so it arrives as
        // part of the drag that the press began.
        QMouseEvent move(QEvent::MouseMove, At(bar, f), bar->mapToGlobal(At(bar, f)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        seen << Text("cvdLDelayOut1");
    }
    // The top is 4800 samples, shown as 100.00 ms, which is 48 samples per millisecond.
    EXPECT_EQ(bar->Position(), 4800);
    EXPECT_EQ(seen.last(), "100.00ms");
    EXPECT_EQ(Text("cvdLMeterOut1"), "34.40M");
    // More than five distinct texts show that the value was rewritten during the drag, not only at
    // its end.
    seen.removeDuplicates();
    EXPECT_GT(seen.size(), 5) << "the texts follow the drag";
    EXPECT_TRUE(Frames().empty());
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, At(bar, 1.0));
    // The release sends one DELAY frame, for id 9, with the final position.
    EXPECT_EQ(Frames(), List{Delay(9, 4800)});
    EXPECT_EQ(Model().GetDelay(9), 4800);
}

TEST_F(DelayTest, KeysSendOnTheirReleaseAndEveryReleaseSends)
{
    ShowPage("rzbMenuOut3");
    auto* bar = Get<TrackBar>("isDelayOut3");
    // Tab focus gives the bar keyboard focus, so the key events below reach it.
    bar->setFocus(Qt::TabFocusReason);
    QTest::keyPress(bar, Qt::Key_Up);
    QTest::keyPress(bar, Qt::Key_Up);
    // The text is the position in samples divided by 48, with two decimals; for example, 96
    // samples shows as "2.00ms".
    EXPECT_EQ(Text("cvdDelayOut3"), QString::asprintf("%4.2fms", bar->Position() / 48.0));
    EXPECT_TRUE(Frames().empty());
    QTest::keyRelease(bar, Qt::Key_Up);
    EXPECT_EQ(Frames(), List{Delay(5, bar->Position())});
    // A key-up without a move (the Tab that brought the focus here) sends too.
    ClearFrames();
    QTest::keyRelease(bar, Qt::Key_Tab);
    EXPECT_EQ(Frames(), List{Delay(5, bar->Position())});

    // A held bar holds back its own sends only: the others go out at once.
    ClearFrames();
    // Down is pressed and not released, so this bar stays held across the moves below.
    QTest::keyPress(bar, Qt::Key_Down);
    Move("isRDelayOut4", 480);
    Move("isDelayOut2", 48);
    EXPECT_EQ(Frames(), (List{Delay(12, 480), Delay(4, 48)}));
    EXPECT_EQ(Model().GetDelay(12), 480);
    EXPECT_EQ(Model().GetDelay(4), 48);
    EXPECT_EQ(Text("cvdRDelayOut4"), "10.00ms");
    // 48 samples is 1 ms, which the meter text shows as "0.34M".
    EXPECT_EQ(Text("cvdMeterOut2"), "0.34M");
    EXPECT_TRUE(main->TrackBarHeld(bar));
    ClearFrames();
    QTest::keyRelease(bar, Qt::Key_Down);
    EXPECT_EQ(Frames(), List{Delay(5, bar->Position())});
    // Moved from code while nothing is held, a delay is sent at once.
    ClearFrames();
    Move("isRDelayOut4", 960);
    Move("isLDelayOut4", 1);
    Move("isRDelayOut1", 2);
    EXPECT_EQ(Frames(), (List{Delay(12, 960), Delay(11, 1), Delay(10, 2)}));
}

TEST_F(DelayTest, ALostReleaseSendsOnce)
{
    // Each case has a name for the trace, says whether the hold starts with a mouse drag or a key
    // press, and gives the action that takes the release away.
    const struct {
        const char* name;
        bool mouse;
        std::function<void()> lose;
    } cases[] = {
        {"modal window opened mid-drag", true,
         [this] { OpenModalBriefly(); }},
        {"window deactivated mid-drag", true,
         [] { ActivateElsewhere(); }},
        {"focus moved with a key held", false, [this] { Get<QWidget>("isLDelayOut4")->setFocus(Qt::TabFocusReason); }},
        {"page switched with a key held", false, [this] { ShowPage("rzbMenuGain"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPage("rzbMenuOut4");
        // The window is made active again for each case, because the deactivation case leaves
        // another window active.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        auto* bar = Get<TrackBar>("isRDelayOut4");
        bar->setFocus(Qt::TabFocusReason);
        ClearFrames();
        if (c.mouse) {
            QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, At(bar, 0.0));
            QMouseEvent move(QEvent::MouseMove, At(bar, 0.5), bar->mapToGlobal(At(bar, 0.5)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &move);
        } else {
            QTest::keyPress(bar, Qt::Key_PageUp);
        }
        EXPECT_TRUE(Frames().empty());
        c.lose();
        // Losing the release sends exactly one DELAY frame, for id 12, with the position reached,
        // and clears the held state.
        EXPECT_EQ(Frames(), List{Delay(12, bar->Position())});
        EXPECT_FALSE(main->TrackBarHeld(bar));
        // The release that comes later sends nothing more for a mouse; the
        // other bars send again at once.
        if (c.mouse)
            QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, At(bar, 0.5));
        // Still one frame, so for a mouse the late release adds nothing.
        EXPECT_EQ(Frames().size(), 1u);
        ClearFrames();
        // A one-step move on another bar sends at once, which shows that no bar was left held.
        Move("isLDelayOut1", Position("isLDelayOut1") + 1);
        EXPECT_EQ(Frames().size(), 1u);
        // Resetting to 0 starts the next case from the same position; the frame this sends is
        // cleared by the next case's ClearFrames.
        Move("isRDelayOut4", 0);
    }
}

// --- AGC of the woofer output ------------------------------------------------------

class AgcTest : public ChannelTest {
protected:
    void SetUp() override
    {
        ChannelTest::SetUp();
        // The Out3 page is shown before the box and up-down are looked up, and every AGC test
        // works on these two.
        ShowPage("rzbMenuOut3");
        box = Get<EditBox>("edOut3Agc");
        ud = Get<UpDown>("udOut3Agc");
    }
    Sent Agc(int value) { return Slot(CmdCode::AGC, {value}); }
    EditBox* box = nullptr;
    UpDown* ud = nullptr;
};

TEST_F(AgcTest, ArrowsStepHalfDecibelsWithinTheRange)
{
    ud->Step(+1);  // at 0.0 dB already: nothing changes
    EXPECT_EQ(ud->Position(), 0);
    EXPECT_TRUE(Frames().empty());
    // Each step down is half a decibel. The up-down goes negative while the sent and stored value
    // is its magnitude: two steps give position -2, value 2 and -1.0 dB.
    ud->Step(-1);
    ud->Step(-1);
    EXPECT_EQ(box->text(), "  -1.0dB");
    EXPECT_EQ(Frames(), (List{Agc(1), Agc(2)}));
    EXPECT_EQ(Model().GetAgc(), 2);
    ud->SetPosition(-120);  // as a fill would
    EXPECT_EQ(box->text(), " -60.0dB");
    ClearFrames();
    // At -120, which is -60.0 dB, a further step down changes neither the position nor the frames.
    ud->Step(-1);
    EXPECT_EQ(ud->Position(), -120);
    EXPECT_TRUE(Frames().empty());
}

TEST_F(AgcTest, TypedValuesAreTakenOnEnterAndOnLeavingTheBox)
{
    const struct {
        const char* typed;
        int sent;  // -1: rejected
        const char* shown;
    } cases[] = {
        {"-70", 120, " -60.0dB"}, {"5", 0, "  +0.0dB"},     {"-12.7", 25, " -12.5dB"}, {"-12.3", 24, " -12.0dB"},
        {"-2.57", 5, "  -2.5dB"}, {"-0.3", 0, "  +0.0dB"},  {".5", 0, "  +0.0dB"},     {"-.7", 1, "  -0.5dB"},
        {"-20dB", 40, " -20.0dB"}, {"-20db", 40, " -20.0dB"}, {"-20DB", 40, " -20.0dB"}, {"-12.", -1, nullptr},
        {"1.2.3", -1, nullptr},   {"--5", -1, nullptr},      {"abc", -1, nullptr},      {".", -1, nullptr},
        {"-", -1, nullptr},       {"", -1, nullptr},         {"5-", -1, nullptr},       {".3", -1, nullptr},
        {"3.-", -1, nullptr},
    };
    box->setFocus(Qt::MouseFocusReason);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts with position -7 and model value 7, which shows as "  -3.5dB", the text
        // a rejected entry must leave in place.
        ud->SetPosition(-7);
        Model().SetAgc(7);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, c.typed);
        ClearFrames();
        QTest::keyClick(box, Qt::Key_Return);
        if (c.sent < 0) {
            EXPECT_TRUE(Frames().empty());
            EXPECT_EQ(box->text(), "  -3.5dB");
            // After a rejection the cursor sits at the end of the restored text.
            EXPECT_EQ(box->cursorPosition(), box->text().size());
            EXPECT_EQ(Model().GetAgc(), 7);
            continue;
        }
        // A new position is stored and sent by the up-down's changing
        // event, then by the typed value.
        EXPECT_EQ(Frames(), List(2, Agc(c.sent)));
        EXPECT_EQ(box->text(), c.shown);
        EXPECT_EQ(ud->Position(), -c.sent);
        EXPECT_EQ(Model().GetAgc(), c.sent);
    }
    // At most five characters are typed; the box as written is rejected
    // when left unchanged, and only rewritten.
    box->selectAll();
    QTest::keyClicks(box, "-12.345");
    // Seven characters were typed, and only the first five were kept.
    EXPECT_EQ(box->text(), "-12.3");
    ud->SetPosition(-24);
    // This is the text as the box writes it for position -24. Leaving it unchanged with Tab sends
    // nothing and keeps it as written.
    box->setText(" -12.0dB");
    ClearFrames();
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ(box->text(), " -12.0dB");
    // Typed and left: taken.
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, "-30");
    QTest::keyClick(box, Qt::Key_Tab);
    // -30 dB is 60 half-decibel steps.
    EXPECT_EQ(Frames().back(), Agc(60));
    // A typed value equal to the current one is sent once.
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, "-30");
    ClearFrames();
    // Enter on the keypad is taken like Return.
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Frames(), List{Agc(60)});
}

}  // namespace
