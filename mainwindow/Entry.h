// Program entry: the application, the single-instance rule, the splash screen,
// the creation of every window in its fixed order and the message loop.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TfmMain;

// Creates the 30 secondary windows, each once, in their fixed order; returns
// their names in creation order. progress gets (created, total).
QStringList CreateSecondaryWindows(QWidget* owner, const std::function<void(int, int)>& progress = {});

// Destroys the secondary windows and clears their global pointers.
void ReleaseSecondaryWindows();

// Fonts, title, icon and desktop entry name of the application object.
void SetUpApplicationLook();

// Brings a window to the front for a second start: a minimised window is
// restored, any other raised, and activated.
void RaiseMainWindow(QWidget* window);

// Runs body; an exception that leaves it is handed to show with its message
// (an empty one for an exception of unknown kind). The entry's result is 0
// either way.
int CatchAtEntry(const std::function<void()>& body, const std::function<void(const QString&)>& show);

// Runs the editor. onShown, when given, is called once the main window has
// been shown (used by the start-up benchmark).
int RunEditor(int argc, char** argv, const std::function<void(TfmMain*)>& onShown = {});
