#pragma once
// What the tests of the setup's screens share: the screen as the program
// starts it with one language module's English texts, and the viewer run from
// a test's own directory to read back what an editor wrote.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_reader.h"
#include "config/config_records.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "setup/menus/menu.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/video_screen.h"

namespace qv::test {

// Where the build puts the setup's language modules.
inline const std::string SETUP_TEXT_DIR = std::string(QV_BINARY_DIR) + "/setup";

// The video unit, screen stack and menu hooks started afresh, the default
// layout, and the English block of language module Module. Call inside
// ASSERT_NO_FATAL_FAILURE.
inline void OpenSetupScreen(std::string_view Module) {
    setup::InitVideoUnit();
    setup::InitScreenStack();
    setup::InitMenuHooks();
    setup::Layout = setup::ScreenLayout_T{};
    ASSERT_EQ(setup::LoadTextModule(Module, SETUP_TEXT_DIR).Status, setup::TextModuleLoad::Loaded);
    setup::SelectTextBlock(setup::TextLanguage::English);
}

// A fixture (Base holds Temp) whose test runs the viewer's reader on what the
// setup saved: the viewer's program directory is the test's own, and the run
// environment and the viewer's records are put back after the test.
template <class Base> class ViewerReadsBack : public Base {
  protected:
    void RunViewerHere() {
        RunEnv.ProgramDir = this->Temp.dir();
        RunEnv.TempDir = this->Temp.dir() + "QUORVTMP/";
        RunEnv.WorkMode = ModeInteractive;
        ResetConfiguration();
    }
    void TearDown() override {
        CloseProgramLog();
        ResetConfiguration();
        RunEnv = SavedRunEnv;
    }
    // The viewer reads its configuration from Path; its messages go to Messages.
    void ViewerReads(const std::string& Path) {
        ConfigIo_T Io;
        Io.Message = [this](std::string_view Text) { Messages.emplace_back(Text); };
        Io.Console = [](std::string_view) {};
        ReadConfigFile(Path, Io);
    }

    RunEnv_T SavedRunEnv = RunEnv;
    std::vector<std::string> Messages;
};

} // namespace qv::test
