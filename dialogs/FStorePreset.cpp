#include "dialogs/FStorePreset.h"

TfmStorePreset* fmStorePreset = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmStorePreset::TfmStorePreset(QWidget* owner) : ShellWindow(QStringLiteral("fmStorePreset"), owner) {}
