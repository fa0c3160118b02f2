#include "dialogs/FAllpass.h"

TfmAllpass* fmAllpass = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmAllpass::TfmAllpass(QWidget* owner) : ShellWindow(QStringLiteral("fmAllpass"), owner) {}
