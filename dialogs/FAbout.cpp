#include "dialogs/FAbout.h"

TfmAbout* fmAbout = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmAbout::TfmAbout(QWidget* owner) : ShellWindow(QStringLiteral("fmAbout"), owner) {}
