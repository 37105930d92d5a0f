// The setup program in tmux, as a new user meets it: it opens the sample
// configuration, one keyword is edited, and leaving with Yes writes it.
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <signal.h>

#include <gtest/gtest.h>

#include "tests/e2e/viewer_fixture.h"
#include "tests/support/cron_process.h"

namespace qv::test {
namespace {

#ifdef QV_PROGRAM_QV_SETUP
const std::string SetupProgram = QV_PROGRAM_QV_SETUP;
#else
const std::string SetupProgram;
#endif

class SetupE2E : public ViewerTest {
  protected:
    const ViewerProgram& Program() const override {
        static const ViewerProgram Setup{"qv_setup", SetupProgram, ""};
        return Setup;
    }
    void SetUp() override {
        ViewerTest::SetUp();
        if (IsSkipped()) return;
        std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/QUORV.CFG",
                                   Dir.file("QUORV.CFG"));
    }
    // Leaves the setup with Esc, one window after another (each gone before
    // the next Esc), and answers its question whether to save with Yes: the
    // program ends and gives the terminal back.
    static void LeaveSaving(TmuxSession& S, std::initializer_list<const char*> Windows) {
        for (const char* Gone : Windows) {
            S.SendKeys({"Escape"});
            ASSERT_TRUE(S.WaitForTextGone(Gone)) << S.ScreenText();
        }
        S.SendKeys({"Escape"});
        ASSERT_NO_FATAL_FAILURE(AnswerSaveWithYes(S));
    }
    static void AnswerSaveWithYes(TmuxSession& S) {
        ASSERT_TRUE(S.WaitForText("The configuration was changed.")) << S.ScreenText();
        S.SendText("y");
        std::string Screen;
        ASSERT_NO_FATAL_FAILURE(
            ExpectEndedAndTerminalRestored(S, TmuxSession::DEFAULT_TIMEOUT_MS, Screen));
    }
    // qv_setup on the copy, in a shell that shows its exit code afterwards.
    std::vector<std::string> Command() const {
        return {"sh", "-c",
                "cd \"$0\" && QUORVEL_HOME=\"$0\" \"$1\" QUORV" + SHOW_EXIT_AND_TERMINAL,
                Dir.path().string(), SetupProgram};
    }
};

TEST_F(SetupE2E, EditsTheSysopAndSavesOnLeavingWithYes) {
    const std::string Before = Dir.read("QUORV.CFG");
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("General")) << S.ScreenText();

    // General > Sysop shows the sample's sysop below the menu.
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("BBS name")) << S.ScreenText();
    S.SendKeys({"Down", "Down"});
    ASSERT_TRUE(S.WaitForText("Hans Mustermann")) << S.ScreenText();
    S.SendKeys({"Enter"});
    for (int I = 0; I < 16; ++I)
        S.SendKeys({"BSpace"});
    ASSERT_TRUE(S.WaitForTextGone("Hans Mustermann")) << S.ScreenText();
    S.SendText("Erika Musterfrau");
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("Erika Musterfrau")) << S.ScreenText();

    ASSERT_NO_FATAL_FAILURE(LeaveSaving(S, {"BBS name"}));
    const std::string After = Dir.read("QUORV.CFG");
    EXPECT_NE(After.find("Erika Musterfrau"), std::string::npos) << After;
    EXPECT_EQ(After.find("Hans Mustermann"), std::string::npos) << After;
    // Every other line stays as it was.
    EXPECT_NE(After.find("BBSNAME     \"Harbour Light BBS\""), std::string::npos) << After;
    EXPECT_NE(After.find("MAILER      [2] BINK"), std::string::npos) << After;
    EXPECT_EQ(Dir.read("QUORV.CFG.BAK"), Before);
}

// The sample names the mailer of each line ("MAILER [2] BINK") and no
// general one: choosing T-Mail for line 2 changes that line alone.
TEST_F(SetupE2E, AMailerChosenForOneLineChangesThatLineAlone) {
    std::string Meant = Dir.read("QUORV.CFG");
    Meant.replace(Meant.find("MAILER      [2] BINK"), 20, "MAILER [2] TM");
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("General")) << S.ScreenText();
    // Mailer and BBS > Mailer: the submenu, then T-Mail (the fourth entry).
    S.SendKeys({"Down", "Enter"});
    ASSERT_TRUE(S.WaitForText("MAILER [1] FD  MAILER [2] BINK")) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("T-Mail")) << S.ScreenText();
    S.SendKeys({"Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(S.WaitForText("Line to change: MAILER")) << S.ScreenText();
    S.SendKeys({"Right", "Right"});
    ASSERT_TRUE(S.WaitForText("Line to change: MAILER [2]")) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("MAILER [1] FD  MAILER [2] TM")) << S.ScreenText();
    // Back from the submenu and the group to the root.
    S.SendKeys({"Escape", "Escape"});
    ASSERT_TRUE(S.WaitForText("Mailer and BBS programs")) << S.ScreenText();
    ASSERT_NO_FATAL_FAILURE(LeaveSaving(S, {}));
    EXPECT_EQ(Dir.read("QUORV.CFG"), Meant);
}

// A recipient written by hand, its name edited in its dialog: the address,
// the flag in its own spelling and the other recipient's template stay as
// they were written.
TEST_F(SetupE2E, ARecipientsNameEditedInItsDialogLeavesItsOtherFieldsAsWritten) {
    const std::string Lines = "MAILER_LOG " + Dir.file("line.log") +
                              ",Line\r\nREPORT_TO Hans,2:240/1000,-CRASH\r\n"
                              "REPORT_TO Mona,2:240/7,-hld,MONA.TPL\r\n";
    { std::ofstream(Dir.file("line.log")); }
    { std::ofstream(Dir.file("QUORV.CFG"), std::ios::binary | std::ios::trunc) << Lines; }
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("Reports and netmail")) << S.ScreenText();
    S.SendKeys({"Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(S.WaitForText("Report subjects")) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("Report recipients")) << S.ScreenText();
    S.SendKeys({"Down", "Enter"});
    ASSERT_TRUE(S.WaitForText("2:240/1000")) << S.ScreenText();
    ASSERT_TRUE(S.WaitForText("-CRA:Yes")) << S.ScreenText();
    S.SendText("i");
    ASSERT_TRUE(S.WaitForText("Hansi")) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForTextGone("-CRA:Yes")) << S.ScreenText();
    ASSERT_NO_FATAL_FAILURE(LeaveSaving(S, {"Report recipients", "Report subjects"}));
    std::string Edited = Lines;
    Edited.replace(Edited.find("Hans,"), 5, "Hansi,");
    EXPECT_EQ(Dir.read("QUORV.CFG"), Edited);
}

// A tariff band written with a mask shorter than a week applies on no day:
// the zone editor shows it without a day, Saturday added makes it a
// Saturday band, and the other band keeps its lower-case HOLIDAY and its
// price with a comma.
TEST_F(SetupE2E, ABandOnNoDayGainsOnlyTheDayAddedInTheZoneEditor) {
    const std::string Lines = "MAILER_LOG " + Dir.file("line.log") +
                              ",Line\r\nCOST ZONE 1 08:00 18:00 60 +++++ 0.12\r\n"
                              "COST ZONE 1 18:00 24:00 60 holiday 0,25\r\n"
                              "COST NODES 2:240/* 1\r\n";
    { std::ofstream(Dir.file("line.log")); }
    { std::ofstream(Dir.file("QUORV.CFG"), std::ios::binary | std::ios::trunc) << Lines; }
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("Cost editor")) << S.ScreenText();
    S.SendKeys({"Down", "Down", "Down", "Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(S.WaitForText("Tariff zones")) << S.ScreenText();
    S.SendKeys({"Down", "Down", "Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(S.WaitForText("08:00-18:00             60 sec  0.12")) << S.ScreenText();
    ASSERT_TRUE(S.WaitForText("18:00-24:00 Holiday     60 sec  0,25")) << S.ScreenText();
    for (int I = 0; I < 13; ++I)
        S.SendKeys({"Right"});
    S.SendKeys({"Space"});
    ASSERT_TRUE(S.WaitForText("08:00-18:00 Sa          60 sec  0.12")) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForTextGone("Bands")) << S.ScreenText();
    ASSERT_NO_FATAL_FAILURE(LeaveSaving(S, {"Tariff zones"}));
    std::string Edited = Lines;
    Edited.replace(Edited.find("+++++ "), 6, "-----+- ");
    EXPECT_EQ(Dir.read("QUORV.CFG"), Edited);
}

// Polls until the screen differs from (or equals) Screen.
bool WaitForScreen(TmuxSession& S, const std::string& Screen, bool Equal) {
    const auto Until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(TmuxSession::DEFAULT_TIMEOUT_MS);
    while (std::chrono::steady_clock::now() < Until) {
        if ((S.ScreenText() == Screen) == Equal) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST_F(SetupE2E, ToolKeysOpenTheirWindowsAndTheAnimationPutsTheScreenBack) {
    const std::string Before = Dir.read("QUORV.CFG");
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("General")) << S.ScreenText();

    S.SendKeys({"F7"});
    ASSERT_TRUE(S.WaitForText("Keyword search")) << S.ScreenText();
    S.SendKeys({"Escape"});
    ASSERT_TRUE(S.WaitForTextGone("Keyword search")) << S.ScreenText();
    S.SendKeys({"F3"});
    ASSERT_TRUE(S.WaitForText("Configuration file:")) << S.ScreenText();
    ASSERT_TRUE(S.WaitForText("QUORV.CFG")) << S.ScreenText();
    S.SendKeys({"Escape"});
    ASSERT_TRUE(S.WaitForTextGone("Configuration file:")) << S.ScreenText();

    const std::string Menu = S.ScreenText();
    S.SendKeys({"S-F10"});
    ASSERT_TRUE(WaitForScreen(S, Menu, false)) << S.ScreenText();
    S.SendText("x");
    ASSERT_TRUE(WaitForScreen(S, Menu, true)) << S.ScreenText();
    EXPECT_EQ(S.ScreenText(), Menu);

    // Nothing was changed: leaving asks nothing and writes nothing.
    S.SendKeys({"Escape"});
    std::string Screen;
    ASSERT_NO_FATAL_FAILURE(
        ExpectEndedAndTerminalRestored(S, TmuxSession::DEFAULT_TIMEOUT_MS, Screen));
    EXPECT_EQ(Dir.read("QUORV.CFG"), Before);
    EXPECT_FALSE(std::filesystem::exists(Dir.file("QUORV.CFG.BAK")));
}

// Started in another directory without an argument, qv_setup edits the
// configuration the viewer reads, $QUORVEL_HOME/QUORV.CFG, says so on the
// last line, and makes nothing where it was started.
TEST_F(SetupE2E, WithoutArgumentItEditsTheViewersConfigurationWhereverItStarts) {
    const std::filesystem::path Elsewhere = Dir.path() / "elsewhere";
    std::filesystem::create_directory(Elsewhere);
    TmuxSession S({"sh", "-c",
                   "cd \"$0/elsewhere\" && QUORVEL_HOME=\"$0\" \"$1\"" + SHOW_EXIT_AND_TERMINAL,
                   Dir.path().string(), SetupProgram},
                  80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("General")) << S.ScreenText();
    ASSERT_TRUE(S.WaitForText("Configuration: " + Dir.file("QUORV.CFG").substr(0, 60)))
        << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("BBS name")) << S.ScreenText();
    S.SendKeys({"Down", "Down"});
    ASSERT_TRUE(S.WaitForText("Hans Mustermann")) << S.ScreenText();
    S.SendKeys({"Enter"});
    for (int I = 0; I < 16; ++I)
        S.SendKeys({"BSpace"});
    ASSERT_TRUE(S.WaitForTextGone("Hans Mustermann")) << S.ScreenText();
    S.SendText("Erika Musterfrau");
    S.SendKeys({"Enter", "Escape", "Escape"});
    ASSERT_NO_FATAL_FAILURE(AnswerSaveWithYes(S));
    EXPECT_NE(Dir.read("QUORV.CFG").find("Erika Musterfrau"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(Elsewhere));
}

// A signal ends qv_setup with 128 + its number and the terminal given back,
// at the menu as inside a dialog's field; nothing is written.
TEST_F(SetupE2E, ASignalEndsItCleanlyWith128PlusItsNumber) {
    const std::string Before = Dir.read("QUORV.CFG");
    for (const bool InField : {false, true}) {
        for (const int Signal : {SIGTERM, SIGHUP, SIGINT}) {
            TmuxSession S(Command(), 80, 25);
            ASSERT_TRUE(S.Started());
            ASSERT_TRUE(S.WaitForText("General")) << S.ScreenText();
            if (InField) {
                S.SendKeys({"Enter"});
                ASSERT_TRUE(S.WaitForText("BBS name")) << S.ScreenText();
                S.SendKeys({"Down", "Down", "Enter"});
                ASSERT_TRUE(S.WaitForText("- accept")) << S.ScreenText();
            }
            const int Pid = S.FindProcess("qv_setup");
            ASSERT_GT(Pid, 0);
            ASSERT_EQ(::kill(Pid, Signal), 0);
            ASSERT_TRUE(S.WaitForText("EXIT=" + std::to_string(128 + Signal))) << Signal << "\n"
                                                                               << S.ScreenText();
            ASSERT_TRUE(S.WaitForText("icanon")) << S.ScreenText();
            const std::string Screen = S.ScreenText();
            EXPECT_EQ(Screen.find("-icanon"), std::string::npos) << Screen;
            EXPECT_EQ(S.Format("#{alternate_on}"), "0");
            EXPECT_EQ(S.Format("#{cursor_flag}"), "1");
        }
    }
    EXPECT_EQ(Dir.read("QUORV.CFG"), Before);
}

// The sample's FAX_LOG INTERNAL changed to ZFAX in the setup and saved: the
// viewer then takes the ZFAX log (its chooser offers it by its title).
TEST_F(SetupE2E, AFaxLogChangedToZfaxIsTheLogTheViewerUses) {
    std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/examples/LOGS", Dir.file("LOGS"),
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(Dir.file("FAX"));
    Dir.write("FAX/ZFAX.LOG", "");
    {
        TmuxSession S(Command(), 80, 25);
        ASSERT_TRUE(S.Started());
        ASSERT_TRUE(S.WaitForText("General")) << S.ScreenText();
        // Files and paths > Fax > Fax log.
        S.SendKeys({"Down", "Down", "Enter"});
        ASSERT_TRUE(S.WaitForText("Semaphores")) << S.ScreenText();
        S.SendKeys({"Down", "Down", "Enter"});
        ASSERT_TRUE(S.WaitForText("Fax callers")) << S.ScreenText();
        S.SendKeys({"Down", "Down", "Down"});
        // The sample's INTERNAL is shown as the viewer reads it.
        ASSERT_TRUE(S.WaitForText("Fax log kind                : <none>")) << S.ScreenText();
        S.SendKeys({"Enter"});
        ASSERT_TRUE(S.WaitForText("- accept")) << S.ScreenText();
        S.SendKeys({"Right", "Right", "Right"});
        ASSERT_TRUE(S.WaitForText("Fax log kind                : ZFAX")) << S.ScreenText();
        S.SendKeys({"Tab"});
        S.SendText(Dir.file("FAX/ZFAX.LOG"));
        S.SendKeys({"Tab"});
        S.SendText("ZFAX fax log");
        ASSERT_TRUE(S.WaitForText("ZFAX fax log")) << S.ScreenText();
        S.SendKeys({"Enter"});
        ASSERT_TRUE(S.WaitForTextGone("- accept")) << S.ScreenText();
        ASSERT_NO_FATAL_FAILURE(LeaveSaving(S, {"Fax callers", "Semaphores"}));
    }
    const std::string Saved = Dir.read("QUORV.CFG");
    EXPECT_NE(Saved.find("FAX_LOG ZFAX," + Dir.file("FAX/ZFAX.LOG") + ",ZFAX fax log\n"),
              std::string::npos)
        << Saved;
    EXPECT_EQ(Saved.find("INTERNAL"), std::string::npos) << Saved;

    const std::string Viewer = ViewerPrograms().front().Path;
    TmuxSession V(
        {"sh", "-c",
         "QUORVEL_HOME=\"$0\" \"$1\" \"-C:$0/QUORV.CFG\" -D:16-12-2026" + SHOW_EXIT_AND_TERMINAL,
         Dir.path().string(), Viewer},
        80, 25);
    ASSERT_TRUE(V.Started());
    ASSERT_TRUE(V.WaitForText("Inbound")) << V.ScreenText();
    V.SendKeys({"F9"});
    ASSERT_TRUE(V.WaitForText("Choose one of these log files")) << V.ScreenText();
    EXPECT_TRUE(V.WaitForText("ZFAX fax log")) << V.ScreenText();
}

// A mailer log written "never cut" (-1 in every cut field) whose title is
// edited in its record: the real cut that follows leaves the log whole,
// where the same line with the cut fields empty (the global CUT_* values)
// is cut.
TEST_F(SetupE2E, ALogWrittenNeverCutStaysUncutAfterItsTitleIsEdited) {
    const std::string Log = std::string(QV_SOURCE_DIR) + "/examples/LOGS/LINE2.LOG";
    std::filesystem::copy_file(Log, Dir.file("one.log"));
    std::filesystem::copy_file(Log, Dir.file("two.log"));
    std::filesystem::copy_file(Log, Dir.file("two.log.orig"));
    const auto Config = [&](const std::string& Name, const std::string& Fields) {
        return "MULTI_LINE Y\r\nMAX_TASKS 2\r\nMAILER [1] BINK\r\nMAILER_LOG [1] " +
               Dir.file(Name) + ",Line 1,NO_ARC" + Fields +
               "\r\nCUT_SIZE_ABOVE 1000\r\nCUT_TO_SIZE 500\r\nCUT_LOGS M\r\n";
    };
    Dir.write("QUORV.CFG", Config("one.log", ",-1,-1,-1,-1"));
    Dir.write("GLOBAL.CFG", Config("two.log", ",,,,"));
    {
        TmuxSession S(Command(), 80, 25);
        ASSERT_TRUE(S.Started());
        ASSERT_TRUE(S.WaitForText("General")) << S.ScreenText();
        // Files and paths > Log files > Mailer log, the record of line 1.
        S.SendKeys({"Down", "Down", "Enter"});
        ASSERT_TRUE(S.WaitForText("Log files")) << S.ScreenText();
        S.SendKeys({"Enter"});
        ASSERT_TRUE(S.WaitForText("Mailer log")) << S.ScreenText();
        S.SendKeys({"Enter"});
        ASSERT_TRUE(S.WaitForText("MAILER_LOG  1/2")) << S.ScreenText();
        S.SendKeys({"PgDn"});
        ASSERT_TRUE(S.WaitForText("MAILER_LOG [1]  2/2")) << S.ScreenText();
        // -1 in every number: shown as no cutting.
        ASSERT_TRUE(S.WaitForText(": <none>")) << S.ScreenText();
        S.SendKeys({"Tab"});
        S.SendText("x");
        ASSERT_TRUE(S.WaitForText("Line 1x")) << S.ScreenText();
        S.SendKeys({"Enter"});
        ASSERT_TRUE(S.WaitForTextGone("MAILER_LOG [1]")) << S.ScreenText();
        ASSERT_NO_FATAL_FAILURE(LeaveSaving(S, {"Mailer log", "Log files"}));
    }
    EXPECT_NE(Dir.read("QUORV.CFG").find(",Line 1x,NO_ARC,-1,-1,-1,-1\r\n"), std::string::npos)
        << Dir.read("QUORV.CFG");

    const std::string Viewer = ViewerPrograms().front().Path;
    const auto Cut = [&](const std::string& Cfg) {
        test::CronJob J;
        J.Argv = {Viewer, "-C:" + Dir.file(Cfg), "-K:M"};
        J.Env = {"PATH=/usr/bin:/bin", "QUORVEL_HOME=" + Dir.path().string()};
        return test::RunCronJob(J, 20000);
    };
    const test::CronOutcome Global = Cut("GLOBAL.CFG");
    EXPECT_EQ(Global.ExitCode, 0) << Global.Out << Global.Err;
    EXPECT_LT(Dir.read("two.log").size(), 1000u) << Global.Out;
    const test::CronOutcome Never = Cut("QUORV.CFG");
    EXPECT_EQ(Never.ExitCode, 0) << Never.Out << Never.Err;
    EXPECT_EQ(Dir.read("one.log"), Dir.read("two.log.orig")) << Never.Out;
}

// A later line of no number leaves the viewer's days to keep not set: it
// cuts nothing by days, and the setup shows that (-1) instead of the earlier
// 14. Edited, the value is written once; the line not edited stays.
TEST_F(SetupE2E, DaysToKeepAreShownAsTheViewerUsesThem) {
    std::string Config = Dir.read("QUORV.CFG");
    const std::string Sample = Config;
    Config += "CUT_DAYS 14\nCUT_DAYS two weeks\nMONTHLY_STAT_ON 15\n";
    Dir.write("QUORV.CFG", Config);
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("General")) << S.ScreenText();
    // Cutting and archiving > Days to keep.
    S.SendKeys({"Down", "Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(S.WaitForText("Days to keep(0 = today only)        : -1 ")) << S.ScreenText();
    S.SendKeys({"Enter"});
    for (int I = 0; I < 9; ++I)
        S.SendKeys({"BSpace"});
    S.SendText("21");
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("Days to keep(0 = today only)        : 21 ")) << S.ScreenText();
    ASSERT_NO_FATAL_FAILURE(LeaveSaving(S, {"Days to keep"}));
    EXPECT_EQ(Dir.read("QUORV.CFG"), Sample + "CUT_DAYS 21\nMONTHLY_STAT_ON 15\n");
}

// binkd logs no year: its "15 Dec" is the most recent 15 December up to today.
std::string MostRecentDecember15() {
    const std::time_t Now = std::time(nullptr);
    std::tm Today{};
    localtime_r(&Now, &Today);
    int Year = Today.tm_year + 1900;
    if (Today.tm_mon < 11 || Today.tm_mday < 15) --Year;
    return "15-12-" + std::to_string(Year);
}

// A binkd system set up in qv_setup alone, from a file that does not exist
// yet: its mailer chosen as "Other (definition)" asks for the file that
// describes binkd's log, the mailer log and the report's text file are
// typed in. The real viewer then reports the calls of binkd's log.
TEST_F(SetupE2E, ABinkdSystemMadeFromANewFileIsReportedByTheViewer) {
    std::filesystem::remove(Dir.file("QUORV.CFG"));
    std::filesystem::copy_file(std::string(QV_SOURCE_DIR) +
                                   "/tests/analysis/data/binkd_at_once.log",
                               Dir.file("binkd.log"));
    const std::string Sd = std::string(QV_SOURCE_DIR) + "/examples/BINKD.SD";
    const auto Retype = [](TmuxSession& S, const std::string& Text) {
        for (int I = 0; I < 40; ++I)
            S.SendKeys({"BSpace"});
        S.SendText(Text);
        S.SendKeys({"Enter"});
    };
    {
        TmuxSession S(Command(), 100, 25);
        ASSERT_TRUE(S.Started());
        ASSERT_TRUE(S.WaitForText("does not exist yet")) << S.ScreenText();
        S.SendKeys({"Enter"});
        ASSERT_TRUE(S.WaitForTextGone("does not exist yet")) << S.ScreenText();
        // Mailer and BBS > Mailer > Other (definition): the file is asked for.
        S.SendKeys({"Down", "Enter"});
        ASSERT_TRUE(S.WaitForText("Mailer definition file")) << S.ScreenText();
        S.SendKeys({"Enter"});
        ASSERT_TRUE(S.WaitForText("Other (definition)")) << S.ScreenText();
        S.SendText("o");
        ASSERT_TRUE(S.WaitForText("Mailer definition file:")) << S.ScreenText();
        S.SendText(Sd);
        S.SendKeys({"Enter"});
        S.SendKeys({"Escape"});
        // The file is shown beside the mailer.
        S.SendKeys({"Down"});
        ASSERT_TRUE(S.WaitForText(Sd.substr(0, 60))) << S.ScreenText();
        S.SendKeys({"Escape"});
        ASSERT_TRUE(S.WaitForTextGone("Mailer definition file")) << S.ScreenText();
        // Files and paths > Log files > Mailer log: binkd's log.
        S.SendKeys({"Down", "Enter"});
        ASSERT_TRUE(S.WaitForText("Log files")) << S.ScreenText();
        S.SendKeys({"Enter"});
        ASSERT_TRUE(S.WaitForText("Mailer log")) << S.ScreenText();
        S.SendKeys({"Enter"});
        ASSERT_TRUE(S.WaitForText("MD$TASK$.LOG")) << S.ScreenText();
        // A binkd log is cut by its own dates: FrontDoor is not offered.
        ASSERT_TRUE(S.WaitForText("By log dates")) << S.ScreenText();
        Retype(S, Dir.file("binkd.log"));
        ASSERT_TRUE(S.WaitForTextGone("MD$TASK$.LOG")) << S.ScreenText();
        S.SendKeys({"Escape", "Escape"});
        ASSERT_TRUE(S.WaitForTextGone("Log files")) << S.ScreenText();
        // Reports and netmail > Reports > Report text file.
        S.SendKeys({"Down", "Enter"});
        ASSERT_TRUE(S.WaitForText("Report subjects")) << S.ScreenText();
        S.SendKeys({"Enter"});
        ASSERT_TRUE(S.WaitForText("Report recipients")) << S.ScreenText();
        S.SendKeys({"Down", "Down", "Down", "Enter"});
        ASSERT_TRUE(S.WaitForText("REP$TASK$.TXT")) << S.ScreenText();
        Retype(S, Dir.file("REPORT.TXT"));
        ASSERT_TRUE(S.WaitForText(Dir.file("REPORT.TXT").substr(0, 60))) << S.ScreenText();
        ASSERT_NO_FATAL_FAILURE(LeaveSaving(S, {"Report recipients", "Report subjects"}));
    }
    const std::string Saved = Dir.read("QUORV.CFG");
    EXPECT_NE(Saved.find("MAILER MSD"), std::string::npos) << Saved;
    EXPECT_NE(Saved.find("MAILER_SD " + Sd), std::string::npos) << Saved;

    test::CronJob Report;
    Report.Argv = {ViewerPrograms().front().Path, "-C:" + Dir.file("QUORV.CFG"), "-T:1",
                   "-D:" + MostRecentDecember15(), "-R:T"};
    Report.Env = {"PATH=/usr/bin:/bin", "QUORVEL_HOME=" + Dir.path().string()};
    const test::CronOutcome R = test::RunCronJob(Report, 30000);
    EXPECT_EQ(R.ExitCode, 0) << R.Out << R.Err;
    const std::string Text = Dir.read("REPORT.TXT");
    for (const char* Call :
         {"Inbound calls: 2", "Alpha Station", "Gamma Hub", "Outbound calls: 1", "2:5020/2"})
        EXPECT_NE(Text.find(Call), std::string::npos) << Call << " missing in:\n" << Text;
}

} // namespace
} // namespace qv::test
