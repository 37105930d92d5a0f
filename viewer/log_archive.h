#pragma once
// Moving the archive copies of cut logs into an archive: the packer
// (ARC_PACKER) is started with an argument vector in which @ARCHIVE@ is
// ARC_PATH + the expanded ARC_NAME and @FILES@ the files of the temporary
// directory, listed by the program (no shell expands anything).
#include <cstdint>

namespace qv {

// Runs the packer; false when it could not be started or reported a
// failure (the archive copies then stay in the temporary directory, and the
// next run appends to them).
bool MoveLogsToArchive();

// Finishes or takes back the cuts an earlier run left unfinished (kill -9,
// power loss), before anything reads a log - unless a run that cuts holds
// the program directory's cut lock (it heals itself). Journals are looked for
// in the temporary directory and beside every log that is cut ($MONTH$ as
// Month). What failed is shown; every note goes to the program log, and so
// do archive copies that wait for a packer. True when something failed.
bool HealInterruptedCutsAtStart(uint16_t Month);

} // namespace qv
