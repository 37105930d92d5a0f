#include "config/config_reader.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "config/colors.h"
#include "config/config_records.h"
#include "tests/config/config_test_support.h"

namespace qv {
namespace {

using test::ConfigTest;
using Lines = std::vector<std::string>;

class ConfigReaderTest : public ConfigTest {};

TEST_F(ConfigReaderTest, MinimalFileKeepsTheDefaults) {
    ASSERT_EQ(ReadFixture("minimal.cfg"), ConfigStatus::Ok);
    EXPECT_EQ(ConfigExitCode(ConfigStatus::Ok), 0);
    EXPECT_EQ(Console, (Lines{"", "Reading config file..."}));
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(TaskCfg[0].MailerLog, "/var/log/fd.log");
    EXPECT_EQ(TaskCfg[49].MailerLog, "/var/log/fd.log");
    EXPECT_EQ(Options.CurrentTask, 0);
    EXPECT_EQ(Options.BeginCount, 0);
    EXPECT_EQ(Options.MaxTasks, 1);
    EXPECT_EQ(CfgStrings.ReportText, "REPORT.TXT");
    EXPECT_EQ(CfgStrings.StatistText, "STATIST.TXT");
    EXPECT_EQ(CfgStrings.NetmailDir, "/");
    EXPECT_EQ(CfgStrings.SaveFile, RunEnv.ProgramDir + "save$TASK$.log");
    EXPECT_EQ(CfgStrings.SaverText, "Quorvel v1.40a6");
    // The sysop is a report recipient (REPORT_TO_SYSOP is on by default).
    ASSERT_EQ(ReportTo.size(), 1u);
    EXPECT_EQ(ReportTo[0].Name, "");

    // The temporary directory exists now, for this user alone.
    struct stat Info {};
    ASSERT_EQ(lstat((Temp.dir() + "QUORVTMP").c_str(), &Info), 0);
    EXPECT_TRUE(S_ISDIR(Info.st_mode));
    EXPECT_EQ(Info.st_mode & 0777, 0700u);
}

TEST_F(ConfigReaderTest, CommentsBlankLinesAndKeywordCase) {
    ASSERT_EQ(ReadFixture("comments.cfg"), ConfigStatus::Ok);
    // 'mailer_log c:\fd\fd$task$.log': lower-case keyword, DOS path.
    EXPECT_EQ(TaskCfg[3].MailerLog, "/fd/fd3.log");
    EXPECT_EQ(CfgStrings.SysopName, "Joe Sysop");
    // ';MAILER_LOG x' is a comment; ' ;x' is not.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Unknown keyword in config file\nFile: " + Fixture("comments.cfg") +
                               "\nLine (4): \";x \"");
}

TEST_F(ConfigReaderTest, LineEndsLfOnlyAndCrOnly) {
    ASSERT_EQ(ReadFixture("lf_only.cfg"), ConfigStatus::Ok);
    EXPECT_EQ(TaskCfg[0].MailerLog, "/log/mail.log");
    EXPECT_EQ(CfgStrings.SysopName, "Ann");
    EXPECT_EQ(CfgStrings.BbsName, "LF only");
    EXPECT_EQ(AkaTable[0], "2:240/1");
    EXPECT_TRUE(Messages.empty());

    ResetConfiguration();
    ASSERT_EQ(ReadFixture("cr_only.cfg"), ConfigStatus::Ok);
    EXPECT_EQ(CfgStrings.BbsName, "CR only");
    EXPECT_TRUE(Messages.empty()); // the final ^Z is no line
}

TEST_F(ConfigReaderTest, IncludeReadsInPlaceOneLevelDeep) {
    ASSERT_EQ(ReadFixture("include_main.cfg"), ConfigStatus::Ok);
    EXPECT_EQ(CfgStrings.SysopName, "Included");
    EXPECT_EQ(CfgStrings.BbsName, "After");
    EXPECT_EQ(Colors.LogText, 0x1E);
    EXPECT_EQ(Colors.MainBar, 0x1E); // the main file's later line wins
    EXPECT_EQ(Messages,
              (Lines{"Unknown keyword in config file\nFile: " + Fixture("include_colors.cfg") +
                         "\nLine (4): \"INCLUDE other.cfg\"",
                     "Include-file missing_include.cfg not found."}));
}

TEST_F(ConfigReaderTest, IncludeMessagesInGerman) {
    RunEnv.German = 1;
    ASSERT_EQ(ReadText("LANGUAGE D\r\nMAILER_LOG /x\r\nINCLUDE nowhere.cfg\r\nINCLUDE "
                       "include_colors.cfg\r\n"),
              ConfigStatus::Ok);
    EXPECT_EQ(Messages,
              (Lines{"Include-Datei nowhere.cfg nicht gefunden.",
                     "Unbekanntes Schl\x81sselwort in der Konfigurationsdatei\nDatei: " +
                         Fixture("include_colors.cfg") + "\nZeile (4): \"INCLUDE other.cfg\""}));
}

TEST_F(ConfigReaderTest, IncludeWithAPathAndDosSeparators) {
    Temp.write("sub/colors.cfg", "COLOR NOTES WINDOW WHITE GREEN\r\n");
    ASSERT_EQ(ReadText("MAILER_LOG /x\r\nINCLUDE C:" + Temp.dir() + "sub\\colors.cfg\r\n"),
              ConfigStatus::Ok);
    EXPECT_TRUE(Messages.empty()) << Messages[0];
    EXPECT_EQ(Colors.NotesWindow, 0x2F);
}

TEST_F(ConfigReaderTest, UnknownKeywordsAreSilentInBatchMode) {
    RunEnv.WorkMode = ModeAuto;
    ASSERT_EQ(ReadFixture("unknown_keyword.cfg"), ConfigStatus::Ok);
    EXPECT_TRUE(Messages.empty());

    RunEnv.WorkMode = ModeInteractive;
    ResetConfiguration();
    ASSERT_EQ(ReadFixture("unknown_keyword.cfg"), ConfigStatus::Ok);
    const std::string Where =
        "Unknown keyword in config file\nFile: " + Fixture("unknown_keyword.cfg") + "\nLine (";
    EXPECT_EQ(Messages, (Lines{Where + "2): \"BOGUS_KEYWORD some value\"",
                               // The keyword as written and the value, cut to 58 characters.
                               Where + "4): \"NOT_A_KEYWORD_EITHER_AND_IT_IS_LONGER_THAN_FORTY_"
                                       "CHARACTER\""}));
}

TEST_F(ConfigReaderTest, MissingConfigurationIsFatal) {
    for (const uint8_t German : {0, 1}) {
        RunEnv.German = German;
        Messages.clear();
        const std::string Path = Temp.file("nothere.cfg");
        const ConfigStatus Status = ReadConfigFile(Path, Io);
        EXPECT_EQ(Status, ConfigStatus::FileMissing);
        EXPECT_EQ(ConfigExitCode(Status), 1);
        // There is no German text for this one.
        EXPECT_EQ(Messages, (Lines{"Could not find the config file\n" + Path + "."}));
    }
    // A directory is no configuration file.
    EXPECT_EQ(ReadConfigFile(Temp.dir(), Io), ConfigStatus::FileMissing);
}

TEST_F(ConfigReaderTest, NoMailerLogIsFatal) {
    ConfigStatus Status = ReadFixture("no_mailer_log.cfg");
    EXPECT_EQ(Status, ConfigStatus::NoMailerLog);
    EXPECT_EQ(ConfigExitCode(Status), 1);
    EXPECT_EQ(Console.back(), "You have not set the mailer logfile.");

    ResetConfiguration();
    Console.clear();
    Status = ReadText("LANGUAGE GERMAN\r\nSYSOP x\r\n");
    EXPECT_EQ(Status, ConfigStatus::NoMailerLog);
    EXPECT_EQ(ConfigExitCode(Status), 1);
    EXPECT_EQ(Console.back(), "Es wurde kein Mailer-Logfile angegeben.");

    // Only the task shown counts.
    ResetConfiguration();
    EXPECT_EQ(ReadText("MULTI_LINE Y\r\nMAX_TASKS 3\r\nMAILER_LOG [2] /log/two.log\r\n"),
              ConfigStatus::NoMailerLog);
    ResetConfiguration();
    Options.CurrentTask = 2; // -T:2
    EXPECT_EQ(ReadText("MULTI_LINE Y\r\nMAX_TASKS 3\r\nMAILER_LOG [2] /log/two.log\r\n"),
              ConfigStatus::Ok);
}

TEST_F(ConfigReaderTest, PerTaskValues) {
    ASSERT_EQ(ReadFixture("tasks.cfg"), ConfigStatus::Ok);
    EXPECT_TRUE(Messages.empty());
    for (int Task = 0; Task < MAX_TASK_SLOTS; ++Task) {
        EXPECT_EQ(TaskCfg[Task].MailerType, Task == 2 ? MAILER_FD : MAILER_BINK) << Task;
        EXPECT_EQ(TaskCfg[Task].BbsType, Task == 3 ? BBS_MAX : BBS_RA) << Task;
    }
    EXPECT_EQ(TaskCfg[0].MailerLog, "/LOG/MAIL0.LOG");
    EXPECT_EQ(TaskCfg[3].MailerLog, "/LOG/MAIL3.LOG");
    EXPECT_EQ(TaskCfg[4].MailerLog, "/OTHER/M4.LOG");
    EXPECT_EQ(TaskCfg[49].MailerLog, "/LOG/MAIL49.LOG");
    EXPECT_EQ(TaskCfg[1].BbsLog, "/BBS/RA1.LOG");

    const CutSettings_T General{7, 14, 100, 50, arc_t::arc};
    EXPECT_EQ(TaskCfg[1].MailerCut, General);
    EXPECT_EQ(TaskCfg[3].MailerCut, General);
    // Task 4's own line sets no numbers: the global values; NO_ARC stays.
    EXPECT_EQ(TaskCfg[4].MailerCut, (CutSettings_T{0, -1, 0, -1, arc_t::noarc}));
    // Outside the range (tasks 1..4) nothing is completed.
    EXPECT_EQ(TaskCfg[5].MailerCut, General);
    // BBS logs without a choice archive as ARC_LOGS says (off: no packer).
    EXPECT_EQ(TaskCfg[2].BbsCut, (CutSettings_T{0, -1, 0, -1, arc_t::noarc}));
    // Tasks 0..9 outside the range have no BBS log; the others keep theirs.
    EXPECT_EQ(TaskCfg[0].BbsSubst, NO_TASK);
    EXPECT_EQ(TaskCfg[1].BbsSubst, 1);
    EXPECT_EQ(TaskCfg[4].BbsSubst, 4);
    EXPECT_EQ(TaskCfg[5].BbsSubst, NO_TASK);
    EXPECT_EQ(TaskCfg[10].BbsSubst, 10);
}

TEST_F(ConfigReaderTest, UnknownMailerAndBbsCodes) {
    ASSERT_EQ(ReadText("MAILER xyz\r\nBBS [1] wildcat\r\nMAILER_LOG /x\r\n"), ConfigStatus::Ok);
    EXPECT_EQ(Messages, (Lines{"Unknown mailer: XYZ", "Unknown BBS software: WILD"}));
    EXPECT_EQ(TaskCfg[7].MailerType, UNKNOWN_LOG_TYPE);
    EXPECT_EQ(TaskCfg[1].BbsType, UNKNOWN_LOG_TYPE);
    EXPECT_EQ(TaskCfg[2].BbsType, BBS_RA);

    RunEnv.German = 1;
    Messages.clear();
    ReadText("MAILER Q\r\nBBS Q\r\nMAILER_LOG /x\r\n");
    EXPECT_EQ(Messages, (Lines{"Unbekannter Mailer: Q", "Unbekannte BBS-Software: Q"}));
}

TEST_F(ConfigReaderTest, TaskLettersFollowTheLineOrder) {
    ASSERT_EQ(ReadFixture("task_letters.cfg"), ConfigStatus::Ok);
    EXPECT_EQ(Options.BeginCount, 1);
    EXPECT_EQ(Options.TaskLetters, 1);
    EXPECT_EQ(TaskCfg[3].MailerLog, "/LOG/MAILC.LOG");

    ResetConfiguration();
    ASSERT_EQ(ReadFixture("task_letters_after.cfg"), ConfigStatus::Ok);
    EXPECT_EQ(Options.BeginCount, 3);
    EXPECT_EQ(Options.TaskLetters, 1);
    EXPECT_EQ(TaskCfg[3].MailerLog, "/LOG/MAIL3.LOG");
    EXPECT_EQ(Options.CurrentTask, 3);
}

TEST_F(ConfigReaderTest, TaskRangeEndsAtTask49) {
    ASSERT_EQ(ReadFixture("task_range.cfg"), ConfigStatus::Ok);
    EXPECT_EQ(Options.BeginCount, 40);
    EXPECT_EQ(Options.MaxTasks, 10);
    EXPECT_EQ(Messages,
              (Lines{"BEGIN_COUNT and MAX_TASKS go beyond task 49; MAX_TASKS 10 is used."}));

    ResetConfiguration();
    Messages.clear();
    ASSERT_EQ(ReadText("MULTI_LINE Y\r\nBEGIN_COUNT 300\r\nMAX_TASKS 300\r\nMAILER_LOG /x\r\n"),
              ConfigStatus::Ok);
    EXPECT_EQ(Options.BeginCount, 49);
    EXPECT_EQ(Options.MaxTasks, 1);
    EXPECT_EQ(Options.CurrentTask, 49);
    ASSERT_EQ(Messages.size(), 3u);
    EXPECT_EQ(Messages[0], "BEGIN_COUNT 300: out of range (0..49), using 49.\nFile: " +
                               Temp.file("quorv.cfg") + "\nLine (2)");
}

TEST_F(ConfigReaderTest, TaskShownWithoutAndWithMultiLine) {
    // Without MULTI_LINE neither TASK nor -T: matter: task 0.
    setenv("TASK", "5", 1);
    Options.CurrentTask = 7;
    ASSERT_EQ(ReadText("MAILER_LOG /x\r\n"), ConfigStatus::Ok);
    EXPECT_EQ(Options.CurrentTask, 0);

    ResetConfiguration();
    ASSERT_EQ(ReadText("MULTI_LINE Y\r\nMAX_TASKS 9\r\nMAILER_LOG /x\r\n"), ConfigStatus::Ok);
    EXPECT_EQ(Options.CurrentTask, 5);

    // Past the last task of the range: the last task.
    ResetConfiguration();
    setenv("TASK", "20", 1);
    ASSERT_EQ(ReadText("MULTI_LINE Y\r\nMAX_TASKS 9\r\nMAILER_LOG /x\r\n"), ConfigStatus::Ok);
    EXPECT_EQ(Options.CurrentTask, 9);

    // MIX_TASKS starts at the first task; a TASK above 49 is no task.
    ResetConfiguration();
    setenv("TASK", "300", 1);
    ASSERT_EQ(ReadText("MULTI_LINE Y\r\nBEGIN_COUNT 2\r\nMAX_TASKS 9\r\nMAILER_LOG /x\r\n"),
              ConfigStatus::Ok);
    EXPECT_EQ(Options.CurrentTask, 2);
    ResetConfiguration();
    setenv("TASK", "6", 1);
    ASSERT_EQ(ReadText("MULTI_LINE Y\r\nBEGIN_COUNT 2\r\nMAX_TASKS 9\r\nMIX_TASKS Y\r\nMAILER_LOG "
                       "/x\r\n"),
              ConfigStatus::Ok);
    EXPECT_EQ(Options.CurrentTask, 2);
}

TEST_F(ConfigReaderTest, OverlongPathsAreRefused) {
    const std::string Long = "/" + std::string(255, 'a');
    ASSERT_EQ(ReadText("MAILER_LOG /ok.log\r\nMAILER_LOG " + Long + "\r\nSEMA " + Long +
                       "\r\nQV_LOG /" + std::string(254, 'q') + "\r\n"),
              ConfigStatus::Ok);
    EXPECT_EQ(TaskCfg[0].MailerLog, "/ok.log");
    EXPECT_EQ(CfgStrings.SemaDir, "");
    EXPECT_EQ(CfgStrings.OwnLogPath.size(), 255u);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[0],
              "MAILER_LOG: the value is longer than 255 characters and was ignored.\nFile: " +
                  Temp.file("quorv.cfg") + "\nLine (2)");
    // A path of 255 characters is kept whole.
    ResetConfiguration();
    Messages.clear();
    ASSERT_EQ(ReadText("MAILER_LOG " + Long.substr(0, 255) + "\r\n"), ConfigStatus::Ok);
    EXPECT_EQ(TaskCfg[0].MailerLog, Long.substr(0, 255));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ConfigReaderTest, LogLinesFillInEnvironmentVariables) {
    for (const char* Name : {"env.log", "Jan.log", "Feb.log"})
        Temp.write(std::string("logs/") + Name, "log\r\n");
    setenv("QV_TEST_LOGS", (Temp.dir() + "logs").c_str(), 1);
    setenv("QV_TEST_TITLE", "Env", 1);
    // Without $TASK$ or $MONTH$ as well as with them.
    ASSERT_EQ(ReadText("MAILER_LOG /x\r\n"
                       "LOG $ENV:QV_TEST_LOGS$/env.log,\"$env:QV_TEST_TITLE$ log\",FD\r\n"
                       "LOG $ENV:QV_TEST_LOGS$/$MONTH$.log,$ENV:QV_TEST_TITLE$ $MONTH$\r\n"),
              ConfigStatus::Ok);
    unsetenv("QV_TEST_LOGS");
    unsetenv("QV_TEST_TITLE");
    EXPECT_TRUE(Messages.empty());
    ASSERT_EQ(LogList.size(), 3u);
    EXPECT_EQ(LogList[0].Path, Temp.dir() + "logs/env.log");
    EXPECT_EQ(LogList[0].Title, "Env log");
    EXPECT_EQ(LogList[0].CutStyle, cutstyle_t::fdstyle);
    EXPECT_EQ(LogList[1].Title, "Env Jan");
    EXPECT_EQ(LogList[2].Path, Temp.dir() + "logs/Feb.log");
}

TEST_F(ConfigReaderTest, NamesThatGrowPastAPathAreRefused) {
    setenv("QV_TEST_LONG", ("/" + std::string(250, 'd')).c_str(), 1);
    ASSERT_EQ(ReadText("MAILER_LOG /ok$TASK$.log\r\n"
                       "MAILER_LOG $ENV:QV_TEST_LONG$/mail$TASK$.log\r\n"
                       "MULTI_LINE Y\r\nMAX_TASKS 12\r\n"
                       "LOG $ENV:QV_TEST_LONG$/l$TASK$.log,Long\r\n"),
              ConfigStatus::Ok);
    unsetenv("QV_TEST_LONG");
    // The general line fits task 1 but not task 10: no task takes it.
    EXPECT_EQ(TaskCfg[1].MailerLog, "/ok1.log");
    EXPECT_EQ(TaskCfg[10].MailerLog, "/ok10.log");
    EXPECT_TRUE(LogList.empty());
    // One message for each refused line, not one for each task.
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[0],
              "MAILER_LOG: the value is longer than 255 characters and was ignored.\nFile: " +
                  Temp.file("quorv.cfg") + "\nLine (2)");
    EXPECT_EQ(Messages[1], "LOG: the value is longer than 255 characters and was ignored.\nFile: " +
                               Temp.file("quorv.cfg") + "\nLine (5)");
}

TEST_F(ConfigReaderTest, ShowAllOffersEachLogOnce) {
    for (const char* Name : {"mail.log", "bbs.log", "bbsJan.log", "bbsFeb.log"})
        Temp.write(Name, "log\r\n");
    const std::string Dir = Temp.dir();
    // One mailer log for three tasks; the BBS log of task 3 is also a LOG line;
    // task 2's BBS logs are monthly files.
    ASSERT_EQ(ReadText("MULTI_LINE Y\r\nMAX_TASKS 3\r\n"
                       "MAILER_LOG " +
                       Dir +
                       "mail.log,Mailer $TASK$\r\n"
                       "BBS_LOG " +
                       Dir +
                       "bbs.log,BBS $TASK$\r\n"
                       "BBS_LOG [2] " +
                       Dir +
                       "bbs$MONTH$.log\r\n"
                       "LOG " +
                       Dir +
                       "bbs.log,\"My BBS\",BINK\r\n"
                       "SHOW_ALL Y\r\n"),
              ConfigStatus::Ok);
    Lines Paths, Titles;
    for (const LogListEntry_T& E : LogList) {
        Paths.push_back(E.Path);
        Titles.push_back(E.Title);
    }
    EXPECT_EQ(Paths,
              (Lines{Dir + "bbs.log", Dir + "mail.log", Dir + "bbsJan.log", Dir + "bbsFeb.log"}));
    EXPECT_EQ(Titles, (Lines{"My BBS", "Mailer 1", "BBS 2", "BBS 2"}));
    // The LOG line's entry keeps its own cut style.
    EXPECT_EQ(LogList[0].CutStyle, cutstyle_t::binkstyle);
}

// The "[n]" form names one task's log; the chooser shows its title as it
// shows the general form's, and a "[n]" line without one keeps that title.
TEST_F(ConfigReaderTest, ShowAllTitlesATaskLogByItsOwnLine) {
    for (const char* Name : {"one.log", "two.log", "three.log", "bbs.log"})
        Temp.write(Name, "log\r\n");
    const std::string Dir = Temp.dir();
    ASSERT_EQ(ReadText("MULTI_LINE Y\r\nMAX_TASKS 3\r\n"
                       "MAILER_LOG " +
                       Dir +
                       "three.log,Mailer $TASK$\r\n"
                       "MAILER_LOG [1] " +
                       Dir +
                       "one.log,Line one  \r\n"
                       "MAILER_LOG [2] " +
                       Dir +
                       "two.log\r\n"
                       "BBS_LOG [3] " +
                       Dir +
                       "bbs.log,The BBS of $TASK$\r\n"
                       "SHOW_ALL Y\r\n"),
              ConfigStatus::Ok);
    Lines Paths, Titles;
    for (const LogListEntry_T& E : LogList) {
        Paths.push_back(E.Path);
        Titles.push_back(E.Title);
    }
    EXPECT_EQ(Paths, (Lines{Dir + "one.log", Dir + "two.log", Dir + "three.log", Dir + "bbs.log"}));
    EXPECT_EQ(Titles, (Lines{"Line one", "Mailer 2", "Mailer 3", "The BBS of 3"}));
}

TEST_F(ConfigReaderTest, DefaultConsoleLinesGoToStandardOutput) {
    RunEnv.WorkMode = ModeAuto; // batch: no terminal, messages are console lines too
    const std::string Path = Temp.write("quorv.cfg", "SYSOP x\r\n");
    ::testing::internal::CaptureStdout();
    const ConfigStatus Status = ReadConfigFile(Path);
    const std::string Out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Status, ConfigStatus::NoMailerLog);
    EXPECT_NE(Out.find("\nReading config file...\n"), std::string::npos) << Out;
    EXPECT_NE(Out.find("You have not set the mailer logfile.\n"), std::string::npos) << Out;
}

TEST_F(ConfigReaderTest, GarbageAndHugeLinesAreOnlyUnknownKeywords) {
    std::string Text = "MAILER_LOG /x\r\n";
    Text += std::string("\x00\x01\xFF\x1A garbage\r\n", 14);
    Text += "SYSOP " + std::string(10'000'000, 'x') + "\r\n";
    Text += std::string(1'000'000, 'k') + " value\r\n";
    ASSERT_EQ(ReadText(Text), ConfigStatus::Ok);
    EXPECT_EQ(CfgStrings.SysopName, std::string(66, 'x'));
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_NE(Messages[0].find("Line (2): \""), std::string::npos);
    EXPECT_NE(Messages[1].find("Line (4): \"" + std::string(58, 'k') + "\""), std::string::npos);
}

TEST_F(ConfigReaderTest, TemporaryDirectoryLeftOpenIsClosedToOthers) {
    const std::string Dir = Temp.file("QUORVTMP");
    ASSERT_EQ(mkdir(Dir.c_str(), 0755), 0);
    ASSERT_EQ(chmod(Dir.c_str(), 0755), 0);
    ASSERT_EQ(ReadText("MAILER_LOG /x\r\n"), ConfigStatus::Ok);
    EXPECT_TRUE(Messages.empty());
    struct stat Info {};
    ASSERT_EQ(lstat(Dir.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 0777, 0700u);
}

TEST_F(ConfigReaderTest, TemporaryDirectoryThatCannotBeMade) {
    Temp.write("blocker", "a file where the directory should be");
    RunEnv.TempDir = Temp.file("blocker") + "/QUORVTMP/";
    RunEnv.ArcLogs = 1;
    ASSERT_EQ(ReadText("MAILER_LOG /x\r\nARC_LOGS Y\r\nARC_PACKER zip\r\n"), ConfigStatus::Ok);
    EXPECT_EQ(RunEnv.ArcLogs, 0);
    EXPECT_EQ(Messages, (Lines{"Unable to create temporary directory (" + RunEnv.TempDir + ")."}));
    RunEnv.German = 1;
    Messages.clear();
    ReadText("MAILER_LOG /x\r\nLANGUAGE D\r\n");
    EXPECT_EQ(Messages,
              (Lines{"Kann tempor\x84res Verzeichnis (" + RunEnv.TempDir + ") nicht erzeugen."}));

    // A symbolic link in its place is not used.
    ResetConfiguration();
    Messages.clear();
    RunEnv.German = 0;
    std::filesystem::create_directory(Temp.file("elsewhere"));
    std::filesystem::create_directory_symlink(Temp.file("elsewhere"), Temp.file("link"));
    RunEnv.TempDir = Temp.file("link") + "/";
    ReadText("MAILER_LOG /x\r\n");
    EXPECT_EQ(Messages.size(), 1u);
}

} // namespace
} // namespace qv
