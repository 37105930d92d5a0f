#pragma once
// Names for log archiving: the archive copy a cut log's head is appended to,
// and the archive (ARC_NAME) the packer moves the copies into.
#include <string>
#include <string_view>

#include "foundation/date.h"

namespace qv {

// ARC_NAME with the template fields @DAY@, @MONTH@, @YEAR@ and @YEAR2@ (any case,
// every occurrence, with a width and R for right alignment as in the
// templates: @DAY,3,R@) filled with Today (four-digit year); cut to 66
// characters.
std::string ExpandArchiveName(std::string_view Name, const Date_T& Today);

// The archive copy of the log LogPath in TempDir: the log's file name, with
// ChangeExt an extension LOG (any case) replaced by Today's day of the year
// in three digits (MAILER.LOG on 14 February: MAILER.045).
std::string ArchiveCopyName(std::string_view LogPath, std::string_view TempDir, bool ChangeExt,
                            const Date_T& Today);

} // namespace qv
