// The main menu: the unit's working status, the factory default, the effect
// templates, the help pages and the secondary windows that the menu opens.
// The file, link, lock and language entries are bound beside the work they
// start (FMainTransfer.cpp, FMainLink.cpp, FMain.cpp).
#include "mainwindow/FMain.h"

#include "dialogs/FAbout.h"
#include "dialogs/FAllpass.h"
#include "dialogs/FBlock.h"
#include "dialogs/FEchoFbEq.h"
#include "dialogs/FFactory.h"
#include "dialogs/FIrCode.h"
#include "dialogs/FLink.h"
#include "dialogs/FLinkEnglish.h"
#include "dialogs/FRs232Code.h"
#include "dialogs/FRs232CodeEnglish.h"
#include "dialogs/FRvb.h"
#include "dialogs/FTest.h"
#include "dialogs/FWorkingStatus.h"
#include "dialogs/FWorkingStatusEnglish.h"
#include "link/LcmdClasses.h"
#include "link/Lunitcontrol.h"
#include "mainwindow/ApplyLanguage.h"

#include <QAction>
#include <QLabel>

namespace {
const char* const kWorkStatusItems[3] = {"Memorize", "Forget", "U01"};

void ShowModal(ShellWindow* window)
{
    if (window)
        window->ShowModal();
}
}  // namespace

void TfmMain::bindMenu()
{
    const struct {
        const char* name;
        void (TfmMain::*handler)();
    } entries[] = {
        {"FactoryDefault", &TfmMain::FactoryDefaultClick},
        {"WorkingStatusHelp", &TfmMain::WorkingStatusHelpClick},
        {"Rs232Code", &TfmMain::Rs232CodeClick},
        {"ConnectHelp", &TfmMain::ConnectHelpClick},
        {"InfraredCode", &TfmMain::InfraredCodeClick},
        {"Block", &TfmMain::BlockClick},
        {"Rvb", &TfmMain::RvbClick},
        {"Allpass1", &TfmMain::Allpass1Click},
        {"Tone", &TfmMain::ToneClick},
        {"EchoEbEq1", &TfmMain::EchoEbEq1Click},
        {"MemoShow", &TfmMain::MemoShowClick},
        {"About", &TfmMain::AboutClick},
    };
    for (const auto& e : entries)
        if (auto* a = Find<QAction>(QString::fromLatin1(e.name)))
            connect(a, &QAction::triggered, this, e.handler);

    // Families of one handler that learns its entry from the sender's Tag.
    const struct {
        const char* prefix;
        int count;
        void (TfmMain::*handler)(QAction*);
    } families[] = {
        {nullptr, 3, &TfmMain::MemorizeClick},
        {"Effect", 5, &TfmMain::Effect1Click},
    };
    for (const auto& f : families)
        for (int i = 0; i < f.count; ++i) {
            const QString name = f.prefix ? QString::fromLatin1(f.prefix) + QString::number(i + 1)
                                          : QString::fromLatin1(kWorkStatusItems[i]);
            if (auto* a = Find<QAction>(name))
                connect(a, &QAction::triggered, this, [this, a, handler = f.handler] { (this->*handler)(a); });
        }
}

// --- Working status --------------------------------------------------------------

void TfmMain::MemorizeClick(QAction* sender)
{
    if (!sender)
        return;
    const int tag = sender->data().toInt();
    for (const char* name : kWorkStatusItems)
        if (auto* a = Find<QAction>(QString::fromLatin1(name)))
            a->setChecked(a->data().toInt() == tag);
    SetWorkStatus(tag);
}

void TfmMain::SetWorkStatus(int mode)
{
    if (auto* l = Find<QLabel>(QStringLiteral("lbWorkingStatus")))
        l->setText(WorkingStatusLine(texts, mode));
    unitControl->SetWorkStatus(static_cast<std::uint16_t>(mode));
    // Sent whether or not the controls are being filled: it is the user's choice.
    sendCmd(CmdCode::WORK_STATUS, static_cast<std::uint8_t>(mode), 1);
    // The unit writes its memory before it answers.
    SetLinkTimeout(10000);
    SetLinkWatchdogLimit(15);
}

// --- Factory default and effect templates ------------------------------------------

void TfmMain::FactoryDefaultClick()
{
    if (!linked || !HasLink()) {
        showInformation(QStringLiteral("SID_INFO_CON_FIRST"));
        return;
    }
    // Its OK asks this window, its host, for the factory default.
    ShowModal(fmFactory);
}

void TfmMain::Effect1Click(QAction* sender)
{
    if (!sender)
        return;
    if (unitControl->LoadEffectPreset(sender->data().toInt()))
        UpdateEffectControls();
}

// --- Help pages and secondary windows ----------------------------------------------

void TfmMain::WorkingStatusHelpClick()
{
    ShowModal(language == LanguageTexts::kEnglish ? static_cast<ShellWindow*>(fmWorkingStatusEnglish)
                                                  : static_cast<ShellWindow*>(fmWorkingStatus));
}

void TfmMain::Rs232CodeClick()
{
    ShowModal(language == LanguageTexts::kEnglish ? static_cast<ShellWindow*>(fmRs232CodeEnglish)
                                                  : static_cast<ShellWindow*>(fmRs232Code));
}

void TfmMain::ConnectHelpClick()
{
    ShowModal(language == LanguageTexts::kEnglish ? static_cast<ShellWindow*>(fmLinkEnglish)
                                                  : static_cast<ShellWindow*>(fmLink));
}

void TfmMain::InfraredCodeClick() { ShowModal(fmIrCode); }

void TfmMain::BlockClick() { ShowModal(fmBlock); }

void TfmMain::RvbClick() { ShowModal(fmRvb); }

void TfmMain::Allpass1Click() { ShowModal(fmAllpass); }

void TfmMain::ToneClick() { ShowModal(fmTest); }

void TfmMain::EchoEbEq1Click() { ShowModal(fmEchoFbEq); }

void TfmMain::MemoShowClick() {}

void TfmMain::AboutClick() { ShowModal(fmAbout); }
