#pragma once
// Cutting the head off one log file in place.
//
// A log being cut may be held open by a writer that appends to it (a BBS, a
// mailer that was not put to sleep, another program). So the log stays the
// very same file - it is never replaced by a new one, which would send the
// writer's lines into a deleted file - and the part that stays is copied to
// the front, block by block, until the end of the file stops moving; the file
// is truncated right after the last copied byte. Lines appended while the cut
// runs are copied with the rest.
//
// Order of the steps, so that an interruption at any moment (kill -9, power
// loss) never loses a line:
//   1. the log is opened for writing; a log that cannot be written is left
//      alone before anything was archived;
//   2. the removed head is appended to the archive copy and flushed to disk
//      (a failed append is taken back, so a later run archives it only once);
//   3. only then the log changes. A copy cut short leaves the log as the
//      copied part followed by the old content from where the copy stood: a
//      stretch of lines may be there twice, none is missing.
//
// Permissions, owner and the file's identity stay as they were.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qv {

enum class CutFileStatus_T : uint8_t {
    Done,
    NotWritable,  // the log cannot be opened for writing (nothing changed)
    NotRegular,   // not a plain file (a device, a pipe): left alone
    Shrunk,       // the log is shorter than the offset: someone else cut it
    ArchiveError, // the archive copy could not be written (the log unchanged)
    ReadError,    // reading the log failed while copying
    WriteError,   // writing the log failed while copying
};

struct CutFileResult_T {
    CutFileStatus_T Status = CutFileStatus_T::Done;
    int Errno = 0;         // of the failure
    int64_t Removed = 0;   // bytes taken off the front
    int64_t Kept = 0;      // the log's size after the cut
    bool Archived = false; // the head went to the archive copy
};

// Removes the first Offset bytes of the log Name. With a non-empty
// ArchiveCopy they are first appended to that file (created with the log's
// permissions when missing; a symbolic link there is refused).
CutFileResult_T CutLogFile(const std::string& Name, int64_t Offset, const std::string& ArchiveCopy);

inline constexpr size_t CUT_BLOCK_SIZE = 64000;

// Bytes moved per read and write, CUT_BLOCK_SIZE unless a test makes it small
// to cut in many steps.
void SetCutBlockSize(size_t Bytes);

} // namespace qv
