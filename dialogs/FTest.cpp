#include "dialogs/FTest.h"

TfmTest* fmTest = nullptr;

// Empty for now: its controls and behaviour are added with its own work.
TfmTest::TfmTest(QWidget* owner) : ShellWindow(QStringLiteral("fmTest"), owner) {}
