#include "analysis/index_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "analysis/atomic_write.h"

namespace qv {

std::vector<IndexRecord_T> IndexTable;
bool CreatingIndex = false;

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

void AllocIndexTable() {
    IndexTable.clear();
    IndexTable.reserve(INITIAL_INDEX_RECORDS);
}

void FreeIndexTable() {
    IndexTable.clear();
    IndexTable.shrink_to_fit();
}

void ClearIndexTable() {
    IndexTable.clear();
}

void AddIndexRecord(const Date_T& Date, int64_t Offset, std::string_view Line) {
    if (Offset < 0 || Offset > INDEX_MAX_OFFSET) {
        return;
    }
    uint8_t year = static_cast<uint8_t>(Date.Year % 100);
    if (!IndexTable.empty()) {
        const IndexRecord_T& last = IndexTable.back();
        if (last.Day == Date.Day && last.Month == Date.Month && last.Year == year) {
            return;
        }
    }
    IndexRecord_T rec;
    rec.Day = static_cast<uint8_t>(Date.Day);
    rec.Month = static_cast<uint8_t>(Date.Month);
    rec.Year = year;
    rec.LineOffset = static_cast<int32_t>(Offset);
    rec.LineText.assign(Line);
    IndexTable.push_back(std::move(rec));
}

int64_t GetIndexedOffset(int64_t Offset, int Step) {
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

int64_t FindIndexedDay(uint16_t Day, uint16_t Month, uint16_t Year) {
    for (const IndexRecord_T& r : IndexTable) {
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

std::string EncodeIndexFile(int32_t ValidUpTo, const std::vector<IndexRecord_T>& Records) {
    std::string out;
    out.reserve(INDEX_HEADER_SIZE + Records.size() * INDEX_RECORD_SIZE);
    PutInt32(out, ValidUpTo);
    bool first = true;
    int32_t lastOffset = 0;
    for (const IndexRecord_T& r : Records) {
        if (!first && r.LineOffset <= lastOffset) {
            continue;
        }
        first = false;
        lastOffset = r.LineOffset;
        out.push_back(static_cast<char>(r.Day));
        out.push_back(static_cast<char>(r.Month));
        out.push_back(static_cast<char>(r.Year));
        PutInt32(out, r.LineOffset);
        size_t len = std::min(r.LineText.size(), INDEX_LINE_LEN);
        out.push_back(static_cast<char>(len));
        out.append(r.LineText.view());
        out.append(INDEX_LINE_LEN - len, '\0');
    }
    return out;
}

std::optional<IndexFile_T> DecodeIndexFile(std::string_view Bytes) {
    if (Bytes.size() < INDEX_HEADER_SIZE ||
        (Bytes.size() - INDEX_HEADER_SIZE) % INDEX_RECORD_SIZE != 0) {
        return std::nullopt;
    }
    IndexFile_T f;
    f.ValidUpTo = GetInt32(Bytes, 0);
    if (f.ValidUpTo < 0) {
        return std::nullopt;
    }
    size_t count = (Bytes.size() - INDEX_HEADER_SIZE) / INDEX_RECORD_SIZE;
    f.Records.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::string_view rec =
            Bytes.substr(INDEX_HEADER_SIZE + i * INDEX_RECORD_SIZE, INDEX_RECORD_SIZE);
        IndexRecord_T r;
        r.Day = static_cast<uint8_t>(rec[0]);
        r.Month = static_cast<uint8_t>(rec[1]);
        r.Year = static_cast<uint8_t>(rec[2]);
        r.LineOffset = GetInt32(rec, 3);
        size_t len = static_cast<uint8_t>(rec[7]);
        if (r.Day < 1 || r.Day > 31 || r.Month < 1 || r.Month > 12 || r.Year > 99 ||
            r.LineOffset < 0 || r.LineOffset > f.ValidUpTo || len > INDEX_LINE_LEN) {
            return std::nullopt;
        }
        r.LineText.assign(rec.substr(8, len));
        if (!f.Records.empty() &&
            int64_t(r.LineOffset) <= int64_t(f.Records.back().LineOffset) + 1) {
            continue;
        }
        f.Records.push_back(std::move(r));
    }
    return f;
}

std::optional<IndexFile_T> ReadIndexFile(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    std::streamoff size = in.tellg();
    if (size <= 0) {
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) {
        return std::nullopt;
    }
    return DecodeIndexFile(bytes);
}

bool WriteIndexFileAt(const std::string& Path, int32_t ValidUpTo,
                      const std::vector<IndexRecord_T>& Records) {
    return WriteFileReplacing(Path, EncodeIndexFile(ValidUpTo, Records));
}

} // namespace qv
