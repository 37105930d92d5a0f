// The configuration browser: its file list and read-only viewer, driven by
// key scripts on a headless screen.
#include "setup/tools/config_browser.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "setup/menus/menu.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/video_screen.h"
#include "setup/tools/assistant_mode.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"

namespace qv::setup {
namespace {

namespace keys = test::keys;
constexpr const char* ShiftF10 = "\x1b[21;2~";
constexpr uint8_t TEXT = 0x1E, COMMENT = 0x1B;

class ConfigBrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideoUnit();
        InitScreenStack();
        InitMenuHooks();
        SetMenuColors(MenuColors_T{});
        // The window's title is a text of the language module.
        ASSERT_EQ(LoadTextModule("MAIN", std::string(QV_BINARY_DIR) + "/setup").Status,
                  TextModuleLoad::Loaded);
        SelectTextBlock(TextLanguage::English);
    }
    void TearDown() override { FreeTextModule(); }
    void AddFile(std::string_view Name, std::string_view Content) {
        ConfigFile_T F;
        F.Name = std::string(Name);
        F.Path = Temp.write(Name, Content);
        Set.Files.push_back(F);
    }
    // Lines "L1" .. "LN", CR LF ended.
    static std::string Numbered(int N) {
        std::string S;
        for (int I = 1; I <= N; ++I)
            S += "L" + std::to_string(I) + "\r\n";
        return S;
    }

    test::HeadlessConsole Con;
    test::TempDir Temp;
    ConfigSet_T Set;
};

TEST_F(ConfigBrowserTest, ListsTheFilesInReadingOrderAndPutsTheScreenBack) {
    AddFile("QUORV.CFG", "LOG x\r\n");
    AddFile("COLOR.CFG", "COLOR 1\r\n");
    VideoWriteStr(1, 1, 0x07, "before");
    const auto Before = console::Cells();
    Con.Then([&] {
           EXPECT_EQ(AssistantMode, 1);
           EXPECT_EQ(Con.Text(30, 4, 21), " Configuration file: ");
           EXPECT_EQ(Con.Text(27, 5, 9), "QUORV.CFG");
           EXPECT_EQ(Con.Attr(27, 5), MenuGlobals.Colors.BarHot);
           EXPECT_EQ(Con.Text(27, 6, 9), "COLOR.CFG");
           EXPECT_EQ(Con.Attr(27, 6), MenuGlobals.Colors.Item);
           EXPECT_EQ(Con.Char(55, 6), 0xFE); // mark on the first cell
       })
        .Keys(keys::Down)
        .Keys(keys::Down); // no third entry: the cursor stays
    Con.Then([&] {
           EXPECT_EQ(Con.Attr(27, 6), MenuGlobals.Colors.BarHot);
           EXPECT_EQ(Con.Char(55, 12), 0xFE); // 6 * 1 div 1: the last cell
       })
        .Keys(keys::Esc);
    BrowseConfigFiles(Set);
    EXPECT_EQ(AssistantMode, 0);
    for (int Y = 1; Y <= 25; ++Y)
        EXPECT_EQ(console::Cells().RowText(Y), Before.RowText(Y));
}

TEST_F(ConfigBrowserTest, OneFileKeepsItsMarkOnTheFirstCell) {
    AddFile("QUORV.CFG", "LOG x\r\n");
    Con.Then([&] { EXPECT_EQ(Con.Char(55, 6), 0xFE); }).Keys(keys::Down);
    Con.Then([&] { EXPECT_EQ(Con.Char(55, 6), 0xFE); }).Keys(keys::Esc);
    BrowseConfigFiles(Set);
}

TEST_F(ConfigBrowserTest, NineteenLinesShowAtOnceAndScrollByOne) {
    AddFile("QUORV.CFG", Numbered(19));
    Con.Keys(keys::Enter);
    Con.Then([&] {
           EXPECT_EQ(Con.Text(3, 3, 3), "L1 ");
           EXPECT_EQ(Con.Text(3, 21, 3), "L19");
           EXPECT_EQ(Con.Char(79, 4), '#');
           EXPECT_EQ(Con.Text(2 + (78 - 18) / 2, 2, 18), " Datei: QUORV.CFG ");
       })
        .Keys(keys::Down);
    Con.Then([&] {
           EXPECT_EQ(Con.Text(3, 3, 3), "L2 ");
           EXPECT_EQ(Con.Text(3, 20, 3), "L19"); // the last line on the 18th row
           EXPECT_EQ(Con.Char(79, 20), '#');
       })
        .Keys(keys::Down); // cannot go further
    Con.Then([&] { EXPECT_EQ(Con.Text(3, 3, 3), "L2 "); })
        .Keys(keys::PgUp)
        .Then([&] { EXPECT_EQ(Con.Text(3, 3, 3), "L1 "); })
        .Keys(keys::Esc)
        .Keys(keys::Esc);
    BrowseConfigFiles(Set);
}

TEST_F(ConfigBrowserTest, CommentsAreColouredFromTheSemicolonOrWhollyWhenScrolledPast) {
    AddFile("QUORV.CFG", "LOG x ; note\r\n");
    Con.Keys(keys::Enter);
    Con.Then([&] {
           EXPECT_EQ(Con.Attr(3, 3), TEXT);
           EXPECT_EQ(Con.Attr(8, 3), TEXT);
           EXPECT_EQ(Con.Attr(9, 3), COMMENT); // the ';' at character 7
           EXPECT_EQ(Con.Attr(3, 4), TEXT);    // an empty row
       })
        .Keys(std::string(keys::Right) + keys::Right + keys::Right + keys::Right + keys::Right +
              keys::Right + keys::Right); // first column 8: past the ';'
    Con.Then([&] {
           EXPECT_EQ(Con.Attr(3, 3), COMMENT);
           EXPECT_EQ(Con.Text(3, 3, 5), " note");
           EXPECT_EQ(Con.Char(19 + 60 * 7 / 45, 22), '#');
       })
        .Keys(keys::Home);
    Con.Then([&] { EXPECT_EQ(Con.Attr(3, 3), TEXT); }).Keys(keys::Esc).Keys(keys::Esc);
    BrowseConfigFiles(Set);
}

TEST_F(ConfigBrowserTest, LongLinesEndAfterCharacterHundred) {
    std::string Long;
    for (int I = 0; I < 130; ++I)
        Long += static_cast<char>('A' + I % 26);
    AddFile("QUORV.CFG", Long + "\n");
    std::string Right;
    for (int I = 0; I < 60; ++I)
        Right += keys::Right; // stops at column 45
    Con.Keys(keys::Enter).Keys(Right);
    Con.Then([&] {
           EXPECT_EQ(Con.Char(3, 3), static_cast<uint8_t>(Long[44]));
           EXPECT_EQ(Con.Char(3 + 55, 3), static_cast<uint8_t>(Long[99]));
           EXPECT_EQ(Con.Char(3 + 56, 3), ' ');
       })
        .Keys(keys::Esc)
        .Keys(keys::Esc);
    BrowseConfigFiles(Set);
}

TEST_F(ConfigBrowserTest, SecretValuesAreMaskedAndControlBytesShowAsGlyphs) {
    AddFile("QUORV.CFG", "PKT_PASSWORD secret\r\nSAVER_TEXT a\x01\tb\r\n\x1A");
    Con.Keys(keys::Enter);
    Con.Then([&] {
           EXPECT_EQ(Con.Text(3, 3, 19), "PKT_PASSWORD ******");
           EXPECT_EQ(Con.Char(15, 4), 0x01);
           EXPECT_EQ(Con.Char(16, 4), '\t');
           EXPECT_EQ(Con.Char(17, 4), 'b');
           EXPECT_EQ(Con.Text(3, 5, 3), "   "); // the ^Z is no line
       })
        .Keys(keys::Esc)
        .Keys(keys::Esc);
    BrowseConfigFiles(Set);
}

TEST_F(ConfigBrowserTest, AFileThatCannotBeOpenedIsSkippedAndShiftF10IsPassedOn) {
    ConfigFile_T Gone;
    Gone.Name = Gone.Path = Temp.dir() + "GONE.CFG";
    Set.Files.push_back(Gone);
    static int Calls = 0;
    Calls = 0;
    MenuGlobals.ShiftFKeyHooks[9] = [] { ++Calls; };
    Con.Keys(keys::Enter);
    Con.Then([&] { EXPECT_EQ(Con.Text(30, 4, 21), " Configuration file: "); }) // still the list
        .Keys(ShiftF10)
        .Keys(keys::Esc);
    BrowseConfigFiles(Set);
    EXPECT_EQ(Calls, 1);
}

TEST(ReadBrowsedFile, KeepsWhatItReadWhenReadingFails) {
    test::TempDir Temp;
    // A directory opens but cannot be read: the viewer gets one empty line.
    const BrowsedFile_T Dir = ReadBrowsedFile(Temp.dir());
    if (Dir.Opened) {
        EXPECT_TRUE(Dir.ReadError);
        ASSERT_EQ(Dir.Lines.size(), 1u);
    }
    const BrowsedFile_T Empty = ReadBrowsedFile(Temp.write("E.CFG", ""));
    EXPECT_TRUE(Empty.Opened);
    EXPECT_EQ(Empty.Lines, std::vector<std::string>{""});
    const BrowsedFile_T Mixed = ReadBrowsedFile(Temp.write("M.CFG", "a\rb\nc\r\nd"));
    EXPECT_EQ(Mixed.Lines, (std::vector<std::string>{"a", "b", "c", "d"}));
}

} // namespace
} // namespace qv::setup
