#pragma once
// The internal log viewer: a text file of any size in a window over the main
// window, paged both ways, with the HIDE_LINE and highlight rules, day jumps,
// search, marking, writing to a file, netmail to the session's caller and the
// external editor. It shows the session extracts, the file list, the logs of
// the LOG list and reports or statistics sent to the screen.
//
// Callers outside the detail views (reports, statistics) use ShowTextFile.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// What the viewer shows; it decides which keys act (write, netmail, editor,
// day jumps).
enum ViewKind_T : uint8_t {
    VIEW_MAILER_EXTRACT = 1,
    VIEW_BBS_EXTRACT = 2,
    VIEW_LOG_FILE = 3,
    VIEW_WHOLE_LOG = 4, // the whole mailer log from a session's first line
    VIEW_REPORT = 5,    // a report or statistics sent to the screen
    VIEW_FILE_LIST = 6,
    VIEW_FAX_EXTRACT = 7,
};

// The log type code of the lines shown: a mailer type 0..49, a BBS type + 50,
// LOG_TYPE_BGFAX, or LOG_TYPE_DETECT (the viewer finds it out).
inline constexpr uint8_t LOG_TYPE_BBS_BASE = 50;
inline constexpr uint8_t LOG_TYPE_BGFAX = 101;
inline constexpr uint8_t LOG_TYPE_DETECT = 255;

// The viewer's search, kept from call to call.
struct ViewerSearch_T {
    std::string Text; // at most 70; upper-cased unless CaseSensitive
    uint8_t CaseSensitive = 0;
    uint8_t Backward = 0;
    int FoundRow = 0;        // row of the last match on the page, 0 = none
    int64_t FoundColumn = 0; // its column in the line
};
extern ViewerSearch_T ViewerSearch;

// Shows FileName titled Title from the line at StartOffset until the user
// leaves the viewer. A missing or empty file is reported and nothing shown
// (false).
bool RunLogViewer(const std::string& FileName, std::string_view Title, int64_t StartOffset,
                  uint8_t Kind, uint8_t LogType);

// A report or statistics result on the screen.
inline bool ShowTextFile(const std::string& FileName, std::string_view Title) {
    return RunLogViewer(FileName, Title, 0, VIEW_REPORT, LOG_TYPE_DETECT);
}

} // namespace qv
