#pragma once
// Lines of a mailer log that tell about a transferred file, per mailer type.
// Name, size and rate may come from different lines; some types are read
// ahead a few lines (and given back, so that the scan reads them again).
#include <cstdint>
#include <string_view>

#include "analysis/session.h"

namespace qv {

class LogReader;
struct SdLineSigns_T;

// MSD only: each of the name, size and rate signs counts as found in advance
// when the MAILER_SD file defines no sign for it.
void ResetFileSignFlags();
// Which of them a file in progress has found: a scan that follows several
// sessions at once keeps them with each session's file.
struct FileSignFlags_T {
    bool Name = false;
    bool Size = false;
    bool Rate = false;
};
FileSignFlags_T GetFileSignFlags();
void SetFileSignFlags(const FileSignFlags_T& Flags);

// Applies the current mailer type's rule to Line (an owned copy: reading ahead
// moves Log), filling Entry. True when Entry is complete; with AddToSession a
// complete file is added to the current session's totals. A software-defined
// log's line is asked through Signs when given (the scan's search of it).
bool ParseTransferLine(std::string_view Line, FileEntry_T& Entry, LogReader& Log, bool AddToSession,
                       SdLineSigns_T* Signs = nullptr);

// A FrontDoor or MainDoor "Rcvd"/"Sent" line at the message column, for a
// scan that keeps no file entry: its size and rate go into the current
// session's totals as ParseTransferLine(..., true) puts them (the file's name
// only ever went into the entry). True when the line was such a transfer.
bool AddDashDatedTransfer(std::string_view Line);

// The totals step: files, bytes and seconds (round(size / CPS), at least 1; 0
// without a rate) of the current session.
void AddReceivedFile(const FileEntry_T& Entry);
void AddSentFile(const FileEntry_T& Entry);

} // namespace qv
