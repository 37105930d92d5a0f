#pragma once
// Reading a configuration set: the main file and the files its INCLUDE lines
// name, into SetupConfig_T and the line lists of ConfigSet_T.
//
// INCLUDE is followed as the viewer follows it: only in the main file, a
// bare name found in the program directory, only when it names a regular
// file. Values are read by the viewer's rules (config/value_forms.h), so the
// setup holds what the viewer uses. Lines the setup does not hold (keywords
// only the viewer knows, a "[n]" line for no task, a line the viewer reads
// but a later one overrides, a number that is none, list lines beyond the
// lists) stay in place as written until their keyword is edited.
#include <string>
#include <string_view>
#include <vector>

#include "setup/config/config_set.h"

namespace qv::setup {

enum class LoadStatus : uint8_t {
    Ok,
    DefaultSet, // the main file does not exist: the default set was built
    Unreadable, // the main file exists but cannot be read: nothing was built
};

struct LoadResult_T {
    LoadStatus Status = LoadStatus::Ok;
    std::vector<std::string> Messages; // for the OK box, in order
};

// Reads MainPath and its INCLUDE files; Set is replaced. A keyword no line
// sets gets the viewer's default (SetViewerDefaults); LANGUAGE keeps the
// value Config held. A main file that does not exist gives the default set
// (NewDefaultSet).
LoadResult_T LoadConfigSet(ConfigSet_T& Set, SetupConfig_T& Config, std::string_view MainPath,
                           std::string_view ProgramDir);

// Reads Content (over the viewer's defaults) as the main file named Name, without opening any file
// (its INCLUDE lines are kept as lines): for checks of the reader on its own.
LoadResult_T LoadConfigText(ConfigSet_T& Set, SetupConfig_T& Config, std::string_view Name,
                            std::string_view Content);

// Builds the default set in memory: the main file with every main keyword
// in table order and two INCLUDE lines, COLOR.CFG and COST.CFG. Config gets
// the defaults (LANGUAGE "ENGLISH"). Nothing is written.
void NewDefaultSet(ConfigSet_T& Set, SetupConfig_T& Config, std::string_view MainPath,
                   std::string_view ProgramDir);

// The file an INCLUDE value names, as the viewer finds it.
std::string IncludePath(std::string_view Value, std::string_view ProgramDir);

// Whether the set has a file of that path.
bool IsFileRead(const ConfigSet_T& Set, std::string_view Path);

} // namespace qv::setup
