#pragma once
// The binary fax log of ZFAX: a 16-byte header, then 245-byte records.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr size_t ZFAX_HEADER_SIZE = 16;
inline constexpr size_t ZFAX_RECORD_SIZE = 245;

struct ZfaxRecord_T {
    uint8_t Day = 0;
    uint8_t Month = 0;
    uint8_t Hour = 0;
    uint8_t Minute = 0;
    std::string FilePath; // at most 198 characters
    std::string RemoteId; // at most 19 characters
    uint8_t DurationMinutes = 0;
    uint8_t DurationSeconds = 0;
};

// Decodes the records. A record whose day, month or time is out of range is
// skipped; a partial record at the end (the fax program may be writing it) is
// ignored. Nothing for a file that is not even a header.
std::vector<ZfaxRecord_T> DecodeZfaxLog(std::string_view Bytes);

// The first record on Day.Month whose start (HH:MM:00) lies 0..30 seconds after
// StartTime; nothing when none does.
const ZfaxRecord_T* FindZfaxRecord(const std::vector<ZfaxRecord_T>& Records, uint8_t Day,
                                   uint8_t Month, std::string_view StartTime);

// The same search in the file at Path, read a block of records at a time, so
// that a large file (or a wrong one named as the fax log) costs no more memory
// than a small one. False when the file cannot be opened.
bool FindZfaxRecordInFile(const std::string& Path, uint8_t Day, uint8_t Month,
                          std::string_view StartTime, std::optional<ZfaxRecord_T>& Found);

// The text HH:MM:SS of a record's start plus its duration.
std::string ZfaxEndTime(const ZfaxRecord_T& Record);

} // namespace qv
