// A main window for the language texts, a recording stand-in for its send
// path, and a modal runner that records each modal show instead of blocking.
#pragma once

#include "dialogs/FInformation.h"
#include "dialogs/ShellWindow.h"
#include "link/MainServices.h"
#include "mainwindow/Entry.h"
#include "mainwindow/FMain.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

struct SentCommand {
    std::uint8_t address;
    std::uint8_t code;
    BSTM payload;
    std::uint8_t append;
    bool now = false;  // written at once rather than through the pending slot
};

class RecordingServices : public MainServices {
public:
    bool IsSendSuppressed() const override { return false; }
    int GetUnitAddress() const override { return address; }
    void SendCommand(const LCmd& cmd, std::uint8_t append, std::uint8_t) override
    {
        sent.push_back({cmd.GetAddress(), cmd.GetCode(), cmd.GetPayload(), append, false});
    }
    void SendNow(const LCmd& cmd, std::uint8_t append, std::uint8_t) override
    {
        sent.push_back({cmd.GetAddress(), cmd.GetCode(), cmd.GetPayload(), append, true});
    }
    void SetRecallPresetName(int, const QString&) override {}
    void SetStorePresetName(int, const QString&) override {}

    int address = 1;
    std::vector<SentCommand> sent;
};

class DialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetUpApplicationLook();
        main = new TfmMain;
        // The unit search of the real start has no place here.
        if (QTimer* t = main->Timer(QStringLiteral("tmStartConnect")))
            t->stop();
        fmMain = main;
    }
    static void TearDownTestSuite()
    {
        fmMain = nullptr;
        delete main;
        main = nullptr;
    }

    void SetUp() override
    {
        main->Texts().setLanguage(LanguageTexts::kEnglish);
        SetMainServices(&services);
        ShellWindow::SetModalRunner([this](ShellWindow* w) {
            shown.push_back(w->objectName());
            // Messages are read and dismissed; other windows get `act`.
            if (auto* info = qobject_cast<TfmInformation*>(w)) {
                messages.push_back(info->Message());
                return int(QDialog::Accepted);
            }
            return act ? act(w) : int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        ShellWindow::SetModalRunner({});
        SetMainServices(main);
    }

    // What a modal show of a window other than the information window does;
    // by default it returns Rejected at once.
    std::function<int(ShellWindow*)> act;
    std::vector<QString> shown;
    std::vector<QString> messages;
    RecordingServices services;
    static inline TfmMain* main = nullptr;
};
