#pragma once
// Finding a text in the file of the internal log viewer: the file is read in
// large blocks straight from the disk, not line by line, so a search runs
// through gigabytes at the disk's pace and finds the text anywhere in a line
// of any length. Only visible lines (under the page's hide setting) count.
#include <cstdint>
#include <string_view>

#include "viewer/log_viewer_page.h"

namespace qv {

struct TextHit_T {
    int64_t LineStart = 0; // offset of the line holding the text
    int64_t Column = 0;    // 1-based column of the text in that line
};

// ASCII letters upper-cased, every other byte as it is: the fold the search
// applies to the text and to the lines alike, as the session search does.
char FoldSearchChar(char C);

// The first visible line at or after From (a line start) that holds Text.
// Without CaseSensitive, Text must be folded already. The file is read up to
// Until (a search that goes on from the top ends where the first one began).
bool FindTextForward(ViewerPage_T& Page, std::string_view Text, bool CaseSensitive, int64_t From,
                     TextHit_T& Hit, int64_t Until = INT64_MAX);
// The last visible line that starts before Before (a line start) and holds
// Text. The file is read back down to Since.
bool FindTextBackward(ViewerPage_T& Page, std::string_view Text, bool CaseSensitive, int64_t Before,
                      TextHit_T& Hit, int64_t Since = 0);

} // namespace qv
