#pragma once
// Contents of the preset file (".prs") and the unit file (".unt") as bytes,
// independent of dialogs and of the file system.
//
// Preset file, exactly 1567 bytes: the 1565-byte parameter image, CR, LF.
//
// Unit file, 26793 bytes:
//      0   16  "*QUAVERTONEV010*" (no terminator)
//     16   19  unit information
//     35 + 1574*i, i = 0..16: 1572-byte record of slot i + 1, then CR LF.
//               A record in use is the slot number and 1571 bytes of the
//               slot's memory; an empty slot is 1572 bytes of 100.
// Within a record, bytes 1..1566 are the slot's parameter block.

#include "link/ImageCheck.h"
#include "link/Lcmd.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

inline constexpr std::size_t PRESET_FILE_SIZE = 1567;
inline constexpr std::size_t PRESET_IMAGE_SIZE = 1565;

inline constexpr char UNIT_FILE_MAGIC[] = "*QUAVERTONEV010*";
inline constexpr std::size_t UNIT_FILE_MAGIC_SIZE = 16;
inline constexpr std::size_t UNIT_FILE_INFO_SIZE = 19;
inline constexpr std::size_t UNIT_FILE_RECORDS = 17;
inline constexpr std::size_t UNIT_FILE_RECORD_SIZE = 1572;
inline constexpr std::size_t UNIT_FILE_RECORD_STRIDE = 1574;  // record + CR LF
inline constexpr std::size_t UNIT_FILE_HEADER_SIZE = UNIT_FILE_MAGIC_SIZE + UNIT_FILE_INFO_SIZE;
inline constexpr std::size_t UNIT_FILE_SIZE = UNIT_FILE_HEADER_SIZE + UNIT_FILE_RECORDS * UNIT_FILE_RECORD_STRIDE;
// A file is written back only when every record is complete; the final
// CR LF may be missing.
inline constexpr std::size_t UNIT_FILE_MIN_SIZE = UNIT_FILE_SIZE - 2;
inline constexpr std::uint8_t UNIT_FILE_EMPTY_BYTE = 100;
inline constexpr int UNIT_FILE_CHUNKS = 32;

using UnitFileRecord = std::array<std::uint8_t, UNIT_FILE_RECORD_SIZE>;

// Why the content of a file was refused.
struct ContentFault {
    enum Kind {
        NONE,
        WRONG_SIZE,     // a preset file not 1567 bytes long, a unit file cut short
        NOT_UNIT_FILE,  // the unit file's mark is missing
        DAMAGED,        // a field out of range (in record `record` of a unit file)
    };
    Kind kind = NONE;
    std::size_t size = 0;  // WRONG_SIZE: the content's length
    int record = 0;        // DAMAGED in a unit file: the record, 1..17
    ImageFault field;      // DAMAGED: the first field out of range
};

// --- Preset file --------------------------------------------------------------

// The image followed by CR LF; an image of another length gives an empty
// vector.
BSTM MakePresetFile(const std::string& image);

// The 1565-byte image of a preset file; nothing unless the content is
// exactly 1567 bytes and every field the editor interprets is in range
// (CheckImage), and then `fault`, when given, says why. The two last bytes
// are not tested.
std::optional<BSTM> ReadPresetFile(std::span<const std::uint8_t> content, ContentFault* fault = nullptr);

// The path a save writes to: the folder unchanged, the file name cut before
// its first "." and ext (".prs" or ".unt") appended: "live.set.old" becomes
// "live.prs", "hall" becomes "hall.prs".
QString WithFileExtension(const QString& chosenPath, const QString& ext);

// --- Unit file ----------------------------------------------------------------

BSTM MakeUnitFile(const std::array<std::uint8_t, UNIT_FILE_INFO_SIZE>& info,
                  const std::array<UnitFileRecord, UNIT_FILE_RECORDS>& records,
                  const std::array<bool, UNIT_FILE_RECORDS>& inUse);

struct UnitFileContent {
    std::array<std::uint8_t, UNIT_FILE_INFO_SIZE> info{};
    std::array<UnitFileRecord, UNIT_FILE_RECORDS> records{};
};

// The content of a unit file for writing back, or nothing when the file is
// shorter than 26791 bytes, its first 16 bytes are not the magic (case
// counts) or a record that would go back to the unit holds a field out of
// range (CheckImage on its bytes 2..1566; writing back begins by wiping the
// unit, so one damaged record refuses the whole file); `fault`, when given,
// then says why. Anything after the seventeenth record is ignored.
std::optional<UnitFileContent> ReadUnitFile(std::span<const std::uint8_t> content, ContentFault* fault = nullptr);

// Whether record r (0..16) goes back to the unit: only when its first byte
// is its own slot number r + 1 and its byte 1 is not 0xFF. Empty records
// (all 100) are skipped so, after the unit was wiped, nothing else lands in
// a slot.
bool IsUnitRecordToSend(const UnitFileContent& file, std::size_t r);

// The parameter image within a record: record bytes 2..1566 (byte 1 is the
// block's byte 0, outside the image).
std::span<const std::uint8_t> UnitRecordImage(const UnitFileRecord& record);

// Whether any record of the file goes back to the unit. Writing a file back
// starts with the unit's factory default, so a file without one (every
// record empty, foreign or garbage) would only wipe the unit's presets.
bool HasUnitRecordToSend(const UnitFileContent& file);

// Data of chunk c (0..31) of a record for CM_MCS_DOWNLOAD: record bytes
// 1 + 50c .. 50 + 50c, and for chunk 31 the 16 bytes 1551..1566. Empty for
// another chunk number.
std::span<const std::uint8_t> UnitRecordChunk(const UnitFileRecord& record, int chunk);
