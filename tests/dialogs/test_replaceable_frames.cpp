// What the effect windows and the main window's echo bars hand over
// replaceable is all in the table of replaceable commands, so the link's
// send queue merges each only with a frame that sets the same thing.
#include "EffectFixture.h"

#include "common/ReplaceableCommands.h"

#include <set>

TEST_F(EffectDialogTest, EveryFrameTheWindowsSendReplaceableIsInTheTable)
{
    std::set<std::uint8_t> replaceableCodes;
    // The main window's own echo bars send through its send path.
    main->SetSendTap([&](const LCmd& c, std::uint8_t append, bool) {
        if (append == 0)
            replaceableCodes.insert(c.GetCode());
    });
    exciter->SetChannel(1);
    Move(exciter.get(), "isExciterLowFreq", 60);
    Move(exciter.get(), "isExciterHighGain", 20);
    Move(bbe.get(), "isBbeLowFreq", 30);
    Move(bbe.get(), "isBbeHighFreq", 280);
    Choose(echoEq.get(), "rzcEchoEqType2", 3);
    Move(echoEq.get(), "isEchoEqFreq1", 170);
    Move(rvb.get(), "isRvbEarlyReflectGain", 79);
    for (const char* name : {"isEchoRepeat", "isEchoRepeat2"}) {
        auto* bar = main->Find<TrackBar>(name);
        ASSERT_NE(bar, nullptr) << name;
        bar->SetPosition(bar->Position() == bar->minimum() ? bar->maximum() : bar->minimum());
    }
    main->SetSendTap({});

    for (const Frame& f : Sent())
        if (f.append == 0)
            replaceableCodes.insert(f.code);
    EXPECT_EQ(replaceableCodes, (std::set<std::uint8_t>{CmdCode::DSP_THOUSAND, CmdCode::ECHO, CmdCode::ECHO2,
                                                        CmdCode::ECHO_FB_EQ, CmdCode::BBE_XOVER}));
    for (const std::uint8_t code : replaceableCodes)
        EXPECT_NE(replaceable::Find(code), nullptr) << "code 0x" << std::hex << int(code);
}
