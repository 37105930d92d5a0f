// The editors and tools reached from the main menu, in whole sessions: the
// colour and cost editors, the configuration browser, the keyword assistant
// and search, and the Shift+F10 animation.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cell_buffer.h"
#include "platform/console.h"
#include "setup/program/setup_main.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"

namespace qv::setup {
namespace {

namespace keys = test::keys;

const std::string BuiltDir = std::string(QV_BINARY_DIR) + "/setup";

constexpr const char* F3 = "\x1bOR";
constexpr const char* F6 = "\x1b[17~";
constexpr const char* F7 = "\x1b[18~";
constexpr const char* ShiftF10 = "\x1b[21;2~";

constexpr std::string_view SAMPLE = "SYSOP Old Name\r\n"
                                    "MAILER FD\r\n"
                                    "LANGUAGE English\r\n";

class SetupToolsSessionTest : public ::testing::Test {
  protected:
    void SetUp() override { Temp.write("QUORV.CFG", SAMPLE); }

    int Run() { return RunSetup({Temp.file("QUORV.CFG")}, BuiltDir, Temp.dir(), Fatal); }

    bool ScreenHas(std::string_view Text) const {
        for (int Row = 1; Row <= 25; ++Row)
            if (Con.Row(Row).find(Text) != std::string::npos) return true;
        return false;
    }
    // From the root's first entry, Up wraps round: Exit, Load, Tools, Colour
    // editor, Cost editor.
    void UpTo(int Steps) {
        for (int I = 0; I < Steps; ++I)
            Con.Keys(keys::Up);
    }
    // Leaving must (or must not) bring the save question; No ends the run.
    // Without the question Esc ends it: a question would starve the script.
    void LeaveExpectingQuestion(bool Expected) {
        Con.Keys(keys::Esc);
        if (!Expected) return;
        Con.Then([this] {
            EXPECT_TRUE(ScreenHas("The configuration was changed."));
            Con.Keys("n");
        });
    }

    test::TempDir Temp;
    test::HeadlessConsole Con;
    std::string Fatal;
};

constexpr int UP_TO_COLOUR_EDITOR = 4;
constexpr int UP_TO_COST_EDITOR = 5;

TEST_F(SetupToolsSessionTest, TheCostEditorOpensAndAnEditBringsTheSaveQuestion) {
    UpTo(UP_TO_COST_EDITOR);
    Con.Keys(keys::Enter);
    Con.Then([&] { EXPECT_TRUE(ScreenHas("Tariff zones")); });
    // Read from log flips at once; Esc leaves the editor.
    Con.Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter).Keys(keys::Esc);
    Con.Then([&] {
        EXPECT_FALSE(ScreenHas("Tariff zones"));
        EXPECT_TRUE(ScreenHas("General"));
    });
    LeaveExpectingQuestion(true);
    EXPECT_EQ(Run(), SETUP_EXIT_OK) << Fatal;
    EXPECT_TRUE(Con.Term().ScriptDone());
    EXPECT_EQ(Temp.read("QUORV.CFG"), SAMPLE);
}

TEST_F(SetupToolsSessionTest, TheColourEditorOpensAndAnEditBringsTheSaveQuestion) {
    UpTo(UP_TO_COLOUR_EDITOR);
    Con.Keys(keys::Enter);
    Con.Then([&] { EXPECT_TRUE(ScreenHas("Colours of the viewer")); });
    // Colours of the viewer > Desktop > first colour: the picker, one step,
    // kept with Enter; three boxes to close.
    Con.Keys(keys::Enter).Keys(keys::Enter).Keys(keys::Enter).Keys(keys::Right).Keys(keys::Enter);
    Con.Keys(keys::Esc).Keys(keys::Esc).Keys(keys::Esc);
    Con.Then([&] {
        EXPECT_FALSE(ScreenHas("Colours of the viewer"));
        EXPECT_TRUE(ScreenHas("General"));
    });
    LeaveExpectingQuestion(true);
    EXPECT_EQ(Run(), SETUP_EXIT_OK) << Fatal;
    EXPECT_TRUE(Con.Term().ScriptDone());
}

TEST_F(SetupToolsSessionTest, AnEditorLeftUnchangedLetsTheProgramEndWithoutAQuestion) {
    for (const int Steps : {UP_TO_COLOUR_EDITOR, UP_TO_COST_EDITOR}) {
        UpTo(Steps);
        Con.Keys(keys::Enter).Keys(keys::Esc);
        LeaveExpectingQuestion(false);
        EXPECT_EQ(Run(), SETUP_EXIT_OK) << Fatal;
        EXPECT_TRUE(Con.Term().ScriptDone());
        EXPECT_TRUE(Con.Term().ScriptDone());
    }
}

TEST_F(SetupToolsSessionTest, F3F6AndF7OpenTheirWindowsFromTheMainMenu) {
    Con.Keys(F3);
    Con.Then([&] { EXPECT_TRUE(ScreenHas(" Configuration file: ")); }).Keys(keys::Esc);
    Con.Then([&] { EXPECT_FALSE(ScreenHas(" Configuration file: ")); }).Keys(F6);
    Con.Then([&] { EXPECT_TRUE(ScreenHas("Some keywords are missing")); }).Keys(keys::Esc);
    Con.Keys(F7);
    Con.Then([&] { EXPECT_TRUE(ScreenHas(" Keyword search ")); }).Keys(keys::Esc);
    Con.Then([&] { EXPECT_FALSE(ScreenHas(" Keyword search ")); });
    LeaveExpectingQuestion(false);
    EXPECT_EQ(Run(), SETUP_EXIT_OK) << Fatal;
    EXPECT_TRUE(Con.Term().ScriptDone());
    EXPECT_EQ(Temp.read("QUORV.CFG"), SAMPLE);
}

TEST_F(SetupToolsSessionTest, TheToolsMenuCommandsOpenTheSameWindows) {
    struct Case {
        int Downs;
        const char* Shows;
    };
    for (const Case& C : {Case{0, "Some keywords are missing"}, Case{1, " Keyword search "},
                          Case{2, " Configuration file: "}}) {
        UpTo(3); // Tools
        Con.Keys(keys::Enter);
        for (int I = 0; I < C.Downs; ++I)
            Con.Keys(keys::Down);
        Con.Keys(keys::Enter);
        Con.Then([&, C] { EXPECT_TRUE(ScreenHas(C.Shows)) << C.Shows; }).Keys(keys::Esc);
        Con.Keys(keys::Esc); // the Tools box
        LeaveExpectingQuestion(false);
        EXPECT_EQ(Run(), SETUP_EXIT_OK) << Fatal;
        EXPECT_TRUE(Con.Term().ScriptDone());
        EXPECT_TRUE(Con.Term().ScriptDone());
    }
}

TEST_F(SetupToolsSessionTest, ShiftF10ThenAKeyLeavesEveryCellAsBefore) {
    std::optional<platform::CellBuffer> Before;
    auto Snap = [&] { Before = console::Cells(); };
    auto Same = [&](const char* Where) {
        return [&, Where] {
            ASSERT_TRUE(Before.has_value());
            for (int Y = 1; Y <= 25; ++Y)
                for (int X = 1; X <= 80; ++X)
                    ASSERT_EQ(console::Cells().At(X, Y), Before->At(X, Y))
                        << Where << " " << X << "," << Y;
        };
    };
    // The animation covers the screen while it runs.
    auto Covered = [&] {
        ASSERT_TRUE(Before.has_value());
        EXPECT_NE(console::Cells().RowText(24), Before->RowText(24));
    };
    // In the main menu.
    Con.Then(Snap).Keys(ShiftF10).Pause(3).Then(Covered).Keys("x");
    Con.Then(Same("menu"));
    // Inside a dialog: General > Sysop, its text field.
    Con.Keys(keys::Enter).Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter);
    Con.Then(Snap).Keys(ShiftF10).Pause(3).Then(Covered).Keys("x");
    Con.Then(Same("field")).Keys(keys::Esc).Keys(keys::Esc);
    LeaveExpectingQuestion(false);
    EXPECT_EQ(Run(), SETUP_EXIT_OK) << Fatal;
    EXPECT_TRUE(Con.Term().ScriptDone());
    EXPECT_EQ(Temp.read("QUORV.CFG"), SAMPLE);
}

} // namespace
} // namespace qv::setup
