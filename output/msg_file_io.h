#pragma once
// File placement for what a tosser, mailer or reader may pick up at any
// moment: a message or packet is written completely under a temporary name
// and only then appears under its final name, which it never takes from an
// existing file.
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

} // namespace qv
