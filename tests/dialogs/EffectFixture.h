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
#include "link/Lunitcontrol.h"
#include "platform/Controls.h"
#include "platform/XYPlot.h"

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

    std::unique_ptr<TfmExciter> exciter;
    std::unique_ptr<TfmBbe> bbe;
    std::unique_ptr<TfmComp> comp;
    std::unique_ptr<TfmAllpass> allpass;
    std::unique_ptr<TfmEchoFbEq> echoEq;
    std::unique_ptr<TfmRvb> rvb;
    std::unique_ptr<TfmBbeInformation> note;
};
