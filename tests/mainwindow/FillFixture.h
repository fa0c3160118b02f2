// A main window without a unit whose model is loaded as a parameter read
// loads it, with the commands the window hands to its send path recorded.
#pragma once

#include "MainWindowFixture.h"

#include "common/WindowShowsModel.h"
#include "link/LcmdClasses.h"
#include "link/Lunitcontrol.h"
#include "platform/Controls.h"
#include "tools/unit-sim/VariedBlock.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <vector>

struct SentCommand {
    std::uint8_t code;
    BSTM payload;
    std::uint8_t append;
    bool atOnce;
    friend bool operator==(const SentCommand&, const SentCommand&) = default;
};

class FillTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        main->SetSendTap([this](const LCmd& c, std::uint8_t append, bool atOnce) {
            sent.push_back({c.GetCode(), c.GetPayload(), append, atOnce});
        });
    }
    void TearDown() override
    {
        if (main)
            main->SetSendTap({});
        MainWindowTest::TearDown();
    }

    LUnitControl& Model() { return *main->UnitControl(); }

    // The block's bytes 1..1561 into the model through the read-back
    // chunks, as a parameter read brings them.
    void ReadIntoModel(const BSTM& block)
    {
        for (int k = 0; k < 32; ++k) {
            BSTM chunk{std::uint8_t(k)};
            for (int i = 0; i < 50; ++i) {
                const std::size_t at = std::size_t(k) * 50 + std::size_t(i);
                chunk.push_back(at < block.size() ? block[at] : 0);
            }
            Model().ReadBackChunk(chunk);
        }
        Model().ClearBypassFlags();
    }
    // ... and the fill that ends the read.
    void LoadAsRead(const BSTM& block)
    {
        ReadIntoModel(block);
        main->UpdateAllControls();
        sent.clear();
    }

    // The whole fill as a parameter read ends it, with what it sends.
    void Fill(const BSTM& block)
    {
        ReadIntoModel(block);
        sent.clear();
        main->UpdateAllControls();
    }
    // What a full fill hands to the send path: its keep-alive request alone.
    static std::vector<SentCommand> KeepAliveOnly() { return {{CmdCode::PING, {}, 1, false}}; }
    QString Text(const QString& name)
    {
        auto* box = Get<QLineEdit>(name);
        return box ? box->text() : QString("<missing>");
    }

    static void SetWord(BSTM& block, std::size_t offset, int value)
    {
        block[offset] = std::uint8_t(value & 0xFF);
        block[offset + 1] = std::uint8_t((value >> 8) & 0xFF);
    }

    // A varied block with the microphones apart, and the same with them
    // together.
    struct MicModes {
        BSTM apart, together;
    };
    static MicModes MicModeBlocks()
    {
        MicModes m{VariedBlock(1), {}};
        SetWord(m.apart, BlockLayout::MIC_A, 0);
        m.together = m.apart;
        SetWord(m.together, BlockLayout::MIC_A, 1);
        return m;
    }
    bool Lit(const char* name) { return Get<LightButton>(name)->IsLit(); }
    bool Shown(const char* name) { return !Get<QWidget>(name)->isHidden(); }

    std::vector<SentCommand> sent;
};
