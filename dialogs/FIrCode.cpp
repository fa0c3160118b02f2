#include "dialogs/FIrCode.h"

TfmIrCode* fmIrCode = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmIrCode::TfmIrCode(QWidget* owner) : ShellWindow(QStringLiteral("fmIrCode"), owner) {}
