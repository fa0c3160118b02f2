// The main window shown and active, with a tap on its send path: every
// command handed to it is recorded with its way (the pending slot or at
// once) and append flag.
#pragma once

#include "MainWindowFixture.h"

#include "link/LcmdClasses.h"
#include "link/Lunitcontrol.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <ostream>
#include <vector>

// One command as handed to the send path.
struct Sent {
    bool atOnce;
    int append;
    int code;
    std::vector<int> payload;
    bool operator==(const Sent&) const = default;
};

inline void PrintTo(const Sent& s, std::ostream* os)
{
    *os << (s.atOnce ? "now" : "slot") << " append " << s.append << " code 0x" << std::hex << s.code << std::dec
        << " {";
    for (std::size_t i = 0; i < s.payload.size(); ++i)
        *os << (i ? ", " : "") << s.payload[i];
    *os << "}";
}

// The frames of a test: the pending slot, append 0, unless told.
inline Sent Slot(int code, std::vector<int> payload) { return {false, 0, code, std::move(payload)}; }
inline Sent Now(int code, std::vector<int> payload) { return {true, 0, code, std::move(payload)}; }

class ChannelTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Modal windows record their showing and close at once.
        ShellWindow::SetModalRunner([this](ShellWindow* w) {
            shown << w->objectName();
            return int(QDialog::Rejected);
        });
        if (QTimer* t = main->Timer("tmStartConnect"))
            t->stop();
        main->SetSendTap([this](const LCmd& cmd, std::uint8_t append, bool atOnce) {
            const BSTM& p = cmd.GetPayload();
            sent.push_back({atOnce, append, cmd.GetCode(), std::vector<int>(p.begin(), p.end())});
        });
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void TearDown() override
    {
        if (main)
            main->SetSendTap({});
        MainWindowTest::TearDown();
    }

    LUnitControl& Model() { return *main->UnitControl(); }
    std::vector<Sent>& Frames() { return sent; }
    void ClearFrames() { sent.clear(); }

    // Shows a page as its page button does.
    void ShowPage(const char* button)
    {
        auto* b = Get<BitmapButton>(button);
        if (b)
            b->click();
    }
    void Click(const char* name)
    {
        if (auto* b = Get<BitmapButton>(name))
            b->click();
    }
    void Move(const char* name, int position)
    {
        if (auto* bar = Get<TrackBar>(name))
            bar->SetPosition(position);
    }
    int Position(const char* name)
    {
        auto* bar = Get<TrackBar>(name);
        return bar ? bar->Position() : -999;
    }
    QString Text(const char* name)
    {
        auto* w = Get<QLineEdit>(name);
        return w ? w->text() : QString("<missing>");
    }

    // Another window becomes the active one for a moment.
    static void ActivateElsewhere()
    {
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    }
    // A modal window over the main window opens and closes again.
    void OpenModalBriefly()
    {
        QDialog dialog(main.get());
        QTimer::singleShot(20, &dialog, &QDialog::reject);
        dialog.exec();
    }

    std::vector<Sent> sent;
    QStringList shown;
};
