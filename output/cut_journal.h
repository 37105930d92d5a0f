#pragma once
// The journal of one log's cut: what the next run needs to finish a cut that
// was interrupted (kill -9, power loss) or to take it back, so that the log
// holds its old or its new content whole and the archive copy holds the
// removed part exactly once.
//
// The journal lies in the temporary directory beside the archive copies
// (QUORVCUT.<device>.<inode>.JNL, one per log). It is made under another name,
// written and synced, and only then renamed into place; its owner holds an
// flock on it for as long as the cut runs, so a journal that can be locked
// belongs to a run that has died.
//
// File layout: two slots of JOURNAL_SLOT_SIZE bytes, written in turn, each
// with a sequence number and a checksum, so that a torn update leaves the
// other slot; the valid slot with the higher sequence holds. A block of the
// kept part saved before it is written over its own source (when the cut
// removes less than a chunk) follows at JOURNAL_DATA_AT, with its hash in the
// slot. Numbers are little-endian.
#include <cstdint>
#include <string>
#include <string_view>

#include "output/log_cut_file.h"

namespace qv {

enum class CutStage_T : uint8_t {
    Archiving = 1,  // the head is being appended to the archive copy; the log is untouched
    Moving = 2,     // the kept part is moving to the front
    Truncating = 3, // all moved; the log is cut off after the kept part
    Collapsing = 4, // the head is being collapsed away by the file system
};

struct CutJournal_T {
    uint64_t Sequence = 0;
    CutStage_T Stage = CutStage_T::Moving;
    std::string LogPath;
    FileId_T Log;       // the log's identity
    int64_t Offset = 0; // bytes removed from the front
    int64_t Moved = 0;  // bytes of the kept part at the front, on disk
    // The archive copy; CopyPath empty when the head is not archived.
    std::string CopyPath;
    FileId_T Copy;
    int64_t CopyBefore = 0; // the copy's size before the head was appended
    // A block of the kept part saved in the journal before it is written to
    // Moved (SavedLength 0: none).
    int64_t SavedLength = 0;
    uint64_t SavedHash = 0;
    // Truncating: where the log ended before the cut-off, and the hash of its
    // last bytes there (tells a cut-off that was not made from lines
    // appended after it).
    int64_t OldEnd = 0;
    uint64_t TailHash = 0;
    // What the log held where the cut begins, when the journal was made: the
    // last bytes of the head (HeadTailLength before Offset) and the first
    // kept bytes (KeptLength from Offset). A restart that finds them changed
    // (the log rewritten meanwhile) moves nothing.
    int64_t HeadTailLength = 0;
    uint64_t HeadTailHash = 0;
    int64_t KeptLength = 0;
    uint64_t KeptHash = 0;
    // Collapsing: the block-aligned part [0, CollapseAt) goes in one call;
    // the rest of the head, [CollapseAt, Offset), is first written over with
    // blank lines ending in the line end BlankEnd names. The log's first
    // CheckLength bytes hash to HeadHash before the collapse and to ShiftHash
    // after it (the two differ, or the cut is not made this way).
    int64_t CollapseAt = 0;
    int64_t CheckLength = 0;
    uint64_t HeadHash = 0;
    uint64_t ShiftHash = 0;
    uint8_t BlankEnd = 0;
};

inline constexpr size_t JOURNAL_SLOT_SIZE = 4096;
inline constexpr int64_t JOURNAL_DATA_AT = 2 * JOURNAL_SLOT_SIZE;
// The longest saved block a journal may announce.
inline constexpr int64_t MAX_SAVED_BLOCK = 64 * 1024 * 1024;
// The longest path a slot takes (the log's and the copy's).
inline constexpr size_t MAX_JOURNAL_PATH = 1800;

// FNV-1a over Bytes, continuing from Hash.
uint64_t HashBytes(std::string_view Bytes, uint64_t Hash = 0xcbf29ce484222325ull);

// One slot's bytes (JOURNAL_SLOT_SIZE); paths longer than MAX_JOURNAL_PATH
// must have been refused before.
std::string EncodeJournalSlot(const CutJournal_T& Journal);

// A slot read back: false when it is not one (wrong mark, checksum, stage or
// numbers that cannot belong to a cut).
bool DecodeJournalSlot(std::string_view Slot, CutJournal_T& Journal);

struct JournalRead_T {
    bool Valid = false;
    std::string Problem; // why it is not (English)
    CutJournal_T Journal;
    std::string Saved; // the saved block, checked against its hash
};

// A whole journal file's bytes: the newer valid slot, and its saved block.
JournalRead_T ParseJournal(std::string_view Bytes);

// The journal's file name for a log.
std::string JournalFileName(const FileId_T& Log);
// Whether a file name in the temporary directory is a journal (or one set
// aside as damaged): never an archive copy for the packer.
bool IsJournalFileName(std::string_view Name);

// Whether Path names the file open as Fd (same device and inode).
bool NameIsFile(const std::string& Path, int Fd);

// An open journal, locked by this run, removed by Remove(); a journal not
// removed (the run was interrupted) stays for the next run.
class CutJournalFile {
  public:
    CutJournalFile() = default;
    ~CutJournalFile();
    CutJournalFile(const CutJournalFile&) = delete;
    CutJournalFile& operator=(const CutJournalFile&) = delete;

    // Creates the journal in Dir with Journal's content, synced; 0 or errno.
    int Create(const std::string& Dir, CutJournal_T& Journal);
    // Takes over a journal found by the next run: Fd is open and locked.
    void Adopt(int Fd, std::string Path, uint64_t Sequence);
    // Writes the next slot and syncs it; 0 or errno.
    int Update(CutJournal_T& Journal);
    // Writes a block to be saved (before the slot that announces it); 0 or errno.
    int SaveBlock(std::string_view Bytes);
    // Deletes the journal (its name, when that still stands for this file); 0 or errno.
    int Remove();
    int Fd() const { return fd_; }
    bool Open() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
    std::string path_;
    uint64_t sequence_ = 0;
};

} // namespace qv
