#include "analysis/zfax_log.h"

#include <fstream>

#include "analysis/session_time.h"

namespace qv {

namespace {

std::string ZeroTerminated(std::string_view Field) {
    size_t end = Field.find('\0');
    return std::string(Field.substr(0, end));
}

std::string RecordStart(const ZfaxRecord_T& r) {
    return SecondsToHmsText(int64_t(r.Hour) * 3600 + int64_t(r.Minute) * 60);
}

// One record; false when its day, month or time is out of range.
bool DecodeRecord(std::string_view Rec, ZfaxRecord_T& R) {
    R.Day = static_cast<uint8_t>(Rec[2]);
    R.Month = static_cast<uint8_t>(Rec[3]);
    R.Minute = static_cast<uint8_t>(Rec[4]);
    R.Hour = static_cast<uint8_t>(Rec[5]);
    R.FilePath = ZeroTerminated(Rec.substr(12, 198));
    R.RemoteId = ZeroTerminated(Rec.substr(211, 19));
    R.DurationMinutes = static_cast<uint8_t>(Rec[235]);
    R.DurationSeconds = static_cast<uint8_t>(Rec[236]);
    return R.Day >= 1 && R.Day <= 31 && R.Month >= 1 && R.Month <= 12 && R.Hour <= 23 &&
           R.Minute <= 59;
}

bool Matches(const ZfaxRecord_T& R, uint8_t Day, uint8_t Month, std::string_view StartTime) {
    if (R.Day != Day || R.Month != Month) {
        return false;
    }
    std::string diff = SubtractHmsText(StartTime, RecordStart(R));
    // An unreadable start time gives no difference, which must not match.
    return !diff.empty() && diff <= "00:00:30";
}

} // namespace

std::vector<ZfaxRecord_T> DecodeZfaxLog(std::string_view Bytes) {
    std::vector<ZfaxRecord_T> out;
    if (Bytes.size() <= ZFAX_HEADER_SIZE) {
        return out;
    }
    size_t count = (Bytes.size() - ZFAX_HEADER_SIZE) / ZFAX_RECORD_SIZE;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        ZfaxRecord_T r;
        if (DecodeRecord(Bytes.substr(ZFAX_HEADER_SIZE + i * ZFAX_RECORD_SIZE, ZFAX_RECORD_SIZE),
                         r)) {
            out.push_back(std::move(r));
        }
    }
    return out;
}

const ZfaxRecord_T* FindZfaxRecord(const std::vector<ZfaxRecord_T>& Records, uint8_t Day,
                                   uint8_t Month, std::string_view StartTime) {
    for (const ZfaxRecord_T& r : Records) {
        if (Matches(r, Day, Month, StartTime)) {
            return &r;
        }
    }
    return nullptr;
}

bool FindZfaxRecordInFile(const std::string& Path, uint8_t Day, uint8_t Month,
                          std::string_view StartTime, std::optional<ZfaxRecord_T>& Found) {
    Found.reset();
    std::ifstream in(Path, std::ios::binary);
    if (!in) {
        return false;
    }
    in.seekg(std::streamoff(ZFAX_HEADER_SIZE));
    constexpr size_t BLOCK = 64;
    std::vector<char> block(BLOCK * ZFAX_RECORD_SIZE);
    while (in) {
        in.read(block.data(), std::streamsize(block.size()));
        // A partial record at the end (the fax program may be writing it) is
        // ignored.
        const size_t records = size_t(in.gcount()) / ZFAX_RECORD_SIZE;
        for (size_t i = 0; i < records; ++i) {
            ZfaxRecord_T r;
            if (DecodeRecord(
                    std::string_view(block.data() + i * ZFAX_RECORD_SIZE, ZFAX_RECORD_SIZE), r) &&
                Matches(r, Day, Month, StartTime)) {
                Found = std::move(r);
                return true;
            }
        }
    }
    return true;
}

std::string ZfaxEndTime(const ZfaxRecord_T& Record) {
    int64_t s = int64_t(Record.Hour) * 3600 + int64_t(Record.Minute) * 60 +
                int64_t(Record.DurationMinutes) * 60 + Record.DurationSeconds;
    return SecondsToHmsText(s % 86400);
}

} // namespace qv
