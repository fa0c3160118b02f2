/*
 * Test double for the main-window services: while an instance lives it is installed through
 * SetMainServices, and its destructor removes it, so model code under test sends commands and
 * preset names here. SendCommand and SendNow both go through Record, which appends the address,
 * code and payload of each command to sent in call order. Codes reduces that list to its codes for
 * checks on send order. Tests set suppressed and unitAddress to control what the model reads back.
 */
#pragma once
// Records what the model hands to the main window. Registers itself for its
// lifetime, so each test sees only its own traffic.

#include "link/MainServices.h"

#include <map>
#include <vector>

struct SentCommand {
    bool now = false;  // SendNow rather than SendCommand
    std::uint8_t append = 0;
    std::uint8_t mode = 0;
    std::uint8_t address = 0;
    std::uint8_t code = 0;
    BSTM payload;
};

class FakeMainServices : public MainServices {
public:
    FakeMainServices() { SetMainServices(this); }
    ~FakeMainServices() override { SetMainServices(nullptr); }
    // Copying is deleted because a copy's destructor would unregister the instance that is still
    // installed.
    FakeMainServices(const FakeMainServices&) = delete;
    FakeMainServices& operator=(const FakeMainServices&) = delete;

    bool IsSendSuppressed() const override { return suppressed; }
    int GetUnitAddress() const override { return unitAddress; }
    void SendCommand(const LCmd& cmd, std::uint8_t append, std::uint8_t mode) override
    {
        Record(false, cmd, append, mode);
    }
    void SendNow(const LCmd& cmd, std::uint8_t append, std::uint8_t mode) override
    {
        Record(true, cmd, append, mode);
    }
    void SetRecallPresetName(int row, const QString& name) override { recallRows[row] = name; }
    void SetStorePresetName(int row, const QString& name) override { storeRows[row] = name; }

    std::vector<std::uint8_t> Codes() const
    {
        std::vector<std::uint8_t> codes;
        for (const auto& s : sent)
            codes.push_back(s.code);
        return codes;
    }

    bool suppressed = false;
    int unitAddress = 1;
    std::vector<SentCommand> sent;
    std::map<int, QString> recallRows;
    std::map<int, QString> storeRows;

private:
    void Record(bool now, const LCmd& cmd, std::uint8_t append, std::uint8_t mode)
    {
        sent.push_back({now, append, mode, cmd.GetAddress(), cmd.GetCode(), cmd.GetPayload()});
    }
};
