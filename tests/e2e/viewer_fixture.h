#pragma once
// The base of the tests that run the built viewer in tmux: skipped where tmux
// or the program is missing, with a scratch directory for its files.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace qv::test {

#ifdef QV_PROGRAM_QUORVEL
inline const std::string Viewer = QV_PROGRAM_QUORVEL;
#else
inline const std::string Viewer;
#endif

// What a shell runs after the viewer ends: its exit code as "EXIT=<n>", the
// terminal's canonical-mode flag ("icanon" once the terminal is given back),
// then it stays so that the screen can still be read.
inline const std::string SHOW_EXIT_AND_TERMINAL = "; echo \"EXIT=$?\"; stty -a | tr ';' '\\n' | "
                                                  "grep -o -w -e '-\\?icanon' | tr '\\n' ' '; "
                                                  "echo; exec sleep 60";

class ViewerTest : public ::testing::Test {
  protected:
    // A derived SetUp returns at once when this skipped (IsSkipped()).
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        if (Viewer.empty()) GTEST_SKIP() << "quorvel is not built";
    }

    TempDir Dir;
};

} // namespace qv::test
