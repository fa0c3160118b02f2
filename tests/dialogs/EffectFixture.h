// The effect windows over the test suite's main window: the model starts
// from its defaults, the windows are new for each test, and what they send
// reaches the recording stand-in of the send path.
#pragma once

#include "DialogFixture.h"

#include "dialogs/FAllpass.h"
#include "dialogs/FBbe.h"
#include "dialogs/FBbeInformation.h"
#include "dialogs/FComp.h"
#include "dialogs/FEchoFbEq.h"
#include "dialogs/FExciter.h"
#include "dialogs/FRvb.h"
#include "link/LcmdClasses.h"
#include "link/Lunitcontrol.h"
#include "platform/Controls.h"
#include "platform/XYPlot.h"

#include <functional>
#include <memory>
#include <string>

// One command as the unit gets it: code, payload, path and append flag.
struct Frame {
    std::uint8_t code;
    BSTM payload;
    bool now;
    std::uint8_t append;

    friend bool operator==(const Frame&, const Frame&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Frame& f)
{
    os << "code 0x" << std::hex << int(f.code) << " [";
    for (auto b : f.payload)
        os << " " << int(b);
    return os << " ]" << (f.now ? " at once" : " pending") << " append " << std::dec << int(f.append);
}

// The model holds what each frame carried (the two windows whose settings
// the model does not keep send codes this does not know).
inline void ExpectModelHolds(const LUnitControl& m, const std::vector<Frame>& frames)
{
    for (const Frame& f : frames) {
        SCOPED_TRACE(::testing::PrintToString(f));
        const BSTM& p = f.payload;
        switch (f.code) {
        case CmdCode::BBE_XOVER: {
            ASSERT_EQ(p.size(), 5u);
            const bool high = p[4] == 1 || p[4] == 3;
            EXPECT_EQ(m.GetExciterBandGain(p[0], high), std::int8_t(p[1]));
            EXPECT_EQ(m.GetExciterBandFreq(p[0], high), p[2] | (p[3] << 8));
            break;
        }
        case CmdCode::MIC_EXCITER:
            EXPECT_EQ(m.GetMicExciter(p[0]), p[1]);
            break;
        case CmdCode::BBE:
            EXPECT_EQ(m.GetBbe(), p[0]);
            break;
        case CmdCode::COMP: {
            const auto words = m.GetComp(p[0]);
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_EQ(words[i], p[1 + 2 * i] | (p[2 + 2 * i] << 8)) << "word " << i;
            break;
        }
        case CmdCode::PEQ: {
            const LBandParam b = m.GetBand(p[0], p[1]);
            EXPECT_EQ(b.gain, p[2] | (p[3] << 8));
            EXPECT_EQ(b.freq, p[4] | (p[5] << 8));
            EXPECT_EQ(b.q, p[6]);
            EXPECT_EQ(b.type, p[7]);
            break;
        }
        default:
            ADD_FAILURE() << "not a code the model keeps";
        }
    }
}

// One user action, the frames it sends, and what else to check after it.
struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<Frame> frames;
    std::function<void()> check = {};
};

class EffectDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        main->UnitControl()->LoadDefaults();
        exciter = std::make_unique<TfmExciter>();
        bbe = std::make_unique<TfmBbe>();
        comp = std::make_unique<TfmComp>();
        allpass = std::make_unique<TfmAllpass>();
        echoEq = std::make_unique<TfmEchoFbEq>();
        rvb = std::make_unique<TfmRvb>();
        note = std::make_unique<TfmBbeInformation>();
        fmExciter = exciter.get();
        fmBbe = bbe.get();
        fmComp = comp.get();
        fmAllpass = allpass.get();
        fmEchoFbEq = echoEq.get();
        fmRvb = rvb.get();
        fmBbeInformation = note.get();
        // The main window's own threshold bars start at their defaults.
        for (int n = 1; n <= 4; ++n)
            if (auto* bar = main->Find<TrackBar>(QStringLiteral("isCompThresholdOut%1").arg(n)))
                bar->SetPosition(0);
        services.sent.clear();
    }
    void TearDown() override
    {
        fmExciter = nullptr;
        fmBbe = nullptr;
        fmComp = nullptr;
        fmAllpass = nullptr;
        fmEchoFbEq = nullptr;
        fmRvb = nullptr;
        fmBbeInformation = nullptr;
        DialogTest::TearDown();
    }

    // What has been sent since the last call.
    std::vector<Frame> Sent()
    {
        std::vector<Frame> out;
        for (const SentCommand& s : services.sent) {
            EXPECT_EQ(s.address, 1) << "unit address";
            out.push_back({s.code, s.payload, s.now, s.append});
        }
        services.sent.clear();
        return out;
    }

    static Frame Pending(std::uint8_t code, BSTM payload, std::uint8_t append = 0)
    {
        return {code, std::move(payload), false, append};
    }
    static Frame Now(std::uint8_t code, BSTM payload, std::uint8_t append = 0)
    {
        return {code, std::move(payload), true, append};
    }

    template <class T>
    static T* Get(ShellWindow* w, const char* name)
    {
        T* c = w->ControlAs<T>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString BoxText(ShellWindow* w, const char* name)
    {
        auto* box = Get<QLineEdit>(w, name);
        return box ? box->text() : QString();
    }
    // Moves a bar as the user does: the bar's change runs its handler.
    static void Move(ShellWindow* w, const char* bar, int position) { Get<TrackBar>(w, bar)->SetPosition(position); }
    // Chooses a list item as the user does.
    static void Choose(ShellWindow* w, const char* list, int item)
    {
        auto* c = Get<ComboBox>(w, list);
        c->setCurrentIndex(item);
        emit c->activated(item);
    }

    LUnitControl& Model() { return *main->UnitControl(); }

    // Runs the steps in order: each sends its frames, and unless the model
    // does not keep them, the model holds what they carried.
    template <std::size_t N>
    void RunSteps(const Step (&steps)[N], bool modelKeeps = true)
    {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            s.act();
            const std::vector<Frame> sent = Sent();
            EXPECT_EQ(sent, s.frames);
            if (modelKeeps)
                ExpectModelHolds(Model(), sent);
            if (s.check)
                s.check();
        }
    }

    std::unique_ptr<TfmExciter> exciter;
    std::unique_ptr<TfmBbe> bbe;
    std::unique_ptr<TfmComp> comp;
    std::unique_ptr<TfmAllpass> allpass;
    std::unique_ptr<TfmEchoFbEq> echoEq;
    std::unique_ptr<TfmRvb> rvb;
    std::unique_ptr<TfmBbeInformation> note;
};
