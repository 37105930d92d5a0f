/*
 * Draws the setup's text boxes and, for the two modal ones, reads keys until the user closes them.
 * Both modal boxes check their width first, save the screen if asked, draw frame and text through
 * DrawBox and put the buttons on the row above the bottom frame. Their key loops call the
 * Shift+F10 hook without closing the box. The explanation box is only painted and returns at once.
 */
#include "setup/menus/modal_boxes.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "setup/menus/field_painters.h"
#include "setup/menus/menu.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {

namespace {

namespace scan = platform::scan;
constexpr uint8_t KEY_TAB = 9, KEY_ENTER = 13, KEY_ESC = 27;
constexpr uint8_t SCAN_SHIFT_F10 = 0x5D;

// Nothing is put between the parts, so any blank or break between them must come from the caller.
std::string Joined(std::string_view A, std::string_view B, std::string_view C) {
    return std::string(A) + std::string(B) + std::string(C);
}

// Box, text and the rows it may use (up to row Y2 - 2).
void DrawBox(int X1, int Y1, int X2, int Y2, int W, const std::string& Text) {
    VideoBox(X1, Y1, X2, Y2, BoxFrameAttr, BoxTextAttr, MenuGlobals.Colors.Shadow, DOUBLE_FRAME);
    // With Y1 = 6 and Y2 = 10 this gives 2 rows: text on rows 7 and 8, the buttons on row 9. A box
    // too low for text gives a negative number, raised to 0 below.
    const int Rows = Y2 - 2 - Y1;
    const std::vector<std::string> Lines = WrapText(Text, W, std::max(Rows, 0), false);
    for (size_t I = 0; I < Lines.size(); ++I)
        VideoWriteStr(X1 + 2, Y1 + 1 + static_cast<int>(I), BoxTextAttr, Lines[I]);
}

} // namespace

void ShowExplanationBox(std::string_view Text1, std::string_view Text2, std::string_view Text3,
                        int Width) {
    // For Width 35 the text starts at column 43, the cleared area spans 42 to 78 and the frame 41
    // to 79. Rows 3 to 10 hold the 8 lines requested from WrapText.
    VideoClearRect(42, 3, Width + 43, 10, ExplainFillAttr);
    VideoFrame(41, 2, Width + 44, 11, ExplainFrameAttr, DOUBLE_FRAME);
    const std::vector<std::string> Lines = WrapText(Joined(Text1, Text2, Text3), Width, 8, true);
    for (size_t I = 0; I < Lines.size(); ++I)
        VideoWriteStr(43, 3 + static_cast<int>(I), ExplainTextAttr, Lines[I]);
}

void AskYesNoCancel(int X1, int Y1, int X2, int Y2, std::string_view Text1, std::string_view Text2,
                    std::string_view Text3, bool SaveScreen, uint8_t& Answer) {
    const int W = X2 - X1 - 4;
    if (W < 30) {
        console::Beep();
        return;
    }
    Layout.LeaveSetup = false;
    if (SaveScreen) PushScreen();
    DrawBox(X1, Y1, X2, Y2, W, Joined(Text1, Text2, Text3));
    struct Button_T {
        std::string Text;
        int X;
        uint8_t Answer;
    };
    // With X1 = 18 and X2 = 64, W is 42 and the buttons start at columns 20, 36 and 52.
    const std::array<Button_T, 3> Buttons{{
        {GetText(300), X1 + 2, ANSWER_YES},
        {GetText(301), X1 + W / 2 - 3, ANSWER_NO},
        {GetText(302), X1 + W - 8, ANSWER_CANCEL},
    }};
    const std::array<int, 3> Widths{4, 4, 7};
    // Yes is selected at first, so Enter pressed at once answers Yes.
    size_t Selected = 0;
    const auto Draw = [&] {
        for (size_t I = 0; I < Buttons.size(); ++I)
            VideoWriteStr(Buttons[I].X, Y2 - 1, I == Selected ? ButtonSelAttr : ButtonAttr,
                          "[ " + PadCut(Buttons[I].Text, Widths[I]) + " ]");
    };
    Draw();
    for (;;) {
        const uint8_t Key = console::ReadKey();
        if (Key == 0) {
            // A zero byte announces a special key whose scan code follows. It must be read in this
            // pass, or the next one would take it for a character.
            const uint8_t Scan = console::ReadKey();
            if (Scan == scan::ShiftTab || Scan == scan::Left)
                Selected = (Selected + 2) % 3;
            else if (Scan == scan::Right)
                Selected = (Selected + 1) % 3;
            else if (Scan == SCAN_SHIFT_F10)
                CallShiftF10Hook();
            Draw();
            continue;
        }
        if (Key == KEY_ESC) {
            Answer = ANSWER_CANCEL;
            break;
        }
        if (Key == KEY_ENTER) {
            Answer = Buttons[Selected].Answer;
            break;
        }
        if (Key == KEY_TAB) {
            Selected = (Selected + 1) % 3;
            Draw();
            continue;
        }
        // Only the key is raised to upper case, so a button answers to its letter only if its text
        // begins with a capital. If two texts share a first letter, the earlier button wins.
        const char Upper = UpCaseGerman(static_cast<char>(Key));
        const auto Hit = std::find_if(Buttons.begin(), Buttons.end(), [&](const Button_T& B) {
            return !B.Text.empty() && B.Text.front() == Upper;
        });
        if (Hit != Buttons.end()) {
            Answer = Hit->Answer;
            break;
        }
    }
    if (SaveScreen) PopScreen();
}

void ShowOkBox(int X1, int Y1, int X2, int Y2, std::string_view Text1, std::string_view Text2,
               std::string_view Text3, bool SaveScreen, const OkBoxOptions_T& Options) {
    const int W = X2 - X1 - 4;
    if (W <= 9) {
        console::Beep();
        return;
    }
    Layout.LeaveSetup = false;
    if (SaveScreen) PushScreen();
    DrawBox(X1, Y1, X2, Y2, W, Joined(Text1, Text2, Text3));
    const std::string Button = Options.Button.empty() ? GetText(303) : std::string(Options.Button);
    VideoWriteStr(X1 + W / 2 - 3, Y2 - 1, ButtonAttr, "[ " + PadCut(Button, 4) + " ]");
    for (;;) {
        const uint8_t Key = console::ReadKey();
        if (Key == KEY_ENTER || (Key == KEY_ESC && Options.EscCloses)) break;
        // The second read happens only after a zero byte; any other scan code is consumed and
        // ignored.
        if (Key == 0 && console::ReadKey() == SCAN_SHIFT_F10) CallShiftF10Hook();
    }
    console::FlushKeys();
    if (SaveScreen) PopScreen();
}

} // namespace qv::setup
