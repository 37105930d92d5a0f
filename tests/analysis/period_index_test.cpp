// A statistics period of a long log reads from its index only the records
// around its days. That must change nothing: the sessions of every day and
// the counters are those of a period that reads the index whole, with calls
// across midnight (also one whose connect comes after it, which looks back
// into the day before), a day missing from the log, a day written again after
// later ones, and periods that begin before the log and end at its last day.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/session.h"
#include "config/config_records.h"
#include "config/log_types.h"
#include "tests/analysis/engine_fixture.h"

namespace qv {
namespace {

const char* const WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string TimeText(int Seconds) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", Seconds / 3600 % 24, Seconds / 60 % 60,
                  Seconds % 60);
    return b;
}

// Days of 1999 counted from 1 January (the weekday is only text).
std::string DateLine(int DayOfYear) {
    static const int LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    int day = DayOfYear;
    while (day > LENGTHS[month]) {
        day -= LENGTHS[month++];
    }
    static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char b[64];
    std::snprintf(b, sizeof b, "----------  %s %02d %s 1999, FrontDoor 2.26", WEEKDAYS[day % 7],
                  day, MONTHS[month]);
    return b;
}

// Days 1 to 70 of 1999; Odd: without day 20, and day 41 written again after
// day 45.
std::string LongFrontDoorLog(std::mt19937& Rng, bool Odd) {
    std::vector<int> days;
    for (int d = 1; d <= 70; ++d) {
        if (d != 20 || !Odd) {
            days.push_back(d);
        }
        if (d == 45 && Odd) {
            days.push_back(41);
        }
    }
    std::string out;
    for (int d : days) {
        out += DateLine(d) + "\r\n";
        // A call begun before midnight may go on here: its connect or its
        // file and end come first.
        const unsigned carry = Rng() % 4;
        if (carry == 1) {
            out += "  00:00:20  CONNECT 33600\r\n+ 00:00:25  Night Owl, 2:240/9\r\n"
                   "  00:01:00  Rcvd N.PKT; 900b, 300 CPS\r\n$ 00:02:00  End of session\r\n";
        } else if (carry == 2) {
            out += "  00:00:40  Sent M.PKT; 1200b, 400 CPS\r\n$ 00:01:30  End of session\r\n";
        }
        int t = 600;
        const int calls = 3 + int(Rng() % 4);
        for (int c = 0; c < calls; ++c) {
            t += int(Rng() % 7000);
            const bool in = Rng() % 2 == 0;
            out += "  " + TimeText(t) + (in ? "  RING\r\n" : "  Calling Box, 2:240/5, 040-1\r\n");
            if (Rng() % 5 == 0) {
                out += "  " + TimeText(t + 30) + "  NO CARRIER\r\n";
                continue;
            }
            out += "  " + TimeText(t + 20) + "  CONNECT 33600\r\n";
            out += "+ " + TimeText(t + 25) + "  Box " + std::to_string(d) + ", 2:240/" +
                   std::to_string(Rng() % 999) + "\r\n";
            out += "  " + TimeText(t + 60) + "  Rcvd A.PKT; " +
                   std::to_string(1000 + Rng() % 9000) + "b, 500 CPS\r\n";
            out += "$ " + TimeText(t + 90) + "  End of session\r\n";
        }
        // The next day's first lines may belong to a call of this one.
        const unsigned late = Rng() % 3;
        if (late == 0) {
            out += "  23:59:40  RING\r\n";
        } else if (late == 1) {
            out += "  23:58:00  RING\r\n  23:58:20  CONNECT 33600\r\n"
                   "+ 23:58:25  Late Box, 2:240/8\r\n";
        }
    }
    return out;
}

std::string Sessions() {
    std::ostringstream o;
    for (uint32_t i = 1; i <= SessionCount; ++i) {
        const Session_T& s = *SessionTable[i];
        o << s.StartTime << "|" << s.SystemName << "|" << s.Address << "|" << s.OnlineTime << "|"
          << s.LogOffset << "|" << int(s.Direction) << "|" << s.Connected << "|" << s.BytesReceived
          << "|" << s.BytesSent << "|" << s.Cost << "\n";
    }
    const TaskStat_T& t = TotalStats;
    o << t.CallsIn << " " << t.CallsOut << " " << t.NoConnectIn << " " << t.NoConnectOut << " "
      << t.FilesRecv << " " << t.BytesRecv << " " << t.BytesSent << " " << t.OnlineSecondsIn << " "
      << t.OnlineSecondsOut << "\n";
    return o.str();
}

class PeriodIndex : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Options.UseIndex = 1;
    }
    void TearDown() override {
        PeriodIndexAround = true;
        EngineTest::TearDown();
    }
    std::string Period(const Date_T& Last, uint16_t Days, bool Around) {
        PeriodIndexAround = Around;
        ClearStatistics();
        ViewDate = Last;
        EXPECT_EQ(LoadPeriod(1, Days), LoadResult_T::Loaded);
        return Sessions();
    }
};

TEST_F(PeriodIndex, GivesThePeriodOfTheWholeIndex) {
    std::mt19937 rng(31);
    size_t lines = 0;
    int readAround = 0;
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        UseLog(1, MAILER_FD, "LONG.LOG", LongFrontDoorLog(rng, variant > 0));
        ReindexTask(1);
        ViewDate = Date_T{11, 3, 1999}; // the last day: the index is written whole
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
        struct Case {
            Date_T Last;
            uint16_t Days;
        };
        const Case cases[] = {
            {{11, 3, 1999}, 31}, {{11, 3, 1999}, 7},  {{10, 3, 1999}, 31}, {{25, 1, 1999}, 7},
            {{21, 1, 1999}, 2},  {{15, 2, 1999}, 10}, {{20, 2, 1999}, 31}, {{5, 1, 1999}, 31},
            {{14, 2, 1999}, 1},  {{20, 1, 1999}, 1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.Last.Day) + "." + std::to_string(c.Last.Month) + " " +
                         std::to_string(c.Days));
            const std::string around = Period(c.Last, c.Days, true);
            // The days were positioned without the whole table where the
            // index allows it.
            readAround += variant == 0 && IndexCount() == 0 ? 1 : 0;
            const std::string whole = Period(c.Last, c.Days, false);
            EXPECT_EQ(around, whole);
            lines += size_t(std::count(whole.begin(), whole.end(), '\n'));
        }
    }
    EXPECT_GT(lines, 100u);
    // A day loaded alone through the index's halving, also one whose first
    // connect belongs to a ring of the day before, has the sessions that day
    // has in a period that reads the index whole.
    UseLog(1, MAILER_FD, "LONG.LOG", LongFrontDoorLog(rng, false));
    ReindexTask(1);
    ViewDate = Date_T{11, 3, 1999};
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    auto sorted = [](const std::string& Text) {
        std::vector<std::string> rows;
        std::istringstream in(Text);
        for (std::string row; std::getline(in, row);) {
            rows.push_back(row);
        }
        rows.pop_back(); // the counters
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    for (int day = 1; day <= 28; ++day) {
        SCOPED_TRACE(day);
        const Date_T d{uint16_t(day), 2, 1999};
        ViewDate = d;
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
        EXPECT_EQ(IndexCount(), 0u);
        const std::vector<std::string> alone = sorted(Sessions());
        EXPECT_EQ(alone, sorted(Period(d, 1, false)));
    }
    // All but the period that begins before the log.
    EXPECT_EQ(readAround, 9);
}

} // namespace
} // namespace qv
