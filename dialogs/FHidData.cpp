#include "dialogs/FHidData.h"

TfmHidData* fmHidData = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmHidData::TfmHidData(QWidget* owner) : ShellWindow(QStringLiteral("fmHidData"), owner) {}
