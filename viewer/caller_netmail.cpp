// Alt+N of the internal viewer: the shown extract as a netmail to the caller
// of the session.
#include "viewer/caller_netmail.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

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
#include "output/mail_dir.h"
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

// Where the message goes and whom it is from: a BBS caller is sent to and
// from the main AKA when the log named no address ("n/a"); others from the
// own AKA of the recipient's zone.
struct CallerRoute_T {
    std::string To;
    std::string From;
};

CallerRoute_T RouteOf(const Session_T& Session, const std::string& Address) {
    CallerRoute_T Route{Address, PickAkaForZone(StripDomain(Address))};
    if (Session.OnlineUser) {
        Route.From = AkaTable[0];
        if (Route.To == "n/a") Route.To = AkaTable[0];
    }
    return Route;
}

std::string RecipientText(const std::string& Name, const std::string& To) {
    return Cut(Name, MSG_NAME_LEN) + " (" + To + ")";
}

// Only an address a mailer can route is taken. A BBS caller carries its
// security level where others carry an address, unless OLUSER_SET_AKA gives
// the callers of the BBS one; that is said, so the sysop knows the cure.
bool AddressUsable(const Session_T& Session, const std::string& Name, const std::string& To) {
    if (IsValidFtnAddress(StripDomain(To))) return true;
    std::string Text = RunEnv.German ? "Ung\x81ltige Adresse des Empf\x84ngers:\r"
                                     : "The recipient's address is invalid:\r";
    Text += RecipientText(Name, To);
    if (Session.OnlineUser)
        Text += Lang("\r(OLUSER_SET_AKA gives the callers of the BBS an address.)",
                     "\r(OLUSER_SET_AKA gibt den Anrufern der BBS eine Adresse.)");
    ShowMessage(Text);
    return false;
}

// The directory the message is written into: PKT_PATH for a packet, else
// NETMAIL, as the paths they name. Empty, after the message and the "!"
// line, when it is no place for mail (missing, or the root directory the
// settings default to).
std::string MailTarget() {
    if (Options.CreateNmAsPkt) {
        const std::string Dir = SettingPath(CfgStrings.PktPath);
        if (IsMailDir(Dir)) return Dir;
        EndFailed(Lang("The PKT path is invalid.\r(", "Das PKT-Verzeichnis ist ung\x81ltig.\r(") +
                      Dir + ")",
                  "PKT path invalid", "PKT-Verzeichnis ung\x81ltig");
        return {};
    }
    const std::string Dir = SettingPath(CfgStrings.NetmailDir);
    if (IsMailDir(Dir)) return Dir;
    EndFailed(
        Lang("The netmail path is invalid.\r(", "Das Netmailverzeichnis ist ung\x81ltig.\r(") +
            Dir + ")",
        "Netmail path invalid", "Netmailverzeichnis ung\x81ltig");
    return {};
}

// Whether the netmail can go at all, asked before the editor opens so that
// no edited text is lost on a recipient or a directory that was never usable.
bool CanSendTo(const Session_T& Session, const std::string& Name, const std::string& Address) {
    return AddressUsable(Session, Name, RouteOf(Session, Address).To) && !MailTarget().empty();
}

// Where the EMSI field that begins at From (behind its '{') ends: at the '}'
// that closes it, past the "}}" that EMSI writes for a '}' inside a field;
// at the line's end when the line was cut inside the field.
size_t EmsiFieldEnd(std::string_view Line, size_t From) {
    for (size_t I = From; I < Line.size(); ++I) {
        if (Line[I] != '}') continue;
        if (I + 1 < Line.size() && Line[I + 1] == '}') {
            ++I;
            continue;
        }
        return I;
    }
    return Line.size();
}

} // namespace

void MaskEmsiPasswords(std::string& Line) {
    const std::string Upper = UpCaseAscii(Line);
    size_t From = 0;
    for (;;) {
        const size_t Emsi = Upper.find("{EMSI}{", From);
        if (Emsi == std::string::npos) return;
        const size_t AddrEnd = EmsiFieldEnd(Line, Emsi + 7);
        if (AddrEnd >= Line.size()) return;
        if (AddrEnd + 1 >= Line.size() || Line[AddrEnd + 1] != '{') {
            From = AddrEnd + 1;
            continue;
        }
        // The whole field as EMSI writes it, its doubled braces too: no
        // character of the password shows, nor how long its braces made it.
        const size_t PwEnd = EmsiFieldEnd(Line, AddrEnd + 2);
        for (size_t I = AddrEnd + 2; I < PwEnd; ++I)
            Line[I] = '*';
        From = PwEnd;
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
    const bool Template = !CfgStrings.UserNmTemplate.empty();
    // With a template the name and address are asked first, and the check
    // follows them.
    if (!Template && !CanSendTo(*S, Name, Address)) {
        EndMarking(V);
        return;
    }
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
    if (Template) {
        const std::string TemplateName = SettingPath(CfgStrings.UserNmTemplate);
        FilePtr TemplateFile(std::fopen(TemplateName.c_str(), "rb"));
        if (!TemplateFile) {
            ShowMessage(RunEnv.German
                            ? "Kann die Template-Datei\r" + TemplateName + "\rnicht finden."
                            : "Unable to find the template file\r" + TemplateName + ".");
            EndMarking(V);
            return;
        }
        if (Name == "n/a") Name = "Sysop";
        if (!InputDialog(Lang("Name of sysop:", "Name des Sysops:"), Name, 58, CHARSET_ALL, 66) ||
            !InputDialog(Lang("AKA of recipient:", "AKA des Empf\x84ngers:"), Address, 58,
                         CHARSET_ALL, 66) ||
            !CanSendTo(*S, Name, Address)) {
            EndMarking(V);
            return;
        }
        RawLines Lines(TemplateFile.get(), 0);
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
    const CallerRoute_T Route = RouteOf(Session, Address);
    // The recipient is shown before anything is written.
    const std::string Recipient = RecipientText(Name, Route.To);
    if (!AddressUsable(Session, Name, Route.To)) return false;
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

    // Checked again: the directory may have gone while the editor was open.
    const std::string Dir = MailTarget();
    if (Dir.empty()) return false;
    const std::string Done = RunEnv.German ? "Netmail an " + Recipient + " erstellt"
                                           : "Netmail to " + Recipient + " created";
    std::string Written;
    if (Options.CreateNmAsPkt) {
        PktMessage_T Msg;
        Msg.FromName = Cut(CfgStrings.SysopName, 35);
        Msg.ToName = Cut(Name, 35);
        Msg.Subject = Cut(Subject, 71);
        Msg.FromAddress = Route.From;
        Msg.ToAddress = Cut(StripDomain(Route.To), 15);
        Msg.Area = CfgStrings.NmArea;
        Msg.Flags = Flags;
        Msg.Password = Options.PktPassword;
        Msg.Format = Options.UseP2K;
        Msg.RightsOf = ConfigPath;
        if (WritePacket(Msg, TextFile, AddBackslash(Dir), ProgramTitle, Written, 255, Mail_T::NM) !=
            MAIL_WRITTEN)
            return false;
        WriteProgramLog(Done, LOG_INFO);
        if (!CfgStrings.TossSema.empty()) CreateEmptyFile(SettingPath(CfgStrings.TossSema));
    } else {
        MsgHeader_T Header;
        Header.FromName = Cut(CfgStrings.SysopName, 35);
        Header.ToName = Cut(Name, 35);
        Header.Subject = Cut(Subject, 71);
        Header.FromAddress = Route.From;
        Header.ToAddress = Cut(StripDomain(Route.To), 15);
        Header.Flags = Flags;
        if (WriteStoredMessage(Header, TextFile, AddBackslash(Dir), ProgramTitle, Written, 255) !=
            MAIL_WRITTEN)
            return false;
        WriteProgramLog(Done, LOG_INFO);
        CreateRescanFlag(SettingPath(CfgStrings.SemaDir), SettingPath(CfgStrings.RescanSema),
                         CurMailerType);
    }
    // Paths keep their case here: the name is the one to look for.
    WriteProgramLog("=> " + Written, LOG_INFO);
    return true;
}

} // namespace qv
