#pragma once
// The sample system of examples/ copied into a scratch program directory and
// configured, with the clock fixed on the day after the sample's last day
// (the Binkley log carries no year, so its days depend on "today").
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "config/config_reader.h"
#include "foundation/dates.h"
#include "foundation/run_env.h"
#include "tests/support/temp_dir.h"
#include "viewer/buffers.h"
#include "viewer/main_window.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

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

    // The list of the sample's 16 December before its load: buffers, index
    // table and header layout, the normal inbound list of every kind at its top.
    static void ResetListState() {
        AllocBuffers();
        AllocIndexTable();
        ComputeMainHeaderLayout();
        ViewDate = Date_T{16, 12, 2026};
        ListSide = SIDE_INBOUND;
        ListPos = ListPosition_T{1, 1};
        ListKind = NormalList;
        ShowFilter = ShowAll;
    }

    const TempDir& Dir() const { return dir_; }
    const std::string& Messages() const { return messages_; }

  private:
    ScopedClockOverride clock_;
    TempDir dir_;
    std::string messages_;
};

} // namespace qv::test
