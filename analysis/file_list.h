#pragma once
// The file list of one session: its part of the mailer log is read again from
// the session's first line and every transferred file is kept in FileTable.
#include <cstdint>

namespace qv {

struct Session_T;
class LogReader;

enum class FileListResult_T : uint8_t { Built, LogNotOpened };

// Entries 1..FileCount-1 are the session's files in log order (at most 2000);
// entry FileCount is the empty entry being filled, or none after a stop at
// the limit. The list ends at the session's end line or at the next call's start
// line; where the user-described log names each line's session, only the lines
// of the session's own id are read.
FileListResult_T RebuildSessionFileList(const Session_T& Session);
// The same from Log, the session's task's mailer log already open: a caller
// that lists the files of many sessions opens each log once.
FileListResult_T RebuildSessionFileList(const Session_T& Session, LogReader& Log);

} // namespace qv
