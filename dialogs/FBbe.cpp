#include "dialogs/FBbe.h"

TfmBbe* fmBbe = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmBbe::TfmBbe(QWidget* owner) : ShellWindow(QStringLiteral("fmBbe"), owner) {}
