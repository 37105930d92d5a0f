/*
 * Keeps one screen of a log file as row texts and byte offsets. The moves work out the offset of a
 * new top line, often by reading backwards with BackVisibleLines, and hand it to FillPage, which
 * reads the rows forwards again. The scans share the file's read position, so they seek before
 * they read. They also share LastShownLineEmpty, which is set to 0 before a scan so that it does
 * not start with what an earlier one left behind.
 */
#include "viewer/log_viewer_page.h"

#include <sys/stat.h>

#include <algorithm>

#include "config/highlight_rules.h"
#include "viewer/log_type_detect.h"

namespace qv {

namespace {

// Size stays -1 when the file cannot be examined, which RefreshChangedFile takes as gone.
struct FileStamp_T {
    int64_t Size = -1;
    int64_t MtimeNs = 0;
    uint64_t Inode = 0;
};

FileStamp_T StampOf(const std::string& Path) {
    FileStamp_T Stamp;
    struct stat St {};
    if (::stat(Path.c_str(), &St) != 0) return Stamp;
    Stamp.Size = St.st_size;
    // Seconds and nanoseconds become one number, so 2 s and 5 ns give 2000000005 and two writes
    // within a second can still differ.
    Stamp.MtimeNs = static_cast<int64_t>(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec;
    Stamp.Inode = St.st_ino;
    return Stamp;
}

void Remember(ViewerPage_T& Page, const FileStamp_T& Stamp) {
    Page.KnownSize = Stamp.Size;
    Page.KnownMtimeNs = Stamp.MtimeNs;
    Page.KnownInode = Stamp.Inode;
}

bool IsDateLine(const ViewerPage_T& Page, std::string_view Line, Date_T& Date) {
    return ParseViewerDate(Line, Page.LogType, Page.DateColumn, Date);
}

// Reads backwards from the current position to the nearest visible dated
// line; the position is left at its start. False at the file start.
bool BackToDatedLine(ViewerPage_T& Page, Date_T& Date) {
    std::string_view Line;
    while (Page.File.ReadPrevLine(Line)) {
        // Hidden lines are passed over even when dated, so a day jump does not aim at a line the
        // page would not show.
        if (IsPageLineVisible(Page, Line) && IsDateLine(Page, Line, Date)) return true;
    }
    return false;
}

// Reads forwards to the first visible dated line whose date is not Date and
// stops behind it. False at the file end.
bool ForwardPastDay(ViewerPage_T& Page, const Date_T& Date) {
    std::string_view Line;
    Date_T Other;
    while (Page.File.ReadLine(Line)) {
        if (IsPageLineVisible(Page, Line) && IsDateLine(Page, Line, Other) && !(Other == Date))
            return true;
    }
    return false;
}

} // namespace

bool OpenViewerPage(ViewerPage_T& Page, const std::string& Path, int Rows) {
    Page.Rows = std::max(Rows, 1);
    // Rows count from 1, hence the extra entry. The page is still empty after opening; FillPage
    // has to follow.
    Page.Lines.assign(static_cast<size_t>(Page.Rows) + 1, std::string());
    Page.RowOffsets.assign(static_cast<size_t>(Page.Rows) + 1, 0);
    Page.PageLines = 0;
    if (!Page.File.Open(Path)) return false;
    Remember(Page, StampOf(Path));
    return true;
}

bool IsPageLineVisible(const ViewerPage_T& Page, std::string_view Line) {
    return IsLineVisible(Line, Page.HideActive);
}

std::string RowText(std::string_view Line) {
    std::string Text(Line.substr(0, VIEWER_LINE_LEN));
    // One byte is replaced by one blank, so a byte column in the file's line is the same column in
    // the row.
    for (char& C : Text)
        if (C == 7 || C == 8 || C == 9) C = ' ';
    return Text;
}

bool ReadVisibleLine(ViewerPage_T& Page, std::string_view& Line, int64_t& Offset) {
    while (Page.File.ReadLine(Line)) {
        if (IsPageLineVisible(Page, Line)) {
            Offset = Page.File.LineOffset();
            return true;
        }
    }
    return false;
}

int64_t BackVisibleLines(ViewerPage_T& Page, int64_t From, int N, int* Passed) {
    LastShownLineEmpty = 0;
    Page.File.Seek(From);
    int Count = 0;
    // With N 0 this value is returned unchanged, which the day jumps rely on when a one-row page
    // makes Half 0.
    int64_t At = From;
    std::string_view Line;
    while (Count < N && Page.File.ReadPrevLine(Line)) {
        if (IsPageLineVisible(Page, Line)) {
            ++Count;
            At = Page.File.LineOffset();
        }
    }
    // Hidden lines before the file's first visible line stay out of view
    // only when the file start was not reached.
    if (Count < N) At = 0;
    if (Passed != nullptr) *Passed = Count;
    LastShownLineEmpty = 0;
    return At;
}

// RowOffsets is not cleared, so its entries count only up to PageLines.
void FillPage(ViewerPage_T& Page, int64_t From) {
    LastShownLineEmpty = 0;
    for (auto& L : Page.Lines)
        L.clear();
    Page.PageLines = Page.Rows;
    Page.PageStart = From;
    Page.File.Seek(From);
    std::string_view Line;
    int64_t Offset = From;
    for (int Row = 1; Row <= Page.Rows; ++Row) {
        if (!ReadVisibleLine(Page, Line, Offset)) {
            Page.PageLines = Row - 1;
            break;
        }
        Page.RowOffsets[static_cast<size_t>(Row)] = Offset;
        Page.Lines[static_cast<size_t>(Row)] = RowText(Line);
    }
    // Taken before the look-ahead below, which moves the read position past the next visible line.
    Page.PageEnd = Page.File.Position();
    // A following visible line decides the down arrow and whether the page
    // can move on.
    Page.MoreBelow = false;
    if (Page.PageLines == Page.Rows) {
        int64_t Ignored = 0;
        Page.MoreBelow = ReadVisibleLine(Page, Line, Ignored);
    }
    LastShownLineEmpty = 0;
}

void PageLineDown(ViewerPage_T& Page) {
    if (!Page.MoreBelow) return;
    // A page with a single row has no second offset, so it moves on to PageEnd.
    FillPage(Page, Page.PageLines >= 2 ? Page.RowOffsets[2] : Page.PageEnd);
}

void PageLineUp(ViewerPage_T& Page) {
    const int64_t Top = Page.PageLines > 0 ? Page.RowOffsets[1] : Page.PageStart;
    if (Top == 0) return;
    FillPage(Page, BackVisibleLines(Page, Top, 1));
}

void PageNext(ViewerPage_T& Page) {
    if (Page.MoreBelow) FillPage(Page, Page.PageEnd);
}

void PagePrevious(ViewerPage_T& Page) {
    const int64_t Top = Page.PageLines > 0 ? Page.RowOffsets[1] : Page.PageStart;
    // With fewer than Rows visible lines above, this starts at 0 and the new page overlaps the old
    // one.
    FillPage(Page, BackVisibleLines(Page, Top, Page.Rows));
}

void PageToStart(ViewerPage_T& Page) {
    FillPage(Page, 0);
}

void PageToEnd(ViewerPage_T& Page) {
    if (!Page.MoreBelow && Page.PageLines > 0) return;
    FillPage(Page, BackVisibleLines(Page, Page.File.FileSize(), Page.Rows));
}

void PageToggleHidden(ViewerPage_T& Page) {
    const int64_t Top = Page.PageLines > 0 ? Page.RowOffsets[1] : Page.PageStart;
    // Top is taken before the switch; if that line is now hidden, FillPage goes on to the next
    // visible one.
    Page.HideActive = !Page.HideActive;
    FillPage(Page, Top);
}

void ViewerPrevDay(ViewerPage_T& Page) {
    const int Half = Page.Rows / 2;
    // 18 rows give Half 9 and row 10; a page with only 4 lines filled uses row 4.
    const int Middle = std::clamp(Half + 1, 1, std::max(Page.PageLines, 1));
    const int64_t From =
        Page.PageLines > 0 ? Page.RowOffsets[static_cast<size_t>(Middle)] : Page.PageStart;
    LastShownLineEmpty = 0;
    Page.File.Seek(From);
    Date_T Day;
    int64_t Target = 0;
    if (BackToDatedLine(Page, Day)) {
        Date_T Before;
        bool Found = false;
        // Day is the date of the nearest dated line above the middle row. Going back to a line of
        // another date and then forwards past that date ends on Day's first line. From the first
        // line of the 3rd, Day is the 2nd, and the scan turns round at the 1st.
        while (BackToDatedLine(Page, Before)) {
            if (!(Before == Day)) {
                Found = true;
                break;
            }
        }
        if (Found && ForwardPastDay(Page, Before)) Target = Page.File.LineOffset();
    }
    FillPage(Page, BackVisibleLines(Page, Target, Half));
}

void ViewerNextDay(ViewerPage_T& Page) {
    const int Half = Page.Rows / 2;
    const int Middle = std::clamp(Half + 1, 1, std::max(Page.PageLines, 1));
    // Starting behind the middle row lets its own date count as the current day.
    int64_t From = Page.PageLines > 0 ? OffsetBehindRow(Page, Middle) : Page.PageStart;
    LastShownLineEmpty = 0;
    Page.File.Seek(From);
    Date_T Day;
    const bool HaveDay = BackToDatedLine(Page, Day);
    Page.File.Seek(From);
    if (!HaveDay) {
        // Without a dated line above, the first dated line below begins the
        // next day.
        std::string_view Line;
        int64_t At = 0;
        while (ReadVisibleLine(Page, Line, At)) {
            if (IsDateLine(Page, Line, Day)) {
                FillPage(Page, BackVisibleLines(Page, At, Half));
                return;
            }
        }
        return;
    }
    // At the last day the page stays where it is.
    if (!ForwardPastDay(Page, Day)) return;
    FillPage(Page, BackVisibleLines(Page, Page.File.LineOffset(), Half));
}

bool RefreshChangedFile(ViewerPage_T& Page) {
    const FileStamp_T Now = StampOf(Page.File.Path());
    if (Now.Size < 0) return false; // gone: the open descriptor still reads it
    if (Now.Size == Page.KnownSize && Now.MtimeNs == Page.KnownMtimeNs &&
        Now.Inode == Page.KnownInode)
        return false;
    const std::string Path = Page.File.Path();
    // A failed opening leaves the known stamp alone, so the next call tries again.
    if (!Page.File.Open(Path)) return false;
    Remember(Page, Now);
    int64_t Top = Page.PageLines > 0 ? Page.RowOffsets[1] : Page.PageStart;
    // An offset from the old contents may lie past the new end or inside a line. With Top 5000 and
    // a new size of 3000, the page is filled back from 3000.
    if (Top >= Now.Size || !Page.File.EndsLine(Top)) {
        FillPage(Page, BackVisibleLines(Page, Now.Size, Page.Rows));
    } else {
        FillPage(Page, Top);
    }
    return true;
}

int64_t OffsetBehindRow(const ViewerPage_T& Page, int Row) {
    if (Row < 1 || Row > Page.PageLines) return Page.PageEnd;
    // Only the reader's position moves; the rows and offsets of the page stay as they are.
    auto& File = const_cast<LogReader&>(Page.File);
    File.Seek(Page.RowOffsets[static_cast<size_t>(Row)]);
    std::string_view Line;
    File.ReadLine(Line);
    return File.Position();
}

} // namespace qv
