// The cut point of a cut by days comes from the scan that passes over lines
// that cannot change it (dash-dated logs: every line without the dashes;
// logs that date every line: the lines repeating a date). It must be the
// first line that a reading of every line would keep.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "analysis/log_line.h"
#include "analysis/log_reader.h"
#include "config/log_types.h"
#include "foundation/dates.h"
#include "output/log_cut_offsets.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

const Date_T Today{17, 12, 2026};
const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Every line read and dated, as the cut did before it passed lines over.
int64_t EveryLineOffset(const std::string& Name, uint8_t Type, int32_t CutDays) {
    LogReader Reader;
    if (!Reader.Open(Name)) return -1;
    const int32_t FirstKept = DateToDayNumber(Today.Day, Today.Month, Today.Year) - CutDays;
    bool Dated = false, Stays = false;
    std::string_view Line;
    Date_T Date;
    while (Reader.ReadLine(Line)) {
        if (ParseLineDate(Line, Type, Date, Today)) {
            Dated = true;
            Stays = IsCalendarDate(Date.Day, Date.Month, Date.Year) &&
                    LogDayNumber(Date, Today) >= FirstKept;
        }
        if (Dated && Stays) return Reader.LineOffset();
    }
    return std::max(Reader.Position(), Reader.FileSize());
}

// Days back from Today, with a stray line or two, a repeated date line (a
// mailer restart) and lines that almost look like date lines.
std::string FrontDoorLog(int Days) {
    std::string Log = "a line before any date\r\n";
    Date_T Day = Today;
    for (int I = 0; I < Days; ++I)
        DecDate(Day);
    for (int I = 0; I <= Days; ++I, IncDate(Day)) {
        char Head[80];
        std::snprintf(Head, sizeof Head, "----------  Thu %02u %s %02u, FrontDoor 2.12.SW\r\n",
                      Day.Day, Months[Day.Month - 1], Day.Year % 100);
        Log += Head;
        for (int N = 0; N < 40; ++N)
            Log += "  08:12:40  RING\r\n+ 08:12:51  Bit Bucket BBS, 2:240/7000\r\n"
                   " ---------- not a date line\r\n";
        if (I % 3 == 0) Log += Head; // the mailer started again that day
    }
    return Log;
}

std::string BinkleyLog(int Days) {
    std::string Log;
    Date_T Day = Today;
    for (int I = 0; I < Days; ++I)
        DecDate(Day);
    for (int I = 0; I <= Days; ++I, IncDate(Day)) {
        char D[16];
        std::snprintf(D, sizeof D, "%02u %s", Day.Day, Months[Day.Month - 1]);
        Log += "+ " + std::string(D) + " 00:00:02 BINK begin, BinkleyTerm 2.60\r\n";
        for (int N = 0; N < 40; ++N)
            Log += ": " + std::string(D) + " 06:41:00 BINK End of connection attempt\r\n" + "+ " +
                   D + " 06:40:00 BINK Dialing 2:240/5678\r\n";
        Log += "a line without a date\r\n";
    }
    return Log;
}

TEST(DayCutScan, TheCutPointIsTheFirstLineAReadingOfEveryLineKeeps) {
    test::TempDir Dir;
    struct Case {
        uint8_t Type;
        std::string Log;
    } Cases[] = {{MAILER_FD, FrontDoorLog(40)}, {MAILER_BINK, BinkleyLog(40)}};
    for (const Case& C : Cases) {
        SetMailerLogType(C.Type);
        const std::string Name = Dir.write("MAILER.LOG", C.Log);
        for (const int32_t Days : {0, 1, 6, 7, 20, 39, 40, 60}) {
            const CutOffset_T Cut = DayCutOffset(Name, C.Type, Days, Today);
            ASSERT_EQ(Cut.Status, ScanStatus_T::Ok);
            EXPECT_EQ(Cut.Offset, EveryLineOffset(Name, C.Type, Days))
                << "type " << int(C.Type) << ", " << Days << " days";
        }
    }
}

} // namespace
} // namespace qv
