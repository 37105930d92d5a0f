#pragma once
// Replacing a file so that an interruption leaves the old or the new content
// whole: the bytes go to a temporary file in the same directory, which is then
// renamed over the target.
#include <string>
#include <string_view>

namespace qv {

// False (and the target untouched) when the temporary file cannot be written or
// renamed.
bool WriteFileReplacing(const std::string& Path, std::string_view Bytes);

} // namespace qv
