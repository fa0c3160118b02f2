#include "dialogs/FExciter.h"

TfmExciter* fmExciter = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmExciter::TfmExciter(QWidget* owner) : ShellWindow(QStringLiteral("fmExciter"), owner) {}
