#pragma once
// Standard input, output and error that a caller left closed (`quorvel -R:T
// >&- 2>&-`, a daemon's child) would be taken by the first files the program
// opens: its console lines would then land in the program log, a cut's lock
// file or a report. Each program opens the closed ones on /dev/null at its
// very start, before it opens anything else, so descriptors 0, 1 and 2 are
// never one of its own files.
namespace qv::platform {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null (input
// read-only, output and error write-only); the open ones stay as they are.
// False when one could not be opened (no /dev/null): the program then ends
// before it opens a file.
bool OpenClosedStandardFiles();

} // namespace qv::platform
