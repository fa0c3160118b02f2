#pragma once
// Properties that must hold for any bytes from outside: used by the fuzz
// targets and replayed over the kept corpus by the regular tests. Each
// returns false when a property is broken; a crash or a sanitizer report is
// a failure too.

#include "link/Conversions.h"
#include "link/Lcmd.h"
#include "link/LcmdClasses.h"
#include "link/Lunitcontrol.h"
#include "link/UnitFiles.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <span>

namespace fuzzcheck {

// The bytes as a received frame, then as a run of read-back chunks and
// unit replies (each a length byte and that many bytes).
inline bool Frame(const std::uint8_t* data, std::size_t size)
{
    const BSTM bytes(data, data + size);
    const LCmd cmd(bytes, 1);
    if (cmd.IsValid() != LCmd::IsValidFrame(bytes))
        return false;
    if (cmd.IsValid()) {
        // A frame is LEN + 8 bytes, and the payload LEN - 1 of them.
        if (cmd.GetPayload().size() + 9 != size || cmd.GetAddress() != data[2] || cmd.GetCode() != data[5])
            return false;
        if (cmd.GetBytes(1).size() != size)
            return false;
    }
    LUnitControl model;
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t n = data[pos++];
        const std::size_t take = n < size - pos ? n : size - pos;
        const BSTM chunk(data + pos, data + pos + take);
        pos += take;
        model.ReadBackChunk(chunk);
        model.ReadBackSlotChunk(chunk.empty() ? 0 : chunk[0] % 19, chunk);
        if (model.SetPresetFlags(chunk) != (chunk.size() >= 16))
            return false;
        model.SetUnitInfo(chunk);
        model.SetNameFromVector(chunk);
        model.SetPresetNameFromVector(chunk.empty() ? 0 : chunk[0] % 18, chunk);
    }
    return true;
}

// The bytes as a preset file and as an image of any length. A file is taken
// only at its length and with every checked field in range; what the model
// then saves again passes the same check.
inline bool PresetFile(const std::uint8_t* data, std::size_t size)
{
    const BSTM bytes(data, data + size);
    LUnitControl model;
    const ParamBlock before = model.Block();
    const bool loaded = model.FromImage(bytes);
    if (loaded != (size >= IMAGE_SIZE))
        return false;
    if (!loaded && model.Block() != before)
        return false;
    const auto fault = CheckImage(std::span<const std::uint8_t>(data, std::min(size, IMAGE_SIZE)));
    if (size < IMAGE_SIZE && !fault)
        return false;
    ContentFault why;
    const auto image = ReadPresetFile(bytes, &why);
    if (image.has_value() != (size == PRESET_FILE_SIZE && !fault))
        return false;
    if (image) {
        LUnitControl m;
        if (!m.FromImage(*image))
            return false;
        const BSTM saved = MakePresetFile(m.ToImage());
        if (saved.size() != PRESET_FILE_SIZE || !ReadPresetFile(saved))
            return false;
    } else if (why.kind != (size == PRESET_FILE_SIZE ? ContentFault::DAMAGED : ContentFault::WRONG_SIZE)
               || (why.kind == ContentFault::DAMAGED && why.field.field != fault->field)) {
        return false;
    }
    (void)AnsiToUnicode(data, size);
    return true;
}

// The bytes as a unit file: a file is taken only with every record that
// would go back in range; each such record is cut into the chunks the
// write-back sends: 50 data bytes, 16 in the last chunk.
inline bool UnitFile(const std::uint8_t* data, std::size_t size)
{
    ContentFault why;
    const auto file = ReadUnitFile(std::span<const std::uint8_t>(data, size), &why);
    if (!file) {
        if (size < UNIT_FILE_MIN_SIZE)
            return why.kind == ContentFault::WRONG_SIZE && why.size == size;
        if (std::memcmp(data, UNIT_FILE_MAGIC, UNIT_FILE_MAGIC_SIZE) != 0)
            return why.kind == ContentFault::NOT_UNIT_FILE;
        // A record of its own slot, to be written, holding a field out of range.
        if (why.kind != ContentFault::DAMAGED || why.record < 1 || why.record > int(UNIT_FILE_RECORDS))
            return false;
        const std::uint8_t* rec = data + UNIT_FILE_HEADER_SIZE + UNIT_FILE_RECORD_STRIDE * std::size_t(why.record - 1);
        return rec[0] == why.record && rec[1] != 0xFF
               && CheckImage(std::span<const std::uint8_t>(rec + 2, PRESET_IMAGE_SIZE)).has_value();
    }
    // A file is written back only with a record to write.
    bool any = false;
    for (std::size_t r = 0; r < UNIT_FILE_RECORDS; ++r) {
        if (!IsUnitRecordToSend(*file, r))
            continue;
        any = true;
        const auto& rec = file->records[r];
        if (rec[0] != r + 1 || CheckImage(UnitRecordImage(rec)))
            return false;
        for (int c = 0; c < UNIT_FILE_CHUNKS; ++c) {
            const CM_MCS_DOWNLOAD cmd(1, static_cast<std::uint8_t>(rec[0] - 1), static_cast<std::uint8_t>(c),
                                      UnitRecordChunk(rec, c));
            if (!cmd.IsValid() || cmd.GetBytes(1).size() != (c < 31 ? 61u : 27u))
                return false;
        }
    }
    return any == HasUnitRecordToSend(*file);
}

}  // namespace fuzzcheck
