// Single lines: what the reader stores from a line, and the line the writer
// gives for that value.
#include <functional>

#include "setup/config/keyword_table.h"
#include "tests/setup/setup_test_support.h"

namespace qv::test {
namespace {

using namespace qv::setup;

struct LineCase {
    const char* Input;
    std::function<bool(const SetupConfig_T&)> Holds;
    const char* Written; // nullptr: the line is kept as written, not held
};

class SingleLine : public SetupConfigTest {};

TEST_F(SingleLine, EachLineGivesItsValueAndIsWrittenInTheViewersForm) {
    const LineCase Cases[] = {
        {"SYSOP Joe Sysop", [](auto& C) { return C.Sysop == "Joe Sysop"; }, "SYSOP Joe Sysop"},
        {"SYSOP ", [](auto& C) { return C.Sysop.empty(); }, "SYSOP "},
        {"REP_NM_SUBJ Line $TASK$; day $DATE$",
         [](auto& C) { return C.RepNmSubj == "Line $TASK$; day $DATE$"; },
         "REP_NM_SUBJ Line $TASK$; day $DATE$"},
        {"ARC_PATH /var/Archive", [](auto& C) { return C.ArcPath == "/var/Archive"; },
         "ARC_PATH /var/Archive"},
        // The viewer knows MSD and BSD, not SD: the code stays as written.
        {"MAILER sd", [](auto& C) { return C.Mailer == "SD"; }, "MAILER SD"},
        {"BBS SD", [](auto& C) { return C.Bbs == "SD"; }, "BBS SD"},
        {"LANGUAGE german", [](auto& C) { return C.Language == "Deutsch"; }, "LANGUAGE Deutsch"},
        {"PKT_PASSWORD geheim", [](auto& C) { return C.PktPassword == "geheim"; },
         "PKT_PASSWORD geheim"},
        {"NEWMAIL_NM", [](auto& C) { return C.NewmailNm.empty(); }, ";;NEWMAIL_NM "},
        {"SAVE_LAST n", [](auto& C) { return C.SaveLast == 0; }, "SAVE_LAST NO"},
        // Only J and Y switch on for the viewer.
        {"SAVE_LAST +", [](auto& C) { return C.SaveLast == 0; }, "SAVE_LAST NO"},
        {"NEW_MAIL_FLAG L", [](auto& C) { return C.NewMailFlag == NEW_MAIL_LASTREAD; },
         "NEW_MAIL_FLAG L"},
        {"MAX_TASKS 7", [](auto& C) { return C.MaxTasks == 7; }, "MAX_TASKS 7"},
        // A number followed by a comment is the number.
        {"CUT_DAYS 14 ; two weeks", [](auto& C) { return C.CutDays == 14; }, "CUT_DAYS 14"},
        {"SAVER 5 minutes", [](auto& C) { return C.Saver == 5; }, "SAVER 5"},
        // The terminal's own line count: held as 0.
        {"LINES DETECT", [](auto& C) { return C.Lines == 0; }, "LINES DETECT"},
        {"lines detect", [](auto& C) { return C.Lines == 0; }, "LINES DETECT"},
        {"CUT_SIZE_ABOVE 300000", [](auto& C) { return C.CutSizeAbove == 300000; },
         "CUT_SIZE_ABOVE 300000"},
        {"START_APP w", [](auto& C) { return C.StartApp == 2; }, "START_APP W"},
        {"AKA 2:240/1000@fidonet", [](auto& C) { return C.Aka.size() == 1; },
         "AKA 2:240/1000@fidonet"},
        {"BBS_SUBST 3 NO",
         [](auto& C) { return C.BbsSubst.size() == 1 && C.BbsSubst[0].To == 255; },
         "BBS_SUBST 3 NO"},
        // The second field is the title, whatever it reads like.
        {"LOG C:\\X.LOG,FD,ARC,100,50,3,2",
         [](auto& C) {
             return C.Log.size() == 1 &&
                    C.Log[0] == SetupLog_T{"C:\\X.LOG", "FD", CUT_NONE, ARC_DEFAULT,
                                           50,          3,    2,        std::nullopt};
         },
         "LOG C:\\X.LOG,FD"},
        {"LOG C:\\X.LOG,,FD,ARC,100,50,3,2",
         [](auto& C) {
             return C.Log.size() == 1 &&
                    C.Log[0] == SetupLog_T{"C:\\X.LOG", "", CUT_FD, 1, 100, 50, 3, 2};
         },
         "LOG C:\\X.LOG,,FD,ARC,100,50,3,2"},
        {"LOG a.log,A,BINK,NO_ARC,0,0,1,1", [](auto& C) { return C.Log[0].Cut1 == 0; },
         "LOG a.log,A,BINK,NO_ARC,-1,-1,1,1"},
        {"MAILER_LOG m$TASK$.log,Mailer,ARC,200000,100000,7,30",
         [](auto& C) {
             return C.MailerLog ==
                    SetupLog_T{"m$TASK$.log", "Mailer", CUT_FD, 1, 200000, 100000, 7, 30};
         },
         "MAILER_LOG m$TASK$.log,Mailer,ARC,200000,100000,7,30"},
        // Cut by the global values: a dated style with every number empty.
        {"BBS_LOG ra.log,RA",
         [](auto& C) {
             return C.BbsLog == SetupLog_T{"ra.log", "RA", CUT_FD, ARC_DEFAULT};
         },
         "BBS_LOG ra.log,RA"},
        {"MAILER_LOG [1] one.log,One",
         [](auto& C) {
             return C.MailerLogTasks.size() == 1 && C.MailerLogTasks[0].Task == 1 &&
                    C.MailerLogTasks[0].Log.Path == "one.log" && C.MailerLog.Path.empty();
         },
         "MAILER_LOG [1] one.log,One"},
        {"MAILER_LOG m.log,M,,100",
         [](auto& C) { return C.MailerLog.ArcMode == ARC_DEFAULT && C.MailerLog.Cut1 == 100; },
         "MAILER_LOG m.log,M,,100"},
        {"MAILER [2] fd",
         [](auto& C) {
             return C.Mailer == "MD" && C.MailerTasks == std::vector<TaskCode_T>{{2, "FD"}};
         },
         "MAILER [2] FD"},
        {"MAILER [50] FD", nullptr, nullptr},
        {"REPORT_TO Joe,2:1/2.3,-HLD,C:\\T.TPL",
         [](auto& C) {
             return C.ReportTo[0] ==
                    SetupRecipient_T{
                        .Name = "Joe", .Address = "2:1/2.3", .Hold = 1, .Template = "C:\\T.TPL"};
         },
         "REPORT_TO Joe,2:1/2.3,-HLD,C:\\T.TPL"},
        {"REPORT_TO Joe,2:1/2@fidonet",
         [](auto& C) { return C.ReportTo[0].Address == "2:1/2@fidonet"; },
         "REPORT_TO Joe,2:1/2@fidonet"},
        {"HIDE_LINE *,1",
         [](auto& C) {
             return C.HideLine[0] == HideLineEntry_T{"*", 1};
         },
         "HIDE_LINE *,1"},
        // Every rule the viewer uses is held, a case-sensitive one too.
        {"HIDE_LINE Using:,13,+",
         [](auto& C) {
             return C.HideLine[0] == HideLineEntry_T{"Using:", 13, 1};
         },
         "HIDE_LINE Using:,13,+"},
        {"HIGHLIGHT_LINE +,1,LGREEN,BLACK,-",
         [](auto& C) {
             return C.HighlightLine[0] == HighlightEntry_T{"+", 1, 0x0A, 0};
         },
         "HIGHLIGHT_LINE +,1,LGREEN,BLACK,-"},
        {"HIGHLIGHT ERROR,10,4,+", [](auto& C) { return C.Highlight[0].Attr == 0x4A; },
         "HIGHLIGHT ERROR,LGREEN,RED,+"},
        // A word that is no colour leaves the colour as it is, as no colour does.
        {"HIGHLIGHT ERROR,PINK,RED,+",
         [](auto& C) { return C.Highlight[0].Keep == KEEP_FG && C.Highlight[0].Attr == 0x40; },
         "HIGHLIGHT ERROR,,RED,+"},
        {"FAX_LOG ZFAX,fax.log,Fax", [](auto& C) { return C.FaxLogKind == 3; },
         "FAX_LOG ZFAX,fax.log,Fax"},
        {"FAX_LOG internal", [](auto& C) { return C.FaxLogKind == 0; }, "FAX_LOG internal"},
        {"FAX_LOG TM,fax.log,Fax", [](auto& C) { return C.FaxLogKind == 2; },
         "FAX_LOG T-Mail,fax.log,Fax"},
        {"FAX_LOG INTERNAL", [](auto& C) { return C.FaxLogKind == 0; }, "FAX_LOG internal"},
        {"FAX_LOG bgfaxlog,fax.log,Fax", [](auto& C) { return C.FaxLogKind == 1; },
         "FAX_LOG BGFAX,fax.log,Fax"},
        {"HIGHLIGHT ERROR,LGREY,RED,Y",
         [](auto& C) {
             return C.Highlight[0] == HighlightEntry_T{"ERROR", 1, 0x47, 0};
         },
         "HIGHLIGHT ERROR,LGRAY,RED,-"},
        {"FAX_CALLER 0421,Joe", [](auto& C) { return C.FaxCaller[0].Name == "Joe"; },
         "FAX_CALLER 0421,Joe"},
        {"REPLACE_IN_FAXNR +49,0", [](auto& C) { return C.ReplaceInFaxNr[0].To == "0"; },
         "REPLACE_IN_FAXNR +49,0"},
        {"COLOR MAIN TIME GREEN BLACK",
         [](auto& C) { return C.Colors[ColorAreas()[1].First] == 2; }, nullptr},
        // Without a background, or with a name the viewer takes for none: black.
        {"COLOR LOG TEXT YELLOW",
         [](auto& C) { return C.Colors[ColorAreas()[4].First + 5] == 0x0E; }, nullptr},
        {"COLOR main bar LGREY GREY",
         [](auto& C) { return C.Colors[ColorAreas()[1].First + 4] == 0x07; }, nullptr},
        {"COST ZONE 3 09:00 12:00 13 --+++++",
         [](auto& C) { return C.CostZone[0].Days == 31 && C.CostZone[0].Price.empty(); },
         "COST ZONE 3 09:00 12:00   13 --+++++"},
        {"COST ZONE 3 00:00 24:00 36 HOLIDAY 0.125",
         [](auto& C) { return C.CostZone[0].Days == 128 && C.CostZone[0].Price == "0.125"; },
         "COST ZONE 3 00:00 24:00   36 HOLIDAY 0.125"},
        {"COST NODES 2:240/* 1", [](auto& C) { return C.CostNodes[0].Zone == 1; },
         "COST NODES 2:240/* 1"},
        {"COST UNIT 0.125", [](auto& C) { return C.CostUnit == "0.125"; }, "COST UNIT 0.125"},
        {"COST READ_FROM_LOG N", [](auto& C) { return C.CostReadFromLog == 0; },
         "COST READ_FROM_LOG NO"},
    };
    for (const LineCase& Case : Cases) {
        SCOPED_TRACE(Case.Input);
        ASSERT_EQ(Load(std::string(Case.Input) + "\r\n").Status, LoadStatus::Ok);
        ASSERT_EQ(Set.Files[0].Lines.size(), 1u);
        const ConfigLine_T& Line = Set.Files[0].Lines[0];
        EXPECT_GE(Line.Key.Section, 0);
        if (Case.Holds) {
            EXPECT_TRUE(Case.Holds(Config));
        }
        if (Case.Written == nullptr) {
            if (!Case.Holds) {
                EXPECT_FALSE(Line.Owned);
            }
            continue;
        }
        EXPECT_TRUE(Line.Owned);
        const EntryLines Lines = KeyLines(Config, Line.Key, Texts);
        ASSERT_FALSE(Lines.empty());
        EXPECT_EQ(Lines.back().back(), Case.Written);
        // Read unchanged, the line is saved as it stood.
        EXPECT_EQ(Render(), std::string(Case.Input) + "\r\n");
    }
}

TEST_F(SingleLine, AListLineBeyondTheListIsKeptAsWritten) {
    std::string Text;
    for (int I = 0; I < 101; ++I)
        Text += "COST NODES 2:" + std::to_string(I) + "/* 1\r\n";
    ASSERT_EQ(Load(Text).Status, LoadStatus::Ok);
    EXPECT_EQ(Config.CostNodes.size(), 100u);
    EXPECT_FALSE(Set.Files[0].Lines.back().Owned);
    Config.CostNodes[0].Zone = 2;
    ASSERT_TRUE(Save().Ok);
    const std::string After = ReadFileBytes(Set.Files[0].Path);
    EXPECT_NE(After.find("COST NODES 2:0/* 2\r\nCOST NODES 2:1/* 1\r\n"), std::string::npos);
    EXPECT_NE(After.find("COST NODES 2:99/* 1\r\nCOST NODES 2:100/* 1\r\n"), std::string::npos);
}

TEST_F(SingleLine, ALongLineIsKeptWhole) {
    const std::string Long = "SAVER_TEXT " + std::string(3000, 'x') + "\r\n";
    const std::string Unknown = "FOO " + std::string(5000, 'y') + "\r\n";
    ASSERT_EQ(Load(Long + Unknown).Status, LoadStatus::Ok);
    ASSERT_TRUE(Save().Ok);
    EXPECT_EQ(ReadFileBytes(Set.Files[0].Path), Long + Unknown);
}

TEST_F(SingleLine, ATenMegabyteLineAndBinaryGarbageAreKeptAsTheyAre) {
    std::string Garbage = "SYSOP Joe\r\n" + std::string(10 * 1024 * 1024, 'z') + "\r\n";
    for (int I = 0; I < 256; ++I)
        Garbage += static_cast<char>(I);
    Garbage += "\r\nAKA \0\x01\xFF\r\n";
    const LoadResult_T Loaded = Load(Garbage);
    ASSERT_EQ(Loaded.Status, LoadStatus::Ok);
    for (const std::string& Message : Loaded.Messages)
        EXPECT_LT(Message.size(), 80u);
    Config.Sysop = "Erika";
    ASSERT_TRUE(Save().Ok);
    std::string Expected = Garbage;
    Expected.replace(0, 9, "SYSOP Erika");
    EXPECT_TRUE(ReadFileBytes(Set.Files[0].Path) == Expected);
}

TEST_F(SingleLine, TheLastOfSeveralLinesWinsAndAnEditReplacesThemAll) {
    ASSERT_EQ(Load("SYSOP A\r\n; note\r\nSYSOP B\r\n").Status, LoadStatus::Ok);
    EXPECT_EQ(Config.Sysop, "B");
    Config.Sysop = "C";
    ASSERT_TRUE(Save().Ok);
    EXPECT_EQ(ReadFileBytes(Set.Files[0].Path), "SYSOP C\r\n; note\r\n");
}

TEST_F(SingleLine, UnknownKeywordsAreReportedInTheConfiguredLanguage) {
    EXPECT_EQ(Load("LANGUAGE Deutsch\r\nFOO 1\r\n").Messages,
              std::vector<std::string>{"Das Keyword \"FOO\" ist unbekannt."});
    // Every word but English means German to the viewer, and so to the setup.
    EXPECT_EQ(Load("LANGUAGE X\r\nFOO 1\r\n").Messages,
              std::vector<std::string>{"Das Keyword \"FOO\" ist unbekannt."});
    // A keyword only the viewer knows is no error.
    EXPECT_EQ(Load("USE_P2K Y\r\n").Messages, std::vector<std::string>{});
}

} // namespace
} // namespace qv::test
