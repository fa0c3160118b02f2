#include "dialogs/FRs232Code.h"

TfmRs232Code* fmRs232Code = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmRs232Code::TfmRs232Code(QWidget* owner) : ShellWindow(QStringLiteral("fmRs232Code"), owner) {}
