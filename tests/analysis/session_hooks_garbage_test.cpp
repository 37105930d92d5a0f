// The session builder's hooks meet whatever a log holds once a call is
// connected: broken, binary and truncated lines of every mailer kind must
// leave a record with fields within their widths, never a crash or a read
// outside the line.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/day_loader.h"
#include "analysis/log_line.h"
#include "analysis/log_linking.h"
#include "analysis/log_reader.h"
#include "analysis/log_state.h"
#include "analysis/session.h"
#include "analysis/session_builder.h"
#include "analysis/transfer_line.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/tariffs.h"
#include "foundation/run_env.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

// Builds the junk log shared by the whole test: five hand-made edge lines and 1500 random ones,
// none longer than 254 bytes. The random lines mix words the hooks search for with raw bytes, so a
// hook often finds its keyword and then has to cope with a broken or missing rest of the line.
std::vector<std::string> HostileLines() {
    // The words the hooks look for, cut and joined at random with any bytes.
    const std::vector<std::string> words = {"Rcvd ",
                                            "Sent ",
                                            "CPS: ",
                                            "(",
                                            ")",
                                            "\"",
                                            "'",
                                            ",",
                                            ";",
                                            " b",
                                            "bytes),",
                                            "min.",
                                            "Received",
                                            "Sending",
                                            "Receiving",
                                            "System: ",
                                            "Using: ",
                                            "Site: ",
                                            "From  : ",
                                            "Rcvd  : ",
                                            "FAX File received ",
                                            "FAX Connect with ",
                                            "FREC Fax from \"",
                                            "FREC Fax is stored in ",
                                            " called by ",
                                            " connected to ",
                                            " files sent, ",
                                            "bytes sent, ",
                                            " connection time ",
                                            "Remote Uses ",
                                            "SysOp : ",
                                            " from ",
                                            ", using",
                                            "Address : ",
                                            "CONNECT ",
                                            "RING",
                                            "Calling",
                                            "+ ",
                                            "* ",
                                            "! ",
                                            "? ",
                                            "Talking to:",
                                            "Incoming call",
                                            "Connected at",
                                            "Mailing ",
                                            "callup: Calling ",
                                            " cps, ",
                                            "Rcvd-",
                                            "Skipping",
                                            "Resending from ",
                                            "Interruption detected",
                                            "received",
                                            "sent",
                                            "CPS, Received",
                                            "15 Dec 14:00:00 ",
                                            "12/15-14:00 ",
                                            "  14:00:00  ",
                                            "\xFE "};
    // The fixed seed gives the same lines on every run, so a failure can be repeated and the
    // counts tested at the end stay stable.
    std::mt19937 rng(42);
    // The hand-made cases are an empty line, a lone blank, full-length runs of an opening bracket
    // or quote with nothing to close them, and a single NUL byte. The NUL needs the counted
    // constructor, because a plain literal would end at it and give an empty string.
    std::vector<std::string> lines = {"", " ", std::string(254, '('), std::string(254, '"'),
                                      std::string(1, '\0')};
    for (int i = 0; i < 1500; ++i) {
        std::string l;
        // The target runs from 0 to 259, so some lines stay empty and some pass the limit. The
        // last piece may overshoot it too: at 249 bytes, a 22-byte word makes 271, and the cut to
        // 254 then leaves that word broken in the middle.
        size_t target = rng() % 260;
        while (l.size() < target) {
            if (rng() % 3 == 0) {
                // About one piece in three is a single arbitrary byte, the low eight bits of the
                // draw, so NUL and values above 127 turn up as well.
                l += char(rng());
            } else {
                l += words[rng() % words.size()];
            }
        }
        l.resize(std::min<size_t>(l.size(), 254));
        // A line end inside the text would split the entry in two when the file is read back, so
        // both of its characters become blanks.
        for (char& c : l) {
            if (c == '\r' || c == '\n') {
                c = ' ';
            }
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

TEST(SessionHooksGarbage, EveryKindKeepsItsFieldsWithinTheirWidths) {
    // Settings, tables and options are global, so they are put into a known state first; otherwise
    // the outcome could depend on tests run earlier in the same process.
    ResetConfigRecords();
    ResetHighlightRules();
    ResetTariffTables();
    RunEnv.WorkMode = ModeAuto;
    Options.ShowUser = 1;
    Options.BeginCount = 1;
    Options.MaxTasks = 1;
    ExtMailers = {"", "Ext"};
    ViewDate = Date_T{15, 12, 1999};
    test::TempDir dir;
    const std::vector<std::string> lines = HostileLines();
    std::string bytes;
    for (const std::string& l : lines) {
        bytes += l + "\r\n";
    }
    const std::string path = dir.write("junk.log", bytes);
    size_t sessions = 0;
    size_t files = 0;
    // The last type is included. The counter is eight bits wide and wraps after 255, so the loop
    // ends only while MAILER_UUPC stays below that.
    for (uint8_t type = 0; type <= MAILER_UUPC; ++type) {
        // Adds the type number to any failure message, since all types share the same checks.
        SCOPED_TRACE(int(type));
        // Sessions and statistics outlive a round. Emptying them here makes the counts and records
        // looked at below belong to this type alone.
        FreeAllSessions();
        ClearStatistics();
        SetMailerLogType(type);
        LogReader log;
        ASSERT_TRUE(log.Open(path));
        ScanState_T S;
        S.Log = &log;
        S.Task = 1;
        S.MailerType = type;
        S.ViewDate = ViewDate;
        std::string_view v;
        while (log.ReadLine(v)) {
            // The swap has to come before the assignment: it saves the last line as PreviousLine
            // and hands its old buffer to Line, which then takes its own copy of the new text.
            S.PreviousLine.swap(S.Line);
            S.Line.assign(v);
            S.LineOffset = log.LineOffset();
            if (!S.CallStarted) {
                // Keep a call going so that every hook sees every line.
                S.CallDirection = DIR_INBOUND;
                S.CallStarted = true;
                S.CallStartTime = "14:00:00";
            }
            // When a hook has ended the call, the next line connects a new one. The record is
            // created first, so that the new call does not write into the one before it.
            if (!S.CallConnected) {
                if (!NewSessionRecord()) {
                    // With no record to be had, reading stops for this type, but the sessions
                    // gathered so far are still tallied and checked.
                    break;
                }
                FillConnectedSession(S);
            }
            DetectConnect(S);
            // A seek request is dropped instead of followed. The reader therefore only moves
            // forward, which guarantees that the loop reaches the end of the file whatever the
            // junk asks for. The other hooks skip this line.
            if (S.SeekRequest >= 0) {
                S.SeekRequest = -1;
                continue;
            }
            if (!S.CallConnected) {
                continue;
            }
            ParseRemoteSystemLine(S);
            // The state is tested again because the hook just called may itself have ended the
            // call, and the ones below expect a connected one.
            if (!S.CallConnected) {
                continue;
            }
            ParseFaxLine(S);
            ParseRemoteIdentity(S);
            // A true result means the entry is finished with, so a fresh one replaces it and
            // nothing carries over to the next file. After false the entry is kept, and later
            // lines can go on filling it.
            if (ParseTransferLine(S.Line, S.Entry, log, true)) {
                S.Entry = FileEntry_T{};
            }
            MatchExternalMailer(S);
            DetectSessionError(S);
            CheckSessionEnd(S);
            ApplyClockSync(S);
        }
        // The log may stop in the middle of a call, so the leftover state is flushed before the
        // sessions are tallied.
        FlushUnconnectedCall(S);
        TallySessions();
        sessions += SessionCount;
        // Has to be read in this round, because ClearStatistics wipes the task counters at the
        // start of the next. Slot 1 matches the task number given to the scan state.
        files += TaskStats[1].FilesRecv + TaskStats[1].FilesSent;
        // Records are numbered from 1, so the count itself is the last valid index.
        for (uint32_t i = 1; i <= SessionCount; ++i) {
            const Session_T& s = *SessionTable[i];
            EXPECT_LE(s.StartTime.size(), SESSION_TIME_LEN);
            EXPECT_LE(s.SystemName.size(), SESSION_NAME_LEN);
            EXPECT_LE(s.Address.size(), SESSION_NAME_LEN);
            EXPECT_LE(s.Location.size(), SESSION_NAME_LEN);
            EXPECT_LE(s.SysopName.size(), SESSION_NAME_LEN);
            EXPECT_LE(s.RemoteMailer.size(), SESSION_MAILER_LEN);
            EXPECT_LE(s.OnlineTime.size(), SESSION_TIME_LEN);
            EXPECT_LE(s.FaxFile.size(), SESSION_PATH_LEN);
            // These fields are signed, so a misread or overflowing number in the junk could show
            // up as a negative value.
            EXPECT_GE(s.BytesReceived, 0);
            EXPECT_GE(s.SecondsReceiving, 0);
        }
    }
    // The lines did reach the hooks: calls ended and files were counted.
    EXPECT_GT(sessions, 100u);
    // Both limits apply to the totals over all types. Without them the width checks would also
    // pass on an empty table.
    EXPECT_GT(files, 10u);
    FreeAllSessions();
    ClearStatistics();
    ExtMailers.clear();
}

} // namespace
} // namespace qv
