#pragma once
// File operations shared by the index files, the configuration reader, the
// watchers, the output writers and the log cutter. Results that are error
// codes are errno values (0 = success); ENOENT is 2, as "file not found" was.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/unique_fd.h"

namespace qv {

// False for the DOS printer names LPT1..LPT9 (any case); true otherwise.
bool IsNotPrinter(std::string_view Name);

// The size of a regular file; 0 when there is none of that name.
int64_t GetFileSize(std::string_view Name);

// A file (anything but a directory) of that name exists. '*' and '?' in the
// file-name part search that directory, ignoring case ("*.*" means every
// name, as on DOS).
bool FileExists(std::string_view Name);

// The directory exists (a trailing '/' is allowed).
bool DirExists(std::string_view Dir);

// Removes the file: 0 or the errno (ENOENT when there was none).
int DeleteFile(std::string_view Name);

// Closes an open file: 0 or the errno.
inline int CloseFile(UniqueFd& F) {
    return F.Close();
}

inline constexpr int64_t TEXT_NOT_FOUND = -1;
inline constexpr int64_t TEXT_SEARCH_FAILED = -2; // the file could not be opened or read

// The byte offset of the first occurrence of Text in the file, also when it
// straddles two read blocks; TEXT_NOT_FOUND (also for an empty Text) or
// TEXT_SEARCH_FAILED.
int64_t FindTextInFile(std::string_view Path, std::string_view Text);

// Creates every missing directory of Path from the root down and stops at
// the first that cannot be made. True when Path exists as a directory then.
bool CreateDirPath(std::string_view Path);

// Makes Dir (and its parents) as a directory that is ours alone: created with
// mode 0700, so it is never open to others for a moment. One that is a
// symbolic link or belongs to someone else is refused (false). Called again
// wherever the directory is about to be used, since another run that ended
// may have removed it while it was empty.
bool MakePrivateDir(const std::string& Dir);

inline constexpr int COPY_DEST_ERROR = 1024; // added to the errno of a destination failure
inline constexpr int COPY_SAME_FILE = 4096;

// Copies Source to Dest, replacing Dest only once the copy is complete. A new
// Dest gets Source's permission bits (less the umask), so a copy of a private
// file stays private; an existing Dest keeps its own.
// Result: 0; the errno when Source cannot be opened or read; COPY_DEST_ERROR
// + errno when Dest cannot be created or written; COPY_SAME_FILE when both
// name the same file (nothing is touched then).
int CopyFile(std::string_view Source, std::string_view Dest);

// Appends Source to the end of Dest, creating Dest as CopyFile does when it
// is missing. The same results as CopyFile; a failure while writing may leave
// part of Source at the end of Dest.
int AppendFile(std::string_view Source, std::string_view Dest);

// Creates the file empty, or empties it. A symbolic link of that name is not
// followed (and the call fails). True when that worked.
bool CreateEmptyFile(std::string_view Name);

// Waits for the file to exist, calling Idle (the background duties) between
// the looks, which are 50 ms apart. Gives up after (Seconds div 2 + 1) * 2
// seconds on the monotonic clock of platform/clock.h (the time the program
// has always given a mailer to answer), or at once when the end of the run
// is requested (a quit signal).
bool WaitForFile(std::string_view Name, uint16_t Seconds, const std::function<void()>& Idle = {});

// Writes a file so that an interruption at any moment leaves either the old
// or the new content whole: the bytes go to a temporary file in the same
// directory, which replaces the target only on Commit. A target that is a
// symbolic link is replaced where the link points; an existing target's
// permissions, owner and group are kept (the owner only where the process
// may give it). Without Commit the temporary file is removed.
class AtomicFileWriter {
  public:
    // NewFileMode: the permissions of a target that does not exist yet
    // (less the umask).
    explicit AtomicFileWriter(std::string_view TargetPath, unsigned NewFileMode = 0666);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False when the temporary file could not be made or a write failed.
    bool Ok() const { return error_ == 0; }
    // The errno of the first failure, 0 when none.
    int Error() const { return error_; }
    const std::string& TargetPath() const { return target_; }
    // False when the target exists and its owner or group could not be
    // given to the new content (it would then belong to this process).
    bool OwnerKept() const { return owner_kept_; }

    bool Write(std::string_view Bytes);
    // Writes Line and CR LF.
    bool WriteLine(std::string_view Line);

    // Puts the new content in place: 0 or the errno of the first failure
    // (the target is untouched then).
    int Commit();
    // The same, but only where no file of the target's name exists: EEXIST
    // when one does (made by another run meanwhile); it is never replaced.
    int CommitNew();
    // Drops the new content; the target stays as it was.
    void Discard();

  private:
    bool FlushBuffer();
    int CommitBy(int (*Place)(const char* From, const char* To));

    std::string target_;
    std::string temp_;
    UniqueFd fd_;
    std::string buffer_;
    int error_ = 0;
    bool done_ = false;
    bool owner_kept_ = true;
};

// Replaces the file's content by Bytes through an AtomicFileWriter: 0 or the errno.
int WriteFileAtomically(std::string_view Path, std::string_view Bytes);

// Creates the file Path with Bytes in it: it appears whole or not at all, and
// only where there was none. 0, EEXIST when a file of that name exists (also
// one another run made a moment ago, which stays as it is), or the errno.
int CreateFileWhole(std::string_view Path, std::string_view Bytes);

} // namespace qv
