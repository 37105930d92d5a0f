// The whole day loader on any log bytes: the first byte picks the mailer kind
// (FrontDoor, Binkley, Cantaloup, Xenia, McMail, T-Mail, InterMail, MainDoor,
// Argus, FX.UUCICO, UUPC, MSD with the test data's Zephyr definition, or MSD
// with the shipped binkd definition, which follows sessions at once) and
// whether the day index is used, the rest is the mailer log. The day on view
// is 15 Dec 1999; it is loaded, loaded again (through the index it wrote when
// used), and a short statistics period is loaded. The line classes of the
// dash-dated kinds and a period's reading of the index around its days must
// give what the full dispatch and the whole index give, and the period loaded
// again on the index it left gives the same and leaves the index as it was: a
// difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "analysis/day_loader.h"
#include "analysis/log_linking.h"
#include "analysis/sd_file.h"
#include "analysis/session.h"
#include "analysis/task_log.h"
#include "analysis/transfer_line.h"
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

// The last kind is MSD again, read with the shipped binkd definition, whose
// sessions are followed by their ids.
constexpr uint8_t KINDS[] = {MAILER_FD,   MAILER_BINK, MAILER_CL, MAILER_XM,  MAILER_MM,
                             MAILER_TM,   MAILER_IM,   MAILER_MD, MAILER_ARG, MAILER_UU,
                             MAILER_UUPC, MAILER_MSD,  MAILER_MSD};
MailerSd_T ZephyrSd;
MailerSd_T BinkdSd;

// Every field of every session and the counters of the load.
std::string Digest() {
    std::ostringstream o;
    for (uint32_t i = 1; i <= SessionCount; ++i) {
        const Session_T& s = *SessionTable[i];
        o << s.StartTime << '|' << s.SystemName << '|' << s.Address << '|' << s.Location << '|'
          << s.SysopName << '|' << s.RemoteMailer << '|' << s.OnlineTime << '|' << s.ErrorFlag
          << '|' << s.LogOffset << '|' << int(s.HighlightClass) << '|' << int(s.Direction) << '|'
          << s.Cost << '|' << s.OnlineUser << '|' << s.FaxCall << '|' << s.FilesReceived << '|'
          << s.FilesSent << '|' << s.BytesReceived << '|' << s.BytesSent << '|'
          << s.SecondsReceiving << '|' << s.SecondsSending << '|' << s.FaxFile << '|' << s.Connected
          << '|' << s.PasswordProtected << '\n';
    }
    const TaskStat_T& t = TotalStats;
    o << t.CallsIn << ' ' << t.CallsOut << ' ' << t.NoConnectIn << ' ' << t.NoConnectOut << ' '
      << t.ErrorsIn << ' ' << t.ErrorsOut << ' ' << t.OnlineUsers << ' ' << t.FilesRecv << ' '
      << t.FilesSent << ' ' << t.BytesRecv << ' ' << t.BytesSent << ' ' << t.OnlineSecondsIn << ' '
      << t.OnlineSecondsOut << ' ' << t.CostIn << ' ' << t.CostOut << '\n';
    return o.str();
}

// The index file as it stands; empty when there is none.
std::string FileBytes(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ReadMailerSdFile(QV_SOURCE_DIR "/examples/BINKD.SD");
    BinkdSd = MailerSd;
    MailerSd = MailerSd_T{};
    ReadMailerSdFile(QV_SOURCE_DIR "/tests/analysis/data/zephyr_mailer.sd");
    ZephyrSd = MailerSd;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) {
        return 0;
    }
    const size_t kindIndex = (Data[0] & 0x7F) % std::size(KINDS);
    const uint8_t kind = KINDS[kindIndex];
    MailerSd = kindIndex + 1 == std::size(KINDS) ? BinkdSd : ZephyrSd;
    ResetFileSignFlags();
    const bool useIndex = (Data[0] & 0x80) != 0;
    const std::string_view log = fuzz::AsText(Data + 1, Size - 1);

    ScopedClockOverride clock{Date_T{10, 1, 2000}};
    // Each comparison starts from the same state: no index, the day loaded
    // twice (the index written, then used). A period's result may hang on
    // the index a period before it left, so the two ways are not run one
    // after the other on the same index.
    const std::string path = fuzz::WriteScratchFile("M.LOG", log);
    auto dayLoadedTwice = [&]() {
        std::error_code ec;
        std::filesystem::remove_all(fuzz::ScratchDir() + "INDEX", ec);
        test::ResetEngineRecords(fuzz::ScratchDir());
        Options.UseIndex = useIndex ? 1 : 0;
        TaskCfg[1].MailerLog = path;
        TaskCfg[1].MailerType = kind;
        LoadDay(1);
        LoadDay(1);
    };
    dayLoadedTwice();
    const std::string classified = Digest();
    ClassifiedLineDispatch = false;
    dayLoadedTwice();
    ClassifiedLineDispatch = true;
    if (Digest() != classified) {
        std::abort(); // the line classes changed what a day holds
    }
    auto loadPeriod = [](bool Around) {
        FreeAllSessions();
        ClearStatistics();
        PeriodIndexAround = Around;
        ViewDate = Date_T{16, 12, 1999};
        LoadPeriod(1, 3);
        PeriodIndexAround = true;
        return Digest();
    };
    std::string period[2];
    for (int whole = 0; whole < 2; ++whole) {
        dayLoadedTwice();
        period[whole] = loadPeriod(whole == 0);
    }
    if (period[0] != period[1]) {
        std::abort(); // reading the index around the period changed it
    }
    // The same period again on the index the last one left, both ways: the
    // log is unchanged, so the result is too, and the index is not moved.
    const std::string indexPath = TaskIndexFileName(1, true);
    const std::string index = FileBytes(indexPath);
    for (int around = 1; around >= 0; --around) {
        if (loadPeriod(around == 1) != period[1] || FileBytes(indexPath) != index) {
            std::abort(); // a period's result or index followed the one before it
        }
    }
    FreeAllSessions();
    ClearStatistics();
    return 0;
}
