#include "dialogs/FLockSetup.h"

TfmLockSetup* fmLockSetup = nullptr;

TfmLockSetup::TfmLockSetup(QWidget* owner) : ShellWindow(QStringLiteral("fmLockSetup"), owner) {}

void TfmLockSetup::SetResult(std::uint8_t verdict)
{
    (void)verdict;
}
