#pragma once
// The figures one block of a statistics template shows: the totals of the
// task range or one task's, over the days of the period. Rewritten before
// every block is written; read by the statistics variables of the templates.
//
// Counts and sums are wide enough for 50 tasks over a long period: nothing
// here wraps.
#include <cstdint>
#include <string>

namespace qv {

struct StatValues_T {
    int64_t CountIn = 0, CountOut = 0, CountUser = 0;
    int64_t ErrIn = 0, ErrOut = 0;
    int64_t FCountIn = 0, FCountOut = 0;
    int64_t DayTasks = 0; // the task-days the figures cover
    int64_t FCpsIn = 0, FCpsOut = 0;
    int64_t TimeIn = 0, TimeOut = 0, TimeUser = 0; // seconds
    int64_t AvTimeIn = 0, AvTimeOut = 0, AvTimeUser = 0;
    int64_t FSizeIn = 0, FSizeOut = 0; // bytes
    double CostIn = 0, CostOut = 0, PartUser = 0;
    std::string UocIn, UocOut, UocUser; // percent, one decimal
    std::string ErrPctIn, ErrPctOut;
    std::string StatDate; // the day, or "first - last"
    std::string StatTask; // a task number or the range "1-3"
};

extern StatValues_T StatValues;

} // namespace qv
