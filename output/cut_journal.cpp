/*
 * Keeps the state of a running log cut on disk so that a later run can finish it or take it back.
 * A record fills one checksummed slot of fixed size; two slots are written in turn, so a write
 * torn by a crash spoils at most the newer record. Create puts the locked journal in place,
 * SaveBlock and Update record progress, and Remove ends it. ParseJournal reads the bytes back and
 * picks the newest intact record.
 */
#include "output/cut_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv {

namespace {

constexpr char MAGIC[8] = {'Q', 'V', 'C', 'U', 'T', 'J', '0', '1'};
// The last eight bytes of a slot hold the hash of all the bytes before them.
constexpr size_t CHECKSUM_AT = JOURNAL_SLOT_SIZE - 8;
constexpr std::string_view JOURNAL_PREFIX = "QUORVCUT.";
constexpr std::string_view JOURNAL_SUFFIX = ".JNL";

void PutU64(std::string& Out, uint64_t V) {
    for (int I = 0; I < 8; ++I)
        Out.push_back(char((V >> (8 * I)) & 0xff));
}

void PutU16(std::string& Out, uint16_t V) {
    Out.push_back(char(V & 0xff));
    Out.push_back(char(V >> 8));
}

// Reads little-endian numbers and texts from a slot; any read past its end
// makes it bad.
class SlotReader {
  public:
    explicit SlotReader(std::string_view Bytes) : bytes_(Bytes) {}
    // Take moves pos_ first, so the number lies in the eight bytes before it. Going from the last
    // byte down undoes PutU64: 2C 01 followed by six zero bytes gives 300.
    uint64_t U64() {
        uint64_t V = 0;
        if (!Take(8)) return 0;
        for (int I = 7; I >= 0; --I)
            V = (V << 8) | uint8_t(bytes_[pos_ - 8 + size_t(I)]);
        return V;
    }
    int64_t I64() { return int64_t(U64()); }
    uint8_t U8() { return Take(1) ? uint8_t(bytes_[pos_ - 1]) : 0; }
    std::string Text() {
        if (!Take(2)) return {};
        const size_t Len = uint8_t(bytes_[pos_ - 2]) | size_t(uint8_t(bytes_[pos_ - 1])) << 8;
        if (Len > MAX_JOURNAL_PATH || !Take(Len)) {
            bad_ = true;
            return {};
        }
        return std::string(bytes_.substr(pos_ - Len, Len));
    }
    bool Bad() const { return bad_; }

  private:
    bool Take(size_t N) {
        // pos_ never passes the end, so the subtraction cannot wrap, while pos_ + N could. Once
        // bad, the reader stays bad and yields zeros or empty texts, so one check of Bad after the
        // last field is enough.
        if (bad_ || N > bytes_.size() - pos_) {
            bad_ = true;
            return false;
        }
        pos_ += N;
        return true;
    }
    std::string_view bytes_;
    size_t pos_ = 0;
    bool bad_ = false;
};

// Returns 0 or an errno value. Short writes are continued; a write of zero bytes counts as EIO,
// since the loop would otherwise never end.
int WriteAllAt(int Fd, const char* Buf, size_t Count, int64_t At) {
    size_t Done = 0;
    while (Done < Count) {
        const ssize_t N = ::pwrite(Fd, Buf + Done, Count - Done, At + int64_t(Done));
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) return errno;
        if (N == 0) return EIO;
        Done += size_t(N);
    }
    return 0;
}

// A rename or unlink is sure to survive a power loss only once the directory itself is synced.
int SyncDir(const std::string& Dir) {
    const int Fd = ::open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0) return errno;
    const int Err = ::fsync(Fd) == 0 ? 0 : errno;
    ::close(Fd);
    return Err;
}

std::string DirOf(const std::string& Path) {
    const size_t Slash = Path.rfind('/');
    return Slash == std::string::npos ? std::string(".") : Path.substr(0, Slash + 1);
}

} // namespace

// Each byte is XORed in before the multiplication, as in FNV-1a. Another order or factor would
// make journals already on disk fail their checks. Passing the result for one part as Hash for the
// next gives the hash of both together.
uint64_t HashBytes(std::string_view Bytes, uint64_t Hash) {
    for (const char C : Bytes) {
        Hash ^= uint8_t(C);
        Hash *= 0x100000001b3ull;
    }
    return Hash;
}

// The order of the fields is the file format and must match DecodeJournalSlot exactly.
std::string EncodeJournalSlot(const CutJournal_T& J) {
    std::string Out(MAGIC, sizeof MAGIC);
    PutU64(Out, J.Sequence);
    Out.push_back(char(J.Stage));
    for (const uint64_t V : {J.Log.Device, J.Log.Inode, uint64_t(J.Offset), uint64_t(J.Moved),
                             J.Copy.Device, J.Copy.Inode, uint64_t(J.CopyBefore),
                             uint64_t(J.SavedLength), J.SavedHash, uint64_t(J.OldEnd), J.TailHash})
        PutU64(Out, V);
    for (const std::string* Path : {&J.LogPath, &J.CopyPath}) {
        PutU16(Out, uint16_t(Path->size()));
        Out += *Path;
    }
    // Read back as zeros from a journal of a build that did not write them.
    for (const uint64_t V : {uint64_t(J.HeadTailLength), J.HeadTailHash, uint64_t(J.KeptLength),
                             J.KeptHash, uint64_t(J.CollapseAt), uint64_t(J.CheckLength),
                             J.HeadHash, J.ShiftHash, uint64_t(J.BlankEnd)})
        PutU64(Out, V);
    // Zero padding brings the checksum to its fixed place, and the checksum covers the padding
    // too.
    Out.resize(CHECKSUM_AT, '\0');
    PutU64(Out, HashBytes(Out));
    return Out;
}

// J is assigned only after every check has passed, so a refused slot leaves the caller's record as
// it was.
bool DecodeJournalSlot(std::string_view Slot, CutJournal_T& J) {
    if (Slot.size() != JOURNAL_SLOT_SIZE) return false;
    if (Slot.substr(0, sizeof MAGIC) != std::string_view(MAGIC, sizeof MAGIC)) return false;
    uint64_t Stored = 0;
    for (int I = 7; I >= 0; --I)
        Stored = (Stored << 8) | uint8_t(Slot[CHECKSUM_AT + size_t(I)]);
    if (Stored != HashBytes(Slot.substr(0, CHECKSUM_AT))) return false;

    SlotReader R(Slot.substr(sizeof MAGIC, CHECKSUM_AT - sizeof MAGIC));
    CutJournal_T Out;
    Out.Sequence = R.U64();
    const uint8_t Stage = R.U8();
    Out.Log.Device = R.U64();
    Out.Log.Inode = R.U64();
    Out.Offset = R.I64();
    Out.Moved = R.I64();
    Out.Copy.Device = R.U64();
    Out.Copy.Inode = R.U64();
    Out.CopyBefore = R.I64();
    Out.SavedLength = R.I64();
    Out.SavedHash = R.U64();
    Out.OldEnd = R.I64();
    Out.TailHash = R.U64();
    Out.LogPath = R.Text();
    Out.CopyPath = R.Text();
    Out.HeadTailLength = R.I64();
    Out.HeadTailHash = R.U64();
    Out.KeptLength = R.I64();
    Out.KeptHash = R.U64();
    Out.CollapseAt = R.I64();
    Out.CheckLength = R.I64();
    Out.HeadHash = R.U64();
    Out.ShiftHash = R.U64();
    // Kept at 64 bits until its range is checked: narrowed at once, 256 would pass as 0.
    const uint64_t BlankEnd = R.U64();
    if (R.Bad()) return false;
    // Checked before the cast; this relies on Archiving being the lowest and Collapsing the
    // highest stage value.
    if (Stage < uint8_t(CutStage_T::Archiving) || Stage > uint8_t(CutStage_T::Collapsing))
        return false;
    Out.Stage = CutStage_T(Stage);
    // Numbers no cut can have written.
    constexpr int64_t LIMIT = int64_t(1) << 60;
    if (Out.LogPath.empty() || Out.LogPath.front() != '/') return false;
    // The limit also keeps the sum Moved + Offset below at most 2^61, so it cannot overflow.
    if (Out.Offset <= 0 || Out.Offset > LIMIT || Out.Moved < 0 || Out.Moved > LIMIT) return false;
    if (Out.CopyBefore < 0 || Out.CopyBefore > LIMIT) return false;
    if (Out.SavedLength < 0 || Out.SavedLength > MAX_SAVED_BLOCK) return false;
    // Taking back an append needs the copy's path, and in this stage nothing of the log has moved.
    if (Out.Stage == CutStage_T::Archiving && (Out.CopyPath.empty() || Out.Moved != 0))
        return false;
    // The move must be complete here: with Offset 300 and Moved 700, OldEnd has to be 1000.
    if (Out.Stage == CutStage_T::Truncating &&
        (Out.SavedLength != 0 || Out.OldEnd != Out.Moved + Out.Offset))
        return false;
    if (Out.Stage != CutStage_T::Moving && Out.SavedLength != 0) return false;
    if (Out.HeadTailLength < 0 || Out.HeadTailLength > Out.Offset || Out.KeptLength < 0 ||
        Out.KeptLength > LIMIT || BlankEnd > 3)
        return false;
    Out.BlankEnd = uint8_t(BlankEnd);
    // The lengths must nest: 0 < CheckLength <= CollapseAt <= Offset. Fields read as zeros from
    // padding therefore never pass for this stage, though they may for the others. Equal hashes
    // are refused because they could not tell one content from the other.
    if (Out.Stage == CutStage_T::Collapsing &&
        (Out.CollapseAt <= 0 || Out.CollapseAt > Out.Offset || Out.CheckLength <= 0 ||
         Out.CheckLength > Out.CollapseAt || Out.Moved != 0 || Out.BlankEnd == 0 ||
         Out.HeadHash == Out.ShiftHash))
        return false;
    J = std::move(Out);
    return true;
}

JournalRead_T ParseJournal(std::string_view Bytes) {
    JournalRead_T Result;
    CutJournal_T Slots[2];
    bool Ok[2] = {false, false};
    // A slot is tried only when the file holds all of it. After Create the first slot is still a
    // hole that reads as zeros, so it fails the magic test.
    for (size_t I = 0; I < 2; ++I)
        if (Bytes.size() >= (I + 1) * JOURNAL_SLOT_SIZE)
            Ok[I] =
                DecodeJournalSlot(Bytes.substr(I * JOURNAL_SLOT_SIZE, JOURNAL_SLOT_SIZE), Slots[I]);
    if (!Ok[0] && !Ok[1]) {
        Result.Problem = "no readable record";
        return Result;
    }
    // With sequence 4 in the first slot and 5 in the second, 5 is used; if 5 was torn, 4 still
    // stands.
    const size_t Use = !Ok[0] ? 1 : !Ok[1] ? 0 : Slots[1].Sequence > Slots[0].Sequence ? 1 : 0;
    Result.Journal = Slots[Use];
    // The block is judged by the chosen record alone, with no return to the older slot. Journal is
    // already filled in when this fails, so callers must test Valid first.
    if (Result.Journal.SavedLength > 0) {
        const int64_t End = JOURNAL_DATA_AT + Result.Journal.SavedLength;
        if (int64_t(Bytes.size()) < End) {
            Result.Problem = "the saved block is cut short";
            return Result;
        }
        Result.Saved =
            std::string(Bytes.substr(size_t(JOURNAL_DATA_AT), size_t(Result.Journal.SavedLength)));
        if (HashBytes(Result.Saved) != Result.Journal.SavedHash) {
            Result.Problem = "the saved block does not match its hash";
            Result.Saved.clear();
            return Result;
        }
    }
    Result.Valid = true;
    return Result;
}

// Device and inode make the name independent of the path used for the log: device 2049 and inode
// 77 give QUORVCUT.2049.77.JNL.
std::string JournalFileName(const FileId_T& Log) {
    return std::string(JOURNAL_PREFIX) + std::to_string(Log.Device) + "." +
           std::to_string(Log.Inode) + std::string(JOURNAL_SUFFIX);
}

// Only the prefix counts, so temporary (.new) and set-aside (.BAD) journals match as well; callers
// tell them apart by their ending.
bool IsJournalFileName(std::string_view Name) {
    return Name.substr(0, JOURNAL_PREFIX.size()) == JOURNAL_PREFIX;
}

// Closing the descriptor also gives up its flock, which is how a later run sees that this
// journal's run has ended.
CutJournalFile::~CutJournalFile() {
    if (fd_ >= 0) ::close(fd_); // an unfinished cut: the journal stays for the next run
}

// The final rename replaces a journal of the same log, so an earlier interrupted cut has to be
// dealt with before this call.
int CutJournalFile::Create(const std::string& Dir, CutJournal_T& Journal) {
    if (Journal.LogPath.size() > MAX_JOURNAL_PATH || Journal.CopyPath.size() > MAX_JOURNAL_PATH)
        return ENAMETOOLONG;
    const std::string Base = (Dir.empty() || Dir.back() == '/' ? Dir : Dir + "/");
    path_ = Base + JournalFileName(Journal.Log);
    const std::string Temp = path_ + "." + std::to_string(::getpid()) + ".new";
    const int Fd = ::open(Temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (Fd < 0) return errno;
    auto Fail = [&](int Err) {
        ::close(Fd);
        ::unlink(Temp.c_str());
        return Err;
    };
    // Locked before the rename, so the journal never appears under its final name without its
    // lock; HealOne would take an unlocked one for a dead run's.
    if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) return Fail(errno);
    Journal.Sequence = 1;
    const std::string Slot = EncodeJournalSlot(Journal);
    // Sequence 1 goes to the second slot; each update then takes the other one.
    if (const int Err = WriteAllAt(Fd, Slot.data(), Slot.size(), int64_t(JOURNAL_SLOT_SIZE));
        Err != 0)
        return Fail(Err);
    // The contents must reach the disk before the name does, or a crash could leave the final name
    // on an empty file.
    if (::fsync(Fd) != 0) return Fail(errno);
    // Only a whole journal ever carries the name the next run looks for.
    if (::rename(Temp.c_str(), path_.c_str()) != 0) return Fail(errno);
    // From here the object owns the file, even when the directory sync fails and its error is
    // returned; Remove can still delete the journal.
    fd_ = Fd;
    sequence_ = 1;
    return SyncDir(Base);
}

// Takes over Fd and closes a different one held before. The same Fd may be adopted again, as
// HealOne does once it knows the sequence. Sequence must be that of the record in use, so that the
// next Update spares its slot.
void CutJournalFile::Adopt(int Fd, std::string Path, uint64_t Sequence) {
    if (fd_ >= 0 && fd_ != Fd) ::close(fd_);
    fd_ = Fd;
    path_ = std::move(Path);
    sequence_ = Sequence;
}

// Without an open journal this succeeds and does nothing, as do SaveBlock and Remove.
int CutJournalFile::Update(CutJournal_T& Journal) {
    if (fd_ < 0) return 0;
    Journal.Sequence = ++sequence_;
    const std::string Slot = EncodeJournalSlot(Journal);
    // Odd sequences go to the second slot and even ones to the first: 2 is written at offset 0
    // while 1 stays intact behind it.
    const int64_t At = int64_t(Journal.Sequence % 2) * int64_t(JOURNAL_SLOT_SIZE);
    if (const int Err = WriteAllAt(fd_, Slot.data(), Slot.size(), At); Err != 0) return Err;
    return ::fdatasync(fd_) == 0 ? 0 : errno;
}

// Call this before the Update that records the block's length and hash; in the other order a crash
// in between leaves a record whose block fails its check.
int CutJournalFile::SaveBlock(std::string_view Bytes) {
    if (fd_ < 0) return 0;
    if (const int Err = WriteAllAt(fd_, Bytes.data(), Bytes.size(), JOURNAL_DATA_AT); Err != 0)
        return Err;
    return ::fdatasync(fd_) == 0 ? 0 : errno;
}

// lstat does not follow a symbolic link, so a link put under the name does not count as the file.
// A failed stat gives false.
bool NameIsFile(const std::string& Path, int Fd) {
    struct stat Named {};
    struct stat Opened {};
    return ::lstat(Path.c_str(), &Named) == 0 && ::fstat(Fd, &Opened) == 0 &&
           Named.st_dev == Opened.st_dev && Named.st_ino == Opened.st_ino;
}

int CutJournalFile::Remove() {
    if (fd_ < 0) return 0;
    // The name may stand for another run's journal by now (this one was set
    // aside or removed meanwhile, and a new cut of the log began): only the
    // file this run holds is removed.
    int Err = !NameIsFile(path_, fd_) ? 0 : ::unlink(path_.c_str()) == 0 ? 0 : errno;
    // The unlink comes before the close, while the flock is still held. A run that opened the file
    // earlier gets the lock only afterwards and then sees a link count of 0.
    if (Err == 0) Err = SyncDir(DirOf(path_));
    ::close(fd_);
    // Cleared even after an error, so later calls do nothing and the destructor does not close the
    // descriptor twice.
    fd_ = -1;
    return Err;
}

} // namespace qv
