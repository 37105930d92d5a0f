#pragma once
// The page of the internal log viewer: one screen of visible lines read from
// a file of any size, and the moves that page it both ways, line by line, by
// pages, to either end and from day to day. Only the page's lines are held;
// moving back reads the file backwards. Nothing here draws.
//
// Each row keeps the offset of the visible line shown on it (not of hidden
// lines before it), so a marked area from one row's offset to another's
// always holds both rows' lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/log_reader.h"

namespace qv {

// Characters of a line the page keeps (and shows, with horizontal scrolling).
inline constexpr size_t VIEWER_LINE_LEN = 128;

struct ViewerPage_T {
    LogReader File;
    int Rows = 18;     // R: text rows of the window
    int PageLines = 0; // rows filled
    // Rows 1..Rows; entry 0 unused.
    std::vector<std::string> Lines;
    std::vector<int64_t> RowOffsets;
    int64_t PageStart = 0;  // where the last fill began
    int64_t PageEnd = 0;    // the read position behind the last row
    bool MoreBelow = false; // a visible line follows the page
    bool HideActive = true;
    uint8_t LogType = 255;  // for the day jumps; 255: no dates known
    uint8_t DateColumn = 1; // the message column its dates are read with
    // What the file looked like when it was last read.
    int64_t KnownSize = 0;
    int64_t KnownMtimeNs = 0;
    uint64_t KnownInode = 0;
};

// Opens Path for a page of Rows rows. False when it cannot be opened.
bool OpenViewerPage(ViewerPage_T& Page, const std::string& Path, int Rows);

// True when Line is shown under the page's hide setting (HIDE_LINE rules and
// the folding of empty runs).
bool IsPageLineVisible(const ViewerPage_T& Page, std::string_view Line);

// The line as a row shows it: cut to VIEWER_LINE_LEN, bell, backspace and
// tab as blanks.
std::string RowText(std::string_view Line);

// Reads the next visible line from the file's position; Offset is its start.
// False at the end of the file.
bool ReadVisibleLine(ViewerPage_T& Page, std::string_view& Line, int64_t& Offset);

// The start of the N-th visible line before From (a line start), or of the
// file; Passed (when given) counts the visible lines gone back over.
int64_t BackVisibleLines(ViewerPage_T& Page, int64_t From, int N, int* Passed = nullptr);

// Fills the page from the line start From.
void FillPage(ViewerPage_T& Page, int64_t From);

// The moves of the arrow, page and end keys (not in marking mode).
void PageLineDown(ViewerPage_T& Page);
void PageLineUp(ViewerPage_T& Page);
void PageNext(ViewerPage_T& Page);
void PagePrevious(ViewerPage_T& Page);
void PageToStart(ViewerPage_T& Page);
void PageToEnd(ViewerPage_T& Page);
// Tab: the hidden lines shown or hidden again, the page kept where it is.
void PageToggleHidden(ViewerPage_T& Page);

// The day jumps: the first line of the other day stands in the middle row.
void ViewerPrevDay(ViewerPage_T& Page);
void ViewerNextDay(ViewerPage_T& Page);

// When the file shrank, grew or was replaced since it was last read, it is
// opened again and the page read anew from where it stands (or from the
// new end when that lies before it). True when the page changed.
bool RefreshChangedFile(ViewerPage_T& Page);

// The offset behind the visible line on row Row (the next row's line or
// the page end).
int64_t OffsetBehindRow(const ViewerPage_T& Page, int Row);

} // namespace qv
