#pragma once
// Saving the configuration set: every file read is backed up and written
// again through a temporary file; a keyword, area or item whose value was
// not edited keeps its lines exactly as read, an edited one gets its lines
// afresh at the place of its first line (list entries that were not edited
// keep their lines there too). Edited keywords that stand in no file are
// added to the main file with their help block.
#include <cstdint>
#include <string>
#include <vector>

#include "setup/config/config_set.h"
#include "setup/config/config_write.h"

namespace qv::setup {

enum class SaveFault : uint8_t {
    NothingRead,    // no file of the set was read: there is nothing to save into
    WriteProtected, // the file lacks write permission for its owner (or for us)
    OwnerNotKept,   // the file's owner or group could not be given to the new content
    NoBackup,       // the backup copy could not be made
    NotWritten,     // the file could not be written
};

struct SaveFailure_T {
    SaveFault Fault = SaveFault::NotWritten;
    std::string Path;   // the file concerned
    std::string Backup; // NoBackup: the backup's path
    int Error = 0;      // the errno, 0 when none
};

struct SaveResult_T {
    bool Ok = true;
    std::vector<SaveFailure_T> Failures; // what was not saved, and why
    // Files written with a packet password in them whose rights let the
    // group or others read them. Their rights are left as they were.
    std::vector<std::string> PasswordReadable;
};

// Writes the set. Nothing at all is written when a file of the set may not
// be replaced (write-protected for its owner, or owned by someone this
// process cannot give a file to). A file that was read is first copied to
// its backup; every file goes through a temporary file that keeps the
// file's mode, owner and group.
SaveResult_T SaveAll(ConfigSet_T& Set, const SetupConfig_T& Config, const TextLookup& Texts);

// 0 when everything was written, 2 when a file was not.
int SaveExitCode(const SaveResult_T& Result);

// The temporary files an interrupted save of the set's files left beside
// them (".QUORV.CFG.qvtmp<pid>-<n>", ".QUORV.CFG.BAK.qvbak<pid>-<n>"; they may
// hold the packet password) are removed, unless their process still runs.
// The number removed.
int RemoveLeftoverTempFiles(const ConfigSet_T& Set);

// The bytes one file of the set gets; Lines receives its new line list.
std::string RenderConfigFile(const ConfigSet_T& Set, size_t FileIndex, const SetupConfig_T& Config,
                             const TextLookup& Texts, std::vector<ConfigLine_T>& Lines);

} // namespace qv::setup
