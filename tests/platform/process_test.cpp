#include "platform/process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string script(const test::TempDir& dir, const std::string& name, bool executable) {
    const std::string path = dir.write(name, "#!/bin/sh\nexit 0\n");
    fs::permissions(path, executable ? fs::perms::owner_all
                                     : fs::perms::owner_read | fs::perms::owner_write);
    return path;
}

TEST(FindInPath, LooksOnlyInThePathDirectoriesInOrder) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "a");
    fs::create_directories(dir.path() / "b");
    fs::create_directories(dir.path() / "c" / "tool"); // a directory of that name
    script(dir, "a/tool", false);                      // not executable
    const std::string second = script(dir, "b/tool", true);
    const std::string a = dir.file("a"), b = dir.file("b"), c = dir.file("c");
    EXPECT_EQ(platform::FindInPath("tool", c + ":" + a + ":" + b + "/"), second);
    EXPECT_EQ(platform::FindInPath("tool", c + ":" + a), "");
    EXPECT_EQ(platform::FindInPath("", b), "");
}

TEST(FindInPath, EmptyEntriesNeverMeanTheCurrentDirectory) {
    test::TempDir dir;
    script(dir, "here", true);
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    EXPECT_EQ(platform::FindInPath("here", ""), "");
    EXPECT_EQ(platform::FindInPath("here", "::"), "");
    EXPECT_EQ(platform::FindInPath("./here", ""), "./here"); // a path is taken as it stands
    fs::current_path(cwd);
}

TEST(RunAndWait, ReportsExitCodeSignalAndStartError) {
    const std::string sh = platform::FindInPath("sh", platform::EnvironmentPath());
    ASSERT_FALSE(sh.empty());
    const auto exited = platform::RunAndWait({sh, "-c", "exit 7"});
    EXPECT_EQ(exited.StartError, 0);
    EXPECT_EQ(exited.ExitStatus, 7);
    EXPECT_EQ(exited.TermSignal, 0);
    // Arguments arrive whole: no shell splits or expands them.
    const auto args =
        platform::RunAndWait({sh, "-c", "test \"$1\" = 'a b;$HOME'", "x", "a b;$HOME"});
    EXPECT_EQ(args.ExitStatus, 0);
    const auto killed = platform::RunAndWait({sh, "-c", "kill -TERM $$"});
    EXPECT_EQ(killed.ExitStatus, -1);
    EXPECT_EQ(killed.TermSignal, SIGTERM);
    const auto missing = platform::RunAndWait({"/nonexistent/qv-no-such-program"});
    EXPECT_EQ(missing.StartError, ENOENT);
    EXPECT_EQ(platform::RunAndWait({}).StartError, ENOENT);
}

} // namespace
} // namespace qv
