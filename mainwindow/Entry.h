// Program entry: the application, the single-instance rule, the splash screen,
// the creation of every window in its fixed order and the message loop.
#pragma once

#include <QStringList>

#include <functional>

class QWidget;
class TfmMain;

// Creates the 30 secondary windows, each once, in their fixed order; returns
// their names in creation order. progress gets (created, total).
QStringList CreateSecondaryWindows(QWidget* owner, const std::function<void(int, int)>& progress = {});

// Destroys the secondary windows and clears their global pointers.
void ReleaseSecondaryWindows();

// Fonts and title of the application object.
void SetUpApplicationLook();

// Runs the editor. onShown, when given, is called once the main window has
// been shown (used by the start-up benchmark).
int RunEditor(int argc, char** argv, const std::function<void(TfmMain*)>& onShown = {});
