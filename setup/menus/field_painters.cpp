/*
 * Draws labels and values into the help window, at places counted from its top left corner, and
 * breaks text into lines. The painters share Layout, which gives the window's corner, its height
 * and the shift of the text numbers, so it has to be set before the first call. A label-and-value
 * painter clears the window if asked, writes the label and then puts the value behind or below it.
 * WrapText touches no screen; HelpWindowText draws the lines it returns.
 */
#include "setup/menus/field_painters.h"

#include <algorithm>

#include "setup/menus/field_widgets.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {

ScreenLayout_T Layout;

namespace {

int LabelLen(std::string_view Label) {
    return static_cast<int>(Label.size());
}

// Clearing comes first because it wipes the whole inside of the window. In a group of lines, Clear
// therefore belongs to the first call only.
void WriteLabel(std::string_view Label, int Row, bool Clear) {
    if (Clear) ClearHelpWindow();
    VideoWriteStr(Layout.HelpX + 2, Layout.HelpY + Row, LabelAttr, Label);
}

// Either text takes four cells, so a shorter word covers the rest of a longer one. A Value above 1
// writes nothing, and what stood in those cells stays.
void WriteYesNo(int X, int Y, uint8_t Value, std::string_view TrueText,
                std::string_view FalseText) {
    if (Value == 1)
        VideoWriteStr(X, Y, ValueAttr, PadCut(TrueText, 4));
    else if (Value == 0)
        VideoWriteStr(X, Y, ValueAttr, PadCut(FalseText, 4));
}

} // namespace

void ClearHelpWindow() {
    const int X = Layout.HelpX, Y = Layout.HelpY;
    VideoClearRect(X + 1, Y + 1, X + 68, Y + Layout.HelpHeight, HelpFillAttr);
    VideoFrame(X, Y, X + 69, Y + Layout.HelpHeight + 1, HelpFrameAttr, DOUBLE_FRAME);
    VideoShadow(X, Y, X + 69, Y + Layout.HelpHeight + 1, PANEL_SHADOW_ATTR);
}

void PaintTextLine(std::string_view Label, int Row, std::string_view Value, int Width, bool Clear) {
    WriteLabel(Label, Row, Clear);
    // The label starts at HelpX + 2, so + 3 leaves one blank column behind it: a label of 10
    // characters ends at HelpX + 11 and the value starts at HelpX + 13.
    VideoWriteStr(Layout.HelpX + LabelLen(Label) + 3, Layout.HelpY + Row, ValueAttr,
                  PadCut(Value, Width));
}

void PaintTextBelow(std::string_view Label, int Row, std::string_view Value, int Width,
                    bool Clear) {
    WriteLabel(Label, Row, Clear);
    VideoWriteStr(Layout.HelpX + 2, Layout.HelpY + Row + 1, ValueAttr, PadCut(Value, Width));
}

void PaintNumberLine(std::string_view Label, int Row, int32_t Value, int Width, bool Clear) {
    WriteLabel(Label, Row, Clear);
    std::string Text = std::to_string(Value);
    // Right-aligned: 42 in a Width of 5 gets three blanks in front. A number longer than Width is
    // not cut.
    if (static_cast<int>(Text.size()) < Width)
        Text.insert(0, static_cast<size_t>(Width) - Text.size(), ' ');
    VideoWriteStr(Layout.HelpX + LabelLen(Label) + 3, Layout.HelpY + Row, ValueAttr, Text);
}

void PaintYesNoLine(std::string_view Label, int Row, uint8_t Value, bool Clear) {
    PaintFlagLine(Label, Row, Value, GetText(300), GetText(301), Clear);
}

void PaintFlagLine(std::string_view Label, int Row, uint8_t Value, std::string_view TrueText,
                   std::string_view FalseText, bool Clear) {
    WriteLabel(Label, Row, Clear);
    WriteYesNo(Layout.HelpX + LabelLen(Label) + 3, Layout.HelpY + Row, Value, TrueText, FalseText);
}

void PaintYesNoAt(std::string_view Label, int Col, int Row, uint8_t Value, bool Clear) {
    if (Clear) ClearHelpWindow();
    // No gap is added between label and value here; a blank between them has to be part of Label.
    VideoWriteStr(Layout.HelpX + Col, Layout.HelpY + Row, LabelAttr, Label);
    WriteYesNo(Layout.HelpX + Col + LabelLen(Label), Layout.HelpY + Row, Value, GetText(300),
               GetText(301));
}

void PaintChoiceLine(std::string_view Label, int Row, int Index, bool Clear) {
    WriteLabel(Label, Row, Clear);
    if (Index < 1 || Index > MAX_CHOICES) return;
    VideoWriteStr(Layout.HelpX + LabelLen(Label) + 2, Layout.HelpY + Row, ValueAttr,
                  FieldGlobals.ChoiceTexts[static_cast<size_t>(Index)]);
}

void PaintColourSample(std::string_view Label, int Row, uint8_t Attr, bool Clear) {
    WriteLabel(Label, Row, Clear);
    VideoWriteStr(Layout.HelpX + LabelLen(Label) + 3, Layout.HelpY + Row, Attr, COLOUR_SAMPLE);
}

void PaintEntryCount(int N, bool Clear) {
    if (Clear) ClearHelpWindow();
    const std::string Text = N == 1 ? GetText(264 + Layout.TextBase)
                                    : std::to_string(N) + " " + GetText(263 + Layout.TextBase);
    VideoWriteStr(Layout.HelpX + 2, Layout.HelpY + 1, LabelAttr, Text);
}

void HelpWindowHeader(int Index, int Count, bool Show) {
    const int X = Layout.HelpX, Y = Layout.HelpY;
    if (!Show) {
        VideoFrame(X, Y, X + 69, Y + Layout.HelpHeight + 1, HelpFrameAttr, DOUBLE_FRAME);
        return;
    }
    const int Base = Layout.TextBase;
    // An Index past Count stands for an entry still to be made: with 3 entries, Index 4 takes text
    // 262, while Index 3 shows both numbers.
    const std::string Inside = Count < Index ? GetText(262 + Base)
                                             : GetText(260 + Base) + std::to_string(Index) +
                                                   GetText(261 + Base) + std::to_string(Count);
    // The line characters behind the bracket cover the end of a longer header: going from entry 10
    // to entry 9 makes it one cell shorter.
    VideoWriteStr(X + 2, Y, HelpFrameAttr, "[ " + Inside + " ]" + FillString(8, '\xCD'));
}

void HelpWindowText(int X, int Y, std::string_view Text1, std::string_view Text2, int Width) {
    VideoClearRect(X + 1, Y + 1, X + Width, Y + 7, HelpFillAttr);
    // The two texts are joined with nothing between them, so a blank has to come with one of them.
    // The limit of 7 lines matches the 7 rows cleared above; further text is dropped.
    const std::vector<std::string> Lines =
        WrapText(std::string(Text1) + std::string(Text2), Width, 7, false);
    for (size_t I = 0; I < Lines.size(); ++I)
        VideoWriteStr(X + 1, Y + 1 + static_cast<int>(I), LabelAttr, Lines[I]);
}

std::vector<std::string> WrapText(std::string_view Source, int Width, int MaxLines,
                                  bool TildeBreaks) {
    std::vector<std::string> Lines;
    if (Width < 1) return Lines;
    std::string Text(Source);
    // The added blank gives the last word a break to end on. Without it "one two" in a Width of 10
    // would be split after "one".
    Text += ' ';
    const auto IsBreak = [&](size_t I) { return Text[I] == ' ' || Text[I] == '-'; };
    size_t S = 0; // 0-based start of the line
    const size_t W = static_cast<size_t>(Width);
    while (static_cast<int>(Lines.size()) < MaxLines && S < Text.size()) {
        const size_t Limit = std::min(S + W - 1, Text.size() - 1);
        size_t E = Limit;
        const size_t Tilde = TildeBreaks ? Text.find('~', S) : std::string::npos;
        if (Tilde != std::string::npos && Tilde + 1 <= S + W - 2 + 1 && Tilde + 1 < Text.size()) {
            Text[Tilde] = ' ';
            E = Tilde + 1;
        } else {
            // For "one two three" and Width 10, Limit is 9, inside "three". E goes back to the
            // blank at 7, and the next line starts at 8.
            while (E > S && !IsBreak(E))
                --E;
            // A word longer than the line is cut at the width.
            if (E == S && !IsBreak(E)) E = Limit;
        }
        Lines.push_back(PadCut(std::string_view(Text).substr(S, E - S + 1), Width));
        S = E + 1;
    }
    return Lines;
}

} // namespace qv::setup
