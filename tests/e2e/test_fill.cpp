// The window follows the unit's parameters: a parameter read, an opened
// preset file and a recalled preset each bring a block in which every
// parameter differs from the default onto the screen (an opened file all
// that its set carries to the unit), and a second block changes every
// control again. The fill leaves the model as it is and hands
// nothing to the link but its keep-alive request.
#include "E2eFixture.h"

#include "PresetE2e.h"
#include "common/WindowShowsModel.h"
#include "tools/unit-sim/VariedBlock.h"

#include <QDir>

#include <set>

namespace {
struct Sent {
    std::uint8_t code;
    BSTM payload;
    std::uint8_t append;
    bool atOnce;
};

QByteArray PresetFile(const BSTM& block)
{
    QByteArray bytes(reinterpret_cast<const char*>(block.data()) + 1, int(IMAGE_SIZE));
    return bytes + "\r\n";
}
}  // namespace

class FillE2eTest : public PresetE2eTest {
protected:
    // A fill once more: the model keeps every byte and the one command is
    // the keep-alive request, left in the pending slot to be appended.
    void ExpectFillKeepsModelAndSendsOnlyKeepAlive()
    {
        std::vector<Sent> sent;
        main->SetSendTap([&](const LCmd& c, std::uint8_t append, bool atOnce) {
            sent.push_back({c.GetCode(), c.GetPayload(), append, atOnce});
        });
        const std::string before = main->UnitControl()->ToImage();
        main->UpdateAllControls();
        main->SetSendTap({});
        EXPECT_EQ(main->UnitControl()->ToImage(), before);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].code, 0x12);
        EXPECT_TRUE(sent[0].payload.empty());
        EXPECT_EQ(sent[0].append, 1);
        EXPECT_FALSE(sent[0].atOnce);
        EXPECT_FALSE(main->IsSendSuppressed());
    }

    // Nothing but the requests of connecting, reading, polling and letting
    // the unit go reached the unit: no parameter was sent back by a fill.
    void ExpectOnlyReadRequestsReachedTheUnit()
    {
        const std::set<std::uint8_t> reading = {0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x20, 0x22, 0x27, 0x29, 0x2C, 0x40};
        for (const BSTM& f : sim.Received())
            EXPECT_TRUE(reading.count(f[5])) << "command 0x" << std::hex << int(f[5]) << " reached the unit";
    }

    fillcheck::Shown Check(const BSTM& block)
    {
        ExpectModelHoldsBlock(block);
        return CheckScreen();
    }
    fillcheck::Shown CheckScreen()
    {
        fillcheck::Shown shown = fillcheck::ExpectWindowShowsModel(*main, *main->UnitControl());
        ExpectFillKeepsModelAndSendsOnlyKeepAlive();
        return shown;
    }
};

TEST_F(FillE2eTest, ParameterReadsBringEveryValueOnScreen)
{
    const BSTM first = VariedBlock(1);
    const BSTM second = VariedBlock(2);
    sim.SetBlock(first);
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    EXPECT_EQ(main->CurrentPage(), TfmMain::kGainPage) << "a fill shows no other page";
    const fillcheck::Shown a = Check(first);
    ExpectOnlyReadRequestsReachedTheUnit();

    sim.SetBlock(second);
    main->Disconnect();
    main->rzbMenuLinkClick();
    ASSERT_TRUE(WaitReadDone());
    const fillcheck::Shown b = Check(second);
    fillcheck::ExpectAllDiffer(a, b);
    ExpectOnlyReadRequestsReachedTheUnit();
    ExpectQuiet();
}

TEST_F(FillE2eTest, OpenedPresetFilesBringEveryValueOnScreen)
{
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    fillcheck::Shown shown[2];
    for (int v = 1; v <= 2; ++v) {
        SCOPED_TRACE(v);
        const BSTM block = VariedBlock(v);
        files["odOpenPreset"] = WriteFile(QString("varied%1.prs").arg(v), PresetFile(block));
        // A preset set leaves the unit unmuted and its work status as it was.
        // What the set does not carry stays the unit's: of what the varied
        // block changes, the key shift, input A's own limiter word and the
        // microphone-A and music mute bits.
        using namespace BlockLayout;
        BSTM expected = block;
        const auto& model = main->UnitControl()->Block();
        expected[MUTE] = std::uint8_t((expected[MUTE] & ~0x07) | (model[MUTE] & 0x06));
        std::copy(model.begin() + WORK_STATUS, model.end(), expected.begin() + WORK_STATUS);
        for (std::size_t off : {InputBase(CH_IN_C) + IN_KEYSHIFT, InputBase(CH_IN_A) + IN_LIMIT})
            std::copy_n(model.begin() + std::ptrdiff_t(off), 2, expected.begin() + std::ptrdiff_t(off));
        main->Find<QAction>("Open")->trigger();
        ASSERT_TRUE(WaitTransferDone());
        shown[v - 1] = Check(expected);
        ExpectModelHoldsBlock(sim.Block());
        for (const char* same : {"rzbAllMute", "lbWorkingStatus", "udKeyShiftInC", "cvdKeyShiftInC"})
            shown[v - 1].erase(same);
    }
    fillcheck::ExpectAllDiffer(shown[0], shown[1]);
    EXPECT_TRUE(messages.isEmpty());
    ExpectQuiet();
}

TEST_F(FillE2eTest, RecalledPresetsBringEveryValueOnScreen)
{
    sim.StoreSlot(0, VariedBlock(1));
    sim.StoreSlot(1, VariedBlock(2));
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    fillcheck::Shown shown[2];
    for (int v = 1; v <= 2; ++v) {
        SCOPED_TRACE(v);
        ASSERT_TRUE(RecallThroughList(v));
        EXPECT_EQ(main->Find<QLabel>("lbPstNum")->text(), QString::asprintf("U%02d", v));
        shown[v - 1] = Check(sim.SlotBlock(v - 1));
    }
    fillcheck::ExpectAllDiffer(shown[0], shown[1]);
    ExpectOnlyReadRequestsReachedTheUnit();
    ExpectQuiet();
}

// Pictures of every page after reading a varied block, for a person to look
// at; written only when QE_SCREENSHOT_DIR names a folder.
TEST_F(FillE2eTest, PagePicturesAfterAReadOfAVariedBlock)
{
    const QString dir = qEnvironmentVariable("QE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QE_SCREENSHOT_DIR to write the pictures";
    sim.SetBlock(VariedBlock(qEnvironmentVariableIntValue("QE_SCREENSHOT_VARIANT") == 2 ? 2 : 1));
    StartSerialUnit();
    ASSERT_TRUE(WaitReadDone());
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    const char* const pages[][2] = {{"rzbMenuGain", "gain"}, {"rzbMenuInA", "mic"},     {"rzbMenuInC", "music"},
                                    {"rzbMenuOut1", "lr"},   {"rzbMenuOut2", "center"}, {"rzbMenuOut3", "woofer"},
                                    {"rzbMenuOut4", "aux"},  {"rzbMenuOut5", "effect"}};
    for (const char* language : {"ChineseSimplified", "English"}) {
        main->Find<QAction>(language)->trigger();
        for (const auto& p : pages) {
            QTest::mouseClick(main->Find<BitmapButton>(p[0]), Qt::LeftButton);
            ASSERT_TRUE(DeferredTimersFired());
            const QString file = QString("filled-%1-%2.png").arg(language, p[1]);
            EXPECT_TRUE(main->grab().save(QDir(dir).filePath(file))) << file.toStdString();
        }
    }
}
