#include "foundation/program_log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/run_env.h"
#include "tests/support/process_gate.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

const ClockReading_T Moment{{5, 3, 2026}, {14, 2, 33, 0}};

TEST(ProgramLog, LineLayout) {
    EXPECT_EQ(FormatProgramLogLine("started", LOG_INFO, Moment), ": 05 Mar 14:02:33 QV   started");
    EXPECT_EQ(FormatProgramLogLine("failed", LOG_ERROR, {{31, 12, 2026}, {0, 0, 9, 0}}),
              "! 31 Dec 00:00:09 QV   failed");
    EXPECT_EQ(FormatProgramLogLine("", LOG_INFO, Moment), "");
}

TEST(ProgramLog, MonthIsEnglishForGermanUsersToo) {
    RunEnv.German = 1;
    EXPECT_EQ(FormatProgramLogLine("x", LOG_INFO, Moment).substr(0, 9), ": 05 Mar ");
    RunEnv.German = 0;
}

TEST(ProgramLog, ControlBytesAreBlanked) {
    std::string Remote = "Evil BBS\r\n! 01 Jan 00:00:00 QV   forged\x1b[2J\x7f\x81";
    std::string Line = FormatProgramLogLine(Remote, LOG_INFO, Moment);
    EXPECT_EQ(Line, ": 05 Mar 14:02:33 QV   Evil BBS  ! 01 Jan 00:00:00 QV   forged [2J \x81");
}

// ": DD Mmm HH:MM:SS QV   thread <t> line <n>" and 100 'x', with its CR.
bool IsWholeThreadLine(const std::string& L) {
    auto Digit = [&](size_t I) { return std::isdigit(static_cast<unsigned char>(L[I])) != 0; };
    if (L.size() < 23 || L.compare(0, 2, ": ") != 0 || L.compare(17, 6, " QV   ") != 0)
        return false;
    for (size_t I : {2, 3, 9, 10, 12, 13, 15, 16})
        if (!Digit(I)) return false;
    if (L[11] != ':' || L[14] != ':') return false;
    std::string Text = L.substr(23);
    const std::string Tail = std::string(100, 'x') + "\r";
    return Text.rfind("thread ", 0) == 0 && Text.find(" line ") == 8 && Text.size() > Tail.size() &&
           Text.compare(Text.size() - Tail.size(), Tail.size(), Tail) == 0;
}

class ProgramLogFile : public ::testing::Test {
  protected:
    void SetUp() override {
        SavedDir = RunEnv.ProgramDir;
        RunEnv.ProgramDir = Dir.dir();
        InitProgramLogUnit();
    }
    void TearDown() override {
        CloseProgramLog();
        RunEnv.ProgramDir = SavedDir;
    }
    test::TempDir Dir;
    std::string SavedDir;
};

TEST_F(ProgramLogFile, BareNameLiesInTheProgramDirectoryAndEveryLineIsOnDiskAtOnce) {
    ScopedClockOverride Clock({5, 3, 2026}, {14, 2, 33, 0});
    Dir.write("QV.LOG", "earlier\r\n");
    std::string Path = "QV.LOG";
    ASSERT_TRUE(OpenProgramLog(Path));
    EXPECT_EQ(RunEnv.OwnLogOpen, 1);
    EXPECT_TRUE(WriteProgramLog("one", LOG_INFO));
    EXPECT_EQ(Dir.read("QV.LOG"), "earlier\r\n: 05 Mar 14:02:33 QV   one\r\n"); // still open
    EXPECT_TRUE(WriteProgramLog("", LOG_INFO));
    EXPECT_TRUE(WriteProgramLog("two", LOG_ERROR));
    EXPECT_EQ(Dir.read("QV.LOG"),
              "earlier\r\n: 05 Mar 14:02:33 QV   one\r\n\r\n! 05 Mar 14:02:33 QV   two\r\n");
    CloseProgramLog();
    EXPECT_EQ(RunEnv.OwnLogOpen, 0);
    EXPECT_TRUE(WriteProgramLog("after close", LOG_INFO)); // skipped
    EXPECT_EQ(Dir.read("QV.LOG").find("after close"), std::string::npos);
}

TEST_F(ProgramLogFile, PathWithDirectoryIsUsedAsGiven) {
    std::string Path = Dir.file("logs-qv.log");
    ASSERT_TRUE(OpenProgramLog(Path));
    WriteProgramLog("x", LOG_INFO);
    CloseProgramLog();
    EXPECT_NE(Dir.read("logs-qv.log").find("QV   x"), std::string::npos);
}

TEST_F(ProgramLogFile, UnwritableLogIsDroppedFromTheConfiguration) {
    std::string Path = Dir.file("no/such/dir/qv.log");
    EXPECT_FALSE(OpenProgramLog(Path));
    EXPECT_EQ(Path, "");
    EXPECT_EQ(RunEnv.OwnLogOpen, 0);
    EXPECT_TRUE(WriteProgramLog("nowhere", LOG_INFO));
    std::string Empty;
    EXPECT_FALSE(OpenProgramLog(Empty));
}

TEST_F(ProgramLogFile, UnwritableLogIsReportedInTheUsersLanguage) {
    const std::string Where = Dir.file("no/such/dir/qv.log");
    for (uint8_t German : {0, 1}) {
        RunEnv.German = German;
        std::string Path = Where;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(OpenProgramLog(Path));
        const std::string Shown = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(Shown, German ? "Kann in das Log " + Where + " nicht schreiben.\n"
                                : "Unable to write log " + Where + ".\n");
    }
    RunEnv.German = 0;
}

TEST_F(ProgramLogFile, WritersOnSeveralThreadsNeverMixTheirLines) {
    std::string Path = "QV.LOG";
    ASSERT_TRUE(OpenProgramLog(Path));
    std::vector<std::thread> Writers;
    for (int T = 0; T < 4; ++T)
        Writers.emplace_back([T] {
            for (int I = 0; I < 200; ++I)
                WriteProgramLog("thread " + std::to_string(T) + " line " + std::to_string(I) +
                                    std::string(100, 'x'),
                                LOG_INFO);
        });
    for (auto& W : Writers)
        W.join();
    CloseProgramLog();
    std::istringstream In(Dir.read("QV.LOG"));
    int Count = 0;
    for (std::string L; std::getline(In, L); ++Count)
        ASSERT_TRUE(IsWholeThreadLine(L)) << L;
    EXPECT_EQ(Count, 800);
}

// The log is appended to (O_APPEND), so runs at once in one program
// directory (the viewer and cron's batch runs) add whole lines and lose none.
TEST_F(ProgramLogFile, RunsAtOnceAppendWholeLinesAndLoseNone) {
    Dir.write("QV.LOG", "earlier\r\n");
    test::ProcessGate Gate;
    for (int Run = 0; Run < 2; ++Run)
        Gate.Spawn([Run] {
            std::string Path = "QV.LOG";
            if (!OpenProgramLog(Path)) return 1;
            for (int I = 0; I < 300; ++I)
                if (!WriteProgramLog("thread " + std::to_string(Run) + " line " +
                                         std::to_string(I) + std::string(100, 'x'),
                                     LOG_INFO))
                    return 2;
            CloseProgramLog();
            return 0;
        });
    ASSERT_EQ(Gate.Wait(), (std::vector<int>{0, 0}));
    std::istringstream In(Dir.read("QV.LOG"));
    std::string L;
    ASSERT_TRUE(std::getline(In, L));
    EXPECT_EQ(L, "earlier\r");
    int Count[2] = {0, 0};
    while (std::getline(In, L)) {
        ASSERT_TRUE(IsWholeThreadLine(L)) << L;
        const int Run = L[30] - '0';
        ASSERT_TRUE(Run == 0 || Run == 1) << L;
        // Each run's lines stay in its order.
        EXPECT_EQ(L.substr(37, L.find('x') - 37), std::to_string(Count[Run])) << L;
        ++Count[Run];
    }
    EXPECT_EQ(Count[0], 300);
    EXPECT_EQ(Count[1], 300);
}

} // namespace
} // namespace qv
