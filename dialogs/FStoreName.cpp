#include "dialogs/FStoreName.h"

TfmStoreName* fmStoreName = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmStoreName::TfmStoreName(QWidget* owner) : ShellWindow(QStringLiteral("fmStoreName"), owner) {}
