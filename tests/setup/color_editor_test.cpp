// The colour editor and its previews, driven by key scripts on a headless
// screen; what it edits is read back by the viewer's own reader.
#include "setup/dialogs/color_editor.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "config/colors.h"
#include "config/config_reader.h"
#include "config/highlight_rules.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "setup/dialogs/color_preview.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/menu.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/video_screen.h"
#include "tests/setup/editor_test_support.h"
#include "tests/setup/setup_test_support.h"
#include "tests/support/headless_console.h"

namespace qv::test {
namespace {

using namespace qv::setup;
namespace keys = test::keys;

size_t TableIndex(std::string_view Area, std::string_view Element) {
    for (const ColorArea_T& A : ColorAreas())
        if (A.Name == Area)
            for (size_t I = 0; I < A.Elements.size(); ++I)
                if (A.Elements[I] == Element) return A.First + I;
    ADD_FAILURE() << Area << " " << Element;
    return 0;
}

class ColourEditorTest : public SetupConfigTest {
  protected:
    void SetUp() override {
        SetupConfigTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenSetupScreen("COLOR"));
        SetBrightBackground(true);
        for (int I = 0; I < 16; ++I)
            FieldGlobals.ColourNames[static_cast<size_t>(I)] = GetText(314 + I);
        FieldGlobals.ColourPickerHook = ColourPicker;
    }
    // Walks from the editor's root box into group G (1-based) and down to
    // its item N (1-based).
    void OpenItem(int G, int N) {
        Con.Keys(keys::Enter);
        for (int I = 1; I < G; ++I)
            Con.Keys(keys::Down);
        Con.Keys(keys::Enter);
        for (int I = 1; I < N; ++I)
            Con.Keys(keys::Down);
    }
    void LeaveEditor(int Boxes) {
        for (int I = 0; I < Boxes; ++I)
            Con.Keys(keys::Esc);
    }

    HeadlessConsole Con;
};

TEST_F(ColourEditorTest, CommandsEditTheColourOfTheirElementInMenuOrder) {
    const auto& C = ColourCommands();
    ASSERT_EQ(C.size(), 53u);
    // MAIN lists the online user before the fax time; each command still
    // edits its own element.
    EXPECT_EQ(C[18].TableIndex, TableIndex("MAIN", "OSITE"));
    EXPECT_EQ(C[19].TableIndex, TableIndex("MAIN", "FTIME"));
    EXPECT_EQ(C[20].TableIndex, TableIndex("MAIN", "FSITE"));
    EXPECT_EQ(C[21].TableIndex, TableIndex("MAIN", "ERROR"));
    EXPECT_EQ(C[0].TableIndex, TableIndex("DESKTOP", "BACK"));
    EXPECT_EQ(C[52].TableIndex, TableIndex("FIND", "HIGHLIGHT"));
    for (const ColourCommand_T& Command : C)
        EXPECT_NE(Command.TableIndex, TableIndex("DESKTOP", "WINDOW"));
}

TEST_F(ColourEditorTest, TheSampleOfEveryMainItemShowsTheColourItsCommandEdits) {
    for (size_t I = 0; I < COLOR_VALUES; ++I)
        Config.Colors[I] = static_cast<uint8_t>(I); // every element its own colour
    OpenItem(2, 1);
    for (int Item = 11; Item <= 22; ++Item) {
        const uint8_t Expected = Config.Colors[ColourCommands()[Item - 1u].TableIndex];
        Con.Then([&, Expected, Item] {
               EXPECT_EQ(Con.Text(7, 20, 6), "Sample") << Item;
               EXPECT_EQ(Con.Attr(7, 20), Expected) << Item;
           })
            .Keys(keys::Down);
    }
    LeaveEditor(3);
    EXPECT_FALSE(RunColorEditor(Config, SETUP_TEXT_DIR));
}

TEST_F(ColourEditorTest, PickingAColourChangesItAndThePreviewAtOnce) {
    const size_t Error = TableIndex("MAIN", "ERROR");
    Config.Colors[Error] = 0x4F;
    OpenItem(2, 12);                         // MAIN ERROR
    Con.Keys(keys::Enter).Keys(keys::Right); // white -> black foreground
    Con.Then([&] {
           EXPECT_EQ(Con.Char(42, 3), '!');
           EXPECT_EQ(Con.Attr(42, 3), 0x40 ^ 0x80);
           EXPECT_EQ(Con.Attr(42, 5), 0x40);
           EXPECT_EQ(Con.Attr(49, 22), 0x40); // the sample between the brackets
           EXPECT_EQ(Con.Text(4, 23, 14), "black on red  ");
       })
        .Keys(keys::Down)
        .Keys(keys::Left); // background red (4) -> cyan (3)
    Con.Keys(keys::Enter);
    LeaveEditor(3);
    EXPECT_TRUE(RunColorEditor(Config, SETUP_TEXT_DIR));
    EXPECT_EQ(Config.Colors[Error], 0x30);
    EXPECT_TRUE(Video.BrightBackground);
}

TEST_F(ColourEditorTest, EscInThePickerRestoresTheColourFoundOnEntry) {
    const size_t Back = TableIndex("DESKTOP", "BACK");
    Config.Colors[Back] = 0x8E; // blinking yellow on black
    OpenItem(1, 1);
    Con.Keys(keys::Enter).Keys(keys::Right).Keys(keys::Right).Keys(keys::Down).Keys(keys::Left);
    Con.Then([&] {
           EXPECT_EQ(Con.Attr(41, 3), 0x70); // background 0 - 1 gives 7, bit 7 cleared
       })
        .Keys(keys::Esc);
    Con.Then([&] { EXPECT_EQ(Con.Attr(41, 3), 0x8E); });
    LeaveEditor(3);
    EXPECT_FALSE(RunColorEditor(Config, SETUP_TEXT_DIR));
    EXPECT_EQ(Config.Colors[Back], 0x8E);
}

TEST_F(ColourEditorTest, AForegroundChangeKeepsBitSevenUntilTheBackgroundChanges) {
    const size_t Back = TableIndex("DESKTOP", "BACK");
    Config.Colors[Back] = 0x8E;
    OpenItem(1, 1);
    Con.Keys(keys::Enter).Keys(keys::Left).Keys(keys::Enter);
    LeaveEditor(3);
    EXPECT_TRUE(RunColorEditor(Config, SETUP_TEXT_DIR));
    EXPECT_EQ(Config.Colors[Back], 0x8D);
}

TEST_F(ColourEditorTest, AGroupEntryShowsTheViewersColoursWithBlinking) {
    Con.Keys(keys::Enter).Keys(keys::Down);
    Con.Then([&] {
           EXPECT_FALSE(Video.BrightBackground);
           // The MAIN preview: its window frame in MAIN WINDOW.
           EXPECT_EQ(Con.Char(41, 2), 0xC9);
           EXPECT_EQ(Con.Attr(41, 2), Config.Colors[TableIndex("MAIN", "WINDOW")]);
       })
        .Keys(keys::Esc);
    Con.Then([&] { EXPECT_TRUE(Video.BrightBackground); });
    LeaveEditor(1);
    EXPECT_FALSE(RunColorEditor(Config, SETUP_TEXT_DIR));
    EXPECT_TRUE(Video.BrightBackground);
}

TEST_F(ColourEditorTest, ANewRuleJoinsItsListOnlyWhenItsTextIsWritten) {
    Config.HighlightLine.clear();
    Con.Keys(keys::Down).Keys(keys::Enter); // HIGHLIGHT_LINE
    Con.Keys("FAILED").Keys(keys::Tab);     // text, then the column
    Con.Keys("\x7f\x7f"
             "12")
        .Keys(keys::Tab); // column 12
    Con.Keys(keys::PgDn); // the colour field: PgDn goes on to a fresh entry
    Con.Keys(keys::PgDn); // its empty text: no further
    Con.Then([&] { EXPECT_EQ(Con.Text(4, 20, 9), "Rule    2"); }).Keys(keys::Enter);
    LeaveEditor(1);
    EXPECT_TRUE(RunColorEditor(Config, SETUP_TEXT_DIR));
    ASSERT_EQ(Config.HighlightLine.size(), 1u);
    EXPECT_EQ(Config.HighlightLine[0].Text, "FAILED");
    EXPECT_EQ(Config.HighlightLine[0].Pos, 12);
    EXPECT_EQ(Config.HighlightLine[0].Attr, 7);
}

TEST_F(ColourEditorTest, F8DeletesARuleAndTheOthersMoveUp) {
    Config.Highlight = {{"ONE", 1, 0x1E, 0}, {"TWO", 1, 0x2E, 1}, {"THREE", 1, 0x3E, 0}};
    Con.Keys(keys::Down).Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter);
    Con.Keys(keys::PgDn).Keys("\x1b[19~"); // F8 on TWO
    Con.Keys(keys::Esc);
    LeaveEditor(1);
    EXPECT_TRUE(RunColorEditor(Config, SETUP_TEXT_DIR));
    ASSERT_EQ(Config.Highlight.size(), 2u);
    EXPECT_EQ(Config.Highlight[0].Text, "ONE");
    EXPECT_EQ(Config.Highlight[1].Text, "THREE");
}

TEST_F(ColourEditorTest, AFullListCannotGrow) {
    Config.HighlightIf.assign(MAX_SETUP_RULES, HighlightEntry_T{"X", 1, 7, 0});
    Con.Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter);
    for (size_t I = 0; I < MAX_SETUP_RULES + 2; ++I)
        Con.Keys(keys::PgDn);
    Con.Then([&] { EXPECT_EQ(Con.Text(4, 20, 9), "Rule   50"); }).Keys(keys::Esc);
    LeaveEditor(1);
    EXPECT_FALSE(RunColorEditor(Config, SETUP_TEXT_DIR));
    EXPECT_EQ(Config.HighlightIf.size(), MAX_SETUP_RULES);
}

struct PreviewCase {
    int Group;
    int X, Y; // a cell the preview draws in its WINDOW colour
    const char* Window;
};

TEST_F(ColourEditorTest, EachGroupPreviewDrawsItsWindowInItsColours) {
    const std::string Areas[] = {"DESKTOP", "MAIN",   "INFO",  "STATE", "LOG",
                                 "INPUT",   "CHOOSE", "ERROR", "NOTES", "FIND"};
    const PreviewCase Cases[] = {
        {1, 41, 3, "BACK"},   {2, 41, 2, "WINDOW"},  {3, 71, 12, "WINDOW"}, {4, 71, 7, "WINDOW"},
        {5, 79, 8, "WINDOW"}, {6, 79, 4, "WINDOW"},  {7, 79, 7, "WINDOW"},  {8, 65, 4, "WINDOW"},
        {9, 64, 4, "WINDOW"}, {10, 41, 5, "WINDOW"},
    };
    for (size_t I = 0; I < COLOR_VALUES; ++I)
        Config.Colors[I] = static_cast<uint8_t>(I + 1);
    for (const PreviewCase& C : Cases) {
        DrawColourPreview(Config, C.Group, 0, 0);
        const std::string& Area = Areas[C.Group - 1];
        EXPECT_EQ(Con.Attr(C.X, C.Y), Config.Colors[TableIndex(Area, C.Window)]) << Area;
        // Cells beside the window show the desktop.
        if (C.Group >= 3) {
            EXPECT_EQ(Con.Char(79, 12), 0xB0) << Area;
        }
    }
    DrawColourPreview(Config, 11, 0, 0);
    for (int Y = PREVIEW_Y1; Y <= PREVIEW_Y2; ++Y)
        EXPECT_EQ(Con.Text(PREVIEW_X1, Y, 39), std::string(39, '\xB0'));
}

TEST_F(ColourEditorTest, TheDesktopPreviewShowsTheProgramsOwnTitle) {
    DrawColourPreview(Config, 1, 0, 0);
    const std::string Title = " " + std::string(DEFAULT_PROGRAM_TITLE);
    EXPECT_EQ(Con.Text(41, 11, static_cast<int>(Title.size())), Title);
}

TEST_F(ColourEditorTest, ThePreviewShowsTheLiveColourOnlyForTheItemBeingPicked) {
    const size_t Error = TableIndex("MAIN", "ERROR");
    Config.Colors[Error] = 0x4F;
    DrawColourPreview(Config, 2, 12, 0x1E);
    EXPECT_EQ(Con.Attr(42, 3), 0x9E);
    EXPECT_EQ(Con.Attr(42, 7), 0x10);
    EXPECT_EQ(Con.Attr(43, 3), Config.Colors[TableIndex("MAIN", "TIME")]);
}

using ColourEditorViewer = ViewerReadsBack<ColourEditorTest>;

TEST_F(ColourEditorViewer, EditedColoursAndRulesAreReadByTheViewerAsEdited) {
    const std::string Main = Temp.file("QUORV.CFG");
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::DefaultSet);
    RunViewerHere();
    Config.Highlight.clear();
    OpenItem(2, 1); // MAIN TIME
    Con.Keys(keys::Enter).Keys(keys::Down).Keys(keys::Right).Keys(keys::Enter);
    LeaveEditor(2);
    Con.Keys(keys::Down).Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter);
    Con.Keys("BUSY").Keys(keys::Tab).Keys(" ").Keys(keys::Right).Keys(keys::Esc).Keys(keys::Tab);
    Con.Keys(" ").Keys(keys::Enter);
    LeaveEditor(1);
    const uint8_t Before = Config.Colors[TableIndex("MAIN", "TIME")];
    ASSERT_TRUE(RunColorEditor(Config, SETUP_TEXT_DIR));
    const uint8_t After = Config.Colors[TableIndex("MAIN", "TIME")];
    EXPECT_EQ(After, static_cast<uint8_t>(Before + 16));
    ASSERT_EQ(Config.Highlight.size(), 1u);
    EXPECT_EQ(Config.Highlight[0].Plus, 1);
    ASSERT_TRUE(Save().Ok);
    ViewerReads(Main);
    EXPECT_EQ(qv::Colors.MainTime, After);
    ASSERT_FALSE(HighlightRules.empty());
    EXPECT_EQ(HighlightRules.back().Text, "BUSY");
}

// One element edited in the editor: its own line is rewritten where it
// stands, every other line stays byte for byte, and no line comes in for an
// element the file does not name.
TEST_F(ColourEditorViewer, AnEditedElementChangesItsOwnLineAndNoOther) {
    const std::string Colours = "; my colours\r\n"
                                "color main keys  yellow blue\r\n"
                                "COLOR MAIN TIME GREEN BLACK\r\n"
                                "COLOR  MAIN ERROR  LRED  BLACK\r\n"
                                "COLOR INFO WINDOW 15 1\r\n";
    const std::string Main = Temp.write("QUORV.CFG", "SYSOP Joe\r\nINCLUDE COLOR.CFG\r\n");
    Temp.write("COLOR.CFG", Colours);
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::Ok);
    RunViewerHere();
    ViewerReads(Main);
    const ColorTable_T Before = qv::Colors;
    OpenItem(2, 1); // MAIN TIME: background black -> blue
    Con.Keys(keys::Enter).Keys(keys::Down).Keys(keys::Right).Keys(keys::Enter);
    LeaveEditor(3);
    ASSERT_TRUE(RunColorEditor(Config, SETUP_TEXT_DIR));
    ASSERT_TRUE(Save().Ok);
    std::string Expected = Colours;
    Expected.replace(Expected.find("COLOR MAIN TIME GREEN BLACK"), 27,
                     "COLOR MAIN TIME   GREEN BLUE");
    EXPECT_EQ(ReadFileBytes(Temp.file("COLOR.CFG")), Expected);
    EXPECT_EQ(ReadFileBytes(Main), "SYSOP Joe\r\nINCLUDE COLOR.CFG\r\n");
    EXPECT_FALSE(std::filesystem::exists(Main + ".BAK"));
    ResetConfiguration();
    ViewerReads(Main);
    ColorTable_T Meant = Before;
    Meant.MainTime = 0x12;
    EXPECT_EQ(qv::Colors.MainTime, 0x12);
    EXPECT_TRUE(qv::Colors == Meant);
}

} // namespace
} // namespace qv::test
