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

// A block as a unit may hold it in its memory: every byte the editor
// carries without interpreting it (the name, reserved records and words,
// bands the load sends but no control shows, a cut record's gain and Q,
// the key shift) holds a value of its own, so that a transfer that drops or
// shifts a byte shows; every other field holds what the unit may hold,
// many past the end of the control that shows them: the woofer's cuts
// beyond 500 Hz, negative exciter and enhancer gains, echo type and stereo
// words other than 0 and 1, any polarity word, the gate, the microphone-EQ
// bypass and the microphones' mode at words other than 0 and 1, a
// compressor threshold above its bar, the microphones' own limiter words
// and the music feedback suppression (which no control shows) up to 255.
// The shown values of VariedBlock(variant) otherwise.
BSTM UnitMemoryBlock(int variant);
