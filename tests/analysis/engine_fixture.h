#pragma once
// The base of the tests that load days: the program-wide records the loader
// reads start from their defaults (one task, automatic mode, 15 Dec 1999 on
// view, a clock early in 2000 so that Binkley's year-less dates fall in 1999),
// and the sessions and statistics a load leaves are freed after each test.
// A test's own settings go in its derived SetUp after EngineTest::SetUp().
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/day_loader.h"
#include "analysis/session.h"
#include "analysis/task_log.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/tariffs.h"
#include "foundation/dates.h"
#include "foundation/run_env.h"
#include "tests/analysis/engine_defaults.h"
#include "tests/support/temp_dir.h"

namespace qv::test {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetEngineRecords(dir.dir()); }
    void TearDown() override {
        FreeAllSessions();
        ClearStatistics();
    }

    // Writes Bytes as file Name and makes it the mailer log of Task.
    std::string UseLog(uint8_t Task, uint8_t Type, std::string_view Name,
                       const std::string& Bytes) {
        std::string path = dir.write(Name, Bytes);
        TaskCfg[Task].MailerLog = path;
        TaskCfg[Task].MailerType = Type;
        return path;
    }
    // Session I of the loaded day (1-based, as the table is).
    const Session_T& At(int I) { return *SessionTable[size_t(I)]; }

    TempDir dir;
    ScopedClockOverride clock{Date_T{10, 1, 2000}};
};

} // namespace qv::test
