#include "dialogs/FMemo.h"

TfmMemo* fmMemo = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmMemo::TfmMemo(QWidget* owner) : ShellWindow(QStringLiteral("fmMemo"), owner) {}
