#include "output/send_output.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "analysis/log_state.h"
#include "analysis/temp_files.h"
#include "foundation/file_utils.h"
#include "foundation/message_box.h"
#include "foundation/path_macros.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/strings.h"
#include "output/mail_dir.h"
#include "output/msg_writer.h"
#include "output/pkt_writer.h"
#include "output/rescan_flag.h"
#include "output/template_vars.h"
#include "platform/console.h"

namespace qv {

namespace {

bool Batch() {
    return RunEnv.WorkMode == ModeAuto;
}

void ConsoleLine(std::string_view Text) {
    if (Batch()) console::WriteLn(Text);
}

void Fail(const std::string& Message, const std::string& LogText) {
    ShowMessage(Message);
    WriteProgramLog(LogText, LOG_ERROR);
}

Delivery_T WriteTextOutput(const std::string& Text, uint8_t Task, const std::string& Default,
                           const OutputEnv_T& Env) {
    std::string Name = ExpandTaskInName(Default, Task);
    if (Batch()) {
        ConsoleLine(Lang("Creating text file...", "Erstelle Text..."));
    } else if (!Env.Ui.AskTextName || !Env.Ui.AskTextName(Name)) {
        return Delivery_T::Cancelled;
    }
    if (Name.empty()) return Delivery_T::Cancelled;
    if (Name.size() > CFG_PATH_LEN) {
        Fail(Name.substr(0, 60) + "...\r" + Lang("The name is too long.", "Der Name ist zu lang."),
             Lang("Text file name too long", "Name der Textdatei zu lang"));
        return Delivery_T::Failed;
    }
    bool Append = false;
    const bool Exists = FileExists(Name) && IsNotPrinter(Name);
    if (Exists) {
        if (Batch()) {
            Append = Options.OverwriteOutput == 0;
        } else {
            const uint8_t Answer =
                Env.Ui.AskOverwrite ? Env.Ui.AskOverwrite(Options.OverwriteOutput == 1) : 1;
            if (Answer == 0) return Delivery_T::Cancelled;
            Append = Answer == 2;
        }
    }
    // A new file appears only with the whole text in it, an overwritten one
    // keeps its old content until then. A file that another run made after
    // the look above is appended to, never replaced: both texts stay.
    int Error = 0;
    if (Append) {
        Error = AppendWhole(Name, Text);
    } else if (!Exists && IsNotPrinter(Name)) {
        Error = CreateFileWhole(Name, Text);
        if (Error == EEXIST) {
            Append = true;
            Error = AppendWhole(Name, Text);
        }
    } else {
        Error = WriteFileAtomically(Name, Text);
    }
    if (Error != 0) {
        if (!Exists && !Append) {
            ReportFileNotCreated(Name, Error);
            WriteProgramLog(Name + Lang(" cannot be created", " kann nicht angelegt werden") +
                                " (" + std::strerror(Error) + ")",
                            LOG_ERROR);
        } else {
            Fail(Name + "\r" + Lang("cannot be written.", "kann nicht geschrieben werden.") +
                     "\r(" + std::strerror(Error) + ")",
                 Name + Lang(" cannot be written", " kann nicht geschrieben werden") + " (" +
                     std::strerror(Error) + ")");
        }
        return Delivery_T::Failed;
    }
    WriteProgramLog(Lang("Text file written: ", "Textdatei geschrieben: ") + Name, LOG_INFO);
    return Delivery_T::Delivered;
}

void SetRecipientFlags(MailFlags_T& Flags, const ReportRecipient_T& R) {
    ClearMailFlags(Flags);
    Flags.Private = true;
    Flags.Local = true;
    Flags.KillSent = Options.KillNetmail != 0;
    Flags.Crash = R.Crash != 0;
    Flags.Hold = R.Hold != 0;
    Flags.Immediate = R.Immediate != 0;
    Flags.Direct = R.Direct != 0;
}

bool MakeTossSemaphore() {
    if (CfgStrings.TossSema.empty()) return true;
    if (CreateEmptyFile(SettingPath(CfgStrings.TossSema))) return true;
    Fail(CfgStrings.TossSema + "\r" + Lang("cannot be created.", "kann nicht angelegt werden."),
         CfgStrings.TossSema + Lang(" cannot be created", " kann nicht angelegt werden"));
    return false;
}

Delivery_T SendNetmailOutput(const std::string& Text, const ReportRecipient_T& R,
                             const std::string& Subject, const OutputEnv_T& Env) {
    if (Options.CreateNmAsPkt ? !CheckPktPath() : !CheckNetmailPath(R)) return Delivery_T::Failed;
    std::string Written;
    if (Options.CreateNmAsPkt) {
        PktMessage_T M;
        M.FromName = Env.Pid.substr(0, MSG_NAME_LEN);
        M.FromAddress = PickAkaForZone(R.Address);
        M.ToName = R.Name;
        M.ToAddress = R.Address;
        M.Subject = Subject;
        SetRecipientFlags(M.Flags, R);
        M.Area = CfgStrings.NmArea;
        M.Password = Options.PktPassword;
        M.Format = Options.UseP2K;
        M.RightsOf = Env.ConfigPath;
        if (WritePacketText(M, Text, SettingPath(CfgStrings.PktPath), Env.Pid, Written,
                            CFG_PATH_LEN, Mail_T::NM) != MAIL_WRITTEN)
            return Delivery_T::Failed;
        if (!MakeTossSemaphore()) return Delivery_T::Failed;
    } else {
        MsgHeader_T H;
        H.FromName = Env.Pid.substr(0, MSG_NAME_LEN);
        H.FromAddress = PickAkaForZone(R.Address);
        H.ToName = R.Name;
        H.ToAddress = R.Address;
        H.Subject = Subject;
        SetRecipientFlags(H.Flags, R);
        if (WriteStoredMessageText(H, Text, SettingPath(CfgStrings.NetmailDir), Env.Pid, Written,
                                   CFG_PATH_LEN) != MAIL_WRITTEN)
            return Delivery_T::Failed;
        const uint16_t Flag = CreateRescanFlag(SettingPath(CfgStrings.SemaDir),
                                               SettingPath(CfgStrings.RescanSema), CurMailerType);
        // A mailer type without a flag of its own and no RESCAN_SEMA: nothing to make.
        if (Flag != 0 && !(CfgStrings.RescanSema.empty() && RescanFlagName(CurMailerType).empty()))
            WriteProgramLog(Lang("Rescan flag cannot be created",
                                 "Rescan-Semaphore kann nicht angelegt werden"),
                            LOG_ERROR);
    }
    WriteProgramLog(Lang("Netmail to ", "Netmail an ") + R.Name + " (" + R.Address +
                        Lang(") created", ") erstellt"),
                    LOG_INFO);
    WriteProgramLog("=> " + Written, LOG_INFO);
    return Delivery_T::Delivered;
}

Delivery_T SendEchomailOutput(const std::string& Text, const std::string& Subject,
                              const OutputEnv_T& Env) {
    // An area tag is what a tosser files the message by; without one the
    // message would go to "AREA:" and be lost or misfiled.
    if (TrimSpaces(CfgStrings.PktArea).empty()) {
        Fail(Lang("No echomail area is set (PKT_AREA).\rNo echomail was written.",
                  "Es ist kein Echomail-Bereich gesetzt (PKT_AREA).\rEs wurde keine Echomail "
                  "erstellt."),
             Lang("No PKT_AREA set, no echomail written",
                  "Kein PKT_AREA gesetzt, keine Echomail erstellt"));
        return Delivery_T::Failed;
    }
    if (!CheckPktPath()) return Delivery_T::Failed;
    PktMessage_T M;
    M.FromName = Env.Pid.substr(0, MSG_NAME_LEN);
    M.FromAddress = AkaTable[1].empty() ? AkaTable[0] : AkaTable[1];
    M.ToAddress = AkaTable[0];
    M.ToName = Lang("All", "Alle");
    M.Subject = Subject;
    M.Origin = CfgStrings.PktOrigin;
    M.Area = CfgStrings.PktArea;
    M.Password = Options.PktPassword;
    M.Format = Options.UseP2K;
    M.RightsOf = Env.ConfigPath;
    std::string Written;
    if (WritePacketText(M, Text, SettingPath(CfgStrings.PktPath), Env.Pid, Written, CFG_PATH_LEN,
                        Mail_T::EM) != MAIL_WRITTEN)
        return Delivery_T::Failed;
    WriteProgramLog(RunEnv.German ? "Echomail in " + CfgStrings.PktArea + " erstellt"
                                  : "Echomail posted to " + CfgStrings.PktArea,
                    LOG_INFO);
    WriteProgramLog("=> " + Written, LOG_INFO);
    return MakeTossSemaphore() ? Delivery_T::Delivered : Delivery_T::Failed;
}

} // namespace

bool CheckPktPath() {
    if (IsMailDir(SettingPath(CfgStrings.PktPath))) {
        ConsoleLine(Lang("Creating PKT-file...", "Erstelle PKT-Datei..."));
        return true;
    }
    Fail(Lang("The PKT path is invalid.", "Das PKT-Verzeichnis ist ung\x81ltig.") +
             std::string("\r(") + SettingPath(CfgStrings.PktPath) + ")",
         Lang("PKT path invalid: ", "PKT-Verzeichnis ung\x81ltig: ") +
             SettingPath(CfgStrings.PktPath));
    return false;
}

bool CheckNetmailPath(const ReportRecipient_T& Recipient) {
    if (IsMailDir(SettingPath(CfgStrings.NetmailDir))) {
        ConsoleLine(Lang("Creating netmail to ", "Erstelle Netmail an ") + Recipient.Name);
        return true;
    }
    Fail(Lang("The netmail path is invalid.", "Das Netmailverzeichnis ist ung\x81ltig.") +
             std::string("\r(") + SettingPath(CfgStrings.NetmailDir) + ")",
         Lang("Netmail path invalid: ", "Netmailverzeichnis ung\x81ltig: ") +
             SettingPath(CfgStrings.NetmailDir));
    return false;
}

namespace {

// How long a run waits for another that appends to the same file; one that
// holds it longer (stopped) is not waited for: the text is appended without.
constexpr std::chrono::seconds APPEND_LOCK_WAIT{10};
constexpr std::chrono::milliseconds APPEND_LOCK_POLL{5};

bool TakeAppendLock(int Fd) {
    const auto Until = std::chrono::steady_clock::now() + APPEND_LOCK_WAIT;
    while (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= Until)
            return false;
        std::this_thread::sleep_for(APPEND_LOCK_POLL);
    }
    return true;
}

bool SameFile(const struct stat& A, const struct stat& B) {
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

// Opens Path to append, holding its lock: runs beside this one append in
// turn, so none takes back what another wrote. A file replaced while the
// lock was waited for (rotated, or written anew by another run) is opened
// again under its name.
UniqueFd OpenLockedForAppend(const std::string& Path, struct stat& Info) {
    for (int Try = 0;; ++Try) {
        UniqueFd Out(::open(Path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
        if (!Out || ::fstat(Out.Get(), &Info) != 0) return UniqueFd();
        if (!S_ISREG(Info.st_mode) || !TakeAppendLock(Out.Get()) || Try == 3) return Out;
        struct stat Named {};
        if (::stat(Path.c_str(), &Named) == 0 && SameFile(Named, Info)) {
            // Its length now, with what the run before this one appended.
            if (::fstat(Out.Get(), &Info) != 0) return UniqueFd();
            return Out;
        }
    }
}

} // namespace

int AppendWhole(const std::string& Path, std::string_view Bytes) {
    struct stat Before {};
    UniqueFd Out = OpenLockedForAppend(Path, Before);
    if (!Out) return errno;
    int Error = 0;
    size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N = ::write(Out.Get(), Bytes.data() + Done, Bytes.size() - Done);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) {
            Error = N < 0 ? errno : ENOSPC;
            break;
        }
        Done += static_cast<size_t>(N);
    }
    // A full disk may only show when the blocks are given out.
    if (Error == 0 && S_ISREG(Before.st_mode) && ::fsync(Out.Get()) != 0) Error = errno;
    struct stat After {};
    // Half a report read as a whole one is worse than none. Only this run's
    // own bytes are taken back, and only while nothing follows them: a
    // writer that does not lock may have appended after them meanwhile.
    if (Error != 0 && S_ISREG(Before.st_mode) && ::fstat(Out.Get(), &After) == 0 &&
        After.st_size == Before.st_size + static_cast<off_t>(Done)) {
        while (::ftruncate(Out.Get(), Before.st_size) != 0 && errno == EINTR) {}
    }
    const int Closed = Out.Close();
    return Error != 0 ? Error : Closed;
}

Delivery_T SendOutput(const std::string& Text, const OutputJob_T& Job, const OutputEnv_T& Env) {
    switch (Job.Kind) {
    case Outp_NM:
        if (!Job.Recipient) return Delivery_T::Failed;
        return SendNetmailOutput(Text, *Job.Recipient, Job.NmSubject, Env);
    case Outp_EM:
        return SendEchomailOutput(Text, Job.EmSubject, Env);
    case Outp_TXT:
        return WriteTextOutput(Text, Job.Task, Job.TextName, Env);
    case Outp_CRT:
        if (Env.Ui.ShowOnScreen && Env.Ui.ShowOnScreen(Text, Job.Title))
            return Delivery_T::Delivered;
        return Delivery_T::Failed;
    }
    return Delivery_T::Failed;
}

} // namespace qv
