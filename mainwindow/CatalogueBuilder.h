// Builds a window's controls from catalogue rows.
#pragma once

#include "mainwindow/MainCatalogue.h"
#include "platform/Finder.h"

#include <vector>

class QMenuBar;
class QWidget;

// Tag of any control of the window (our controls, curve displays, band
// editors); 0 for others.
int ControlTag(const QObject* object);

// Creates every row in order (later rows lie in front of earlier siblings);
// a row's parent is found by name in the index, the canvas when empty.
void BuildControls(QWidget* canvas, const std::vector<ControlSpec>& rows, NameIndex& index);
// Creates the menu tree; entries are actions named after the entry.
void BuildMenu(QMenuBar* bar, const std::vector<MenuSpec>& rows, NameIndex& index);
