// The setup program from start to end on a headless screen: scripted
// sessions that read a configuration, move through the main menu, edit and
// leave, checked by the screen and by the file written.
#include "setup/program/setup_main.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/program_log.h"
#include "setup/config/config_backup.h"
#include "setup/menus/menu.h"
#include "setup/screen/screen_layout.h"
#include "tests/setup/editor_test_support.h"
#include "tests/setup/viewer_values.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"

namespace qv::setup {
namespace {

namespace keys = test::keys;

const std::string BuiltDir = std::string(QV_BINARY_DIR) + "/setup";

constexpr std::string_view SAMPLE = "; my configuration\r\n"
                                    "SYSOP Old Name\r\n"
                                    "MULTI_LINE Y\r\n"
                                    "MAX_TASKS 2\r\n"
                                    "MAILER FD\r\n"
                                    "BBS RA\r\n"
                                    "LANGUAGE English\r\n"
                                    "MAILER [2] BINK\r\n";

// Rows of the screen: the help window's value lines and the root menu.
constexpr int VALUE_ROW = 20;
constexpr int BELOW_ROW = 21;
constexpr int ROOT_FIRST_ROW = 3;

std::string Backspaces(int N) {
    std::string Keys;
    for (int I = 0; I < N; ++I)
        Keys += keys::Backspace;
    return Keys;
}

class SetupProgramTest : public ::testing::Test {
  protected:
    std::string Config() const { return Temp.file("QUORV.CFG"); }

    int Run(std::vector<std::string> Args = {}) {
        if (Args.empty()) Args.push_back(Config());
        return RunSetup(Args, BuiltDir, Temp.dir(), Fatal);
    }

    bool Contains(int Row, std::string_view Text) const {
        return Con.Row(Row).find(Text) != std::string::npos;
    }
    bool ScreenHas(std::string_view Text) const {
        for (int Row = 1; Row <= 25; ++Row)
            if (Contains(Row, Text)) return true;
        return false;
    }

    test::TempDir Temp;
    test::HeadlessConsole Con;
    std::string Fatal;
};

TEST(SetupCommandLine, TheConfigurationNameGetsCfgWhenItIsABareName) {
    struct Case {
        std::vector<std::string> Args;
        std::string Name;
    };
    // Without an argument the file the viewer reads, wherever the setup runs.
    const Case Cases[] = {
        {{}, "/srv/fido/QUORV.CFG"}, {{""}, "/srv/fido/QUORV.CFG"},
        {{"TEST"}, "TEST.CFG"},      {{"TEST.INI"}, "TEST.INI"},
        {{"D:\\TEST"}, "D:\\TEST"},  {{"/etc/fido/TEST"}, "/etc/fido/TEST"},
        {{"MYSET."}, "MYSET."},      {{"TEST", "ignored"}, "TEST.CFG"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ConfigFileNameFrom(C.Args, "/srv/fido"), C.Name)
            << (C.Args.empty() ? "" : C.Args[0]);
}

TEST_F(SetupProgramTest, EditsOneKeywordAndSavesItWithYes) {
    Temp.write("QUORV.CFG", SAMPLE);
    // General > Sysop: the value line shows the name read.
    Con.Keys(keys::Enter).Keys(keys::Down).Keys(keys::Down);
    Con.Then([&] { EXPECT_TRUE(Contains(BELOW_ROW, "Old Name")) << Con.Row(BELOW_ROW); })
        .Keys(keys::Enter)
        .Keys(Backspaces(10))
        .Keys("New Sysop")
        .Keys(keys::Enter);
    Con.Then([&] { EXPECT_TRUE(Contains(BELOW_ROW, "New Sysop")) << Con.Row(BELOW_ROW); })
        .Keys(keys::Esc)
        .Keys(keys::Esc);
    // The question, answered with Yes.
    Con.Then([&] { EXPECT_TRUE(ScreenHas("The configuration was changed.")); }).Keys("y");
    EXPECT_EQ(Run(), SETUP_EXIT_OK) << Fatal;
    const std::string Written = Temp.read("QUORV.CFG");
    EXPECT_NE(Written.find("New Sysop"), std::string::npos) << Written;
    EXPECT_EQ(Written.find("Old Name"), std::string::npos) << Written;
    EXPECT_NE(Written.find("; my configuration\r\n"), std::string::npos);
    EXPECT_NE(Written.find("MAILER [2] BINK\r\n"), std::string::npos);
    EXPECT_NE(Written.find("MAILER FD\r\n"), std::string::npos);
    EXPECT_EQ(test::ReadFileBytes(BackupPath(Config())), SAMPLE);
}

TEST_F(SetupProgramTest, EscInAFieldKeepsTheValueAndLeavingThenAsksNothing) {
    Temp.write("QUORV.CFG", SAMPLE);
    Con.Keys(keys::Enter).Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter);
    Con.Keys(Backspaces(3)).Keys("XYZ").Keys(keys::Esc);
    Con.Then([&] { EXPECT_TRUE(Contains(BELOW_ROW, "Old Name")) << Con.Row(BELOW_ROW); })
        .Keys(keys::Esc)
        .Keys(keys::Esc);
    EXPECT_EQ(Run(), SETUP_EXIT_OK);
    EXPECT_EQ(Temp.read("QUORV.CFG"), SAMPLE);
    EXPECT_FALSE(std::filesystem::exists(BackupPath(Config())));
}

TEST_F(SetupProgramTest, CancelReturnsToTheMenuAndNoLeavesWithoutWriting) {
    Temp.write("QUORV.CFG", SAMPLE);
    Con.Keys(keys::Enter).Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter);
    Con.Keys("!").Keys(keys::Enter).Keys(keys::Esc).Keys(keys::Esc);
    Con.Keys("c");
    // Back in the menu, the change is still there; General opens at Sysop again.
    Con.Keys(keys::Enter);
    Con.Then([&] { EXPECT_TRUE(Contains(BELOW_ROW, "Old Name!")) << Con.Row(BELOW_ROW); })
        .Keys(keys::Esc)
        .Keys(keys::Esc);
    Con.Keys("n");
    EXPECT_EQ(Run(), SETUP_EXIT_OK);
    EXPECT_EQ(Temp.read("QUORV.CFG"), SAMPLE);
}

// Only the general MAILER line changes: RESCAN_SEMA, which nobody edited,
// is not written (without it each log's own mailer gets its flag).
TEST_F(SetupProgramTest, AMailerChosenInItsSubmenuChangesItsLineAndNothingElse) {
    Temp.write("QUORV.CFG", SAMPLE);
    // Mailer and BBS > Mailer: the submenu opens at FrontDoor, the stored value.
    Con.Keys(keys::Down).Keys(keys::Enter).Keys(keys::Enter);
    Con.Then([&] { EXPECT_TRUE(Contains(VALUE_ROW, "FrontDoor")) << Con.Row(VALUE_ROW); })
        .Keys(keys::Down)
        .Keys(keys::Enter);
    // Task 2 has a line of its own: the general line is offered first.
    Con.Then([&] { EXPECT_TRUE(ScreenHas("Line to change: MAILER ")); }).Keys(keys::Enter);
    Con.Then([&] { EXPECT_TRUE(Contains(VALUE_ROW, "Binkley")) << Con.Row(VALUE_ROW); })
        .Keys(keys::Esc)
        .Keys(keys::Esc)
        .Keys(keys::Esc);
    Con.Keys("y");
    EXPECT_EQ(Run(), SETUP_EXIT_OK);
    std::string Meant(SAMPLE);
    Meant.replace(Meant.find("MAILER FD"), 9, "MAILER BINK");
    EXPECT_EQ(Temp.read("QUORV.CFG"), Meant);
}

TEST_F(SetupProgramTest, SwitchingMultiLineOffGreysOutTheTaskItemsAtOnce) {
    Temp.write("QUORV.CFG", SAMPLE);
    // Mailer and BBS opens at row 5; its sixth item is MULTI_LINE, the seventh MAX_TASKS.
    Con.Keys(keys::Down).Keys(keys::Enter);
    Con.Then([&] { EXPECT_EQ(Con.Attr(6, 12), MenuGlobals.Colors.Item) << Con.Row(12); })
        .Keys(keys::Down)
        .Keys(keys::Down)
        .Keys(keys::Down)
        .Keys(keys::Down)
        .Keys(keys::Down)
        .Keys(keys::Enter);
    Con.Then([&] {
           EXPECT_EQ(Con.Attr(6, 12), MenuGlobals.Colors.Disabled) << Con.Row(12);
           EXPECT_EQ(Con.Attr(6, 13), MenuGlobals.Colors.Disabled) << Con.Row(13);
           // The arrows skip them now.
       })
        .Keys(keys::Down);
    Con.Then([&] { EXPECT_EQ(Con.Attr(6, 14), MenuGlobals.Colors.Bar) << Con.Row(14); })
        .Keys(keys::Esc)
        .Keys(keys::Esc);
    Con.Keys("y");
    EXPECT_EQ(Run(), SETUP_EXIT_OK);
    EXPECT_NE(Temp.read("QUORV.CFG").find("MULTI_LINE NO"), std::string::npos)
        << Temp.read("QUORV.CFG");
}

TEST_F(SetupProgramTest, ALanguageSwitchRebuildsTheMenuAndReentersItWithoutAsking) {
    Temp.write("QUORV.CFG", SAMPLE);
    Con.Then([&] {
           EXPECT_TRUE(Contains(ROOT_FIRST_ROW, "General")) << Con.Row(ROOT_FIRST_ROW);
           // General > Language opens at English; Up is Deutsch.
       })
        .Keys(keys::Enter)
        .Keys(keys::Enter)
        .Keys(keys::Up)
        .Keys(keys::Enter);
    // The menu, the key-help panel and the banner speak German at once.
    Con.Then([&] {
           EXPECT_TRUE(Contains(ROOT_FIRST_ROW, "Allgemein")) << Con.Row(ROOT_FIRST_ROW);
           EXPECT_TRUE(Contains(13, "Eintrag w")) << Con.Row(13);
           EXPECT_TRUE(Contains(16, "F3     - Konfigurationsdateien")) << Con.Row(16);
           EXPECT_TRUE(Contains(24, "Setup-Programm f")) << Con.Row(24);
           EXPECT_TRUE(Contains(25, " Konfiguration: " + Config())) << Con.Row(25);
       })
        .Keys(keys::Esc);
    // LANGUAGE was changed: the question comes, in German.
    Con.Keys("n");
    EXPECT_EQ(Run(), SETUP_EXIT_OK);
    EXPECT_EQ(Temp.read("QUORV.CFG"), SAMPLE);
}

TEST_F(SetupProgramTest, ChoiceValuesWithoutAnEntryAreShownAsTheyStandAndKept) {
    Temp.write("QUORV.CFG", "BBS XYZ\r\nWEEKLY_STAT_ON 0\r\nSYSOP Old Name\r\n");
    // Mailer and BBS > BBS shows the code as it stands.
    Con.Keys(keys::Down).Keys(keys::Enter).Keys(keys::Down).Keys(keys::Down);
    Con.Then([&] { EXPECT_TRUE(Contains(VALUE_ROW, "XYZ")) << Con.Row(VALUE_ROW); });
    // Reports and netmail > Statistics > the weekday submenu, opened at "Off".
    Con.Keys(keys::Esc).Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter);
    Con.Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter).Keys(keys::Enter);
    Con.Then([&] {
        EXPECT_TRUE(Contains(VALUE_ROW, "Off")) << Con.Row(VALUE_ROW);
        // The highlighted entry of the open submenu is "Off".
        bool Highlighted = false;
        for (int Row = 2; Row <= 17; ++Row) {
            const size_t At = Con.Text(1, Row, 40).find(" Off ");
            if (At != std::string::npos)
                Highlighted = Con.Attr(static_cast<int>(At) + 3, Row) == MenuGlobals.Colors.Bar;
        }
        EXPECT_TRUE(Highlighted);
    });
    // Back to the root, then General > Sysop.
    Con.Keys(keys::Esc).Keys(keys::Esc).Keys(keys::Esc);
    Con.Keys(keys::Up).Keys(keys::Up).Keys(keys::Up).Keys(keys::Enter);
    Con.Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter).Keys("!").Keys(keys::Enter);
    Con.Keys(keys::Esc).Keys(keys::Esc);
    Con.Keys("y");
    EXPECT_EQ(Run(), SETUP_EXIT_OK);
    const std::string Written = Temp.read("QUORV.CFG");
    EXPECT_NE(Written.find("BBS XYZ\r\n"), std::string::npos) << Written;
    EXPECT_NE(Written.find("WEEKLY_STAT_ON 0\r\n"), std::string::npos) << Written;
    EXPECT_NE(Written.find("Old Name!"), std::string::npos) << Written;
}

TEST_F(SetupProgramTest, AMissingFileIsEditedAsTheDefaultSetAndWrittenOnlyAfterAChange) {
    // Said to be new before anything is written, and named as new on row 25.
    Con.Then([&] {
           EXPECT_TRUE(ScreenHas("does not exist yet")) << Con.Row(7);
           EXPECT_TRUE(Contains(25, " Configuration: " + Config() + " (new)")) << Con.Row(25);
       })
        .Keys(keys::Enter)
        .Keys(keys::Esc);
    EXPECT_EQ(Run(), SETUP_EXIT_OK);
    EXPECT_FALSE(std::filesystem::exists(Config()));

    // Esc closes the note as Enter does.
    Con.Then([&] { EXPECT_TRUE(ScreenHas("does not exist yet")); }).Keys(keys::Esc);
    Con.Then([&] { EXPECT_FALSE(ScreenHas("does not exist yet")); });
    Con.Keys(keys::Enter).Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter);
    Con.Keys("Jane Doe").Keys(keys::Enter).Keys(keys::Esc).Keys(keys::Esc);
    Con.Keys("y");
    EXPECT_EQ(Run(), SETUP_EXIT_OK);
    EXPECT_NE(Temp.read("QUORV.CFG").find("Jane Doe"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(Temp.file("COLOR.CFG")));
    EXPECT_TRUE(std::filesystem::exists(Temp.file("COST.CFG")));
}

TEST_F(SetupProgramTest, AnUnknownKeywordIsReportedInABoxAndKeptInTheFile) {
    Temp.write("QUORV.CFG", "UNKNOWN_TO_SETUP stays\r\nSYSOP Old Name\r\nLANGUAGE English\r\n");
    Con.Then([&] { EXPECT_TRUE(ScreenHas("UNKNOWN_TO_SETUP")); }).Keys(keys::Enter);
    Con.Keys(keys::Enter).Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter).Keys("!");
    Con.Keys(keys::Enter).Keys(keys::Esc).Keys(keys::Esc);
    Con.Keys("y");
    EXPECT_EQ(Run(), SETUP_EXIT_OK);
    const std::string Written = Temp.read("QUORV.CFG");
    EXPECT_NE(Written.find("UNKNOWN_TO_SETUP stays\r\n"), std::string::npos) << Written;
    EXPECT_NE(Written.find("Old Name!"), std::string::npos) << Written;
}

TEST_F(SetupProgramTest, ASaveThatFailsIsReportedAndTheMenuComesBack) {
    std::filesystem::create_directory(Temp.file("sub"));
    const std::string Path = Temp.file("sub/QUORV.CFG");
    test::WriteFileBytes(Path, SAMPLE);
    Con.Keys(keys::Enter).Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter);
    Con.Keys("!").Keys(keys::Enter).Keys(keys::Esc);
    // The directory goes away before the save.
    Con.Then([&] { std::filesystem::remove_all(Temp.file("sub")); }).Keys(keys::Esc);
    Con.Keys("y");
    Con.Then([&] { EXPECT_TRUE(ScreenHas("was not saved")) << Con.Row(7); }).Keys(keys::Enter);
    // Back in the menu: leaving asks again; No ends the run, which says
    // that the configuration was not saved and ends with 2.
    Con.Keys(keys::Esc).Keys("n");
    EXPECT_EQ(Run({Path}), SETUP_EXIT_FAILED);
    EXPECT_EQ(Fatal, "The configuration was not saved.");
    EXPECT_FALSE(std::filesystem::exists(Path));
}

TEST_F(SetupProgramTest, WithoutItsLanguageModuleTheProgramEndsWithCode1) {
    Temp.write("QUORV.CFG", SAMPLE);
    EXPECT_EQ(RunSetup({Config()}, Temp.dir(), Temp.dir(), Fatal), SETUP_EXIT_FATAL);
    EXPECT_NE(Fatal.find("QV_SETUP.DAT"), std::string::npos) << Fatal;
}

TEST_F(SetupProgramTest, AConfigurationThatCannotBeReadEndsWithCode1) {
    std::filesystem::create_directory(Config()); // exists, but is no file
    Con.Keys(keys::Enter);                       // the message box
    EXPECT_EQ(Run(), SETUP_EXIT_FATAL);
    EXPECT_NE(Fatal.find("QUORV.CFG"), std::string::npos) << Fatal;
}

// The keyword assistant (F6) offers every keyword the file lacks; each is
// added with the value its dialog shows, taken with Enter. No dialog holds
// its value back, and the viewer then reads the file exactly as before.
class AssistantWalkTest : public test::ViewerReadsBack<SetupProgramTest> {
  protected:
    test::ViewerValues ValuesOf(const std::string& Text) {
        const std::string Path = Temp.write("READ.CFG", Text);
        ResetConfiguration();
        // As a cutting run (-K) starts: CUT_LOGS means something only there.
        Options.CutMailerLogs = Options.CutBbsLogs = Options.CutOtherLogs = 1;
        ViewerReads(Path);
        CloseProgramLog();
        return test::ReadViewerValues();
    }
};

TEST_F(AssistantWalkTest, AcceptingEveryValueItShowsChangesNothingTheViewerReads) {
    RunViewerHere();
    Temp.write("line1.log", "");
    const std::string Before =
        "LANGUAGE English\r\nMAILER_LOG " + Temp.dir() + "line$TASK$.log,Line\r\nSYSOP Joe\r\n";
    Temp.write("QUORV.CFG", Before);
    int Offered = 0, Stuck = 0;
    std::function<void()> Walk = [&] {
        if (ScreenHas("Add it?")) {
            ++Offered;
            Con.Keys("y").Keys(keys::Enter).Then(Walk);
            return;
        }
        if (!ScreenHas("F6     - add missing keywords") && Stuck < 5) {
            ++Stuck;
            ADD_FAILURE() << "a dialog did not take its value:\n"
                          << Con.Row(2) << "\n"
                          << Con.Row(21) << "\n"
                          << Con.Row(22);
            Con.Keys(keys::Enter).Keys(keys::Esc).Then(Walk);
            return;
        }
        Con.Keys(keys::Esc).Keys("y"); // leave, and save
    };
    Con.Keys(keys::F6).Keys("y").Then(Walk);
    EXPECT_EQ(Run(), SETUP_EXIT_OK) << Fatal;
    EXPECT_EQ(Stuck, 0);
    EXPECT_GT(Offered, 80);
    const std::string After = Temp.read("QUORV.CFG");
    // The values the dialogs used to hold back are in the file now.
    for (const char* Line :
         {"\r\nCUT_DAYS -1\r\n", "\r\nCUT_TO_SIZE -1\r\n", "\r\nSAVER 0\r\n",
          "\r\nPKT_PASSWORD \r\n", "\r\nOLUSER_SHOW_LOG BBS\r\n", "\r\nCUT_LOGS MBL\r\n",
          "\r\nMONTHLY_STAT_ON 0\r\n", "\r\nNETMAIL /\r\n"})
        EXPECT_NE(After.find(Line), std::string::npos) << Line;
    const test::ViewerValues Was = ValuesOf(Before);
    const test::ViewerValues Now = ValuesOf(After);
    for (const auto& [Keyword, Value] : Was)
        EXPECT_EQ(Now.at(Keyword), Value) << Keyword;
}

class TallScreenTest : public ::testing::Test {
  protected:
    test::TempDir Temp;
    test::HeadlessConsole Con{30, 100};
    std::string Fatal;
};

TEST_F(TallScreenTest, NothingIsDrawnBelowRow25OrRightOfColumn80) {
    Temp.write("QUORV.CFG", SAMPLE);
    Con.Keys(keys::Enter).Keys(keys::Down).Keys(keys::Down);
    Con.Then([&] {
           for (int Row = 26; Row <= 30; ++Row)
               EXPECT_EQ(Con.RowTrimmed(Row), "") << Row;
           for (int Row = 1; Row <= 25; ++Row)
               EXPECT_EQ(Con.Text(81, Row, 20), std::string(20, ' ')) << Row;
       })
        .Keys(keys::Esc)
        .Keys(keys::Esc);
    EXPECT_EQ(RunSetup({Temp.file("QUORV.CFG")}, BuiltDir, Temp.dir(), Fatal), SETUP_EXIT_OK);
}

} // namespace
} // namespace qv::setup
