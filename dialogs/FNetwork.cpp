#include "dialogs/FNetwork.h"

TfmNetwork* fmNetwork = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmNetwork::TfmNetwork(QWidget* owner) : ShellWindow(QStringLiteral("fmNetwork"), owner) {}
