// What a load does when its files fail it: a missing log falls back to the
// task shown before (however many missing logs follow), an error that ends the
// program says why and ends it with exit code 1 also through Alt+X, and an
// index that cannot be written is told once while the loads go on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/session.h"
#include "analysis/task_log.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/tariffs.h"
#include "foundation/dates.h"
#include "foundation/dialogs.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "platform/end_request.h"
#include "tests/analysis/engine_fixture.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

const char* FD_LOG = "----------  Wed 15 Dec 1999, FrontDoor 2.26\r\n"
                     "  14:02:33  RING\r\n"
                     "  14:02:40  CONNECT 33600/ARQ/V34\r\n"
                     "+ 14:02:45  Fido System, Berlin, 2:240/1234\r\n"
                     "$ 14:03:11  End of session\r\n"
                     "----------  Thu 16 Dec 1999, FrontDoor 2.26\r\n"
                     "  08:00:00  RING\r\n";

class LoadFailures : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RunEnv.WorkMode = ModeInteractive;
        Options.MaxTasks = 3;
        Options.MultiLine = 0; // the configured default: one line a session
        Options.MixTasks = 0;
        Options.AllTasksSeparate = 0;
        Options.UseIndex = 1;
        for (uint8_t t = 1; t <= 3; ++t) {
            TaskCfg[t].MailerType = MAILER_FD;
            TaskCfg[t].MailerLog = dir.file("NONE" + std::to_string(t) + ".LOG");
        }
        TaskCfg[1].MailerLog = dir.write("ONE.LOG", FD_LOG);
    }
    void TearDown() override {
        EngineTest::TearDown();
        CloseProgramLog();
        RunEnv.WorkMode = ModeAuto;
    }
    // Loads quietly: without a terminal the messages would be console lines.
    LoadResult_T Load(uint8_t task) {
        ::testing::internal::CaptureStdout();
        LoadResult_T r = LoadDay(task);
        messages += ::testing::internal::GetCapturedStdout();
        return r;
    }

    std::string messages;
};

TEST_F(LoadFailures, EveryMissingLogInARowFallsBackToTheTaskShownBefore) {
    ASSERT_EQ(Load(1), LoadResult_T::Loaded);
    EXPECT_EQ(PrevTask, 1);
    for (uint8_t missing : {2, 3, 2}) {
        SCOPED_TRACE(int(missing));
        ASSERT_EQ(Load(missing), LoadResult_T::Loaded);
        EXPECT_EQ(DayLog.Task, 1);
        EXPECT_EQ(PrevTask, 1);
        ASSERT_EQ(SessionCount, 1);
        // The day can be positioned again, as the viewer does on a day change.
        EXPECT_EQ(PositionLogAtDay(false, false), LoadResult_T::Loaded);
    }
    // Each missing log is reported once.
    EXPECT_EQ(messages, "Unable to find the logfile\n\"" + dir.file("NONE2.LOG") +
                            "\"\nUnable to find the logfile\n\"" + dir.file("NONE3.LOG") + "\"\n");
}

TEST_F(LoadFailures, IndexThatCannotBeWrittenIsToldOnceAndTheLoadsGoOn) {
    std::string own = dir.file("QV.LOG");
    InitProgramLogUnit();
    ASSERT_TRUE(OpenProgramLog(own));
    // A directory where the index file belongs: nothing can be renamed onto it,
    // whoever runs the test.
    const std::string index = MakeIndexFileName(TaskCfg[1].MailerLog, dir.dir(), true, 1);
    std::filesystem::create_directories(index);
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_EQ(Load(1), LoadResult_T::Loaded);
        ASSERT_EQ(SessionCount, 1);
        EXPECT_EQ((*SessionTable[1]).SystemName, "Fido System, Berlin");
    }
    CloseProgramLog();
    const std::string logged = test::ReadFileBytes(own);
    const std::string line = index + ": index cannot be written\r\n";
    ASSERT_NE(logged.find(line), std::string::npos) << logged;
    EXPECT_EQ(logged.find(line), logged.rfind(line)) << logged;
    EXPECT_EQ(logged.substr(0, 2), "! ");
}

// Alt+X in the box of an error that ends the program ends the run with exit
// code 1; in the box of one it goes on from, with 0.
class FatalBox : public LoadFailures {
  protected:
    void SetUp() override {
        LoadFailures::SetUp();
        SetErrorMode(ERROR_MODE_DLG);
    }
    void TearDown() override {
        platform::ResetEndRequest();
        LoadFailures::TearDown();
    }
    // The code the run ends with after Alt+X in the box Work shows; -1 when
    // no box asked for the end.
    int EndCodeOf(const std::function<void()>& Work) {
        con.Keys(test::keys::AltX);
        try {
            Work();
        } catch (const platform::EndOfRun& End) {
            return End.Code;
        }
        return -1;
    }
    test::HeadlessConsole con;
};

TEST_F(FatalBox, IndexDirectoryThatCannotBeCreated) {
    RunEnv.ProgramDir = dir.write("NOT_A_DIR", "") + "/";
    EXPECT_EQ(EndCodeOf([] { WriteIndexFile(10, 1); }), 1);
}

TEST_F(FatalBox, LogThatCannotBeReopenedIsReportedAgain) {
    // Reported once already: the program still says why it ends.
    LogMissingReported[2] = 1;
    DayLog.Task = 2;
    EXPECT_EQ(EndCodeOf([] { PositionLogAtDay(false, false); }), 1);
}

TEST_F(FatalBox, MissingLogOfADayIsNoFatalError) {
    EXPECT_EQ(EndCodeOf([] { LoadDay(2); }), 0);
}

} // namespace
} // namespace qv
