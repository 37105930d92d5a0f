#pragma once
// An edited list entry written over the line it was read from: the fields
// the sysop did not change keep the form they have in the file.
#include <optional>
#include <string>
#include <string_view>

#include "setup/config/config_parse.h"

namespace qv::setup {

// Now is the entry's line as the setup writes it, Before the line the setup
// would write for what was read, Source the line as it stands in the file.
// Every field (by the keyword's row) whose written form is the same in Now
// and Before is taken from Source as written: its spelling, a -1 or an empty
// field, a comment after it. Nullopt for a keyword without a row, or when
// the merged line would read back neither as Now nor as Now's own line does;
// the caller writes Now then.
std::optional<std::string> MergeEditedLine(const LineKey_T& Key, std::string_view Now,
                                           std::string_view Before, std::string_view Source);

} // namespace qv::setup
