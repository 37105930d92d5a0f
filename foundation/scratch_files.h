#pragma once
// Scratch files belong to the run that makes them. Several runs share one
// program directory (the viewer open while cron makes reports and cuts beside
// it), so no run may write, read back or delete another run's scratch file:
// - a scratch file's name carries the process id of its run: QUORV.TMP is
//   "QUORV-4711.TMP", QUORV2.TMP "QUORV2-4711.TMP", a numbered one
//   "QUORV07-4711.TMP";
// - it is created anew with O_EXCL and never through a symbolic link;
// - the run's exit procedure deletes it;
// - a file of that form left by a process that no longer exists (killed, or
//   the power cut) is removed by the next run that starts in that directory.
// The temporary files of AtomicFileWriter (".<name>.qvtmp<pid>-<n>", beside
// an index, QUORV.SAV or the MSGID state) follow the last rule too: one left
// by a run killed between writing and renaming is removed by the next run,
// one of a run still writing is left alone.
#include <cstdio>
#include <string>
#include <string_view>

namespace qv {

// The stem of the file a report or statistics shown on screen is read from.
inline constexpr std::string_view SCREEN_OUTPUT_STEM = "QUORV01";

// Dir (ending in '/') + Stem + "-" + this process's id + ".TMP".
std::string OwnScratchName(std::string_view Dir, std::string_view Stem);

// Creates the scratch file Path for writing and returns it open (the caller
// closes it); null with errno set when it cannot be made. A file already of
// that name can only be the leftover of an earlier process of the same id,
// since the id is this run's: it is removed first.
std::FILE* CreateScratchFile(const std::string& Path);

// The process id that a scratch file's or a temporary file's name carries;
// 0 when the name is of neither form.
int LeftoverOwner(std::string_view FileName);

// True when no process of that id exists (one of another user exists).
bool ProcessGone(int Pid);

// Removes from Dir every scratch and temporary file whose process no longer
// exists; files of live processes and of this one stay. The number removed.
int RemoveDeadLeftovers(std::string_view Dir);

} // namespace qv
