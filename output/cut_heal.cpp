#include "output/cut_heal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "foundation/run_env.h"
#include "foundation/unique_fd.h"
#include "output/cut_journal.h"
#include "output/cut_lock.h"
#include "output/log_cut_file.h"

namespace qv {

namespace {

bool EndsWith(std::string_view Text, std::string_view End) {
    return Text.size() >= End.size() && Text.substr(Text.size() - End.size()) == End;
}

std::string ErrText(int Errno) {
    return Errno == 0 ? std::string() : std::string(" (") + std::strerror(Errno) + ")";
}

// Reads the whole journal; false when it is larger than any journal can be.
bool ReadJournalBytes(int Fd, std::string& Bytes) {
    struct stat St {};
    if (::fstat(Fd, &St) != 0 || St.st_size > JOURNAL_DATA_AT + MAX_SAVED_BLOCK) return false;
    Bytes.resize(size_t(St.st_size));
    size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N = ::pread(Fd, Bytes.data() + Done, Bytes.size() - Done, off_t(Done));
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) return false;
        Done += size_t(N);
    }
    return true;
}

// A journal that must not be acted on stays for the sysop to look at, under
// a name no run reads again; the note says what the log may look like and
// what to do. Only the journal this run opened is set aside.
HealNote_T SetAside(const std::string& Path, int Fd, const std::string& Why,
                    const std::string& State) {
    const std::string Aside = Path + ".BAD";
    HealNote_T Note;
    Note.Failed = true;
    Note.SetAside = true;
    if (!NameIsFile(Path, Fd)) {
        Note.Failed = false;
        Note.SetAside = false;
        return Note; // another run's journal stands there now: it is its own
    }
    if (::rename(Path.c_str(), Aside.c_str()) != 0) {
        Note.Text = Lang("Cut journal ignored: ", "Schnitt-Journal ignoriert: ") + Path + ": " +
                    Why + ". " + State;
        return Note;
    }
    Note.Text =
        Lang("Cut journal ignored (kept as ", "Schnitt-Journal ignoriert (aufbewahrt als ") +
        Aside + "): " + Why + ". " + State +
        Lang(" Delete the journal once the log is mended.",
             " Das Journal l\x94schen, sobald das Log in Ordnung ist.");
    return Note;
}

// What a log whose journal cannot be acted on may hold.
std::string StateOfLog(const CutJournal_T& J) {
    const std::string Head =
        J.CopyPath.empty()
            ? Lang("its head was not archived", "sein Anfang wurde nicht archiviert")
            : Lang("its removed head is in ", "sein entfernter Anfang steht in ") + J.CopyPath;
    return Lang("The log ", "Das Log ") + J.LogPath +
           Lang(" may hold the days kept at its front and then the rest of its old content "
                "(the days kept twice); ",
                " kann vorn die behaltenen Tage und danach den Rest seines alten Inhalts "
                "enthalten (die behaltenen Tage doppelt); ") +
           Head +
           Lang(". Check the log by hand.", ". Das Log von Hand pr\x81"
                                            "fen.");
}

// Cuts the archive copy back to its size before the interrupted append.
void TakeBackCopy(const CutJournal_T& J) {
    UniqueFd Copy(::open(J.CopyPath.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (!Copy) return; // gone: nothing of the head is left there
    struct stat St {};
    if (::fstat(Copy.Get(), &St) != 0 || !S_ISREG(St.st_mode)) return;
    if (!(FileId_T{uint64_t(St.st_dev), uint64_t(St.st_ino)} == J.Copy)) return;
    if (St.st_size < J.CopyBefore) return;
    if (::ftruncate(Copy.Get(), J.CopyBefore) == 0) ::fsync(Copy.Get());
}

void HealOne(const std::string& Path, std::chrono::milliseconds LogWait,
             std::vector<HealNote_T>& Notes) {
    const int Fd = ::open(Path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0) return;
    CutJournalFile File;
    File.Adopt(Fd, Path, 0); // closed with File on every way out
    // A journal still locked belongs to a cut that is running.
    if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) return;
    struct stat St {};
    if (::fstat(Fd, &St) != 0 || St.st_nlink == 0) return; // its run has just removed it
    std::string Bytes;
    if (!ReadJournalBytes(Fd, Bytes)) {
        Notes.push_back(SetAside(Path, Fd, Lang("unreadable", "nicht lesbar"),
                                 Lang("The state of the cut log is unknown.",
                                      "Der Zustand des gek\x81rzten Logs ist unbekannt.")));
        return;
    }
    JournalRead_T Read = ParseJournal(Bytes);
    if (!Read.Valid) {
        Notes.push_back(SetAside(Path, Fd, Read.Problem,
                                 Lang("The state of the cut log is unknown.",
                                      "Der Zustand des gek\x81rzten Logs ist unbekannt.")));
        return;
    }
    CutJournal_T& J = Read.Journal;
    File.Adopt(Fd, Path, J.Sequence);
    const std::string& Log = J.LogPath;

    // The log's lock, as a cut of it holds it, also while the copy is taken
    // back: a cut of the same log from another program directory waits.
    FileLock Lock;
    const LockWait_T Wait = Lock.Take(Log, LogWait, false);
    const bool Gone = !Wait.Taken && Wait.Errno == ENOENT;
    if (J.Stage == CutStage_T::Archiving && (Wait.Taken || Gone)) {
        TakeBackCopy(J);
        File.Remove();
        Notes.push_back({Lang("The interrupted cut of ", "Das unterbrochene K\x81rzen von ") + Log +
                             Lang(" was taken back; the log is unchanged",
                                  " wurde zur\x81"
                                  "ckgenommen; das Log ist unver\x84ndert"),
                         false, false});
        return;
    }
    if (Gone) {
        Notes.push_back(
            SetAside(Path, Fd, Lang("the log is gone: ", "das Log fehlt: ") + Log, StateOfLog(J)));
        return;
    }
    if (!Wait.Taken) {
        Notes.push_back({Lang("The interrupted cut of ", "Das unterbrochene K\x81rzen von ") + Log +
                             Lang(" cannot be finished now, the log is locked or unreadable",
                                  " kann jetzt nicht beendet werden, das Log ist gesperrt "
                                  "oder nicht lesbar") +
                             ErrText(Wait.Errno),
                         true, false});
        return;
    }
    // The lock's own open file, when it is open for writing: the finish then
    // holds the log open once, as a cut does, and can have the write lease
    // for its cut-off (a second open file of its own would refuse it).
    const int LockFlags = ::fcntl(Lock.Fd(), F_GETFL);
    UniqueFd LogFd(LockFlags >= 0 && (LockFlags & O_ACCMODE) == O_RDWR
                       ? ::fcntl(Lock.Fd(), F_DUPFD_CLOEXEC, 0)
                       : ::open(Log.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat LogSt {};
    if (!LogFd || ::fstat(LogFd.Get(), &LogSt) != 0) {
        Notes.push_back({Lang("The interrupted cut of ", "Das unterbrochene K\x81rzen von ") + Log +
                             Lang(" cannot be finished now", " kann jetzt nicht beendet werden") +
                             ErrText(errno),
                         true, false});
        return;
    }
    if (!(FileId_T{uint64_t(LogSt.st_dev), uint64_t(LogSt.st_ino)} == J.Log)) {
        Notes.push_back(SetAside(Path, Fd,
                                 Log + Lang(" is no longer the file that was cut",
                                            " ist nicht mehr die gek\x81rzte Datei"),
                                 StateOfLog(J)));
        return;
    }
    const CutFileResult_T R = FinishCut(LogFd.Get(), J, Read.Saved, File, true);
    if (R.Status == CutFileStatus_T::Unverifiable) {
        Notes.push_back(SetAside(Path, Fd,
                                 Log + Lang(" does not show what the journal records",
                                            " zeigt nicht, was das Journal festh\x84lt"),
                                 StateOfLog(J)));
        return;
    }
    if (R.Status != CutFileStatus_T::Done) {
        Notes.push_back({Lang("The interrupted cut of ", "Das unterbrochene K\x81rzen von ") + Log +
                             Lang(" could not be finished", " konnte nicht beendet werden") +
                             ErrText(R.Errno),
                         true, false});
        return;
    }
    HealNote_T Note{Lang("The interrupted cut of ", "Das unterbrochene K\x81rzen von ") + Log +
                        Lang(" was finished (", " wurde beendet (") + std::to_string(R.Kept) +
                        Lang(" bytes kept)", " Bytes bleiben)"),
                    false, R.Archived};
    Note.Changed = J.Log;
    Notes.push_back(std::move(Note));
}

// A journal's temporary file whose creator died before it was renamed into
// place never described a cut that began.
void RemoveUnfinishedJournal(const std::string& Path) {
    UniqueFd Fd(::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (Fd && ::flock(Fd.Get(), LOCK_EX | LOCK_NB) == 0) ::unlink(Path.c_str());
}

} // namespace

std::vector<HealNote_T> HealInterruptedCuts(const std::string& TempDir,
                                            std::chrono::milliseconds LogWait) {
    std::vector<HealNote_T> Notes;
    if (TempDir.empty()) return Notes;
    std::vector<std::string> Journals;
    std::error_code Error;
    for (const auto& Entry : std::filesystem::directory_iterator(TempDir, Error)) {
        const std::string Name = Entry.path().filename().string();
        if (!IsJournalFileName(Name)) continue;
        if (EndsWith(Name, ".new"))
            RemoveUnfinishedJournal(Entry.path().string());
        else if (EndsWith(Name, ".JNL"))
            Journals.push_back(Entry.path().string());
    }
    for (const std::string& Path : Journals)
        HealOne(Path, LogWait, Notes);
    std::erase_if(Notes, [](const HealNote_T& Note) { return Note.Text.empty(); });
    return Notes;
}

namespace {

// The directory of the file a log's name stands for: a cut of a log named
// through a symbolic link keeps its journal beside the file itself.
std::string RealJournalDirOf(const std::string& LogName) {
    struct stat St {};
    if (::lstat(LogName.c_str(), &St) == 0 && S_ISLNK(St.st_mode)) {
        std::error_code Error;
        const std::filesystem::path Real = std::filesystem::canonical(LogName, Error);
        if (!Error) return JournalDirOf(Real.string());
    }
    return JournalDirOf(LogName);
}

} // namespace

std::string JournalDirOf(const std::string& LogName) {
    const size_t Slash = LogName.rfind('/');
    return Slash == std::string::npos ? std::string("./") : LogName.substr(0, Slash + 1);
}

std::vector<HealNote_T> HealCutOfLog(const std::string& LogName,
                                     std::chrono::milliseconds LogWait) {
    std::vector<HealNote_T> Notes;
    const FileId_T Id = FileIdOf(LogName);
    if (Id == FileId_T{}) return Notes;
    const std::string Dir = RealJournalDirOf(LogName);
    const std::string Path = Dir + JournalFileName(Id);
    // A journal its run made but did not rename into place before it died.
    std::error_code Error;
    const std::string Unfinished = JournalFileName(Id) + ".";
    for (const auto& Entry : std::filesystem::directory_iterator(Dir, Error)) {
        const std::string Name = Entry.path().filename().string();
        if (Name.starts_with(Unfinished) && EndsWith(Name, ".new"))
            RemoveUnfinishedJournal(Entry.path().string());
    }
    struct stat St {};
    if (::lstat(Path.c_str(), &St) != 0) return Notes;
    HealOne(Path, LogWait, Notes);
    std::erase_if(Notes, [](const HealNote_T& Note) { return Note.Text.empty(); });
    return Notes;
}

std::string SetAsideJournalOf(const std::string& LogName, const std::string& TempDir) {
    const FileId_T Id = FileIdOf(LogName);
    if (Id == FileId_T{}) return {};
    for (const std::string& Dir : {RealJournalDirOf(LogName), TempDir}) {
        if (Dir.empty()) continue;
        const std::string Path =
            (Dir.back() == '/' ? Dir : Dir + "/") + JournalFileName(Id) + ".BAD";
        struct stat St {};
        if (::lstat(Path.c_str(), &St) == 0) return Path;
    }
    return {};
}

CutLeftovers_T FindCutLeftovers(const std::string& Dir) {
    CutLeftovers_T Found;
    if (Dir.empty()) return Found;
    std::error_code Error;
    for (const auto& Entry : std::filesystem::directory_iterator(Dir, Error)) {
        const std::string Name = Entry.path().filename().string();
        if (IsJournalFileName(Name)) {
            if (EndsWith(Name, ".BAD")) Found.SetAside.push_back(Entry.path().string());
        } else if (Entry.is_regular_file(Error)) {
            Found.Copies.push_back(Entry.path().string());
        }
    }
    std::sort(Found.SetAside.begin(), Found.SetAside.end());
    std::sort(Found.Copies.begin(), Found.Copies.end());
    return Found;
}

} // namespace qv
