// The line grammar of every mailer, BBS and fax kind on any bytes: each of
// the first 64 lines (cut as the log reader cuts it) goes through every test a
// scan makes, for every kind, the unknown kind codes included. MSD and BSD read the test
// data's Zephyr definition.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/call_events.h"
#include "analysis/cost_lines.h"
#include "analysis/log_line.h"
#include "analysis/log_reader.h"
#include "analysis/log_state.h"
#include "analysis/sd_file.h"
#include "config/log_types.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace qv;

// A fixed day in place of the clock, so that what the date parsers make of an input does not
// change with the day of the run.
const Date_T TODAY{17, 12, 2026};

// The returned sum has no meaning of its own; it gives each result a use. The kind is set before
// MsgColumn is read, and the same order holds in BbsLine.
size_t MailerLine(std::string_view Line, uint8_t Type) {
    size_t n = 0;
    SetMailerLogType(Type);
    uint8_t column = MsgColumn;
    Date_T date;
    if (ParseMailerDate(Line, Type, date, column, TODAY)) {
        n += date.Day + date.Month + date.Year;
        std::string version;
        n += ParseMailerVersion(Line, Type, version, 66, column);
        SameDateKey_T key;
        // The key is made from the line it is then compared with, so both halves of the
        // repeated-date test run on the same bytes.
        if (MakeSameDateKey(Line, Type, column, key)) {
            n += RepeatsDate(Line, key);
        }
    }
    // Starts again from MsgColumn, whatever the date and version parsers did with column.
    column = MsgColumn;
    n += IsMailerDateLine(Line, Type, column) + IsMailerLogLine(Line, Type, column);
    double cost = -1;
    n += ParseChargeLine(Line, Type, column, cost, DIRECTION_IN, 0.12);
    n += ParseFeeLine(Line, Type, column, cost);
    column = MsgColumn;
    // The tests below run only on lines that pass this check, and with the column it leaves.
    if (!IsMailerValidLine(Line, Type, column)) {
        return n;
    }
    n += GetLineTime(Line, Type, column).Length;
    bool mailing = false, callerInfo = false;
    n += IsRingLine(Line, Type, column, callerInfo) + IsDialLine(Line, Type, column, mailing);
    std::string text;
    n += ParseFailureReason(Line, Type, column, DIRECTION_OUT, text, 45);
    n += ParseFailureReason(Line, Type, column, DIRECTION_IN, text, 45);
    n += ExtractSysopName(Line, Type, column, text, 35);
    // The default state, then each of the first two flags set without the other.
    for (const CallState_T call :
         {CallState_T{}, CallState_T{false, true}, CallState_T{true, false}})
        n += IsBbsHandoverLine(Line, Type, column, call, text, 35);
    // Both end tests work on a copy, so the second starts from the same column as the first.
    uint8_t c = column;
    n += IsSessionEndLine(Line, Type, true, c, mailing);
    c = column;
    n += IsOnlineSessionEnd(Line, Type, false, c, mailing);
    return n;
}

size_t BbsLine(std::string_view Line, uint8_t Type) {
    size_t n = 0;
    SetBbsLogType(Type);
    uint8_t column = BbsColumn;
    Date_T date;
    n += ParseBbsDate(Line, Type, date, column, TODAY);
    column = BbsColumn;
    n += IsBbsDateLine(Line, Type, column);
    column = BbsColumn;
    // Only the time depends on a valid line; the logoff test below runs on every line.
    if (IsBbsValidLine(Line, Type, column)) {
        n += GetBbsLineTime(Line, Type, LineTime_T{}, column).Length;
    }
    bool separator = false, ended = false;
    n += IsBbsLogoffLine(Type, Line, column, separator, ended);
    return n;
}

size_t FaxLine(std::string_view Line, FaxLog_T Kind) {
    Date_T date;
    return IsFaxValidLine(Line, Kind) + IsFaxDateLine(Line, Kind) + ParseFaxDate(Line, Kind, date) +
           GetFaxLineTime(Line, Kind).Length + IsFaxReceivedLine(Kind, Line, 24);
}

} // namespace

// Runs once before the first input, so the definitions read here serve the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ReadMailerSdFile(QV_SOURCE_DIR "/tests/analysis/data/zephyr_mailer.sd");
    ReadBbsSdFile(QV_SOURCE_DIR "/tests/analysis/data/zephyr_mailer.sd");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // Being volatile, it keeps the optimizer from dropping results nobody reads.
    volatile size_t sink = 0;
    // Each line goes through every kind: more lines than this only slow the
    // search down.
    std::vector<std::string_view> lines = fuzz::SplitLines(fuzz::AsText(Data, Size));
    // The minimum keeps resize from padding a short input with empty lines: 3 lines stay 3, 70
    // become 64.
    lines.resize(std::min<size_t>(lines.size(), 64));
    for (std::string_view line : lines) {
        line = line.substr(0, MAX_LOG_LINE);
        // The count itself is tried too. It must stay below 255, or the uint8_t would wrap to 0
        // and the loop never end.
        for (uint8_t type = 0; type <= MAILER_TYPE_COUNT; ++type) {
            sink = sink + MailerLine(line, type);
        }
        for (uint8_t type = 0; type <= BBS_TYPE_COUNT; ++type) {
            sink = sink + BbsLine(line, type);
        }
        for (FaxLog_T kind : {FaxLog_T::internal, FaxLog_T::bgfax, FaxLog_T::tm, FaxLog_T::zfax})
            sink = sink + FaxLine(line, kind);
        Date_T date;
        for (uint8_t code : {uint8_t(0), uint8_t(3), uint8_t(11), uint8_t(49), uint8_t(50),
                             uint8_t(51), uint8_t(58), uint8_t(99), uint8_t(101), uint8_t(200)})
            sink = sink + ParseLineDate(line, code, date, TODAY);
    }
    return 0;
}
