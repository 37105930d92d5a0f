#pragma once
// A configuration read in a test: fresh records, the program directory at the
// fixtures, a temporary directory of its own, and the reader's texts kept.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_reader.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "tests/support/temp_dir.h"

namespace qv::test {

class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SavedRunEnv = RunEnv;
        unsetenv("TASK");
        RunEnv.ProgramDir = std::string(QV_TEST_DATA_DIR) + "/";
        RunEnv.TempDir = Temp.dir() + "QUORVTMP/";
        RunEnv.WorkMode = ModeInteractive;
        ResetConfiguration();
        Io.Message = [this](std::string_view Text) { Messages.emplace_back(Text); };
        Io.Console = [this](std::string_view Text) { Console.emplace_back(Text); };
    }
    void TearDown() override {
        CloseProgramLog();
        ResetConfiguration();
        RunEnv = SavedRunEnv;
        unsetenv("TASK");
    }

    static std::string Fixture(std::string_view Name) {
        return std::string(QV_TEST_DATA_DIR) + "/" + std::string(Name);
    }
    ConfigStatus ReadFixture(std::string_view Name) { return ReadConfigFile(Fixture(Name), Io); }
    // Reads the given lines (CR LF ends) as a configuration file.
    ConfigStatus ReadText(std::string_view Text, std::string_view Name = "quorv.cfg") {
        return ReadConfigFile(Temp.write(Name, Text), Io);
    }

    TempDir Temp;
    ConfigIo_T Io;
    std::vector<std::string> Messages;
    std::vector<std::string> Console;
    RunEnv_T SavedRunEnv;
};

} // namespace qv::test
