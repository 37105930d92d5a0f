// Batch runs of the real program: no terminal is touched, the result is the
// exit code and the console lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    CronResult RunCron(std::vector<std::string> Args, const std::string& Before = "") {
        const auto Quoted = [](const std::string& Arg) { return "'" + Arg + "'"; };
        // The program's two outputs reach their files through pipes, so a
        // file-size limit of the program holds for its own files alone.
        std::string Command =
            "exec setsid -w env -i PATH=/usr/bin:/bin QUORVEL_HOME=" + Quoted(Dir.dir()) + " " +
            Quoted(Program);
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
    for (const Case& C : Cases) {
        std::filesystem::remove(Dir.path() / "QUORV.LOG");
        const test::CommandResult R = Run({Config(), "-T:1", C.Option});
        EXPECT_EQ(R.ExitCode, 2) << C.Option << R.Output;
        EXPECT_NE(R.Output.find(C.Said), std::string::npos) << R.Output;
        EXPECT_EQ(ProgramLogLine(C.Logged).substr(0, 2), "! ")
            << "in the program log: " << Dir.read("QUORV.LOG");
        EXPECT_EQ(R.Output.find("has been created"), std::string::npos) << R.Output;
        EXPECT_EQ(R.Output.find("have been created"), std::string::npos) << R.Output;
    }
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
    };
    const std::string Long = "-RT:/" + std::string(300, 'x');
    const Case Cases[] = {
        {{"-D:2026-12-16", "-R:T"}, "The start date -D:2026-12-16 is not a date"},
        {{"-D:31-02-2026", "-I"}, "The start date -D:31-02-2026 is not a date"},
        {{"-R:X"}, "-R:X: unknown output kind"},
        {{"-S7:Q"}, "-S7:Q: unknown output kind"},
        {{"-R:T", Long}, "The path is longer than 255 characters."},
    };
    for (const Case& C : Cases) {
        std::vector<std::string> Args{Config()};
        Args.insert(Args.end(), C.Args.begin(), C.Args.end());
        const CronResult R = RunCron(Args);
        EXPECT_EQ(R.ExitCode, 2) << C.Said << R.Out << R.Err;
        EXPECT_NE(R.Err.find(C.Said), std::string::npos) << R.Err;
        EXPECT_NE(R.Err.find("Nothing was done"), std::string::npos) << R.Err;
        EXPECT_FALSE(std::filesystem::exists(Dir.path() / "REPORT.TXT")) << C.Said;
        EXPECT_FALSE(std::filesystem::exists(Dir.path() / "STATIST.TXT")) << C.Said;
        EXPECT_EQ(R.Out.find("Reading logfile"), std::string::npos) << R.Out;
    }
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
        EXPECT_NE(R.Err.find("Task 1: no report, its mailer log cannot be read."),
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
// the day has lines but not one call is recognised. A warning names the log
// and the code; the run ends as it would have.
TEST_F(BatchRun, ADayWithoutARecognisedCallIsWarnedOf) {
    Dir.write("LOGS/LINE2.LOG",
              "+ 16 Dec 10:00:01 [1234] BEGIN, binkd/1.1a-112/Linux -p\r\n"
              "+ 16 Dec 10:00:02 [1234] call to 2:240/5678@fidonet\r\n"
              "+ 16 Dec 10:00:04 [1234] connected\r\n"
              "+ 16 Dec 10:00:09 [1234] done (to 2:240/5678@fidonet, OK, S/R: 0/0)\r\n");
    const CronResult R = RunCron({Config(), "-T:2", "-D:16-12-2026", "-R:T"});
    EXPECT_EQ(R.ExitCode, 0) << R.Out << R.Err;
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

} // namespace
} // namespace qv
