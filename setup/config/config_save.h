#pragma once
// Saving the configuration set: every file read is backed up and written
// again through a temporary file; a keyword, area or item whose value was
// not edited keeps its lines exactly as read, an edited one gets its lines
// afresh at the place of its first line (list entries that were not edited
// keep their lines there too). Edited keywords that stand in no file are
// added to the main file with their help block.
#include <string>
#include <vector>

#include "setup/config/config_set.h"
#include "setup/config/config_write.h"

namespace qv::setup {

struct SaveResult_T {
    bool Ok = true;
    std::vector<std::string> Messages; // one per file not backed up or not written
};

SaveResult_T SaveAll(ConfigSet_T& Set, const SetupConfig_T& Config, const TextLookup& Texts);

// 0 when everything was written, 2 when a file was not.
int SaveExitCode(const SaveResult_T& Result);

// The bytes one file of the set gets; Lines receives its new line list.
std::string RenderConfigFile(const ConfigSet_T& Set, size_t FileIndex, const SetupConfig_T& Config,
                             const TextLookup& Texts, std::vector<ConfigLine_T>& Lines);

} // namespace qv::setup
