#pragma once
// The texts of the main window, apart from where and in which colour they are
// drawn: the title-bar layout, a session's list row, the detail-panel values
// and the day's counters. Pure functions, so the layout can be checked
// without a screen.
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/session.h"

namespace qv {

// Columns of the main AKA, BBSNAME and SYSOP in the title bar.
struct HeaderLayout_T {
    int AkaCol = 20;
    int BbsCol = 20;
    int SysopCol = 20;
    friend bool operator==(const HeaderLayout_T&, const HeaderLayout_T&) = default;
};
HeaderLayout_T ComputeHeaderLayout(std::string_view Aka, std::string_view BbsName,
                                   std::string_view Sysop);

// Text padded with blanks or cut to Width characters.
std::string Fit(std::string_view Text, size_t Width);

// How task numbers appear in a mixed list.
struct RowStyle_T {
    bool MixTasks = false;
    bool TwoDigitTasks = false; // the highest task number is above 9
    bool ShowSysop = false;     // SHOW_SYSOP_IN_LIST
};
// True when the highest task number BeginCount + MaxTasks - 1 needs two digits.
bool NeedsTwoDigitTasks(uint8_t BeginCount, uint8_t MaxTasks);

// The name a list row shows for the session; a call without connect that the
// log named no one for shows the address it was made to.
const std::string& ListName(const Session_T& S, bool ShowSysop);
// The 36 characters of a list row: start time, blank, name (and task).
std::string SessionRowText(const Session_T& S, const RowStyle_T& Style);

// The cost value of the detail panel: "Free", " n/a", or the amount with the
// currency; fitted to 17 characters.
std::string CostText(double Cost, std::string_view Currency);
// "  12 (34 KB)" padded to 21 characters (columns 56..76).
std::string TransferText(uint32_t Files, int64_t Bytes);
// Bytes divided by 1024, rounded.
int64_t KiloBytes(int64_t Bytes);
// The counter "  12 (10)" of the bottom row: count in 4 characters and the
// second figure in parentheses.
std::string CounterText(int64_t Count, int64_t Second);

// The task as the state window shows it: its number, or its letter when the
// tasks are configured as letters.
std::string TaskLabel(uint8_t Task, bool TaskLetters);

} // namespace qv
