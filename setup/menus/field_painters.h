#pragma once
// The painters of the help window: label-and-value lines, the page counter
// of list dialogs, word-wrapped help inside dialogs; and the word wrapping
// that the explanation box and the modal boxes share. Rows are counted from
// the help window's top line (Layout.HelpY); Clear first clears and frames
// the window.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::setup {

inline constexpr std::string_view COLOUR_SAMPLE = "-< TEXT >-";

void ClearHelpWindow();
void PaintTextLine(std::string_view Label, int Row, std::string_view Value, int Width, bool Clear);
void PaintTextBelow(std::string_view Label, int Row, std::string_view Value, int Width, bool Clear);
void PaintNumberLine(std::string_view Label, int Row, int32_t Value, int Width, bool Clear);
// Value 1 or 0 shows text 300 or 301; any other value shows nothing.
void PaintYesNoLine(std::string_view Label, int Row, uint8_t Value, bool Clear);
void PaintFlagLine(std::string_view Label, int Row, uint8_t Value, std::string_view TrueText,
                   std::string_view FalseText, bool Clear);
// The label at column HelpX + Col, the value right after it.
void PaintYesNoAt(std::string_view Label, int Col, int Row, uint8_t Value, bool Clear);
// ChoiceTexts entry Index; an index outside the choices shows nothing.
void PaintChoiceLine(std::string_view Label, int Row, int Index, bool Clear);
void PaintColourSample(std::string_view Label, int Row, uint8_t Attr, bool Clear);
// "1 entry" or "N entries" (texts 264 and 263, shifted by TextBase).
void PaintEntryCount(int N, bool Clear);
// "[ Entry i of n ]" on the top frame line, or "[ New entry ]" beyond the
// last entry; Show false redraws the frame without it.
void HelpWindowHeader(int Index, int Count, bool Show);
// Text1 + Text2 wrapped to Width at (X+1, Y+1).., at most 7 lines, after
// clearing that area.
void HelpWindowText(int X, int Y, std::string_view Text1, std::string_view Text2, int Width);

// Lines of Width characters (padded): breaks after a blank or a hyphen; a
// word longer than the line is cut at the width. With TildeBreaks a "~"
// ends its line (and shows as a blank).
std::vector<std::string> WrapText(std::string_view Text, int Width, int MaxLines, bool TildeBreaks);

} // namespace qv::setup
