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
#include <cstring>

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

// The bytes as a preset file and as an image of any length.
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
    if (const auto image = ReadPresetFile(bytes)) {
        LUnitControl m;
        if (!m.FromImage(*image))
            return false;
        if (MakePresetFile(m.ToImage()).size() != PRESET_FILE_SIZE)
            return false;
    }
    (void)AnsiToUnicode(data, size);
    return true;
}

// The bytes as a unit file: every record that would go back is cut into
// the chunks the write-back sends: 50 data bytes, 16 in the last chunk.
inline bool UnitFile(const std::uint8_t* data, std::size_t size)
{
    const auto file = ReadUnitFile(std::span<const std::uint8_t>(data, size));
    if (!file)
        return size < UNIT_FILE_MIN_SIZE || std::memcmp(data, UNIT_FILE_MAGIC, UNIT_FILE_MAGIC_SIZE) != 0;
    // A file is written back only with a record to write.
    bool any = false;
    for (std::size_t r = 0; r < UNIT_FILE_RECORDS; ++r) {
        if (!IsUnitRecordToSend(*file, r))
            continue;
        any = true;
        const auto& rec = file->records[r];
        if (rec[0] != r + 1)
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
