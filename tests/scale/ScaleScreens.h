// The screens of the scale tests: 1600 x 1000 device pixels each, at the
// ratios 1, 2, 1.5 and 1.25.
#pragma once

#include <QtGlobal>

class QScreen;

// The screen drawn at this device pixel ratio.
QScreen* ScreenOfRatio(qreal ratio);
