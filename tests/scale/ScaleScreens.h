// The screens of the scale tests: 1600 x 1000 device pixels at the ratios 1,
// 2, 1.5, 1.25 and 1.75, and 1366 x 768 at 1.25, 1.5 and 1.75.
#pragma once

#include <QSize>
#include <QtGlobal>

class QScreen;

// The screen of this many device pixels drawn at this device pixel ratio.
QScreen* ScreenOfRatio(qreal ratio, QSize deviceSize = {1600, 1000});
