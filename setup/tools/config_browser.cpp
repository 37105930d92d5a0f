/*
 * Lists the files of a configuration set and shows the chosen one in a viewer on top of the list.
 * BrowseConfigFiles copies names and paths, then loops: draw, read a key, move or open.
 * ViewConfigFile reads the file afresh from disk through ReadBrowsedFile, SplitBrowsedText turns
 * its bytes into masked lines, and a similar loop scrolls a Viewer_T over them. Both push the
 * screen before drawing and pop it after ESC, so the list reappears when the viewer closes.
 */
#include "setup/tools/config_browser.h"

#include <algorithm>
#include <fstream>

#include "setup/config/keyword_table.h"
#include "setup/menus/menu.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"
#include "setup/tools/assistant_mode.h"
#include "setup/tools/tool_keys.h"

namespace qv::setup {

namespace {

constexpr int TEXT_BROWSER_TITLE = 432;

namespace scan = platform::scan;
using namespace toolkeys;

constexpr size_t LIST_MAX = 51;
constexpr size_t LIST_NAME_MAX = 50;
constexpr int LIST_ROWS = 9;

constexpr uint8_t VIEW_FRAME_ATTR = 0x1F;
constexpr uint8_t VIEW_TEXT_ATTR = 0x1E;
constexpr uint8_t VIEW_COMMENT_ATTR = 0x1B;
// Rows and width are the inside of the viewer's box (columns 2 to 79, rows 2 to 22); they must
// change together with the coordinates in ViewConfigFile and DrawViewer.
constexpr int VIEW_ROWS = 19;
constexpr int VIEW_WIDTH = 76;
constexpr int VIEW_STEP = 18; // a page, and the lines from top to bottom line
constexpr int FIRST_COLUMN_MAX = 45;

constexpr char SCROLL_UP = '\x1E', SCROLL_DOWN = '\x1F', SCROLL_LEFT = '\x11',
               SCROLL_RIGHT = '\x10', SCROLL_TRACK = '\xB1', LIST_MARK = '\xFE';

void AddLine(BrowsedFile_T& File, std::string_view Line) {
    std::string Shown = MaskedLine(Line);
    if (Shown.size() > BROWSER_LINE_MAX) Shown.resize(BROWSER_LINE_MAX);
    File.Lines.push_back(std::move(Shown));
}

// The list window's rows and scroll bar.
void DrawList(const std::vector<std::string>& Names, int Top, int Cursor) {
    const MenuColors_T& C = MenuGlobals.Colors;
    for (int R = 0; R < LIST_ROWS; ++R) {
        const size_t E = static_cast<size_t>(Top + R);
        if (E < Names.size())
            VideoWriteStr(27, 5 + R, R == Cursor ? C.BarHot : C.Item, PadCut(Names[E], 27));
        else
            VideoWriteStr(26, 5 + R, C.Item, FillString(29, ' '));
    }
    const int Last = static_cast<int>(Names.size()) - 1;
    VideoPutCell(55, 5, SCROLL_UP, C.Item);
    VideoPutCell(55, 13, SCROLL_DOWN, C.Item);
    // Maps the selected entry to the seven track cells: with 13 files, index 4 gives 6 * 4 / 12 =
    // 2. With one file or none, Last is 0 or -1, hence the test.
    const int Mark = Last > 0 ? 6 * (Top + Cursor) / Last : 0;
    for (int I = 0; I < 7; ++I)
        VideoPutCell(55, 6 + I, I == Mark ? LIST_MARK : SCROLL_TRACK, C.Item);
}

struct Viewer_T {
    std::vector<std::string> Lines;
    int Top = 0;
    int FirstColumn = 1;
    int LastLine() const { return static_cast<int>(Lines.size()) - 1; }
    // Scrolling down ends once this is the last line: with 30 lines Top stops at 12, the last line
    // stands on the 18th row and the 19th is blank.
    int Bottom() const { return std::min(Top + VIEW_STEP - 1, LastLine()); }
};

void DrawTextRow(int Y, std::string_view Line, int FirstColumn) {
    std::string Visible;
    // substr throws when it starts beyond the end, as it would for a short line once the view is
    // scrolled right.
    if (static_cast<size_t>(FirstColumn - 1) < Line.size())
        Visible = std::string(Line.substr(FirstColumn - 1, VIEW_WIDTH));
    Visible = PadCut(Visible, VIEW_WIDTH);
    const size_t Semi = Line.find(';');
    // The 1-based column of the first semicolon, 0 for none. At column 11 with FirstColumn 5,
    // cells from index 6 on are comment; once it has scrolled off to the left, the whole row is.
    const int P = Semi == std::string_view::npos ? 0 : static_cast<int>(Semi) + 1;
    int CommentFrom = VIEW_WIDTH; // cells from here on are comment
    if (P > FirstColumn)
        CommentFrom = P - FirstColumn;
    else if (P > 0)
        CommentFrom = 0;
    for (int I = 0; I < VIEW_WIDTH; ++I)
        VideoPutCell(3 + I, Y, static_cast<uint8_t>(Visible[static_cast<size_t>(I)]),
                     I >= CommentFrom ? VIEW_COMMENT_ATTR : VIEW_TEXT_ATTR);
}

void DrawViewer(const Viewer_T& V) {
    for (int R = 0; R < VIEW_ROWS; ++R) {
        const int L = V.Top + R;
        DrawTextRow(3 + R,
                    L <= V.LastLine() ? std::string_view(V.Lines[static_cast<size_t>(L)])
                                      : std::string_view(),
                    V.FirstColumn);
    }
    VideoPutCell(79, 3, SCROLL_UP, VIEW_FRAME_ATTR);
    VideoPutCell(79, 21, SCROLL_DOWN, VIEW_FRAME_ATTR);
    // The largest Top that scrolling allows, so the mark ends at 16, the last of the 17 cells.
    // Thirty lines give 12, and Top 6 then puts the mark at 8.
    const int Reach = V.LastLine() - (VIEW_STEP - 1);
    const int VMark = Reach > 0 ? 16 * V.Top / Reach : 0;
    for (int I = 0; I < 17; ++I)
        VideoPutCell(79, 4 + I, I == VMark ? '#' : SCROLL_TRACK, VIEW_FRAME_ATTR);
    VideoPutCell(18, 22, SCROLL_LEFT, VIEW_FRAME_ATTR);
    VideoPutCell(78, 22, SCROLL_RIGHT, VIEW_FRAME_ATTR);
    // At the largest FirstColumn this is 60 * 44 / 45 = 58, the last of the 59 cells.
    const int HMark = 60 * (V.FirstColumn - 1) / FIRST_COLUMN_MAX;
    for (int I = 0; I < 59; ++I)
        VideoPutCell(19 + I, 22, I == HMark ? '#' : SCROLL_TRACK, VIEW_FRAME_ATTR);
}

} // namespace

BrowsedFile_T SplitBrowsedText(std::string_view Content) {
    BrowsedFile_T File;
    if (!Content.empty() && Content.back() == '\x1A') Content.remove_suffix(1);
    size_t Start = 0;
    while (Start < Content.size()) {
        const size_t End = Content.find_first_of("\r\n", Start);
        if (End == std::string_view::npos) {
            AddLine(File, Content.substr(Start));
            break;
        }
        AddLine(File, Content.substr(Start, End - Start));
        Start = End + 1;
        // Without this step each CR LF would add an empty line.
        if (Content[End] == '\r' && Start < Content.size() && Content[Start] == '\n') ++Start;
    }
    // Empty content still yields one line, so the viewer's LastLine is at least 0.
    if (File.Lines.empty()) File.Lines.emplace_back();
    return File;
}

BrowsedFile_T ReadBrowsedFile(std::string_view Path) {
    BrowsedFile_T File;
    std::ifstream In{std::string(Path), std::ios::binary};
    if (!In) return File;
    File.Opened = true;
    std::string Content;
    char Chunk[65536];
    // The last, short read fails but still delivers bytes, so gcount decides: 70000 bytes arrive
    // as 65536 and 4464.
    while (In.read(Chunk, sizeof Chunk) || In.gcount() > 0)
        Content.append(Chunk, static_cast<size_t>(In.gcount()));
    const bool ReadError = In.bad();
    File = SplitBrowsedText(Content);
    // Set again, because the assignment above replaced the whole record.
    File.Opened = true;
    File.ReadError = ReadError;
    return File;
}

void ViewConfigFile(std::string_view Name, std::string_view Path) {
    BrowsedFile_T File = ReadBrowsedFile(Path);
    // Returns before PushScreen, so no copy is left on the stack.
    if (!File.Opened) return;
    Viewer_T V;
    V.Lines = std::move(File.Lines);
    PushScreen();
    VideoBox(2, 2, 79, 22, VIEW_FRAME_ATTR, VIEW_TEXT_ATTR, MenuGlobals.Colors.Shadow,
             DOUBLE_FRAME);
    std::string Title = " Datei: " + std::string(Name) + " ";
    if (Title.size() > 30) Title.resize(30);
    VideoWriteStr(2 + (78 - static_cast<int>(Title.size())) / 2, 2, MenuGlobals.Colors.Frame,
                  Title);
    const auto LineDown = [&] {
        if (V.Bottom() < V.LastLine()) ++V.Top;
    };
    const auto LineUp = [&] {
        if (V.Top > 0) --V.Top;
    };
    for (;;) {
        DrawViewer(V);
        const Key_T Key = ReadToolKey();
        if (Key.Char == ESC) break;
        // A key that carries a character does nothing here, even if its scan code is listed below.
        if (Key.Char != 0) continue;
        switch (Key.Scan) {
        case scan::Up:
            LineUp();
            break;
        case scan::Down:
            LineDown();
            break;
        case scan::PgUp:
            for (int I = 0; I < VIEW_STEP; ++I)
                LineUp();
            break;
        case scan::PgDn:
            for (int I = 0; I < VIEW_STEP; ++I)
                LineDown();
            break;
        case scan::Left:
            V.FirstColumn = std::max(1, V.FirstColumn - 1);
            break;
        case scan::Right:
            V.FirstColumn = std::min(FIRST_COLUMN_MAX, V.FirstColumn + 1);
            break;
        case scan::Home:
            V.FirstColumn = 1;
            break;
        case SCAN_SHIFT_F10:
            CallShiftF10Hook();
            break;
        default:
            break;
        }
    }
    PopScreen();
}

void BrowseConfigFiles(const ConfigSet_T& Set) {
    std::vector<std::string> Names;
    std::vector<std::string> Paths;
    // Both lists share one index; only the shown name is cut, while the path stays whole for
    // opening.
    for (size_t I = 0; I < Set.Files.size() && I < LIST_MAX; ++I) {
        Names.push_back(Set.Files[I].Name.substr(0, LIST_NAME_MAX));
        Paths.push_back(Set.Files[I].Path);
    }
    const int Count = static_cast<int>(Names.size());
    AssistantMode = 1;
    PushScreen();
    const MenuColors_T& C = MenuGlobals.Colors;
    VideoBox(25, 4, 55, 14, C.Item, C.Frame, C.Shadow, DOUBLE_FRAME);
    const std::string Title = GetText(TEXT_BROWSER_TITLE);
    VideoWriteStr(40 - static_cast<int>(Title.size()) / 2, 4, C.Frame, Title);
    int Top = 0, Cursor = 0;
    for (;;) {
        DrawList(Names, Top, Cursor);
        const Key_T Key = ReadToolKey();
        if (Key.Char == ESC) break;
        if (Key.Char == ENTER) {
            if (Top + Cursor < Count)
                ViewConfigFile(Names[static_cast<size_t>(Top + Cursor)],
                               Paths[static_cast<size_t>(Top + Cursor)]);
            continue;
        }
        if (Key.Is(scan::Up)) {
            if (Cursor > 0)
                --Cursor;
            else if (Top > 0)
                --Top;
        } else if (Key.Is(scan::Down)) {
            // Keeps Top + Cursor below Count. The bar moves down to the ninth row first, then the
            // list scrolls: 12 files end at Top 3, Cursor 8.
            if (Top + Cursor + 1 < Count) {
                if (Cursor < LIST_ROWS - 1)
                    ++Cursor;
                else
                    ++Top;
            }
        } else if (Key.Is(SCAN_SHIFT_F10)) {
            CallShiftF10Hook();
        }
    }
    // The saved screen holds only cells, so popping it does not set the cursor.
    SetCursorVisible(false);
    AssistantMode = 0;
    PopScreen();
}

} // namespace qv::setup
