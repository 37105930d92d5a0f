/*
 * Edits the holiday list through a table of marks by month and day. EditHolidays fills the table
 * from the stored texts, lets the keys move the cursor and flip marks, and on Enter builds a new
 * list from it. That rebuild sorts the list and drops duplicates and texts that are no date. The
 * configuration stays untouched until then, so Esc has nothing to undo.
 */
#include "setup/dialogs/holiday_calendar.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "setup/menus/menu.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {
namespace {

namespace scan = platform::scan;

constexpr uint8_t KEY_ENTER = 13, KEY_ESC = 27, KEY_SPACE = 32;
constexpr uint8_t SCAN_SHIFT_F10 = 0x5D;
constexpr uint8_t HOLIDAY_ATTR = 0x1C;
constexpr int BOX_X = 2, BOX_Y = 2;

using Marks = std::array<std::array<bool, 32>, 13>;

// Gives 0 for anything but two digits, which is no day or month and so fails the caller's range
// test. Characters after the second are ignored: "2412" gives 24.
int TwoDigits(std::string_view S) {
    if (S.size() < 2 || S[0] < '0' || S[0] > '9' || S[1] < '0' || S[1] > '9') return 0;
    return (S[0] - '0') * 10 + (S[1] - '0');
}

// Redraw paints the box as well; without it the name and all 31 cells are written over the old
// ones, which also wipes the old cursor arrows.
void DrawHolidayMonth(int X, int Y, int Month, int Day, bool Redraw, const Marks& Marked) {
    if (Redraw)
        VideoBox(X, Y, X + 23, Y + 7, HelpFrameAttr, HelpFillAttr, MenuGlobals.Colors.Shadow,
                 DOUBLE_FRAME);
    VideoWriteStr(X + 2, Y + 1, HelpFrameAttr, PadCut(GetText(299 + Month), 12));
    for (int D = 1; D <= 31; ++D) {
        // Seven days to a row, three columns apart: day 10 stands at X + 7, Y + 3. A cell is four
        // wide, so its last blank is shared with the first of the next.
        const int Cx = X + ((D - 1) % 7) * 3 + 1, Cy = Y + (D - 1) / 7 + 2;
        char Cell[32];
        std::snprintf(Cell, sizeof Cell, " %02d ", D);
        // Days the month lacks are written as blanks, to clear those of a longer month shown
        // before.
        const bool Exists = D <= MONTH_DAYS[static_cast<size_t>(Month)];
        VideoWriteStr(Cx, Cy,
                      Exists && Marked[static_cast<size_t>(Month)][static_cast<size_t>(D)]
                          ? HOLIDAY_ATTR
                          : LabelAttr,
                      Exists ? Cell : "    ");
    }
    // The arrows go into the blanks on both sides of the day and must come after the cells, which
    // would overwrite them.
    const int Cx = X + ((Day - 1) % 7) * 3 + 1, Cy = Y + (Day - 1) / 7 + 2;
    VideoPutCell(Cx, Cy, 0x10, FieldMarkerAttr);
    VideoPutCell(Cx + 3, Cy, 0x11, FieldMarkerAttr);
}

// A step out of the month does not carry the rest over: 28 January plus 7 is 1 February, and 3
// March minus 7 is 29 February.
void StepDays(int& Month, int& Day, int Step) {
    Day += Step;
    if (Day > MONTH_DAYS[static_cast<size_t>(Month)]) {
        // Leaving a month forward lands on day 1 of the next.
        Month = Month % 12 + 1;
        Day = 1;
    } else if (Day < 1) {
        Month = Month == 1 ? 12 : Month - 1;
        Day = MONTH_DAYS[static_cast<size_t>(Month)];
    }
}

} // namespace

void ParseDayMonth(std::string_view Text, int& Day, int& Month) {
    Day = TwoDigits(Text);
    Month = Text.size() >= 4 ? TwoDigits(Text.substr(2)) : 0;
}

bool EditHolidays(SetupConfig_T& Config) {
    PushScreen();
    if (Layout.KeyHelpHook != nullptr) Layout.KeyHelpHook(8, true);
    Marks Marked{};
    // Equals the number of marks set, so each flip must adjust it. A stored list above the limit
    // is kept, but can take no new day until enough are unmarked.
    int Count = 0;
    for (const std::string& H : Config.CostHoliday) {
        int Day = 0, Month = 0;
        ParseDayMonth(H, Day, Month);
        // Checks the month before it serves as an index. A text that fails gets no mark and is
        // gone from the list after Enter.
        if (Month < 1 || Month > 12 || Day < 1 || Day > MONTH_DAYS[static_cast<size_t>(Month)])
            continue;
        auto& Mark = Marked[static_cast<size_t>(Month)][static_cast<size_t>(Day)];
        // A day listed twice counts once.
        if (!Mark) ++Count;
        Mark = true;
    }
    int Month = 1, Day = 1;
    DrawHolidayMonth(BOX_X, BOX_Y, Month, Day, true, Marked);
    bool Write = false;
    for (;;) {
        const uint8_t Key = console::ReadKey();
        if (Key == KEY_ESC) break;
        if (Key == KEY_ENTER) {
            Write = true;
            break;
        }
        if (Key == KEY_SPACE) {
            auto& Mark = Marked[static_cast<size_t>(Month)][static_cast<size_t>(Day)];
            if (Mark) {
                Mark = false;
                --Count;
            } else if (Count < static_cast<int>(MAX_SETUP_HOLIDAYS)) {
                Mark = true;
                ++Count;
            } else {
                console::Beep(); // the viewer keeps no more holidays
            }
        } else if (Key == 0) {
            const uint8_t Scan = console::ReadKey();
            if (Scan == scan::Right) StepDays(Month, Day, 1);
            if (Scan == scan::Left) StepDays(Month, Day, -1);
            if (Scan == scan::Down) StepDays(Month, Day, 7);
            if (Scan == scan::Up) StepDays(Month, Day, -7);
            if (Scan == scan::PgDn || Scan == scan::PgUp) {
                // Both directions wrap round: 12 % 12 + 1 is January, and January goes back to
                // December.
                Month = Scan == scan::PgDn ? Month % 12 + 1 : (Month == 1 ? 12 : Month - 1);
                // The cursor never stands on a day the month lacks, so no
                // such day can be marked.
                Day = std::min(Day, MONTH_DAYS[static_cast<size_t>(Month)]);
            }
            if (Scan == SCAN_SHIFT_F10) CallShiftF10Hook();
        }
        DrawHolidayMonth(BOX_X, BOX_Y, Month, Day, false, Marked);
    }
    bool Changed = false;
    if (Write) {
        std::vector<std::string> Out;
        for (int M = 1; M <= 12; ++M)
            for (int D = 1; D <= MONTH_DAYS[static_cast<size_t>(M)]; ++D)
                if (Marked[static_cast<size_t>(M)][static_cast<size_t>(D)]) {
                    char Text[32];
                    // Day first, so 24 December is "2412", though the loops run by month.
                    std::snprintf(Text, sizeof Text, "%02d%02d", D, M);
                    Out.emplace_back(Text);
                }
        // Compared as texts in order, and before the move empties Out: a list that was unsorted or
        // held a duplicate counts as changed even if no mark was touched.
        Changed = Out != Config.CostHoliday;
        Config.CostHoliday = std::move(Out);
    }
    if (Layout.KeyHelpHook != nullptr) Layout.KeyHelpHook(0, true);
    PopScreen();
    return Changed;
}

} // namespace qv::setup
