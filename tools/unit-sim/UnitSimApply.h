#pragma once
// What a parameter command does to the simulated unit's current block: each
// command's payload is decoded and its values land at the same places the
// editor's model keeps them (link/Lunitcontrol.h BlockLayout), so that a
// store after edits, or a preset file sent field by field, really ends up in
// the unit's memory.
//
// Output bands, cuts and mix levels go to the layout chosen by the block's
// own HI mode word, as on the unit: the editor switches the mode before it
// sends the bands of the other layout.

#include "link/Lcmd.h"

#include <cstdint>

// Applies one command to a 1566-byte block. Returns true when the command is
// a parameter command and its payload was long enough; a short payload, an
// unknown channel or band, or a block of another size leaves the block as it
// was and returns false.
bool UnitSimApplyCommand(std::uint8_t code, const BSTM& payload, BSTM& block);
