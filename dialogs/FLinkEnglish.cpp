#include "dialogs/FLinkEnglish.h"

TfmLinkEnglish* fmLinkEnglish = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmLinkEnglish::TfmLinkEnglish(QWidget* owner) : ShellWindow(QStringLiteral("fmLinkEnglish"), owner) {}
