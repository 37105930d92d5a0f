// The ZFAX binary fax log from any bytes: decoded whole and searched in the
// file a block at a time; both must find the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "analysis/zfax_log.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace qv;
    const std::string_view bytes = fuzz::AsText(Data, Size);
    const std::vector<ZfaxRecord_T> records = DecodeZfaxLog(bytes);
    const std::string path = fuzz::WriteScratchFile("ZFAX.LOG", bytes);
    volatile size_t sink = 0;
    for (const ZfaxRecord_T& r : records) {
        if (r.FilePath.size() > 198 || r.RemoteId.size() > 19) {
            std::abort();
        }
        sink = sink + ZfaxEndTime(r).size();
        const std::string start = (r.Hour < 10 ? "0" : "") + std::to_string(r.Hour) + ":" +
                                  (r.Minute < 10 ? "0" : "") + std::to_string(r.Minute) + ":00";
        const ZfaxRecord_T* inMemory = FindZfaxRecord(records, r.Day, r.Month, start);
        std::optional<ZfaxRecord_T> inFile;
        if (!FindZfaxRecordInFile(path, r.Day, r.Month, start, inFile)) {
            std::abort();
        }
        if ((inMemory == nullptr) != !inFile.has_value() ||
            (inMemory != nullptr && inMemory->FilePath != inFile->FilePath)) {
            std::abort();
        }
    }
    return 0;
}
