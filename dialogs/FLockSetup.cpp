#include "dialogs/FLockSetup.h"

TfmLockSetup* fmLockSetup = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmLockSetup::TfmLockSetup(QWidget* owner) : ShellWindow(QStringLiteral("fmLockSetup"), owner) {}
