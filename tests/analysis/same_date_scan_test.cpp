// Logs that date every line are scanned without reading the date of a line
// that repeats the line before it. That must change nothing: a line the key
// passes is a valid line of the same date that leaves the message column as
// it was and names no mailer, and a scan with the shortcut gives the same
// index, sessions and mailer name as a scan that reads every date.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/log_line.h"
#include "analysis/log_state.h"
#include "analysis/sd_file.h"
#include "analysis/session.h"
#include "analysis/task_log.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/tariffs.h"
#include "foundation/dates.h"
#include "foundation/run_env.h"
#include "tests/analysis/engine_fixture.h"
#include "tests/support/random_line.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

const uint8_t DATED_KINDS[] = {MAILER_BINK, MAILER_CL, MAILER_XM,
                               MAILER_ARG,  MAILER_TM, MAILER_UUPC};

const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Ref with one to three bytes changed to bytes of Pool, sometimes cut short:
// the near misses a same-date key must not take for the date it was made of.
std::string NearMiss(const std::string& Ref, std::string_view Pool, std::mt19937& Rng) {
    std::string Line = Ref;
    const int Changes = 1 + int(Rng() % 3);
    for (int C = 0; C < Changes; ++C)
        Line[Rng() % Line.size()] = Pool[Rng() % Pool.size()];
    if (Rng() % 8 == 0) Line.resize(Rng() % Line.size());
    return Line;
}

// One line of the kind on Day/Month (year 1999) at the given time.
std::string KindLine(uint8_t Type, int Day, int Month, int Seconds, std::string_view Msg,
                     char Mark = ' ') {
    char head[64];
    const int h = Seconds / 3600 % 24, m = Seconds / 60 % 60, s = Seconds % 60;
    switch (Type) {
    case MAILER_BINK:
    case MAILER_CL:
    case MAILER_XM: {
        const char* id = Type == MAILER_BINK ? "BINK" : Type == MAILER_CL ? "CANT" : "XMAI";
        std::snprintf(head, sizeof head, "%c %02d %s %02d:%02d:%02d %s ", Mark, Day,
                      MONTHS[Month - 1], h, m, s, id);
        break;
    }
    case MAILER_ARG:
        std::snprintf(head, sizeof head, "%c %02d-%s-99 %02d:%02d:%02d ", Mark, Day,
                      MONTHS[Month - 1], h, m, s);
        break;
    case MAILER_TM:
        std::snprintf(head, sizeof head, "%02d/%02d %02d:%02d:%02d ", Day, Month, h, m, s);
        break;
    default: // UUPC
        std::snprintf(head, sizeof head, "%02d/%02d-%02d:%02d ", Month, Day, h, m);
        break;
    }
    return head + std::string(Msg);
}

std::string StartMessage(uint8_t Type) {
    switch (Type) {
    case MAILER_XM:
        return "Xenia Mailer 1.99";
    case MAILER_TM:
        return "T-Mail v2599 started";
    case MAILER_UUPC:
        return "uucico: UUPC/extended 1.12 (started)";
    default:
        return "begin, Mailer 2.60";
    }
}

TEST(SameDateKey, PassesOnlyLinesThatRepeatTheDateAndTellNothingNew) {
    std::mt19937 rng(7);
    for (uint8_t type : DATED_KINDS) {
        SCOPED_TRACE(int(type));
        const std::string ref = KindLine(type, 15, 12, 50000, "RING at the modem, nothing else");
        const Date_T today{10, 1, 2000};
        for (uint8_t startColumn : {MailerTypeColumn(type), uint8_t(24), uint8_t(27)}) {
            uint8_t refColumn = startColumn;
            Date_T refDate;
            ASSERT_TRUE(ParseMailerDate(ref, type, refDate, refColumn, today));
            SameDateKey_T key;
            ASSERT_TRUE(MakeSameDateKey(ref, type, refColumn, key));
            EXPECT_TRUE(RepeatsDate(ref, key));
            int passed = 0;
            for (int round = 0; round < 4000; ++round) {
                const std::string line = NearMiss(ref, " :.-/BXCUubsT0123456789DecJan\r\x1a", rng);
                if (!RepeatsDate(line, key)) {
                    continue;
                }
                ++passed;
                uint8_t column = refColumn;
                Date_T date;
                ASSERT_TRUE(ParseMailerDate(line, type, date, column, today)) << line;
                EXPECT_EQ(date, refDate) << line;
                EXPECT_EQ(column, refColumn) << line;
                std::string version = "unchanged";
                EXPECT_FALSE(type != MAILER_ARG &&
                             ParseMailerVersion(line, type, version, 66, column))
                    << line;
            }
            EXPECT_GT(passed, 100);
        }
        // A start line, another day, a short line: each is read whole.
        uint8_t column = MailerTypeColumn(type);
        Date_T d;
        ASSERT_TRUE(ParseMailerDate(ref, type, d, column, Date_T{10, 1, 2000}));
        SameDateKey_T key;
        ASSERT_TRUE(MakeSameDateKey(ref, type, column, key));
        if (type != MAILER_ARG) {
            EXPECT_FALSE(RepeatsDate(KindLine(type, 15, 12, 50001, StartMessage(type)), key));
        }
        EXPECT_FALSE(RepeatsDate(KindLine(type, 16, 12, 50001, "RING at the modem"), key));
        EXPECT_FALSE(RepeatsDate(ref.substr(0, key.Length - 1), key));
        // A line as short as the key is read as far as the key looks.
        EXPECT_TRUE(RepeatsDate(ref.substr(0, key.Length), key));
    }
    SameDateKey_T none;
    uint8_t column = MailerTypeColumn(MAILER_FD);
    EXPECT_FALSE(
        MakeSameDateKey("----------  Wed 15 Dec 1999, FrontDoor 2.26", MAILER_FD, column, none));
    EXPECT_FALSE(RepeatsDate("----------  Wed 15 Dec 1999, FrontDoor 2.26", none));
}

// A log of a kind that dates every line, with what makes a scan go wrong: days
// in and out of order (a day written again after others), calls across
// midnight, start lines in the middle of a day, garbage and binary lines,
// lines of another layout that move the message column, lines too short for
// the key, ^Z marks, CR-only line ends and overlong lines.
std::string MixedLog(uint8_t Type, std::mt19937& Rng) {
    const int days[] = {13, 14, 14, 15, 16, 15, 17, 17, 15};
    std::string out;
    auto add = [&](const std::string& L) {
        const unsigned r = Rng() % 40;
        out += L + (r == 0 ? "\r" : r == 1 ? "\n" : "\r\n");
        if (r == 2) {
            out += "\x1a";
        }
    };
    const std::vector<std::string> msgs = {
        "RING",
        "CONNECT 33600/ARQ/V34",
        "System: Fido Central (2:240/1)",
        "Sysop: Olga Petrova from Hamburg",
        "CPS: 2662 (27332 bytes)  98%",
        "Received-Z /fido/in/4050B4BC.PKT",
        "Seconds: 35  Fee: 0",
        "Dialing 2:240/2",
        "NO CARRIER",
        "End of session",
        // UUPC names the mailer on every such line; the second only looks so.
        "uucico: connected to uunet",
        "Using ZMail 2.0 (OS/2)",
    };
    int t = 0;
    for (int d : days) {
        const int lines = 30 + int(Rng() % 60);
        t = int(Rng() % 3000);
        for (int i = 0; i < lines; ++i) {
            t += int(Rng() % 400);
            const unsigned what = Rng() % 100;
            const int day = t >= 86400 ? d + 1 : d; // a call may run past midnight
            if (what < 75) {
                add(KindLine(Type, day, 12, t, msgs[Rng() % msgs.size()], " +*:#"[Rng() % 5]));
            } else if (what < 78) {
                add(KindLine(Type, day, 12, t, StartMessage(Type)));
            } else if (what < 81) {
                add(test::RandomBytesLine(Rng, 60));
            } else if (what < 84) {
                add(KindLine(Type, day, 12, t, "x").substr(0, size_t(Rng() % 26)));
            } else if (what < 87) {
                // Another layout or a broken separator at a column the kinds test.
                std::string l = KindLine(Type, day, 12, t, "Bad line with B at 22");
                l[size_t(Rng() % 22)] = "B :-/"[Rng() % 5];
                add(l);
            } else if (what < 89) {
                add(KindLine(Type, day, 12, t, std::string(300 + Rng() % 300, 'L')));
            } else if (what < 91) {
                add(KindLine(Type, day == 15 ? 14 : 15, 12, t, "clock set back"));
            } else {
                add(KindLine(Type, day, 12, t, "Remote Uses Argus 3.210"));
            }
        }
    }
    return out;
}

class SameDateScan : public test::EngineTest {
  protected:
    void TearDown() override {
        SameDateShortcut = true;
        EngineTest::TearDown();
    }

    struct Result_T {
        std::string Index;
        std::string Mailer;
        std::vector<std::string> Sessions;
        uint64_t Files = 0;
        friend bool operator==(const Result_T&, const Result_T&) = default;
        friend void PrintTo(const Result_T& R, std::ostream* Out) {
            *Out << "mailer \"" << R.Mailer << "\", " << R.Files << " files, index of "
                 << R.Index.size() << " bytes, sessions:";
            for (const std::string& s : R.Sessions) {
                *Out << "\n  " << s;
            }
        }
    };

    // Loads Day from scratch (index removed first when UseIndex).
    Result_T Load(const std::string& Path, uint8_t Type, const Date_T& Day, bool UseIndex,
                  bool Shortcut) {
        SameDateShortcut = Shortcut;
        TaskCfg[1].MailerLog = Path;
        TaskCfg[1].MailerType = Type;
        Options.UseIndex = UseIndex ? 1 : 0;
        ViewDate = Day;
        ReindexTask(1);
        MailerName.clear();
        EXPECT_EQ(LoadDay(1), LoadResult_T::Loaded);
        Result_T r;
        r.Index = test::ReadFileBytes(MakeIndexFileName(Path, dir.dir(), true, 1));
        r.Mailer = MailerName;
        for (uint32_t i = 1; i <= SessionCount; ++i) {
            const Session_T& s = *SessionTable[i];
            r.Sessions.push_back(s.StartTime + "|" + s.SystemName + "|" + s.Address + "|" +
                                 s.SysopName + "|" + s.OnlineTime + "|" +
                                 std::to_string(s.FilesReceived));
        }
        r.Files = TotalStats.FilesRecv + TotalStats.FilesSent;
        return r;
    }

    // A few days of the log, through the index and without, load the same
    // with the shortcut as without it; the sessions seen.
    size_t ExpectShortcutChangesNothing(const std::string& Path, uint8_t Type) {
        size_t sessions = 0;
        for (int day : {13, 14, 15, 17, 20}) {
            SCOPED_TRACE(day);
            for (bool useIndex : {true, false}) {
                const Date_T d{uint16_t(day), 12, 1999};
                const Result_T fast = Load(Path, Type, d, useIndex, true);
                const Result_T full = Load(Path, Type, d, useIndex, false);
                EXPECT_EQ(fast.Index, full.Index);
                EXPECT_EQ(fast.Mailer, full.Mailer);
                EXPECT_EQ(fast.Sessions, full.Sessions);
                EXPECT_EQ(fast.Files, full.Files);
                sessions += full.Sessions.size();
            }
        }
        return sessions;
    }
};

TEST_F(SameDateScan, GivesTheIndexAndSessionsOfAScanThatReadsEveryDate) {
    std::mt19937 rng(11);
    size_t sessions = 0;
    for (uint8_t type : DATED_KINDS) {
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE(int(type) * 10 + variant);
            const std::string path = dir.write("MIXED.LOG", MixedLog(type, rng));
            sessions += ExpectShortcutChangesNothing(path, type);
        }
    }
    // The logs did make calls, not only dated noise.
    EXPECT_GT(sessions, 100u);
}

// UUPC names the mailer on every "uucico:" line, also in the middle of a day
// that the scan passes over: the name after the scan is the last one's.
TEST_F(SameDateScan, UupcTakesTheMailerNameFromTheLastUucicoLine) {
    std::string log;
    for (int day : {13, 14}) {
        for (int i = 0; i < 400; ++i) {
            const int t = 3600 + i * 60;
            const char* msg = i == 0     ? "uucico: UUPC/extended 1.12 (OS/2)"
                              : i == 200 ? "UUCICO: connected to uunet (v42)"
                              : i == 300 ? "Using ZMail 2.0 (OS/2)"
                              : i == 301 ? "UuCiCo: mixed"
                                         : "callup: Calling uunet via modem";
            log += KindLine(MAILER_UUPC, day, 12, t, msg) + (i % 7 == 0 ? "\n" : "\r\n");
        }
    }
    const std::string path = dir.write("UUPC.LOG", log);
    for (bool useIndex : {true, false}) {
        const Result_T fast = Load(path, MAILER_UUPC, Date_T{20, 12, 1999}, useIndex, true);
        const Result_T full = Load(path, MAILER_UUPC, Date_T{20, 12, 1999}, useIndex, false);
        EXPECT_EQ(full.Mailer, "mixed");
        EXPECT_EQ(fast.Mailer, full.Mailer);
        EXPECT_EQ(fast.Index, full.Index);
    }
}

// A log of a kind whose dates stand on lines of their own (FX.UUCICO, a
// user-described mailer, McMail), with what makes a scan that looks only at
// the lines with a date line's mark go wrong: days out of order, the mark on
// lines that carry no valid date, at other columns and on short lines,
// McMail's two layouts, garbage, ^Z marks, CR-only line ends, overlong lines.
std::string MixedOwnDateLog(uint8_t Type, std::mt19937& Rng) {
    const int days[] = {13, 14, 14, 15, 16, 15, 17, 17, 15};
    std::string out;
    auto add = [&](const std::string& L) {
        const unsigned r = Rng() % 40;
        out += L + (r == 0 ? "\r" : r == 1 ? "\n" : "\r\n");
        if (r == 2) {
            out += "\x1a";
        }
    };
    auto time = [](int T) {
        char b[16];
        std::snprintf(b, sizeof b, "%02d:%02d:%02d", T / 3600 % 24, T / 60 % 60, T % 60);
        return std::string(b);
    };
    auto dateLine = [&](int Day, int T) {
        char b[96];
        switch (Type) {
        case MAILER_UU:
            std::snprintf(b, sizeof b, "%s FX UUCICO/2 1.0 abc - Wed Dec %02d %s 1999",
                          time(T).c_str(), Day, time(T).c_str());
            break;
        case MAILER_MSD:
            std::snprintf(b, sizeof b, "=== Zephyr 1.2, Date: %02d-Dec-1999 ===", Day);
            break;
        default:
            std::snprintf(b, sizeof b, "# %s McMail 1.00 coming up., %02d Dec 1999",
                          time(T).c_str(), Day);
            break;
        }
        return std::string(b);
    };
    const std::vector<std::string> msgs = {
        "Ring 0123456",
        "Dial 2:240/2",
        "Connected in 28800",
        "Connected out 33600",
        "Calling 2:240/2",
        "CONNECT 33600/ARQ/V34",
        "Talking to: uunet",
        "System |2:2/3|BBS|x|",
        "Rcvd FILE.PKT; 2048 bytes in, 1024 cps",
        "Hangup after 120 s",
        "Hang up",
        "- 1 connections made",
    };
    int t = 0;
    for (int d : days) {
        t = int(Rng() % 3000);
        add(dateLine(d, t));
        const int lines = 30 + int(Rng() % 60);
        for (int i = 0; i < lines; ++i) {
            t += int(Rng() % 400);
            const std::string prefix = Type == MAILER_MM ? "# " + time(t) : time(t);
            const unsigned what = Rng() % 100;
            if (what < 72) {
                add(prefix + " " + msgs[Rng() % msgs.size()]);
            } else if (what < 75) {
                add(dateLine(d == 15 ? 14 : 15, t)); // a clock set back
            } else if (what < 78) {
                // The mark without a valid date, or cut short.
                std::string l = dateLine(d, t);
                l[l.size() - 1 - Rng() % 12] = "x?-"[Rng() % 3];
                add(l.substr(0, Rng() % 4 == 0 ? Rng() % l.size() : l.size()));
            } else if (what < 81) {
                add(std::string(Rng() % 12, ' ') + dateLine(d, t));
            } else if (what < 84) {
                add(test::RandomBytesLine(Rng, 60));
            } else if (what < 87) {
                add(prefix.substr(0, Rng() % prefix.size()));
            } else if (what < 90) {
                // McMail's long layout, a date line of its own.
                add("+ " + std::to_string(10 + d) + " Dec " + time(t) + " MCM Outbound call");
            } else if (what < 92) {
                add(prefix + " " + std::string(300 + Rng() % 300, 'L'));
            } else {
                add(prefix + " McMail 1.00 coming up., no date");
            }
        }
    }
    return out;
}

TEST_F(SameDateScan, OwnDateLinesGiveTheIndexAndSessionsOfAScanThatReadsEveryDate) {
    ASSERT_TRUE(ReadMailerSdFile(QV_TEST_DATA_DIR "/zephyr_mailer.sd"));
    std::mt19937 rng(13);
    size_t sessions = 0;
    for (uint8_t type : {MAILER_UU, MAILER_MSD, MAILER_MM}) {
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE(int(type) * 10 + variant);
            // Big enough for the reader's skips over whole buffers.
            std::string log;
            while (log.size() < 600000) {
                log += MixedOwnDateLog(type, rng);
            }
            const std::string path = dir.write("MIXED.LOG", log);
            sessions += ExpectShortcutChangesNothing(path, type);
        }
    }
    MailerSd = MailerSd_T{};
    EXPECT_GT(sessions, 100u);
}

// A load's result hangs on its log and the settings alone: a day of one kind
// loaded right after a day of another kind gives what a first load in a fresh
// process gives, and so does the next load of the same day.
// binkd's log through its shipped definition file: the date in each line at
// fixed columns, the mailer's name anywhere in a line behind "] BEGIN, ".
std::string BinkdLine(int Day, int Seconds, int Pid, std::string_view Msg, char Mark = '+') {
    char head[48];
    std::snprintf(head, sizeof head, "%c %02d Dec %02d:%02d:%02d [%d] ", Mark, Day,
                  Seconds / 3600 % 24, Seconds / 60 % 60, Seconds % 60, Pid);
    return head + std::string(Msg);
}

TEST(SameDateKey, BinkdDefinitionPassesOnlyLinesOfTheSameDateThatNameNoMailer) {
    MailerSd = MailerSd_T{};
    ASSERT_TRUE(ReadMailerSdFile(QV_SOURCE_DIR "/examples/BINKD.SD"));
    const std::string ref = BinkdLine(15, 50000, 4711, "call to 2:5020/2@fidonet");
    const Date_T today{10, 1, 2000};
    uint8_t refColumn = MailerTypeColumn(MAILER_MSD);
    Date_T refDate;
    ASSERT_TRUE(ParseMailerDate(ref, MAILER_MSD, refDate, refColumn, today));
    SameDateKey_T key;
    ASSERT_TRUE(MakeSameDateKey(ref, MAILER_MSD, refColumn, key));
    EXPECT_TRUE(RepeatsDate(ref, key));
    std::mt19937 rng(5);
    int passed = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::string line = NearMiss(ref, " :[]-/0123456789DecJanNovBEGIN,\r\x1a", rng);
        if (!RepeatsDate(line, key)) {
            continue;
        }
        ++passed;
        uint8_t column = refColumn;
        Date_T date;
        ASSERT_TRUE(ParseMailerDate(line, MAILER_MSD, date, column, today)) << line;
        EXPECT_EQ(date, refDate) << line;
        EXPECT_EQ(column, refColumn) << line;
        std::string version = "unchanged";
        EXPECT_FALSE(ParseMailerVersion(line, MAILER_MSD, version, 66, column)) << line;
    }
    EXPECT_GT(passed, 100);
    // binkd's start line names the mailer wherever its process id ends.
    EXPECT_FALSE(RepeatsDate(BinkdLine(15, 50001, 4711, "BEGIN, binkd/1.1a-115/Linux", ' '), key));
    EXPECT_FALSE(RepeatsDate(BinkdLine(15, 50001, 123456, "BEGIN, binkd/1.1a", ' '), key));
    EXPECT_FALSE(RepeatsDate(BinkdLine(16, 50001, 4711, "call to 2:5020/2@fidonet"), key));
    EXPECT_FALSE(RepeatsDate(ref.substr(0, key.Length - 1), key));
    EXPECT_TRUE(RepeatsDate(ref.substr(0, key.Length), key));

    // No key where a date part is found by a marker, where the dates stand
    // on lines of their own, where the key would need columns further out,
    // or where a name sign at a column takes every line.
    using Change_T = void (*)(MailerSd_T&);
    const std::pair<const char*, Change_T> changes[] = {
        {"as shipped", [](MailerSd_T&) {}},
        {"month by marker", [](MailerSd_T& Sd) { Sd.Date.Month.Marker = " "; }},
        {"date lines of their own", [](MailerSd_T& Sd) { Sd.DateInEachLine = 0; }},
        {"day past the key", [](MailerSd_T& Sd) { Sd.Date.Day.Offset = 24; }},
        {"valid-line pair past the key",
         [](MailerSd_T& Sd) { AddSdCharPattern(30, "x", Sd.IdentValidLine); }},
        {"month never read", [](MailerSd_T& Sd) { Sd.Date.MonthLength = 4; }},
        {"name sign on every line",
         [](MailerSd_T& Sd) {
             Sd.MailerNameSign.Column = 3;
             Sd.MailerNameSign.Text.clear();
         }},
    };
    for (const auto& [what, change] : changes) {
        MailerSd = MailerSd_T{};
        ASSERT_TRUE(ReadMailerSdFile(QV_SOURCE_DIR "/examples/BINKD.SD"));
        change(MailerSd);
        uint8_t column = MailerTypeColumn(MAILER_MSD);
        SameDateKey_T k;
        EXPECT_EQ(MakeSameDateKey(ref, MAILER_MSD, column, k), what == changes[0].first) << what;
    }
    MailerSd = MailerSd_T{};
}

// A binkd log with what makes a scan go wrong: days out of order, sessions
// across midnight and in between each other, binkd starting again in the
// middle of a day (its name behind process ids of every width), lines with
// no date, garbage, ^Z marks, CR-only line ends and overlong lines.
std::string MixedBinkdLog(std::mt19937& Rng) {
    const int days[] = {13, 14, 14, 15, 16, 15, 17, 17, 15};
    std::string out;
    auto add = [&](const std::string& L) {
        const unsigned r = Rng() % 60;
        out += L + (r == 0 ? "\r" : r == 1 ? "\r\n" : "\n");
        if (r == 2) {
            out += "\x1a";
        }
    };
    const std::vector<std::string> msgs = {
        "call to 2:5020/2@fidonet",
        "outgoing session with 127.0.0.1:24554",
        "incoming session with 192.0.2.7",
        "SYS Beta Point",
        "ZYZ Bert Beta",
        "LOC Bonn, Germany",
        "VER binkd/1.1a-115/Linux binkp/1.1",
        "addr: 2:5020/2@fidonet",
        "rcvd: back.txt (777, 777.00 CPS, 2:5020/2@fidonet)",
        "sent: /var/spool/ftn/outb/file.zip (12345, 12345.00 CPS, 2:5020/2@fidonet)",
        "done (to 2:5020/2@fidonet, OK, S/R: 1/1 (12345/777 bytes))",
        "done (from 2:5020/1@fidonet, failed, S/R: 0/0 (0/0 bytes))",
        "connection to 2:5020/3@fidonet failed: Connection refused",
    };
    int t = 0;
    for (int d : days) {
        const int lines = 300 + int(Rng() % 600);
        t = int(Rng() % 3000);
        for (int i = 0; i < lines; ++i) {
            t += int(Rng() % 40);
            const unsigned what = Rng() % 100;
            const int day = t >= 86400 ? d + 1 : d;
            const int pid = 100 + int(Rng() % 4);
            if (what < 88) {
                add(BinkdLine(day, t, pid, msgs[Rng() % msgs.size()], "+-? "[Rng() % 4]));
            } else if (what < 90) {
                add(BinkdLine(day, t, int(Rng() % 100000),
                              "BEGIN, binkd/1." + std::to_string(Rng() % 10) + "/Linux", ' '));
            } else if (what < 92) {
                add(test::RandomBytesLine(Rng, 60));
            } else if (what < 94) {
                add(BinkdLine(day, t, pid, "x").substr(0, size_t(Rng() % 24)));
            } else if (what < 96) {
                std::string l = BinkdLine(day, t, pid, "broken separator");
                l[size_t(Rng() % 20)] = " :[-"[Rng() % 4];
                add(l);
            } else if (what < 98) {
                add(BinkdLine(day, t, pid, std::string(300 + Rng() % 300, 'L')));
            } else {
                add(BinkdLine(day == 15 ? 14 : 15, t, pid, "clock set back"));
            }
        }
    }
    return out;
}

TEST_F(SameDateScan, BinkdGivesTheIndexAndSessionsOfAScanThatReadsEveryDate) {
    ASSERT_TRUE(ReadMailerSdFile(QV_SOURCE_DIR "/examples/BINKD.SD"));
    std::mt19937 rng(19);
    size_t sessions = 0;
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        // Big enough for the reader's skips a block at a time over whole buffers.
        std::string log;
        while (log.size() < 600000) {
            log += MixedBinkdLog(rng);
        }
        const std::string path = dir.write("BINKD.LOG", log);
        sessions += ExpectShortcutChangesNothing(path, MAILER_MSD);
    }
    MailerSd = MailerSd_T{};
    EXPECT_GT(sessions, 100u);
}

TEST_F(SameDateScan, LoadAfterAnotherKindEqualsAFreshLoad) {
    ASSERT_TRUE(ReadMailerSdFile(QV_TEST_DATA_DIR "/zephyr_mailer.sd"));
    const uint8_t kinds[] = {MAILER_UU, MAILER_MSD, MAILER_MM, MAILER_BINK, MAILER_XM};
    std::map<uint8_t, std::string> logs;
    for (uint8_t type : kinds) {
        std::mt19937 rng(17 + type);
        const bool own = type == MAILER_UU || type == MAILER_MSD || type == MAILER_MM;
        std::string log;
        for (int i = 0; i < 3; ++i) {
            log += own ? MixedOwnDateLog(type, rng) : MixedLog(type, rng);
        }
        logs[type] = dir.write("KIND" + std::to_string(type) + ".LOG", log);
    }
    const Date_T day{15, 12, 1999};
    std::map<uint8_t, Result_T> fresh;
    for (uint8_t type : kinds) {
        test::ResetEngineRecords(dir.dir());
        ASSERT_TRUE(ReadMailerSdFile(QV_TEST_DATA_DIR "/zephyr_mailer.sd"));
        // The second load of a kind runs on what its first left, as every
        // later load of that kind does.
        Load(logs[type], type, day, true, true);
        fresh[type] = Load(logs[type], type, day, true, true);
        EXPECT_FALSE(fresh[type].Sessions.empty()) << int(type);
    }
    for (uint8_t before : kinds) {
        for (uint8_t after : kinds) {
            if (before == after) {
                continue;
            }
            SCOPED_TRACE(std::to_string(before) + " then " + std::to_string(after));
            test::ResetEngineRecords(dir.dir());
            ASSERT_TRUE(ReadMailerSdFile(QV_TEST_DATA_DIR "/zephyr_mailer.sd"));
            Load(logs[before], before, day, true, true);
            const Result_T first = Load(logs[after], after, day, true, true);
            const Result_T again = Load(logs[after], after, day, true, true);
            EXPECT_EQ(first, fresh[after]);
            EXPECT_EQ(again, fresh[after]);
        }
    }
    MailerSd = MailerSd_T{};
}

} // namespace
} // namespace qv
