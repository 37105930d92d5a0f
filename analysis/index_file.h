#pragma once
// The day index of a mailer log: where each day's date line stands in the log,
// so that one day can be read without scanning the log from its start.
//
// File format (little-endian): a signed 32-bit ValidUpTo (the log offset up to
// which the index describes the log), then one 136-byte record per day in log
// order: Day, Month, Year mod 100 (80 = unknown), a signed 32-bit LineOffset,
// and the date line as a length-prefixed text of at most 128 bytes, unused bytes
// zero.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/date.h"
#include "foundation/unique_fd.h"

namespace qv {

inline constexpr size_t INDEX_HEADER_SIZE = 4;
inline constexpr size_t INDEX_RECORD_SIZE = 136;
inline constexpr size_t INDEX_LINE_LEN = 128;
// Offsets are stored in 32 bits; a log beyond this is not indexed past it.
inline constexpr int64_t INDEX_MAX_OFFSET = INT32_MAX;
// The limit in force: INDEX_MAX_OFFSET, lowered only by tests, which try the
// limit on a small log rather than on 2 GiB of one.
extern int64_t IndexOffsetLimit;

// The date line of a record, held in place: a long log has thousands of days,
// and its index is read without an allocation per day.
class IndexLineText {
  public:
    IndexLineText() = default;
    IndexLineText(std::string_view Text) { assign(Text); }
    IndexLineText(const char* Text) : IndexLineText(std::string_view(Text)) {}
    void assign(std::string_view Text) {
        len_ = static_cast<uint8_t>(Text.size() < INDEX_LINE_LEN ? Text.size() : INDEX_LINE_LEN);
        Text.copy(chars_.data(), len_);
    }
    std::string_view view() const { return {chars_.data(), len_}; }
    size_t size() const { return len_; }
    operator std::string_view() const { return view(); }
    friend bool operator==(const IndexLineText& A, const IndexLineText& B) {
        return A.view() == B.view();
    }

  private:
    uint8_t len_ = 0;
    std::array<char, INDEX_LINE_LEN> chars_{};
};

struct IndexRecord_T {
    uint8_t Day = 0;
    uint8_t Month = 0;
    uint8_t Year = 0; // mod 100; 80 = not known
    int32_t LineOffset = 0;
    IndexLineText LineText; // at most 128 bytes
    friend bool operator==(const IndexRecord_T&, const IndexRecord_T&) = default;
};

// One day of the table in memory: the date, the offset, and where its date
// line lies in IndexTexts. Compact, so that the index of a log of many years
// is read without copying every date line.
struct IndexEntry_T {
    uint8_t Day = 0;
    uint8_t Month = 0;
    uint8_t Year = 0;
    uint8_t TextLength = 0;
    int32_t LineOffset = 0;
    uint32_t TextAt = 0; // position in the texts buffer
};

// Where the date lines of a table are kept: the bytes of the index file as
// read (the lines are used in place) and the lines of records added since.
class IndexTextStore {
  public:
    void Clear() {
        base_.reset();
        baseSize_ = 0;
        added_.clear();
    }
    void Adopt(std::unique_ptr<char[]> Bytes, size_t Size) {
        Clear();
        base_ = std::shared_ptr<const char[]>(Bytes.release());
        baseSize_ = Size;
    }
    // The file's date lines were not read: positions below Size name them in
    // the file, and At gives an empty text for them.
    void Unloaded(size_t Size) {
        Clear();
        baseSize_ = Size;
    }
    uint32_t Append(std::string_view Text) {
        uint32_t at = static_cast<uint32_t>(baseSize_ + added_.size());
        added_.append(Text);
        return at;
    }
    std::string_view At(uint32_t Pos, uint8_t Length) const {
        if (Pos < baseSize_) {
            return base_ && Pos + Length <= baseSize_ ? std::string_view(base_.get() + Pos, Length)
                                                      : std::string_view{};
        }
        return std::string_view(added_).substr(Pos - baseSize_, Length);
    }

  private:
    // Shared: a copy of a table (the index cache) keeps the file's bytes once.
    std::shared_ptr<const char[]> base_;
    size_t baseSize_ = 0;
    std::string added_;
};

// A decoded index file: its entries, with the date lines read in place.
struct IndexFile_T {
    int32_t ValidUpTo = 0;
    std::vector<IndexEntry_T> Entries;
    IndexTextStore Texts;
    bool TextsLoaded = true; // false: the date lines are still only in the file
    std::string_view Text(const IndexEntry_T& E) const { return Texts.At(E.TextAt, E.TextLength); }
    IndexRecord_T Record(size_t I) const;
    std::vector<IndexRecord_T> Records() const;
};

// The day-index table of the log being loaded (entries in log order), with the
// date lines of its entries.
extern std::vector<IndexEntry_T> IndexTable;
extern IndexTextStore IndexTexts;
std::string_view IndexEntryText(const IndexEntry_T& Entry);
// An index is being created (shown by the reading status).
extern bool CreatingIndex;

// A day positioned from the index without the table being read: its date,
// where it begins and where the next indexed day begins (-1: none), and the
// index file that holds the table for anything else asked of it. Cleared
// (Active false) with the table and when a table is set.
struct IndexedDay_T {
    bool Active = false;
    std::string Path;
    Date_T Day;
    int64_t Offset = -1;
    int64_t Next = -1;
    // Consecutive records of the index: the one before Day's (when there is
    // one), Day's own at First, those of the days a period reads after it and
    // the record after the last of them. EndsIndex: the last of them is the
    // index's last record.
    std::vector<IndexEntry_T> Around;
    size_t First = 0;
    bool EndsIndex = false;
};
extern IndexedDay_T IndexedDay;

// Where Day begins and where the record after it begins (-1: none), from the
// records around IndexedDay, for a day whose record follows the ones before
// it there in date and offset as the halving that found IndexedDay asks of
// its day. False when they cannot tell.
bool FindIndexedRunDay(const Date_T& Day, int64_t& Offset, int64_t& Next);

void AllocIndexTable();
void FreeIndexTable();
void ClearIndexTable();
inline size_t IndexCount() {
    return IndexTable.size();
}
// Makes a decoded file the table.
void SetIndexTable(IndexFile_T&& File);

// Appends a record for Date unless the last record already is that day or
// lies at or after Offset. The table grows as needed. Offsets past
// IndexOffsetLimit are not recorded.
void AddIndexRecord(const Date_T& Date, int64_t Offset, std::string_view Line);

// The LineOffset of the record Step places after the one at Offset; -1 when no
// record has that offset or the target is outside the table. Without a table,
// the records around IndexedDay answer as far as they reach.
int64_t GetIndexedOffset(int64_t Offset, int Step);
// The LineOffset of the first record of that day and month whose year equals
// Year mod 100 or is unknown; -1 when none.
int64_t FindIndexedDay(uint16_t Day, uint16_t Month, uint16_t Year);

// INDEX/<log name without directory and extension>.xNN under ProgDir (which ends
// in '/'); without InIndexDir the older location directly in ProgDir.
std::string MakeIndexFileName(std::string_view LogName, std::string_view ProgDir, bool InIndexDir,
                              uint8_t Task);

// Encoding and decoding of the file format. Decoding checks every field and
// returns nothing for a truncated or corrupt file (which is then rebuilt);
// records whose offset does not lie beyond the previous kept one + 1 are
// dropped, as an index written by older versions may hold them. Records are
// encoded in order, each only when its offset lies beyond the last written one.
std::string EncodeIndexFile(int32_t ValidUpTo, const std::vector<IndexRecord_T>& Records);
std::string EncodeIndexFile(int32_t ValidUpTo, const std::vector<IndexEntry_T>& Entries,
                            const IndexTextStore& Texts);
std::optional<IndexFile_T> DecodeIndexFile(std::unique_ptr<char[]> Bytes, size_t Size);
std::optional<IndexFile_T> DecodeIndexFile(std::string_view Bytes);

// Reads and decodes an index file; nothing when missing, empty or unusable.
std::optional<IndexFile_T> ReadIndexFile(const std::string& Path);
// The same without the date lines (they stay in the file: TextsLoaded false),
// read through a small buffer: what positioning a day needs, at a fraction of
// the cost for the index of a long log.
std::optional<IndexFile_T> ReadIndexEntries(const std::string& Path);
// Single records of an index file, read where they stand without reading the
// file whole: what positioning one day needs from the index of a long log.
class IndexFileReader {
  public:
    IndexFileReader() = default;

    // False when the file is missing, empty or not of the format's size, or
    // its ValidUpTo is negative.
    bool Open(const std::string& Path);
    int32_t ValidUpTo() const { return validUpTo_; }
    size_t Count() const { return count_; }
    size_t Size() const { return size_; }
    // Record I (from 0), checked as a whole read checks it; false when it
    // cannot be read or a field is out of range.
    bool Entry(size_t I, IndexEntry_T& E) const;
    // Records First .. First + N - 1 (as far as the file has them), kept as a
    // whole read keeps them.
    bool Entries(size_t First, size_t N, std::vector<IndexEntry_T>& Out) const;

  private:
    UniqueFd fd_;
    size_t size_ = 0;
    int32_t validUpTo_ = 0;
    size_t count_ = 0;
};

// One date line of an index file read by ReadIndexEntries.
bool ReadIndexText(const std::string& Path, const IndexEntry_T& Entry, std::string& Text);
// Writes the file through a temporary file in the same directory renamed into
// place. False when the file could not be written.
bool WriteIndexFileAt(const std::string& Path, int32_t ValidUpTo,
                      const std::vector<IndexRecord_T>& Records);
bool WriteIndexTableAt(const std::string& Path, int32_t ValidUpTo);

} // namespace qv
