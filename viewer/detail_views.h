#pragma once
// The detail views of a session chosen in the session list: the extract of
// its mailer-log lines, the BBS-log extract of a caller's visit (or the
// mailer-log part of that visit), the fax-log extract, the received fax in
// the fax viewer and the list of transferred files. Each extract is written
// to the scratch file QUORV.TMP in the program directory (named for this run,
// foundation/scratch_files.h) and shown in the internal log viewer.
#include <cstdint>
#include <string>

namespace qv {

struct Session_T;

// Opens the view the list's choice asks for (DetailKind, InvertedChoice) on
// session Number; a number outside the loaded sessions does nothing.
void OpenDetailView(uint32_t Number);

// Mode 1: an ordinary session; mode 2: the mailer-log part of a BBS
// caller's visit. False when nothing could be shown.
bool ShowMailerExtract(const Session_T& Session, uint8_t Mode);
void ShowBbsCallerView(const Session_T& Session);
void ShowBbsExtract(const Session_T& Session);
void ShowFaxExtract(const Session_T& Session);
void ShowFileList(const Session_T& Session);

// The scratch file of the extracts: QUORV.TMP of this run.
std::string ExtractScratchName();

} // namespace qv
