#pragma once
// Parameter blocks for the simulated unit that differ from the factory
// default in every parameter the editor shows, each value inside the range
// of the control that shows it and inside the bounds the controls keep
// between each other (a level never above its limiter, a shelf's Q at most
// 3.0, a cut record with gain and Q 0), so that filling the window from them
// changes nothing in the model.
//
// Variant 1 differs from the default in every parameter; variant 2 differs
// from variant 1 in every parameter (a parameter of two values goes back to
// its default). Layouts A and B of the outputs differ everywhere. Variant 1
// has the Dance layout in force, variant 2 the Auto mode.

#include "link/Lcmd.h"

BSTM VariedBlock(int variant);
