#include "dialogs/FLockPassWord.h"

TfmLockPassWord* fmLockPassWord = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmLockPassWord::TfmLockPassWord(QWidget* owner) : ShellWindow(QStringLiteral("fmLockPassWord"), owner) {}
