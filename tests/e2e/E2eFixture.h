// The editor's main window with its secondary windows against a simulated
// unit on a pseudo-terminal (or behind a fake HID device). Modal shows run
// through a stand-in loop that waits for the window to close, so a test
// drives everything from its own body; a scan that ends without a unit is
// left in demonstration mode as a user would.
#pragma once

#include "../linkio/FakeHid.h"

#include "common/DeferredTimers.h"

#include "dialogs/FInformation.h"
#include "dialogs/FLockPassWord.h"
#include "dialogs/FNetwork.h"
#include "dialogs/FProcess.h"
#include "dialogs/ShellWindow.h"
#include "graphs/LProgressBar.h"
#include "link/HidController.h"
#include "link/LComm.h"
#include "link/LcmdClasses.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/Entry.h"
#include "mainwindow/FMain.h"
#include "platform/Controls.h"
#include "tools/unit-sim/UnitSim.h"
#include "tools/unit-sim/UnitSimPty.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// One-shot actions that a test arms for a moment that may come while a
// modal window's loop runs; every waiting loop gives them their turn.
struct Triggers {
    std::vector<std::pair<std::function<bool()>, std::function<void()>>> armed;
    void Run()
    {
        for (std::size_t i = 0; i < armed.size();) {
            if (armed[i].first()) {
                auto act = std::move(armed[i].second);
                armed.erase(armed.begin() + std::ptrdiff_t(i));
                act();
            } else {
                ++i;
            }
        }
    }
};
inline Triggers& TestTriggers()
{
    static Triggers t;
    return t;
}

// A HID backend with one unit on it, answered by `sim`.
inline const char* const kHidPath = "/dev/hidraw-test";
inline std::unique_ptr<FakeHidBackend> UnitOnUsb(UnitSim& sim, FakeHidState& state)
{
    auto backend = std::make_unique<FakeHidBackend>();
    backend->entries.push_back({{kHidPath, HidController::VENDOR_ID, HidController::PRODUCT_ID}, &sim, &state});
    return backend;
}

inline bool WaitFor(const std::function<bool()>& cond, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(5);
        TestTriggers().Run();
    }
    return true;
}

class E2eTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpApplicationLook();
        ShellWindow::SetModalRunner([this](ShellWindow* w) { return RunModal(w); });
        MakeEditor();
    }

    // The main window with its secondary windows, scanning the test's ports.
    void MakeEditor()
    {
        main = std::make_unique<TfmMain>();
        fmMain = main.get();
        CreateSecondaryWindows(main.get());
        // No HID unit unless a test plugs one in.
        main->UseHidBackend(std::make_unique<FakeHidBackend>());
        fmNetwork->SetPortLister([this] {
            std::vector<SerialPortInfo> out;
            for (const std::string& p : ports)
                out.push_back({p, "test"});
            return out;
        });
    }

    void TearDown() override
    {
        if (main) {
            main->Disconnect();
            ReleaseSecondaryWindows();
            fmMain = nullptr;
            main.reset();
        }
        ShellWindow::SetModalRunner({});
        TestTriggers().armed.clear();
        pty.Stop();
    }

    // Starts the simulated unit on its pseudo-terminal and lists it as the
    // one serial port.
    void StartSerialUnit()
    {
        ASSERT_TRUE(pty.Start());
        ports = {pty.SlavePath()};
    }

    // Runs act once cond holds, even inside a modal window's loop.
    void When(std::function<bool()> cond, std::function<void()> act)
    {
        TestTriggers().armed.emplace_back(std::move(cond), std::move(act));
    }

    // Opens a window the way `open` does and runs `edit` once it is up; the
    // user then closes it.
    void WithWindow(ShellWindow* w, const std::function<void()>& open, const std::function<void()>& edit)
    {
        bool edited = false;
        When([w] { return w->isVisible(); },
             [&, w] {
                 edit();
                 edited = true;
                 w->close();
             });
        open();
        EXPECT_TRUE(edited) << w->objectName().toStdString();
        EXPECT_FALSE(w->isVisible());
    }

    int RunModal(ShellWindow* w)
    {
        shown << w->objectName();
        if (auto* info = qobject_cast<TfmInformation*>(w)) {
            messages << info->Message();
            return QDialog::Accepted;
        }
        if (w == fmLockPassWord)
            return AnswerLock();
        QElapsedTimer t;
        t.start();
        while (w->isVisible()) {
            if (w == fmNetwork && fmNetwork->ButtonsEnabled()) {
                // The scan ended without a unit: carry on without one.
                ++scansWithoutUnit;
                fmNetwork->btnExitClick();
                break;
            }
            if (t.elapsed() > 20000) {
                ADD_FAILURE() << "modal window stayed up: " << w->objectName().toStdString();
                break;
            }
            QTest::qWait(5);
            TestTriggers().Run();
        }
        return w->result();
    }

    // Types the password into the unlock dialog and presses OK; the dialog
    // submits it and, once accepted, starts the parameter read and closes.
    // After a refusal ("Password Error!!") the user gives up with Cancel.
    int AnswerLock()
    {
        ++lockPrompts;
        const qsizetype before = messages.size();
        QTest::keyClicks(fmLockPassWord->ControlAs<QLineEdit>("edName"), password);
        if (auto* ok = fmLockPassWord->ControlAs<QPushButton>("btnOK"); ok && ok->isEnabled())
            ok->click();
        WaitFor([&] { return !fmLockPassWord->isVisible() || messages.size() > before; }, 10000);
        if (fmLockPassWord->isVisible())
            fmLockPassWord->ControlAs<QPushButton>("bnCancel")->click();
        return fmLockPassWord->result();
    }

    // Every deferred timer of the main window has fired, the armed actions
    // given their turn meanwhile: use it where a test lets the tick pass
    // (see common/DeferredTimers.h).
    ::testing::AssertionResult DeferredTimersFired(int ms = kWaitMs)
    {
        return ::DeferredTimersFired(*main, ms, [] { TestTriggers().Run(); });
    }
    // Every one-shot timer of the main window, the longer ones too, has
    // fired: all that the window set going has run.
    ::testing::AssertionResult PendingTimersFired(int ms = kWaitMs)
    {
        return ::PendingTimersFired(*main, ms, [] { TestTriggers().Run(); });
    }

    // The serial link is quiet: nothing waits to go out (no deferred timer is
    // armed, the link's queue is empty) and no reply is outstanding. Every
    // frame written before has been answered, so the unit has it: a check
    // that something never reached the unit looks after this.
    bool Settle()
    {
        return WaitFor([this] {
            LCommProc* link = main->CommLink();
            return link && ArmedDeferredTimers(*main).isEmpty() && link->QueuedFrames() == 0 && !link->AwaitingReply();
        });
    }

    // `more` further level requests have reached the unit. Each goes out
    // only once the reply before it has been handled, and the unit answers
    // in turn, so whatever the unit sent before the first of them has been
    // read and handled. Needs the level polling running.
    bool LevelRequestsGoOn(std::size_t more = 2)
    {
        const std::size_t polls = sim.ReceivedCount(CmdCode::LEVEL);
        return WaitFor([&] { return sim.ReceivedCount(CmdCode::LEVEL) >= polls + more; });
    }

    // Connection, identity and the whole parameter read have run.
    bool WaitReadDone(int ms = 20000)
    {
        return WaitFor(
            [this] {
                QTimer* levels = main->Timer("tmInLevelDet");
                return main->IsIdentified() && levels && levels->isActive() && !fmProcess->IsShowing();
            },
            ms);
    }

    // No window of the link is left up and no operation waits.
    void ExpectQuiet()
    {
        EXPECT_FALSE(fmNetwork->isVisible());
        EXPECT_FALSE(fmProcess->IsShowing());
        EXPECT_FALSE(fmInformation->isVisible());
        EXPECT_FALSE(fmLockPassWord->isVisible());
        EXPECT_EQ(main->PendingOperation(), OP_NONE);
        EXPECT_EQ(main->LevelReplyOperation(), 0);
        for (auto* box : main->findChildren<QMessageBox*>())
            EXPECT_FALSE(box->isVisible());
    }

    void ExpectOffline()
    {
        EXPECT_FALSE(main->HasLink());
        EXPECT_FALSE(main->IsLinked());
        EXPECT_FALSE(main->IsIdentified());
        EXPECT_FALSE(main->IsScanning());
        auto* link = main->Find<QWidget>("rzbMenuLink");
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->isEnabled());
        ExpectQuiet();
    }

    // A block of the simulated unit that differs from the default in many places.
    static BSTM PatternBlock()
    {
        BSTM block = UnitSim::DefaultBlock();
        for (std::size_t i = 1; i < block.size(); i += 7)
            block[i] = static_cast<std::uint8_t>(i * 13 + 5);
        return block;
    }

    // The bytes a parameter read brings into the model.
    void ExpectModelHoldsBlock(const BSTM& block)
    {
        if (const std::size_t i = ModelDifference(block))
            ADD_FAILURE() << "block byte " << i << " differs";
    }
    // The first of those bytes where the model and `block` differ, 0 when none.
    std::size_t ModelDifference(const BSTM& block) const
    {
        const auto& model = main->UnitControl()->Block();
        for (std::size_t i = 1; i <= 1561; ++i)
            if (model[i] != block[i])
                return i;
        return 0;
    }

    int MeterPosition(const char* name)
    {
        auto* m = main->Find<LProgressBar>(name);
        return m ? m->GetPosition() : -1;
    }

    UnitSim sim;
    UnitSimPty pty{sim};
    std::vector<std::string> ports;
    std::unique_ptr<TfmMain> main;
    QStringList shown;
    QStringList messages;
    // What the user types when the unit asks (kept as text only: no 8-bit
    // copy of it is made outside the editor).
    QString password = QStringLiteral("0000");
    int lockPrompts = 0;
    int scansWithoutUnit = 0;
};
