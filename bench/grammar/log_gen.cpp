// Writes a mailer log of about the asked size for one mailer kind: days of
// calls in and out with connects, remote identity, file transfers, failures,
// hand-overs to the BBS and end lines, in the line layout of that kind.
//
//   grammar_loggen <kind> <megabytes> <file>
//   kinds: MSD (the made-up Zephyr mailer of the test data), MD FD BINK TM MM
//          IM XM CL UU ARG UUPC
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "config/log_types.h"

namespace {

using qv::MailerType;

constexpr const char* MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* WEEKDAYS[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

struct Rng {
    uint64_t State = 0x9E3779B97F4A7C15ull;
    uint32_t Next() {
        State ^= State << 13;
        State ^= State >> 7;
        State ^= State << 17;
        return static_cast<uint32_t>(State);
    }
    uint32_t Below(uint32_t N) { return Next() % N; }
};

struct Clock {
    int Day = 1, Month = 1, Year = 1997, Seconds = 0, Weekday = 0;
    int H() const { return Seconds / 3600; }
    int M() const { return Seconds / 60 % 60; }
    int S() const { return Seconds % 60; }
};

std::string Fmt(const char* F, auto... Args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, F, Args...);
    return buf;
}

struct Kind {
    uint8_t Type;
    const char* Name;
};

constexpr Kind KINDS[] = {
    {qv::MAILER_MSD, "MSD"},   {qv::MAILER_MD, "MD"},   {qv::MAILER_FD, "FD"},
    {qv::MAILER_BINK, "BINK"}, {qv::MAILER_TM, "TM"},   {qv::MAILER_MM, "MM"},
    {qv::MAILER_IM, "IM"},     {qv::MAILER_XM, "XM"},   {qv::MAILER_CL, "CL"},
    {qv::MAILER_UU, "UU"},     {qv::MAILER_ARG, "ARG"}, {qv::MAILER_UUPC, "UUPC"},
};

class Writer {
  public:
    Writer(uint8_t Type, std::ofstream& Out) : type_(Type), out_(Out) {}

    void Line(std::string_view Message, char Marker = '+') {
        std::string l = Prefix(Marker);
        l += Message;
        l += "\r\n";
        out_ << l;
        bytes_ += l.size();
    }
    void Raw(const std::string& L) {
        out_ << L << "\r\n";
        bytes_ += L.size() + 2;
    }
    uint64_t Bytes() const { return bytes_; }
    Clock& Time() { return clock_; }

    // The line that opens a day (the date line of kinds that have one).
    void DayStart() {
        const Clock& c = clock_;
        switch (type_) {
        case qv::MAILER_MD:
        case qv::MAILER_FD:
        case qv::MAILER_IM:
            Raw(Fmt("----------  %s %02d %s %02d, %s", WEEKDAYS[c.Weekday], c.Day,
                    MONTHS[c.Month - 1], c.Year % 100,
                    type_ == qv::MAILER_FD ? "FrontDoor 2.32.mL" : "MainDoor 1.07"));
            break;
        case qv::MAILER_MM:
            Line(Fmt("McMail 1.00 coming up., %02d %s %d", c.Day, MONTHS[c.Month - 1], c.Year));
            break;
        case qv::MAILER_UU:
            Line(Fmt("FX UUCICO/2 1.0 abc - %s %s %02d %02d:%02d:%02d %d", WEEKDAYS[c.Weekday],
                     MONTHS[c.Month - 1], c.Day, c.H(), c.M(), c.S(), c.Year));
            break;
        case qv::MAILER_MSD:
            Raw(Fmt("=== Zephyr 1.2, Date: %02d-%s-%d ===", c.Day, MONTHS[c.Month - 1], c.Year));
            break;
        case qv::MAILER_BINK:
        case qv::MAILER_CL:
            Line("begin, BinkleyTerm 2.60");
            break;
        case qv::MAILER_XM:
            Line("Xenia Mailer 1.98; OS/2");
            break;
        case qv::MAILER_TM:
            Line("T-Mail 2608, started");
            break;
        case qv::MAILER_UUPC:
            Line("uucico: UUPC/extended 1.12 (OS/2)");
            break;
        default:
            break;
        }
    }

    void Ring() {
        static constexpr const char* RING[] = {"Ring 0123456",
                                               "RING 0123456",
                                               "RING 0123456",
                                               "RING 0123",
                                               "RING detected [0123456]",
                                               "Serial: RING",
                                               "RING 0123456",
                                               "RING 0123",
                                               "RING 0123",
                                               "Incoming device ttyS0",
                                               "Answering call",
                                               "loginbypass: uunet"};
        Line(RING[type_]);
    }
    void Dial() {
        static constexpr const char* DIAL[] = {"Dial 2:240/5853",
                                               "Calling Some BBS, 2:240/5853",
                                               "Calling Some BBS, 2:240/5853",
                                               "Dialing 2:240/5853",
                                               "Calling 2:240/5853, Try 1",
                                               "Calling 2:240/5853",
                                               "Calling 2:240/5853",
                                               "Dialling 2:240/5853",
                                               "Dialing 2:240/5853",
                                               "Calling uunet: 0123",
                                               "Calling 2:240/5853",
                                               "callup: Calling uunet via modem"};
        Line(DIAL[type_]);
    }
    void Connect() {
        switch (type_) {
        case qv::MAILER_TM:
            Line("\xFE Incoming call: 2:240/5853");
            break;
        case qv::MAILER_MM:
            Line("Serial: CONNECT 28800/ARQ/V34");
            break;
        case qv::MAILER_XM:
            Line("Connected at 28800");
            break;
        case qv::MAILER_UU:
            Line("Talking to: uunet");
            break;
        case qv::MAILER_UUPC:
            Line("uucico: connected to uunet");
            break;
        case qv::MAILER_MSD:
            Line("Connected in 28800");
            break;
        default:
            Line("CONNECT 28800/ARQ/V34/LAPM/V42BIS");
        }
    }
    void Failure() { Line(type_ == qv::MAILER_TM ? "Calling 2:240/5853, Try 2, BUSY" : "BUSY"); }
    void Identity() {
        Line("Address: 2:240/5853@fidonet");
        Line("System |2:240/5853|Some Nice BBS|Berlin|");
        Line(type_ == qv::MAILER_XM ? "Sysop: John Doe" : "Sysop: John Doe from Berlin");
        Line("Using ZMail 2.0 (OS/2) 2.0/reg");
        Line("Location Berlin/Mitte/Tiergarten, Germany");
    }
    void Transfer(Rng& R) {
        const uint32_t size = 1000 + R.Below(900000);
        Line(
            Fmt("Rcvd a%05u.zip; %u bytes in, %u cps", R.Below(99999), size, 1500 + R.Below(2000)));
        Line(Fmt("Sent \"file\" \"/out/%08x.pkt\"; %u bytes out, %u cps", R.Next(), size / 3,
                 1500 + R.Below(2000)));
        Line("CPS: 2873 (12345 bytes)  Efficiency: 99%  Time: 00:00:04");
    }
    void Handover() {
        static constexpr const char* HANDOVER[] = {"Human caller",
                                                   "Spawn: RA.EXE -N1",
                                                   "Incoming call",
                                                   "Spawning BBS",
                                                   "Human caller",
                                                   "Exit with errorlevel 10 to BBS",
                                                   "Connect message exit 99",
                                                   "Calling application BBS.EXE",
                                                   "Exiting to BBS",
                                                   "Calling application",
                                                   "Calling \"bbs\"",
                                                   "loginbypass"};
        Line(HANDOVER[type_]);
    }
    void End() {
        switch (type_) {
        case qv::MAILER_MD:
        case qv::MAILER_FD:
            Line("Session ended, cost 0.12", '$');
            break;
        case qv::MAILER_BINK:
            Line("Seconds: 120 Fee: 150");
            break;
        case qv::MAILER_CL:
            Line("Seconds: 120");
            break;
        case qv::MAILER_TM:
            Line("\xFE Done");
            break;
        case qv::MAILER_MM:
            Line("Hang up");
            break;
        case qv::MAILER_IM:
            Line("Terminating call");
            break;
        case qv::MAILER_XM:
            Line("Connection for 2:240/5853");
            break;
        case qv::MAILER_UU:
            Line("- 1 connections made");
            break;
        case qv::MAILER_ARG:
            Line("Session complete");
            break;
        case qv::MAILER_UUPC:
            Line("uucico: 12 packets transferred, 0 errors");
            break;
        default:
            Line("Hangup after 120 s");
        }
    }
    void Noise(Rng& R) {
        static constexpr const char* NOISE[] = {
            "Nodelist lookup for 2:240/5853 ok", "Idle", "Init modem: ATZ",
            "Outbound scan: 3 nodes, 12 files, 1.2 MB waiting for pickup at the hub",
            "Event 3 started (Mail only until 06:00)"};
        Line(NOISE[R.Below(5)]);
    }

  private:
    std::string Prefix(char Marker) const {
        const Clock& c = clock_;
        switch (type_) {
        case qv::MAILER_MD:
        case qv::MAILER_FD:
        case qv::MAILER_IM:
            return Fmt("%c %02d:%02d:%02d  ", Marker, c.H(), c.M(), c.S());
        case qv::MAILER_BINK:
            return Fmt("+ %02d %s %02d:%02d:%02d BINK ", c.Day, MONTHS[c.Month - 1], c.H(), c.M(),
                       c.S());
        case qv::MAILER_CL:
            return Fmt("+ %02d %s %02d:%02d:%02d CANT ", c.Day, MONTHS[c.Month - 1], c.H(), c.M(),
                       c.S());
        case qv::MAILER_XM:
            return Fmt("+ %02d %s %02d:%02d:%02d XM   ", c.Day, MONTHS[c.Month - 1], c.H(), c.M(),
                       c.S());
        case qv::MAILER_TM:
            return Fmt("%02d/%02d %02d:%02d:%02d ", c.Day, c.Month, c.H(), c.M(), c.S());
        case qv::MAILER_MM:
            return Fmt("# %02d:%02d:%02d ", c.H(), c.M(), c.S());
        case qv::MAILER_UU:
        case qv::MAILER_MSD:
            return Fmt("%02d:%02d:%02d ", c.H(), c.M(), c.S());
        case qv::MAILER_ARG:
            return Fmt("+ %02d-%s-%02d %02d:%02d:%02d ", c.Day, MONTHS[c.Month - 1], c.Year % 100,
                       c.H(), c.M(), c.S());
        case qv::MAILER_UUPC:
            return Fmt("%02d/%02d-%02d:%02d ", c.Month, c.Day, c.H(), c.M());
        default:
            return "";
        }
    }

    uint8_t type_;
    std::ofstream& out_;
    Clock clock_;
    uint64_t bytes_ = 0;
};

void NextDay(Clock& C) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    C.Seconds = 0;
    C.Weekday = (C.Weekday + 1) % 7;
    if (++C.Day > DAYS[C.Month - 1]) {
        C.Day = 1;
        if (++C.Month > 12) {
            C.Month = 1;
            ++C.Year;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: grammar_loggen <kind> <megabytes> <file>\n");
        return 2;
    }
    const std::string_view name = argv[1];
    const Kind* kind = nullptr;
    for (const Kind& k : KINDS)
        if (name == k.Name) kind = &k;
    if (!kind) {
        std::fprintf(stderr, "unknown kind %s\n", argv[1]);
        return 2;
    }
    const uint64_t target = std::strtoull(argv[2], nullptr, 10) * 1024 * 1024;
    std::ofstream out(argv[3], std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 2;
    }
    Writer w(kind->Type, out);
    Rng rng;
    while (w.Bytes() < target) {
        w.DayStart();
        for (int call = 0; call < 300 && w.Bytes() < target; ++call) {
            Clock& c = w.Time();
            c.Seconds += 60 + static_cast<int>(rng.Below(200));
            if (c.Seconds >= 86000) break;
            const uint32_t what = rng.Below(10);
            if (what < 5)
                w.Ring();
            else
                w.Dial();
            w.Noise(rng);
            if (what == 9) {
                w.Failure();
                continue;
            }
            w.Connect();
            if (what == 8) {
                w.Handover();
                c.Seconds += 300;
                w.End();
                continue;
            }
            w.Identity();
            for (uint32_t f = rng.Below(6); f > 0; --f)
                w.Transfer(rng);
            c.Seconds += 30;
            w.End();
        }
        NextDay(w.Time());
    }
    return out ? 0 : 1;
}
