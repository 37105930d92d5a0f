// Which lines start, fail, hand over and end calls, for every mailer kind,
// and which BBS-log lines end a visit: tables of real lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/call_events.h"
#include "analysis/log_line.h"
#include "analysis/log_state.h"
#include "config/log_types.h"

namespace qv {
namespace {

// The part of a line before the message column, per mailer kind.
std::string Prefix(uint8_t Type) {
    // Each prefix ends exactly where the message of its kind begins, so its length plus one is the
    // message column counted from 1. "+ 15 Dec 12:34:56 BINK " has 23 characters, which puts the
    // message at column 24, and "+ 12:34:56  " has 12, which puts it at column 13. A blank added
    // or dropped here shifts the message off the column the rows are tested with. A kind without a
    // case gets no prefix.
    switch (Type) {
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_IM:
        return "+ 12:34:56  ";
    case MAILER_BINK:
        return "+ 15 Dec 12:34:56 BINK ";
    case MAILER_CL:
        return "+ 15 Dec 12:34:56 CANT ";
    case MAILER_XM:
        return "+ 15 Dec 12:34:56 XM   ";
    case MAILER_TM:
        return "15/12 12:34:56 ";
    case MAILER_MM:
        return "# 12:34:56 ";
    case MAILER_UU:
        return "12:34:56 ";
    case MAILER_ARG:
        return "+ 15-Dec-97 12:34:56 ";
    case MAILER_UUPC:
        return "12/15-12:34 ";
    default:
        return "";
    }
}

// A line of the kind with Message at its message column.
std::string L(uint8_t Type, std::string_view Message) {
    // The view is turned into a string first because std::string has no operator+ for a
    // string_view before C++26.
    return Prefix(Type) + std::string(Message);
}

// One row of the tables that need just a yes or no. Type holds a MAILER_ value in the dial and
// online-end tests and a BBS_ value in BbsLogoff, so its meaning depends on the table it stands
// in.
struct LineCase {
    uint8_t Type;
    std::string Line;
    bool Expected;
};

// Each kind accepts its own wording alone: "Polling" dials for TM but not for MD, and UUPC needs
// "callup: " in front. The first letter must be a capital, while the rest may be in either case
// for BINK, so "DiAlInG" passes and "dialing" fails. ARG's "Calling" before a quoted program is no
// dial; BbsHandover expects that same line as a handover.
TEST(CallEvents, DialLines) {
    const std::vector<LineCase> cases = {
        {MAILER_MD, L(MAILER_MD, "Calling 2:2/3 (Some BBS)"), true},
        {MAILER_MD, L(MAILER_MD, "Rufe: 2:2/3"), true},
        {MAILER_MD, L(MAILER_MD, "Polling 2:2/3"), false},
        {MAILER_MD, L(MAILER_MD, "calling 2:2/3"), false},
        {MAILER_FD, L(MAILER_FD, "Calling Some BBS, 2:2/3"), true},
        {MAILER_MM, L(MAILER_MM, "Calling 2:2/3"), true},
        {MAILER_IM, L(MAILER_IM, "Calling 2:2/3"), true},
        {MAILER_UU, L(MAILER_UU, "Calling uunet: 0123"), true},
        {MAILER_BINK, L(MAILER_BINK, "Dialing 2:2/3"), true},
        {MAILER_BINK, L(MAILER_BINK, "DiAlInG 2:2/3"), true},
        {MAILER_BINK, L(MAILER_BINK, "dialing 2:2/3"), false},
        {MAILER_BINK, L(MAILER_BINK, "Waehle 2:2/3"), true},
        {MAILER_CL, L(MAILER_CL, "DIALING 2:2/3"), true},
        {MAILER_TM, L(MAILER_TM, "Calling 2:2/3, Try 1"), true},
        {MAILER_TM, L(MAILER_TM, "Polling 2:2/3, Try 1"), true},
        {MAILER_ARG, L(MAILER_ARG, "Calling 2:2/3"), true},
        {MAILER_ARG, L(MAILER_ARG, "Calling \"bbs.bat\""), false},
        {MAILER_UUPC, L(MAILER_UUPC, "callup: Calling uunet via modem"), true},
        {MAILER_UUPC, L(MAILER_UUPC, "Calling uunet"), false},
        {MAILER_MD, "+ 12:34:56  Call", false},
        {MAILER_TYPE_COUNT, "Calling 2:2/3", false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Line);
        // IsDialLine may set this flag, and a set flag changes later answers, so each row starts
        // with a fresh one and the rows can stand in any order.
        bool mailingSeen = false;
        EXPECT_EQ(IsDialLine(c.Line, c.Type, MailerTypeColumn(c.Type), mailingSeen), c.Expected);
    }
}

// The calls share one flag and their order is the test: "Dialling" counts while the flag is false,
// the first "Mailing" line sets it, and from then on "Dialling" is refused while further "Mailing"
// lines still count. Otherwise a log holding both lines for one call would count it twice.
TEST(CallEvents, XeniaStopsDiallingLinesOnceMailingIsSeen) {
    // The two-argument IsDialLine takes no kind or column, so the kind of the log must be set
    // before it is called.
    SetMailerLogType(MAILER_XM);
    bool mailingSeen = false;
    EXPECT_TRUE(IsDialLine(L(MAILER_XM, "Dialling 2:2/3"), mailingSeen));
    EXPECT_FALSE(mailingSeen);
    EXPECT_TRUE(IsDialLine(L(MAILER_XM, "Mailing Some BBS (2:2/3)"), mailingSeen));
    EXPECT_TRUE(mailingSeen);
    EXPECT_FALSE(IsDialLine(L(MAILER_XM, "Dialling 2:2/3"), mailingSeen));
    EXPECT_TRUE(IsDialLine(L(MAILER_XM, "Mailing Other (2:2/4)"), mailingSeen));
}

TEST(CallEvents, RingLines) {
    // What a line does to the caller-info flag: leave it as it was, set it, or clear it. This is
    // kept apart from the Ring result because the two differ: "Incoming call, dial aborted" is a
    // ring and yet leaves the flag alone.
    enum Info { Unchanged, With, Without };
    struct Case {
        uint8_t Type;
        std::string Line;
        bool Ring;
        Info CallerInfo;
    };
    // The rows come in near pairs. "RING" clears the flag and "RING 0123456" sets it, but a text
    // after RING that is itself a modem or status message, such as "RINGING" or "LAST CALLER",
    // makes the line no ring at all. The last row ends before the message column and must be
    // refused without reading past its end.
    const std::vector<Case> cases = {
        {MAILER_FD, L(MAILER_FD, "RING"), true, Without},
        {MAILER_FD, L(MAILER_FD, "RING 0123456"), true, With},
        {MAILER_FD, L(MAILER_FD, "RING/0123456"), true, With},
        {MAILER_FD, L(MAILER_FD, "RING;0123456"), true, With},
        {MAILER_FD, L(MAILER_FD, "RING'0123456"), true, With},
        {MAILER_FD, L(MAILER_FD, "RINGING"), false, Unchanged},
        {MAILER_FD, L(MAILER_FD, "RING RINGING"), false, Unchanged},
        {MAILER_FD, L(MAILER_FD, "RING LAST CALLER 2:2/3"), false, Unchanged},
        {MAILER_FD, L(MAILER_FD, "RING 123BLOCKS RESENT"), false, Unchanged},
        {MAILER_FD, L(MAILER_FD, "RING 123DISCONNECT REASON 3"), false, Unchanged},
        {MAILER_FD, L(MAILER_FD, "ring 0123"), false, Unchanged},
        {MAILER_MD, L(MAILER_MD, "Manual answer"), true, Without},
        {MAILER_IM, L(MAILER_IM, "Manual answer now"), false, Unchanged},
        {MAILER_BINK, L(MAILER_BINK, "RING"), true, Without},
        {MAILER_BINK, L(MAILER_BINK, "Ring 0123"), true, With},
        {MAILER_BINK, L(MAILER_BINK, "RING RINGING"), false, Unchanged},
        {MAILER_BINK, L(MAILER_BINK, "RING from last caller"), false, Unchanged},
        {MAILER_BINK, L(MAILER_BINK, "Incoming call, dial aborted"), true, Unchanged},
        {MAILER_XM, L(MAILER_XM, "'Incoming call, dial aborted"), true, Unchanged},
        {MAILER_CL, L(MAILER_CL, "'RING"), false, Unchanged},
        {MAILER_TM, L(MAILER_TM, "RING detected [0123456]"), true, With},
        {MAILER_TM, L(MAILER_TM, "RING"), false, Unchanged},
        {MAILER_MM, L(MAILER_MM, "Serial: RING"), true, Without},
        {MAILER_MM, L(MAILER_MM, "Serial: RING 0123"), true, With},
        {MAILER_MM, L(MAILER_MM, "Serial: Force manual answer"), true, Without},
        {MAILER_MM, L(MAILER_MM, "Force manual answer"), true, Without},
        {MAILER_UU, L(MAILER_UU, "Incoming device ttyS0"), true, Without},
        {MAILER_ARG, L(MAILER_ARG, "Answering call"), true, Without},
        {MAILER_UUPC, L(MAILER_UUPC, "loginbypass: uunet"), true, Without},
        {MAILER_UUPC, L(MAILER_UUPC, "RING"), false, Unchanged},
        {MAILER_FD, "+ 12:34:56", false, Unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        // Each line runs with the flag false and then true, because a single starting value could
        // not tell an untouched flag from one written with the same value.
        for (bool before : {false, true}) {
            bool info = before;
            EXPECT_EQ(IsRingLine(c.Line, c.Type, MailerTypeColumn(c.Type), info), c.Ring);
            // For Unchanged the flag must equal its starting value; otherwise it must be true for
            // With and false for Without, whatever it was before. "RING 0123456" thus expects true
            // in both rounds, and "RING RINGING" expects false, then true.
            EXPECT_EQ(info, c.CallerInfo == Unchanged ? before : c.CallerInfo == With);
        }
    }
}

// A reason is both input and output: Before is what the call already holds, After what it must
// hold once the line is read. Rows with "old" in Before show that TM and UU replace an earlier
// reason.
TEST(CallEvents, FailureReasons) {
    struct Case {
        uint8_t Type;
        uint8_t Direction;
        std::string Line;
        std::string Before;
        std::string After;
    };
    // Where the reason is cut from depends on the kind. TM's dial line gives the text after its
    // second comma, with the leading blank, so "Try 1, BUSY" yields " BUSY"; one comma or a
    // CONNECT gives none. UU's script failure gives the text in the brackets, and other rows give
    // the whole message. Direction matters too: "BUSY" is a reason for FD on an outgoing call but
    // not on an incoming one.
    const std::vector<Case> cases = {
        {MAILER_TM, DIRECTION_OUT, L(MAILER_TM, "Calling 2:2/3, Try 1, BUSY"), "", " BUSY"},
        {MAILER_TM, DIRECTION_OUT, L(MAILER_TM, "Calling 2:2/3, Try 1, NO DIAL"), "old",
         " NO DIAL"},
        {MAILER_TM, DIRECTION_OUT, L(MAILER_TM, "Calling 2:2/3, CONNECT 9600, x"), "", ""},
        {MAILER_TM, DIRECTION_OUT, L(MAILER_TM, "Calling 2:2/3 only one, comma"), "", ""},
        {MAILER_TM, DIRECTION_IN, L(MAILER_TM, "Incoming call rejected: no password"), "",
         "Incoming call rejected: no password"},
        {MAILER_TM, DIRECTION_IN, L(MAILER_TM, "NO CARRIER"), "", ""},
        {MAILER_UU, DIRECTION_OUT, L(MAILER_UU, "Connection error (3)"), "old",
         "Connection error (3)"},
        {MAILER_UU, DIRECTION_OUT, L(MAILER_UU, "User Cancel"), "", "User Cancel"},
        {MAILER_UU, DIRECTION_OUT, L(MAILER_UU, "Script failed (no login prompt) at 3"), "",
         "no login prompt"},
        {MAILER_UU, DIRECTION_OUT, L(MAILER_UU, "BUSY"), "", ""},
        {MAILER_UU, DIRECTION_IN, L(MAILER_UU, "No carrier"), "", "No carrier"},
        {MAILER_FD, DIRECTION_OUT, L(MAILER_FD, "NO CARRIER"), "", "NO CARRIER"},
        {MAILER_FD, DIRECTION_OUT, L(MAILER_FD, "No dialtone"), "", "No dialtone"},
        {MAILER_FD, DIRECTION_OUT, L(MAILER_FD, "no answer"), "", "no answer"},
        {MAILER_FD, DIRECTION_OUT, L(MAILER_FD, "Busy"), "", "Busy"},
        {MAILER_FD, DIRECTION_OUT, L(MAILER_FD, "Modem error"), "", "Modem error"},
        {MAILER_FD, DIRECTION_OUT, L(MAILER_FD, "DELAYED"), "", "DELAYED"},
        {MAILER_FD, DIRECTION_OUT, L(MAILER_FD, "Aborted by operator"), "", "Aborted by operator"},
        {MAILER_FD, DIRECTION_IN, L(MAILER_FD, "BUSY"), "", ""},
        {MAILER_FD, DIRECTION_IN, L(MAILER_FD, "No Carrier"), "", "No Carrier"},
        {MAILER_FD, DIRECTION_IN, L(MAILER_FD, "Call rejected"), "", "Call rejected"},
        {MAILER_FD, DIRECTION_IN, "! 12:34:56  Handshake lost", "", "Handshake lost"},
        // Once set for these kinds, a reason is kept.
        {MAILER_FD, DIRECTION_OUT, L(MAILER_FD, "NO CARRIER"), "BUSY", "BUSY"},
        {MAILER_BINK, DIRECTION_OUT, L(MAILER_BINK, "BUSY"), "", "BUSY"},
        {MAILER_BINK, DIRECTION_OUT,
         L(MAILER_BINK, "NO CARRIER and a text much longer than the reason field holds"), "",
         "NO CARRIER and a text much longer than the re"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        std::string reason = c.Before;
        // The result must be true exactly when the reason changed, so it is derived from the row
        // and not stored. The row that keeps "BUSY" therefore expects false although its line
        // holds a failure word. 45 is the longest reason kept: the last row is cut after "the re",
        // its 45th character.
        EXPECT_EQ(
            ParseFailureReason(c.Line, c.Type, MailerTypeColumn(c.Type), c.Direction, reason, 45),
            c.After != c.Before);
        EXPECT_EQ(reason, c.After);
    }
}

// The failure words are looked for sixteen characters at a time: a word is
// found at every place in the line, across and at the ends of those blocks,
// in either case, and only in the directions it belongs to; a word cut by the
// line's end, or one whose letters stand apart, is none.
TEST(CallEvents, FailureWordAtEveryPlaceOfTheLine) {
    // In and Out say whether the word counts as a failure on an incoming and on an outgoing call.
    struct Word {
        std::string Text;
        bool In;
        bool Out;
    };
    // The spellings mix upper, lower and mixed case on purpose, since the search must not depend
    // on it. REJECT and NO CARRIER count in both directions, the others on outgoing calls alone.
    const Word words[] = {{"REJECT", true, true},     {"no carrier", true, true},
                          {"No Answer", false, true}, {"NO DIALTONE", false, true},
                          {"busy", false, true},      {"Error", false, true},
                          {"DELAYED", false, true},   {"abort", false, true}};
    for (const Word& w : words) {
        // Starts 0 to 39 cover two full blocks of sixteen and part of a third. "no carrier" at 10,
        // for example, fills positions 10 to 19 and so crosses the edge at 16.
        for (size_t at = 0; at < 40; ++at) {
            // Letters that begin words, but no word of their own, before it.
            std::string line(at, ' ');
            // The filler repeats every 14 characters, not 16, so it falls differently in each
            // block: position 0 holds 'r', position 16 holds 'b'. Its letters start many false
            // candidates that the search must drop before it reaches the real word.
            for (size_t i = 0; i < at; ++i)
                line[i] = "rnbedaRNBEDA x"[i % 14];
            // Each word is tried whole and then one letter short: "busy" must be found, "bus" must
            // not.
            for (size_t cut : {w.Text.size(), w.Text.size() - 1}) {
                // At every third position the text stops right after the word, which tests a match
                // that touches the end of the line; elsewhere " ." follows, so a shortened word is
                // also tested with more text behind it.
                const std::string text = line + w.Text.substr(0, cut) + (at % 3 == 0 ? "" : " .");
                SCOPED_TRACE(text);
                const bool whole = cut == w.Text.size();
                std::string reason;
                // Column 1 makes the whole text the message, so the position in the loop is also
                // the position in the searched text.
                EXPECT_EQ(ParseFailureReason(text, MAILER_FD, 1, DIRECTION_IN, reason, 45),
                          whole && w.In);
                // FD keeps a reason once it is set, so one left over from the incoming call would
                // make the next call return false even for a matching word.
                reason.clear();
                EXPECT_EQ(ParseFailureReason(text, MAILER_FD, 1, DIRECTION_OUT, reason, 45),
                          whole && w.Out);
                reason.clear();
                // Neither direction: REJECT alone.
                EXPECT_EQ(ParseFailureReason(text, MAILER_FD, 1, 0, reason, 45),
                          whole && w.Text == "REJECT");
            }
        }
    }
}

// The same line can mean different things depending on what is known of the call: "Spawn: RA.EXE"
// hands a plain call to the BBS but not an addressed one, and "Spawning external mailer" is a
// handover for a fax call alone.
TEST(CallEvents, BbsHandover) {
    const CallState_T plain;
    const CallState_T fax{false, true};
    const CallState_T addressed{true, false};
    struct Case {
        uint8_t Type;
        std::string Line;
        CallState_T Call;
        bool Expected;
        // The name expected in the output, empty where the line must not give one. For a plain
        // call the external mailer line is no handover but still fills in "external mailer", so
        // the result and the name are checked separately.
        std::string SystemName;
    };
    // Several rows differ in a single detail: errorlevel 12 is refused where 10 "to BBS" and 11
    // "to start FAX-Receive" are accepted, and ARG needs the quoted program, since "Calling 2:2/3"
    // is a dial line.
    const std::vector<Case> cases = {
        {MAILER_MD, L(MAILER_MD, "Spawn: RA.EXE -N1"), plain, true, ""},
        {MAILER_MD, L(MAILER_MD, "Starte BBS"), plain, true, ""},
        {MAILER_MD, L(MAILER_MD, "Spawn: DOUSR.BAT"), plain, false, ""},
        {MAILER_MD, L(MAILER_MD, "exiting WITH errorlevel 100"), plain, true, ""},
        {MAILER_MD, L(MAILER_MD, "Spawn: RA.EXE"), addressed, false, ""},
        {MAILER_FD, L(MAILER_FD, "Incoming call"), plain, true, ""},
        {MAILER_IM, L(MAILER_IM, "Exiting with errorlevel 5"), plain, true, ""},
        {MAILER_IM, L(MAILER_IM, "Connect message exit 99"), plain, true, ""},
        {MAILER_IM, L(MAILER_IM, "Connect 9600"), plain, false, ""},
        {MAILER_BINK, L(MAILER_BINK, "Spawning BBS"), plain, true, ""},
        {MAILER_BINK, L(MAILER_BINK, "Spawning external mailer ifcico"), plain, false,
         "external mailer"},
        {MAILER_BINK, L(MAILER_BINK, "Spawning external mailer ifcico"), fax, true, ""},
        {MAILER_CL, L(MAILER_CL, "Starte Mailbox"), plain, true, ""},
        {MAILER_CL, L(MAILER_CL, "Exiting to BBS"), plain, true, ""},
        {MAILER_TM, L(MAILER_TM, "Human caller"), plain, true, ""},
        {MAILER_TM, L(MAILER_TM, "Detected modem word FAX"), plain, true, ""},
        {MAILER_TM, L(MAILER_TM, "Detected modem word CONNECT"), plain, false, ""},
        {MAILER_MM, L(MAILER_MM, "Exit with errorlevel 10 to BBS"), plain, true, ""},
        {MAILER_MM, L(MAILER_MM, "Exit with errorlevel 11 to start FAX-Receive"), plain, true, ""},
        {MAILER_MM, L(MAILER_MM, "Exit with errorlevel 12"), plain, false, ""},
        {MAILER_XM, L(MAILER_XM, "Calling application BBS.EXE"), plain, true, ""},
        {MAILER_ARG, L(MAILER_ARG, "Calling \"bbs.bat\""), plain, true, ""},
        {MAILER_ARG, L(MAILER_ARG, "Starting \"bbs.bat\""), plain, true, ""},
        {MAILER_ARG, L(MAILER_ARG, "Calling 2:2/3"), plain, false, ""},
        {MAILER_UU, L(MAILER_UU, "Calling application BBS.EXE"), plain, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        // The name starts empty in each row, so a name set by one line cannot satisfy the check of
        // the next.
        std::string name;
        EXPECT_EQ(IsBbsHandoverLine(c.Line, c.Type, MailerTypeColumn(c.Type), c.Call, name, 35),
                  c.Expected);
        EXPECT_EQ(name, c.SystemName);
    }
}

// The name runs to a delimiter that belongs to the kind: " from " for BINK and CL, a comma for TM.
// With nothing before "from", the text is kept whole, so "Sysop:  from Berlin" gives "from
// Berlin". The colon is required for BINK and XM but not for MM and IM. The last row is cut at the
// limit of 35 characters, after "Longer Th".
TEST(CallEvents, SysopNames) {
    struct Case {
        uint8_t Type;
        std::string Line;
        const char* Sysop; // nullptr: not set
    };
    const std::vector<Case> cases = {
        {MAILER_BINK, L(MAILER_BINK, "Sysop: John Doe from Berlin"), "John Doe"},
        {MAILER_BINK, L(MAILER_BINK, "Sysop: John Doe"), "John Doe"},
        {MAILER_BINK, L(MAILER_BINK, "SYSOP : Jane Roe  "), "Jane Roe"},
        {MAILER_BINK, L(MAILER_BINK, "Sysop:  from Berlin"), "from Berlin"},
        {MAILER_BINK, L(MAILER_BINK, "Sysop John Doe"), nullptr},
        {MAILER_CL, L(MAILER_CL, "Sysop: John Doe from Berlin"), "John Doe"},
        {MAILER_TM, L(MAILER_TM, "Sysop: John Doe, Berlin"), "John Doe"},
        {MAILER_MM, L(MAILER_MM, "Sysop John Doe"), "John Doe"},
        {MAILER_XM, L(MAILER_XM, "Sysop: John Doe"), "John Doe"},
        {MAILER_XM, L(MAILER_XM, "Sysop  John Doe"), nullptr},
        {MAILER_FD, L(MAILER_FD, "Sysop: John Doe"), "John Doe"},
        {MAILER_IM, L(MAILER_IM, "SYSOP  Jane Roe"), "Jane Roe"},
        {MAILER_UU, L(MAILER_UU, "Sysop: John Doe"), nullptr},
        {MAILER_ARG, L(MAILER_ARG, "Sysop: John Doe"), nullptr},
        {MAILER_FD, L(MAILER_FD, "Sysop: Somebody With A Name Much Longer Than The Field"),
         "Somebody With A Name Much Longer Th"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        // The marker text shows that a refused line leaves the caller's value alone; an empty
        // start could not tell that from a cleared one.
        std::string sysop = "unchanged";
        EXPECT_EQ(ExtractSysopName(c.Line, c.Type, MailerTypeColumn(c.Type), sysop, 35),
                  c.Sysop != nullptr);
        EXPECT_EQ(sysop, c.Sysop ? c.Sysop : "unchanged");
    }
}

TEST(CallEvents, SessionEnd) {
    struct Case {
        uint8_t Type;
        std::string Line;
        // Whether the start of another call also ends this one. "Dialing 2:2/3" is in the table
        // with both values and expects false, then true.
        bool AlsoNewCall;
        bool Expected;
    };
    // For TM a message that begins with \xFE ends the session unless "Incoming call" or "Outgoing
    // call" follows. The blank after \xFE matters in the source as well, since a hex escape takes
    // in all hex digits that follow it. For FD and MD the "$" must be the first character of the
    // line, so one at the message column does not count. A BINK line without a message ends
    // nothing, even when new calls count.
    const std::vector<Case> cases = {
        {MAILER_BINK, L(MAILER_BINK, "Seconds: 120"), false, true},
        {MAILER_BINK, L(MAILER_BINK, "Seconds: 120 Ext Mail"), false, false},
        {MAILER_BINK, L(MAILER_BINK, "Sekunden: 120"), false, true},
        {MAILER_BINK, L(MAILER_BINK, "begin, BinkleyTerm 2.60"), false, true},
        {MAILER_BINK, L(MAILER_BINK, "end, 2:2/3"), false, true},
        {MAILER_BINK, L(MAILER_BINK, "End of EMSI Session"), false, true},
        {MAILER_BINK, L(MAILER_BINK, "Ende der Sitzung"), false, true},
        {MAILER_BINK, L(MAILER_BINK, "Dialing 2:2/3"), false, false},
        {MAILER_BINK, L(MAILER_BINK, "Dialing 2:2/3"), true, true},
        {MAILER_BINK, L(MAILER_BINK, "RING 0123"), true, true},
        {MAILER_BINK, "+ 15 Dec 12:34:56 BINK", true, false},
        {MAILER_CL, L(MAILER_CL, "Seconds: 120"), false, true},
        {MAILER_CL, L(MAILER_CL, "FREC Done 3 files"), false, true},
        {MAILER_CL, L(MAILER_CL, "Sekunden: 120"), false, false},
        {MAILER_TM, L(MAILER_TM, "\xFE Session done"), false, true},
        {MAILER_TM, L(MAILER_TM, "\xFE Incoming call: 2:2/3"), false, false},
        {MAILER_TM, L(MAILER_TM, "\xFE Outgoing call: 2:2/3"), false, false},
        {MAILER_TM, L(MAILER_TM, "\xFE"), false, true},
        {MAILER_TM, L(MAILER_TM, "Handshake failure"), false, true},
        {MAILER_TM, L(MAILER_TM, "Fax document received"), false, true},
        {MAILER_TM, L(MAILER_TM, "Page sent"), false, true},
        {MAILER_MM, L(MAILER_MM, "Hang up"), false, true},
        {MAILER_IM, L(MAILER_IM, "From 2:2/3"), false, true},
        {MAILER_IM, L(MAILER_IM, "To 2:2/3"), false, true},
        {MAILER_IM, L(MAILER_IM, "Terminating call"), false, true},
        {MAILER_XM, L(MAILER_XM, "Incoming session for 2:2/3"), false, true},
        {MAILER_XM, L(MAILER_XM, "Connection for 2:2/3"), false, true},
        {MAILER_XM, L(MAILER_XM, "Mail failed"), false, true},
        {MAILER_XM, L(MAILER_XM, "FAX File received"), false, true},
        {MAILER_UU, L(MAILER_UU, "- 3 connections made"), false, true},
        {MAILER_UU, L(MAILER_UU, "3 connections made"), false, false},
        {MAILER_ARG, L(MAILER_ARG, "Session complete"), false, true},
        {MAILER_ARG, L(MAILER_ARG, "Session aborted"), false, true},
        {MAILER_UUPC, L(MAILER_UUPC, "uucico: 12 packets transferred, 0 errors"), false, true},
        {MAILER_FD, "$ 12:34:56  Cost 1.20", false, true},
        {MAILER_MD, "$ 12:34:56  Cost 1.20", false, true},
        {MAILER_FD, L(MAILER_FD, "$ not in column 1"), false, false},
        {MAILER_FD, L(MAILER_FD, "RING"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        // The column is passed as a variable that the call may change, so it is set anew for each
        // row; a shifted value would make the next line be read at the wrong place.
        uint8_t column = MailerTypeColumn(c.Type);
        bool mailingSeen = false;
        EXPECT_EQ(IsSessionEndLine(c.Line, c.Type, c.AlsoNewCall, column, mailingSeen), c.Expected);
    }
    // The valid-line test moves the column first.
    uint8_t column = 24;
    bool mailingSeen = false;
    // "T1 " adds three characters before the BINK tag, so the message begins at column 27 and not
    // 24. The line is recognised only if "Seconds:" is looked for at the moved column, and the
    // caller gets that column back.
    EXPECT_TRUE(IsSessionEndLine("+ 15 Dec 12:34:56 T1 BINK Seconds: 5", MAILER_BINK, false, column,
                                 mailingSeen));
    EXPECT_EQ(column, 27);
}

// These lines show that the mailer runs again after the BBS. A dashed start line counts only with
// a possible date: 15 Dec passes, 45 Dec does not. "Exit code = 0" without its prefix fails
// because nothing stands at ARG's message column.
TEST(CallEvents, OnlineSessionEnd) {
    const std::vector<LineCase> cases = {
        {MAILER_MD, L(MAILER_MD, "Return code=5"), true},
        {MAILER_MD, "$ 12:34:56  Cost 0.00", true},
        {MAILER_MD, L(MAILER_MD, "Spawn: RA.EXE"), false},
        {MAILER_FD, "----------  Mon 15 Dec 97, FrontDoor 2.32", true},
        {MAILER_IM, "----------  Mon 15 Dec 97, InterMail", true},
        {MAILER_FD, "----------  Mon 45 Dec 97, FrontDoor 2.32", false},
        {MAILER_BINK, L(MAILER_BINK, "begin, BinkleyTerm"), true},
        {MAILER_BINK, L(MAILER_BINK, "Returned from BBS"), false},
        {MAILER_TM, L(MAILER_TM, "Returned to T-Mail with errorlevel 5"), true},
        {MAILER_MM, L(MAILER_MM, "McMail 1.00 coming up., 15 Dec 1997"), true},
        {MAILER_MM, L(MAILER_MM, "McMail 1.00 is back"), false},
        {MAILER_XM, L(MAILER_XM, "Returned from application"), true},
        {MAILER_ARG, L(MAILER_ARG, "Exit code = 0"), true},
        {MAILER_ARG, "Exit code = 0", false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Line);
        uint8_t column = MailerTypeColumn(c.Type);
        bool mailingSeen = false;
        // The false leaves out new calls as an end, so the rows test the return wording alone.
        EXPECT_EQ(IsOnlineSessionEnd(c.Line, c.Type, false, column, mailingSeen), c.Expected);
    }
}

TEST(CallEvents, BbsLogoff) {
    // These 19 characters put the message at column 20, the column the separator test below passes
    // by hand.
    const std::string pro = "15-Dec-97 12:34:56 ";
    // Small differences decide: "End, 5 mins" ends a MAX visit but "Ended" does not; the CC line
    // with one blank after the time is refused because its message starts a column early; and a
    // row of asterisks that ends in a blank is no PCB end. For RA "Lost Carrier" counts and "NO
    // CARRIER" does not.
    const std::vector<LineCase> cases = {
        {BBS_PRO, pro + "User logged off", true},
        {BBS_PRO, pro + "Sysop hung up", true},
        {BBS_PRO, pro + "Hanging up", true},
        {BBS_PRO, pro + "Hangup from user", true},
        {BBS_PRO, pro + "Caller 123 HangUp Detected", true},
        {BBS_PRO, pro + "Caller 1234 User thrown out", true},
        {BBS_PRO, pro + "User logged on", false},
        {BBS_MAX, "+ 15 Dec 12:34:56 MAX  Verbindung beendet", true},
        {BBS_MAX, "+ 15 Dec 12:34:56 MAX  John went off-line", true},
        {BBS_MAX, "+ 15 Dec 12:34:56 MAX  Anrufer legt auf", true},
        {BBS_MAX, "+ 15 Dec 12:34:56 MAX  Ende, 5 mins", true},
        {BBS_MAX, "+ 15 Dec 12:34:56 MAX  End, 5 mins", true},
        {BBS_MAX, "+ 15 Dec 12:34:56 MAX  Ended", false},
        {BBS_SB, "15-Dec-97 12:34  User offline", true},
        {BBS_SB, "15-Dec-97 12:34  Carrier lost", true},
        {BBS_CC, "# 12:34:56  User offline", true},
        {BBS_CC, "# 12:34:56  User time limit exceeded", true},
        {BBS_CC, "# 12:34:56 User offline", false},
        {BBS_PCB, "********************", true},
        {BBS_PCB, "******************* ", false},
        {BBS_SG, "12:30pm  John Doe logged off", true},
        {BBS_SG, "12:30pm  John Doe logged on", false},
        {BBS_RA, "> 12:34:56  User off-line", true},
        {BBS_RA, "> 12:34:56  User disconnected", true},
        {BBS_RA, "> 12:34:56  Name entered is unacceptable", true},
        {BBS_RA, "> 12:34:56  Exit to DOS at errorlevel 1", true},
        {BBS_ELE, "  12:34:56  Exit to DOS at errorlevel 1", false}, // ELE's column is 1
        {BBS_RA, "> 12:34:56  NO CARRIER", false},
        {BBS_RA, "> 12:34:56  Lost Carrier", true},
        {BBS_PCB, "12-15-97 (12:34) carrier lost", true},
        {9, "anything with LOST CARRIER", true},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Line);
        // This form of IsBbsLogoffLine is given no column, so the log type must be set first for
        // each row.
        SetBbsLogType(c.Type);
        // Both flags live across the lines of one visit, so they are reset here to make each row a
        // visit of its own.
        bool separator = false;
        bool ended = false;
        EXPECT_EQ(IsBbsLogoffLine(c.Type, c.Line, separator, ended), c.Expected);
        // The ended flag must agree with the result, also for refused lines, which have to leave
        // it false.
        EXPECT_EQ(ended, c.Expected);
    }
}

// The first separator of a visit is merely noted in seen, and the second ends the visit. The
// caller must therefore keep the same flag for all lines of one visit and start the next with a
// cleared one.
TEST(CallEvents, ProboardVisitEndsAtTheSecondSeparator) {
    const std::string separator = "15-Dec-97 12:34:56 " + std::string(53, '-');
    bool seen = false;
    bool ended = false;
    EXPECT_FALSE(IsBbsLogoffLine(BBS_PRO, separator, 20, seen, ended));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(ended);
    // An ordinary line between the two separators must not clear seen, or the second would be
    // taken for a first and the visit would not end.
    EXPECT_FALSE(IsBbsLogoffLine(BBS_PRO, "15-Dec-97 12:35:00 Reading mail", 20, seen, ended));
    EXPECT_TRUE(IsBbsLogoffLine(BBS_PRO, separator, 20, seen, ended));
    EXPECT_TRUE(ended);
    // 52 dashes are no separator.
    bool seen2 = false;
    // A new flag is used because seen is already true. The value of ended is still true from the
    // visit above, so the check rests on the result and on seen2.
    EXPECT_FALSE(
        IsBbsLogoffLine(BBS_PRO, "15-Dec-97 12:34:56 " + std::string(52, '-'), 20, seen2, ended));
    EXPECT_FALSE(seen2);
}

// The short forms take what they are not given from the log type set last, so the same line can
// get another answer once the type changes.
TEST(CallEvents, ShortFormsReadTheCurrentLog) {
    SetMailerLogType(MAILER_BINK);
    // One variable serves as the mailing flag of the dial test and the caller-info flag of the
    // ring test; its value is not checked here.
    bool flag = false;
    EXPECT_TRUE(IsDialLine(L(MAILER_BINK, "Dialing 2:2/3"), flag));
    EXPECT_TRUE(IsRingLine(L(MAILER_BINK, "RING"), flag));
    std::string text;
    EXPECT_TRUE(ParseFailureReason(L(MAILER_BINK, "BUSY"), DIRECTION_OUT, text, 45));
    // The text still holds "BUSY" from the call before, so this also shows that a found sysop name
    // replaces what was there.
    EXPECT_TRUE(ExtractSysopName(L(MAILER_BINK, "Sysop: A B"), text, 35));
    EXPECT_EQ(text, "A B");
    // The empty braces stand for a call with the default state, like plain in the handover test.
    EXPECT_TRUE(IsBbsHandoverLine(L(MAILER_BINK, "Exiting to BBS"), MAILER_BINK, {}, text, 35));
    SetMailerLogType(MAILER_FD);
    // With FD set, the message is expected at column 13, which in this BINK line falls inside the
    // time, at "34:56 BINK". The line that was a dial before is therefore refused.
    EXPECT_FALSE(IsDialLine(L(MAILER_BINK, "Dialing 2:2/3"), flag));
}

} // namespace
} // namespace qv
