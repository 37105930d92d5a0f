#pragma once
// The sample system of examples/ copied into a scratch program directory and
// configured, with the clock fixed on the day after the sample's last day
// (the Binkley log carries no year, so its days depend on "today").
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "config/config_reader.h"
#include "foundation/dates.h"
#include "foundation/run_env.h"
#include "tests/support/temp_dir.h"
#include "viewer/startup.h"

namespace qv::test {

class SampleSystem {
  public:
    SampleSystem() : clock_(Date_T{17, 12, 2026}, Time_T{9, 30, 0, 0}) {
        std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/examples", dir_.path(),
                              std::filesystem::copy_options::recursive);
        setenv("QUORVEL_HOME", dir_.path().c_str(), 1);
    }
    ~SampleSystem() { unsetenv("QUORVEL_HOME"); }

    // Start values and the sample's configuration; false when reading failed.
    bool Configure() {
        InitDefaults(dir_.dir());
        ConfigIo_T Io;
        Io.Message = [this](std::string_view Text) { messages_ += std::string(Text) + "\n"; };
        Io.Console = [](std::string_view) {};
        return ReadConfigFile(dir_.dir() + "QUORV.CFG", Io) == ConfigStatus::Ok;
    }

    const TempDir& Dir() const { return dir_; }
    const std::string& Messages() const { return messages_; }

  private:
    ScopedClockOverride clock_;
    TempDir dir_;
    std::string messages_;
};

} // namespace qv::test
