#include "analysis/zfax_log.h"

#include <fstream>
#include <iterator>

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

} // namespace

std::vector<ZfaxRecord_T> DecodeZfaxLog(std::string_view Bytes) {
    std::vector<ZfaxRecord_T> out;
    if (Bytes.size() <= ZFAX_HEADER_SIZE) {
        return out;
    }
    size_t count = (Bytes.size() - ZFAX_HEADER_SIZE) / ZFAX_RECORD_SIZE;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::string_view rec =
            Bytes.substr(ZFAX_HEADER_SIZE + i * ZFAX_RECORD_SIZE, ZFAX_RECORD_SIZE);
        ZfaxRecord_T r;
        r.Day = static_cast<uint8_t>(rec[2]);
        r.Month = static_cast<uint8_t>(rec[3]);
        r.Minute = static_cast<uint8_t>(rec[4]);
        r.Hour = static_cast<uint8_t>(rec[5]);
        r.FilePath = ZeroTerminated(rec.substr(12, 198));
        r.RemoteId = ZeroTerminated(rec.substr(211, 19));
        r.DurationMinutes = static_cast<uint8_t>(rec[235]);
        r.DurationSeconds = static_cast<uint8_t>(rec[236]);
        if (r.Day < 1 || r.Day > 31 || r.Month < 1 || r.Month > 12 || r.Hour > 23 ||
            r.Minute > 59) {
            continue;
        }
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<std::vector<ZfaxRecord_T>> ReadZfaxLog(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeZfaxLog(bytes);
}

const ZfaxRecord_T* FindZfaxRecord(const std::vector<ZfaxRecord_T>& Records, uint8_t Day,
                                   uint8_t Month, std::string_view StartTime) {
    for (const ZfaxRecord_T& r : Records) {
        if (r.Day != Day || r.Month != Month) {
            continue;
        }
        std::string diff = SubtractHmsText(StartTime, RecordStart(r));
        // An unreadable start time gives no difference, which must not match.
        if (!diff.empty() && diff <= "00:00:30") {
            return &r;
        }
    }
    return nullptr;
}

std::string ZfaxEndTime(const ZfaxRecord_T& Record) {
    int64_t s = int64_t(Record.Hour) * 3600 + int64_t(Record.Minute) * 60 +
                int64_t(Record.DurationMinutes) * 60 + Record.DurationSeconds;
    return SecondsToHmsText(s % 86400);
}

} // namespace qv
