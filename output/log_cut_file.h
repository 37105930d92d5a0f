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
//   2. with a journal directory, the cut's journal (output/cut_journal.h) is
//      written and synced;
//   3. the removed head is appended to the archive copy and flushed to disk
//      (a failed append is taken back, so a later run archives it only once);
//   4. only then the log changes. The kept part moves to the front; before
//      the move would write over bytes a restart from the recorded point
//      still has to read (once every Offset bytes), the log is synced and the
//      journal records how far it got. When the cut removes less than a chunk
//      (and so each chunk's target overlaps its source), each chunk is saved
//      in the journal before it is written.
//   5. at the end the moved bytes are synced and the journal records where
//      the end stands; then the end is looked at once more, and only if it
//      has not moved is the log cut off after the kept part, at once (bytes
//      appended meanwhile are moved first, and the end looked at again); the
//      journal is removed.
// A cut interrupted in step 3 or later is finished, or in step 3 taken back,
// by FinishCut from the journal (output/cut_heal.h), so the log holds its old
// or its new content whole. Without a journal a cut cut short leaves the log
// as the copied part followed by the old content from where the copy stood.
//
// Where the file system can collapse a range of a file (ext4, XFS), the cut
// goes another, shorter way: the head is archived as above, then its largest
// block-aligned part is removed by the file system in one call
// (FALLOC_FL_COLLAPSE_RANGE). The file system removes the range and a
// writer's append under one lock of the file, so a line appended at any
// moment lands before or after the collapse, and no kept byte is moved: even
// a writer that keeps its log open, takes no lock and never pauses loses no
// line. The rest of the head, less than a block of old lines, is written
// over with blank lines first (see BlankLines in the .cpp). The
// journal says only that the head copy was made and where the cut lies; a
// restart tells a collapse made from one not made by the log's first bytes.
// Where the file system refuses (tmpfs, btrfs, NFS; a log smaller than a
// block) the cut goes the way above.
//
// Permissions, owner and the file's identity stay as they were.
#include <chrono>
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
    JournalError, // the journal could not be written (the log unchanged, or
                  // left for the next run to finish from the journal)
    Unverifiable, // FinishCut: the log does not agree with the journal; left alone
    LeaseLost,    // cut off after its write lease was broken: lines appended
                  // meanwhile by a writer that opens the log may be lost
};

struct CutFileResult_T {
    CutFileStatus_T Status = CutFileStatus_T::Done;
    int Errno = 0;          // of the failure
    int64_t Removed = 0;    // bytes taken off the front
    int64_t Kept = 0;       // the log's size after the cut
    bool Archived = false;  // the head went to the archive copy
    bool Collapsed = false; // the file system removed the head (no byte moved)
};

// Which file a name stood for when the offset was found.
struct FileId_T {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    friend bool operator==(const FileId_T&, const FileId_T&) = default;
};

// The file Name stands for now; all zero when there is none.
FileId_T FileIdOf(const std::string& Name);

struct CutFileOptions_T {
    // The file the offset was found in: a log replaced meanwhile (rotated by
    // another program) is left alone.
    const FileId_T* Expected = nullptr;
    // Where the cut's journal is kept; empty: no journal.
    std::string JournalDir;
    // The caller holds an flock on the log (so writers that take one are
    // held back already).
    bool LogLocked = false;
    // The caller's descriptor of the log (its flock's), used in place of one
    // of the cut's own when it is open for writing: a process that holds
    // the log open once can take its lease for the cut-off.
    int LogFd = -1;
};

// Removes the first Offset bytes of the log Name. With a non-empty
// ArchiveCopy they are first appended to that file (created with the log's
// permissions when missing; a symbolic link there is refused).
CutFileResult_T CutLogFile(const std::string& Name, int64_t Offset, const std::string& ArchiveCopy,
                           const CutFileOptions_T& Options = {});

struct CutJournal_T;
class CutJournalFile;

// Finishes the cut that Journal (stage Moving or Truncating, read back with
// its saved block Saved) describes, on LogFd, the log open for reading and
// writing. Nothing is moved unless the log shows the state the journal
// records (Unverifiable otherwise). The journal is removed when done.
CutFileResult_T FinishCut(int LogFd, CutJournal_T& Journal, const std::string& Saved,
                          CutJournalFile& File, bool LogLocked);

inline constexpr size_t CUT_BLOCK_SIZE = 64000;
inline constexpr size_t CUT_CHUNK_SIZE = 8 * 1024 * 1024;

// Bytes moved per read and write, CUT_BLOCK_SIZE unless a test makes it small
// to cut in many steps.
void SetCutBlockSize(size_t Bytes);
// Bytes moved between two journal records, CUT_CHUNK_SIZE unless a test
// makes it small.
void SetCutChunkSize(size_t Bytes);
// Whether a cut tries to collapse the head (on unless a test switches it off
// to prove the other way on a file system that could collapse).
void SetCutCollapse(bool On);
// Makes the next cut-off wait this long between its last look at the end and
// the truncation, once (a test stands in for a run held up there).
void PauseBeforeNextCutOff(std::chrono::milliseconds Pause);

} // namespace qv
