/*
 * Finds the tasks behind a set of changed logs by file identity, not by name, and deletes the
 * index files derived from each match.
 */
#include "output/cut_index_drop.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "analysis/index_file.h"
#include "analysis/task_log.h"
#include "config/config_records.h"
#include "foundation/run_env.h"

namespace qv {

std::vector<std::string> DropDayIndexes(const std::vector<FileId_T>& Logs, uint16_t Month) {
    std::vector<std::string> Dropped;
    if (Logs.empty()) return Dropped;
    for (int Task = 0; Task <= LAST_TASK; ++Task) {
        const std::string Log = TaskMailerLogName(uint8_t(Task), Month);
        if (Log.empty()) continue;
        const FileId_T Id = FileIdOf(Log);
        // The empty identity is refused before the search, so an empty entry in Logs matches no
        // task.
        if (Id == FileId_T{} || std::find(Logs.begin(), Logs.end(), Id) == Logs.end()) continue;
        for (const bool InIndexDir : {true, false}) {
            const std::string Index =
                MakeIndexFileName(Log, RunEnv.ProgramDir, InIndexDir, uint8_t(Task));
            // A failed delete, as for an index that does not exist, is simply not listed.
            if (::unlink(Index.c_str()) == 0) Dropped.push_back(Index);
        }
    }
    return Dropped;
}

} // namespace qv
