#include "dialogs/FRvb.h"

TfmRvb* fmRvb = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmRvb::TfmRvb(QWidget* owner) : ShellWindow(QStringLiteral("fmRvb"), owner) {}
