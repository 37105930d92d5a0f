#pragma once
// A framed box of text lines that stays until a key is pressed: the key helps
// of the session list and the internal viewer, and the F1 help of forms.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

inline constexpr size_t HELP_BOX_TEXT_SIZE = 1800;
inline constexpr size_t HELP_BOX_TITLE_LEN = 70;

struct HelpBox_T {
    int X = 1;
    int Y = 1;
    int Width = 0;
    int Height = 0;
    std::string Title;
    std::string Text; // the lines, each ended by a carriage return
};

// Place and size; the text is emptied.
void HelpBoxSetWindow(HelpBox_T& Box, int X, int Y, int Width, int Height);
// The title, cut to 70 characters.
void HelpBoxSetTitle(HelpBox_T& Box, std::string_view Title);
// Appends a line; one that would fill the text area to 1800 characters or
// more is dropped.
void HelpBoxAddLine(HelpBox_T& Box, std::string_view Line);
// Shows the box until a key is pressed; the key is dropped and the screen
// under the box restored.
void HelpBoxShow(const HelpBox_T& Box);
void HelpBoxDone(HelpBox_T& Box);

} // namespace qv
