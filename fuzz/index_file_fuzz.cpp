// The day index from any bytes, beside a small FrontDoor log of three days:
// decoded whole, read a record at a time, and used by the day loader, which
// must check it against the log (and rebuild it when it does not fit) rather
// than trust its offsets.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/session.h"
#include "analysis/task_log.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/log_types.h"
#include "config/tariffs.h"
#include "foundation/dates.h"
#include "foundation/run_env.h"
#include "fuzz/fuzz_support.h"
#include "tests/analysis/engine_defaults.h"

namespace {

using namespace qv;

// The log the seeds index (fuzz/corpus/index_file/ holds its index).
constexpr std::string_view LOG = "----------  Tue 14 Dec 1999, FrontDoor 2.26\r\n"
                                 "  09:00:00  RING\r\n"
                                 "  09:00:05  CONNECT 28800/ARQ\r\n"
                                 "+ 09:00:10  Yesterday Box, 2:240/1\r\n"
                                 "$ 09:01:00  End of session\r\n"
                                 "----------  Wed 15 Dec 1999, FrontDoor 2.26\r\n"
                                 "  10:00:00  RING\r\n"
                                 "  10:00:05  CONNECT 33600/ARQ\r\n"
                                 "+ 10:00:10  Today Box, 2:240/2\r\n"
                                 "  10:00:20  Rcvd A.PKT; 1000b, 100 CPS\r\n"
                                 "$ 10:01:00  End of session\r\n"
                                 "----------  Thu 16 Dec 1999, FrontDoor 2.26\r\n"
                                 "  11:00:00  Calling 2:240/3, 030-1\r\n"
                                 "  11:00:10  CONNECT 9600\r\n"
                                 "$ 11:01:00  End of session\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view bytes = fuzz::AsText(Data, Size);
    volatile size_t sink = 0;
    if (const std::optional<IndexFile_T> decoded = DecodeIndexFile(bytes)) {
        for (const IndexEntry_T& e : decoded->Entries) {
            sink = sink + decoded->Text(e).size();
        }
        sink = sink + decoded->Records().size();
    }

    ScopedClockOverride clock{Date_T{10, 1, 2000}};
    test::ResetEngineRecords(fuzz::ScratchDir());
    Options.UseIndex = 1;
    TaskCfg[1].MailerLog = fuzz::WriteScratchFile("M.LOG", LOG);
    TaskCfg[1].MailerType = MAILER_FD;
    const std::string index = TaskIndexFileName(1, true);
    std::filesystem::create_directories(std::filesystem::path(index).parent_path());
    fuzz::WriteScratchFile(std::filesystem::relative(index, fuzz::ScratchDir()).string(), bytes);

    IndexFileReader reader;
    if (reader.Open(index)) {
        IndexEntry_T e;
        std::vector<IndexEntry_T> some;
        for (size_t i = 0; i < reader.Count() && i < 8; ++i) {
            sink = sink + reader.Entry(i, e);
        }
        sink = sink + reader.Entries(0, 4, some);
        std::string text;
        for (const IndexEntry_T& x : some) {
            sink = sink + ReadIndexText(index, x, text);
        }
    }
    if (const std::optional<IndexFile_T> entries = ReadIndexEntries(index)) {
        sink = sink + entries->Entries.size();
    }
    LoadDay(1); // the day found through the index
    FreeAllSessions();
    ClearStatistics();
    fuzz::WriteScratchFile(std::filesystem::relative(index, fuzz::ScratchDir()).string(), bytes);
    ViewDate = Date_T{16, 12, 1999};
    LoadPeriod(1, 3); // the index read whole
    FreeAllSessions();
    ClearStatistics();
    return 0;
}
