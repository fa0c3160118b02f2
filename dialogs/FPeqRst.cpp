#include "dialogs/FPeqRst.h"

TfmPeqRst* fmPeqRst = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmPeqRst::TfmPeqRst(QWidget* owner) : ShellWindow(QStringLiteral("fmPeqRst"), owner) {}
