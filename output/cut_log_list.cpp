#include "output/cut_log_list.h"

#include "analysis/task_log.h"
#include "config/config_records.h"
#include "foundation/path_macros.h"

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
    return Logs;
}

} // namespace qv
