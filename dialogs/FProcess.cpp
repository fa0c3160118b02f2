#include "dialogs/FProcess.h"

TfmProcess* fmProcess = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmProcess::TfmProcess(QWidget* owner) : ShellWindow(QStringLiteral("fmProcess"), owner) {}
