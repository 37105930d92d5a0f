#pragma once
// File placement for what a tosser, mailer or reader may pick up at any
// moment: a message or packet is written completely under a temporary name
// and only then appears under its final name, which it never takes from an
// existing file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace qv {

// Writes Bytes to a new file "QV<hex>.TMP" in Dir (ending with '/'); the name
// matches neither *.MSG nor *.PKT. The file has at most the rights Mode
// (less what the umask takes) from its creation on. TempPath receives its path.
bool WriteTempFile(const std::string& Dir, std::string_view Bytes, std::string& TempPath,
                   std::error_code& Error, unsigned Mode = 0666);

enum class PlaceResult_T { Placed, NameTaken, Failed };

// Gives the complete TempPath the name FinalPath unless that name exists
// (NameTaken: the caller tries the next name). TempPath is gone afterwards
// when the result is Placed.
PlaceResult_T PlaceUnderNewName(const std::string& TempPath, const std::string& FinalPath,
                                std::error_code& Error);

// Dir with a trailing '/'; empty when it is not an existing directory.
std::string ExistingDirWithSlash(const std::string& Dir);

// A final name offered for a new file: its path (empty: none free, Error
// says why) and its number, so that the next offer can start after it.
struct FreeName_T {
    std::string Path;
    uint64_t Number = 0;
};
using FreeNameFinder = std::function<FreeName_T(uint64_t From, std::error_code& Error)>;

// Writes Bytes completely under a temporary name in Dir, then gives the file
// the first free name FindFree offers (From starts at 1 and moves past every
// name another writer takes meanwhile). FinalPath receives the name. On a
// failure nothing is left behind and Error says why.
bool WriteUnderFreeName(const std::string& Dir, std::string_view Bytes, unsigned Mode,
                        const FreeNameFinder& FindFree, std::string& FinalPath,
                        std::error_code& Error);

} // namespace qv
