#include "dialogs/FBlock.h"

TfmBlock* fmBlock = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmBlock::TfmBlock(QWidget* owner) : ShellWindow(QStringLiteral("fmBlock"), owner) {}
