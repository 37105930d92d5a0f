#pragma once
// The keyword search: an alphabetical list of the main file's keywords in a
// window over the menu, found by typing their first letters, with the help
// text and current value of the keyword under the cursor (through the main
// menu's own hooks); Enter opens the keyword's dialog and returns to the list.
#include <string_view>

namespace qv::setup {

// The window; the main menu's F7 hook and command 105.
void KeywordSearch();

// The last entry the search reaches: the keywords of the main file.
inline constexpr int SEARCH_LAST_ENTRY = 98;
inline constexpr int SEARCH_TEXT_MAX = 20;

// The first keyword (0..98) that starts with Text (upper case) is placed in
// the middle row of a 14-row list: Top and Cursor are set, true. No match:
// both stay, false. An empty text matches entry 0.
bool SearchKeyword(std::string_view Text, int& Top, int& Cursor);

} // namespace qv::setup
