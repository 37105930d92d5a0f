#pragma once
// Shared set-up of the watcher, outside-program and shutdown tests: a
// program directory of its own, the configuration at its start values, the
// program log open in that directory, and no request standing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/config_records.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "tests/support/temp_dir.h"
#include "viewer/viewer_state.h"
#include "viewer/watcher_callbacks.h"

namespace qv::test {

class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SavedEnv = RunEnv;
        SavedTitle = ProgramTitle;
        ProgramTitle = "Quorvel v1.40a6";
        ResetConfigRecords(ProgramTitle);
        RunEnv.ProgramDir = Dir.dir();
        RunEnv.TempDir = Dir.dir() + "QUORVTMP/";
        RunEnv.WorkMode = ModeInteractive;
        RunEnv.German = 0;
        CfgStrings.OwnLogPath = "QV.LOG";
        ASSERT_TRUE(OpenProgramLog(CfgStrings.OwnLogPath));
        RereadRequested = ReindexRequested = TerminateRequested = false;
        ResetWatcherState();
    }
    void TearDown() override {
        CloseProgramLog();
        RereadRequested = ReindexRequested = TerminateRequested = false;
        ResetWatcherState();
        ResetConfigRecords();
        RunEnv = SavedEnv;
        ProgramTitle = SavedTitle;
    }

    // The reread, terminate and reindex semaphores: REREAD.QV, TERMINATE.QV
    // and REINDEX.QV in the program directory.
    void NameSemaphores() {
        CfgStrings.RereadSema = Dir.file("REREAD.QV");
        CfgStrings.TerminateSema = Dir.file("TERMINATE.QV");
        CfgStrings.ReindexSema = Dir.file("REINDEX.QV");
    }

    // The texts of the program-log lines, each with its marker in front
    // (": text" or "! text").
    std::vector<std::string> LogLines() const {
        std::vector<std::string> Lines;
        const std::string All = Dir.read("QV.LOG");
        size_t Start = 0;
        while (Start < All.size()) {
            size_t End = All.find("\r\n", Start);
            if (End == std::string::npos) End = All.size();
            const std::string Line = All.substr(Start, End - Start);
            // ": 05 Mar 14:02:33 QV   text"
            if (Line.size() >= 23) Lines.push_back(Line.substr(0, 1) + " " + Line.substr(23));
            Start = End + 2;
        }
        return Lines;
    }
    size_t CountLog(std::string_view Text) const {
        size_t N = 0;
        for (const std::string& Line : LogLines())
            if (Line == Text) ++N;
        return N;
    }

    TempDir Dir;
    RunEnv_T SavedEnv;
    std::string SavedTitle;
};

} // namespace qv::test
