#pragma once
// QUORV.DAT: the default report and statistics templates shipped with the
// program, in one file: the magic 2438, a table of (offset, length) entries
// ended by an offset of 0, and the entries' bytes, each scrambled with one key
// byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr int32_t DAT_MAGIC = 2438;
inline constexpr uint8_t DAT_KEY = 0xA7;
inline constexpr uint16_t DAT_REPORT_TEMPLATE = 1;
inline constexpr uint16_t DAT_STATISTICS_TEMPLATE = 2;

enum DatResult_T : int {
    DAT_OK = 0,
    DAT_CANNOT_OPEN = 1,   // neither Dir's nor the executable's QUORV.DAT can be opened
    DAT_NO_MAGIC = 2,      // the file does not begin with the magic
    DAT_NO_SUCH_ENTRY = 3, // the table ends (or the file does) before the entry
    DAT_ENTRY_ZERO = 4,    // entry 0 was asked for
    DAT_BAD_ENTRY = 5, // the entry's offset or length is negative, or DestFile cannot be written
};

// Entry Entry (from 1) of Dir + "QUORV.DAT", or of the QUORV.DAT beside the
// executable when Dir has none, unscrambled, into Bytes; the results as below
// (DAT_BAD_ENTRY: a negative offset or length).
int ReadDatEntry(uint16_t Entry, const std::string& Dir, std::string& Bytes);

// Copies entry Entry (from 1) of Dir + "QUORV.DAT" (Dir ends in '/'), or of
// the QUORV.DAT beside the executable when Dir has none, unscrambled, into
// DestFile, created anew. An entry that points past the end
// of the file gives what is there.
int ExtractDatEntry(uint16_t Entry, const std::string& DestFile, const std::string& Dir);

// The bytes of a QUORV.DAT holding Entries in order (used to make the file).
std::string BuildDatFile(const std::vector<std::string>& Entries);

} // namespace qv
