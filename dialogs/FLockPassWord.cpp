#include "dialogs/FLockPassWord.h"

TfmLockPassWord* fmLockPassWord = nullptr;

TfmLockPassWord::TfmLockPassWord(QWidget* owner) : ShellWindow(QStringLiteral("fmLockPassWord"), owner) {}

void TfmLockPassWord::SetResult(std::uint8_t verdict)
{
    done(verdict == 1 ? QDialog::Accepted : QDialog::Rejected);
}
