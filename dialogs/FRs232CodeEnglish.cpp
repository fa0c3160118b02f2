#include "dialogs/FRs232CodeEnglish.h"

TfmRs232CodeEnglish* fmRs232CodeEnglish = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmRs232CodeEnglish::TfmRs232CodeEnglish(QWidget* owner) : ShellWindow(QStringLiteral("fmRs232CodeEnglish"), owner) {}
