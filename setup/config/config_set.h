#pragma once
// The files of one configuration set as the setup read them: every line of
// every file, in order, with where each keyword, COLOR area and COST item
// stands. Saving walks these lines; a line whose keyword was not edited is
// written back exactly as it was read.
#include <string>
#include <vector>

#include "setup/config/config_parse.h"
#include "setup/config/keyword_table.h"
#include "setup/config/setup_config.h"

namespace qv::setup {

struct ConfigLine_T {
    std::string Text;   // the line as read, without its end
    std::string End;    // "\r\n", "\n", "\r", or "" for a last line without one
    LineKey_T Key;      // the keyword, area or item the line belongs to
    bool Owned = false; // its value is in the record (else written as read)
    bool First = false; // the first line of its key in the set: the place of
                        // the key's lines when they are written afresh
    int Entry = -1;     // the list entry or colour element it gave
};

struct ConfigFile_T {
    std::string Name; // as written on the command line or the INCLUDE line
    std::string Path; // where it is opened and saved
    std::vector<ConfigLine_T> Lines;
    std::string NewLine = "\r\n"; // the line end of lines written afresh
    bool EndsWithCtrlZ = false;
    bool IsNew = false; // not read from disk: written whole, with help blocks
};

struct ConfigSet_T {
    std::vector<ConfigFile_T> Files; // [0] the main file
    KeywordFlagTable Flags{};
    SetupConfig_T AsRead; // the record as the files gave it
    uint8_t ColorTaken[COLOR_AREAS] = {};
    uint8_t CostTaken[6] = {};
    std::string ProgramDir; // where bare INCLUDE names are found
};

inline constexpr size_t MAX_CONFIG_FILES = 50;

} // namespace qv::setup
