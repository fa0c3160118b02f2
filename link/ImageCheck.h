#pragma once
// The values a parameter image may hold before any of it reaches the model
// or the unit: a preset file, and every record of a unit file that would be
// written back, are checked here first.
//
// A field is checked only when the editor interprets it: when a control
// shows it or a command sends it. Its range is what the controls that show
// it can hold, and where no control shows it, what the command carries to
// the unit; a value outside is one that no control and no unit could hold
// as the file has it, so the model and the unit would part. Everything
// else (the preset name, the reserved band records past the cut records,
// a cut record's gain and Q, reserved words, the key shift, the work status
// and the reserved mode words) is carried as it is and never checked.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct ImageFault {
    std::string field;   // "input B band 4 type"
    unsigned value = 0;  // what the image holds there

    // The field and its value: "input B band 4 type 9".
    std::string Text() const { return field + ' ' + std::to_string(value); }
};

// The first field of a 1565-byte image (parameter block bytes 1..1565) that
// holds a value out of its range, in image order; nothing when every field
// is in range. An image of another length is a fault of its own.
std::optional<ImageFault> CheckImage(std::span<const std::uint8_t> image);
