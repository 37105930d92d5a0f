#include "output/log_cutting.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "analysis/log_line.h"
#include "analysis/task_log.h"
#include "analysis/task_log_check.h"
#include "foundation/dates.h"
#include "foundation/file_utils.h"
#include "foundation/message_box.h"
#include "foundation/path_macros.h"
#include "foundation/paths.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "output/archive_name.h"
#include "output/cut_heal.h"
#include "output/cut_index_drop.h"
#include "output/cut_lock.h"
#include "output/cut_log_list.h"
#include "output/cut_not_reached.h"
#include "output/log_cut_file.h"
#include "output/log_cut_offsets.h"
#include "output/mailer_sleep.h"
#include "platform/console.h"
#include "platform/end_request.h"
#include "platform/quit_signal_hold.h"

namespace qv {

namespace {

// Cutting by days leaves alone a log that would lose no more than this.
constexpr int64_t MIN_DAYS_CUT = 1024;

// Type codes of the LOG list's cut styles (FrontDoor and Binkley dates).
constexpr uint8_t FD_STYLE_TYPE = 2;
constexpr uint8_t BINK_STYLE_TYPE = 3;

void Say(const std::string& Text) {
    console::WriteLn(Text);
}

void Fail(CutRun_T& Run, const std::string& Text) {
    WriteFailureLine(Text);
    WriteProgramLog(Text, LOG_ERROR);
    Run.Failed = true;
}

bool IsSet(int32_t Value) {
    return Value >= 0 && Value != CFG_NOT_SET_LONG;
}

// The program's own log, wherever it is named from.
bool IsOwnLog(const std::string& Name) {
    const std::string& Own = CfgStrings.OwnLogPath;
    if (Own.empty()) return false;
    const std::string OwnPath = Own.find('/') == std::string::npos ? RunEnv.ProgramDir + Own : Own;
    struct stat A {};
    struct stat B {};
    if (::stat(Name.c_str(), &A) == 0 && ::stat(OwnPath.c_str(), &B) == 0)
        return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
    std::error_code Error;
    return std::filesystem::absolute(Name, Error).lexically_normal() ==
           std::filesystem::absolute(OwnPath, Error).lexically_normal();
}

// Closes the program log while its own file is cut and opens it again after.
class OwnLogPause {
  public:
    explicit OwnLogPause(const std::string& Name) : own_(IsOwnLog(Name)) {
        if (!own_) return;
        wasOpen_ = RunEnv.OwnLogOpen != 0;
        CloseProgramLog();
    }
    ~OwnLogPause() { Resume(); }
    // Opens the log again (once), when it was open before.
    void Resume() {
        if (own_ && wasOpen_) OpenProgramLog(CfgStrings.OwnLogPath);
        wasOpen_ = false;
    }
    OwnLogPause(const OwnLogPause&) = delete;
    OwnLogPause& operator=(const OwnLogPause&) = delete;
    bool Own() const { return own_; }

  private:
    bool own_ = false;
    bool wasOpen_ = false;
};

std::string ErrText(int Errno) {
    return Errno == 0 ? std::string() : std::string(" (") + std::strerror(Errno) + ")";
}

void ReportCutFailure(const std::string& Name, const std::string& Copy,
                      const CutFileResult_T& Result, CutRun_T& Run) {
    const std::string Err = ErrText(Result.Errno);
    switch (Result.Status) {
    case CutFileStatus_T::Done:
        return;
    case CutFileStatus_T::NotWritable:
        // A Linux mailer that holds its log open keeps nobody from writing
        // it: what stops the cut is the reason the system gives.
        Fail(Run, Lang("Unable to cut ", "Kann nicht k\x81rzen: ") + Name + ": " +
                      Lang("it cannot be opened for writing", "nicht zum Schreiben zu \x94"
                                                              "ffnen") +
                      Err);
        return;
    case CutFileStatus_T::NotRegular:
        Fail(Run, Lang("Unable to cut ", "Kann nicht k\x81rzen: ") + Name +
                      Lang(": not a plain file", ": keine normale Datei"));
        return;
    case CutFileStatus_T::Changed:
        Fail(Run, Name + Lang(" was changed by another program while it was read; not cut",
                              " wurde beim Lesen von einem anderen Programm ge\x84ndert; "
                              "nicht gek\x81rzt"));
        return;
    case CutFileStatus_T::ArchiveError:
        Fail(Run, Lang("Unable to write the archive copy ", "Kann die Archivkopie ") + Copy + Err +
                      Lang("; not cut: ", " nicht schreiben; nicht gek\x81rzt: ") + Name);
        return;
    case CutFileStatus_T::ReadError:
    case CutFileStatus_T::WriteError:
        Fail(Run, (Result.Status == CutFileStatus_T::ReadError
                       ? Lang("Read error while cutting ", "Lesefehler beim K\x81rzen von ")
                       : Lang("Write error while cutting ", "Schreibfehler beim K\x81rzen von ")) +
                      Name + Err);
        Fail(Run, Lang("The next run finishes the cut from its journal; no line is lost.",
                       "Der n\x84"
                       "chste Lauf beendet das K\x81rzen nach seinem Journal; keine "
                       "Zeile geht verloren."));
        return;
    case CutFileStatus_T::LeaseLost:
        Fail(Run, Lang("The cut of ", "Das K\x81rzen von ") + Name +
                      Lang(" was held up until its write lease was taken away: lines a writer "
                           "appended meanwhile may be lost",
                           " wurde aufgehalten, bis ihm die Schreib-Lease entzogen wurde: "
                           "Zeilen, die ein Schreiber inzwischen anh\x84ngte, k\x94nnen "
                           "verloren sein"));
        return;
    case CutFileStatus_T::JournalError:
    case CutFileStatus_T::Unverifiable:
        Fail(Run, Lang("Unable to write the journal of the cut in ",
                       "Kann das Journal des K\x81rzens nicht schreiben in ") +
                      RunEnv.TempDir + Err + ": " + Name);
        Fail(Run, Lang("The log is unchanged, or the next run finishes the cut.",
                       "Das Log ist unver\x84ndert, oder der n\x84"
                       "chste Lauf beendet das "
                       "K\x81rzen."));
        return;
    }
}

// What cutting the front of a log gave, reported once the program log is
// open again (it may be the log that was cut).
struct FrontCut_T {
    CutFileResult_T Result;
    std::string Copy;
    bool NoPrivateTemp = false; // archiving was asked, but the directory is not ours alone
    bool Ended = false;         // a quit signal came first: not cut
};

// The journal lies beside the log, where every program directory that cuts
// the log finds it; a directory this run cannot write takes it in the
// temporary directory instead.
std::string JournalDirFor(const std::string& Name) {
    const std::string Dir = JournalDirOf(Name);
    return ::access(Dir.c_str(), W_OK | X_OK) == 0 ? Dir : RunEnv.TempDir;
}

// Cuts the log's front up to the offset found, archiving it first when asked;
// the caller holds the log's flock. The cut's journal lies beside the archive
// copies, so the temporary directory must be ours alone either way.
FrontCut_T CutFront(const std::string& Name, const CutOffset_T& Scan, arc_t ArcMode, int LogFd,
                    CutRun_T& Run) {
    FrontCut_T Cut;
    // Made again here: a run that ended meanwhile removes it while it is empty.
    if (!MakePrivateDir(RunEnv.TempDir)) {
        Cut.NoPrivateTemp = true;
        return Cut;
    }
    if (ArcMode == arc_t::arc)
        Cut.Copy = ArchiveCopyName(Name, RunEnv.TempDir, Options.ArcChgLogExt != 0, Run.Today);
    // A cut once begun is finished before a signal ends the program, so
    // Ctrl+C never leaves a cut for the next run to finish.
    platform::QuitSignalHold Hold;
    // A quit signal that came before the cut began: nothing is cut.
    if (platform::EndRequested()) {
        Cut.Ended = true;
        return Cut;
    }
    CutFileOptions_T CutOptions;
    CutOptions.Expected = &Scan.File;
    CutOptions.JournalDir = JournalDirFor(Name);
    CutOptions.LogLocked = true;
    CutOptions.LogFd = LogFd;
    Cut.Result = CutLogFile(Name, Scan.Offset, Cut.Copy, CutOptions);
    if (Cut.Result.Archived) Run.ArchiveCopiesMade = true;
    if ((Cut.Result.Status == CutFileStatus_T::Done ||
         Cut.Result.Status == CutFileStatus_T::LeaseLost) &&
        Cut.Result.Removed > 0)
        Run.LogsChanged.push_back(Scan.File);
    return Cut;
}

void ReportFrontCut(const std::string& Name, const FrontCut_T& Cut, CutRun_T& Run) {
    if (Cut.Ended) {
        Run.LogsEnded.push_back(Name);
        return;
    }
    if (Cut.NoPrivateTemp) {
        Fail(Run, Lang("No private temporary directory for the archive copy and the journal; "
                       "not cut: ",
                       "Kein eigenes tempor\x84res Verzeichnis f\x81r Archivkopie und Journal; "
                       "nicht gek\x81rzt: ") +
                      Name);
        return;
    }
    ReportCutFailure(Name, Cut.Copy, Cut.Result, Run);
}

void ReportScanError(const std::string& Name, CutRun_T& Run) {
    Fail(Run, Lang("Read error, not cut: ", "Lesefehler, nicht gek\x81rzt: ") + Name);
}

// A log announced for a cut that keeps all its bytes says so; one that was
// not announced (Named) is named on its line.
void SayNotCut(const std::string& Name, const std::string& Why, bool Named = false) {
    const std::string Text = (Named ? "   " + Name + ": " : std::string("   ")) +
                             Lang("not cut: ", "nicht gek\x81rzt: ") + Why;
    Say(Text);
    WriteProgramLog(Lang("Not cut: ", "Nicht gek\x81rzt: ") + Name + ": " + Why, LOG_INFO);
}

// A log that could not be taken in hand at all.
void FailLog(CutRun_T& Run, const std::string& Name, const std::string& Why) {
    Fail(Run, Lang("Unable to cut ", "Kann nicht k\x81rzen: ") + Name + ": " + Why);
}

// What a heal did goes to the console and the program log, and into the
// run's result: a journal set aside or a cut that could not be finished is a
// failure; a finished cut's log changed, a head copy it left is packed.
void TellHealNotes(const std::vector<HealNote_T>& Notes, CutRun_T& Run) {
    for (const HealNote_T& Note : Notes) {
        if (Note.Failed)
            WriteFailureLine(Note.Text);
        else
            Say(Note.Text);
        WriteProgramLog(Note.Text, Note.Failed ? LOG_ERROR : LOG_INFO);
        if (Note.Failed) Run.Failed = true;
        if (Note.ArchiveCopy) Run.ArchiveCopiesMade = true;
        if (!(Note.Changed == FileId_T{})) Run.LogsChanged.push_back(Note.Changed);
    }
}

// Archive copies an earlier run left (a packer that failed, a cut finished
// by a start that packs nothing) are packed by this run and named until then;
// journals set aside are named until the sysop removes them.
void TellLeftovers(const std::vector<std::string>& Logs, CutRun_T& Run) {
    CutLeftovers_T Left = FindCutLeftovers(RunEnv.TempDir);
    for (const std::string& Log : Logs)
        if (std::string Aside = SetAsideJournalOf(Log, RunEnv.TempDir); !Aside.empty())
            Left.SetAside.push_back(std::move(Aside));
    std::sort(Left.SetAside.begin(), Left.SetAside.end());
    Left.SetAside.erase(std::unique(Left.SetAside.begin(), Left.SetAside.end()),
                        Left.SetAside.end());
    for (const std::string& Copy : Left.Copies) {
        const std::string Text =
            Lang("Archive copy left by an earlier run, packed now: ",
                 "Archivkopie eines fr\x81heren Laufs, wird jetzt archiviert: ") +
            Copy;
        Say(Text);
        WriteProgramLog(Text, LOG_INFO);
        Run.ArchiveCopiesMade = true;
    }
    for (const std::string& Journal : Left.SetAside) {
        const std::string Text =
            Lang("A cut journal set aside waits for the sysop: ",
                 "Ein beiseitegelegtes Schnitt-Journal wartet auf den Sysop: ") +
            Journal;
        WriteFailureLine(Text);
        WriteProgramLog(Text, LOG_ERROR);
    }
}

std::string Seconds(std::chrono::milliseconds Ms) {
    const int64_t Tenths = (Ms.count() + 50) / 100;
    return std::to_string(Tenths / 10) + "." + std::to_string(Tenths % 10) + " s";
}

// Takes the log's flock for the time from reading it to the end of its cut;
// another program's cut of it is waited for. False when the log is to be
// left alone (it could not be opened, or stayed locked too long: a failure).
bool LockLog(const std::string& Name, FileLock& Lock, CutRun_T& Run) {
    if (platform::EndRequested()) {
        Run.LogsEnded.push_back(Name);
        return false;
    }
    // A cut of this log that a run (of any program directory) left
    // unfinished is finished first; its journal lies beside the log.
    TellHealNotes(HealCutOfLog(Name, Run.LockWait), Run);
    // A writer that locks the log for each line holds it only for a moment.
    const auto Short = std::min(Run.LockWait, std::chrono::milliseconds(2000));
    LockWait_T Wait = Lock.Take(Name, Short, false);
    if (!Wait.Taken && Wait.Errno == 0 && Run.LockWait > Short) {
        Say(Lang("   locked by another program, waiting (at most ",
                 "   von einem anderen Programm gesperrt, warte (h\x94"
                 "chstens ") +
            Seconds(Run.LockWait) + "): " + Name);
        Wait = Lock.Take(Name, Run.LockWait - Short, false);
    }
    if (Wait.Taken) return true;
    if (Wait.Ended) {
        Run.LogsEnded.push_back(Name);
        return false;
    }
    if (Wait.Errno != 0) {
        FailLog(Run, Name, std::strerror(Wait.Errno));
        return false;
    }
    Fail(Run, Name + Lang(" stays locked by another program; not cut",
                          " bleibt von einem anderen Programm gesperrt; nicht gek\x81rzt"));
    return false;
}

// A log named more than once (a BBS log shared by several tasks, a log both a
// task's and in the LOG list) is taken in hand once per run.
bool FirstTimeInRun(const std::string& Name, CutRun_T& Run) {
    const FileId_T Id = FileIdOf(Name);
    if (Id == FileId_T{}) {
        // No file to tell apart by: its name is reported once.
        for (const std::string& Seen : Run.LogsNotThere)
            if (Seen == Name) return false;
        Run.LogsNotThere.push_back(Name);
        return true;
    }
    for (const FileId_T& Done : Run.LogsCut)
        if (Done == Id) return false;
    Run.LogsCut.push_back(Id);
    return true;
}

// The program directory's cut lock, for the whole run; another run's cut is
// waited for at most Wait.
bool TakeRunLock(FileLock& Lock, std::chrono::milliseconds Wait, CutRun_T& Run) {
    const std::string Path = RunEnv.ProgramDir + CUT_LOCK_FILE;
    LockWait_T Got = Lock.Take(Path, std::chrono::milliseconds(0), true);
    if (!Got.Taken && Got.Errno == 0) {
        Say(Lang("Another run is cutting logs; waiting for it (at most ",
                 "Ein anderer Lauf k\x81rzt Logs; warte darauf (h\x94"
                 "chstens ") +
            Seconds(Wait) + ")...");
        Got = Lock.Take(Path, Wait, true);
        if (Got.Taken) {
            const std::string Text =
                Lang("Waited ", "Gewartet: ") + Seconds(Got.Took) +
                Lang(" for another run's cut; the logs are read afresh",
                     " auf das K\x81rzen eines anderen Laufs; die Logs werden neu gelesen");
            Say(Text);
            WriteProgramLog(Text, LOG_INFO);
        }
    }
    if (Got.Taken) return true;
    if (Got.Ended) return false; // a quit signal: the run ends with its code
    if (Got.Errno != 0)
        Fail(Run, Lang("Unable to lock ", "Kann nicht sperren: ") + Path + ErrText(Got.Errno) +
                      Lang("; no log was cut", "; kein Log gek\x81rzt"));
    else
        Fail(Run, Lang("Another run is still cutting logs after ",
                       "Ein anderer Lauf k\x81rzt noch immer Logs nach ") +
                      Seconds(Got.Took) + Lang("; no log was cut", "; kein Log gek\x81rzt"));
    return false;
}

// Whether a user other than this one (or root) could have made or changed
// the link at Path: it is theirs, or its directory lets others write in it.
std::string PlantedLinkReason(const std::filesystem::path& Link, const struct stat& LinkSt) {
    const uid_t Me = ::geteuid();
    if (LinkSt.st_uid != Me && LinkSt.st_uid != 0)
        return Lang("it is a symbolic link owned by another user (uid ",
                    "es ist ein symbolischer Link eines anderen Benutzers (uid ") +
               std::to_string(LinkSt.st_uid) + Lang("), not followed", "), nicht verfolgt");
    struct stat DirSt {};
    const std::filesystem::path Dir = Link.has_parent_path() ? Link.parent_path() : ".";
    if (::stat(Dir.c_str(), &DirSt) != 0)
        return Lang("the directory of its symbolic link cannot be read",
                    "das Verzeichnis seines symbolischen Links ist nicht lesbar");
    if ((DirSt.st_mode & S_IWOTH) != 0 || (DirSt.st_uid != Me && DirSt.st_uid != 0))
        return Lang("it is a symbolic link in a directory other users may write (",
                    "es ist ein symbolischer Link in einem Verzeichnis, in das andere "
                    "schreiben d\x81rfen (") +
               Dir.string() + Lang("), not followed", "), nicht verfolgt");
    return {};
}

} // namespace

LogTarget_T ResolveLogLink(const std::string& Name) {
    LogTarget_T Target{Name, {}};
    std::filesystem::path Path = Name;
    // A chain of links is followed link by link, each judged on its own.
    for (int Hop = 0; Hop < 16; ++Hop) {
        struct stat St {};
        if (::lstat(Path.c_str(), &St) != 0 || !S_ISLNK(St.st_mode)) {
            Target.Path = Path.string();
            return Target;
        }
        Target.Refusal = PlantedLinkReason(Path, St);
        if (!Target.Refusal.empty()) return Target;
        std::error_code Error;
        const std::filesystem::path To = std::filesystem::read_symlink(Path, Error);
        if (Error) break;
        Path = (To.is_absolute() ? To : Path.parent_path() / To).lexically_normal();
    }
    // A loop of links, or one that cannot be read: the name is taken as it
    // stands, and opening it tells the system's reason.
    Target.Path = Name;
    return Target;
}

CutStep_T CutByDays(const std::string& Name, uint8_t TypeCode, int32_t Age, int32_t CutAfterDays,
                    int32_t CutDays, arc_t ArcMode, CutRun_T& Run) {
    if (!IsSet(CutDays) || !IsSet(CutAfterDays)) return CutStep_T::NoRule;
    if (CutAfterDays >= Age) return CutStep_T::NotDue;
    const std::string What = Name + Lang(" (days: ", " (Tage: ") + std::to_string(Age) + " => " +
                             std::to_string(CutDays) + ")";
    OwnLogPause Own(Name);
    FileLock Lock;
    if (!LockLog(Name, Lock, Run)) return CutStep_T::Handled;
    const CutOffset_T Scan = DayCutOffset(Name, TypeCode, CutDays, Run.Today);
    if (Scan.Status == ScanStatus_T::NotOpened) {
        Lock.Release();
        Own.Resume();
        FailLog(Run, Name, Lang("cannot be read", "kann nicht gelesen werden"));
        return CutStep_T::Handled;
    }
    Say("=> " + What);
    if (!Own.Own()) WriteProgramLog(Lang("Cutting ", "K\x81rze ") + What, LOG_INFO);
    std::optional<FrontCut_T> Cut;
    // Blank lines at the front (left by an earlier cut) are not worth a cut.
    if (Scan.Status == ScanStatus_T::Ok && Scan.Offset - Scan.Blank > MIN_DAYS_CUT)
        Cut = CutFront(Name, Scan, ArcMode, Lock.Fd(), Run);
    Lock.Release();
    Own.Resume();
    if (Own.Own()) WriteProgramLog(Lang("Cutting ", "K\x81rze ") + What, LOG_INFO);
    if (Scan.Status == ScanStatus_T::ReadError) ReportScanError(Name, Run);
    if (Cut) ReportFrontCut(Name, *Cut, Run);
    if (Scan.Status != ScanStatus_T::Ok || Cut) return CutStep_T::Handled;
    if (Scan.Offset == Scan.Blank)
        SayNotCut(Name, Lang("no line lies before the days kept",
                             "keine Zeile liegt vor den behaltenen Tagen"));
    else
        SayNotCut(Name, Lang("only ", "nur ") + std::to_string(Scan.Offset - Scan.Blank) +
                            Lang(" bytes lie before the days kept (a cut by days removes more "
                                 "than 1024)",
                                 " Bytes liegen vor den behaltenen Tagen (gek\x81rzt wird ab "
                                 "1025)"));
    return CutStep_T::Handled;
}

CutStep_T CutBySize(const std::string& Name, int64_t Size, int32_t CutSizeAbove, int32_t CutToSize,
                    arc_t ArcMode, CutRun_T& Run) {
    if (!IsSet(CutToSize) || !IsSet(CutSizeAbove)) return CutStep_T::NoRule;
    if (Size <= CutSizeAbove) return CutStep_T::NotDue;
    OwnLogPause Own(Name);
    FileLock Lock;
    if (!LockLog(Name, Lock, Run)) return CutStep_T::Handled;
    // Measured again under the lock: another program may have cut it meanwhile.
    Size = GetFileSize(Name);
    if (Size <= CutSizeAbove) return CutStep_T::NotDue;
    // Without a size limit the log is cut to CutToSize, not emptied.
    const int64_t Keep = CutSizeAbove > 0 ? std::min(CutToSize, CutSizeAbove) : CutToSize;
    const std::string Head = Name + " (Bytes: " + std::to_string(Size) + " => ";
    const CutOffset_T Scan = SizeCutOffset(Name, Size, Keep);
    if (Scan.Status == ScanStatus_T::NotOpened) {
        Lock.Release();
        Own.Resume();
        FailLog(Run, Name, Lang("cannot be read", "kann nicht gelesen werden"));
        return CutStep_T::Handled;
    }
    Say("=> " + Head + std::to_string(CutToSize) + ")");
    if (!Own.Own())
        WriteProgramLog(Lang("Cutting ", "K\x81rze ") + Head + std::to_string(CutToSize) + ")",
                        LOG_INFO);
    std::optional<FrontCut_T> Cut;
    if (Scan.Status == ScanStatus_T::Ok && Scan.Offset > 0)
        Cut = CutFront(Name, Scan, ArcMode, Lock.Fd(), Run);
    Lock.Release();
    Own.Resume();
    if (Own.Own())
        WriteProgramLog(Lang("Cutting ", "K\x81rze ") + Head + std::to_string(Keep) + ")",
                        LOG_INFO);
    if (Scan.Status == ScanStatus_T::ReadError) ReportScanError(Name, Run);
    if (Cut) ReportFrontCut(Name, *Cut, Run);
    if (Scan.Status == ScanStatus_T::Ok && !Cut)
        SayNotCut(Name, Lang("its last line alone is longer than the size kept",
                             "seine letzte Zeile allein ist l\x84nger als die behaltene Gr\x94\xE1"
                             "e"));
    return CutStep_T::Handled;
}

void CutLog(const std::string& Named, uint8_t TypeCode, const CutSettings_T& Settings,
            CutRun_T& Run, bool Bbs) {
    if (Named.empty() || !FirstTimeInRun(Named, Run)) return;
    // A log named through a symbolic link is cut where the link points, when
    // the link is the sysop's own; one another user could have put there
    // would turn the cut on a file of the attacker's choice.
    const LogTarget_T Target = ResolveLogLink(Named);
    if (!Target.Refusal.empty()) {
        FailLog(Run, Named, Target.Refusal);
        return;
    }
    const std::string& Name = Target.Path;
    const bool DaysRule = IsSet(Settings.CutDays) && IsSet(Settings.CutAfterDays);
    const bool SizeRule = IsSet(Settings.CutToSize) && IsSet(Settings.CutSizeAbove);
    if (!DaysRule && !SizeRule) {
        SayNotCut(Name, Lang("no cut rule set", "keine K\x81rzungsregel gesetzt"), true);
        return;
    }
    // The same question a report, statistics or -I asks of a log.
    const LogCheck_T Check = CheckLogFile(Name);
    if (!Check.Usable()) {
        FailLog(Run, Name, LogCheckReason(Check));
        return;
    }
    // A pipe or a device has no head to cut: named as a log, it is a mistake.
    struct stat St {};
    if (::stat(Name.c_str(), &St) == 0 && !S_ISREG(St.st_mode)) {
        FailLog(Run, Name,
                Lang("not a regular file (a pipe, device or socket)",
                     "keine normale Datei (eine Pipe, ein Ger\x84t oder Socket)"));
        return;
    }
    // The journal of an earlier cut was set aside: the log may hold some
    // days twice, and the sysop was asked to look at it first.
    if (const std::string Aside = SetAsideJournalOf(Name, RunEnv.TempDir); !Aside.empty()) {
        Fail(Run, Name +
                      Lang(" is not cut while its cut journal is set aside: ",
                           " wird nicht gek\x81rzt, solange sein Schnitt-Journal "
                           "beiseitegelegt ist: ") +
                      Aside);
        return;
    }
    std::string Why; // what kept each step from cutting
    const auto Add = [&Why](const std::string& Reason) {
        Why += (Why.empty() ? "" : ", ") + Reason;
    };
    bool Handled = false;
    if (DaysRule) {
        const LogAge_T Age =
            TypeCode == UNKNOWN_LOG_TYPE ? LogAge_T{} : MeasureLogAge(Name, TypeCode, Run.Today);
        if (TypeCode == UNKNOWN_LOG_TYPE) {
            // Its dates cannot be read; the cut by size needs none.
            FailLog(Run, Name,
                    LogCheckReason(CheckLog(Name, false, Bbs)) +
                        Lang(", its dates cannot be read (not cut by days)",
                             ", seine Daten sind nicht lesbar (nicht nach Tagen gek\x81rzt)"));
            Handled = true;
        } else if (Age.Status == AgeStatus_T::NotOpened) {
            FailLog(Run, Name, LogCheckReason(CheckLogFile(Name)));
            Handled = true;
        } else if (Age.Status == AgeStatus_T::NoDate && Age.Lines > 0) {
            // A log of another kind than its code says, or no log at all.
            FailLog(Run, Name,
                    Lang("no date found in its ", "kein Datum gefunden in seinen ") +
                        std::to_string(Age.Lines) +
                        Lang(" lines (not cut by days; is its MAILER, BBS or LOG kind right?)",
                             " Zeilen (nicht nach Tagen gek\x81rzt; stimmt seine Art?)"));
            Handled = true;
        } else if (Age.Status == AgeStatus_T::NoDate) {
            Add(Lang("empty", "leer"));
        } else if (CutByDays(Name, TypeCode, Age.Days, Settings.CutAfterDays, Settings.CutDays,
                             Settings.ArcMode, Run) == CutStep_T::Handled) {
            Handled = true;
        } else {
            Add(Lang("too young (its first date is ", "zu jung (sein erstes Datum ist ") +
                std::to_string(Age.Days) +
                Lang(" days old, cut after ", " Tage alt, gek\x81rzt nach ") +
                std::to_string(Settings.CutAfterDays) + Lang(" days)", " Tagen)"));
        }
    }
    if (SizeRule) {
        const int64_t Size = GetFileSize(Name);
        if (CutBySize(Name, Size, Settings.CutSizeAbove, Settings.CutToSize, Settings.ArcMode,
                      Run) == CutStep_T::Handled)
            Handled = true;
        else
            Add(Lang("too small (", "zu klein (") + std::to_string(std::max<int64_t>(Size, 0)) +
                Lang(" bytes, cut above ", " Bytes, gek\x81rzt \x81"
                                           "ber ") +
                std::to_string(Settings.CutSizeAbove) + ")");
    }
    if (!Handled && !Why.empty()) SayNotCut(Name, Why, true);
}

CutRun_T CutLogs(const CutHooks_T& Hooks, uint16_t ViewMonth, const Date_T& Today) {
    CutRun_T Run;
    Run.Today = Today;
    Run.LockWait = Hooks.LockWait;
    Say("");
    Say(Lang("Cutting log files...", "K\x81rze Logfiles..."));
    // Held to the end of the archive step.
    FileLock RunLock;
    if (!TakeRunLock(RunLock, Hooks.LockWait, Run)) {
        Say("");
        return Run;
    }
    TellHealNotes(HealInterruptedCuts(RunEnv.TempDir, Hooks.LockWait), Run);
    // Beside every log, also one that is not due for a cut today.
    const std::vector<std::string> Logs = LogsThatAreCut(ViewMonth);
    for (const std::string& Log : Logs)
        TellHealNotes(HealCutOfLog(Log, Hooks.LockWait), Run);
    TellLeftovers(Logs, Run);
    // A run killed while its mailer slept left it asleep (no run cuts now:
    // this one holds the lock). One that cuts mailer logs wakes it on the
    // way to putting it to sleep; any other wakes it here.
    if (!Options.CutMailerLogs && !WakeMailerLeftAsleep()) Run.Failed = true;
    const int First = Options.BeginCount;
    const int Last = std::min<int>(First + Options.MaxTasks - 1, LAST_TASK);

    if (Options.CutMailerLogs) {
        // A mailer put to sleep is woken on every way out; a quit signal ends
        // the wait for its answer and the run (a run killed outright leaves
        // the sleep file to the next run, which wakes the mailer).
        MailerSleep_T Mailer;
        if (Mailer.Sleep(Hooks.Idle)) {
            for (int Task = First; Task <= Last && !platform::EndRequested(); ++Task) {
                const uint8_t Type = TaskCfg[Task].MailerType;
                SetMailerLogType(Type);
                CutLog(TaskMailerLogName(uint8_t(Task), ViewMonth), Type, TaskCfg[Task].MailerCut,
                       Run);
            }
            if (!Mailer.Wake()) Run.Failed = true;
        } else if (!platform::EndRequested()) {
            // Which mailer: a system may run several, each with its files.
            for (const SuspendMailer_T& Item : SuspendMailerList)
                Fail(Run, Lang("No mailer log was cut: the mailer was not put to sleep (",
                               "Kein Mailer-Log gek\x81rzt: der Mailer schlief nicht ein (") +
                              Item.SleepSema + Lang(", answer ", ", Antwort ") + Item.WakeSema +
                              Lang(" awaited ", " erwartet ") + std::to_string(Item.WaitSeconds) +
                              " s)");
            if (SuspendMailerList.empty()) Run.Failed = true;
        }
    }

    if (Options.CutBbsLogs) {
        for (int Task = First; Task <= Last && !platform::EndRequested(); ++Task) {
            const TaskCfg_T& Cfg = TaskCfg[Task];
            // An unknown BBS code has no dates to read; it is cut by size alone.
            const uint8_t TypeCode =
                Cfg.BbsType < BBS_TYPE_COUNT ? uint8_t(50 + Cfg.BbsType) : UNKNOWN_LOG_TYPE;
            SetBbsLogType(Cfg.BbsType);
            if (Cfg.BbsSubst == NO_TASK || Cfg.BbsLog.empty() || Cfg.BbsSubst > LAST_TASK) continue;
            CutLog(ExpandMonthMacro(TaskCfg[Cfg.BbsSubst].BbsLog, ViewMonth), TypeCode, Cfg.BbsCut,
                   Run, true);
        }
    }

    if (Options.CutOtherLogs) {
        for (const LogListEntry_T& Entry : LogList) {
            if (platform::EndRequested()) break;
            CutSettings_T Settings{Entry.CutAfterDays, Entry.CutDays, Entry.CutSizeAbove,
                                   Entry.CutToSize, Entry.ArcMode};
            switch (Entry.CutStyle) {
            case cutstyle_t::fdstyle:
            case cutstyle_t::binkstyle: {
                const uint8_t Type =
                    Entry.CutStyle == cutstyle_t::fdstyle ? FD_STYLE_TYPE : BINK_STYLE_TYPE;
                SetMailerLogType(Type);
                CutLog(Entry.Path, Type, Settings, Run);
                break;
            }
            case cutstyle_t::sizeonly:
                // No days: the log is cut by size alone, its dates are not read.
                Settings.CutAfterDays = Settings.CutDays = CFG_NOT_SET_LONG;
                CutLog(Entry.Path, UNKNOWN_LOG_TYPE, Settings, Run);
                break;
            case cutstyle_t::nocut:
                break;
            }
        }
    }

    // Ended by a quit signal: every log of the kinds asked for that was not
    // cut for it is named, so that cron's mail tells which are left long.
    if (platform::EndRequested()) {
        for (const std::string& Name : LogsLeftUncut(Run, ViewMonth)) {
            const std::string Text = Name + Lang(": not cut, the run was ended.",
                                                 ": nicht gek\x81rzt, der Lauf wurde beendet.");
            WriteFailureLine(Text);
            WriteProgramLog(Text, LOG_ERROR);
        }
    }

    // The day indexes of the logs that changed no longer describe them.
    for (const std::string& Index : DropDayIndexes(Run.LogsChanged, ViewMonth))
        WriteProgramLog(Lang("Day index dropped after the cut: ",
                             "Tagesindex nach dem K\x81rzen gel\x94scht: ") +
                            Index,
                        LOG_INFO);
    // After a quit signal the copies wait for the next run's packer.
    if (Run.ArchiveCopiesMade && Hooks.MoveLogsToArchive && !platform::EndRequested() &&
        !Hooks.MoveLogsToArchive())
        Run.Failed = true;
    Say("");
    return Run;
}

} // namespace qv
