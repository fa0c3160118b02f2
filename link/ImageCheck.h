#pragma once
// The values a parameter image may hold before any of it reaches the model
// or the unit: a preset file, and every record of a unit file that would be
// written back, are checked here first.
//
// A field's range is what the model and a unit may hold of it. For a field
// a control shows, that is the control's range, widened where the model
// gives more values a meaning the window shows and the load delivers: a
// polarity, gate, bypass or mode word that means "on" for anything but 0, a
// signed exciter gain, a woofer cut beyond the end of its bars (a cut
// record's index runs to 300, the bars show more as their end). A field no
// control shows may hold whatever the command that sends it carries: a byte
// or a word. A value outside is one that no control and no unit could hold
// as the file has it. Fields the load never sends (the preset name, the
// reserved band records past the cut records, a cut record's gain and Q,
// reserved words, the key shift, the work status and the reserved mode
// words) are carried as they are and never checked.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One word of a field's name: a term of the language lists
// ("SID_FIELD_" + key) with its number or letter, if it takes one.
struct FieldTerm {
    std::string key;  // "INPUT", "BAND", "TYPE"
    std::string arg;  // "B", "4"; empty for a term without one
};

struct ImageFault {
    std::vector<FieldTerm> terms;  // the field's name, term by term
    std::string field;             // the same in English: "input B band 4 type"
    long value = 0;                // what the image holds there; a signed field's as signed

    // The field and its value in English: "input B band 4 type 9".
    std::string Text() const { return field + ' ' + std::to_string(value); }
};

// The first field of a 1565-byte image (parameter block bytes 1..1565) that
// holds a value out of its range, in image order; nothing when every field
// is in range. An image of another length is a fault of its own.
std::optional<ImageFault> CheckImage(std::span<const std::uint8_t> image);

// Every term a field's name is made of, and a term's English text ("%1"
// stands for its number or letter).
std::vector<std::string> FieldTermKeys();
std::string FieldTermEnglish(const std::string& key);
