// The channel controls under the fill from the model: their handlers write
// every text beside the bars and keep copies and bounds on screen, while
// nothing but the fill's keep-alive request is sent and the model keeps
// what the unit holds.
#include "FillFixture.h"

#include "link/Constants.h"

#include <QLineEdit>

using namespace BlockLayout;

namespace {

class ChannelFillTest : public FillTest {
protected:
    int Bar(const QString& name)
    {
        auto* bar = Get<TrackBar>(name);
        return bar ? bar->Position() : -999;
    }
};

TEST_F(ChannelFillTest, HandlersWriteEveryTextAndSendNothing)
{
    for (int variant : {1, 2}) {
        SCOPED_TRACE(variant);
        const BSTM block = VariedBlock(variant);
        Fill(block);
        EXPECT_EQ(sent, KeepAliveOnly());
        EXPECT_TRUE(std::equal(block.begin() + 1, block.begin() + 1562, Model().Block().begin() + 1))
            << "the fill changed the model";
        const LUnitControl& m = Model();
        const auto n = [](int v) { return QString::number(v); };
        const auto d3 = [](int v) { return QString::asprintf("%3d", v); };
        const struct {
            QString box;
            QString text;
        } texts[] = {
            {"cvdGainInA", n(m.GetGain(0))},          {"cvdGainInB", n(m.GetGain(1))},
            {"cvdGainInC", n(m.GetGain(2))},          {"cvdGainBackupInC", n(m.GetGain(2))},
            {"cvdMicVol", n(m.GetVolPercent(0))},     {"cvdMicVolBackup1", n(m.GetVolPercent(0))},
            {"cvdMicVolBackup2", n(m.GetVolPercent(0))}, {"cvdGainOut5", n(m.GetVolPercent(7))},
            {"cvdGainBackupOut5", n(m.GetVolPercent(7))}, {"cvdDvdGain", d3(m.GetPreGain(0))},
            {"cvdBgmGain", d3(m.GetPreGain(1))},      {"edOut3Agc", QString::asprintf(" %+5.1fdB", -int(m.GetAgc()) * 0.5)},
            {"cvdLDelayOut1", QString::asprintf("%4.2fms", m.GetDelay(9) * MsPerSample)},
            {"cvdRMeterOut1", QString::asprintf("%4.2fM", m.GetDelay(10) * MetersPerSample)},
            {"cvdDelayOut2", QString::asprintf("%4.2fms", m.GetDelay(4) * MsPerSample)},
            {"cvdMeterOut3", QString::asprintf("%4.2fM", m.GetDelay(5) * MetersPerSample)},
            {"cvdRDelayOut4", QString::asprintf("%4.2fms", m.GetDelay(12) * MsPerSample)},
        };
        for (const auto& t : texts)
            EXPECT_EQ(Text(t.box), t.text) << t.box.toStdString();
        const char* sources[] = {"MicBal", "MusicBal", "EchoBal", "RvbBal"};
        for (int ch = 3; ch <= 6; ++ch)
            for (int k = 0; k < 4; ++k)
                for (const char* page : {"", "Backup"}) {
                    const QString box = QString("cvd%1%2Out%3").arg(sources[k], page).arg(ch - 2);
                    EXPECT_EQ(Text(box), d3(m.GetBal(ch, k))) << box.toStdString();
                }
    }
}

// Bytes beyond a control's range, and levels above their limiter, show
// clamped and bounded; the model keeps them as the unit holds them, and the
// first move of the user stores and sends what the screen shows.
TEST_F(ChannelFillTest, ValuesBeyondRangesAndBoundsShowClampedAndStayInTheModel)
{
    BSTM block = VariedBlock(1);
    SetWord(block, InputBase(0) + IN_GAIN, 200);
    SetWord(block, InputBase(2) + IN_LIMIT, 40);
    SetWord(block, InputBase(2) + IN_GAIN, 90);
    SetWord(block, LIMIT0, 30);
    SetWord(block, VOL_PERCENT0, 60);
    SetWord(block, RVB_WORDS + 2 * RVB_LIMIT, 50);
    SetWord(block, RVB_WORDS + 2 * RVB_VOL_PERCENT, 80);
    SetWord(block, DelayOffset(4), 6000);
    SetWord(block, OutABase(5) + OUT_AGC, 200);
    SetWord(block, OutBBase(4) + OUT_MIX, 150);  // Dance: layout B in force
    Fill(block);
    EXPECT_EQ(sent, KeepAliveOnly());
    EXPECT_TRUE(std::equal(block.begin() + 1, block.begin() + 1562, Model().Block().begin() + 1));
    const struct {
        const char* bar;
        int shown;
        const char* box;
        QString text;
    } cases[] = {
        {"isGainInA", 100, "cvdGainInA", "100"},
        {"isGainInC", 40, "cvdGainInC", "40"},
        {"isGainBackupInC", 40, "cvdGainBackupInC", "40"},
        {"isMicVolBackup2", 30, "cvdMicVolBackup2", "30"},
        {"isGainBackupOut5", 50, "cvdGainBackupOut5", "50"},
        {"isDelayOut2", 4800, "cvdDelayOut2", "100.00ms"},
        {"isMicBalBackupOut2", 100, "cvdMicBalOut2", "100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bar(c.bar), c.shown) << c.bar;
        EXPECT_EQ(Text(c.box), c.text) << c.box;
    }
    EXPECT_EQ(Get<UpDown>("udOut3Agc")->Position(), -120);
    EXPECT_EQ(Text("edOut3Agc"), " -60.0dB");

    // The user's first move of a bounded level stores and sends its bound.
    Get<TrackBar>("isGainInC")->SetPosition(70);
    EXPECT_EQ(Model().GetGain(2), 40);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (SentCommand{CmdCode::GAIN, {2, 40, 0}, 0, false}));
}

TEST_F(ChannelFillTest, EqBypassLightSendsOnlyAChange)
{
    BSTM block = VariedBlock(1);
    SetWord(block, MIC_EQ_BYPASS, 0);
    LoadAsRead(block);
    auto* light = Get<LightButton>("vrbMicEqBypass");
    light->click();
    EXPECT_TRUE(light->IsLit());
    EXPECT_EQ(sent, (std::vector<SentCommand>{{CmdCode::MIC_EQ_BYPASS, {1}, 0, false}}));
    EXPECT_EQ(Model().GetMicEqBypass(), 1);
    // A light already in the model's state sends nothing.
    sent.clear();
    light->SetLit(false);
    Model().SetMicEqBypass(1);
    sent.clear();
    light->click();
    EXPECT_TRUE(sent.empty());
    light->click();
    EXPECT_EQ(sent, (std::vector<SentCommand>{{CmdCode::MIC_EQ_BYPASS, {0}, 0, false}}));
}

}  // namespace
