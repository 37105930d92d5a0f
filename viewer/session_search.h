#pragma once
// Session search and filter: the search settings (`Search`), which sessions
// the list shows (the list kind, the session-kind filter and a filter by
// the text of the sessions' log lines), and moving the list cursor to the
// next session that matches. The main loop applies the search after every
// load and every change of the list kind; `Search` lives for the whole run
// and is kept in QUORV.SAV.
#include <cstdint>
#include <string>

#include "viewer/list_position.h"

namespace qv {

inline constexpr size_t SEARCH_TEXT_LEN = 70;

// How the two texts combine (0 before the first search of a fresh start).
inline constexpr uint8_t LINK_NONE = 1; // only Text1 counts
inline constexpr uint8_t LINK_AND = 2;
inline constexpr uint8_t LINK_OR = 3;
inline constexpr uint8_t LINK_AND_NOT = 4; // Text1 found and Text2 not
inline constexpr uint8_t LINK_MAX = LINK_AND_NOT;

// What a search does with its result (0 before the first search).
inline constexpr uint8_t DISPLAY_FILTER = 1;
inline constexpr uint8_t DISPLAY_MARK_NEXT = 2;
inline constexpr uint8_t DISPLAY_MAX = DISPLAY_MARK_NEXT;

struct SearchQuery_T {
    std::string Text1; // empty: no search
    std::string Text2;
    uint8_t Link = 0;
    uint8_t DisplayMode = 0;
    bool CaseSensitive = false;
    friend bool operator==(const SearchQuery_T&, const SearchQuery_T&) = default;
};

extern SearchQuery_T Search;

// Every session's Visible from the list kind and the session-kind filter.
void ResetVisibility();

// ResetVisibility, then the search: in filter mode the normal list shows only
// the connected sessions that match (the list starts at its top); in
// mark mode with MarkNext the cursor moves to the next matching session of
// the side shown. Without case sensitivity the texts are upper-cased here for
// good (the dialog and QUORV.SAV show them so).
void ApplySearch(bool MarkNext);

// Where the list stands once the session in row-map position Row is marked:
// under the cursor, in the middle of the window when there is room, and near
// the end of the side the window ends with the side's last row.
ListPosition_T MarkedPosition(int32_t Row, const ListRange_T& Range);

// The list's filter commands.
void SearchCommand();     // the search dialog on the normal list of every kind
void ClearSearchFilter(); // Ctrl+F
void NextSessionKind();   // all -> mailer -> online calls; a kind empties Text1
void ToggleListKind();    // normal list <-> calls without connect

} // namespace qv
