#include "dialogs/FBbeInformation.h"

TfmBbeInformation* fmBbeInformation = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmBbeInformation::TfmBbeInformation(QWidget* owner) : ShellWindow(QStringLiteral("fmBbeInformation"), owner) {}
