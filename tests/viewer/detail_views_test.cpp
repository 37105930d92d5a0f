#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/day_loader.h"
#include "analysis/session.h"
#include "config/config_records.h"
#include "sample_system.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"
#include "viewer/caller_netmail.h"
#include "viewer/detail_views.h"
#include "viewer/log_viewer.h"
#include "viewer/main_loop.h"
#include "viewer/session_list.h"
#include "viewer/viewer_state.h"

namespace qv {
namespace {

namespace keys = test::keys;

// The sample's FrontDoor line 1 on 16 December 2026: inbound 1 Bit Bucket
// BBS, 2 a BBS caller, 3 a ring without connect, 4 a fax call, 5 Noisy Line
// BBS; outbound 6 The Fine BBS, 7 a busy attempt.
class DetailViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Sample.Configure()) << Sample.Messages();
        test::SampleSystem::ResetListState();
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
        ASSERT_EQ(SessionCount, 7);
        DetailKind = 1;
        InvertedChoice = 0;
    }
    void TearDown() override { FreeAllSessions(); }

    std::string Row(int I) const {
        std::string R = Console.Text(4, I + 3, 74);
        R.erase(R.find_last_not_of(' ') + 1);
        return R;
    }
    std::string Title() const { return Console.Text(5, 3, 40); }
    std::string Extract() const { return test::ReadFileBytes(ExtractScratchName()); }
    std::string LogPath() const { return Sample.Dir().dir() + "LOGS/LINE1.LOG"; }

    // Opens session Number's view and records its first row and title.
    void Open(uint16_t Number) {
        Console.Then([this] {
            FirstRow = Row(1);
            Shown = Title();
            Term = Console.Char(2, 3);
        });
        Console.Keys(keys::Esc);
        OpenDetailView(Number);
    }

    test::SampleSystem Sample;
    test::HeadlessConsole Console;
    std::string FirstRow, Shown;
    uint8_t Term = 0;
};

TEST_F(DetailViewsTest, EnterShowsTheSessionsExtractAndEscReturns) {
    Open(1);
    EXPECT_EQ(Term, 0xC9);
    EXPECT_EQ(FirstRow, "  10:02:11  RING");
    EXPECT_EQ(Shown.substr(0, LogPath().size()), LogPath().substr(0, 40));
    EXPECT_EQ(Extract(),
              "  10:02:11  RING\r\n  10:02:18  CONNECT 28800/ARQ/V34\r\n"
              "+ 10:02:21  Bit Bucket BBS, 2:240/7000\r\n: 10:02:21   Site: Luebeck, Germany\r\n"
              "  10:02:21  Sysop: Anna Schmidt\r\n  10:02:21  Using: InterMail 2.29k\r\n"
              "* 10:02:40  Rcvd 00001B58.SU1; 54321b, 2712 CPS\r\n"
              "* 10:02:55  Sent 00F00005.MO0; 1024b, 512 CPS\r\n$ 10:03:02  Session completed\r\n");
    EXPECT_EQ(Console.Char(2, 3), ' ') << "the main window is back";
}

TEST_F(DetailViewsTest, CtrlEnterInvertsFilterExtract) {
    InvertedChoice = 1;
    Open(1);
    EXPECT_EQ(FirstRow, "  10:02:11  RING") << "the whole log from the session's line";
    bool UpArrow = false;
    Console.Then([&] { UpArrow = Console.Char(75, 22) == 30; });
    Console.Keys(keys::Esc);
    OpenDetailView(1);
    EXPECT_TRUE(UpArrow) << "the log goes on above the session";
    Options.FilterExtract = 0;
    Open(1);
    EXPECT_EQ(FirstRow, "  10:02:11  RING");
    Console.Then([&] { UpArrow = Console.Char(75, 22) == 30; });
    Console.Keys(keys::Esc);
    OpenDetailView(1);
    EXPECT_FALSE(UpArrow) << "inverted twice: the extract";
}

TEST_F(DetailViewsTest, ABbsCallerShowsTheVisitFromTheBbsLog) {
    ASSERT_TRUE(SessionTable[2]->OnlineUser);
    Open(2);
    EXPECT_NE(Extract().find("Read message area 3"), std::string::npos) << Extract();
    EXPECT_EQ(Shown.substr(0, 10), (Sample.Dir().dir() + "LOGS/RA.LOG").substr(0, 10));
}

TEST_F(DetailViewsTest, AVisitInAnotherTasksBbsLogIsShownFromThatLogAndTheTaskStays) {
    // Task 1's own BBS log is excluded; the loader found the visit in task
    // 2's, which is the sample's RA.LOG.
    TaskCfg[2].BbsSubst = 2;
    TaskCfg[2].BbsLog = TaskCfg[1].BbsLog;
    TaskCfg[2].BbsType = TaskCfg[1].BbsType;
    TaskCfg[1].BbsSubst = 2;
    SessionTable[2]->BbsTask = 2;
    Open(2);
    EXPECT_NE(Extract().find("Read message area 3"), std::string::npos);
    EXPECT_EQ(SessionTable[2]->Task, 1);
}

TEST_F(DetailViewsTest, AnExcludedBbsLogIsSaid) {
    TaskCfg[1].BbsSubst = NO_TASK;
    bool Said = false;
    Console.Then([&] {
        for (int Y = 1; Y <= 25; ++Y)
            Said = Said ||
                   Console.RowTrimmed(Y).find("has been excluded by yourself") != std::string::npos;
    });
    Console.Keys(keys::Enter);
    OpenDetailView(2);
    EXPECT_TRUE(Said);
}

TEST_F(DetailViewsTest, AFaxCallWithoutFaxLogShowsItsMailerExtract) {
    ASSERT_TRUE(SessionTable[4]->FaxCall);
    Open(4);
    EXPECT_EQ(FirstRow, "  14:20:01  RING");
    EXPECT_NE(Extract().find("FAX transfer completed"), std::string::npos);
    EXPECT_EQ(Extract().find("16:40:00  RING"), std::string::npos)
        << "the next call's first line is not the fax call's";
}

TEST_F(DetailViewsTest, AltYListsTheTransferredFiles) {
    DetailKind = 0;
    Open(1);
    EXPECT_EQ(Shown.substr(0, 28), "Filelist of current session:");
    const std::string Name = std::string("00001B58.SU1") + std::string(40, ' ');
    EXPECT_EQ(Extract(), "\r\n"
                         "Received: 1 file(s), size: 54321 bytes, average CPS: 2716\r\n"
                         "Sent:     1 file(s), size: 1024 bytes, average CPS: 512\r\n"
                         "\r\nReceived files:\r\n\r\n" +
                             Name +
                             "      54321b  2712 cps\r\n"
                             "\r\nSent files:\r\n\r\n" +
                             std::string("00F00005.MO0") + std::string(40, ' ') +
                             "       1024b   512 cps\r\n\r\n");
}

TEST_F(DetailViewsTest, AnExtractThatCannotBeWrittenIsSaidAndNothingIsShown) {
    RunEnv.ProgramDir = Sample.Dir().dir() + "missing/";
    bool Said = false;
    Console.Then([&] {
        for (int Y = 1; Y <= 25; ++Y)
            Said = Said ||
                   Console.RowTrimmed(Y).find("Unable to create the file") != std::string::npos;
    });
    Console.Keys(keys::Enter);
    OpenDetailView(1);
    EXPECT_TRUE(Said);
}

TEST_F(DetailViewsTest, AltNSendsTheExtractToTheCallerAfterShowingWhoGetsIt) {
    const std::string Netmail = Sample.Dir().dir() + "NETMAIL/";
    std::filesystem::create_directories(Netmail);
    CfgStrings.NetmailDir = Netmail;
    CfgStrings.Editor = "true";
    CfgStrings.CallerSubj = "Your call at $TIME$";
    std::string Question;
    Console.Keys("\x1bn").Then([&] {
        for (int Y = 1; Y <= 25; ++Y)
            if (Console.RowTrimmed(Y).find("Send as Netmail?") != std::string::npos)
                Question = Console.RowTrimmed(Y);
    });
    Console.Keys(keys::Enter).Keys(keys::Enter).Keys(keys::Enter).Keys(keys::Esc);
    OpenDetailView(1);
    EXPECT_NE(Question.find("Anna Schmidt (2:240/7000)"), std::string::npos) << Question;
    const std::string Msg = test::ReadFileBytes(Netmail + "1.MSG");
    ASSERT_GT(Msg.size(), 190u);
    EXPECT_EQ(Msg.substr(36, 12), "Anna Schmidt");
    EXPECT_EQ(Msg.substr(72, 21), "Your call at 10:02:18");
    EXPECT_NE(Msg.find("Bit Bucket BBS, 2:240/7000"), std::string::npos);
}

// With USER_NM_TEMPLATE the netmail's text is the template, its variables
// filled in for the session shown and the recipient confirmed.
TEST_F(DetailViewsTest, AltNFillsTheCallerNetmailTemplate) {
    const std::string Netmail = Sample.Dir().dir() + "NETMAIL/";
    std::filesystem::create_directories(Netmail);
    CfgStrings.NetmailDir = Netmail;
    CfgStrings.Editor = "true";
    CfgStrings.UserNmTemplate =
        Sample.Dir().write("CALLER.TPL", "; a comment\n"
                                         "Hello @FRNAME@ (@RAKA@),\n"
                                         "your call to @BBS@ on @SESDATE@ at @SESTIME@ took "
                                         "@ONLINE@ from @SYSTEM@.\n");
    // As without a template, with the name and address asked for and taken
    // as offered; then the viewer is left.
    Console.Keys("\x1bn")
        .Keys(keys::Enter)
        .Keys(keys::Enter)
        .Keys(keys::Enter)
        .Keys(keys::Enter)
        .Keys(keys::Enter)
        .Keys(keys::Esc);
    OpenDetailView(1);
    const std::string Msg = test::ReadFileBytes(Netmail + "1.MSG");
    ASSERT_GT(Msg.size(), 190u);
    EXPECT_NE(Msg.find("Hello Anna (2:240/7000),"), std::string::npos) << Msg.substr(190);
    EXPECT_NE(Msg.find("your call to Harbour Light BBS on 16.12.2026 at 10:02:18 took 00:00:44 "
                       "from Bit Bucket BBS."),
              std::string::npos)
        << Msg.substr(190);
    EXPECT_EQ(Msg.find("a comment"), std::string::npos);
}

// The sample names its netmail directory as $ENV:QUORVEL_HOME$/NETMAIL, as
// reports do; Alt+N writes there, and its "=>" line names the file as it is
// spelt on disk.
TEST_F(DetailViewsTest, AltNOnTheSampleWritesIntoTheNetmailDirectoryItsSettingNames) {
    ASSERT_EQ(CfgStrings.NetmailDir.substr(0, 20), "$ENV:QUORVEL_HOME$/N");
    const std::string Netmail = Sample.Dir().dir() + "NETMAIL/";
    std::filesystem::create_directories(Netmail);
    CfgStrings.Editor = "true";
    Console.Keys("\x1bn").Keys(keys::Enter).Keys(keys::Enter).Keys(keys::Enter).Keys(keys::Esc);
    OpenDetailView(1);
    const std::string Msg = test::ReadFileBytes(Netmail + "1.MSG");
    ASSERT_GT(Msg.size(), 190u);
    EXPECT_EQ(Msg.substr(36, 12), "Anna Schmidt");
    const std::string Log = Sample.Dir().read("QUORV.LOG");
    EXPECT_NE(Log.find("Netmail to Anna Schmidt (2:240/7000) created"), std::string::npos) << Log;
    EXPECT_NE(Log.find("=> " + Netmail + "1.MSG\r\n"), std::string::npos) << Log;
    EXPECT_EQ(Log.find("$ENV:"), std::string::npos) << Log;
}

// A netmail that cannot go is said before the editor opens, so no text the
// sysop would write there is lost: a BBS caller carries its security level,
// not an address; the settings' root directory and a missing directory are
// no place for mail.
TEST_F(DetailViewsTest, ACallerNetmailThatCannotGoIsSaidBeforeTheEditorOpens) {
    const std::string Netmail = Sample.Dir().dir() + "NETMAIL/";
    std::filesystem::create_directories(Netmail);
    struct Case {
        const char* Name;
        uint16_t Session;
        std::string NetmailDir;
        bool AsPacket;
        std::string PktPath;
        const char* Said;
    };
    const Case Cases[] = {
        {"BBS caller", 2, Netmail, false, "", "OLUSER_SET_AKA gives the callers of the BBS"},
        {"root", 1, "/", false, "", "The netmail path is invalid."},
        {"missing", 1, Sample.Dir().dir() + "NOWHERE/", false, "", "NOWHERE/)"},
        {"packet root", 1, Netmail, true, "/", "The PKT path is invalid."},
    };
    CfgStrings.Editor = "true";
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        CfgStrings.NetmailDir = C.NetmailDir;
        CfgStrings.PktPath = C.PktPath;
        Options.CreateNmAsPkt = C.AsPacket;
        const size_t LogBefore = Sample.Dir().read("QUORV.LOG").size();
        std::string Screen;
        Console.Keys("\x1bn").Then([&] {
            for (int Y = 1; Y <= 25; ++Y)
                Screen += Console.RowTrimmed(Y) + "\n";
        });
        Console.Keys(keys::Enter).Keys(keys::Esc);
        OpenDetailView(C.Session);
        EXPECT_NE(Screen.find(C.Said), std::string::npos) << Screen;
        const std::string Log = Sample.Dir().read("QUORV.LOG").substr(LogBefore);
        EXPECT_EQ(Log.find("Starting external editor"), std::string::npos) << Log;
        EXPECT_EQ(Log.find("created"), std::string::npos) << Log;
    }
    Options.CreateNmAsPkt = 0;
    EXPECT_TRUE(std::filesystem::is_empty(Netmail));
}

TEST_F(DetailViewsTest, AnInvalidCallerAddressIsRefused) {
    const std::string Netmail = Sample.Dir().dir() + "NETMAIL/";
    std::filesystem::create_directories(Netmail);
    CfgStrings.NetmailDir = Netmail;
    CfgStrings.Editor = "true";
    SessionTable[1]->Address = "somewhere";
    bool Said = false;
    Console.Keys("\x1bn").Then([&] {
        for (int Y = 1; Y <= 25; ++Y)
            Said = Said || Console.RowTrimmed(Y).find("address is invalid") != std::string::npos;
    });
    Console.Keys(keys::Enter).Keys(keys::Esc);
    OpenDetailView(1);
    EXPECT_TRUE(Said);
    for (const auto& E : std::filesystem::directory_iterator(Netmail))
        EXPECT_NE(E.path().extension(), ".MSG") << E.path();
}

TEST_F(DetailViewsTest, ACallerNetmailTemplateGetsTheExtractsWithThePasswordMasked) {
    const std::string Netmail = Sample.Dir().dir() + "NETMAIL/";
    std::filesystem::create_directories(Netmail);
    CfgStrings.NetmailDir = Netmail;
    CfgStrings.Editor = "true";
    CfgStrings.UserNmTemplate = Sample.Dir().write("CALLER.TPL", "; not sent\r\n"
                                                                 "Hello @FRNAME@,\r\n"
                                                                 "  @log_extract@\r\n"
                                                                 "@EMSI_LOG_EXTRACT@\r\n"
                                                                 "Bye from @SNAME@\r\n");
    CfgStrings.EmsiLog = Sample.Dir().write(
        "EMSI.LOG", "16/12 10:01:00 {EMSI}{2:240/9}{other}{8N1}\r\n"
                    "16/12 10:02:25 **EMSI_DAT{EMSI}{2:240/7000}{Secret}{8N1,PUA}\r\n");
    // Name and address are asked (Enter keeps them), then the question, the
    // subject and the flags.
    Console.Keys("\x1bn").Keys(keys::Enter).Keys(keys::Enter);
    Console.Keys(keys::Enter).Keys(keys::Enter).Keys(keys::Enter).Keys(keys::Esc);
    OpenDetailView(1);
    const std::string Msg = test::ReadFileBytes(Netmail + "1.MSG");
    ASSERT_GT(Msg.size(), 190u);
    EXPECT_EQ(Msg.find("not sent"), std::string::npos);
    EXPECT_NE(Msg.find("Hello Anna,\r"), std::string::npos);
    EXPECT_NE(Msg.find("$ 10:03:02  Session completed\r"), std::string::npos);
    EXPECT_NE(Msg.find("{EMSI}{2:240/7000}{******}{8N1,PUA}"), std::string::npos);
    EXPECT_EQ(Msg.find("Secret"), std::string::npos);
    EXPECT_EQ(Msg.find("{other}"), std::string::npos) << "only the line of the session";
    EXPECT_NE(Msg.find("Bye from Hans Mustermann"), std::string::npos);
}

TEST_F(DetailViewsTest, F9ShowsEachChosenLogUntilTheChooserIsLeft) {
    LogList.push_back(LogListEntry_T{Sample.Dir().dir() + "LOGS/RA.LOG", "The BBS log"});
    LogList.push_back(LogListEntry_T{Sample.Dir().dir() + "LOGS/LINE2.LOG", "Line 2"});
    std::vector<std::string> Titles;
    const auto Seen = [&] { Titles.push_back(Title()); };
    // The first log, back to the chooser, the second log, then Esc twice.
    Console.Keys(keys::Enter).Then(Seen).Keys(keys::Esc);
    Console.Keys(keys::Down).Keys(keys::Enter).Then(Seen).Keys(keys::Esc).Keys(keys::Esc);
    ReloadFlags_T Flags;
    EXPECT_TRUE(RunListCommand(CMD_VIEW_LOG, Flags));
    ASSERT_EQ(Titles.size(), 2u);
    EXPECT_EQ(Titles[0].substr(0, 10), (Sample.Dir().dir() + "LOGS/RA.LOG").substr(0, 10));
    EXPECT_NE(Titles[1].find("LINE2"), std::string::npos) << Titles[1];
    EXPECT_FALSE(Flags.FullReload || Flags.DayChanged) << "no reload";
    LogList.clear();
}

TEST(CallerNetmailText, TheSessionPasswordOfAnEmsiPacketIsMasked) {
    std::string Line = "**EMSI_DAT0042{EMSI}{2:240/7000}{Secret}{8N1,PUA}{ZAP}";
    MaskEmsiPasswords(Line);
    EXPECT_EQ(Line, "**EMSI_DAT0042{EMSI}{2:240/7000}{******}{8N1,PUA}{ZAP}");
    std::string None = "{emsi}{2:240/7000}{}{8N1}";
    MaskEmsiPasswords(None);
    EXPECT_EQ(None, "{emsi}{2:240/7000}{}{8N1}");
    std::string Cut = "{EMSI}{2:240/7000}{Secr";
    MaskEmsiPasswords(Cut);
    EXPECT_EQ(Cut, "{EMSI}{2:240/7000}{****");
}

// EMSI doubles a '}' inside a field: the field runs to the single '}' that
// closes it, in the addresses and in the password.
TEST(CallerNetmailText, ThePasswordFieldIsMaskedWholeAsEmsiWritesIt) {
    struct Case {
        const char* In;
        const char* Out;
    };
    const Case Cases[] = {
        {"{EMSI}{2:240/7000}{ab}}cd}{8N1}", "{EMSI}{2:240/7000}{******}{8N1}"},
        {"{EMSI}{2:240/7000}{ab}}}{8N1}", "{EMSI}{2:240/7000}{****}{8N1}"},
        {"{EMSI}{2:240/7000}{}}}}}{8N1}", "{EMSI}{2:240/7000}{****}{8N1}"},
        {"{EMSI}{2:240/7000@fido}}net}{Secret}{8N1}", "{EMSI}{2:240/7000@fido}}net}{******}{8N1}"},
        {"{EMSI}{2:240/7000}{a}}b", "{EMSI}{2:240/7000}{****"},
        {"{EMSI}{1:2/3}{one}{8N1} {EMSI}{1:2/4}{t}}wo}{8N1}",
         "{EMSI}{1:2/3}{***}{8N1} {EMSI}{1:2/4}{*****}{8N1}"},
        {"{EMSI}{2:240/70}}00", "{EMSI}{2:240/70}}00"},
        {"{EMSI}{2:240/7000}x{Secret}", "{EMSI}{2:240/7000}x{Secret}"},
    };
    for (const Case& C : Cases) {
        std::string Line = C.In;
        MaskEmsiPasswords(Line);
        EXPECT_EQ(Line, C.Out) << C.In;
    }
}

} // namespace
} // namespace qv
