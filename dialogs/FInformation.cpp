#include "dialogs/FInformation.h"

TfmInformation* fmInformation = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmInformation::TfmInformation(QWidget* owner) : ShellWindow(QStringLiteral("fmInformation"), owner) {}
