// -K on the real program with the sample system: the mailer is put to sleep
// (a stand-in answers its sleep file), the logs are cut by days, the heads go
// to an archive through the packer, and a run that cannot do all it was asked
// ends with 2.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cut_blank_lines.h"
#include "tests/support/dated_logs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

#ifdef QV_PROGRAM_QUORVEL
const std::string Program = QV_PROGRAM_QUORVEL;
#else
// An empty path keeps the tests compiling without the program; SetUp then skips them.
const std::string Program;
#endif

// A BinkleyTerm log of the same days (its lines carry no year).
std::string BinkLog(int Days) {
    std::string Log;
    // Counts down to 0 inclusive, so the oldest day comes first and Days + 1 days are written:
    // BinkLog(20) holds 21 days of 3 lines. BinkLog(7) is therefore exactly the tail of
    // BinkLog(20), which the archive check relies on.
    for (int D = Days; D >= 0; --D) {
        const std::string Day = test::FormatDay("%d %b", test::DaysAgo(D));
        Log += "+ " + Day + " 00:00:02 BINK begin, BinkleyTerm 2.60\r\n";
        Log += "+ " + Day + " 06:40:00 BINK Dialing 2:240/5678\r\n";
        Log += ": " + Day + " 06:41:00 BINK End of connection attempt\r\n";
    }
    return Log;
}

// The part of Log from the first occurrence of Line to the end. A Line that does not occur gives
// an empty string instead of an exception, so the comparison fails visibly.
std::string From(const std::string& Log, const std::string& Line) {
    const size_t At = Log.find(Line);
    return At == std::string::npos ? std::string() : Log.substr(At);
}

class BatchCut : public ::testing::Test {
  protected:
    void SetUp() override {
        if (Program.empty()) GTEST_SKIP() << "quorvel is not built";
        fs::copy(std::string(QV_SOURCE_DIR) + "/examples", Dir.path(), fs::copy_options::recursive);
        Dir.write("LOGS/LINE1.LOG", test::FdLog(20));
        Dir.write("LOGS/LINE2.LOG", BinkLog(20));
        Dir.write("LOGS/RA.LOG", test::FdLog(2)); // young: never cut
        fs::create_directory(Dir.path() / "tmp");
        Dir.write("pack.sh", "arc=\"$1\"; shift; mkdir -p \"${arc%/*}\" || exit 1\n"
                             "for f in \"$@\"; do printf '== %s\\n' \"${f##*/}\" >> \"$arc\" && "
                             "cat \"$f\" >> \"$arc\" && rm \"$f\" || exit 1; done\n");
    }
    void TearDown() override {
        if (Answering > 0) {
            kill(Answering, SIGKILL);
            waitpid(Answering, nullptr, 0);
        }
    }
    // Appends to the configuration as it stands. With these rules a log of 20 days is over the
    // 14-day threshold and is cut back to 7, while one of 2 days stays whole.
    void Configure(const std::string& More) {
        Dir.write("QUORV.CFG", Dir.read("QUORV.CFG") + "CUT_DAYS 7\r\nCUT_AFTER_DAYS 14\r\n" +
                                   "ARC_PATH " + Dir.dir() + "ARC\r\nARC_NAME LOGS@YEAR2@.ARC\r\n" +
                                   More);
    }
    // A mailer stand-in that answers the sleep file with its answer file.
    void AnswerSleep() {
        Answering = fork();
        if (Answering == 0) {
            const std::string Script =
                "cd \"$0\" && while [ ! -e SLEEP.NOW ]; do sleep 0.05; done; : > ASLEEP.NOW";
            // The argument after the script becomes "$0", the directory the script changes to, so
            // its bare file names lie there.
            execlp("sh", "sh", "-c", Script.c_str(), Dir.path().c_str(),
                   static_cast<char*>(nullptr));
            // Reached only if the exec failed. _exit keeps the child from running the test
            // program's exit handlers or flushing its buffered output a second time.
            _exit(127);
        }
    }
    // The directory becomes "$0" and everything from "env" on becomes "$@". Because of the exec,
    // the exit code is the program's own. TEMP points into Dir so that a test can look at the
    // copies left under tmp/QUORVTMP.
    test::CommandResult Run(std::vector<std::string> Args) {
        std::vector<std::string> Argv{"sh",
                                      "-c",
                                      "cd \"$0\" && exec \"$@\" </dev/null",
                                      Dir.path().string(),
                                      "env",
                                      "QUORVEL_HOME=" + Dir.path().string(),
                                      "TEMP=" + Dir.dir() + "tmp",
                                      Program,
                                      "-C:" + Dir.dir() + "QUORV.CFG"};
        Argv.insert(Argv.end(), Args.begin(), Args.end());
        return test::RunCommand(Argv);
    }

    test::TempDir Dir;
    pid_t Answering = 0;
};

TEST_F(BatchCut, MailerAndBbsLogsAreCutWhileTheMailerSleepsAndTheHeadsArePacked) {
    std::string Other;
    for (int N = 1; N <= 40; ++N)
        Other += "line " + std::to_string(N) + " of a log cut by size\n";
    Dir.write("LOGS/OTHER.LOG", Other);
    Configure("ARC_LOGS Y\r\nARC_PACKER sh " + Dir.dir() +
              "pack.sh @ARCHIVE@ @FILES@\r\n"
              "LOG " +
              Dir.dir() +
              "LOGS/OTHER.LOG,\"Other\",SIZE_ONLY,NO_ARC,500,200\r\n"
              "SUSPEND_MAILER " +
              Dir.dir() + "SLEEP.NOW," + Dir.dir() + "ASLEEP.NOW,10\r\n");
    Dir.write("ASLEEP.NOW", ""); // a stale answer from an earlier run
    // Started before the run, which blocks until the program ends; the child does nothing until
    // SLEEP.NOW appears.
    AnswerSleep();
    const test::CommandResult R = Run({"-K"});
    EXPECT_EQ(R.ExitCode, 0) << R.Output;
    for (const char* Said :
         {"Cutting log files...", "Putting mailer to sleep...", "LINE1.LOG (days: 20 => 7)",
          "LINE2.LOG (days: 20 => 7)", "Waking up mailer again", "Moving logs to archive: sh "})
        EXPECT_NE(R.Output.find(Said), std::string::npos) << Said << "\n" << R.Output;
    // The BBS log is too young for its cut, and says so.
    EXPECT_EQ(R.Output.find("=> " + Dir.dir() + "LOGS/RA.LOG"), std::string::npos) << R.Output;
    EXPECT_NE(R.Output.find("LOGS/RA.LOG: not cut: too young (its first date is "),
              std::string::npos)
        << R.Output;

    const std::string Seventh =
        test::FormatDay("----------  %a %d %b %y, FrontDoor", test::DaysAgo(7));
    EXPECT_EQ(Dir.read("LOGS/LINE1.LOG"), From(test::FdLog(20), Seventh));
    EXPECT_EQ(Dir.read("LOGS/LINE2.LOG"), BinkLog(7));
    EXPECT_EQ(Dir.read("LOGS/RA.LOG"), test::FdLog(2));
    EXPECT_FALSE(fs::exists(Dir.path() / "SLEEP.NOW")) << "the mailer was woken";
    const size_t SizeCut = Other.find('\n', Other.size() - 200 - 1) + 1;
    EXPECT_EQ(Dir.read("LOGS/OTHER.LOG"), Other.substr(SizeCut)) << "cut by size, not archived";
    // The message gives the configured target, 200, not the 174 bytes kept.
    EXPECT_NE(R.Output.find("OTHER.LOG (Bytes: " + std::to_string(Other.size()) + " => 200)"),
              std::string::npos)
        << R.Output;

    const std::string Archive =
        Dir.read("ARC/LOGS" + test::FormatDay("%y", test::DaysAgo(0)) + ".ARC");
    const std::string Head1 = test::FdLog(20).substr(0, test::FdLog(20).find(Seventh));
    // Dropping the length of the 8 kept days leaves days 20 to 8, 13 days in all.
    const std::string Head2 = BinkLog(20).substr(0, BinkLog(20).size() - BinkLog(7).size());
    // Full equality also shows that OTHER.LOG and RA.LOG did not get into the archive.
    EXPECT_EQ(Archive, "== LINE1.LOG\n" + Head1 + "== LINE2.LOG\n" + Head2);
    EXPECT_FALSE(fs::exists(Dir.path() / "tmp" / "QUORVTMP")) << "emptied by the packer, removed";

    const std::string Log = Dir.read("QUORV.LOG");
    EXPECT_NE(Log.find("Cutting " + Dir.dir() + "LOGS/LINE1.LOG (days: 20 => 7)"),
              std::string::npos)
        << Log;
    EXPECT_NE(Log.find(": " + test::FormatDay("%d %b", test::DaysAgo(0))), std::string::npos)
        << Log;
    EXPECT_NE(Log.find("Starting packer: sh " + Dir.dir() + "pack.sh"), std::string::npos) << Log;
    EXPECT_EQ(Log.find("\n!"), std::string::npos) << Log;
}

TEST_F(BatchCut, AMailerThatDoesNotAnswerKeepsItsLogsAndTheRunEndsWithTwo) {
    Configure("SUSPEND_MAILER " + Dir.dir() + "SLEEP.NOW," + Dir.dir() + "ASLEEP.NOW,1\r\n");
    const test::CommandResult R = Run({"-K:M"});
    EXPECT_EQ(R.ExitCode, 2) << R.Output;
    EXPECT_NE(R.Output.find("Aborted: Time exceeded"), std::string::npos) << R.Output;
    // Which mailer: a system may have several.
    const std::string Which = "No mailer log was cut: the mailer was not put to sleep (" +
                              Dir.dir() + "SLEEP.NOW, answer " + Dir.dir() +
                              "ASLEEP.NOW awaited 1 s)";
    EXPECT_NE(R.Output.find(Which), std::string::npos) << R.Output;
    EXPECT_EQ(Dir.read("LOGS/LINE1.LOG"), test::FdLog(20));
    EXPECT_FALSE(fs::exists(Dir.path() / "SLEEP.NOW"));
    const std::string Log = Dir.read("QUORV.LOG");
    EXPECT_NE(Log.find("Unable to put mailer to sleep"), std::string::npos) << Log;
    EXPECT_NE(Log.find("No mailer logs can be cutted"), std::string::npos) << Log;
    EXPECT_NE(Log.find(Which), std::string::npos) << Log;
}

TEST_F(BatchCut, APackerThatFailsLeavesTheCopiesAndTheRunEndsWithTwo) {
    // The command false ignores its arguments and exits with 1.
    Configure("ARC_LOGS Y\r\nARC_PACKER false @ARCHIVE@ @FILES@\r\n");
    const test::CommandResult R = Run({"-K:M"});
    EXPECT_EQ(R.ExitCode, 2) << R.Output;
    EXPECT_NE(R.Output.find("The packer failed (exit code 1)"), std::string::npos) << R.Output;
    const std::string Seventh =
        test::FormatDay("----------  %a %d %b %y, FrontDoor", test::DaysAgo(7));
    EXPECT_EQ(Dir.read("LOGS/LINE1.LOG"), From(test::FdLog(20), Seventh));
    // The log is already cut when the packer fails, so this copy is what still holds the days
    // removed; together the two make up the whole log.
    EXPECT_EQ(Dir.read("tmp/QUORVTMP/LINE1.LOG"),
              test::FdLog(20).substr(0, test::FdLog(20).find(Seventh)));
}

// Two -K runs started at once in one program directory, on a log of a few
// megabytes with archiving: one cuts, the other waits for it and then finds
// nothing more to cut. Nothing is lost or archived twice.
TEST_F(BatchCut, TwoOverlappingCutsLoseNothingAndTheSecondSaysItWaited) {
    std::string Big;
    // 31 days of 1500 calls at 105 bytes each, about 4.9 million bytes.
    for (int D = 30; D >= 0; --D) {
        Big += test::FormatDay("----------  %a %d %b %y, FrontDoor 2.12.SW\r\n", test::DaysAgo(D));
        for (int Call = 0; Call < 1500; ++Call)
            Big += "  08:12:40  RING\r\n  08:12:48  CONNECT 33600/ARQ/V34/LAPM/V42BIS\r\n"
                   "+ 08:12:51  Bit Bucket BBS, 2:240/7000\r\n";
    }
    Dir.write("LOGS/LINE1.LOG", Big);
    // A packer that takes its time: the first run surely holds the lock when
    // the second comes.
    Dir.write("slowpack.sh", "sleep 1\n" + Dir.read("pack.sh"));
    Configure("ARC_LOGS Y\r\nARC_PACKER sh " + Dir.dir() + "slowpack.sh @ARCHIVE@ @FILES@\r\n");
    // Each run gets its own output and exit code file, and $? is read directly after its wait. The
    // script's own status comes from the last echo, so only rc1 and rc2 tell how the runs ended.
    const std::string Script = "cd \"$0\" || exit 1; export QUORVEL_HOME=\"$0\" TEMP=\"$0/tmp\"; "
                               "\"$1\" -C:\"$0/QUORV.CFG\" -K:M >out1 2>&1 </dev/null & p1=$!; "
                               "\"$1\" -C:\"$0/QUORV.CFG\" -K:M >out2 2>&1 </dev/null & p2=$!; "
                               "wait $p1; echo $? >rc1; wait $p2; echo $? >rc2";
    const test::CommandResult R =
        test::RunCommand({"sh", "-c", Script, Dir.path().string(), Program});
    ASSERT_EQ(R.ExitCode, 0) << R.Output;
    // Either run may get to cut first, so the messages are looked for in both outputs together.
    const std::string Out = Dir.read("out1") + Dir.read("out2");
    EXPECT_EQ(Dir.read("rc1"), "0\n") << Out;
    EXPECT_EQ(Dir.read("rc2"), "0\n") << Out;
    EXPECT_NE(Out.find("Another run is cutting logs; waiting for it"), std::string::npos) << Out;
    EXPECT_NE(Out.find("for another run's cut; the logs are read afresh"), std::string::npos)
        << Out;
    const std::string Seventh =
        test::FormatDay("----------  %a %d %b %y, FrontDoor", test::DaysAgo(7));
    const std::string Kept = test::WithoutBlankFront(Dir.read("LOGS/LINE1.LOG"));
    // A plain == keeps a failure from printing megabytes of log.
    EXPECT_TRUE(Kept == From(Big, Seventh)) << "the log is exactly the days kept";
    const std::string Archive =
        Dir.read("ARC/LOGS" + test::FormatDay("%y", test::DaysAgo(0)) + ".ARC");
    const std::string Head = "== LINE1.LOG\n" + Big.substr(0, Big.find(Seventh));
    EXPECT_TRUE(Archive.compare(0, Head.size(), Head) == 0) << "the head, whole\n" << Out;
    // The search starts at 1 to pass over the heading at 0; another one would mean the head was
    // packed twice.
    EXPECT_EQ(Archive.find("== LINE1.LOG", 1), std::string::npos) << "once";
}

} // namespace
} // namespace qv
