#include "dialogs/FLink.h"

TfmLink* fmLink = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmLink::TfmLink(QWidget* owner) : ShellWindow(QStringLiteral("fmLink"), owner) {}
