#include "dialogs/FRecallPreset.h"

TfmRecallPreset* fmRecallPreset = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmRecallPreset::TfmRecallPreset(QWidget* owner) : ShellWindow(QStringLiteral("fmRecallPreset"), owner) {}
