// The input fields, driven by key scripts on a headless screen.
#include "setup/menus/field_widgets.h"

#include <gtest/gtest.h>

#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/video_screen.h"
#include "tests/support/headless_console.h"

namespace qv::setup {
namespace {

namespace keys = test::keys;
// The three attributes differ, so a check of a cell's attribute shows which role painted it: the
// field at rest, the field being edited, or a scroll marker.
constexpr uint8_t NORMAL = 0x30, EDIT = 0xB0, MARKER = 0x1A;
// The xterm sequence for F10 with the modifier 2, which stands for Shift.
constexpr const char* ShiftF10 = "\x1b[21;2~";

// The hooks below are lambdas without captures, so what they count has to live at namespace scope.
// SetUp sets both counters back to zero, because they outlast a single test.
int HookCalls = 0;
int ShiftF10Calls = 0;

class FieldTest : public ::testing::Test {
  protected:
    // Order matters here: the globals are reset first and the counting hooks installed after that,
    // or the reset would wipe them out again. ShiftFKeyHooks counts from zero, so Shift+F10 is
    // entry 9.
    void SetUp() override {
        InitVideoUnit();
        InitMenuHooks();
        FieldGlobals = FieldGlobals_T{};
        Layout = ScreenLayout_T{};
        FieldGlobals.FieldChangeHook = [] { ++HookCalls; };
        MenuGlobals.ShiftFKeyHooks[9] = [] { ++ShiftF10Calls; };
        HookCalls = ShiftF10Calls = 0;
    }
    test::HeadlessConsole Con;
    // 99 is a marker for "not written". DigitsZeroDoesNothing relies on it to see that the editor
    // left the result alone.
    uint8_t Result = 99;
};

TEST_F(FieldTest, NumberFieldClampsAboveAndTakesEmptyAsMinimum) {
    struct Case {
        const char* Keys;
        int32_t Before;
        int32_t After;
        uint8_t Exit;
    };
    // Typing goes on at the end of the old value: 12, one Backspace and a 5 give 15. In the first
    // case the third Backspace hits an empty field and does no harm, then 999 is cut to 255. The
    // literals are split after \x7f because a hex escape swallows every hex digit that follows it,
    // so "\x7f5" would be one character.
    for (const Case& C : {
             Case{"\x7f\x7f\x7f"
                  "999\r",
                  7, 255, EXIT_ENTER},
             Case{"\x7f\x7f\r", 12, 0, EXIT_ENTER},
             Case{"\x7f"
                  "5\t",
                  12, 15, EXIT_TAB},
         }) {
        // The script is queued before the call, since the editor reads its keys from it and
        // returns only on a key that ends the field.
        Con.Keys(C.Keys);
        int32_t Value = C.Before;
        EditNumber(10, 5, NORMAL, EDIT, MARKER, 3, 0, 255, Value, Result);
        EXPECT_EQ(Value, C.After) << C.Keys;
        EXPECT_EQ(Result, C.Exit) << C.Keys;
    }
}

TEST_F(FieldTest, NumberFieldEscKeepsTheValue) {
    Con.Keys("\x7f\x7f"
             "42")
        .Keys(keys::Esc);
    int32_t Value = 17;
    EditNumber(10, 5, NORMAL, EDIT, MARKER, 3, 0, 255, Value, Result);
    EXPECT_EQ(Value, 17);
    EXPECT_EQ(Result, EXIT_ESC);
    // The text begins one column right of the X given to the editor. Esc must also repaint the old
    // value, so the typed 42 may not stay on the screen.
    EXPECT_EQ(Con.Text(11, 5, 3), "17 ");
}

TEST_F(FieldTest, NumberFieldShowsMinusOneAndGivesItBackWhenEmptied) {
    int32_t Value = -1;
    // A Then step runs when the script reaches it, inside the running editor. Here it sees the
    // field as first painted, before the first Backspace. Emptying the field gives the minimum,
    // which is -1 in this call.
    Con.Then([&] { EXPECT_EQ(Con.Text(11, 5, 2), "-1"); }).Keys("\x7f\x7f\r");
    EditNumber(10, 5, NORMAL, EDIT, MARKER, 2, -1, 99, Value, Result);
    EXPECT_EQ(Value, -1);
}

TEST_F(FieldTest, NumberFieldTakesTenDigitsAndRefusesValuesBelowTheMinimum) {
    int32_t Value = 5;
    Con.Keys("\x7f"
             "9999999999\r"); // beyond 32 bits: the maximum, not 0
    // The width of 10 is one digit more than the maximum has, so the overflowing number can be
    // typed in full.
    EditNumber(10, 5, NORMAL, EDIT, MARKER, 10, -1, 999999999, Value, Result);
    EXPECT_EQ(Value, 999999999);
    Value = 5;
    Con.Keys("\x7f"
             "0\r"); // below the minimum of 1: the bell, and the field stays
    // The two limits behave differently: too large is silently cut to the maximum, too small is
    // refused. The count covers the whole test, so a single bell also shows that the clamp above
    // made no sound.
    Con.Then([&] { EXPECT_EQ(Con.Term().Beeps(), 1); })
        .Keys("\x7f"
              "3\r");
    EditNumber(10, 5, NORMAL, EDIT, MARKER, 3, 1, 255, Value, Result);
    EXPECT_EQ(Value, 3);
    EXPECT_EQ(Result, EXIT_ENTER);
}

// A number that may be empty: -1 and an empty field are two values, either
// can be typed, and what is not a number in the range keeps the field open.
TEST_F(FieldTest, NumberOrEmptyFieldTakesMinusOneAndEmptyAsTwoValues) {
    struct Case {
        std::optional<int32_t> Before;
        std::string Keys;
        std::optional<int32_t> After;
        int Beeps;
    };
    // A std::string, so that + joins it with the literals in the table.
    const std::string Back = keys::Backspace;
    // In the refused cases the keys after the first Enter go on with the text as it was typed:
    // "-2" loses its 2 to Backspace, gets a 1 and ends as -1.
    const Case Cases[] = {
        {std::nullopt, "-1\r", -1, 0},             // shown empty, -1 typed
        {-1, Back + Back + "\r", std::nullopt, 0}, // -1 emptied
        {7, "\r", 7, 0},
        {std::nullopt, "\r", std::nullopt, 0},
        {std::nullopt, "-\r" + Back + "5\r", 5, 1},         // a lone minus: the bell
        {std::nullopt, "1-2\r" + Back + Back + "\r", 1, 1}, // a minus inside
        {std::nullopt, "-2\r" + Back + "1\r", -1, 1},       // below the minimum
        {std::nullopt, "999\r", 500, 0},                    // above: the maximum
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Keys);
        // The console is shared by all cases, so the bells are counted from here.
        const int Beeps = Con.Term().Beeps();
        std::optional<int32_t> Value = C.Before;
        const std::string Shown = C.Before ? std::to_string(*C.Before) : "";
        // The shown text is padded to the width of 3, 7 as "7  " and an empty value as three
        // blanks. The lambda holds Shown by reference, which is fine because the editor runs it
        // within this pass of the loop.
        Con.Then([&] { EXPECT_EQ(Con.Text(11, 5, 3), Shown + std::string(3 - Shown.size(), ' ')); })
            .Keys(C.Keys);
        EditNumberOrEmpty(10, 5, NORMAL, EDIT, MARKER, 3, -1, 500, Value, Result);
        EXPECT_EQ(Value, C.After);
        EXPECT_EQ(Result, EXIT_ENTER);
        EXPECT_EQ(Con.Term().Beeps() - Beeps, C.Beeps);
    }
}

// No keys are queued: with a width of 0 the editor must return without waiting for one.
TEST_F(FieldTest, DigitsZeroDoesNothing) {
    int32_t Value = 8;
    EditNumber(10, 5, NORMAL, EDIT, MARKER, 0, 0, 9, Value, Result);
    EXPECT_EQ(Value, 8);
    EXPECT_EQ(Result, 99);
}

TEST_F(FieldTest, TextFieldFiltersAndUpperCases) {
    std::string Text = "ab";
    // Only what is typed is turned to upper case, the "ab" already there stays as it is. The two
    // UTF-8 bytes of the ä arrive as one character, 0x84 in code page 437, and are stored as its
    // capital 0x8E.
    Con.Keys("x1\xc3\xa4!\r"); // x, 1, ä (UTF-8), ! outside the charset
    EditStringUpper(2, 3, NORMAL, EDIT, MARKER, 10,
                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\x84\x8E", Text, Result);
    EXPECT_EQ(Text, "abX\x8E");
    EXPECT_EQ(Result, EXIT_ENTER);
    EXPECT_EQ(Con.Text(3, 3, 4), "abX\x8E");
    EXPECT_EQ(Con.Attr(3, 3), NORMAL);
}

TEST_F(FieldTest, TextFieldStopsAtItsLengthAndEscRestores) {
    std::string Text = "abc";
    // Only d and e still fit into the length of 5. The f and g are dropped, and Enter still ends
    // the field.
    Con.Keys("defg\r");
    EditString(2, 3, NORMAL, EDIT, MARKER, 5, "", Text, Result);
    EXPECT_EQ(Text, "abcde");
    Con.Keys("\x7f\x7fxy").Keys(keys::Esc);
    EditString(2, 3, NORMAL, EDIT, MARKER, 5, "", Text, Result);
    EXPECT_EQ(Text, "abcde");
    EXPECT_EQ(Result, EXIT_ESC);
    EXPECT_EQ(Con.Text(3, 3, 5), "abcde");
}

TEST_F(FieldTest, WideFieldScrollsAndShowsItsMarkers) {
    std::string Text(100, 'a');
    Text += "XYZ";
    Con.Then([&] {
           // 103 characters in a window of 66: the cursor stands at the end of
           // the window, nothing hidden to the left yet.
           EXPECT_EQ(Con.Char(2, 4), ' ');
           EXPECT_EQ(Con.Char(2 + 67, 4), 0x10);
           EXPECT_EQ(Con.Attr(2 + 67, 4), MARKER);
       })
        .Keys(keys::End);
    Con.Then([&] {
           EXPECT_EQ(Con.Char(2, 4), 0x11);
           // End moves the window by 103 - 66 = 37. X, Y and Z are characters 100 to 102, so they
           // stand in columns 3 + 63 = 66 to 68, right before the marker column.
           EXPECT_EQ(Con.Text(66, 4, 3), "XYZ"); // 37 hidden: the last 66 characters
       })
        .Keys(keys::Home)
        .Keys(keys::Del)
        .Keys(keys::Enter);
    // The width of 67 covers 66 characters and one more column, where the right marker stands.
    EditStringWide(2, 4, NORMAL, EDIT, MARKER, 128, 67, "", Text, Result);
    EXPECT_EQ(Text.size(), 102u);
    EXPECT_EQ(Con.Char(2, 4), ' ');
}

TEST_F(FieldTest, BackspaceInAScrolledFieldKeepsTheCharacterUnderTheCursor) {
    std::string Text = "0123456789";
    // A window of 4 characters: End shows "6789", Left puts the cursor on the 9.
    Con.Keys(keys::End).Keys(keys::Left);
    // The window begins at character 6, so the 9 is in column 3 + 3 = 6. After the Backspace it is
    // character 8 and the window begins at 5, which gives column 6 again.
    Con.Then([&] {
           EXPECT_EQ(Con.Text(3, 2, 4), "6789");
           EXPECT_EQ(Con.Term().Cursor().X, 6);
       })
        .Keys(keys::Backspace);
    // The 8 is gone and the window moved: the 9 stays under the cursor.
    Con.Then([&] {
           EXPECT_EQ(Con.Text(3, 2, 4), "5679");
           EXPECT_EQ(Con.Term().Cursor().X, 6);
       })
        .Keys(keys::Enter);
    EditStringWide(2, 2, NORMAL, EDIT, MARKER, 20, 5, "", Text, Result);
    EXPECT_EQ(Text, "012345679");
}

TEST_F(FieldTest, FieldsEndWithTheCodeOfTheirKey) {
    struct Case {
        const char* Key;
        uint8_t Exit;
    };
    // The codes of the function keys follow one another, so F10 is EXIT_F1 + 9.
    for (const Case& C :
         {Case{keys::Tab, EXIT_TAB}, Case{keys::ShiftTab, EXIT_SHIFT_TAB}, Case{keys::Up, EXIT_UP},
          Case{keys::Down, EXIT_DOWN}, Case{keys::PgUp, EXIT_PGUP}, Case{keys::PgDn, EXIT_PGDN},
          Case{keys::F1, EXIT_F1}, Case{keys::F10, EXIT_F1 + 9}}) {
        std::string Text = "v";
        Con.Keys(C.Key);
        EditString(2, 2, NORMAL, EDIT, MARKER, 5, "", Text, Result);
        EXPECT_EQ(Result, C.Exit) << C.Key;
    }
}

TEST_F(FieldTest, YesNoToggleSwitchesAndEndsOnLeftAndRight) {
    uint8_t Value = 0;
    Con.Keys(" ").Then([&] { EXPECT_EQ(Con.Text(6, 7, 4), "Yes "); }).Keys(keys::Right);
    EditYesNo(5, 7, NORMAL, EDIT, "Yes", "No", Value, Result);
    EXPECT_EQ(Value, 1);
    EXPECT_EQ(Result, EXIT_RIGHT);
    // Has to be checked before the second edit, whose entry calls the hook again.
    EXPECT_EQ(HookCalls, 2); // on entry and on the change
    Con.Keys(keys::Left);
    EditYesNo(5, 7, NORMAL, EDIT, "Yes", "No", Value, Result);
    EXPECT_EQ(Result, EXIT_LEFT);
}

TEST_F(FieldTest, EscRestoresAToggleAndAChoiceAfterSeveralChanges) {
    uint8_t Flag = 1;
    // Three blanks switch 1 to 0, 1 and 0, so the flag differs from its start when Esc comes.
    // Shift+F10 runs its hook and leaves the field open.
    Con.Keys("   ").Keys(ShiftF10).Keys(keys::Esc);
    EditYesNo(5, 7, NORMAL, EDIT, "Yes", "No", Flag, Result);
    EXPECT_EQ(Flag, 1);
    EXPECT_EQ(Result, EXIT_ESC);
    EXPECT_EQ(ShiftF10Calls, 1);
    FieldGlobals.ChoiceCount = 3;
    FieldGlobals.ChoiceTexts[1] = "one";
    FieldGlobals.ChoiceTexts[2] = "two";
    FieldGlobals.ChoiceTexts[3] = "three";
    uint8_t Choice = 2;
    // From 2 the blanks go to 3 and round to 1, Left goes back to 3. Unlike in the yes/no field,
    // Left does not end a choice.
    Con.Keys("  ").Keys(keys::Left).Keys(keys::Esc);
    EditChoice(5, 8, NORMAL, EDIT, 6, Choice, Result);
    EXPECT_EQ(Choice, 2);
    EXPECT_EQ(Con.Text(6, 8, 6), "two   ");
}

TEST_F(FieldTest, ChoiceWrapsBothWaysAndKeepsAnOutsideValue) {
    FieldGlobals.ChoiceCount = 4;
    // The choice texts count from 1, like the value itself.
    for (int I = 1; I <= 4; ++I)
        FieldGlobals.ChoiceTexts[static_cast<size_t>(I)] = "c" + std::to_string(I);
    uint8_t Value = 4;
    Con.Keys(" ").Keys(keys::Enter);
    EditChoice(5, 8, NORMAL, EDIT, 4, Value, Result);
    EXPECT_EQ(Value, 1);
    Con.Keys(keys::Left).Keys(keys::Enter);
    EditChoice(5, 8, NORMAL, EDIT, 4, Value, Result);
    EXPECT_EQ(Value, 4);
    // A value the choices do not hold (an unknown code) is kept unless changed.
    Value = 7;
    Con.Then([&] { EXPECT_EQ(Con.Text(6, 8, 4), "    "); }).Keys(keys::Tab);
    EditChoice(5, 8, NORMAL, EDIT, 4, Value, Result);
    EXPECT_EQ(Value, 7);
    EXPECT_EQ(Result, EXIT_TAB);
}

// Takes the place of the picker: it checks where the field at 10, 6 opens it and hands back red on
// black through the reference.
void PickRed(int X, int Y, uint8_t& Colour) {
    EXPECT_EQ(X, 2);
    EXPECT_EQ(Y, 19);
    Colour = 0x04;
}

TEST_F(FieldTest, ColourFieldShowsItsNamesAndOpensThePicker) {
    ASSERT_EQ(LoadTextModule("COLOR", std::string(QV_BINARY_DIR) + "/setup").Status,
              TextModuleLoad::Loaded);
    SelectTextBlock(TextLanguage::English);
    FieldGlobals.ColourNames[0] = "black";
    FieldGlobals.ColourNames[1] = "blue";
    FieldGlobals.ColourNames[4] = "red";
    FieldGlobals.ColourNames[14] = "yellow";
    FieldGlobals.ColourPickerHook = PickRed;
    // The low half of the attribute is the text colour and the high half the background: 0x1E is
    // name 14 on name 1, "yellow on blue".
    uint8_t Colour = 0x1E;
    Con.Then([&] {
           EXPECT_EQ(Con.Char(10, 6), 0x10);
           EXPECT_EQ(Con.Text(11, 6, 10), "-< TEXT >-");
           EXPECT_EQ(Con.Attr(11, 6), 0x1E);
           EXPECT_EQ(Con.Text(23, 6, 14), "yellow on blue");
           EXPECT_EQ(Con.Attr(23, 6), FieldEditAttr);
           EXPECT_EQ(Con.Char(61, 6), 0x11);
       })
        .Keys(" ");
    EditColour(10, 6, 0x1F, Colour, Result);
    EXPECT_EQ(Colour, 0x04);
    // No Left was pressed: after the picker the field ends by itself with this code.
    EXPECT_EQ(Result, EXIT_LEFT);
    EXPECT_TRUE(Video.BrightBackground);
    Con.Keys(keys::Tab);
    EditColour(10, 6, 0x1F, Colour, Result);
    EXPECT_EQ(Result, EXIT_TAB);
    EXPECT_EQ(Con.Text(23, 6, 12), "red on black");
    EXPECT_EQ(Con.Attr(23, 6), ValueAttr);
    EXPECT_EQ(Con.Char(10, 6), ' ');
}

TEST(ToggleFlag, SwitchesAnyValue) {
    // Any value other than 0 counts as on, so 5 becomes 0. Flipping the lowest bit would give 4.
    for (const auto& [In, Out] : {std::pair<uint8_t, uint8_t>{0, 1}, {1, 0}, {5, 0}}) {
        uint8_t Flag = In;
        ToggleFlag(Flag);
        EXPECT_EQ(Flag, Out);
    }
}

} // namespace
} // namespace qv::setup
