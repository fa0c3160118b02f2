#include "dialogs/FEchoFbEq.h"

TfmEchoFbEq* fmEchoFbEq = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmEchoFbEq::TfmEchoFbEq(QWidget* owner) : ShellWindow(QStringLiteral("fmEchoFbEq"), owner) {}
