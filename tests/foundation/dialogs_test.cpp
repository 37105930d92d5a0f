/*
 * Runs the text-mode boxes against a scripted headless console and compares characters, attributes
 * and cursor with positions worked out for an 80 by 25 screen. A test queues its input first: Keys
 * adds keystrokes, Then adds a check, and both are used up in order while the dialog waits for a
 * key, so a check sees the box as it stands then. The fixture fills the screen with a pattern and
 * sets the colours, which makes leftovers of a closed box visible. Tests without the fixture cover
 * messages issued before a console is open, which are printed or kept back.
 */
#include "foundation/dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/message_box.h"
#include "foundation/screen.h"
#include "platform/console.h"
#include "platform/end_request.h"
#include "tests/support/headless_console.h"

namespace qv {
namespace {

using test::HeadlessConsole;
namespace keys = test::keys;

// An attribute byte holds the background colour in its high half and the foreground in its low
// half. Inside one dialog the values differ from each other and from the 0x07 of the background,
// so an attribute check tells which part of the box drew a cell.
constexpr uint8_t kInputHeader = 0x7F, kInputWindow = 0x71, kInputField = 0x1E;
constexpr uint8_t kSelectHeader = 0x7E, kSelectWindow = 0x71, kSelectItem = 0x70, kSelectBar = 0x1E;
constexpr uint8_t kNotes = 0x1B, kError = 0x4F;

struct Dialogs : ::testing::Test {
    HeadlessConsole con;
    std::vector<std::string> background;

    void SetUp() override {
        SetInputColors(kInputHeader, kInputWindow, kInputField);
        SetSelectColors(kSelectHeader, kSelectWindow, kSelectItem, kSelectBar);
        SetNotesColor(kNotes);
        SetErrorColor(kError);
        SetErrorMode(ERROR_MODE_DLG);
        // A recognisable background, to see what a box leaves behind.
        for (int y = 1; y <= 25; ++y) {
            std::string row;
            // One step right adds 7 and one step down adds 1, modulo 26, so direct neighbours
            // differ and text shifted by a column or a row is noticed. Column 1 of row 1 gives (7
            // + 1) % 26 = 8, the letter i.
            for (int x = 1; x <= 80; ++x)
                row += static_cast<char>('a' + (x * 7 + y) % 26);
            console::WriteAt(1, y, row, 0x07);
            background.push_back(row);
        }
    }
    void TearDown() override {
        SetInputColors(0, 0, 0);
        SetSelectColors(0, 0, 0, 0);
        SetNotesColor(0);
        SetErrorColor(0);
    }
    // Checks that a closed box left neither text nor colour behind. Asking for a new saved
    // rectangle has to yield number 1, which needs that slot to be free again. The check itself
    // asks for a slot and does not give it back, so it belongs at the end of a test.
    void expectBackgroundBack() {
        for (int y = 1; y <= 25; ++y) {
            EXPECT_EQ(con.Row(y), background[y - 1]) << "row " << y;
            for (int x = 1; x <= 80; ++x)
                ASSERT_EQ(con.Attr(x, y), 0x07) << x << "," << y;
        }
        EXPECT_EQ(Screen.SaveRect(1, 1, 1, 1), 1); // every slot was given back
    }
};

// ---- frames ----

TEST_F(Dialogs, DoubleFrameInCurrentAttributeWithBlankInside) {
    console::TextAttr = 0x31;
    DrawDoubleFrame(5, 3, 10, 6);
    EXPECT_EQ(con.Text(5, 3, 6), "\xC9\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(con.Text(5, 4, 6), "\xBA    \xBA");
    EXPECT_EQ(con.Text(5, 5, 6), "\xBA    \xBA");
    EXPECT_EQ(con.Text(5, 6, 6), "\xC8\xCD\xCD\xCD\xCD\xBC");
    EXPECT_EQ(con.Attr(7, 5), 0x31);
    EXPECT_EQ(con.Row(7), background[6]); // nothing below
    DrawSeparator(5, 10, 5);
    EXPECT_EQ(con.Text(5, 5, 6), "\xCC\xCD\xCD\xCD\xCD\xB9");
}

TEST_F(Dialogs, FrameBeyondTheScreenIsClipped) {
    console::TextAttr = 0x31;
    // Columns -3 and 90 lie outside 1 to 80, so no corner is visible and row 24 is horizontal edge
    // from end to end. Row 25 is inside the frame and must be blank, since the bottom edge would
    // be on row 27.
    DrawDoubleFrame(-3, 24, 90, 27);
    EXPECT_EQ(con.Text(1, 24, 80), std::string(80, '\xCD'));
    EXPECT_EQ(con.Text(1, 25, 80), std::string(80, ' '));
}

// ---- line editor ----

struct EditCase {
    const char* name;
    std::string text;
    // True makes the first typed character replace the whole text, and Backspace or Del clear it,
    // as in a field just entered; a cursor key such as Home ends that state and keeps the text.
    bool fresh;
    charset_t charset;
    int width;
    std::vector<std::string> keys;
    KeyCode_T result;
    std::string after;
};

class EditLineKeys : public Dialogs, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditLineKeys, EditsAndReturnsTheKeyItDoesNotUse) {
    const EditCase& c = GetParam();
    for (const auto& k : c.keys)
        con.Keys(k);
    std::string text = c.text;
    bool fresh = c.fresh;
    const KeyCode_T got = EditLine(10, 5, c.width, text, c.charset, fresh);
    EXPECT_EQ(got, c.result) << c.name;
    EXPECT_EQ(text, c.after) << c.name;
    // Each case must leave fresh false, even when the first key ends the edit at once, as in the
    // Tab case.
    EXPECT_FALSE(fresh) << c.name;
}

// A key is either used up by the editor or ends it. Left inside the text moves the cursor, but at
// the first character it is returned, and Right and Del behave the same way at the end; Backspace
// at the start is used up without effect. A character outside the charset ends the edit with the
// text unchanged, while one that is allowed but finds the field full is dropped and editing goes
// on. The two UTF-8 bytes C3 A4 arrive as the single byte 84, the same letter in code page 437.
const EditCase editCases[] = {
    {"fresh: typing replaces", "hello", true, CHARSET_ALL, 20, {"x", "\r"}, KEY_RETURN, "x"},
    {"fresh: home keeps the text",
     "hello",
     true,
     CHARSET_ALL,
     20,
     {keys::Home, "x", "\r"},
     KEY_RETURN,
     "xhello"},
    {"fresh: backspace clears",
     "hello",
     true,
     CHARSET_ALL,
     20,
     {keys::Backspace, "\r"},
     KEY_RETURN,
     ""},
    {"fresh: del clears", "hello", true, CHARSET_ALL, 20, {keys::Del, "\r"}, KEY_RETURN, ""},
    {"append at the end", "ab", false, CHARSET_ALL, 20, {"c", "\r"}, KEY_RETURN, "abc"},
    {"insert in the middle",
     "ac",
     false,
     CHARSET_ALL,
     20,
     {keys::Left, "b", "\r"},
     KEY_RETURN,
     "abc"},
    {"backspace in the middle",
     "abc",
     false,
     CHARSET_ALL,
     20,
     {keys::Left, keys::Backspace, "\r"},
     KEY_RETURN,
     "ac"},
    {"backspace at the start does nothing",
     "abc",
     false,
     CHARSET_ALL,
     20,
     {keys::Home, keys::Backspace, keys::Esc},
     KEY_ESC,
     "abc"},
    {"del under the cursor",
     "abc",
     false,
     CHARSET_ALL,
     20,
     {keys::Home, keys::Del, "\r"},
     KEY_RETURN,
     "bc"},
    {"ctrl+y clears", "abc", false, CHARSET_ALL, 20, {keys::CtrlY, "z", "\r"}, KEY_RETURN, "z"},
    {"end after home",
     "abc",
     false,
     CHARSET_ALL,
     20,
     {keys::Home, keys::End, "d", "\r"},
     KEY_RETURN,
     "abcd"},
    {"left at the start returns",
     "ab",
     false,
     CHARSET_ALL,
     20,
     {keys::Home, keys::Left},
     KEY_LEFT,
     "ab"},
    {"right at the end returns", "ab", false, CHARSET_ALL, 20, {keys::Right}, KEY_RIGHT, "ab"},
    {"del at the end returns", "ab", false, CHARSET_ALL, 20, {keys::Del}, KEY_DEL, "ab"},
    {"right inside moves",
     "ab",
     false,
     CHARSET_ALL,
     20,
     {keys::Home, keys::Right, "x", "\r"},
     KEY_RETURN,
     "axb"},
    {"full field drops a character", "abc", false, CHARSET_ALL, 3, {"d", "\r"}, KEY_RETURN, "abc"},
    {"digits only: a letter ends with NO_VC", "12", false, CHARSET_INT, 20, {"a"}, NO_VC, "12"},
    {"digits only: digits go in", "12", false, CHARSET_INT, 20, {"3", "\r"}, KEY_RETURN, "123"},
    {"file names: a blank ends with NO_VC", "a", false, CHARSET_FILE, 20, {" "}, NO_VC, "a"},
    {"file names: a path goes in",
     "",
     false,
     CHARSET_FILE,
     20,
     {"/tmp/x.log", "\r"},
     KEY_RETURN,
     "/tmp/x.log"},
    {"umlaut from the terminal",
     "",
     false,
     CHARSET_ALL,
     20,
     {"\xc3\xa4", "\r"},
     KEY_RETURN,
     "\x84"},
    {"tab ends", "a", true, CHARSET_ALL, 20, {keys::Tab}, KEY_TAB, "a"},
    {"up ends", "a", false, CHARSET_ALL, 20, {keys::Up}, KEY_UP, "a"},
    {"function key ends", "a", false, CHARSET_ALL, 20, {keys::F1}, KEY_F1, "a"},
    {"alt key ends", "a", false, CHARSET_ALL, 20, {keys::AltX}, KEY_ALTX, "a"},
};

INSTANTIATE_TEST_SUITE_P(Cases, EditLineKeys, ::testing::ValuesIn(editCases));

TEST_F(Dialogs, EditLineDrawsTheFieldAndShowsTheCursorWhileEditing) {
    bool fresh = false;
    std::string text = "ab";
    // Runs when EditLine first waits, thus after drawing. The field covers columns 10 to 15, the
    // two letters are padded with blanks, and the cursor stands behind them at 10 + 2 = 12.
    con.Then([&] {
        EXPECT_EQ(con.Text(10, 5, 6), "ab    ");
        EXPECT_EQ(con.Attr(10, 5), kInputField);
        EXPECT_EQ(con.Attr(15, 5), kInputField);
        EXPECT_EQ(con.Text(16, 5, 1), background[4].substr(15, 1)); // field ends at its width
        EXPECT_EQ(con.Term().Cursor().X, 12);
        EXPECT_EQ(con.Term().Cursor().Y, 5);
        EXPECT_EQ(con.Term().Cursor().Shape, platform::CursorShape::Normal);
    });
    con.Keys("\r");
    EditLine(10, 5, 6, text, CHARSET_ALL, fresh);
    console::Refresh();
    EXPECT_EQ(con.Term().Cursor().Shape, platform::CursorShape::Hidden);
}

TEST_F(Dialogs, EditLineCutsALongTextToItsField) {
    bool fresh = false;
    std::string text = "0123456789";
    // Only the first four of ten characters fit, and the cursor waits at 10 + 4 = 14, one column
    // behind the field. Drawing less must not shorten the text itself, as checked after the call.
    con.Then([&] {
        EXPECT_EQ(con.Text(10, 5, 4), "0123");
        EXPECT_EQ(con.Text(14, 5, 3), background[4].substr(13, 3));
        EXPECT_EQ(con.Term().Cursor().X, 14);
    });
    con.Keys("\r");
    EXPECT_EQ(EditLine(10, 5, 4, text, CHARSET_ALL, fresh), KEY_RETURN);
    EXPECT_EQ(text, "0123456789");
}

TEST_F(Dialogs, EditLineKeepsCapacity) {
    bool fresh = false;
    std::string text = "ab";
    con.Keys("cde").Keys("\r");
    // The last argument limits the text to three characters although the field has room for 20: c
    // still fits behind ab, d and e are dropped.
    EditLine(10, 5, 20, text, CHARSET_ALL, fresh, 3);
    EXPECT_EQ(text, "abc");
}

// ---- input dialog ----

TEST_F(Dialogs, InputDialogLayoutAndEnterTakesTheEdit) {
    std::string text = "abc";
    con.Then([&] {
        // W = 20, left = 28, middle row 12.
        EXPECT_EQ(con.Text(28, 11, 3), "\xC9\xCD\xCD");
        EXPECT_EQ(con.Char(51, 11), 0xBB);
        EXPECT_EQ(con.Char(51, 13), 0xBC);
        EXPECT_EQ(con.Text(31, 11, 13), "Name of file:");
        EXPECT_EQ(con.Attr(31, 11), kInputHeader);
        EXPECT_EQ(con.Attr(28, 11), kInputWindow);
        EXPECT_EQ(con.Text(30, 12, 20), "abc                 ");
        EXPECT_EQ(con.Attr(49, 12), kInputField);
    });
    con.Keys("x").Keys("y").Keys("\r");
    EXPECT_TRUE(InputDialog("Name of file:", text, 20, CHARSET_FILE));
    EXPECT_EQ(text, "xy");
    expectBackgroundBack();
}

TEST_F(Dialogs, InputDialogEscLeavesTheText) {
    std::string text = "keep";
    con.Keys("zz").Keys(keys::Esc);
    EXPECT_FALSE(InputDialog("Title", text, 10, CHARSET_ALL));
    EXPECT_EQ(text, "keep");
    expectBackgroundBack();
}

TEST_F(Dialogs, InputDialogEnterOnTheUntouchedText) {
    std::string text = "same";
    con.Keys(keys::Tab).Keys("\r"); // Tab is not the end of the dialog
    EXPECT_TRUE(InputDialog("Title", text, 10, CHARSET_ALL));
    EXPECT_EQ(text, "same");
}

TEST_F(Dialogs, InputDialogWithLabelBeyondTheFrameRestoresAllOfIt) {
    std::string text;
    con.Then([&] {
        // Field centred with the label: column (80 - 5 - 15) / 2 = 30.
        EXPECT_EQ(con.Text(30, 12, 21), "      label text here");
        // The label starts one blank behind the five-column field, at 30 + 5 + 1 = 36, and its 15
        // characters run to column 50. That is right of the frame, so the area saved before
        // drawing has to include it or the restore would leave part of the label.
        EXPECT_EQ(con.Attr(36, 12), kInputHeader);
    });
    con.Keys(keys::Esc);
    InputDialog("Title\rlabel text here", text, 5, CHARSET_ALL);
    expectBackgroundBack();
}

TEST_F(Dialogs, InputDialogWiderThanTheScreenIsClipped) {
    std::string text = "v";
    const std::string title(78, 'T');
    con.Then([&] {
        // left = (80 - 80) / 2 - 2 = -2: the frame's corners are off screen,
        // the title starts at column 1.
        EXPECT_EQ(con.Text(1, 11, 78), title);
        EXPECT_EQ(con.Text(79, 11, 2), "\xCD\xCD");
        EXPECT_EQ(con.Char(79, 12), ' ');
    });
    con.Keys("\r");
    EXPECT_TRUE(InputDialog(title, text, 10, CHARSET_ALL));
    expectBackgroundBack();
}

// ---- select box ----

TEST_F(Dialogs, SelectBoxLayoutMovesAndChooses) {
    con.Then([&] {
        // W = 7, X = 36, Y = 11.
        EXPECT_EQ(con.Char(36, 11), 0xC9);
        EXPECT_EQ(con.Char(44, 15), 0xBC);
        EXPECT_EQ(con.Text(38, 11, 4), "Pick");
        EXPECT_EQ(con.Attr(38, 11), kSelectHeader);
        EXPECT_EQ(con.Text(37, 12, 7), " One   ");
        EXPECT_EQ(con.Text(37, 14, 7), " Three ");
        EXPECT_EQ(con.Attr(37, 12), kSelectBar);
        EXPECT_EQ(con.Attr(37, 13), kSelectItem);
    });
    con.Keys(keys::Up); // on the first item: nothing
    con.Then([&] { EXPECT_EQ(con.Attr(37, 12), kSelectBar); });
    con.Keys(keys::Down).Keys("x"); // other keys are ignored
    con.Then([&] {
        EXPECT_EQ(con.Attr(37, 12), kSelectItem);
        EXPECT_EQ(con.Attr(37, 13), kSelectBar);
    });
    con.Keys(keys::Down).Keys(keys::Down).Keys("\r"); // no wrap at the end
    EXPECT_EQ(SelectBox("Pick", "One\rTwo\rThree", 1), 3);
    expectBackgroundBack();
}

// Start item passed to SelectBox and the result of pressing Enter at once. With three items a
// start of 0 is raised to 1 and 9 is lowered to 3; a result of 0 would mean that nothing was
// chosen.
struct StartCase {
    int start, expected;
};

class SelectStart : public Dialogs, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SelectStart, StartIsKeptInsideTheItems) {
    con.Keys("\r");
    EXPECT_EQ(SelectBox("T", "a\rb\rc", GetParam().start), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectStart,
                         ::testing::Values(StartCase{0, 1}, StartCase{2, 2}, StartCase{9, 3}));

TEST_F(Dialogs, SelectBoxEscGivesZero) {
    con.Keys(keys::Down).Keys(keys::Esc);
    EXPECT_EQ(SelectBox("T", "a\rb", 1), 0);
    expectBackgroundBack();
}

TEST_F(Dialogs, SelectBoxWithSixItemsShowsThemAll) {
    con.Then([&] {
        // Y = (25 - 6) / 2 = 9; items on rows 10..15, no message box before.
        EXPECT_EQ(con.Text(38, 15, 3), " 6 ");
        EXPECT_EQ(con.Row(12).find("Zu viele"), std::string::npos);
    });
    con.Keys("\r");
    EXPECT_EQ(SelectBox("Six", "1\r2\r3\r4\r5\r6", 6), 6);
}

TEST_F(Dialogs, SelectBoxWithSevenItemsWarnsAndKeepsSix) {
    con.Then([&] {
        EXPECT_NE(con.Row(14).find("Zu viele Eintr\x84ge in der Selectbox!"), std::string::npos);
    });
    con.Keys("\r"); // answers the message
    // The list is cut to six entries, so item 6 is on row 15 as in the test above. The longer
    // title widens the box, W = 5 + 2 = 7, which puts the items on column 37 instead of 38.
    con.Then([&] { EXPECT_EQ(con.Text(37, 15, 3), " 6 "); });
    con.Keys(keys::Down).Keys("\r");
    EXPECT_EQ(SelectBox("Seven", "1\r2\r3\r4\r5\r6\r7", 6), 6);
    expectBackgroundBack();
}

TEST_F(Dialogs, SelectBoxWithNothingToChooseReturnsAtOnce) {
    // An empty string counts as no items, not as one empty item. No key is queued, so a box that
    // waited would fail the test.
    EXPECT_EQ(SelectBox("Empty", "", 1), 0);
    expectBackgroundBack();
}

TEST_F(Dialogs, SelectBoxWiderThanTheScreenIsClipped) {
    con.Keys("\r");
    EXPECT_EQ(SelectBox(std::string(90, 'W'), "a", 1), 1);
    expectBackgroundBack();
}

// ---- info box ----

TEST_F(Dialogs, InfoBoxLayout) {
    // The box is drawn without waiting for a key and stays on the screen, so it is checked right
    // after the call. The text starts at (80 - 7) / 2 = 36 and the frame two columns before it, on
    // 34.
    ShowInfoBox("Working");
    EXPECT_EQ(con.Text(34, 11, 12), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(con.Text(34, 12, 12), "\xB3 Working  \xB3");
    EXPECT_EQ(con.Text(34, 13, 12), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    EXPECT_EQ(con.Attr(36, 12), kNotes);
    EXPECT_EQ(con.Text(33, 12, 1), background[11].substr(32, 1));
}

TEST_F(Dialogs, InfoBoxCutsTheTextTo76AndClipsTheLeftColumn) {
    const std::string text = std::string(76, 'i') + "CUT";
    ShowInfoBox(text);
    // Left column (80 - 76) / 2 - 2 = 0 is off the screen.
    EXPECT_EQ(con.Text(1, 12, 80), " " + std::string(76, 'i') + "  \xB3");
    EXPECT_EQ(con.Row(12).find("CUT"), std::string::npos);
}

// ---- message and error box ----

TEST_F(Dialogs, MessageLinesAreSplitAtCarriageReturnsAndTrimmed) {
    con.Then([&] {
        // Two lines of one character: T = 11, box rows 12..15, column 37.
        EXPECT_EQ(con.Text(37, 12, 5), "\xDA\xC4\xC4\xC4\xBF");
        EXPECT_EQ(con.Text(37, 13, 5), "\xB3 A \xB3");
        EXPECT_EQ(con.Text(37, 14, 5), "\xB3 B \xB3");
        EXPECT_EQ(con.Attr(39, 13), kError);
        // The hint is 12 characters wide and centred at (80 - 12) / 2 = 34, on the row of the
        // bottom edge, so it sticks out of this five-column box on both sides.
        EXPECT_EQ(con.Text(34, 15, 12), "Alt+X - Exit");
    });
    con.Keys("\r");
    ShowMessage("A\r  B");
    expectBackgroundBack();
}

TEST_F(Dialogs, MessageShowsSixOfEightLines) {
    con.Then([&] {
        // T = (25 - 6) / 2 = 9: lines on rows 11..16, the frame's bottom on 17.
        EXPECT_NE(con.Row(16).find("line6"), std::string::npos);
        EXPECT_EQ(con.Char(35, 10), 0xDA);
        EXPECT_EQ(con.Text(34, 17, 12), "Alt+X - Exit"); // over the frame's bottom
        for (int y = 1; y <= 25; ++y)
            EXPECT_EQ(con.Row(y).find("line7"), std::string::npos);
    });
    con.Keys("\r");
    ShowMessage("line1\rline2\rline3\rline4\rline5\rline6\rline7\rline8");
}

TEST_F(Dialogs, ErrorBoxCutsLinesTo74) {
    const std::string longLine = std::string(74, 'L') + std::string(26, 'X');
    con.Then([&] {
        // A full line starts at (80 - 74) / 2 = 3, which leaves the frame on columns 1 and 78. One
        // line gives T = (25 - 1) / 2 = 12 and stands on row T + 2 = 14.
        EXPECT_EQ(con.Text(3, 14, 74), std::string(74, 'L'));
        EXPECT_EQ(con.Row(14).find('X'), std::string::npos);
    });
    con.Keys("\r");
    ShowMessage(longLine);
    expectBackgroundBack();
}

TEST_F(Dialogs, NarrowErrorBoxRestoresItsExitText) {
    con.Keys("\r");
    ShowMessage("Hi"); // box columns 37..42; "Alt+X - Exit" on 34..45
    expectBackgroundBack();
}

TEST_F(Dialogs, ErrorBoxDropsKeysTypedBeforeIt) {
    ASSERT_FALSE(console::KeyPressed());
    con.Keys("\r\r"); // typed ahead
    // The keys must have arrived before the box opens; otherwise they would count as typed after
    // it and close it.
    ASSERT_TRUE(console::WaitInput(50));
    con.Then([&] { EXPECT_NE(con.Row(14).find("Typed"), std::string::npos); });
    con.Keys("q");
    ShowMessage("Typed");
    expectBackgroundBack();
}

TEST_F(Dialogs, ScrollModeWritesLinesAndDoesNotWait) {
    SetErrorMode(ERROR_MODE_SCROLL);
    console::GotoXY(1, 3);
    ShowMessage("first\rsecond"); // no key scripted: a wait would fail the test
    EXPECT_EQ(con.Text(1, 3, 5), "first");
    EXPECT_EQ(con.Text(1, 4, 6), "second");
    // The mode outlives the test, and TearDown resets only the colours.
    SetErrorMode(ERROR_MODE_DLG);
}

// Not a fixture test, because the console member would open a screen and the message would go into
// a box.
TEST(MessageBox, WithoutTerminalMessagesAreConsoleLines) {
    ASSERT_FALSE(console::IsOpen());
    SetErrorMode(ERROR_MODE_DLG);
    ::testing::internal::CaptureStdout();
    ShowMessage("Config missing:\r  /etc/quorv.cfg\x07");
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The second line loses its leading blanks, and the control character 07 is printed as a
    // question mark, so it cannot ring the terminal's bell.
    EXPECT_EQ(out, "Config missing:\n/etc/quorv.cfg?\n");
}

TEST(MessageBox, LineFeedsBreakLinesLikeCarriageReturns) {
    ASSERT_FALSE(console::IsOpen());
    ::testing::internal::CaptureStdout();
    // CR followed by LF is one break, so no empty line appears between two and three.
    ShowMessage("one\ntwo\r\nthree\rfour");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "one\ntwo\nthree\nfour\n");
}

// An interactive start-up keeps what is said before the screen opens and
// shows it there, in order, before anything said later.
TEST(DeferredMessages, ShownInBoxesInTheirOrderOnceTheScreenIsOpen) {
    ASSERT_FALSE(console::IsOpen());
    SetErrorMode(ERROR_MODE_DLG);
    DeferMessagesUntilScreen();
    ::testing::internal::CaptureStdout();
    ShowMessage("Unknown keyword in config file\rLine (3): \"FOO bar\"");
    ShowMessage("Unknown mailer: FRON");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "nothing printed before the screen";

    test::HeadlessConsole con;
    // Filled by the step below at each wait for a key, so its order is the order of the boxes. The
    // step queues Enter and then itself again until three texts are noted; it can name itself
    // because it is a std::function captured by reference.
    std::vector<std::string> Seen;
    // Each box as it waits for its key: what it says, then Enter.
    std::function<void()> Note = [&] {
        for (int Y = 1; Y <= 25; ++Y)
            for (const char* Text : {"Unknown keyword", "Unknown mailer", "Later"})
                if (con.Row(Y).find(Text) != std::string::npos) Seen.push_back(Text);
        con.Keys(keys::Enter);
        if (Seen.size() < 3) con.Then(Note);
    };
    con.Then(Note);
    // Said after the screen opened, before the kept ones were shown.
    ShowMessage("Later");
    const std::vector<std::string> Expected = {"Unknown keyword", "Unknown mailer", "Later"};
    EXPECT_EQ(Seen, Expected);
    ShowDeferredMessages(); // nothing is left
    WriteDeferredMessages();
}

TEST(DeferredMessages, WrittenToTheConsoleWhenTheRunEndsBeforeAScreen) {
    ASSERT_FALSE(console::IsOpen());
    SetErrorMode(ERROR_MODE_DLG);
    DeferMessagesUntilScreen();
    ::testing::internal::CaptureStdout();
    ShowMessage("Could not find the config file\r/etc/QUORV.CFG.");
    ShowMessage("second");
    // Prints what was kept, in order, and ends the keeping: the next message goes straight out.
    WriteDeferredMessages();
    ShowMessage("no longer kept");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Could not find the config file\n/etc/QUORV.CFG.\nsecond\nno longer kept\n");
}

// The box closes and the call unwinds to the program's top with the code,
// which runs the exit procedure there.
TEST_F(Dialogs, AltXEndsTheRunWithTheExitCodeTheErrorCallsFor) {
    struct Case {
        const char* Text;
        int Code;
    };
    for (const Case& C : {Case{"Fatal: configuration missing", 1}, Case{"Just a note", 0}}) {
        // The request stays set after the exception is caught, so each round has to clear it to
        // test its own.
        platform::ResetEndRequest();
        con.Keys(keys::AltX);
        const std::string Before = con.Row(12);
        try {
            ShowMessage(C.Text, C.Code);
            ADD_FAILURE() << "the box returned: " << C.Text;
        } catch (const platform::EndOfRun& End) {
            EXPECT_EQ(End.Code, C.Code) << C.Text;
        }
        EXPECT_TRUE(platform::EndRequested());
        EXPECT_EQ(con.Row(12), Before) << "the box was left on the screen";
    }
    platform::ResetEndRequest();
}

} // namespace
} // namespace qv
