// The effect page and the effect windows under the fill from the model: the
// handlers write every text beside the echo, reverb and key-shift controls,
// the windows that follow the model show it, and nothing but the full
// fill's keep-alive request is sent while the model keeps what the unit holds.
#include "FillFixture.h"

#include "dialogs/FAllpass.h"
#include "dialogs/FBbe.h"
#include "dialogs/FComp.h"
#include "dialogs/FExciter.h"

#include <QComboBox>
#include <QLineEdit>

using namespace BlockLayout;

namespace {

// The reverb time of a position, in whole arithmetic: (p + 1)^2 tenths of
// a millisecond.
QString ReverbTime(int p)
{
    const int tenths = (p + 1) * (p + 1);
    if (tenths < 10)
        return QString("0.%1ms").arg(tenths);
    if (tenths < 10000)
        return QString("%1ms").arg(tenths / 10);
    const int hundredths = (tenths + 50) / 100;
    return QString::asprintf("%d.%02ds", hundredths / 100, hundredths % 100);
}

class EffectFillTest : public FillTest {
protected:
    bool ModelHolds(const BSTM& block)
    {
        return std::equal(block.begin() + 1, block.begin() + 1562, Model().Block().begin() + 1);
    }
    // What each text box of the effect page and the key shift shows for
    // the model's words.
    void ExpectEffectTexts()
    {
        const LUnitControl& m = Model();
        const EchoWords e = m.GetEchoWords();
        const auto pct = [](int v) { return QString("%1%").arg(v, 4); };
        const auto ms = [](int v) { return QString("%1 ms").arg(v, 4); };
        const auto key = m.GetKeyShift();
        const struct {
            const char* box;
            QString text;
        } texts[] = {
            {"cvdEchoRepeat", pct(e[ECHO_REPEAT])},
            {"cvdEchoRepeat2", pct(e[ECHO_REPEAT2])},
            {"cvdEchoDouble", pct(e[ECHO_DOUBLE])},
            {"cvdEchoGain", QString("%1").arg(e[ECHO_GAIN], 3)},
            {"cvdEchoDelay", ms(e[ECHO_DELAY])},
            {"cvdEchoDelay2", ms(e[ECHO_DELAY2])},
            {"cvdEchoPreDelay", ms(e[ECHO_PREDELAY])},
            {"cvdRvbGain", QString("%1").arg(m.GetRvbWord(RVB_LEVEL), 2)},
            {"cvdRvbTime", ReverbTime(m.GetRvbWord(RVB_TIME))},
            {"cvdRvbPreDelay", ms(m.GetRvbWord(RVB_PREDELAY))},
            {"cvdRvbExciter", QString("%1").arg(m.GetRvbWord(RVB_EXCITER), 3)},
            {"cvdRvbReflect", QString("%1").arg(m.GetRvbWord(RVB_REFLECT), 3)},
            {"cvdRvbStereo", QString("%1 ms").arg(m.GetRvbWord(RVB_STEREO), 3)},
            {"cvdKeyShiftInC", key < 5 ? QString("b%1").arg(5 - key) : key == 5 ? QString("Normal")
                                                                          : QString("#%1").arg(key - 5)},
        };
        for (const auto& t : texts)
            EXPECT_EQ(Text(t.box).toStdString(), t.text.toStdString()) << t.box;
    }
};

TEST_F(EffectFillTest, HandlersWriteEveryEffectTextAndSendNothing)
{
    for (int variant : {1, 2}) {
        SCOPED_TRACE(variant);
        const BSTM block = VariedBlock(variant);
        Fill(block);
        EXPECT_EQ(sent, KeepAliveOnly());
        EXPECT_TRUE(ModelHolds(block)) << "the fill changed the model";
        ExpectEffectTexts();
    }
    // The effect refill after a template: the same texts, nothing sent.
    const BSTM block = VariedBlock(1);
    ReadIntoModel(block);
    sent.clear();
    main->UpdateEffectControls();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(ModelHolds(block));
    const EchoWords e = Model().GetEchoWords();
    EXPECT_EQ(Text("cvdEchoDelay"), QString("%1 ms").arg(e[ECHO_DELAY], 4));
    EXPECT_EQ(Text("cvdRvbTime"), ReverbTime(Model().GetRvbWord(RVB_TIME)));
    EXPECT_FALSE(main->IsSendSuppressed());
}

// Words beyond their bars show clamped; the model keeps the unit's words,
// which the next echo command carries.
TEST_F(EffectFillTest, WordsBeyondTheBarsShowClampedAndStayInTheModel)
{
    BSTM block = VariedBlock(2);
    SetWord(block, ECHO_WORDS + 2 * ECHO_DELAY, 500);
    SetWord(block, ECHO_WORDS + 2 * ECHO_REPEAT, 150);
    SetWord(block, RVB_WORDS + 2 * RVB_TIME, 260);
    Fill(block);
    EXPECT_EQ(sent, KeepAliveOnly());
    EXPECT_TRUE(ModelHolds(block));
    EXPECT_EQ(Text("cvdEchoDelay"), " 400 ms");
    EXPECT_EQ(Text("cvdEchoRepeat"), " 100%");
    EXPECT_EQ(Text("cvdRvbTime"), "4.00s");
    sent.clear();
    Get<TrackBar>("isEchoGain")->SetPosition(Model().GetEchoWords()[ECHO_GAIN] == 3 ? 4 : 3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, CmdCode::ECHO);
    EXPECT_EQ(sent[0].payload[2] | (sent[0].payload[3] << 8), 500);
    EXPECT_EQ(sent[0].payload[4], 150);
}

// The full fill refills the windows that follow the model, each under its
// own flag: the enhancer, the compressor of the output it was last opened
// for, the all-pass groups, and an exciter window that is open.
TEST_F(EffectFillTest, TheFullFillRefillsTheEffectWindows)
{
    ASSERT_TRUE(fmBbe && fmComp && fmAllpass && fmExciter);
    fmComp->SetChannel(4);
    fmExciter->SetChannel(1);
    fmExciter->show();
    for (int variant : {1, 2}) {
        SCOPED_TRACE(variant);
        const BSTM block = VariedBlock(variant);
        Fill(block);
        EXPECT_EQ(sent, KeepAliveOnly());
        EXPECT_TRUE(ModelHolds(block));
        const LUnitControl& m = Model();
        const auto bar = [](ShellWindow* w, const char* name) {
            auto* b = w->ControlAs<TrackBar>(QString::fromLatin1(name));
            EXPECT_NE(b, nullptr) << name;
            return b ? b->Position() : -999;
        };
        EXPECT_EQ(bar(fmBbe, "isBbeLowGain"), m.GetExciterBandGain(2, false));
        EXPECT_EQ(bar(fmBbe, "isBbeLowFreq"), m.GetExciterBandFreq(2, false));
        EXPECT_EQ(bar(fmBbe, "isBbeHighGain"), m.GetExciterBandGain(2, true));
        EXPECT_EQ(bar(fmBbe, "isBbeHighFreq"), m.GetExciterBandFreq(2, true));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(fmBbe->ControlAs<BitmapButton>(QString("rzbMode%1").arg(k))->IsDown(), k == m.GetBbe()) << k;

        const auto comp = m.GetComp(4);
        EXPECT_EQ(bar(fmComp, "isRatio"), comp[0]);
        EXPECT_EQ(bar(fmComp, "isAttack"), comp[1]);
        EXPECT_EQ(bar(fmComp, "isRelease"), comp[2]);
        EXPECT_EQ(bar(fmComp, "isThreshold"), comp[3] - 80);

        const struct {
            int ch;
            const char* suffix;
        } groups[] = {{0, "InA"}, {1, "InB"}, {2, "InC"}, {3, "Out1"}, {4, "Out2"}, {6, "Out4"}};
        for (const auto& g : groups) {
            const LBandParam rec = m.GetBand(g.ch, TfmAllpass::AllpassBand(g.ch));
            EXPECT_EQ(bar(fmAllpass, ("isAllpassFreq" + std::string(g.suffix)).c_str()), rec.freq) << g.suffix;
            EXPECT_EQ(bar(fmAllpass, ("isAllpassBw" + std::string(g.suffix)).c_str()), rec.q) << g.suffix;
            const int item = fmAllpass->ControlAs<QComboBox>(QString("rzcAllpassType") + g.suffix)->currentIndex();
            EXPECT_EQ(item, rec.type == 0 ? 0 : rec.type == 7 ? 1 : 2) << g.suffix;
        }

        EXPECT_EQ(bar(fmExciter, "isExciterLowFreq"), m.GetExciterBandFreq(1, false));
        EXPECT_EQ(bar(fmExciter, "isExciterHighGain"), m.GetExciterBandGain(1, true));
        EXPECT_EQ(fmExciter->ControlAs<BitmapButton>("bnBypass")->IsDown(), m.GetMicExciter(1) == 1);
        for (EffectWindow* w : std::initializer_list<EffectWindow*>{fmBbe, fmComp, fmAllpass, fmExciter})
            EXPECT_FALSE(w->UpdatingControls()) << w->objectName().toStdString();
    }
    fmExciter->hide();
}

}  // namespace
