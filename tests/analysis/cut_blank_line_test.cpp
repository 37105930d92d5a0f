// A cut that collapses the head of a log leaves, where the head's rest was,
// lines of blanks at the log's front. Every reader must pass over it as
// over an empty line: no line test of any kind (every built-in mailer, BBS
// and fax kind, and a definition file's log) takes a date, a call, an end or
// anything else from it, and a day loaded from a log behind such lines is
// the day loaded from the log alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/call_events.h"
#include "analysis/cost_lines.h"
#include "analysis/day_loader.h"
#include "analysis/log_line.h"
#include "analysis/sd_file.h"
#include "analysis/session.h"
#include "tests/analysis/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

// Blank lines as a collapse leaves them (the line end aside, which the
// readers take off): from one blank up to a block less one byte.
std::vector<std::string> BlankLines() {
    return {"",
            " ",
            std::string(79, ' '),
            std::string(254, ' '),
            std::string(255, ' '),
            std::string(4094, ' ')};
}

// The tests that give a line a meaning outside a call, for every kind; the
// names of those that found one. (What is asked only of a line inside a
// call - its sysop, mailer, costs, failure reason - is never asked of lines
// at a log's front, which precede every call.)
std::vector<std::string> MeaningsOf(std::string_view Line) {
    const Date_T Today{18, 12, 2026};
    std::vector<std::string> Found;
    auto Check = [&](bool Said, const std::string& What) {
        if (Said) Found.push_back(What);
    };
    for (uint8_t Type = 0; Type < MAILER_TYPE_COUNT; ++Type) {
        const std::string Kind = "mailer " + std::to_string(Type) + ": ";
        uint8_t Column = MailerTypeColumn(Type);
        bool Flag = false;
        Date_T Date;
        Check(ParseMailerDate(Line, Type, Date, Column, Today), Kind + "date");
        Check(ParseLineDate(Line, Type, Date, Today), Kind + "line date");
        Check(IsDialLine(Line, Type, Column, Flag), Kind + "dial");
        Check(IsRingLine(Line, Type, Column, Flag), Kind + "ring");
        Check(IsSessionEndLine(Line, Type, true, Column, Flag), Kind + "session end");
        Check(IsOnlineSessionEnd(Line, Type, true, Column, Flag), Kind + "online end");
    }
    for (const uint8_t Type : {uint8_t(2), uint8_t(3)}) {
        Date_T Date;
        Check(ParseLineDate(Line, Type, Date, Today), "LOG list style " + std::to_string(Type));
    }
    for (uint8_t Type = 0; Type < BBS_TYPE_COUNT; ++Type) {
        const std::string Kind = "BBS " + std::to_string(Type) + ": ";
        uint8_t Column = 13;
        bool Seen = false, Ended = false;
        Date_T Date;
        Check(ParseBbsDate(Line, Type, Date, Column, Today), Kind + "date");
        Check(ParseLineDate(Line, uint8_t(50 + Type), Date, Today), Kind + "line date");
        Check(IsBbsLogoffLine(Type, Line, Column, Seen, Ended), Kind + "logoff");
    }
    for (FaxLog_T Kind : {FaxLog_T::internal, FaxLog_T::bgfax, FaxLog_T::tm}) {
        Date_T Date;
        Check(ParseFaxDate(Line, Kind, Date), "fax date");
        Check(IsFaxReceivedLine(Kind, Line, 16), "fax received");
    }
    return Found;
}

TEST(CutBlankLine, NoLineTestOfAnyKindFindsAMeaningInIt) {
    ASSERT_TRUE(ReadMailerSdFile(std::string(QV_SOURCE_DIR) + "/examples/BINKD.SD"));
    for (const std::string& Line : BlankLines())
        EXPECT_EQ(MeaningsOf(Line), std::vector<std::string>{}) << Line.size() << " blanks";
    MailerSd = MailerSd_T{};
}

std::string Fixture(std::string_view Name) {
    return test::ReadFileBytes(std::string(QV_TEST_DATA_DIR) + "/" + std::string(Name));
}

// What a loaded day shows of its sessions.
std::vector<std::string> DayShown() {
    std::vector<std::string> Shown;
    for (uint32_t I = 1; I <= SessionCount; ++I) {
        const Session_T& S = *SessionTable[size_t(I)];
        Shown.push_back(S.StartTime + "|" + S.SystemName + "|" + S.Address + "|" + S.OnlineTime +
                        "|" + std::to_string(S.FilesReceived) + "|" +
                        std::to_string(S.BytesReceived) + "|" + std::to_string(S.Direction));
    }
    return Shown;
}

class CutBlankLineDay : public test::EngineTest {};

TEST_F(CutBlankLineDay, ADayLoadedBehindTheLineIsTheSameDay) {
    struct Case {
        const char* Fixture;
        uint8_t Type;
        const char* Sd; // a definition file, or none
        Date_T Day;
    } Cases[] = {
        {"fd_inbound_file.log", MAILER_FD, nullptr, Date_T{15, 12, 1999}},
        {"fd_failed_out.log", MAILER_FD, nullptr, Date_T{15, 12, 1999}},
        {"bink_task2.log", MAILER_BINK, nullptr, Date_T{15, 12, 1999}},
        {"binkd_at_once.log", MAILER_MSD, "/examples/BINKD.SD", Date_T{15, 12, 1999}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Fixture);
        if (C.Sd) {
            ASSERT_TRUE(ReadMailerSdFile(std::string(QV_SOURCE_DIR) + C.Sd));
        }
        const std::string Log = Fixture(C.Fixture);
        std::vector<std::string> Days[2];
        for (int Blank = 0; Blank < 2; ++Blank) {
            FreeAllSessions();
            ClearStatistics();
            std::string Blanks;
            for (int Line = 0; Line < 50; ++Line)
                Blanks += std::string(Line % 2 ? 78 : 13, ' ') + "\r\n";
            UseLog(1, C.Type, std::string(Blank ? "B" : "A") + C.Fixture,
                   (Blank ? Blanks : std::string()) + Log);
            ViewDate = C.Day;
            ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
            Days[Blank] = DayShown();
        }
        EXPECT_FALSE(Days[0].empty()) << "a day with calls";
        EXPECT_EQ(Days[0], Days[1]);
        MailerSd = MailerSd_T{};
    }
}

} // namespace
} // namespace qv
