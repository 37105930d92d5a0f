#include "bench/sessions/log_generator.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace qv::bench {

namespace {

constexpr std::array<const char*, 12> MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> WEEKDAYS = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<const char*, 8> SYSTEMS = {
    "Fido Central", "Point Blank BBS", "The Swamp", "Nordlicht Mailbox",
    "Bit Bucket",   "Echo Chamber",    "Night Owl", "Zone Gate"};
constexpr std::array<const char*, 6> CITIES = {"Berlin", "Hamburg", "Muenchen",
                                               "Koeln",  "Wien",    "Zuerich"};
constexpr std::array<const char*, 5> MAILERS = {"FrontDoor 2.33.mL", "BinkleyTerm 2.60",
                                                "Argus 3.210", "T-Mail 2599", "InterMail 2.29k"};
constexpr std::array<const char*, 4> SYSOPS = {"Hans Meier", "Erika Mustermann", "John Smith",
                                               "Olga Petrova"};

class Rng {
  public:
    explicit Rng(uint32_t Seed) : state_(Seed * 2654435761u + 12345u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int Below(int N) { return int(Next() % uint32_t(N)); }

  private:
    uint32_t state_;
};

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int m, int y) {
    static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : d[m - 1];
}

void NextDay(Date_T& D) {
    if (++D.Day > DaysIn(D.Month, D.Year)) {
        D.Day = 1;
        if (++D.Month > 12) {
            D.Month = 1;
            ++D.Year;
        }
    }
}

int Weekday(const Date_T& D) { // 0 = Monday
    int y = D.Year, m = D.Month;
    if (m < 3) {
        m += 12;
        --y;
    }
    int k = y % 100, j = y / 100;
    int h = (D.Day + 13 * (m + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7; // 0 = Saturday
    return (h + 5) % 7;
}

class Writer {
  public:
    Writer(std::FILE* F, GenKind Kind) : f_(F), kind_(Kind) {}

    void SetDay(const Date_T& D) { day_ = D; }

    // One line of the log at Seconds after midnight with the marker in column 1.
    void Line(char Marker, int Seconds, const std::string& Text) {
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", Seconds / 3600 % 24, Seconds / 60 % 60,
                      Seconds % 60);
        std::string l;
        if (kind_ == GenKind::FrontDoor) {
            l = std::string(1, Marker) + " " + time + "  " + Text;
        } else if (kind_ == GenKind::Binkd) {
            char head[48];
            std::snprintf(head, sizeof head, "%c %02d %s %s [%d] ", Marker, int(day_.Day),
                          MONTHS[day_.Month - 1], time, pid_);
            l = head + Text;
        } else {
            char head[32];
            std::snprintf(head, sizeof head, "%c %02d %s %s BINK ", Marker, int(day_.Day),
                          MONTHS[day_.Month - 1], time);
            l = head + Text;
        }
        Put(l);
    }
    void DateLine() {
        if (kind_ == GenKind::FrontDoor) {
            char l[96];
            std::snprintf(l, sizeof l, "----------  %s %02d %s %04d, FrontDoor 2.26.SW",
                          WEEKDAYS[size_t(Weekday(day_))], int(day_.Day), MONTHS[day_.Month - 1],
                          int(day_.Year));
            Put(l);
        } else if (kind_ == GenKind::Binkd) {
            // binkd writes no date lines: it names itself when it starts.
            if (!begun_) {
                begun_ = true;
                pid_ = 799;
                Line(' ', 1, "BEGIN, binkd/1.1a-115/Linux -s /etc/binkd/binkd.conf");
            }
        } else {
            Put("");
            Line('+', 0, "begin, BinkleyTerm Version 2.60");
        }
    }
    void Put(const std::string& L) {
        // binkd runs on Unix: its lines end in LF alone.
        const size_t end = kind_ == GenKind::Binkd ? 1 : 2;
        std::fwrite(L.data(), 1, L.size(), f_);
        std::fwrite(end == 1 ? "\n" : "\r\n", 1, end, f_);
        bytes_ += L.size() + end;
        ++lines_;
    }
    // The process id that binkd's lines name in brackets.
    void SetPid(int Pid) { pid_ = Pid; }
    uint64_t Bytes() const { return bytes_; }
    uint64_t Lines() const { return lines_; }
    GenKind Kind() const { return kind_; }
    const Date_T& Day() const { return day_; }

  private:
    std::FILE* f_;
    GenKind kind_;
    Date_T day_;
    uint64_t bytes_ = 0;
    uint64_t lines_ = 0;
    int pid_ = 0;
    bool begun_ = false;
};

std::string Address(Rng& R) {
    return "2:" + std::to_string(240 + R.Below(30)) + "/" + std::to_string(1 + R.Below(9999));
}

// Writes one call starting at T; returns the time after it. A call may run past
// midnight: then the next day's date line is written inside it.
int WriteCall(Writer& W, Rng& R, int T, bool& DayChanged, Date_T& Next) {
    const bool fd = W.Kind() == GenKind::FrontDoor;
    auto at = [&](int Seconds) {
        if (Seconds >= 86400 && !DayChanged) {
            DayChanged = true;
            W.SetDay(Next);
            W.DateLine();
        }
        return Seconds % 86400;
    };
    int kind = R.Below(100);
    std::string sys = SYSTEMS[size_t(R.Below(int(SYSTEMS.size())))];
    std::string city = CITIES[size_t(R.Below(int(CITIES.size())))];
    std::string addr = Address(R);
    if (kind < 10) { // a failed outgoing call
        W.Line(' ', at(T),
               "Calling " + sys + ", " + addr + ", 030-" +
                   std::to_string(100000 + R.Below(800000)));
        W.Line(' ', at(T + 25), R.Below(2) ? "NO CARRIER" : "BUSY");
        return T + 30;
    }
    if (kind < 16) { // a human caller handed to the BBS
        W.Line(' ', at(T), "RING");
        W.Line(' ', at(T + 6), "CONNECT 14400/ARQ/V32");
        W.Line(fd ? ' ' : '+', at(T + 20),
               fd ? "Exiting with errorlevel 50" : "Spawning BBS, errorlevel 50");
        int end = T + 300 + R.Below(1800);
        if (!fd) {
            W.Line('+', at(end), "begin, BinkleyTerm Version 2.60");
        }
        return end + 5;
    }
    if (kind < 18) { // a fax call
        W.Line(' ', at(T), "RING");
        W.Line(' ', at(T + 6), "CONNECT 9600 FAX");
        W.Line(' ', at(T + 8), fd ? "Exiting with errorlevel 60" : "Spawning BGFAX, errorlevel 60");
        return T + 120;
    }
    const bool out = kind < 50;
    if (out) {
        W.Line(' ', at(T),
               "Calling " + sys + ", " + addr + ", 030-" +
                   std::to_string(100000 + R.Below(800000)));
    } else {
        W.Line(' ', at(T), "RING");
    }
    int t = T + 10 + R.Below(20);
    W.Line(' ', at(t), "CONNECT 33600/ARQ/V34/LAPM/V42BIS");
    t += 4;
    if (fd) {
        W.Line('+', at(t), sys + ", " + addr);
        W.Line(' ', at(t), " Site: " + city);
        W.Line(' ', at(t), "Using: " + std::string(MAILERS[size_t(R.Below(int(MAILERS.size())))]));
        W.Line(' ', at(t), "Sysop: " + std::string(SYSOPS[size_t(R.Below(int(SYSOPS.size())))]));
        if (R.Below(2)) {
            W.Line(' ', at(t), "Password protected mail session");
        }
    } else {
        W.Line('*', at(t), "System: " + sys + " (" + addr + ")");
        W.Line(':', at(t),
               "Sysop: " + std::string(SYSOPS[size_t(R.Below(int(SYSOPS.size())))]) + " from " +
                   city);
        W.Line(':', at(t),
               "Remote Uses " + std::string(MAILERS[size_t(R.Below(int(MAILERS.size())))]));
    }
    int files = R.Below(5);
    for (int i = 0; i < files; ++i) {
        int size = 1000 + R.Below(400000);
        int cps = 1500 + R.Below(2000);
        t += size / cps + 1;
        char name[32];
        std::snprintf(name, sizeof name, "%08X.%s", R.Next(), R.Below(2) ? "PKT" : "SU0");
        bool recv = R.Below(2) != 0;
        if (fd) {
            W.Line(' ', at(t),
                   std::string(recv ? "Rcvd " : "Sent ") + name + "; " + std::to_string(size) +
                       "b, " + std::to_string(cps) + " CPS");
        } else {
            W.Line(' ', at(t),
                   "CPS: " + std::to_string(cps) + " (" + std::to_string(size) + " bytes)  98%");
            W.Line('+', at(t),
                   std::string(recv ? "Received-Z /fido/in/" : "Sent-Z /fido/out/") + name);
        }
    }
    if (R.Below(20) == 0) {
        W.Line('?', at(t + 1), "Session aborted by remote");
    }
    t += 2;
    if (fd) {
        W.Line(' ', at(t), "Mail transfer completed");
        W.Line('$', at(t + 1), "End of session, cost 0.12");
    } else {
        W.Line('+', at(t + 1), "Seconds: " + std::to_string(t - T) + "  Fee: 0");
    }
    return t + 5;
}

// One call of binkd at T in a process of its own (Pid): a session in or out
// with the remote's identity and files, or a call that finds no answer.
int WriteBinkdCall(Writer& W, Rng& R, int T, int Pid, bool& DayChanged, Date_T& Next) {
    auto at = [&](int Seconds) {
        if (Seconds >= 86400 && !DayChanged) {
            DayChanged = true;
            W.SetDay(Next);
            W.DateLine();
        }
        return Seconds % 86400;
    };
    const int kind = R.Below(100);
    const std::string sys = SYSTEMS[size_t(R.Below(int(SYSTEMS.size())))];
    const std::string city = CITIES[size_t(R.Below(int(CITIES.size())))];
    const std::string addr = Address(R) + "@fidonet";
    const std::string ip = "192.0.2." + std::to_string(1 + R.Below(250));
    const bool out = kind < 45;
    W.SetPid(Pid);
    if (out) {
        W.Line('+', at(T), "call to " + addr);
        W.Line(' ', at(T), "trying " + ip + " [" + ip + "]:24554...");
        if (kind < 12) {
            W.Line('?', at(T + 3),
                   "connection to " + addr +
                       " failed: " + (R.Below(2) ? "Connection refused" : "Connection timed out"));
            return T + 5;
        }
        W.Line('+', at(T + 1), "outgoing session with " + ip + ":24554");
    } else {
        W.SetPid(800); // the server process hands the call to a process of its own
        W.Line('-', at(T),
               "incoming from " + ip + " (" + std::to_string(40000 + R.Below(20000)) + ")");
        W.SetPid(Pid);
        W.Line('+', at(T), "incoming session with " + ip);
    }
    int t = T + 1;
    W.Line('-', at(t), "SYS " + sys);
    W.Line('-', at(t), "ZYZ " + std::string(SYSOPS[size_t(R.Below(int(SYSOPS.size())))]));
    W.Line('-', at(t), "LOC " + city + ", Germany");
    W.Line('-', at(t), "VER binkd/1.1a-115/Linux binkp/1.1");
    W.Line('+', at(t), "addr: " + addr);
    if (!out && R.Below(25) == 0) {
        W.Line('?', at(t), "`CRAM-MD5-f736d3cf': incorrect password");
        W.Line('+', at(t + 1), "done (from " + addr + ", failed, S/R: 0/0 (0/0 bytes))");
        return t + 2;
    }
    int sent = 0, rcvd = 0;
    long sentBytes = 0, rcvdBytes = 0;
    const int files = R.Below(5);
    for (int i = 0; i < files; ++i) {
        const int size = 1000 + R.Below(400000);
        const int cps = 15000 + R.Below(200000);
        t += size / cps + 1;
        char name[32];
        std::snprintf(name, sizeof name, "%08x.%s", R.Next(), R.Below(2) ? "pkt" : "su0");
        const std::string rate =
            " (" + std::to_string(size) + ", " + std::to_string(cps) + ".00 CPS, " + addr + ")";
        if (R.Below(2) != 0) {
            W.Line('+', at(t), "rcvd: " + std::string(name) + rate);
            ++rcvd;
            rcvdBytes += size;
        } else {
            W.Line('+', at(t), "sent: /var/spool/ftn/outb/" + std::string(name) + rate);
            ++sent;
            sentBytes += size;
        }
    }
    t += 1;
    const bool broken = R.Below(20) == 0;
    if (broken) {
        W.Line('?', at(t), "recv: connection closed by foreign host");
    }
    W.Line('+', at(t),
           "done (" + std::string(out ? "to " : "from ") + addr + ", " +
               (broken ? "failed" : "OK") + ", S/R: " + std::to_string(sent) + "/" +
               std::to_string(rcvd) + " (" + std::to_string(sentBytes) + "/" +
               std::to_string(rcvdBytes) + " bytes))");
    return t + 1;
}

} // namespace

GenResult GenerateLog(const std::string& Path, const GenOptions& Options) {
    GenResult result;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(Path.c_str(), "wb"), &std::fclose);
    if (!f) {
        return result;
    }
    static char buffer[1 << 20];
    std::setvbuf(f.get(), buffer, _IOFBF, sizeof buffer);
    Writer w(f.get(), Options.Kind);
    Rng r(Options.Seed);
    Date_T day = Options.FirstDay;
    int carry = 0; // seconds after midnight where the first call of the day may start
    int pid = 0;   // binkd's session processes, numbered from 1000 round to 31000
    while (w.Bytes() < Options.TargetBytes) {
        Date_T next = day;
        NextDay(next);
        bool changed = false;
        w.SetDay(day);
        if (carry == 0) {
            w.DateLine();
        }
        const int spacing = 86000 / std::max(1, Options.CallsPerDay);
        int t = std::max(carry, 60 + r.Below(300));
        carry = 0;
        for (int i = 0; i < Options.CallsPerDay && !changed; ++i) {
            const int end = Options.Kind == GenKind::Binkd
                                ? WriteBinkdCall(w, r, t, 1000 + pid++ % 30000, changed, next)
                                : WriteCall(w, r, t, changed, next);
            t = Options.CallsOverlap && !changed ? t + spacing : end + r.Below(spacing);
            if (!changed && i == Options.CallsPerDay - 1 && r.Below(3) == 0) {
                // A last call just before midnight that ends on the next day.
                t = Options.Kind == GenKind::Binkd
                        ? WriteBinkdCall(w, r, 86400 - 40, 1000 + pid++ % 30000, changed, next)
                        : WriteCall(w, r, 86400 - 40, changed, next);
            }
        }
        if (changed) {
            carry = t % 86400 + 5; // the next day's date line is written already
        }
        ++result.Days;
        result.LastDay = day;
        day = next;
    }
    result.Bytes = w.Bytes();
    result.Lines = w.Lines();
    return result;
}

} // namespace qv::bench
