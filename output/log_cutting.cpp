#include "output/log_cutting.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "analysis/log_line.h"
#include "analysis/task_log.h"
#include "foundation/dates.h"
#include "foundation/file_utils.h"
#include "foundation/path_macros.h"
#include "foundation/paths.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "output/archive_name.h"
#include "output/log_cut_file.h"
#include "output/log_cut_offsets.h"
#include "output/mailer_sleep.h"
#include "platform/console.h"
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
    Say(Text);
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

// The temporary directory takes archive copies only while it is ours alone.
bool TempDirIsPrivate(const std::string& Dir) {
    if (Dir.empty()) return false;
    struct stat St {};
    const std::string Path = Dir.back() == '/' ? Dir.substr(0, Dir.size() - 1) : Dir;
    return ::lstat(Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode) && St.st_uid == ::geteuid() &&
           (St.st_mode & 077) == 0;
}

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
        Say(Lang("Unable to cut ", "Kann das Logfile ") + Name);
        Say(Lang("because the mailer has opened it and does",
                 "nicht k\x81rzen, da der Mailer es ge\x94"
                 "ffnet hat"));
        Say(Lang("not give permission for write-access.",
                 "und keine Schreibzugriffe darauf zul\x84\xE1t."));
        WriteProgramLog(Lang("Unable to cut ", "Kann nicht k\x81rzen: ") + Name + Err, LOG_ERROR);
        Run.Failed = true;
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
        Fail(Run, Lang("The log may hold a stretch of lines twice; none is lost.",
                       "Das Log kann Zeilen doppelt enthalten; keine ging verloren."));
        return;
    }
}

// What cutting the front of a log gave, reported once the program log is
// open again (it may be the log that was cut).
struct FrontCut_T {
    CutFileResult_T Result;
    std::string Copy;
    bool NoPrivateTemp = false; // archiving was asked, but the directory is not ours alone
};

// Cuts the log's front up to the offset found, archiving it first when asked.
FrontCut_T CutFront(const std::string& Name, const CutOffset_T& Scan, arc_t ArcMode,
                    CutRun_T& Run) {
    FrontCut_T Cut;
    if (ArcMode == arc_t::arc) {
        if (!TempDirIsPrivate(RunEnv.TempDir)) {
            Cut.NoPrivateTemp = true;
            return Cut;
        }
        Cut.Copy = ArchiveCopyName(Name, RunEnv.TempDir, Options.ArcChgLogExt != 0, Run.Today);
    }
    // A cut once begun is finished before a signal ends the program, so
    // Ctrl+C never leaves a stretch of lines twice in the log.
    platform::QuitSignalHold Hold;
    Cut.Result = CutLogFile(Name, Scan.Offset, Cut.Copy, &Scan.File);
    if (Cut.Result.Archived) Run.ArchiveCopiesMade = true;
    return Cut;
}

void ReportFrontCut(const std::string& Name, const FrontCut_T& Cut, CutRun_T& Run) {
    if (Cut.NoPrivateTemp) {
        Fail(Run, Lang("No private temporary directory for the archive copy; not cut: ",
                       "Kein eigenes tempor\x84res Verzeichnis f\x81r die Archivkopie; "
                       "nicht gek\x81rzt: ") +
                      Name);
        return;
    }
    ReportCutFailure(Name, Cut.Copy, Cut.Result, Run);
}

void ReportScanError(const std::string& Name, CutRun_T& Run) {
    Fail(Run, Lang("Read error, not cut: ", "Lesefehler, nicht gek\x81rzt: ") + Name);
}

} // namespace

void CutByDays(const std::string& Name, uint8_t TypeCode, int32_t Age, int32_t CutAfterDays,
               int32_t CutDays, arc_t ArcMode, CutRun_T& Run) {
    if (!IsSet(CutDays) || !IsSet(CutAfterDays) || CutAfterDays >= Age) return;
    const std::string What = Name + Lang(" (days: ", " (Tage: ") + std::to_string(Age) + " => " +
                             std::to_string(CutDays) + ")";
    OwnLogPause Own(Name);
    const CutOffset_T Scan = DayCutOffset(Name, TypeCode, CutDays, Run.Today);
    if (Scan.Status == ScanStatus_T::NotOpened) return;
    Say("=> " + What);
    if (!Own.Own()) WriteProgramLog(Lang("Cutting ", "K\x81rze ") + What, LOG_INFO);
    std::optional<FrontCut_T> Cut;
    if (Scan.Status == ScanStatus_T::Ok && Scan.Offset > MIN_DAYS_CUT)
        Cut = CutFront(Name, Scan, ArcMode, Run);
    Own.Resume();
    if (Own.Own()) WriteProgramLog(Lang("Cutting ", "K\x81rze ") + What, LOG_INFO);
    if (Scan.Status == ScanStatus_T::ReadError) ReportScanError(Name, Run);
    if (Cut) ReportFrontCut(Name, *Cut, Run);
}

void CutBySize(const std::string& Name, int64_t Size, int32_t CutSizeAbove, int32_t CutToSize,
               arc_t ArcMode, CutRun_T& Run) {
    if (!IsSet(CutToSize) || !IsSet(CutSizeAbove) || Size <= CutSizeAbove) return;
    // Without a size limit the log is cut to CutToSize, not emptied.
    const int64_t Keep = CutSizeAbove > 0 ? std::min(CutToSize, CutSizeAbove) : CutToSize;
    const std::string Head = Name + " (Bytes: " + std::to_string(Size) + " => ";
    OwnLogPause Own(Name);
    const CutOffset_T Scan = SizeCutOffset(Name, Size, Keep);
    if (Scan.Status == ScanStatus_T::NotOpened) return;
    Say("=> " + Head + std::to_string(CutToSize) + ")");
    if (!Own.Own())
        WriteProgramLog(Lang("Cutting ", "K\x81rze ") + Head + std::to_string(CutToSize) + ")",
                        LOG_INFO);
    std::optional<FrontCut_T> Cut;
    if (Scan.Status == ScanStatus_T::Ok && Scan.Offset > 0)
        Cut = CutFront(Name, Scan, ArcMode, Run);
    Own.Resume();
    if (Own.Own())
        WriteProgramLog(Lang("Cutting ", "K\x81rze ") + Head + std::to_string(Keep) + ")",
                        LOG_INFO);
    if (Scan.Status == ScanStatus_T::ReadError) ReportScanError(Name, Run);
    if (Cut) ReportFrontCut(Name, *Cut, Run);
}

void CutLog(const std::string& Name, uint8_t TypeCode, const CutSettings_T& Settings,
            CutRun_T& Run) {
    if (Name.empty()) return;
    CutByDays(Name, TypeCode, AgeOfLog(Name, TypeCode, Run.Today), Settings.CutAfterDays,
              Settings.CutDays, Settings.ArcMode, Run);
    CutBySize(Name, GetFileSize(Name), Settings.CutSizeAbove, Settings.CutToSize, Settings.ArcMode,
              Run);
}

CutRun_T CutLogs(const CutHooks_T& Hooks, uint16_t ViewMonth, const Date_T& Today) {
    CutRun_T Run;
    Run.Today = Today;
    Say("");
    Say(Lang("Cutting log files...", "K\x81rze Logfiles..."));
    const int First = Options.BeginCount;
    const int Last = std::min<int>(First + Options.MaxTasks - 1, LAST_TASK);

    if (Options.CutMailerLogs) {
        // A mailer put to sleep is woken on every way out, a signal included.
        platform::QuitSignalHold Hold;
        MailerSleep_T Mailer;
        if (Mailer.Sleep(Hooks.Idle)) {
            for (int Task = First; Task <= Last; ++Task) {
                const uint8_t Type = TaskCfg[Task].MailerType;
                SetMailerLogType(Type);
                CutLog(TaskMailerLogName(uint8_t(Task), ViewMonth), Type, TaskCfg[Task].MailerCut,
                       Run);
            }
            if (!Mailer.Wake()) Run.Failed = true;
        } else {
            Run.Failed = true;
        }
    }

    if (Options.CutBbsLogs) {
        for (int Task = First; Task <= Last; ++Task) {
            const TaskCfg_T& Cfg = TaskCfg[Task];
            // An unknown BBS code has no dates to read; it is cut by size alone.
            const uint8_t TypeCode =
                Cfg.BbsType < 50 ? uint8_t(50 + Cfg.BbsType) : UNKNOWN_LOG_TYPE;
            SetBbsLogType(Cfg.BbsType);
            if (Cfg.BbsSubst == NO_TASK || Cfg.BbsLog.empty() || Cfg.BbsSubst > LAST_TASK) continue;
            CutLog(ExpandMonthMacro(TaskCfg[Cfg.BbsSubst].BbsLog, ViewMonth), TypeCode, Cfg.BbsCut,
                   Run);
        }
    }

    if (Options.CutOtherLogs) {
        for (const LogListEntry_T& Entry : LogList) {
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
                CutBySize(Entry.Path, GetFileSize(Entry.Path), Entry.CutSizeAbove, Entry.CutToSize,
                          Entry.ArcMode, Run);
                break;
            case cutstyle_t::nocut:
                break;
            }
        }
    }

    if (Run.ArchiveCopiesMade && Hooks.MoveLogsToArchive && !Hooks.MoveLogsToArchive())
        Run.Failed = true;
    Say("");
    return Run;
}

} // namespace qv
