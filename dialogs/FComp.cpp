#include "dialogs/FComp.h"

TfmComp* fmComp = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmComp::TfmComp(QWidget* owner) : ShellWindow(QStringLiteral("fmComp"), owner) {}
