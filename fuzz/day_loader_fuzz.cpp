// The whole day loader on any log bytes: the first byte picks the mailer kind
// (FrontDoor, Binkley, Cantaloup, Xenia, McMail, T-Mail, InterMail, MainDoor,
// Argus, FX.UUCICO, UUPC, or MSD with the test data's Zephyr definition) and
// whether the day index is used, the rest is the mailer log. The day on view
// is 15 Dec 1999; it is loaded, loaded again (through the index it wrote when
// used), and a short statistics period is loaded.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>

#include "analysis/day_loader.h"
#include "analysis/log_linking.h"
#include "analysis/sd_file.h"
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

constexpr uint8_t KINDS[] = {MAILER_FD,  MAILER_BINK, MAILER_CL,   MAILER_XM,
                             MAILER_MM,  MAILER_TM,   MAILER_IM,   MAILER_MD,
                             MAILER_ARG, MAILER_UU,   MAILER_UUPC, MAILER_MSD};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ReadMailerSdFile(QV_SOURCE_DIR "/tests/analysis/data/zephyr_mailer.sd");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) {
        return 0;
    }
    const uint8_t kind = KINDS[(Data[0] & 0x7F) % std::size(KINDS)];
    const bool useIndex = (Data[0] & 0x80) != 0;
    const std::string_view log = fuzz::AsText(Data + 1, Size - 1);

    ScopedClockOverride clock{Date_T{10, 1, 2000}};
    std::error_code ec;
    std::filesystem::remove_all(fuzz::ScratchDir() + "INDEX", ec);
    test::ResetEngineRecords(fuzz::ScratchDir());
    Options.UseIndex = useIndex ? 1 : 0;
    TaskCfg[1].MailerLog = fuzz::WriteScratchFile("M.LOG", log);
    TaskCfg[1].MailerType = kind;

    LoadDay(1);
    LoadDay(1);
    FreeAllSessions();
    ClearStatistics();
    ViewDate = Date_T{16, 12, 1999};
    LoadPeriod(1, 3);
    FreeAllSessions();
    ClearStatistics();
    return 0;
}
