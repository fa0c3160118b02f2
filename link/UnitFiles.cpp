/*
 * Builds and parses the byte layouts of preset and unit files. The readers return an optional and
 * report refusals through Refuse into an optional ContentFault. ReadUnitFile first copies the info
 * and the 17 records from fixed offsets, then runs CheckImage only on the records that
 * IsUnitRecordToSend accepts. UnitRecordImage and UnitRecordChunk give views into a record, used
 * for checking and for sending it in chunks.
 */
#include "link/UnitFiles.h"

#include <algorithm>
#include <cstring>
#include <utility>

BSTM MakePresetFile(const std::string& image)
{
    // Only a 1565-byte image is accepted; it becomes a 1567-byte file. Any other length gives an
    // empty vector.
    if (image.size() != PRESET_IMAGE_SIZE)
        return {};
    BSTM out(image.begin(), image.end());
    out.push_back(0x0D);
    out.push_back(0x0A);
    return out;
}

namespace {
// Writes the fault only when the caller asked for one. Returning nullopt lets each reader write
// "return Refuse(...)" whatever its optional type.
std::nullopt_t Refuse(ContentFault* fault, ContentFault why)
{
    if (fault)
        *fault = std::move(why);
    return std::nullopt;
}
}  // namespace

std::optional<BSTM> ReadPresetFile(std::span<const std::uint8_t> content, ContentFault* fault)
{
    if (content.size() != PRESET_FILE_SIZE)
        return Refuse(fault, {.kind = ContentFault::WRONG_SIZE, .size = content.size()});
    const auto image = content.first(PRESET_IMAGE_SIZE);
    if (auto bad = CheckImage(image))
        return Refuse(fault, {.kind = ContentFault::DAMAGED, .field = std::move(*bad)});
    // On success the fault is reset, so a value left over from an earlier failed read does not
    // linger.
    if (fault)
        *fault = {};
    return BSTM(image.begin(), image.end());
}

QString WithFileExtension(const QString& chosenPath, const QString& ext)
{
    // Takes the last separator of either kind. Without one, slash is -1 and the whole path is the
    // name. The dot is searched only in the name, so "a.b/c" keeps folder "a.b/". A name that
    // starts with a dot is left as just ext.
    const qsizetype slash = std::max(chosenPath.lastIndexOf(QLatin1Char('/')),
                                     chosenPath.lastIndexOf(QLatin1Char('\\')));
    const QString folder = chosenPath.left(slash + 1);
    QString name = chosenPath.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return folder + name + ext;
}

BSTM MakeUnitFile(const std::array<std::uint8_t, UNIT_FILE_INFO_SIZE>& info,
                  const std::array<UnitFileRecord, UNIT_FILE_RECORDS>& records,
                  const std::array<bool, UNIT_FILE_RECORDS>& inUse)
{
    BSTM out;
    out.reserve(UNIT_FILE_SIZE);
    // Only the 16 magic characters are written, not the literal's terminating NUL.
    out.insert(out.end(), UNIT_FILE_MAGIC, UNIT_FILE_MAGIC + UNIT_FILE_MAGIC_SIZE);
    out.insert(out.end(), info.begin(), info.end());
    for (std::size_t i = 0; i < UNIT_FILE_RECORDS; ++i) {
        if (inUse[i])
            out.insert(out.end(), records[i].begin(), records[i].end());
        else
            out.insert(out.end(), UNIT_FILE_RECORD_SIZE, UNIT_FILE_EMPTY_BYTE);
        out.push_back(0x0D);
        out.push_back(0x0A);
    }
    return out;
}

std::optional<UnitFileContent> ReadUnitFile(std::span<const std::uint8_t> content, ContentFault* fault)
{
    // The last record ends at 35 + 16 * 1574 + 1572 = 26791, so every record offset read below
    // lies inside content.
    if (content.size() < UNIT_FILE_MIN_SIZE)
        return Refuse(fault, {.kind = ContentFault::WRONG_SIZE, .size = content.size()});
    if (std::memcmp(content.data(), UNIT_FILE_MAGIC, UNIT_FILE_MAGIC_SIZE) != 0)
        return Refuse(fault, {.kind = ContentFault::NOT_UNIT_FILE});
    UnitFileContent file;
    std::copy_n(content.begin() + UNIT_FILE_MAGIC_SIZE, UNIT_FILE_INFO_SIZE, file.info.begin());
    for (std::size_t r = 0; r < UNIT_FILE_RECORDS; ++r) {
        // Example: record 1 starts at 35 + 1574 = 1609.
        const std::size_t off = UNIT_FILE_HEADER_SIZE + r * UNIT_FILE_RECORD_STRIDE;
        std::copy_n(content.begin() + static_cast<std::ptrdiff_t>(off), UNIT_FILE_RECORD_SIZE,
                    file.records[r].begin());
    }
    for (std::size_t r = 0; r < UNIT_FILE_RECORDS; ++r) {
        if (!IsUnitRecordToSend(file, r))
            continue;
        if (auto bad = CheckImage(UnitRecordImage(file.records[r])))
            return Refuse(fault, {.kind = ContentFault::DAMAGED, .record = int(r + 1), .field = std::move(*bad)});
    }
    if (fault)
        *fault = {};
    return file;
}

std::span<const std::uint8_t> UnitRecordImage(const UnitFileRecord& record)
{
    // Offset 2 with length 1565 covers record bytes 2 through 1566.
    return std::span<const std::uint8_t>(record).subspan(2, PRESET_IMAGE_SIZE);
}

bool IsUnitRecordToSend(const UnitFileContent& file, std::size_t r)
{
    if (r >= UNIT_FILE_RECORDS)
        return false;
    const UnitFileRecord& rec = file.records[r];
    // Example: index 2 must begin with byte 3. An empty record filled with 100 can never match,
    // since r + 1 is at most 17.
    return rec[0] == r + 1 && rec[1] != 0xFF;
}

bool HasUnitRecordToSend(const UnitFileContent& file)
{
    for (std::size_t r = 0; r < UNIT_FILE_RECORDS; ++r)
        if (IsUnitRecordToSend(file, r))
            return true;
    return false;
}

std::span<const std::uint8_t> UnitRecordChunk(const UnitFileRecord& record, int chunk)
{
    if (chunk < 0 || chunk >= UNIT_FILE_CHUNKS)
        return {};
    // Chunks 0 to 30 cover record bytes 1 to 1550 (31 * 50). For example, chunk 30 starts at 1501
    // and ends at 1550, and the last chunk takes the remaining 16 bytes.
    if (chunk == UNIT_FILE_CHUNKS - 1)
        return std::span<const std::uint8_t>(record).subspan(1551, 16);
    return std::span<const std::uint8_t>(record).subspan(1 + 50 * static_cast<std::size_t>(chunk), 50);
}
