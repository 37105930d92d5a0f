#include "analysis/index_file.h"

#include "foundation/dates.h"
#include "foundation/unique_fd.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/file_utils.h"

namespace qv {

std::vector<IndexEntry_T> IndexTable;
IndexTextStore IndexTexts;
bool CreatingIndex = false;
IndexedDay_T IndexedDay;
int64_t IndexOffsetLimit = INDEX_MAX_OFFSET;

namespace {

// A typical log holds a few hundred days; reserving them keeps the scan free of
// reallocations without fixing a limit.
constexpr size_t INITIAL_INDEX_RECORDS = 480;

void PutInt32(std::string& Out, int32_t Value) {
    uint32_t v = static_cast<uint32_t>(Value);
    for (int i = 0; i < 4; ++i) {
        Out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

int32_t GetInt32(std::string_view Bytes, size_t At) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<uint8_t>(Bytes[At + i]);
    }
    return static_cast<int32_t>(v);
}

} // namespace

std::string_view IndexEntryText(const IndexEntry_T& Entry) {
    return IndexTexts.At(Entry.TextAt, Entry.TextLength);
}

IndexRecord_T IndexFile_T::Record(size_t I) const {
    const IndexEntry_T& e = Entries[I];
    return IndexRecord_T{e.Day, e.Month, e.Year, e.LineOffset, IndexLineText(Text(e))};
}

std::vector<IndexRecord_T> IndexFile_T::Records() const {
    std::vector<IndexRecord_T> out;
    for (size_t i = 0; i < Entries.size(); ++i) {
        out.push_back(Record(i));
    }
    return out;
}

void AllocIndexTable() {
    ClearIndexTable();
    IndexTable.reserve(INITIAL_INDEX_RECORDS);
}

void FreeIndexTable() {
    IndexTable.clear();
    IndexTable.shrink_to_fit();
    IndexTexts.Clear();
    IndexedDay = IndexedDay_T{};
}

void ClearIndexTable() {
    IndexTable.clear();
    IndexTexts.Clear();
    IndexedDay.Active = false;
}

void SetIndexTable(IndexFile_T&& File) {
    IndexTable = std::move(File.Entries);
    IndexTexts = std::move(File.Texts);
    IndexedDay.Active = false;
}

void AddIndexRecord(const Date_T& Date, int64_t Offset, std::string_view Line) {
    if (Offset < 0 || Offset > IndexOffsetLimit) {
        return;
    }
    uint8_t year = static_cast<uint8_t>(Date.Year % 100);
    if (!IndexTable.empty()) {
        const IndexEntry_T& last = IndexTable.back();
        if (last.Day == Date.Day && last.Month == Date.Month && last.Year == year) {
            return;
        }
        // The table stays in log order: a part of the log read again (the days
        // of a statistics period after a full scan) adds nothing.
        if (Offset <= last.LineOffset) {
            return;
        }
    }
    IndexEntry_T e;
    e.Day = static_cast<uint8_t>(Date.Day);
    e.Month = static_cast<uint8_t>(Date.Month);
    e.Year = year;
    e.LineOffset = static_cast<int32_t>(Offset);
    Line = Line.substr(0, INDEX_LINE_LEN);
    e.TextLength = static_cast<uint8_t>(Line.size());
    e.TextAt = IndexTexts.Append(Line);
    IndexTable.push_back(e);
}

int64_t GetIndexedOffset(int64_t Offset, int Step) {
    if (IndexTable.empty() && IndexedDay.Active) {
        const std::vector<IndexEntry_T>& around = IndexedDay.Around;
        for (size_t i = 0; i < around.size(); ++i) {
            if (around[i].LineOffset == Offset) {
                const int64_t target = int64_t(i) + Step;
                if (target < 0 || target >= int64_t(around.size())) {
                    return -1;
                }
                return around[size_t(target)].LineOffset;
            }
        }
        return -1;
    }
    for (size_t i = 0; i < IndexTable.size(); ++i) {
        if (IndexTable[i].LineOffset == Offset) {
            int64_t target = int64_t(i) + Step;
            if (target < 0 || target >= int64_t(IndexTable.size())) {
                return -1;
            }
            return IndexTable[size_t(target)].LineOffset;
        }
    }
    return -1;
}

bool FindIndexedRunDay(const Date_T& Day, int64_t& Offset, int64_t& Next) {
    if (!IndexedDay.Active) {
        return false;
    }
    const std::vector<IndexEntry_T>& around = IndexedDay.Around;
    const uint8_t year = uint8_t(Day.Year % 100);
    for (size_t j = IndexedDay.First; j < around.size(); ++j) {
        const IndexEntry_T& r = around[j];
        if (j > IndexedDay.First) {
            const IndexEntry_T& before = around[j - 1];
            if (r.Year == YEAR_UNKNOWN ||
                !IsDateAfter(r.Year, r.Month, r.Day, before.Year, before.Month, before.Day) ||
                int64_t(r.LineOffset) <= int64_t(before.LineOffset) + 1) {
                return false; // the days from here on are left to the table
            }
        }
        if (r.Day != Day.Day || r.Month != Day.Month || r.Year != year) {
            continue;
        }
        if (j + 1 < around.size()) {
            if (int64_t(around[j + 1].LineOffset) <= int64_t(r.LineOffset) + 1) {
                return false;
            }
            Next = around[j + 1].LineOffset;
        } else if (IndexedDay.EndsIndex) {
            Next = -1;
        } else {
            return false;
        }
        Offset = r.LineOffset;
        return true;
    }
    return false;
}

int64_t FindIndexedDay(uint16_t Day, uint16_t Month, uint16_t Year) {
    for (const IndexEntry_T& r : IndexTable) {
        if (r.Day == Day && r.Month == Month && (r.Year == Year % 100 || r.Year == YEAR_UNKNOWN)) {
            return r.LineOffset;
        }
    }
    return -1;
}

std::string MakeIndexFileName(std::string_view LogName, std::string_view ProgDir, bool InIndexDir,
                              uint8_t Task) {
    std::string_view base = LogName;
    size_t slash = base.find_last_of('/');
    if (slash != std::string_view::npos) {
        base.remove_prefix(slash + 1);
    }
    size_t dot = base.find_last_of('.');
    if (dot != std::string_view::npos) {
        base = base.substr(0, dot);
    }
    std::string name(ProgDir);
    if (InIndexDir) {
        name += "INDEX/";
    }
    name += base;
    name += ".x";
    name += char('0' + (Task / 10) % 10);
    name += char('0' + Task % 10);
    return name;
}

namespace {

void EncodeOne(std::string& Out, uint8_t Day, uint8_t Month, uint8_t Year, int32_t Offset,
               std::string_view Text) {
    Out.push_back(static_cast<char>(Day));
    Out.push_back(static_cast<char>(Month));
    Out.push_back(static_cast<char>(Year));
    PutInt32(Out, Offset);
    Text = Text.substr(0, INDEX_LINE_LEN);
    Out.push_back(static_cast<char>(Text.size()));
    Out.append(Text);
    Out.append(INDEX_LINE_LEN - Text.size(), '\0');
}

} // namespace

namespace {

// Records are written in order, each only when its offset lies beyond the
// last one written.
template <typename Record, typename TextOf>
std::string Encode(int32_t ValidUpTo, const std::vector<Record>& Records, TextOf Text) {
    std::string out;
    out.reserve(INDEX_HEADER_SIZE + Records.size() * INDEX_RECORD_SIZE);
    PutInt32(out, ValidUpTo);
    bool first = true;
    int32_t lastOffset = 0;
    for (const Record& r : Records) {
        if (!first && r.LineOffset <= lastOffset) {
            continue;
        }
        first = false;
        lastOffset = r.LineOffset;
        EncodeOne(out, r.Day, r.Month, r.Year, r.LineOffset, Text(r));
    }
    return out;
}

} // namespace

std::string EncodeIndexFile(int32_t ValidUpTo, const std::vector<IndexRecord_T>& Records) {
    return Encode(ValidUpTo, Records, [](const IndexRecord_T& r) { return r.LineText.view(); });
}

std::string EncodeIndexFile(int32_t ValidUpTo, const std::vector<IndexEntry_T>& Entries,
                            const IndexTextStore& Texts) {
    return Encode(ValidUpTo, Entries,
                  [&Texts](const IndexEntry_T& e) { return Texts.At(e.TextAt, e.TextLength); });
}

namespace {

bool IndexSizeFits(size_t Size) {
    return Size >= INDEX_HEADER_SIZE && (Size - INDEX_HEADER_SIZE) % INDEX_RECORD_SIZE == 0 &&
           Size <= UINT32_MAX;
}

// Decodes the record that starts at file offset At; false when a field is out
// of range.
bool DecodeEntry(const unsigned char* Rec, size_t At, int32_t ValidUpTo, IndexEntry_T& E) {
    E.Day = Rec[0];
    E.Month = Rec[1];
    E.Year = Rec[2];
    E.LineOffset = int32_t(uint32_t(Rec[3]) | uint32_t(Rec[4]) << 8 | uint32_t(Rec[5]) << 16 |
                           uint32_t(Rec[6]) << 24);
    E.TextLength = Rec[7];
    E.TextAt = static_cast<uint32_t>(At + 8);
    return E.Day >= 1 && E.Day <= 31 && E.Month >= 1 && E.Month <= 12 && E.Year <= 99 &&
           E.LineOffset >= 0 && E.LineOffset <= ValidUpTo && E.TextLength <= INDEX_LINE_LEN;
}

// Keeps an entry unless its offset does not lie beyond the last kept one + 1.
void KeepEntry(std::vector<IndexEntry_T>& Entries, const IndexEntry_T& E) {
    if (!Entries.empty() && int64_t(E.LineOffset) <= int64_t(Entries.back().LineOffset) + 1) {
        return;
    }
    Entries.push_back(E);
}

} // namespace

std::optional<IndexFile_T> DecodeIndexFile(std::unique_ptr<char[]> Bytes, size_t Size) {
    if (!IndexSizeFits(Size)) {
        return std::nullopt;
    }
    const std::string_view bytes(Bytes.get(), Size);
    IndexFile_T f;
    f.ValidUpTo = GetInt32(bytes, 0);
    if (f.ValidUpTo < 0) {
        return std::nullopt;
    }
    size_t count = (Size - INDEX_HEADER_SIZE) / INDEX_RECORD_SIZE;
    f.Entries.reserve(count);
    const unsigned char* data = reinterpret_cast<const unsigned char*>(Bytes.get());
    for (size_t i = 0; i < count; ++i) {
        size_t at = INDEX_HEADER_SIZE + i * INDEX_RECORD_SIZE;
        IndexEntry_T e;
        if (!DecodeEntry(data + at, at, f.ValidUpTo, e)) {
            return std::nullopt;
        }
        KeepEntry(f.Entries, e);
    }
    f.Texts.Adopt(std::move(Bytes), Size);
    return f;
}

std::optional<IndexFile_T> DecodeIndexFile(std::string_view Bytes) {
    auto copy = std::make_unique_for_overwrite<char[]>(Bytes.size() + 1);
    Bytes.copy(copy.get(), Bytes.size());
    return DecodeIndexFile(std::move(copy), Bytes.size());
}

namespace {

// Size of an open index file when it is a regular file of a size an index can
// have (not empty, offsets of 32 bits); 0 otherwise.
size_t IndexFileSize(int Fd) {
    struct stat st {};
    if (::fstat(Fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        st.st_size > INT32_MAX) {
        return 0;
    }
    return size_t(st.st_size);
}

} // namespace

std::optional<IndexFile_T> ReadIndexFile(const std::string& Path) {
    UniqueFd fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
    const size_t size = fd ? IndexFileSize(fd.Get()) : 0;
    if (size == 0) {
        return std::nullopt;
    }
    // Not value-initialised: the whole block is read over at once.
    auto bytes = std::make_unique_for_overwrite<char[]>(size);
    if (::pread(fd.Get(), bytes.get(), size, 0) != ssize_t(size)) {
        return std::nullopt;
    }
    return DecodeIndexFile(std::move(bytes), size);
}

std::optional<IndexFile_T> ReadIndexEntries(const std::string& Path) {
    IndexFileReader reader;
    if (!reader.Open(Path)) {
        return std::nullopt;
    }
    IndexFile_T out;
    out.ValidUpTo = reader.ValidUpTo();
    out.Entries.reserve(reader.Count());
    // A block of records at a time, so the buffer stays in the cache.
    constexpr size_t BLOCK_RECORDS = 480;
    for (size_t done = 0; done < reader.Count(); done += BLOCK_RECORDS) {
        if (!reader.Entries(done, BLOCK_RECORDS, out.Entries)) {
            return std::nullopt; // shorter than it was a moment ago, or damaged
        }
    }
    out.Texts.Unloaded(reader.Size());
    out.TextsLoaded = false;
    return out;
}

bool IndexFileReader::Open(const std::string& Path) {
    fd_.Reset(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
    size_ = fd_ ? IndexFileSize(fd_.Get()) : 0;
    if (size_ == 0 || !IndexSizeFits(size_)) {
        return false;
    }
    char header[INDEX_HEADER_SIZE];
    if (::pread(fd_.Get(), header, sizeof header, 0) != ssize_t(sizeof header)) {
        return false;
    }
    validUpTo_ = GetInt32(std::string_view(header, sizeof header), 0);
    count_ = (size_ - INDEX_HEADER_SIZE) / INDEX_RECORD_SIZE;
    return validUpTo_ >= 0;
}

bool IndexFileReader::Entry(size_t I, IndexEntry_T& E) const {
    constexpr size_t HEAD = 8; // day, month, year, offset, text length
    unsigned char rec[HEAD];
    const size_t at = INDEX_HEADER_SIZE + I * INDEX_RECORD_SIZE;
    return fd_ && I < count_ && ::pread(fd_.Get(), rec, HEAD, off_t(at)) == ssize_t(HEAD) &&
           DecodeEntry(rec, at, validUpTo_, E);
}

bool IndexFileReader::Entries(size_t First, size_t N, std::vector<IndexEntry_T>& Out) const {
    if (!fd_ || First >= count_) {
        return false;
    }
    N = std::min(N, count_ - First);
    std::vector<unsigned char> bytes(N * INDEX_RECORD_SIZE);
    const size_t at = INDEX_HEADER_SIZE + First * INDEX_RECORD_SIZE;
    if (::pread(fd_.Get(), bytes.data(), bytes.size(), off_t(at)) != ssize_t(bytes.size())) {
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        IndexEntry_T e;
        if (!DecodeEntry(bytes.data() + i * INDEX_RECORD_SIZE, at + i * INDEX_RECORD_SIZE,
                         validUpTo_, e)) {
            return false;
        }
        KeepEntry(Out, e);
    }
    return true;
}

bool ReadIndexText(const std::string& Path, const IndexEntry_T& Entry, std::string& Text) {
    Text.clear();
    std::FILE* f = std::fopen(Path.c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(f, &std::fclose);
    char buf[INDEX_LINE_LEN];
    size_t n = std::min<size_t>(Entry.TextLength, sizeof buf);
    if (std::fseek(f, long(Entry.TextAt), SEEK_SET) != 0 || std::fread(buf, 1, n, f) != n) {
        return false;
    }
    Text.assign(buf, n);
    return true;
}

bool WriteIndexFileAt(const std::string& Path, int32_t ValidUpTo,
                      const std::vector<IndexRecord_T>& Records) {
    return WriteFileAtomically(Path, EncodeIndexFile(ValidUpTo, Records)) == 0;
}

bool WriteIndexTableAt(const std::string& Path, int32_t ValidUpTo) {
    return WriteFileAtomically(Path, EncodeIndexFile(ValidUpTo, IndexTable, IndexTexts)) == 0;
}

} // namespace qv
