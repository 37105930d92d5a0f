// Outside programs: the command split into words with every parameter one
// whole argument, PATH as the only place a bare name is looked for, the
// report of a program that could not be started (the run goes on), and the
// screen given back and redrawn around a program.
#include "viewer/external_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "foundation/keyboard.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "tests/support/headless_console.h"
#include "tests/viewer/viewer_services_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* Name, const std::string& Value) : name_(Name) {
        if (const char* Old = std::getenv(Name)) old_ = Old;
        setenv(Name, Value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class Programs : public test::ServicesTest {
  protected:
    // An executable script in Dir/<Subdir> that writes its arguments, one a
    // line, to Dir/args.txt and ends with Exit.
    std::string Recorder(const std::string& Subdir, const std::string& Name, int Exit = 0) {
        fs::create_directories(Dir.file(Subdir));
        const std::string Path =
            Dir.write(Subdir + "/" + Name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; "
                                           "done > '" +
                                               Dir.file("args.txt") + "'\nexit " +
                                               std::to_string(Exit) + "\n");
        fs::permissions(Path, fs::perms::owner_all);
        return Path;
    }
};

TEST(CommandWords, BlanksSeparateAndQuotesGroup) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitCommandWords(""), V{});
    EXPECT_EQ(SplitCommandWords("  vim  "), V{"vim"});
    EXPECT_EQ(SplitCommandWords("vim -R +10"), (V{"vim", "-R", "+10"}));
    EXPECT_EQ(SplitCommandWords("\"/opt/my editor/ed\" -x"), (V{"/opt/my editor/ed", "-x"}));
    EXPECT_EQ(SplitCommandWords("zip -j\t-m \"\""), (V{"zip", "-j", "-m", ""}));
}

TEST_F(Programs, ABareNameIsFoundOnlyInThePathDirectories) {
    const std::string InSecond = Recorder("bin2", "qvedit");
    Recorder("bin1", "other");
    const ScopedEnv Path("PATH", Dir.file("bin1") + ":" + Dir.file("bin2"));
    EXPECT_EQ(FindProgram("qvedit"), InSecond);
    EXPECT_EQ(FindProgram("nosuchprogram"), "nosuchprogram");
    // A name with a directory is never looked up.
    EXPECT_EQ(FindProgram("sub/qvedit"), "sub/qvedit");

    // Not executable: not a program.
    Dir.write("bin1/plain", "text");
    EXPECT_EQ(FindProgram("plain"), "plain");
}

TEST_F(Programs, TheCurrentDirectoryIsNeverSearchedUnlessPathNamesIt) {
    Recorder("cwd", "qvlocal");
    const fs::path Old = fs::current_path();
    fs::current_path(Dir.file("cwd"));
    {
        const ScopedEnv Path("PATH", std::string(":") + Dir.file("bin-missing") + ":");
        EXPECT_EQ(FindProgram("qvlocal"), "qvlocal");
        RunEnv.WorkMode = ModeAuto;
        platform::FakeClock Clock;
        const platform::ScopedClock UseClock(Clock);
        testing::internal::CaptureStdout();
        const ProgramResult_T Result = RunProgram("qvlocal", {}, true);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Result.Code, PROGRAM_NOT_FOUND);
        EXPECT_FALSE(fs::exists(Dir.file("args.txt")));
    }
    fs::current_path(Old);
}

TEST_F(Programs, ParametersArriveAsWholeArgumentsWithNoShellInBetween) {
    Recorder("bin", "qvedit", 3);
    const ScopedEnv Path("PATH", Dir.file("bin"));
    RunEnv.WorkMode = ModeAuto;
    const std::string Hostile = "log file; touch '" + Dir.file("pwned") + "' $(id) `id` *";
    const ProgramResult_T Result = RunProgram("qvedit -R \"two words\"", {Hostile, ""}, true);
    EXPECT_EQ(Result.Code, 0);
    EXPECT_EQ(Result.ExitStatus, 3);
    EXPECT_EQ(Result.Path, Dir.file("bin/qvedit"));
    EXPECT_EQ(Dir.read("args.txt"), "-R\ntwo words\n" + Hostile + "\n\n");
    EXPECT_FALSE(fs::exists(Dir.file("pwned")));
    // Started (return code 0), and what the program itself said beside it.
    EXPECT_EQ(
        CountLog(": Returned to Quorvel: return code = 0 (the program ended with exit code 3)"),
        1u);
    EXPECT_EQ(CountLog("! Error starting external program"), 0u);
}

TEST_F(Programs, AMissingPackerInBatchCuttingIsReportedAndTheRunGoesOnAfterThreeSeconds) {
    RunEnv.WorkMode = ModeAuto;
    Options.BatchCut = 1;
    platform::FakeClock Clock;
    const platform::ScopedClock UseClock(Clock);
    const int64_t Start = Clock.NowMs();
    testing::internal::CaptureStdout();
    const ProgramResult_T Result = RunProgramArgs({"qv-no-such-packer", "-m", "archive"}, false);
    const std::string Console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Result.Code, PROGRAM_NOT_FOUND);
    EXPECT_EQ(Console, "Invalid file: qv-no-such-packer\n"
                       "Returning to Quorvel. (Return code: 2)\n");
    EXPECT_EQ(Clock.NowMs() - Start, 3000);
    const std::vector<std::string> Expected = {
        ": Returned to Quorvel: return code = 2",
        "! Error starting external program: qv-no-such-packer (not found)"};
    EXPECT_EQ(LogLines(), Expected);
}

TEST_F(Programs, AMissingDirectoryOnTheProgramsPathIsAnInvalidPath) {
    RunEnv.WorkMode = ModeAuto;
    RunEnv.German = 1;
    Dir.write("afile", "");
    platform::FakeClock Clock;
    const platform::ScopedClock UseClock(Clock);
    testing::internal::CaptureStdout();
    const ProgramResult_T Result = RunProgram(Dir.file("afile") + "/editor", {"x"}, true);
    const std::string Console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Result.Code, PROGRAM_PATH_INVALID);
    EXPECT_EQ(Console.substr(0, Console.find('\n')),
              "Ung\xC3\xBCltiger Pfad: " + Dir.file("afile") + "/editor");
    EXPECT_EQ(CountLog("! Fehler beim Starten des externen Programms: " + Dir.file("afile") +
                       "/editor (ein Verzeichnis seines Pfads fehlt)"),
              1u);
}

TEST_F(Programs, NoEditorSetIsReportedBeforeAnythingStarts) {
    RunEnv.WorkMode = ModeAuto;
    CfgStrings.Editor.clear();
    testing::internal::CaptureStdout();
    RunEditor("/var/log/mailer.log");
    const std::string Console = testing::internal::GetCapturedStdout();
    EXPECT_NE(Console.find("You have not set an \"EDITOR\" in the config file."), std::string::npos)
        << Console;
    const std::vector<std::string> Expected = {"! No EDITOR set in config file"};
    EXPECT_EQ(LogLines(), Expected);
}

TEST_F(Programs, TheEditorGetsTheFileAsOneArgument) {
    Recorder("bin", "qvedit");
    const ScopedEnv Path("PATH", Dir.file("bin"));
    RunEnv.WorkMode = ModeAuto;
    CfgStrings.Editor = "qvedit -w";
    RunEditor("/var/log/my mailer.log");
    EXPECT_EQ(Dir.read("args.txt"), "-w\n/var/log/my mailer.log\n");
    EXPECT_EQ(CountLog(": Starting external editor"), 1u);
}

TEST_F(Programs, AFaxFileNamedLikeAnOptionReachesTheViewerAsAPath) {
    Recorder("bin", "qvfax");
    const ScopedEnv Path("PATH", Dir.file("bin"));
    RunEnv.WorkMode = ModeAuto;
    CfgStrings.FaxViewer = "qvfax";
    std::string FaxFile = "-rf FAX0001.TIF";
    ShowFaxImage(FaxFile);
    EXPECT_EQ(Dir.read("args.txt"), "./-rf FAX0001.TIF\n");
}

TEST_F(Programs, AFaxNoLongerWhereTheLogSaidIsTakenFromTheFaxDirectory) {
    Recorder("bin", "qvfax");
    const ScopedEnv Path("PATH", Dir.file("bin"));
    RunEnv.WorkMode = ModeAuto;
    CfgStrings.FaxViewer = "qvfax";
    CfgStrings.FaxPath = Dir.dir() + "faxes/";
    Dir.write("faxes/FAX0001.TIF", "II*");
    std::string FaxFile = "/gone/FAX0001.TIF";
    ShowFaxImage(FaxFile);
    EXPECT_EQ(FaxFile, Dir.file("faxes/FAX0001.TIF"));
    EXPECT_EQ(Dir.read("args.txt"), FaxFile + "\n");
    EXPECT_EQ(CountLog(": Starting external fax viewer"), 1u);
}

TEST_F(Programs, PackerPlaceholdersAreFilledAsWholeArguments) {
    Dir.write("tmp/MAILER.045", "a");
    Dir.write("tmp/bbs log.txt", "b");
    fs::create_directory(Dir.file("tmp/sub"));
    const std::vector<std::string> Argv = ExpandPackerCommand(
        "zip -j -m @archive@ @FILES@ -x@FILES@", "/arc/LOGS 1712.ZIP", Dir.dir() + "tmp/");
    const std::vector<std::string> Expected = {"zip",
                                               "-j",
                                               "-m",
                                               "/arc/LOGS 1712.ZIP",
                                               Dir.dir() + "tmp/MAILER.045",
                                               Dir.dir() + "tmp/bbs log.txt",
                                               "-x" + Dir.dir() + "tmp/*"};
    EXPECT_EQ(Argv, Expected);
    EXPECT_EQ(CommandText({"zip", "a b", "c"}), "zip \"a b\" c");
}

class ProgramsOnScreen : public Programs {
  protected:
    void SetUp() override {
        Programs::SetUp();
        Console = std::make_unique<test::HeadlessConsole>();
        console::WriteAt(1, 5, "session list", 0x1E);
    }
    void TearDown() override {
        Console.reset();
        Programs::TearDown();
    }
    std::unique_ptr<test::HeadlessConsole> Console;
};

TEST_F(ProgramsOnScreen, TheTerminalIsGivenToTheProgramAndTheScreenComesBack) {
    Recorder("bin", "qvedit");
    const ScopedEnv Path("PATH", Dir.file("bin"));
    const ProgramResult_T Result = RunProgram("qvedit", {"x"}, true);
    EXPECT_EQ(Result.Code, 0);
    EXPECT_FALSE(Console->Term().Suspended());
    EXPECT_EQ(Console->Text(1, 5, 12), "session list");
    EXPECT_EQ(Console->Attr(1, 5), 0x1E);
}

TEST_F(ProgramsOnScreen, AFailedStartWaitsForAKeyThenTheScreenComesBack) {
    bool Shown = false;
    Console->Then([&] {
        Shown = Console->RowTrimmed(2) == "Press any key to return to Quorvel. (Return code: 2)" &&
                Console->RowTrimmed(1) == "Invalid file: qv-no-such-editor";
    });
    Console->Keys("x");
    const ProgramResult_T Result = RunProgram("qv-no-such-editor", {"file"}, true);
    EXPECT_EQ(Result.Code, PROGRAM_NOT_FOUND);
    EXPECT_TRUE(Shown);
    EXPECT_EQ(Console->Text(1, 5, 12), "session list");
    // The key that ended the wait is dropped.
    EXPECT_FALSE(console::KeyPressed()); // no key is left
}

} // namespace
} // namespace qv
