#include "dialogs/FWorkingStatusEnglish.h"

TfmWorkingStatusEnglish* fmWorkingStatusEnglish = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmWorkingStatusEnglish::TfmWorkingStatusEnglish(QWidget* owner) : ShellWindow(QStringLiteral("fmWorkingStatusEnglish"), owner) {}
