// Batch runs of the real program: no terminal is touched, the result is the
// exit code and the console lines.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

#ifdef QV_PROGRAM_QUORVEL
const std::string Program = QV_PROGRAM_QUORVEL;
#else
const std::string Program;
#endif

class BatchRun : public ::testing::Test {
  protected:
    void SetUp() override {
        if (Program.empty()) GTEST_SKIP() << "quorvel is not built";
        std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/examples", Dir.path(),
                              std::filesystem::copy_options::recursive);
        // The default templates lie next to the program, as installed.
        const std::filesystem::path Dat = std::string(QV_BINARY_DIR) + "/viewer/QUORV.DAT";
        if (std::filesystem::exists(Dat)) std::filesystem::copy(Dat, Dir.path() / "QUORV.DAT");
        // The sample's netmail and packet directories, as the demo makes them.
        std::filesystem::create_directories(Dir.path() / "NETMAIL");
        std::filesystem::create_directories(Dir.path() / "OUTBOUND");
    }
    // The program with the sample as its program directory; standard input is
    // no terminal, as under cron.
    test::CommandResult Run(std::vector<std::string> Args) {
        std::vector<std::string> Argv{"sh",   "-c",  "exec \"$@\" </dev/null",
                                      "sh",   "env", "QUORVEL_HOME=" + Dir.path().string(),
                                      Program};
        Argv.insert(Argv.end(), Args.begin(), Args.end());
        return test::RunCommand(Argv);
    }
    std::string Config() const { return "-C:" + Dir.dir() + "QUORV.CFG"; }
    // As cron starts it: no terminal, no session, an empty environment, and
    // standard output and standard error apart. Before is shell text run
    // first (a file-size limit).
    struct CronResult {
        int ExitCode = -1;
        std::string Out, Err;
    };
    // Env: further "NAME=value" entries of the environment.
    CronResult RunCron(std::vector<std::string> Args, const std::string& Before = "",
                       const std::vector<std::string>& Env = {}) {
        const auto Quoted = [](const std::string& Arg) { return "'" + Arg + "'"; };
        // The program's two outputs reach their files through pipes, so a
        // file-size limit of the program holds for its own files alone.
        std::string Command =
            "exec setsid -w env -i PATH=/usr/bin:/bin QUORVEL_HOME=" + Quoted(Dir.dir()) + " ";
        for (const std::string& Entry : Env)
            Command += Quoted(Entry) + " ";
        Command += Quoted(Program);
        for (const std::string& Arg : Args)
            Command += " " + Quoted(Arg);
        const std::string Script = "{ { (" + Before + " " + Command + " </dev/null); echo $? >" +
                                   Quoted(Dir.dir() + "cron.rc") + "; } | cat >" +
                                   Quoted(Dir.dir() + "cron.out") + "; } 2>&1 | cat >" +
                                   Quoted(Dir.dir() + "cron.err");
        test::RunCommand({"sh", "-c", Script});
        CronResult R;
        R.ExitCode = std::atoi(Dir.read("cron.rc").c_str());
        R.Out = Dir.read("cron.out");
        R.Err = Dir.read("cron.err");
        for (const char* Name : {"cron.rc", "cron.out", "cron.err"})
            std::filesystem::remove(Dir.path() / Name);
        return R;
    }
    // The program-log line that holds Text (empty when none does).
    std::string ProgramLogLine(std::string_view Text) const {
        const std::string Log = Dir.read("QUORV.LOG");
        const size_t At = Log.find(Text);
        if (At == std::string::npos) return {};
        const size_t Begin = Log.rfind('\n', At);
        const size_t Start = Begin == std::string::npos ? 0 : Begin + 1;
        return Log.substr(Start, Log.find_first_of("\r\n", At) - Start);
    }

    test::TempDir Dir;
};

TEST_F(BatchRun, HelpIsPrintedAndEndsWithZero) {
    const test::CommandResult R = Run({"-?"});
    EXPECT_EQ(R.ExitCode, 0);
    EXPECT_NE(R.Output.find("Quorvel v1.40a6"), std::string::npos) << R.Output;
    EXPECT_NE(R.Output.find(" -C:<config>   Sets path and file name of the config file"),
              std::string::npos)
        << R.Output;
    EXPECT_NE(R.Output.find(" -I            The index files of all mailer logs are recreated."),
              std::string::npos);
    // Where the default configuration is, the cut's days, and the spelling.
    EXPECT_NE(R.Output.find("The default is QUORV.CFG in QUORVEL_HOME"), std::string::npos)
        << R.Output;
    EXPECT_NE(R.Output.find(" -K:<days>[,B/M/L]"), std::string::npos) << R.Output;
    EXPECT_NE(R.Output.find("(0 to 999999999)"), std::string::npos) << R.Output;
    for (const char* Wrong : {"numer ", "does not exists", "directory of Quorvel"})
        EXPECT_EQ(R.Output.find(Wrong), std::string::npos) << Wrong;
}

// INDEX that cannot be a directory (a plain file of that name) is the fatal
// error of a run that keeps indexes: -R, -S and -I say it alike, before any
// work, on standard error and as a "!" line.
TEST_F(BatchRun, AnIndexDirectoryThatCannotBeMadeEndsEveryDayRunWithOne) {
    Dir.write("INDEX", "not a directory");
    const std::string Said = "Unable to create directory for indexes (" + Dir.dir() + "INDEX).";
    for (const char* Option : {"-R:T", "-S:T", "-I"}) {
        std::filesystem::remove(Dir.path() / "QUORV.LOG");
        const CronResult R = RunCron({Config(), "-D:16-12-2026", Option});
        EXPECT_EQ(R.ExitCode, 1) << Option << R.Out << R.Err;
        EXPECT_NE(R.Err.find(Said), std::string::npos) << Option << R.Err;
        EXPECT_EQ(ProgramLogLine(Said).substr(0, 2), "! ") << Option << Dir.read("QUORV.LOG");
        EXPECT_EQ(R.Out.find("Reading logfile"), std::string::npos) << Option << R.Out;
        EXPECT_FALSE(std::filesystem::exists(Dir.path() / "REPORT.TXT")) << Option;
        EXPECT_FALSE(std::filesystem::exists(Dir.path() / "STATIST.TXT")) << Option;
        EXPECT_NE(ProgramLogLine("terminated"), "") << Option;
    }
}

// Without USE_INDEX no index is kept: -I says so and rebuilds nothing.
TEST_F(BatchRun, ReindexWithoutIndexesSaysThereIsNone) {
    const std::string Config0 = Dir.read("QUORV.CFG");
    Dir.write("QUORV.CFG", Config0 + "\r\nUSE_INDEX N\r\n");
    const CronResult R = RunCron({Config(), "-I"});
    EXPECT_EQ(R.ExitCode, 0) << R.Out << R.Err;
    const std::string Said = "No index is kept (USE_INDEX is off): there is none to rebuild.";
    EXPECT_NE(R.Out.find(Said), std::string::npos) << R.Out;
    EXPECT_EQ(R.Err, "");
    EXPECT_EQ(ProgramLogLine(Said).substr(0, 2), ": ") << Dir.read("QUORV.LOG");
    EXPECT_EQ(ProgramLogLine("Reindex: "), "") << Dir.read("QUORV.LOG");
    EXPECT_FALSE(std::filesystem::exists(Dir.path() / "INDEX"));
}

TEST_F(BatchRun, MissingConfigurationEndsWithOne) {
    const test::CommandResult R = Run({"-C:" + Dir.dir() + "Missing.Cfg", "-I"});
    EXPECT_EQ(R.ExitCode, 1);
    EXPECT_NE(R.Output.find("Could not find the config file"), std::string::npos) << R.Output;
    EXPECT_NE(R.Output.find("Missing.Cfg"), std::string::npos) << "the path keeps its case";
}

TEST_F(BatchRun, ReindexWritesTheIndexFilesAndTheProgramLog) {
    const test::CommandResult R = Run({Config(), "-I"});
    EXPECT_EQ(R.ExitCode, 0) << R.Output;
    EXPECT_TRUE(std::filesystem::exists(Dir.path() / "INDEX" / "LINE1.x01"));
    EXPECT_TRUE(std::filesystem::exists(Dir.path() / "INDEX" / "LINE2.x02"));
    const std::string Log = Dir.read("QUORV.LOG");
    EXPECT_NE(Log.find("Quorvel v1.40a6 started"), std::string::npos) << Log;
    EXPECT_NE(Log.find("Recreating all index files..."), std::string::npos) << Log;
    // A cron job's mail shows each log that was read.
    for (const char* Line : {"LINE1.LOG", "LINE2.LOG"})
        EXPECT_NE(R.Output.find("Reading logfile " + Dir.dir() + "LOGS/" + Line + "\n"),
                  std::string::npos)
            << R.Output;
}

TEST_F(BatchRun, ReindexWinsOverAReport) {
    const test::CommandResult R = Run({Config(), "-R:N", "-I"});
    EXPECT_EQ(R.ExitCode, 0) << R.Output;
    EXPECT_TRUE(std::filesystem::exists(Dir.path() / "INDEX" / "LINE1.x01"));
}

TEST_F(BatchRun, WorkThatCannotBeDeliveredEndsWithTwo) {
    struct Case {
        std::string Option;
        const char* Said;
        const char* Logged;
    };
    // The sample's netmail and packet directories gone.
    std::filesystem::remove_all(Dir.path() / "NETMAIL");
    std::filesystem::remove_all(Dir.path() / "OUTBOUND");
    const Case Cases[] = {
        {"-R:N", "The netmail path is invalid.", "Netmail path invalid"},
        {"-R:E", "The PKT path is invalid.", "PKT path invalid"},
        {"-S7:N", "The netmail path is invalid.", "Netmail path invalid"},
        {"-R:T," + std::string("/no/such/dir/REPORT.TXT"), "is invalid.",
         "The report could not be created."},
    };
    // Each names what it could not use.
    const std::string Where[] = {Dir.dir() + "NETMAIL", Dir.dir() + "OUTBOUND",
                                 Dir.dir() + "NETMAIL", "/no/such/dir/REPORT.TXT"};
    size_t At = 0;
    for (const Case& C : Cases) {
        std::filesystem::remove(Dir.path() / "QUORV.LOG");
        const test::CommandResult R = Run({Config(), "-T:1", C.Option});
        EXPECT_EQ(R.ExitCode, 2) << C.Option << R.Output;
        EXPECT_NE(R.Output.find(C.Said), std::string::npos) << R.Output;
        EXPECT_EQ(ProgramLogLine(C.Logged).substr(0, 2), "! ")
            << "in the program log: " << Dir.read("QUORV.LOG");
        EXPECT_EQ(R.Output.find("has been created"), std::string::npos) << R.Output;
        EXPECT_EQ(R.Output.find("have been created"), std::string::npos) << R.Output;
        EXPECT_NE(R.Output.find(Where[At++]), std::string::npos) << R.Output;
    }
    // A bare name lies in the directory the run was started in: the message
    // names that directory, and the reason.
    const CronResult Bare = RunCron({Config(), "-T:1", "-D:16-12-2026", "-R:T,nodir/REPORT.TXT"});
    EXPECT_EQ(Bare.ExitCode, 2) << Bare.Out << Bare.Err;
    EXPECT_NE(Bare.Err.find((std::filesystem::current_path() / "nodir/REPORT.TXT").string()),
              std::string::npos)
        << Bare.Err;
    EXPECT_NE(Bare.Err.find("(No such file or directory)"), std::string::npos) << Bare.Err;

    const test::CommandResult German = Run({Config(), "-R:N", "-L:G"});
    EXPECT_EQ(German.ExitCode, 2) << German.Output;
    EXPECT_NE(German.Output.find("Netmailverzeichnis ist ung"), std::string::npos) << German.Output;
}

// A report and statistics from cron: no terminal, the text files written,
// the console and the program log saying so.
TEST_F(BatchRun, ReportAndStatisticsAsTextFiles) {
    const std::string Report = Dir.dir() + "REPORT1.TXT";
    const test::CommandResult R =
        Run({Config(), "-T:1", "-D:16-12-2026", "-R:T," + Dir.dir() + "REPORT$TASK$.TXT"});
    ASSERT_EQ(R.ExitCode, 0) << R.Output;
    EXPECT_NE(R.Output.find("Creating text file..."), std::string::npos) << R.Output;
    EXPECT_NE(R.Output.find("The report has been created."), std::string::npos) << R.Output;
    const std::string Text = test::ReadFileBytes(Report);
    EXPECT_NE(Text.find("The Fine BBS"), std::string::npos) << Text;
    EXPECT_NE(Text.find("Noisy Line BBS"), std::string::npos) << Text;
    EXPECT_NE(Text.find("Recvd.: 00001B58.SU1"), std::string::npos) << Text;
    EXPECT_EQ(ProgramLogLine("Creating report (text file, task 1)").substr(0, 2), ": ");

    // APPEND is on by default: a second run adds a second report.
    ASSERT_EQ(Run({Config(), "-T:1", "-D:16-12-2026", "-R:T," + Report}).ExitCode, 0);
    // The second report may carry a later second in its time.
    const std::string Both = test::ReadFileBytes(Report);
    EXPECT_EQ(Both.substr(0, Text.size()), Text);
    EXPECT_EQ(Both.size(), 2 * Text.size());

    const test::CommandResult S =
        Run({Config(), "-T:1", "-D:16-12-2026", "-S3:T," + Dir.dir() + "STAT.TXT"});
    ASSERT_EQ(S.ExitCode, 0) << S.Output;
    EXPECT_NE(S.Output.find("The statistics have been created."), std::string::npos) << S.Output;
    const std::string Stat = Dir.read("STAT.TXT");
    EXPECT_NE(Stat.find("14.12.2026 - 16.12.2026"), std::string::npos) << Stat;
    EXPECT_NE(ProgramLogLine("Creating statistics (text file, last 3 days)"), "")
        << Dir.read("QUORV.LOG");
}

// -I that could not index a task's log says so, in the program log too, and
// ends with 2; the other task's index is still rebuilt.
TEST_F(BatchRun, NetmailAndEchomailOfTheSample) {
    const test::CommandResult N = Run({Config(), "-D:16-12-2026", "-T:1", "-R:N"});
    ASSERT_EQ(N.ExitCode, 0) << N.Output;
    EXPECT_NE(N.Output.find("Creating netmail to Hans Mustermann"), std::string::npos) << N.Output;
    const std::string Msg = Dir.read("NETMAIL/1.MSG");
    EXPECT_NE(Msg.find("Calls of line 1 on 16.12.2026"), std::string::npos);
    EXPECT_NE(Msg.find("Bit Bucket BBS"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(Dir.path() / "FDRESCAN.NOW")) << "the mailer looks again";
    EXPECT_NE(ProgramLogLine("=> " + Dir.dir() + "NETMAIL/1.MSG"), "") << Dir.read("QUORV.LOG");

    const test::CommandResult E = Run({Config(), "-D:16-12-2026", "-S3:E"});
    ASSERT_EQ(E.ExitCode, 0) << E.Output;
    EXPECT_NE(E.Output.find("Creating PKT-file..."), std::string::npos) << E.Output;
    EXPECT_NE(Dir.read("OUTBOUND/00000001.PKT").find("AREA:SYSOP.REPORTS"), std::string::npos);
    EXPECT_NE(ProgramLogLine("Echomail posted to SYSOP.REPORTS"), "") << Dir.read("QUORV.LOG");
}

TEST_F(BatchRun, EveryTaskSeparately) {
    const test::CommandResult R =
        Run({Config(), "-D:16-12-2026", "-T:A", "-R:T," + Dir.dir() + "R$TASK$.TXT"});
    ASSERT_EQ(R.ExitCode, 0) << R.Output;
    EXPECT_NE(Dir.read("R1.TXT").find("task 1, for 16.12.2026"), std::string::npos);
    EXPECT_NE(Dir.read("R2.TXT").find("task 2, for 16.12.2026"), std::string::npos);
    EXPECT_NE(ProgramLogLine("Creating report (text file, all tasks separate)"), "");
}

TEST_F(BatchRun, ReindexOfALogThatCannotBeReadEndsWithTwo) {
    std::filesystem::remove(Dir.path() / "LOGS" / "LINE2.LOG");
    const test::CommandResult Missing = Run({Config(), "-I"});
    EXPECT_EQ(Missing.ExitCode, 2) << Missing.Output;
    EXPECT_NE(Missing.Output.find("Unable to find the logfile"), std::string::npos)
        << Missing.Output;
    EXPECT_EQ(ProgramLogLine("LINE2.LOG not found").substr(0, 2), "! ") << Dir.read("QUORV.LOG");
    EXPECT_TRUE(std::filesystem::exists(Dir.path() / "INDEX" / "LINE1.x01"));

    Dir.write("QUORV.CFG", Dir.read("QUORV.CFG") + "MAILER [2] FRONTDOOR\r\n");
    Dir.write("LOGS/LINE2.LOG", "");
    const test::CommandResult Unknown = Run({Config(), "-I"});
    EXPECT_EQ(Unknown.ExitCode, 2) << Unknown.Output;
    EXPECT_NE(Unknown.Output.find("Unknown mailer: FRON"), std::string::npos) << Unknown.Output;
    EXPECT_NE(Unknown.Output.find("Task 2: unknown mailer code"), std::string::npos)
        << Unknown.Output;
    EXPECT_EQ(ProgramLogLine("Task 2: unknown mailer code").substr(0, 2), "! ")
        << Dir.read("QUORV.LOG");
}

TEST_F(BatchRun, ReindexOfALogWithoutReadRightsEndsWithTwo) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    std::filesystem::permissions(Dir.path() / "LOGS" / "LINE2.LOG", std::filesystem::perms::none);
    const test::CommandResult R = Run({Config(), "-I"});
    EXPECT_EQ(R.ExitCode, 2) << R.Output;
    EXPECT_NE(R.Output.find("Unable to read the logfile"), std::string::npos) << R.Output;
    EXPECT_EQ(ProgramLogLine("LINE2.LOG cannot be read").substr(0, 2), "! ");
}

// A program directory that is not there ends the run before anything is made
// in its place.
TEST_F(BatchRun, AMissingProgramDirectoryEndsWithOne) {
    const std::string Home = Dir.dir() + "no-such-dir";
    const test::CommandResult R =
        test::RunCommand({"sh", "-c", "exec \"$@\" </dev/null", "sh", "env", "QUORVEL_HOME=" + Home,
                          Program, Config(), "-I"});
    EXPECT_EQ(R.ExitCode, 1) << R.Output;
    EXPECT_NE(R.Output.find("The program directory " + Home + "/ does not exist."),
              std::string::npos)
        << R.Output;
    EXPECT_FALSE(std::filesystem::exists(Home)) << "no INDEX folder was made there";
}

// What a cron job was asked for and cannot do it does not do in some other
// way: a day that is no date, an output kind that is none, a template path
// that does not fit. Nothing is made; the reason is on standard error.
TEST_F(BatchRun, WhatCannotBeDoneAsAskedIsNotDoneAtAll) {
    struct Case {
        std::vector<std::string> Args;
        const char* Said;
        std::vector<std::string> Env = {};
    };
    const std::string Long = "-RT:/" + std::string(300, 'x');
    const Case Cases[] = {
        {{"-D:2026-12-16", "-R:T"}, "The start date -D:2026-12-16 is not a date"},
        {{"-D:31-02-2026", "-I"}, "The start date -D:31-02-2026 is not a date"},
        // Nothing after the year, digits only where the numbers stand.
        {{"-D:16-12-99999", "-R:T"}, "The start date -D:16-12-99999 is not a date"},
        {{"-D:16-12-2026x", "-R:T"}, "The start date -D:16-12-2026x is not a date"},
        {{"-D:1x-12-2026", "-S:T"}, "The start date -D:1x-12-2026 is not a date"},
        // The days a cut keeps: a number, and one that fits CUT_DAYS.
        {{"-K:1x"}, "-K:1x: the number of days must be 0 to 999999999."},
        {{"-K:-1"}, "-K:-1: the number of days must be 0 to 999999999."},
        {{"-K:99999999999"}, "-K:99999999999: the number of days must be 0 to 999999999."},
        {{"-K:abc"}, "-K:abc: the number of days must be 0 to 999999999."},
        {{"-K:7x,MB"}, "-K:7x,MB: the number of days must be 0 to 999999999."},
        // TASK names the task shown when -T: does not; the same range holds.
        {{"-D:16-12-2026", "-R:T"}, "TASK=7: no task of this system (1..2", {"TASK=7"}},
        {{"-D:16-12-2026", "-R:T"}, "TASK=0: no task of this system (1..2", {"TASK=0"}},
        {{"-D:16-12-2026", "-S:T"}, "TASK=1x: no task of this system (1..2", {"TASK=1x"}},
        {{"-R:X"}, "-R:X: unknown output kind"},
        {{"-S7:Q"}, "-S7:Q: unknown output kind"},
        {{"-R:T", Long}, "The path is longer than 255 characters."},
        // The sample has tasks 1 and 2: no other task is reported instead.
        {{"-T:3", "-R:T"}, "-T:3: no task of this system (1..2"},
        {{"-T:49", "-R:T"}, "-T:49: no task of this system (1..2"},
        {{"-T:0", "-R:T"}, "-T:0: no task of this system (1..2"},
        {{"-T:99", "-R:T"}, "-T:99: no task of this system (1..2"},
        {{"-T:X", "-R:T"}, "-T:X: no task of this system (1..2"},
        {{"-T:", "-S:T"}, "-T:: no task of this system (1..2"},
        // A number of days that is none makes no one-day statistics.
        {{"-S99999:T"}, "-S99999:T: the number of days must be 1 to 32766."},
        {{"-S0:T"}, "-S0:T: the number of days must be 1 to 32766."},
        {{"-S-5:T"}, "-S-5:T: the number of days must be 1 to 32766."},
        {{"-S7x:T"}, "-S7x:T: the number of days must be 1 to 32766."},
        {{"-S32767:T"}, "-S32767:T: the number of days must be 1 to 32766."},
    };
    for (const Case& C : Cases) {
        std::vector<std::string> Args{Config()};
        Args.insert(Args.end(), C.Args.begin(), C.Args.end());
        const CronResult R = RunCron(Args, "", C.Env);
        EXPECT_EQ(R.ExitCode, 2) << C.Said << R.Out << R.Err;
        EXPECT_NE(R.Err.find(C.Said), std::string::npos) << R.Err;
        EXPECT_NE(R.Err.find("Nothing was done"), std::string::npos) << R.Err;
        EXPECT_FALSE(std::filesystem::exists(Dir.path() / "REPORT.TXT")) << C.Said;
        EXPECT_FALSE(std::filesystem::exists(Dir.path() / "STATIST.TXT")) << C.Said;
        EXPECT_EQ(R.Out.find("Reading logfile"), std::string::npos) << R.Out;
        EXPECT_EQ(R.Err.find("terminal"), std::string::npos) << "taken for batch: " << R.Err;
        // Logged as a "!" line, after the run's start line.
        const std::string Log = Dir.read("QUORV.LOG");
        const size_t Started = Log.rfind("Quorvel v1.40a6 started");
        ASSERT_NE(Started, std::string::npos) << Log;
        EXPECT_NE(Log.find("\n! ", Started), std::string::npos) << Log;
        EXPECT_NE(Log.find("terminated", Started), std::string::npos) << Log;
    }
    // A task of the range and a number of days that is one are taken; -T:
    // wins over TASK, and TASK of the range is the task reported.
    const CronResult Good =
        RunCron({Config(), "-T:2", "-D:16-12-2026", "-S32766:T"}, "", {"TASK=7"});
    EXPECT_EQ(Good.ExitCode, 0) << Good.Out << Good.Err;
    const CronResult FromEnv = RunCron({Config(), "-D:16-12-2026", "-R:T"}, "", {"TASK=2"});
    EXPECT_EQ(FromEnv.ExitCode, 0) << FromEnv.Out << FromEnv.Err;
    EXPECT_NE(Dir.read("REPORT.TXT").find("task 2, for 16.12.2026"), std::string::npos);
}

// A task whose mailer log is missing gets no report: no empty "0 calls"
// report as a file, a netmail or an echomail. Every other task still gets
// its own, and the run ends with 2, saying so on standard error.
TEST_F(BatchRun, ATaskWhoseLogIsMissingGetsNoReport) {
    std::filesystem::remove(Dir.path() / "LOGS" / "LINE1.LOG");
    for (const char* Kind : {"-R:T", "-R:N", "-R:E"}) {
        const CronResult R = RunCron({Config(), "-T:1", "-D:16-12-2026", Kind});
        EXPECT_EQ(R.ExitCode, 2) << Kind << R.Out << R.Err;
        EXPECT_NE(R.Err.find("Unable to find the logfile"), std::string::npos) << R.Err;
        EXPECT_NE(R.Err.find("Task 1: no report, its mailer log cannot be read: " + Dir.dir() +
                             "/LOGS/LINE1.LOG not found."),
                  std::string::npos)
            << R.Err;
        EXPECT_EQ(R.Out.find("has been created"), std::string::npos) << R.Out;
        EXPECT_EQ(ProgramLogLine("Task 1: no report").substr(0, 2), "! ");
    }
    EXPECT_FALSE(std::filesystem::exists(Dir.path() / "REPORT.TXT"));
    EXPECT_TRUE(std::filesystem::is_empty(Dir.path() / "NETMAIL"));
    EXPECT_TRUE(std::filesystem::is_empty(Dir.path() / "OUTBOUND"));

    // All tasks, separate: task 1 fails, task 2 is still reported on.
    const CronResult All =
        RunCron({Config(), "-T:A", "-D:16-12-2026", "-R:T," + Dir.dir() + "R$TASK$.TXT"});
    EXPECT_EQ(All.ExitCode, 2) << All.Out << All.Err;
    EXPECT_FALSE(std::filesystem::exists(Dir.path() / "R1.TXT"));
    EXPECT_NE(Dir.read("R2.TXT").find("task 2, for 16.12.2026"), std::string::npos);
    EXPECT_NE(All.Err.find("Not every report could be created."), std::string::npos) << All.Err;
    // Failure lines go to standard error; the rest stays on standard output.
    EXPECT_NE(All.Out.find("Reading logfile"), std::string::npos) << All.Out;
    EXPECT_EQ(All.Err.find("Reading logfile"), std::string::npos) << All.Err;
}

// A cut that cannot be made says so on standard error too, as cron mails
// it: here its temporary directory is a link to elsewhere.
TEST_F(BatchRun, ACutThatCannotBeMadeSaysSoOnStandardError) {
    std::ofstream(Dir.file("QUORV.CFG"), std::ios::app)
        << "\r\nCUT_SIZE_ABOVE 100\r\nCUT_TO_SIZE 100\r\n";
    std::filesystem::create_directory(Dir.path() / "elsewhere");
    std::filesystem::create_directory_symlink(Dir.path() / "elsewhere", Dir.path() / "QUORVTMP");
    const std::string Log = Dir.read("LOGS/LINE1.LOG");
    const CronResult R = RunCron({Config(), "-K:M"});
    EXPECT_EQ(R.ExitCode, 2) << R.Out << R.Err;
    EXPECT_NE(R.Err.find("not cut: "), std::string::npos) << R.Err;
    EXPECT_NE(R.Err.find("LOGS/LINE1.LOG"), std::string::npos) << R.Err;
    EXPECT_EQ(R.Err.find("Cutting log files"), std::string::npos) << R.Err;
    EXPECT_EQ(Dir.read("LOGS/LINE1.LOG"), Log);
    EXPECT_TRUE(std::filesystem::is_empty(Dir.path() / "elsewhere"));
}

// Run by hand, standard output and standard error are the same terminal or
// file: a failure line is written there once.
TEST_F(BatchRun, AFailureLineIsWrittenOnceWhereBothGoTogether) {
    std::filesystem::remove(Dir.path() / "LOGS" / "LINE1.LOG");
    const test::CommandResult R = Run({Config(), "-T:1", "-R:T"});
    EXPECT_EQ(R.ExitCode, 2);
    const size_t First = R.Output.find("Task 1: no report");
    ASSERT_NE(First, std::string::npos) << R.Output;
    EXPECT_EQ(R.Output.find("Task 1: no report", First + 1), std::string::npos) << R.Output;
}

// "quorvel -S", as the README gives it for cron: the statistics the
// configuration asks for on the day (the daily one at least).
TEST_F(BatchRun, StatisticsAloneFromCron) {
    const CronResult R = RunCron({Config(), "-S", "-D:16-12-2026"});
    EXPECT_EQ(R.ExitCode, 0) << R.Out << R.Err;
    EXPECT_NE(R.Out.find("The statistics have been created."), std::string::npos) << R.Out;
    EXPECT_NE(Dir.read("STATIST.TXT").find("16.12.2026"), std::string::npos);
    EXPECT_EQ(R.Err, "");
}

// A disk that fills up while a report is appended: the file goes back to
// what it held, whole; a report that cannot be written at all leaves no
// file behind. (A file-size limit stands in for the full disk.)
TEST_F(BatchRun, AFullDiskLeavesNoHalfReport) {
    const std::string Old(3000, 'o');
    Dir.write("REPORT.TXT", Old);
    const std::string Limit = "ulimit -f 8;"; // 4096 bytes
    const CronResult Appended = RunCron({Config(), "-T:1", "-D:16-12-2026", "-R:T"}, Limit);
    EXPECT_EQ(Appended.ExitCode, 2) << Appended.Out << Appended.Err;
    EXPECT_EQ(Dir.read("REPORT.TXT"), Old);
    EXPECT_NE(Appended.Err.find("cannot be written."), std::string::npos) << Appended.Err;

    std::filesystem::remove(Dir.path() / "REPORT.TXT");
    const CronResult New = RunCron({Config(), "-T:1", "-D:16-12-2026", "-R:T"}, "ulimit -f 2;");
    EXPECT_EQ(New.ExitCode, 2) << New.Out << New.Err;
    EXPECT_FALSE(std::filesystem::exists(Dir.path() / "REPORT.TXT"));
    for (const auto& Entry : std::filesystem::directory_iterator(Dir.path()))
        EXPECT_EQ(Entry.path().filename().string().find("REPORT.TXT"), std::string::npos)
            << "no scratch copy left: " << Entry.path();
}

// -I that cannot write an index says so and ends with 2 (here nothing can
// be written at all, the program log included).
TEST_F(BatchRun, ReindexThatCannotWriteAnIndexEndsWithTwo) {
    const CronResult R = RunCron({Config(), "-I"}, "ulimit -f 0;");
    EXPECT_EQ(R.ExitCode, 2) << R.Out << R.Err;
    EXPECT_NE(R.Err.find("The index cannot be written"), std::string::npos) << R.Err;
    EXPECT_NE(R.Err.find("LINE1.x01"), std::string::npos) << R.Err;
}

// A log of another mailer than its MAILER code says (binkd's under BINK):
// the day has lines but not one call is recognised, while they name the node
// called. The message names the log and the code; the task fails.
TEST_F(BatchRun, ADayWithoutARecognisedCallIsWarnedOf) {
    Dir.write("LOGS/LINE2.LOG",
              "+ 16 Dec 10:00:01 [1234] BEGIN, binkd/1.1a-112/Linux -p\r\n"
              "+ 16 Dec 10:00:02 [1234] call to 2:240/5678@fidonet\r\n"
              "+ 16 Dec 10:00:04 [1234] connected\r\n"
              "+ 16 Dec 10:00:09 [1234] done (to 2:240/5678@fidonet, OK, S/R: 0/0)\r\n");
    const CronResult R = RunCron({Config(), "-T:2", "-D:16-12-2026", "-R:T"});
    EXPECT_EQ(R.ExitCode, 2) << R.Out << R.Err;
    EXPECT_NE(R.Err.find("No call of mailer BINK was recognised in the 4 lines of 16.12.2026."),
              std::string::npos)
        << R.Err;
    EXPECT_NE(R.Err.find("LINE2.LOG"), std::string::npos) << R.Err;
    EXPECT_EQ(ProgramLogLine("no call of mailer BINK recognised").substr(0, 2), "! ")
        << Dir.read("QUORV.LOG");
    // Once a run, however often the day is read.
    const CronResult Twice = RunCron({Config(), "-T:2", "-D:16-12-2026", "-R:T", "-S:T"});
    const size_t First = Twice.Err.find("No call of mailer BINK");
    ASSERT_NE(First, std::string::npos) << Twice.Err;
    EXPECT_EQ(Twice.Err.find("No call of mailer BINK", First + 1), std::string::npos) << Twice.Err;
}

// Words and paths that begin like an option start no batch work of their own.
TEST_F(BatchRun, PathsAreNoOptions) {
    const test::CommandResult R =
        Run({Config(), "-R:N", "-KEEP", "/kunden/logs", "/srv/fido/a:b", "/opt/x"});
    EXPECT_EQ(R.ExitCode, 0) << R.Output;
    EXPECT_NE(R.Output.find("The report has been created."), std::string::npos) << R.Output;
    EXPECT_EQ(R.Output.find("Cutting logs"), std::string::npos) << R.Output;
    EXPECT_EQ(R.Output.find("Creating statistics"), std::string::npos) << R.Output;
}

TEST_F(BatchRun, SemaphoresLeftFromAnEarlierRunAreDeleted) {
    Dir.write("QUORV.CFG", Dir.read("QUORV.CFG") + "REREAD_SEMA " + Dir.dir() +
                               "REREAD.QV\r\nTERMINATE_SEMA " + Dir.dir() +
                               "END.QV\r\nREINDEX_SEMA REINDEX.QV\r\n");
    Dir.write("REREAD.QV", "");
    Dir.write("END.QV", "");
    Dir.write("REINDEX.QV", ""); // a bare name lies in the program directory
    EXPECT_EQ(Run({Config(), "-I"}).ExitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(Dir.path() / "REREAD.QV"));
    EXPECT_FALSE(std::filesystem::exists(Dir.path() / "END.QV"));
    EXPECT_FALSE(std::filesystem::exists(Dir.path() / "REINDEX.QV"));
}

// A task whose log cannot be read into calls fails, whatever the output:
// an unknown MAILER code is such a log, as a missing one is. Each output
// kind ends with 2, says why on standard error and as a "!" line, and the
// other task still gets its work.
TEST_F(BatchRun, ALogOfAnUnknownMailerCodeFailsItsTask) {
    struct Case {
        const char* Code; // the MAILER line
        std::vector<std::string> Args;
        const char* Said; // the summary on standard error
    };
    const Case Cases[] = {
        {"MAILER [2] XYZ", {"-T:A", "-R:T"}, "Not every report could be created."},
        {"MAILER [2] MDS", {"-T:A", "-R:N"}, "Not every report could be created."},
        {"MAILER [2] XYZ", {"-T:A", "-R:E"}, "Not every report could be created."},
        {"MAILER [2] XYZ", {"-T:2", "-R:T"}, "The report could not be created."},
        {"MAILER [2] XYZ",
         {"-T:M", "-R:T"},
         "The report lacks the calls of a task whose log could not be read."},
        {"MAILER [2] XYZ",
         {"-S:T"},
         "The statistics lack the calls of a task whose log could not be read."},
        {"MAILER [2] XYZ",
         {"-S3:N"},
         "The statistics lack the calls of a task whose log could not be read."},
    };
    const std::string Config0 = Dir.read("QUORV.CFG");
    for (const Case& C : Cases) {
        Dir.write("QUORV.CFG", Config0 + C.Code + "\r\n");
        std::filesystem::remove(Dir.path() / "QUORV.LOG");
        std::filesystem::remove(Dir.path() / "REPORT.TXT");
        std::filesystem::remove(Dir.path() / "STATIST.TXT");
        std::filesystem::remove_all(Dir.path() / "NETMAIL");
        std::filesystem::remove_all(Dir.path() / "OUTBOUND");
        std::filesystem::create_directories(Dir.path() / "NETMAIL");
        std::filesystem::create_directories(Dir.path() / "OUTBOUND");
        std::vector<std::string> Args{Config(), "-D:16-12-2026"};
        Args.insert(Args.end(), C.Args.begin(), C.Args.end());
        const CronResult R = RunCron(Args);
        const std::string What = std::string(C.Code) + " " + C.Args.back();
        EXPECT_EQ(R.ExitCode, 2) << What << R.Out << R.Err;
        EXPECT_NE(R.Err.find("Task 2: unknown mailer code"), std::string::npos) << What << R.Err;
        EXPECT_NE(R.Err.find(C.Said), std::string::npos) << What << R.Err;
        EXPECT_EQ(R.Out.find("0 calls"), std::string::npos) << What << R.Out;
        EXPECT_EQ(ProgramLogLine("Task 2: unknown mailer code").substr(0, 2), "! ")
            << What << Dir.read("QUORV.LOG");
        EXPECT_EQ(ProgramLogLine(C.Said).substr(0, 2), "! ") << What << Dir.read("QUORV.LOG");
        // Task 1 still has its work done.
        if (C.Args.back() == "-R:T" && C.Args.front() == "-T:A") {
            EXPECT_NE(Dir.read("REPORT.TXT").find("task 1, for 16.12.2026"), std::string::npos)
                << What;
        }
        if (C.Args.back() == "-R:T" && C.Args.front() == "-T:2") {
            EXPECT_FALSE(std::filesystem::exists(Dir.path() / "REPORT.TXT")) << What;
        }
        if (C.Args.back() == "-R:N") {
            EXPECT_NE(Dir.read("NETMAIL/1.MSG").find("Calls of line 1"), std::string::npos) << What;
        }
        if (C.Args.back() == "-R:E") {
            EXPECT_FALSE(std::filesystem::is_empty(Dir.path() / "OUTBOUND")) << What;
        }
        if (C.Args.back() == "-S:T") {
            EXPECT_NE(Dir.read("STATIST.TXT").find("16.12.2026"), std::string::npos) << What;
        }
    }
}

// A day with a BBS caller whose BBS log is missing: the report would name
// no caller and count the wrong time online. It is a failure of that task,
// as a missing mailer log is; a task without BBS callers is still reported.
TEST_F(BatchRun, AMissingBbsLogFailsTheTaskThatNeedsIt) {
    std::filesystem::remove(Dir.path() / "LOGS" / "RA.LOG");
    const CronResult One = RunCron({Config(), "-T:1", "-D:16-12-2026", "-R:T"});
    EXPECT_EQ(One.ExitCode, 2) << One.Out << One.Err;
    EXPECT_NE(One.Err.find("Unable to find the logfile"), std::string::npos) << One.Err;
    EXPECT_NE(One.Err.find("RA.LOG"), std::string::npos) << One.Err;
    EXPECT_NE(One.Err.find("Task 1: no report, its BBS log cannot be read."), std::string::npos)
        << One.Err;
    EXPECT_FALSE(std::filesystem::exists(Dir.path() / "REPORT.TXT"));
    EXPECT_EQ(ProgramLogLine("Task 1: no report, its BBS log").substr(0, 2), "! ");

    const CronResult All =
        RunCron({Config(), "-T:A", "-D:16-12-2026", "-R:T," + Dir.dir() + "R$TASK$.TXT"});
    EXPECT_EQ(All.ExitCode, 2) << All.Out << All.Err;
    EXPECT_FALSE(std::filesystem::exists(Dir.path() / "R1.TXT"));
    EXPECT_NE(Dir.read("R2.TXT").find("task 2, for 16.12.2026"), std::string::npos);

    const CronResult Stat = RunCron({Config(), "-D:16-12-2026", "-S:T"});
    EXPECT_EQ(Stat.ExitCode, 2) << Stat.Out << Stat.Err;
    EXPECT_NE(Stat.Err.find("The statistics lack the callers of a BBS log that could not be read."),
              std::string::npos)
        << Stat.Err;
}

// -K accounts for every log: cut, not cut and why, or failed and why. A
// failure is a "!" line, also on standard error, and ends the run with 2;
// the other logs are still cut.
TEST_F(BatchRun, TheCutTellsWhatItDidWithEachLog) {
    const std::string Config0 = Dir.read("QUORV.CFG");
    const std::string Line2 = Dir.read("LOGS/LINE2.LOG");
    const std::string Ra = Dir.read("LOGS/RA.LOG");
    struct Case {
        const char* Name;
        std::function<void()> Make; // spoils LINE2.LOG (or its task's code)
        std::string Said;           // after "Unable to cut <LINE2.LOG>: "
        std::string Which = {};     // the log said, when not LINE2.LOG
    };
    // As the sample names it ($ENV:QUORVEL_HOME$ ends in '/').
    const std::string Log2 = Dir.dir() + "/LOGS/LINE2.LOG";
    const Case Cases[] = {
        {"missing", [&] { std::filesystem::remove(Log2); }, "not found"},
        // Shared by both tasks, named twice: said once.
        {"missing BBS log", [&] { std::filesystem::remove(Dir.path() / "LOGS/RA.LOG"); },
         "not found", Dir.dir() + "/LOGS/RA.LOG"},
        {"unreadable",
         [&] {
             std::filesystem::remove(Log2);
             std::filesystem::create_symlink("LINE2.LOG", Log2); // a loop: no rights needed
         },
         "cannot be read (Too many levels of symbolic links)"},
        {"a directory",
         [&] {
             std::filesystem::remove(Log2);
             std::filesystem::create_directory(Log2);
         },
         "is a directory, not a log"},
        {"unknown code",
         [&] { Dir.write("QUORV.CFG", Dir.read("QUORV.CFG") + "MAILER [2] XYZ\r\n"); },
         "unknown mailer code, its dates cannot be read (not cut by days)"},
        {"no date",
         [&] {
             Dir.write("LOGS/LINE2.LOG", "no date here\r\nnor here\r\n" + std::string(2000, 'x'));
         },
         "no date found in its 3 lines"},
    };
    for (const Case& C : Cases) {
        Dir.write("QUORV.CFG", Config0 + "CUT_AFTER_DAYS 0\r\nCUT_DAYS 0\r\n");
        std::filesystem::remove_all(Log2);
        Dir.write("LOGS/LINE2.LOG", Line2);
        Dir.write("LOGS/RA.LOG", Ra);
        std::filesystem::remove(Dir.path() / "QUORV.LOG");
        const std::string Line1Before = Dir.read("LOGS/LINE1.LOG");
        C.Make();
        const CronResult R = RunCron({Config(), "-K"});
        EXPECT_EQ(R.ExitCode, 2) << C.Name << R.Out << R.Err;
        const std::string Line =
            "Unable to cut " + (C.Which.empty() ? Log2 : C.Which) + ": " + C.Said;
        EXPECT_NE(R.Err.find(Line), std::string::npos) << C.Name << R.Err;
        EXPECT_EQ(ProgramLogLine(Line).substr(0, 2), "! ") << C.Name << Dir.read("QUORV.LOG");
        EXPECT_EQ(R.Err.find("does not"), std::string::npos) << R.Err;
        EXPECT_EQ(R.Err.find(Line), R.Err.rfind(Line)) << "once: " << R.Err;
        // The other mailer log is cut all the same (its days lie before today).
        EXPECT_LT(Dir.read("LOGS/LINE1.LOG").size(), Line1Before.size()) << C.Name << R.Out;
        EXPECT_NE(ProgramLogLine("Cutting " + Dir.dir() + "/LOGS/LINE1.LOG"), "") << C.Name;
        Dir.write("LOGS/LINE1.LOG", Line1Before);
    }
    std::filesystem::remove_all(Log2);

    // A log that cannot be opened for writing: the reason is the system's,
    // not a guess about the mailer. (A program being run cannot be written
    // to, whoever asks: the test holds for root as well.)
    std::filesystem::copy_file("/bin/sleep", Log2);
    std::filesystem::permissions(Log2, std::filesystem::perms::owner_all);
    std::vector<std::string> SleepArgs{Log2, "30"};
    std::vector<char*> SleepArgv{SleepArgs[0].data(), SleepArgs[1].data(), nullptr};
    pid_t Sleeper = -1;
    ASSERT_EQ(posix_spawn(&Sleeper, Log2.c_str(), nullptr, nullptr, SleepArgv.data(), environ), 0);
    Dir.write("QUORV.CFG", Config0 + "CUT_SIZE_ABOVE 1000\r\nCUT_TO_SIZE 1000\r\n");
    const CronResult Busy = RunCron({Config(), "-K:M"});
    ::kill(Sleeper, SIGKILL);
    ::waitpid(Sleeper, nullptr, 0);
    EXPECT_EQ(Busy.ExitCode, 2) << Busy.Out << Busy.Err;
    EXPECT_NE(Busy.Err.find("Unable to cut " + Log2 +
                            ": it cannot be opened for writing (Text file busy)"),
              std::string::npos)
        << Busy.Err;
    EXPECT_EQ(Busy.Err.find("permission"), std::string::npos) << Busy.Err;
    std::filesystem::remove_all(Log2);
    Dir.write("LOGS/LINE2.LOG", Line2);

    // Not cut, and why: on standard output and in the program log, exit 0.
    Dir.write("QUORV.CFG", Config0 + "MAILER_LOG [2] " + Log2 +
                               ",line 2,,1000000000,1000,3650,7\r\nCUT_SIZE_ABOVE 100000000\r\n"
                               "CUT_TO_SIZE 1000\r\n");
    const CronResult NotCut = RunCron({Config(), "-K"});
    EXPECT_EQ(NotCut.ExitCode, 0) << NotCut.Out << NotCut.Err;
    EXPECT_EQ(NotCut.Err, "");
    EXPECT_NE(NotCut.Out.find(Log2 + ": not cut: too young (its first date is "), std::string::npos)
        << NotCut.Out;
    EXPECT_NE(NotCut.Out.find("days old, cut after 3650 days), too small (" +
                              std::to_string(Line2.size()) + " bytes, cut above 1000000000)"),
              std::string::npos)
        << NotCut.Out;
    EXPECT_NE(NotCut.Out.find("LOGS/LINE1.LOG: not cut: too small ("), std::string::npos)
        << NotCut.Out;
    EXPECT_EQ(ProgramLogLine("Not cut: " + Log2).substr(0, 2), ": ") << Dir.read("QUORV.LOG");
    EXPECT_EQ(Dir.read("LOGS/LINE2.LOG"), Line2);

    Dir.write("QUORV.CFG", Config0);
    const CronResult NoRule = RunCron({Config(), "-K"});
    EXPECT_EQ(NoRule.ExitCode, 0) << NoRule.Out << NoRule.Err;
    EXPECT_NE(NoRule.Out.find(Log2 + ": not cut: no cut rule set"), std::string::npos)
        << NoRule.Out;
    EXPECT_NE(NoRule.Out.find("LOGS/RA.LOG: not cut: no cut rule set"), std::string::npos)
        << NoRule.Out;
}

// A fatal error of the configuration reaches standard error and the program
// log, after the run's start line there; a refused command line, too, logs
// its start before its end.
TEST_F(BatchRun, AFatalConfigurationErrorReachesCronAndTheProgramLog) {
    Dir.write("NOLOG.CFG", "QV_LOG QUORV.LOG\r\nSYSOP x\r\n");
    const CronResult R = RunCron({"-C:" + Dir.dir() + "NOLOG.CFG", "-R:N"});
    EXPECT_EQ(R.ExitCode, 1) << R.Out << R.Err;
    EXPECT_NE(R.Err.find("You have not set the mailer logfile."), std::string::npos) << R.Err;
    EXPECT_NE(R.Out.find("You have not set the mailer logfile."), std::string::npos) << R.Out;
    const std::string Log = Dir.read("QUORV.LOG");
    EXPECT_EQ(ProgramLogLine("You have not set the mailer logfile.").substr(0, 2), "! ") << Log;
    const size_t Started = Log.find("Quorvel v1.40a6 started");
    const size_t Fatal = Log.find("You have not set the mailer logfile.");
    ASSERT_NE(Started, std::string::npos) << Log;
    EXPECT_LT(Started, Fatal) << Log;
    EXPECT_NE(Log.find("terminated", Fatal), std::string::npos) << Log;

    // A missing definition file, the same.
    std::filesystem::remove(Dir.path() / "QUORV.LOG");
    Dir.write("NOSD.CFG",
              Dir.read("QUORV.CFG") + "MAILER MSD\r\nMAILER_SD " + Dir.dir() + "MISSING.SD\r\n");
    const CronResult NoSd = RunCron({"-C:" + Dir.dir() + "NOSD.CFG", "-R:T"});
    EXPECT_EQ(NoSd.ExitCode, 1) << NoSd.Out << NoSd.Err;
    EXPECT_NE(NoSd.Err.find("MISSING.SD"), std::string::npos) << NoSd.Err;
    EXPECT_EQ(ProgramLogLine("MISSING.SD (SD-config-file) not found").substr(0, 2), "! ")
        << Dir.read("QUORV.LOG");
    EXPECT_LT(Dir.read("QUORV.LOG").find("started"), Dir.read("QUORV.LOG").find("MISSING.SD"));

    std::filesystem::remove(Dir.path() / "QUORV.LOG");
    const CronResult Refused = RunCron({Config(), "-D:32-12-2026", "-R:T"});
    EXPECT_EQ(Refused.ExitCode, 2);
    const std::string Log2 = Dir.read("QUORV.LOG");
    const size_t Start2 = Log2.find("Quorvel v1.40a6 started");
    ASSERT_NE(Start2, std::string::npos) << Log2;
    EXPECT_LT(Start2, Log2.find("not a date")) << Log2;
    EXPECT_LT(Log2.find("not a date"), Log2.find("terminated")) << Log2;
}

// The packer: one that cannot be started, and one that fails, each end the
// cut with 2 and say so on standard error and as "!" lines; the program log
// never says the packer returned well where it failed.
TEST_F(BatchRun, APackerThatCannotStartOrFailsIsAFailure) {
    const std::string Config0 = Dir.read("QUORV.CFG");
    struct Case {
        const char* Packer;
        const char* Said;
        const char* Returned; // the program-log line of its end ("" none)
    };
    const std::string Line1 = Dir.read("LOGS/LINE1.LOG");
    const Case Cases[] = {
        {"no-such-packer-qv @ARCHIVE@ @FILES@", "The packer could not be started", ""},
        {"false @ARCHIVE@ @FILES@", "The packer failed (exit code 1)",
         "Returned to Quorvel: return code = 0 (the program ended with exit code 1)"},
    };
    for (const Case& C : Cases) {
        Dir.write("QUORV.CFG", Config0 + "ARC_LOGS Y\r\nARC_PACKER " + C.Packer + "\r\nARC_PATH " +
                                   Dir.dir() +
                                   "\r\nCUT_SIZE_ABOVE 200\r\n"
                                   "CUT_TO_SIZE 200\r\n");
        std::filesystem::remove(Dir.path() / "QUORV.LOG");
        Dir.write("LOGS/LINE1.LOG", Line1);
        const CronResult R = RunCron({Config(), "-K:M"});
        EXPECT_EQ(R.ExitCode, 2) << C.Packer << R.Out << R.Err;
        EXPECT_NE(R.Err.find(C.Said), std::string::npos) << C.Packer << R.Err;
        EXPECT_EQ(ProgramLogLine(C.Said).substr(0, 2), "! ") << Dir.read("QUORV.LOG");
        if (*C.Returned != '\0')
            EXPECT_NE(ProgramLogLine(C.Returned), "") << Dir.read("QUORV.LOG");
        else
            EXPECT_NE(R.Err.find("Invalid file: no-such-packer-qv"), std::string::npos) << R.Err;
        EXPECT_EQ(Dir.read("QUORV.LOG").find("return code = 0\r"), std::string::npos)
            << Dir.read("QUORV.LOG");
    }
}

// The README's crontab line, as cron runs it: a report that fails keeps
// neither the statistics of yesterday nor the cut from running, and the
// failure reaches cron's mail with its exit code.
TEST_F(BatchRun, TheReadmeCrontabLineStillCutsWhenAReportFails) {
    const std::string Readme = test::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/README.md");
    const size_t At = Readme.find("5 0 * * *  ");
    ASSERT_NE(At, std::string::npos);
    const std::string Line =
        Readme.substr(At + 11, Readme.find('\n', At) - At - 11); // the command of the line
    EXPECT_NE(Line.find("quorvel -D:G -S:T"), std::string::npos) << Line;
    // The report cannot be written; the cut has a rule that applies.
    Dir.write("QUORV.CFG",
              Dir.read("QUORV.CFG") + "REPORT_TEXT " + Dir.dir() +
                  "no/such/dir/REPORT.TXT\r\nCUT_SIZE_ABOVE 200\r\nCUT_TO_SIZE 200\r\n");
    const std::string Log1 = Dir.read("LOGS/LINE1.LOG");
    const std::string Bin = std::filesystem::path(Program).parent_path().string();
    const test::CommandResult R = test::RunCommand({"env", "-i", "QUORVEL_HOME=" + Dir.dir(),
                                                    "PATH=" + Bin + ":/usr/bin:/bin", "sh", "-c",
                                                    "exec </dev/null; " + Line});
    EXPECT_EQ(R.ExitCode, 0) << R.Output;
    EXPECT_NE(R.Output.find("quorvel ended with exit code 2"), std::string::npos) << R.Output;
    EXPECT_NE(R.Output.find("The statistics have been created."), std::string::npos) << R.Output;
    EXPECT_NE(R.Output.find("Cutting log files"), std::string::npos) << R.Output;
    EXPECT_LT(Dir.read("LOGS/LINE1.LOG").size(), Log1.size()) << "the logs were cut";
}

} // namespace
} // namespace qv
