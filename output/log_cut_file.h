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
    Changed,      // not the file that was read, or shorter than the offset: left alone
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

// Which file a name stood for when the offset was found.
struct FileId_T {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    friend bool operator==(const FileId_T&, const FileId_T&) = default;
};

// The file Name stands for now; all zero when there is none.
FileId_T FileIdOf(const std::string& Name);

// Removes the first Offset bytes of the log Name. With a non-empty
// ArchiveCopy they are first appended to that file (created with the log's
// permissions when missing; a symbolic link there is refused). With an
// Expected file, a log that was replaced meanwhile (rotated by another
// program) is left alone.
CutFileResult_T CutLogFile(const std::string& Name, int64_t Offset, const std::string& ArchiveCopy,
                           const FileId_T* Expected = nullptr);

inline constexpr size_t CUT_BLOCK_SIZE = 64000;

// Bytes moved per read and write, CUT_BLOCK_SIZE unless a test makes it small
// to cut in many steps.
void SetCutBlockSize(size_t Bytes);

} // namespace qv
