/*
 * Goes through the logs the options select and lists those that the run's records do not show as
 * dealt with, or show as ended.
 */
#include "output/cut_not_reached.h"

#include <algorithm>

#include "analysis/task_log.h"
#include "config/config_records.h"
#include "foundation/path_macros.h"
#include "output/log_cut_file.h"

namespace qv {

namespace {

template <class T> bool Holds(const std::vector<T>& Items, const T& Item) {
    return std::find(Items.begin(), Items.end(), Item) != Items.end();
}

// An existing log is sought by identity, so a cut made under another path counts too; one that
// cannot be looked up is sought by name.
bool Reached(const CutRun_T& Run, const std::string& Name) {
    const FileId_T Id = FileIdOf(Name);
    return Id == FileId_T{} ? Holds(Run.LogsNotThere, Name) : Holds(Run.LogsCut, Id);
}

} // namespace

std::vector<std::string> LogsLeftUncut(const CutRun_T& Run, uint16_t ViewMonth) {
    std::vector<std::string> Names;
    const auto Add = [&Names, &Run](const std::string& Name) {
        if (Name.empty() || Holds(Names, Name)) return;
        // LogsEnded outweighs Reached: a name in it is listed either way.
        if (!Reached(Run, Name) || Holds(Run.LogsEnded, Name)) Names.push_back(Name);
    };
    const int First = Options.BeginCount;
    // BeginCount 3 with MaxTasks 2 gives tasks 3 and 4.
    const int Last = std::min<int>(First + Options.MaxTasks - 1, LAST_TASK);
    if (Options.CutMailerLogs)
        for (int Task = First; Task <= Last; ++Task)
            Add(TaskMailerLogName(uint8_t(Task), ViewMonth));
    if (Options.CutBbsLogs)
        for (int Task = First; Task <= Last; ++Task) {
            const TaskCfg_T& Cfg = TaskCfg[Task];
            // The task's own BbsLog only decides whether it takes part; the log added is that of
            // task BbsSubst, range-checked before it serves as an index.
            if (Cfg.BbsSubst == NO_TASK || Cfg.BbsLog.empty() || Cfg.BbsSubst > LAST_TASK) continue;
            Add(ExpandMonthMacro(TaskCfg[Cfg.BbsSubst].BbsLog, ViewMonth));
        }
    if (Options.CutOtherLogs)
        for (const LogListEntry_T& Entry : LogList)
            if (Entry.CutStyle != cutstyle_t::nocut) Add(Entry.Path);
    return Names;
}

} // namespace qv
