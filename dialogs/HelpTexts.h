// The documents of the help pages, as rich text, in English or Simplified
// Chinese.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Connecting the editor to the unit: cables, the search window, Demo, the
// lock and the parameter read.
QString LinkStepsPage(bool english);
// The unit's serial protocol: line settings, the frame, the values and every
// command the editor sends with its data bytes and the unit's replies.
QString Rs232CodePage(bool english);
// The unit's power-on behaviour and the three working-status choices.
QString WorkingStatusPage(bool english);

// The command codes the RS-232 page lists, in the order listed.
std::vector<std::uint8_t> Rs232PageCommandCodes();
