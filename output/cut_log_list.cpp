/*
 * Gathers log names from the task table and the log list, drops the empty ones and keeps the first
 * name met for each file.
 */
#include "output/cut_log_list.h"

#include <algorithm>

#include "analysis/task_log.h"
#include "config/config_records.h"
#include "foundation/path_macros.h"
#include "output/log_cut_file.h"

namespace qv {

std::vector<std::string> LogsThatAreCut(uint16_t Month) {
    std::vector<std::string> Logs;
    for (int Task = 0; Task <= LAST_TASK; ++Task) {
        Logs.push_back(TaskMailerLogName(uint8_t(Task), Month));
        Logs.push_back(ExpandMonthMacro(TaskCfg[Task].BbsLog, Month));
    }
    for (const LogListEntry_T& Entry : LogList)
        Logs.push_back(Entry.Path);
    std::erase_if(Logs, [](const std::string& Name) { return Name.empty(); });
    // One log named by many tasks (a general MAILER_LOG) is one log: each of
    // its journals is healed and named once.
    std::vector<std::string> Unique;
    std::vector<FileId_T> Seen;
    for (std::string& Name : Logs) {
        const FileId_T Id = FileIdOf(Name);
        // Names that cannot be looked up all share the zero identity, so they are compared as
        // text; otherwise two different absent logs would pass for one. The others are compared by
        // device and inode, so two paths to one file count once.
        const bool Again = Id == FileId_T{}
                               ? std::find(Unique.begin(), Unique.end(), Name) != Unique.end()
                               : std::find(Seen.begin(), Seen.end(), Id) != Seen.end();
        if (Again) continue;
        if (!(Id == FileId_T{})) Seen.push_back(Id);
        Unique.push_back(std::move(Name));
    }
    return Unique;
}

} // namespace qv
