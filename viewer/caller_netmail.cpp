// Alt+N of the internal viewer: the shown extract as a netmail to the caller
// of the session.
#include "viewer/caller_netmail.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "analysis/day_loader.h"
#include "analysis/log_reader.h"
#include "analysis/log_state.h"
#include "analysis/session.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "foundation/dialogs.h"
#include "foundation/file_utils.h"
#include "foundation/ftn_address.h"
#include "foundation/hms.h"
#include "foundation/message_box.h"
#include "foundation/path_macros.h"
#include "foundation/paths.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/scratch_files.h"
#include "foundation/strings.h"
#include "output/msg_writer.h"
#include "output/pkt_writer.h"
#include "output/rescan_flag.h"
#include "output/template_vars.h"
#include "viewer/external_program.h"
#include "viewer/form_dialog.h"
#include "viewer/log_viewer_state.h"
#include "viewer/text_lines.h"
#include "viewer/viewer_state.h"

namespace qv {

namespace {

bool Put(std::FILE* Out, std::string Line) {
    Line += "\r\n";
    return std::fwrite(Line.data(), 1, Line.size(), Out) == Line.size();
}

// The visible lines of Source (only the marked area when one is chosen),
// paths stripped when NO_PATHS_IN_LOG_EXTRACT is on, passwords masked.
bool WriteExtractLines(const LogViewer_T& V, const std::string& Source, std::FILE* Out) {
    FilePtr In(std::fopen(Source.c_str(), "rb"));
    const int64_t From = V.StartChosen ? V.MarkStart : 0;
    if (!In || (From > 0 && ::fseeko(In.get(), From, SEEK_SET) != 0)) return false;
    RawLines Lines(In.get(), From);
    std::string Line;
    int64_t Offset = 0;
    bool Ok = true;
    LastShownLineEmpty = 0;
    while (Ok && Lines.Next(Line, Offset)) {
        if (V.StartChosen && Offset > V.MarkEnd) break;
        if (!IsLineVisible(Line, V.Page.HideActive)) continue;
        if (Options.NoPathsInLogExtract) StripFilePaths(Line, std::max<size_t>(Line.size(), 255));
        MaskEmsiPasswords(Line);
        Ok = Put(Out, Line);
    }
    LastShownLineEmpty = 0;
    return Ok && std::ferror(In.get()) == 0;
}

void WriteEmsiExtract(const Session_T& S, std::FILE* Out) {
    const std::string Path = ExpandTaskMacro(CfgStrings.EmsiLog, S.Task, Options.TaskLetters != 0);
    if (!FileExists(Path)) {
        WriteProgramLog(Path + Lang(" not found", " nicht gefunden"), LOG_INFO);
        ShowMessage(RunEnv.German ? "Kann die EMSI-Log-Datei\r" + Path + "\rnicht finden."
                                  : "Unable to find the EMSI log file\r" + Path + ".");
        return;
    }
    std::string Line = FindEmsiLine(Path, S);
    MaskEmsiPasswords(Line);
    for (size_t At = 0; At < Line.size(); At += 77)
        Put(Out, Line.substr(At, 77));
}

std::string Cut(std::string S, size_t Len) {
    if (S.size() > Len) S.resize(Len);
    return S;
}

void EndFailed(const std::string& Message, const char* LogEnglish, const char* LogGerman) {
    ShowMessage(Message);
    WriteProgramLog(Lang(LogEnglish, LogGerman), LOG_ERROR);
}

} // namespace

void MaskEmsiPasswords(std::string& Line) {
    const std::string Upper = UpCaseAscii(Line);
    size_t From = 0;
    for (;;) {
        const size_t Emsi = Upper.find("{EMSI}{", From);
        if (Emsi == std::string::npos) return;
        const size_t AddrEnd = Line.find('}', Emsi + 7);
        if (AddrEnd == std::string::npos || AddrEnd + 1 >= Line.size() || Line[AddrEnd + 1] != '{')
            return;
        const size_t PwEnd = Line.find('}', AddrEnd + 2);
        const size_t End = PwEnd == std::string::npos ? Line.size() : PwEnd;
        for (size_t I = AddrEnd + 2; I < End; ++I)
            Line[I] = '*';
        From = End;
    }
}

std::string FindEmsiLine(const std::string& EmsiLog, const Session_T& Session) {
    LogReader Log;
    if (!Log.Open(EmsiLog)) return {};
    char Day[6];
    std::snprintf(Day, sizeof Day, "%02u/%02u", ViewDate.Day % 100u, ViewDate.Month % 100u);
    const int32_t Start = HmsToSeconds(Session.StartTime);
    std::string_view Line;
    while (Log.ReadLine(Line)) {
        if (Line.size() < 14 || Line.substr(0, 5) != Day) continue;
        const int32_t At = HmsToSeconds(Line.substr(6, 8));
        if (At >= Start && At - Start <= 20) return std::string(Line);
    }
    return {};
}

void PrepareCallerNetmail(LogViewer_T& V) {
    TakeMarkedArea(V);
    CloseViewerFile(V);
    const Session_T* S = ViewedSession();
    if (S == nullptr) {
        EndMarking(V);
        return;
    }
    std::string Name = S->SysopName;
    std::string Address = S->Address;
    const std::string Source = ViewerWriteSource(V);
    const std::string Scratch = WriteScratchName();
    FilePtr Out(CreateScratchFile(Scratch));
    if (!Out) {
        ShowMessage(RunEnv.German ? "Kann die Datei\r" + Scratch + "\rnicht anlegen."
                                  : "Unable to create the file\r" + Scratch);
        EndMarking(V);
        return;
    }
    bool Ok = true;
    if (!CfgStrings.UserNmTemplate.empty()) {
        FilePtr Template(std::fopen(CfgStrings.UserNmTemplate.c_str(), "rb"));
        if (!Template) {
            ShowMessage(
                RunEnv.German
                    ? "Kann die Template-Datei\r" + CfgStrings.UserNmTemplate + "\rnicht finden."
                    : "Unable to find the template file\r" + CfgStrings.UserNmTemplate + ".");
            EndMarking(V);
            return;
        }
        if (Name == "n/a") Name = "Sysop";
        if (!InputDialog(Lang("Name of sysop:", "Name des Sysops:"), Name, 58, CHARSET_ALL, 66) ||
            !InputDialog(Lang("AKA of recipient:", "AKA des Empf\x84ngers:"), Address, 58,
                         CHARSET_ALL, 66)) {
            EndMarking(V);
            return;
        }
        RawLines Lines(Template.get(), 0);
        std::string Line;
        int64_t Offset = 0;
        while (Ok && Lines.Next(Line, Offset)) {
            const std::string Key = UpCaseAscii(TrimBlanksView(Line));
            if (Key == "@LOG_EXTRACT@")
                Ok = WriteExtractLines(V, Source, Out.get());
            else if (Key == "@EMSI_LOG_EXTRACT@")
                WriteEmsiExtract(*S, Out.get());
            else if (!Line.empty() && Line.front() == ';')
                continue;
            else
                Ok = Put(Out.get(), ExpandUserNetmailLine(Line, Name, Address, *S, ProgramTitle));
        }
    } else {
        Ok = WriteExtractLines(V, Source, Out.get());
    }
    Ok = std::fclose(Out.release()) == 0 && Ok;
    if (!Ok) {
        ShowMessage(RunEnv.German ? "Kann die Netmail nicht vorbereiten:\r" + Scratch
                                  : "Unable to prepare the netmail:\r" + Scratch);
        EndMarking(V);
        return;
    }
    RunEditor(Scratch);
    SendCallerNetmail(*S, Scratch, Name, Address);
    EndMarking(V);
}

bool SendCallerNetmail(const Session_T& Session, const std::string& TextFile,
                       const std::string& Name, const std::string& Address) {
    std::string To = Address;
    std::string From = PickAkaForZone(StripDomain(To));
    if (Session.OnlineUser) {
        From = AkaTable[0];
        if (To == "n/a") To = AkaTable[0];
    }
    // The recipient is shown before anything is written, and only an
    // address a mailer can route is taken.
    const std::string Recipient = Cut(Name, MSG_NAME_LEN) + " (" + To + ")";
    if (!IsValidFtnAddress(StripDomain(To))) {
        ShowMessage(RunEnv.German ? "Ung\x81ltige Adresse des Empf\x84ngers:\r" + Recipient
                                  : "The recipient's address is invalid:\r" + Recipient);
        return false;
    }
    const std::string Items = std::string(Lang("Yes", "Ja")) + "\r" + Lang("No", "Nein");
    if (SelectBox(
            Cut(std::string(Lang("Send as Netmail?", "Als Netmail schicken?")) + " " + Recipient,
                70),
            Items, 1) != 1)
        return false;
    std::string Subject = ExpandDateInName(CfgStrings.CallerSubj);
    Subject = ExpandTaskMacro(Subject, Session.Task, Options.TaskLetters != 0);
    Subject = Cut(ExpandTimeMacro(Subject, Session.StartTime), 60);
    if (!InputDialog(Lang("Subject of netmail:", "Betreff der Netmail:"), Subject, 58, CHARSET_ALL,
                     60))
        return false;

    MailFlags_T Flags;
    Flags.Private = true;
    Flags.Local = true;
    Flags.KillSent = Options.KillNetmail != 0;
    NetmailFlags_T Chosen;
    NetmailFlagsDialog(Chosen);
    Flags.Crash = Chosen.Crash != 0;
    Flags.Hold = Chosen.Hold != 0;
    Flags.Immediate = Chosen.Immediate != 0;
    Flags.Direct = Chosen.Direct != 0;

    const std::string Done = RunEnv.German ? "Netmail an " + Recipient + " erstellt"
                                           : "Netmail to " + Recipient + " created";
    std::string Written;
    if (Options.CreateNmAsPkt) {
        if (!DirExists(CfgStrings.PktPath)) {
            EndFailed(
                Lang("The PKT path is invalid.\r(", "Das PKT-Verzeichnis ist ung\x81ltig.\r(") +
                    CfgStrings.PktPath + ")",
                "PKT path invalid", "PKT-Verzeichnis ung\x81ltig");
            return false;
        }
        PktMessage_T Msg;
        Msg.FromName = Cut(CfgStrings.SysopName, 35);
        Msg.ToName = Cut(Name, 35);
        Msg.Subject = Cut(Subject, 71);
        Msg.FromAddress = From;
        Msg.ToAddress = Cut(StripDomain(To), 15);
        Msg.Area = CfgStrings.NmArea;
        Msg.Flags = Flags;
        Msg.Password = Options.PktPassword;
        Msg.Format = Options.UseP2K;
        Msg.RightsOf = ConfigPath;
        if (WritePacket(Msg, TextFile, AddBackslash(CfgStrings.PktPath), ProgramTitle, Written, 255,
                        Mail_T::NM) != MAIL_WRITTEN)
            return false;
        WriteProgramLog(Done, LOG_INFO);
        if (!CfgStrings.TossSema.empty()) CreateEmptyFile(CfgStrings.TossSema);
    } else {
        if (!DirExists(CfgStrings.NetmailDir)) {
            EndFailed(Lang("The netmail path is invalid.\r(",
                           "Das Netmailverzeichnis ist ung\x81ltig.\r(") +
                          CfgStrings.NetmailDir + ")",
                      "Netmail path invalid", "Netmailverzeichnis ung\x81ltig");
            return false;
        }
        MsgHeader_T Header;
        Header.FromName = Cut(CfgStrings.SysopName, 35);
        Header.ToName = Cut(Name, 35);
        Header.Subject = Cut(Subject, 71);
        Header.FromAddress = From;
        Header.ToAddress = Cut(StripDomain(To), 15);
        Header.Flags = Flags;
        if (WriteStoredMessage(Header, TextFile, AddBackslash(CfgStrings.NetmailDir), ProgramTitle,
                               Written, 255) != MAIL_WRITTEN)
            return false;
        WriteProgramLog(Done, LOG_INFO);
        CreateRescanFlag(CfgStrings.SemaDir, CfgStrings.RescanSema, CurMailerType);
    }
    WriteProgramLog("=> " + UpCaseAscii(Written), LOG_INFO);
    return true;
}

} // namespace qv
