#include "dialogs/FFactory.h"

TfmFactory* fmFactory = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmFactory::TfmFactory(QWidget* owner) : ShellWindow(QStringLiteral("fmFactory"), owner) {}
