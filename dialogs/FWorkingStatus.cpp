#include "dialogs/FWorkingStatus.h"

TfmWorkingStatus* fmWorkingStatus = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmWorkingStatus::TfmWorkingStatus(QWidget* owner) : ShellWindow(QStringLiteral("fmWorkingStatus"), owner) {}
