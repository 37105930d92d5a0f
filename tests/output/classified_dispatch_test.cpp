// A FrontDoor, MainDoor or InterMail day's lines are handed only to the tests
// their mark and first message characters leave open. That must change nothing: every field of
// every session, the counters and the statistics text are those of a scan
// that puts every line through every test, with each setting the tests read
// (costs from the log, the script mode, highlight rules, external mailers,
// online users shown or not, small errors hidden or not).
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/session.h"
#include "analysis/temp_files.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/log_types.h"
#include "config/tariffs.h"
#include "output/stat_values.h"
#include "output/statistics.h"
#include "output/template_file.h"
#include "tests/analysis/engine_fixture.h"
#include "tests/support/random_line.h"

namespace qv {
namespace {

const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The messages of a FrontDoor log, with what the tests look for at the message
// column, at columns 13 and 14, in column 1 and anywhere in the line.
const char* const MESSAGES[] = {
    "RING",
    "RING 0401234567",
    "RING RINGING",
    "ID=0401234567",
    "FM: 040 1234567",
    "RINGBACK",
    "Manual answer",
    "Calling Fido Central, 2:240/1, 040-123456",
    "Calling The Swamp, 030-657324, 2:266/6546",
    "CONNECT 33600/ARQ/V34/LAPM/V42BIS",
    "CONNECT 9600 FAX",
    "CARRIER 28800",
    "NO CARRIER",
    "BUSY",
    "NO ANSWER",
    "NO DIALTONE",
    "ERROR",
    "Call DELAYED",
    "Call ABORTed by keyboard",
    "Modem said REJECT",
    "Fido Central, 2:248/7971",
    "Zone Gate, Hamburg, 2:262/7071",
    "Rejecting incoming call",
    "Mail transfer completed",
    "Event 3 started",
    " Site: Hamburg",
    "  Site: not at its column",
    "Using: InterMail 2.29k",
    "Sysop: Hans Meier",
    "SYSOP: OLGA PETROVA",
    "Password protected mail session",
    "Sent 8E24E43F.SU0; 180162b, 3477 CPS",
    "Rcvd A8E9CC85.PKT; 277446b, 1992 CPS",
    "Rcvd BROKEN.PKT",
    "Sent ; b, CPS",
    "From  : +49 40 1234567",
    "Rcvd  : FAX00001.FAX (12345)",
    "FAX transfer completed",
    "Incoming call for the BBS",
    "Exiting with errorlevel 60",
    "EXITING WITH ERRORLEVEL 50",
    "exiting with errorlevel 40",
    "Connect message exit 3",
    "Session handshake failure",
    "Sending files via ZedZap",
    "End of session, cost 0.12",
    "Fax from the modem: FCO FAX",
    " 00:12:34  Rate 0:00:10  Tariff 3  C:12.5",
    "'00:12 R0:00:10 T3 C:4",
    "   Charge: 1.25 DM",
    "   Charge: 0",
    "ExtMail session by TerMail",
    // MainDoor's and InterMail's own.
    "Rufe: 2:240/1",
    "Spawn: RA.EXE -N1",
    "Spawn: DOUSR.BAT",
    "Starte BBS",
    "From: Hamburg",
    "Return code=3",
    "From 2:240/1",
    "To 2:240/2",
    "Terminating call",
    "Rcvd 4050B4BC.PKT",
    "  (2048b, 512 CPS)",
    "DOUSR spawned",
    "x",
    "",
};

std::string TimeText(int Seconds) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", Seconds / 3600 % 24, Seconds / 60 % 60,
                  Seconds % 60);
    return b;
}

// Days 10 to 16 of December 1999, some written twice, with the messages above
// in random order and marks, calls across midnight, charge lines with a
// blank or quote at the message column, garbage, short and overlong lines.
std::string MixedDashDatedLog(std::mt19937& Rng) {
    std::string out;
    const int days[] = {10, 11, 12, 13, 13, 14, 15, 16};
    for (int d : days) {
        out += std::string("----------  ") + WEEKDAYS[(d + 5) % 7] + " " + std::to_string(d) +
               " Dec 1999, FrontDoor 2.26.SW\r\n";
        int t = int(Rng() % 600);
        const int lines = 150 + int(Rng() % 150);
        for (int i = 0; i < lines && t < 86400; ++i) {
            t += int(Rng() % 500);
            const unsigned what = Rng() % 100;
            const char mark = " +!?$*#: "[Rng() % 9];
            std::string line = std::string(1, mark) + " " + TimeText(t) + "  ";
            if (what < 80) {
                line += MESSAGES[Rng() % std::size(MESSAGES)];
            } else if (what < 86) {
                // A whole call: ring or dial, connect, identity, a file, end.
                const std::string head = std::string("  ") + TimeText(t) + "  ";
                line =
                    head + (Rng() % 2 == 0 ? "Calling Fido Central, 2:240/1, 040-123456" : "RING");
                line += "\r\n" + head + "CONNECT 33600/ARQ/V34/LAPM/V42BIS";
                line += "\r\n+ " + TimeText(t) + "  Fido Central, 2:248/" +
                        std::to_string(Rng() % 9999);
                line += "\r\n" + head + " Site: Berlin";
                line += "\r\n" + head + "Using: FrontDoor 2.33.mL";
                line += "\r\n" + head + "Sysop: Erika Mustermann";
                line += "\r\n" + head +
                        (Rng() % 2 == 0 ? "Sent 8E24E43F.SU0; 180162b, 3477 CPS"
                                        : "Rcvd A8E9CC85.PKT; 277446b, 1992 CPS");
                line += "\r\n$ " + TimeText(t + 30) + "  End of session";
            } else if (what < 89) {
                line = test::RandomBytesLine(Rng, 60, "\r\n\x1a");
            } else if (what < 92) {
                line = line.substr(0, Rng() % line.size());
            } else if (what < 94) {
                line += std::string(300 + Rng() % 300, 'L');
            } else {
                // A message with a character changed at a column the tests read.
                line += MESSAGES[Rng() % std::size(MESSAGES)];
                const size_t at = size_t(Rng() % 20);
                if (at < line.size()) {
                    line[at] = "RMCSPUIEeF$?+' "[Rng() % 15];
                }
            }
            out += line + "\r\n";
        }
    }
    return out;
}

// Every field of every session of the table, one line each.
std::string SessionFields() {
    std::ostringstream o;
    for (uint32_t i = 1; i <= SessionCount; ++i) {
        const Session_T& s = *SessionTable[i];
        o << i << "|" << s.StartTime << "|" << s.SystemName << "|" << s.Address << "|" << s.Location
          << "|" << s.SysopName << "|" << s.RemoteMailer << "|" << s.OnlineTime << "|"
          << s.ErrorFlag << "|" << s.LogOffset << "|" << int(s.HighlightClass) << "|" << int(s.Task)
          << "|" << int(s.BbsTask) << "|" << int(s.Direction) << "|" << s.Cost << "|"
          << s.OnlineUser << "|" << s.FaxCall << "|" << s.Visible << "|" << s.FilesReceived << "|"
          << s.FilesSent << "|" << s.BytesReceived << "|" << s.BytesSent << "|"
          << s.SecondsReceiving << "|" << s.SecondsSending << "|" << s.FaxFile << "|" << s.Connected
          << "|" << s.PasswordProtected << "\n";
    }
    return o.str();
}

class ClassifiedDispatch : public test::EngineTest {
  protected:
    void SetUp() override { EngineTest::SetUp(); }
    void TearDown() override {
        ClassifiedLineDispatch = true;
        StatValues = StatValues_T{};
        HighlightIfRules.clear();
        ExtMailers.clear();
        EngineTest::TearDown();
    }

    // A day loaded afresh (index removed first), then a period of a week up
    // to it with its statistics text: the sessions of each and the text.
    std::string Load(const Date_T& Day, bool Classified) {
        ClassifiedLineDispatch = Classified;
        ViewDate = Day;
        ReindexTask(1);
        EXPECT_EQ(LoadDay(1), LoadResult_T::Loaded);
        std::string r = SessionFields();
        ViewDate = Day;
        EXPECT_EQ(LoadPeriod(1, 7), LoadResult_T::Loaded);
        r += "period\n" + SessionFields();
        r += BuildStatisticsText(SplitTemplateLines(STATISTICS), 1, 7, nullptr, Outp_TXT, "PID");
        return r;
    }

    // The default template and every figure of a block.
    const std::string STATISTICS =
        test::ReadFileBytes(QV_SOURCE_DIR "/output/templates/STATIST.TPL") +
        "@DATA@@TASK@ @COUNT_I@ @COUNT_O@ @COUNT_U@ @TIME_I@ @TIME_O@ @TIME_U@ @AVTIME_I@ "
        "@AVTIME_O@ @AVTIME_U@ @UOC_I@ @UOC_O@ @UOC_U@ @PART_U@ @COST_I@ @COST_O@ @ERR_I@ "
        "@ERR_O@ @NOERR_I@ @NOERR_O@ @ERR%_I@ @ERR%_O@ @FCOUNT_I@ @FCOUNT_O@ @FFSIZE_I@ "
        "@FFSIZE_O@ @FSIZE_I@ @FSIZE_O@ @FKB_I@ @FKB_O@ @FCPS_I@ @FCPS_O@\n";
};

TEST_F(ClassifiedDispatch, GivesTheSessionsAndStatisticsOfTheFullDispatch) {
    std::mt19937 rng(23);
    size_t sessions = 0;
    for (int variant = 0; variant < 12; ++variant) {
        const uint8_t type = variant < 6 ? MAILER_FD : variant < 9 ? MAILER_MD : MAILER_IM;
        SCOPED_TRACE(std::to_string(variant) + " kind " + std::to_string(type));
        UseLog(1, type, "DASH.LOG", MixedDashDatedLog(rng));
        // The settings the tests read, a different mix in each variant.
        ReadCostFromLog = variant % 2;
        Options.FdScript = variant == 2 || variant == 5;
        Options.ShowUser = variant % 3 != 0;
        Options.HideSmallErrors = variant < 3;
        Options.UseIndex = variant != 4 && variant != 8 && variant != 11;
        HighlightIfRules.clear();
        if (variant >= 3) {
            HighlightIfRules.push_back(HighlightRule_T{"Hamburg"});
            HighlightIfRules.push_back(HighlightRule_T{"CONNECT 9600"});
        }
        ExtMailers.clear();
        if (variant == 1 || variant == 4 || variant == 7 || variant == 10) {
            ExtMailers.push_back("TerMail");
        }
        for (int day : {10, 12, 13, 16}) {
            SCOPED_TRACE(day);
            const Date_T d{uint16_t(day), 12, 1999};
            const std::string fast = Load(d, true);
            const std::string full = Load(d, false);
            EXPECT_EQ(fast, full);
            sessions += size_t(std::count(full.begin(), full.end(), '\n'));
        }
    }
    // The logs made calls, not only noise.
    EXPECT_GT(sessions, 1000u);
}

} // namespace
} // namespace qv
