#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/colors.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "foundation/run_env.h"
#include "foundation/scratch_files.h"
#include "foundation/screen.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"
#include "viewer/log_viewer.h"
#include "viewer/log_viewer_state.h"
#include "viewer/session_list.h"

namespace qv {
namespace {

namespace keys = test::keys;

const std::string AltF = keys::Alt('f');
const std::string AltM = keys::Alt('m');
const std::string AltS = keys::Alt('s');
const std::string AltY = keys::Alt('y');
constexpr const char* F1 = keys::F1;
// Ctrl+PgDn (xterm), which the support keys do not name.
constexpr const char* CtrlPgDn = "\x1b[6;5~";

std::string Numbered(int Count, std::string_view Prefix = "line ") {
    std::string Log;
    for (int I = 1; I <= Count; ++I)
        Log += std::string(Prefix) + std::to_string(I) + "\r\n";
    return Log;
}

class LogViewerScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetConfiguration();
        RunEnv.ProgramDir = Dir.dir();
        ViewerSearch = ViewerSearch_T{};
    }
    void TearDown() override {
        ResetHighlightRules();
        ViewerSearch = ViewerSearch_T{};
    }
    std::string Write(std::string_view Bytes) { return Dir.write("VIEW.LOG", Bytes); }
    // Text row i of the window (screen row i + 3), trimmed.
    std::string TextRow(int I) const {
        std::string Row = Console.Text(4, I + 3, 74);
        Row.erase(Row.find_last_not_of(' ') + 1);
        return Row;
    }

    bool OnScreen(std::string_view Text) const {
        for (int Y = 1; Y <= 25; ++Y)
            if (Console.RowTrimmed(Y).find(Text) != std::string::npos) return true;
        return false;
    }

    test::TempDir Dir;
    test::HeadlessConsole Console;
};

TEST_F(LogViewerScreenTest, ShowsTheFileInAFramedWindowAndRestoresTheScreenOnEscape) {
    const std::string Path = Write(Numbered(40));
    bool Checked = false;
    Console.Then([&] {
        EXPECT_EQ(Console.Char(2, 3), 0xC9);
        EXPECT_EQ(Console.Attr(2, 3), Colors.LogWindow);
        EXPECT_EQ(Console.Text(5, 3, 9), "The title");
        EXPECT_EQ(Console.Attr(5, 3), Colors.LogHeader);
        EXPECT_EQ(Console.Text(5, 22, 9), "F1 - Help");
        EXPECT_EQ(TextRow(1), "line 1");
        EXPECT_EQ(TextRow(18), "line 18") << "rows 4 to N - 4";
        EXPECT_EQ(Console.Attr(4, 4), Colors.LogText);
        EXPECT_EQ(Console.Char(74, 22), 31) << "more below";
        EXPECT_EQ(Console.Char(75, 22), 0xCD) << "at the file start";
        EXPECT_EQ(Console.Char(72, 22), 0xCD);
        EXPECT_EQ(Console.Char(73, 22), 16);
    });
    Console.Keys(keys::PgDn).Then([&] {
        EXPECT_EQ(TextRow(1), "line 19");
        EXPECT_EQ(Console.Char(75, 22), 30);
    });
    Console.Keys(keys::End).Then([&] {
        EXPECT_EQ(TextRow(18), "line 40");
        EXPECT_EQ(Console.Char(74, 22), 0xCD);
        Checked = true;
    });
    Console.Keys(keys::Esc);
    RunLogViewer(Path, "The title", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_TRUE(Checked);
    EXPECT_EQ(Console.Char(2, 3), ' ') << "the screen under the window is back";
}

TEST_F(LogViewerScreenTest, StartsAtTheGivenOffsetAndCutsLongLinesWithHorizontalScrolling) {
    std::string Log = "first\r\n";
    std::string Long;
    for (int I = 0; I < 200; ++I)
        Long.push_back(static_cast<char>('A' + I % 26));
    Log += Long + "\r\nshort\x01\r\n";
    const std::string Path = Write(Log);
    bool Checked = false;
    Console.Then([&] {
        EXPECT_EQ(TextRow(1), Long.substr(0, 74));
        EXPECT_EQ(Console.Char(4, 5), 's') << "nothing wrapped into the next row";
        EXPECT_EQ(Console.Char(9, 5), 0x01) << "a control byte stays a cell glyph";
    });
    Console.Keys("\x1b[1;5C").Then([&] {
        EXPECT_EQ(TextRow(1), Long.substr(54, 74)) << "characters 55 to 128";
        EXPECT_EQ(Console.Char(72, 22), 17);
        EXPECT_EQ(Console.Char(73, 22), 0xCD);
        Checked = true;
    });
    Console.Keys(" ");
    RunLogViewer(Path, "t", 7, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_TRUE(Checked);
}

TEST_F(LogViewerScreenTest, HighlightRulesColourLinesAndWords) {
    ParseHighlightLineRule("ALARM,1,WHITE,RED");
    ParseHighlightRule("word,YELLOW,BLUE");
    const std::string Path = Write("ALARM here\r\nsome word\r\n");
    bool Checked = false;
    Console.Then([&] {
        EXPECT_EQ(Console.Attr(4, 4), 0x4F);
        EXPECT_EQ(Console.Attr(4, 5), Colors.LogText);
        EXPECT_EQ(Console.Attr(9, 5), 0x1E);
        Checked = true;
    });
    Console.Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_TRUE(Checked);
}

TEST_F(LogViewerScreenTest, SearchMarksTheFoundTextAndFindsTheNextOneBelow) {
    const std::string Path = Write(Numbered(60, "entry ") + "the Needle one\r\n" +
                                   Numbered(30, "more ") + "needle two\r\n");
    bool Checked = false;
    Console.Keys(AltF).Keys("NEEDLE").Keys(keys::Enter).Then([&] {
        EXPECT_EQ(TextRow(10), "the Needle one") << "near the middle row";
        EXPECT_EQ(Console.Attr(8, 13), Colors.LogMark);
        EXPECT_EQ(Console.Text(8, 13, 6), "Needle");
        EXPECT_EQ(Console.Attr(7, 13), Colors.LogText);
        EXPECT_EQ(ViewerSearch.Text, "NEEDLE");
    });
    Console.Keys(AltF).Keys(keys::Enter).Then([&] {
        EXPECT_EQ(TextRow(10), "needle two");
        EXPECT_EQ(Console.Attr(4, 13), Colors.LogMark);
    });
    Console.Keys(AltF).Keys("nowhere").Keys(keys::Enter).Then([&] {
        EXPECT_TRUE(OnScreen("\"NOWHERE\" was not found."))
            << "a search that finds nothing says so";
        EXPECT_TRUE(OnScreen("Any key - close")) << "and how its box is closed";
        EXPECT_FALSE(OnScreen("Alt+X")) << "no key there ends the program";
    });
    // Alt+X, which ends the program from an error box, closes this one only.
    Console.Keys(keys::AltX).Then([&] {
        EXPECT_FALSE(OnScreen("was not found"));
        EXPECT_EQ(TextRow(10), "needle two") << "no match leaves the page";
        Checked = true;
    });
    Console.Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_TRUE(Checked);
}

// A hit right of the shown columns: the page scrolls sideways just far
// enough to show it whole, and it is marked there; a hit within a line's
// first 74 columns is shown with the line's start.
TEST_F(LogViewerScreenTest, SearchScrollsSidewaysToAHitAndMarksIt) {
    const std::string Far = std::string(100, '.') + "FarNeedle" + std::string(10, '.');
    const std::string Near = std::string(39, '-') + "farneedle near"; // in view from column 36
    const std::string Path =
        Write(Numbered(30, "entry ") + Far + "\r\n" + Numbered(5, "more ") + Near + "\r\n");
    bool Checked = false;
    Console.Keys(AltF).Keys("farneedle").Keys(keys::Enter).Then([&] {
        // Columns 101..109 of the line; the shown 74 columns end with it.
        EXPECT_EQ(Console.Char(72, 22), 17) << "scrolled to the right";
        EXPECT_EQ(Console.Text(69, 13, 9), "FarNeedle");
        EXPECT_EQ(Console.Attr(69, 13), Colors.LogMark);
        EXPECT_EQ(Console.Attr(77, 13), Colors.LogMark);
        EXPECT_EQ(Console.Attr(68, 13), Colors.LogText);
    });
    Console.Keys(AltF).Keys(keys::Enter).Then([&] {
        EXPECT_EQ(TextRow(10), Near) << "scrolled back to the line start";
        EXPECT_EQ(Console.Attr(43, 13), Colors.LogMark);
        EXPECT_EQ(Console.Attr(4, 13), Colors.LogText);
        EXPECT_EQ(Console.Char(72, 22), 0xCD);
        Checked = true;
    });
    Console.Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_TRUE(Checked);
}

// After the last hit below, the next search goes on from the top and finds
// the hit above, saying so on the border until the next key; backwards it
// goes on from the end. A hit behind the 128 characters a row holds is
// named by its column.
TEST_F(LogViewerScreenTest, SearchWrapsAroundAndSaysSo) {
    const std::string Path =
        Write(Numbered(5, "entry ") + "needle above\r\n" + Numbered(40, "middle ") +
              "needle below\r\n" + Numbered(40, "late ") + std::string(200, '-') + "Needle\r\n");
    bool Checked = false;
    Console.Keys(AltF).Keys("needle").Keys(keys::Enter).Then([&] {
        EXPECT_EQ(TextRow(6), "needle above");
    });
    Console.Keys(AltF).Keys(keys::Enter).Then([&] {
        EXPECT_EQ(TextRow(10), "needle below");
        EXPECT_FALSE(OnScreen("wrapped"));
    });
    Console.Keys(AltF).Keys(keys::Enter).Then([&] {
        EXPECT_EQ(Console.Char(72, 22), 17) << "as far right as a row goes";
        EXPECT_EQ(Console.Text(18, 22, 35), "Hit at column 201, past column 128\xCD");
        EXPECT_EQ(Console.Attr(18, 22), Colors.LogHeader);
    });
    Console.Keys(AltF).Keys(keys::Enter).Then([&] {
        EXPECT_EQ(TextRow(6), "needle above") << "on from the top";
        EXPECT_EQ(Console.Attr(4, 9), Colors.LogMark);
        EXPECT_EQ(Console.Char(72, 22), 0xCD);
        EXPECT_EQ(Console.Text(18, 22, 25), "Search wrapped to the top");
    });
    Console.Keys(keys::Down).Then([&] {
        EXPECT_EQ(Console.Text(18, 22, 3), "\xCD\xCD\xCD") << "the note goes with the next key";
        ViewerSearch.Backward = 1;
    });
    // Backwards from the last line shown: the hit on the first page first.
    Console.Keys(keys::Home).Keys(AltF).Keys(keys::Enter).Then([&] {
        EXPECT_EQ(TextRow(6), "needle above");
        EXPECT_EQ(Console.Attr(4, 9), Colors.LogMark);
        EXPECT_FALSE(OnScreen("wrapped"));
    });
    Console.Keys(AltF).Keys(keys::Enter).Then([&] {
        EXPECT_EQ(Console.Text(18, 22, 41), "Search wrapped to the end, hit at column ");
        Checked = true;
    });
    Console.Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_TRUE(Checked);
}

TEST_F(LogViewerScreenTest, TheNotFoundBoxSaysInGermanHowItIsClosed) {
    const std::string Path = Write(Numbered(5));
    RunEnv.German = 1;
    bool Said = false;
    Console.Keys(AltF).Keys("nowhere").Keys(keys::Enter).Then([&] {
        Said = OnScreen("\"NOWHERE\" wurde nicht gefunden.") && OnScreen("Taste - schlie\xE1"
                                                                         "en");
    });
    Console.Keys(keys::Enter).Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    RunEnv.German = 0;
    EXPECT_TRUE(Said);
}

// The search field opens with the last term selected: typing replaces it,
// also after keys that leave the field as it is (Down, as the dialog's
// "Navigation: ... Cursor" invites); moving into the term edits it.
TEST_F(LogViewerScreenTest, ANewTermTypedOverTheOldOneReplacesIt) {
    const std::string Path =
        Write(Numbered(30, "entry ") + "4711 bytes\r\n" + Numbered(30, "more ") + "a zebra\r\n" +
              Numbered(5, "late ") + "two zebras\r\n");
    bool Checked = false;
    Console.Keys(AltF).Keys("bytes").Keys(keys::Enter).Then([&] {
        EXPECT_EQ(TextRow(10), "4711 bytes");
    });
    Console.Keys(AltF).Then([&] {
        int X = 0, Y = 0;
        for (int Row = 1; Row <= 25 && Y == 0; ++Row)
            if (const size_t At = Console.Row(Row).find("BYTES"); At != std::string::npos) {
                X = static_cast<int>(At) + 1;
                Y = Row;
            }
        ASSERT_GT(Y, 0) << "the old term stands in the field";
        EXPECT_EQ(Console.Attr(X, Y), Colors.FindHighlight) << "selected";
        EXPECT_EQ(Console.Attr(X + 4, Y), Colors.FindHighlight);
    });
    Console.Keys(keys::Down).Keys(keys::Up).Keys("zebra").Keys(keys::Enter).Then([&] {
        EXPECT_EQ(ViewerSearch.Text, "ZEBRA");
        EXPECT_EQ(TextRow(10), "a zebra");
    });
    Console.Keys(AltF).Keys(keys::End).Keys("s").Keys(keys::Enter).Then([&] {
        EXPECT_EQ(ViewerSearch.Text, "ZEBRAS") << "End moved into the term: typing adds to it";
        EXPECT_EQ(TextRow(ViewerSearch.FoundRow), "two zebras");
        Checked = true;
    });
    Console.Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_TRUE(Checked);
}

// A backward search begins with the last line shown: after End the file's
// last lines are searched first, and in a file of one page the lowest hit is
// found first, then the one above it, then (wrapped) the lowest again.
TEST_F(LogViewerScreenTest, ABackwardSearchStartsFromTheLastLineShown) {
    const std::string Path =
        Write(Numbered(19, "entry ") + "needle early\r\n" + Numbered(37, "middle ") +
              "needle late\r\n" + Numbered(3, "tail "));
    ViewerSearch.Backward = 1;
    bool Checked = false;
    Console.Keys(keys::End).Keys(AltF).Keys("needle").Keys(keys::Enter).Then([&] {
        ASSERT_GT(ViewerSearch.FoundRow, 0);
        EXPECT_EQ(TextRow(ViewerSearch.FoundRow), "needle late") << "on the last page";
        EXPECT_FALSE(OnScreen("wrapped"));
    });
    Console.Keys(AltF).Keys(keys::Enter).Then([&] {
        ASSERT_GT(ViewerSearch.FoundRow, 0);
        EXPECT_EQ(TextRow(ViewerSearch.FoundRow), "needle early");
        Checked = true;
    });
    Console.Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_TRUE(Checked);

    const std::string Short = Write("needle one\r\nfiller\r\nfiller\r\nneedle four\r\nend\r\n");
    std::vector<int> Rows;
    std::vector<bool> Wrapped;
    auto Look = [&] {
        Rows.push_back(ViewerSearch.FoundRow);
        Wrapped.push_back(OnScreen("Search wrapped to the end"));
    };
    Console.Keys(AltF).Keys(keys::Enter).Then(Look);
    Console.Keys(AltF).Keys(keys::Enter).Then(Look);
    Console.Keys(AltF).Keys(keys::Enter).Then(Look);
    Console.Keys(keys::Esc);
    RunLogViewer(Short, "t", 0, VIEW_MAILER_EXTRACT, LOG_TYPE_DETECT);
    EXPECT_EQ(Rows, (std::vector<int>{4, 1, 4}));
    EXPECT_EQ(Wrapped, (std::vector<bool>{false, false, true}));
}

TEST_F(LogViewerScreenTest, MarkingWritesTheLinesBetweenBarAndStart) {
    ParseHideLineRule("HIDE");
    const std::string Path = Write("a\r\nb\r\nHIDE 1\r\nHIDE 2\r\nc\r\nd\r\n");
    const std::string Out = Dir.file("OUT.TXT");
    CfgStrings.SaveFile = Out;
    bool Checked = false;
    Console.Keys(AltM).Keys(keys::Down).Keys(keys::Down).Then([&] {
        // The prompt names the key that takes the start and the one that gives up.
        EXPECT_EQ(Console.Text(18, 22, 48), "Choose start of marking area: Enter, Esc cancels");
        EXPECT_EQ(Console.Attr(4, 6), Colors.LogBar);
    });
    // The bar moves above the start: the area runs from bar to start.
    Console.Keys(keys::Enter).Keys(keys::Up).Keys(keys::Up).Then([&] {
        EXPECT_EQ(Console.Text(18, 22, 50),
                  "Move bar to end of marking area, Alt+S writes it\xCD\xCD")
            << "the longer first prompt is gone";
        EXPECT_EQ(Console.Attr(4, 5), Colors.LogMark);
        EXPECT_EQ(Console.Attr(4, 4), Colors.LogBar);
    });
    Console.Keys(AltS).Keys(keys::Enter).Then([&] {
        EXPECT_EQ(Console.Char(18, 22), 0xCD) << "marking ended";
        Checked = true;
    });
    Console.Keys(keys::Esc);
    // The start on "c", the bar moved above it to "a": a to c are written.
    RunLogViewer(Path, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_TRUE(Checked);
    EXPECT_EQ(test::ReadFileBytes(Out), "a\r\nb\r\nc\r\n");
}

TEST_F(LogViewerScreenTest, AMarkedLineBehindHiddenLinesIsWritten) {
    ParseHideLineRule("HIDE");
    const std::string Path = Write("a\r\nb\r\nHIDE 1\r\nHIDE 2\r\nc\r\nd\r\n");
    const std::string Out = Dir.file("OUT.TXT");
    CfgStrings.SaveFile = Out;
    Console.Keys(AltM).Keys(keys::Down).Keys(keys::Enter).Keys(keys::Down);
    Console.Keys(AltS).Keys(keys::Enter).Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_EQ(test::ReadFileBytes(Out), "b\r\nc\r\n");
}

TEST_F(LogViewerScreenTest, WritingAnExtractAppendsOverwritesOrGoesToADevice) {
    ParseHideLineRule("HIDE");
    const std::string Path = Write("x\r\nHIDE\r\ny\r\n");
    const std::string Out = Dir.write("OUT.TXT", "old\r\n");
    CfgStrings.SaveFile = Out;
    // A scratch file left by an earlier view is never what is written.
    Dir.write(OwnScratchName("", "QUORV2"), "stale\r\n");
    Options.OverwriteOutput = 0; // APPEND on: the question starts on "Append"
    Console.Keys(AltS).Keys(keys::Enter).Keys(keys::Enter).Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_MAILER_EXTRACT, LOG_TYPE_DETECT);
    EXPECT_EQ(test::ReadFileBytes(Out), "old\r\nx\r\ny\r\n");
    Options.OverwriteOutput = 1;
    Console.Keys(AltS).Keys(keys::Enter).Keys(keys::Enter).Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_MAILER_EXTRACT, LOG_TYPE_DETECT);
    EXPECT_EQ(test::ReadFileBytes(Out), "x\r\ny\r\n");
    CfgStrings.SaveFile = "/dev/null";
    Console.Keys(AltS).Keys(keys::Enter).Keys(keys::Enter).Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_MAILER_EXTRACT, LOG_TYPE_DETECT);
    EXPECT_EQ(test::ReadFileBytes(Out), "x\r\ny\r\n");
}

TEST_F(LogViewerScreenTest, EscapeWhileMarkingOnlyEndsTheMarking) {
    const std::string Path = Write(Numbered(3));
    bool Checked = false;
    Console.Keys(AltM).Keys(keys::Esc).Then([&] {
        EXPECT_EQ(Console.Char(2, 3), 0xC9) << "still open";
        EXPECT_EQ(Console.Attr(4, 4), Colors.LogText);
        Checked = true;
    });
    Console.Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_TRUE(Checked);
}

TEST_F(LogViewerScreenTest, AltYClosesOnlyTheFileList) {
    const std::string Path = Write(Numbered(3));
    bool StillOpen = false;
    Console.Keys(AltY).Then([&] { StillOpen = Console.Char(2, 3) == 0xC9; });
    Console.Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_MAILER_EXTRACT, LOG_TYPE_DETECT);
    EXPECT_TRUE(StillOpen);
    Console.Keys(AltY);
    RunLogViewer(Path, "t", 0, VIEW_FILE_LIST, LOG_TYPE_DETECT);
    EXPECT_EQ(Console.Char(2, 3), ' ');
}

TEST_F(LogViewerScreenTest, CtrlPageDownJumpsToTheNextDay) {
    std::string Log;
    for (int D = 14; D <= 15; ++D) {
        Log += "----------  " + std::string(D == 14 ? "Mon " : "Tue ") + std::to_string(D) +
               " Dec 26, FrontDoor 2.12.SW\r\n";
        Log += Numbered(30, "  08:00:00  event ");
    }
    const std::string Path = Write(Log);
    std::string Middle;
    Console.Keys(CtrlPgDn).Then([&] { Middle = TextRow(10).substr(0, 19); });
    Console.Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_REPORT, LOG_TYPE_DETECT);
    EXPECT_EQ(Middle, "  08:00:00  event 9") << "a report has no day keys";
    Console.Keys(CtrlPgDn).Then([&] { Middle = TextRow(10).substr(0, 19); });
    Console.Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_EQ(Middle, "----------  Tue 15 ") << "the kind of a LOG-list file is detected";
}

TEST_F(LogViewerScreenTest, AMissingOrEmptyFileIsReported) {
    bool Said = false;
    Console.Then([&] {
        for (int Y = 1; Y <= 25; ++Y)
            Said = Said ||
                   Console.RowTrimmed(Y).find("Could not find the logfile") != std::string::npos;
    });
    Console.Keys(keys::Enter);
    RunLogViewer(Dir.file("NONE.LOG"), "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_TRUE(Said);
    const std::string Empty = Write("");
    Said = false;
    Console.Then([&] {
        for (int Y = 1; Y <= 25; ++Y)
            Said = Said || Console.RowTrimmed(Y).find("is empty.") != std::string::npos;
    });
    Console.Keys(keys::Enter);
    RunLogViewer(Empty, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_TRUE(Said);
}

TEST_F(LogViewerScreenTest, HelpNamesTheKeysOfTheView) {
    const std::string Path = Write(Numbered(3));
    bool Checked = false;
    Console.Keys(F1).Then([&] {
        std::string All;
        for (int Y = 1; Y <= 25; ++Y)
            All += Console.Row(Y);
        EXPECT_NE(All.find("Alt+E                   - start external editor"), std::string::npos);
        EXPECT_EQ(All.find("Alt+N"), std::string::npos);
        EXPECT_EQ(All.find("previous/next day"), std::string::npos);
        // The key's name on English keyboards; "Pos1" is the German one.
        EXPECT_NE(All.find("Home/End                - begin/end of file"), std::string::npos);
        EXPECT_EQ(All.find("Pos1"), std::string::npos);
        Checked = true;
    });
    Console.Keys(keys::Esc).Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    EXPECT_TRUE(Checked);
}

TEST_F(LogViewerScreenTest, GermanHelpAndMarkingPromptsNameTheGermanKeys) {
    const std::string Path = Write(Numbered(3));
    RunEnv.German = 1;
    std::string Help, Prompt;
    Console.Keys(F1).Then([&] {
        for (int Y = 1; Y <= 25; ++Y)
            Help += Console.Row(Y);
    });
    Console.Keys(keys::Esc).Keys(AltM).Then([&] { Prompt = Console.Text(18, 22, 50); });
    Console.Keys(keys::Esc).Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    RunEnv.German = 0;
    EXPECT_NE(Help.find("Pos1/Ende                - Anfang/Ende der Datei"), std::string::npos);
    EXPECT_EQ(Prompt, "Beginn der Markierung w\x84hlen: Enter, Esc bricht ab");
}

TEST_F(LogViewerScreenTest, AReportOnScreenWritesItselfNotAnEarlierExtract) {
    Dir.write(OwnScratchName("", "QUORV"), "an earlier session's extract\r\n");
    const std::string Report = Dir.write("QUORV01.TMP", "Report line\r\n");
    const std::string Out = Dir.file("REPORT.OUT");
    CfgStrings.SaveFile = Out;
    Console.Keys(AltS).Keys(keys::Enter).Keys(keys::Esc);
    ShowTextFile(Report, "Report");
    EXPECT_EQ(test::ReadFileBytes(Out), "Report line\r\n");
}

TEST_F(LogViewerScreenTest, AnUnwritableDestinationIsReported) {
    const std::string Path = Write("x\r\n");
    CfgStrings.SaveFile = "/proc/qv-no-such-dir/OUT.TXT";
    bool Said = false;
    Console.Keys(AltS).Keys(keys::Enter).Then([&] {
        for (int Y = 1; Y <= 25; ++Y)
            Said = Said || Console.RowTrimmed(Y).find("Unable to") != std::string::npos;
    });
    Console.Keys(keys::Enter).Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_MAILER_EXTRACT, LOG_TYPE_DETECT);
    EXPECT_TRUE(Said);
}

// Resized from 80 x 25 to 120 x 40 while the viewer waits: without a key,
// the whole screen is drawn at the new size (the main window beneath, the
// viewer's window of the new rows over it), and leaving the viewer puts the
// new main window back.
TEST_F(LogViewerScreenTest, AResizedTerminalIsRedrawnWholeAtOnce) {
    const std::string Path = Write(Numbered(100));
    Screen.SetResizeHandler(NoteScreenResized);
    bool Checked = false;
    Console.Keys(keys::PgDn).Then([&] { Console.Term().SetSize(40, 120); });
    Console.Pause(2).Then([&] {
        EXPECT_EQ(TextRow(1), "line 19") << "the page keeps its first line";
        EXPECT_EQ(TextRow(33), "line 51") << "rows 4 to 36";
        EXPECT_EQ(Console.Char(2, 37), 0xC8);
        EXPECT_EQ(Console.Text(5, 37, 9), "F1 - Help");
        EXPECT_EQ(Console.Char(1, 30), 177) << "the desktop beside the window";
        EXPECT_EQ(Console.Char(1, 39), 196) << "the main window's bottom rows";
        EXPECT_EQ(Console.Text(3, 40, 4), "F1 -");
        Checked = true;
    });
    Console.Keys(keys::Esc);
    RunLogViewer(Path, "t", 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
    Screen.SetResizeHandler(nullptr);
    EXPECT_TRUE(Checked);
    EXPECT_EQ(Console.Char(5, 35), 0xC8) << "the list window of 40 rows under the viewer";
    EXPECT_EQ(Console.Char(2, 37), 177);
}

// Every key a help line names is one the viewer acts on, in every view.
TEST(LogViewerKeys, EveryActionTheHelpNamesHasAKey) {
    for (uint8_t Kind = VIEW_MAILER_EXTRACT; Kind <= VIEW_FAX_EXTRACT; ++Kind)
        for (int Marking = 0; Marking < 3; ++Marking) {
            LogViewer_T V;
            V.Kind = Kind;
            V.Page.LogType = 2;
            V.Marking = Marking > 0;
            V.StartChosen = Marking > 1;
            for (const ViewerHelpLine_T& Line : ViewerHelpLines(V))
                for (ViewerAction_T Action : Line.Actions) {
                    bool HasKey = false;
                    for (int K = 0; K < 256; ++K) {
                        ViewerAction_T Found;
                        if (ViewerActionOf(static_cast<KeyCode_T>(K), Found) && Found == Action)
                            HasKey = true;
                    }
                    EXPECT_TRUE(HasKey) << Line.Text;
                }
        }
}

} // namespace
} // namespace qv
