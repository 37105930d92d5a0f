// The day index after its log grew and was cut at the front: a FrontDoor log
// of days in order is built from the input (per day: the calls, how often the
// mailer started again and wrote the day's date line anew, padding lines), its
// index is made on the first days, used after the rest were written, and then
// the log is cut at the front (at a line, at a day, or by exactly the stretch
// between the two date lines of the day after the first kept one, which leaves
// that date line at its recorded offset) and perhaps written on. Every day
// loaded through the index must then give what a full scan of the log with
// USE_INDEX off gives, and so must a statistics period: a difference aborts.
//
// Input: byte 0 the number of days, byte 1 how many are indexed before the
// rest is written, byte 2 the kind of cut (bit 7: days written after it),
// byte 3 where it is made, then per day a byte of calls, restarts and the gap
// to the next day, and a byte of padding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/day_loader.h"
#include "analysis/session.h"
#include "config/config_records.h"
#include "config/log_types.h"
#include "foundation/dates.h"
#include "fuzz/fuzz_support.h"
#include "tests/analysis/engine_defaults.h"

namespace {

using namespace qv;

class Bytes {
  public:
    Bytes(const uint8_t* Data, size_t Size) : data_(Data), size_(Size) {}
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

std::string DateLine(const Date_T& D) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char line[64];
    std::snprintf(line, sizeof line, "----------  Mon %02d %s %04d, FrontDoor 2.26\r\n", int(D.Day),
                  months[(D.Month - 1) % 12], int(D.Year));
    return line;
}

std::string Call(int Hour, int Minute, const std::string& Name) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "  %02d:%02d:00  RING\r\n  %02d:%02d:05  CONNECT 33600\r\n"
                  "+ %02d:%02d:09  %s, 2:240/1\r\n  %02d:%02d:20  Rcvd A.PKT; 1000b, 100 CPS\r\n"
                  "$ %02d:%02d:40  End of session\r\n",
                  Hour, Minute, Hour, Minute, Hour, Minute, Name.c_str(), Hour, Minute, Hour,
                  Minute);
    return line;
}

// A line of exactly Length bytes (at least 16) that no grammar takes.
std::string Padding(size_t Length) {
    const std::string head = "  12:00:00  scanning ";
    const size_t fill = Length > head.size() + 2 ? Length - head.size() - 2 : 1;
    return head + std::string(fill, '.') + "\r\n";
}

constexpr size_t MIN_PAD = 24;

// One day of the log: its date, and its parts, each beginning with the date
// line (the first, and one for every restart of the mailer).
struct Day_T {
    Date_T Date;
    std::vector<std::string> Parts;
    std::string Text() const {
        std::string t;
        for (const std::string& p : Parts) {
            t += p;
        }
        return t;
    }
};

std::string Joined(const std::vector<Day_T>& Days, size_t From = 0) {
    std::string log;
    for (size_t i = From; i < Days.size(); ++i) {
        log += Days[i].Text();
    }
    return log;
}

size_t DayStart(const std::vector<Day_T>& Days, size_t I) {
    size_t at = 0;
    for (size_t i = 0; i < I && i < Days.size(); ++i) {
        at += Days[i].Text().size();
    }
    return at;
}

std::string Digest() {
    std::ostringstream o;
    for (uint32_t i = 1; i <= SessionCount; ++i) {
        const Session_T& s = *SessionTable[i];
        o << s.StartTime << '|' << s.SystemName << '|' << s.OnlineTime << '|' << s.LogOffset << '|'
          << int(s.Direction) << '|' << s.FilesReceived << '|' << s.BytesReceived << '\n';
    }
    const TaskStat_T& t = TotalStats;
    o << t.CallsIn << ' ' << t.CallsOut << ' ' << t.FilesRecv << ' ' << t.BytesRecv << ' '
      << t.OnlineSecondsIn << '\n';
    return o.str();
}

std::string LoadedDay(const Date_T& D, bool UseIndex) {
    Options.UseIndex = UseIndex ? 1 : 0;
    ViewDate = D;
    LoadDay(1);
    return Digest();
}

std::string LoadedPeriod(const Date_T& Last, uint16_t Days, bool UseIndex) {
    Options.UseIndex = UseIndex ? 1 : 0;
    ViewDate = Last;
    FreeAllSessions();
    ClearStatistics();
    LoadPeriod(1, Days);
    ViewDate = Last;
    return Digest();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    Bytes in(Data, Size);
    const size_t count = 2 + in.Next() % 12;
    const size_t indexedFirst = 1 + in.Next() % count;
    const uint8_t cutKind = in.Next();
    const uint8_t cutWhere = in.Next();

    std::vector<Day_T> days(count);
    Date_T date{1, 10, 1999};
    for (size_t i = 0; i < count; ++i) {
        const uint8_t shape = in.Next();
        const uint8_t pad = in.Next();
        days[i].Date = date;
        const int restarts = shape % 3;
        const int calls = (shape / 3) % 4;
        int call = 0;
        for (int part = 0; part <= restarts; ++part) {
            std::string text = DateLine(date);
            for (int c = 0; c < calls; ++c, ++call) {
                text += Call(1 + call, c * 7 % 60,
                             "Box " + std::to_string(i) + "-" + std::to_string(call));
            }
            if (pad & (1u << part)) {
                text += Padding(MIN_PAD + pad);
            }
            days[i].Parts.push_back(text);
        }
        const int gap = 1 + (shape / 12) % 2;
        for (int g = 0; g < gap; ++g) {
            IncDate(date);
        }
    }

    // Where the cut is made; for the stretch cut, the head it removes made
    // as long as the stretch between the first two date lines of the day
    // after the first kept one.
    size_t cut = 0;
    const int kind = cutKind % 3;
    if (kind == 2 && count >= 3) {
        const size_t kept = 1 + cutWhere % (count - 2);
        Day_T& probe = days[kept + 1];
        if (probe.Parts.size() < 2) {
            probe.Parts.push_back(DateLine(probe.Date));
        }
        for (int round = 0; round < 4; ++round) {
            const size_t head = DayStart(days, kept);
            const size_t stretch = probe.Parts[0].size();
            if (head == stretch) {
                break;
            }
            if (stretch > head && stretch - head >= MIN_PAD) {
                days[0].Parts.back() += Padding(stretch - head);
            } else if (head > stretch && head - stretch >= MIN_PAD) {
                probe.Parts[0] += Padding(head - stretch);
            } else {
                probe.Parts[0] += Padding(MIN_PAD * 4);
            }
        }
        cut = DayStart(days, kept);
    } else if (kind == 1) {
        cut = DayStart(days, cutWhere % count);
    } else {
        // A line start anywhere.
        const std::string log = Joined(days);
        size_t lines = 0;
        for (size_t i = 0; i < log.size(); ++i) {
            if (log[i] == '\n' && lines++ == cutWhere) {
                cut = i + 1;
                break;
            }
        }
    }
    const std::string log = Joined(days);
    if (cut > log.size()) {
        return 0;
    }

    ScopedClockOverride clock{Date_T{10, 1, 2000}};
    std::error_code ec;
    std::filesystem::remove_all(fuzz::ScratchDir() + "INDEX", ec);
    test::ResetEngineRecords(fuzz::ScratchDir());
    TaskCfg[1].MailerType = MAILER_FD;
    TaskCfg[1].MailerLog =
        fuzz::WriteScratchFile("CUT.LOG", log.substr(0, DayStart(days, indexedFirst)));

    // The index made and used on the first days, then read on after the
    // mailer wrote the rest.
    for (size_t i = 0; i < indexedFirst; ++i) {
        LoadedDay(days[i].Date, true);
    }
    LoadedDay(days[indexedFirst - 1].Date, true);
    fuzz::WriteScratchFile("CUT.LOG", log);
    LoadedDay(days.back().Date, true);
    LoadedDay(days[count / 2].Date, true);
    LoadedDay(days.back().Date, true);

    // The cut, and perhaps a day written after it.
    std::string now = log.substr(cut);
    Date_T after = days.back().Date;
    IncDate(after);
    if (cutKind & 0x80) {
        now += DateLine(after) + Call(9, 9, "Written after the cut");
    }
    fuzz::WriteScratchFile("CUT.LOG", now);

    std::vector<Date_T> views;
    for (const Day_T& d : days) {
        views.push_back(d.Date);
    }
    views.push_back(after);
    for (const Date_T& v : views) {
        const std::string indexed = LoadedDay(v, true);
        const std::string again = LoadedDay(v, true);
        const std::string scanned = LoadedDay(v, false);
        if (indexed != scanned || again != scanned) {
            std::abort(); // the index no longer describes the log
        }
    }
    const uint16_t span = uint16_t(
        DateToDayNumber(after.Day, after.Month, after.Year) -
        DateToDayNumber(days.front().Date.Day, days.front().Date.Month, days.front().Date.Year) +
        1);
    if (LoadedPeriod(after, span, true) != LoadedPeriod(after, span, false)) {
        std::abort(); // a period through the index differs from the scan
    }
    FreeAllSessions();
    ClearStatistics();
    return 0;
}
