#include "viewer/detail_views.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "analysis/call_events.h"
#include "analysis/day_loader.h"
#include "analysis/file_list.h"
#include "analysis/log_line.h"
#include "analysis/log_linking.h"
#include "analysis/log_reader.h"
#include "analysis/log_state.h"
#include "analysis/session.h"
#include "analysis/session_ids.h"
#include "analysis/task_log.h"
#include "config/config_records.h"
#include "foundation/dialogs.h"
#include "foundation/message_box.h"
#include "foundation/path_macros.h"
#include "foundation/run_env.h"
#include "foundation/scratch_files.h"
#include "foundation/wide_int.h"
#include "viewer/external_program.h"
#include "viewer/log_viewer.h"
#include "viewer/text_lines.h"
#include "viewer/viewer_state.h"

namespace qv {

namespace {

using Range_T = std::pair<int64_t, int64_t>; // [from, to) of a log

// The extract file, created anew; a message when it cannot be.
FilePtr CreateExtract() {
    FilePtr Out(CreateScratchFile(ExtractScratchName()));
    if (!Out)
        ShowMessage(RunEnv.German ? "Kann die Datei\r" + ExtractScratchName() + "\rnicht anlegen."
                                  : "Unable to create the file\r" + ExtractScratchName());
    return Out;
}

// Writes the ranges of Log as the extract file; false (after a message) on failure.
bool WriteExtract(const std::string& Log, const std::vector<Range_T>& Ranges) {
    FilePtr Out = CreateExtract();
    if (!Out) return false;
    bool Ok = true;
    for (const Range_T& R : Ranges)
        Ok = Ok && CopyLineRange(Log, R.first, R.second, Out.get());
    Ok = std::fclose(Out.release()) == 0 && Ok;
    if (!Ok)
        ShowMessage(RunEnv.German ? "Kann den Auszug aus\r" + Log + "\rnicht schreiben."
                                  : "Unable to write the extract of\r" + Log);
    return Ok;
}

std::string LogTitle(const std::string& Path, uint8_t Task) {
    return ExpandMonthMacro(ExpandTaskMacro(Path, Task, Options.TaskLetters != 0), ViewDate.Month);
}

// T-Mail adds its modem statistics behind the session, after lines that
// belong to no session: the range of those statistics, if any.
bool TmailModemStatistics(LogReader& Log, Range_T& Range) {
    std::string_view Line;
    while (Log.ReadLine(Line)) {
        uint8_t Column = MsgColumn;
        if (!IsMailerValidLine(Line, CurMailerType, Column)) continue;
        if (Line.size() < 32 || Line.substr(15, 17) != "Modem statistics:") return false;
        Range.first = Log.LineOffset();
        while (Log.ReadLine(Line)) {
            Column = MsgColumn;
            if (IsMailerValidLine(Line, CurMailerType, Column) || Line == "OK") break;
        }
        Range.second = Log.Position();
        return true;
    }
    return false;
}

void ShowExtract(std::string_view Title, uint8_t Kind, uint8_t LogType) {
    RunLogViewer(ExtractScratchName(), Title, 0, Kind, LogType);
}

// The visit in the opened BBS log Log; false when it holds none.
bool ExtractBbsEntry(const Session_T& Session, LogReader& Log, const std::string& LogName,
                     bool ShowNotFound) {
    std::string First;
    if (!FindSessionInLog(Log, First, Session, SEARCH_BBS_LOG, CurBbsType, ViewDate)) {
        if (ShowNotFound)
            ShowMessage(Lang("Could not find this entry in the BBS logfile.\r(",
                             "Der Eintrag im BBS-Logfile konnte nicht gefunden werden.\r(") +
                        LogName + ")");
        return false;
    }
    Range_T Range{Log.LineOffset(), Log.Position()};
    bool Separator = false, Ended = false;
    std::string_view Line = First;
    if (!IsBbsLogoffLine(CurBbsType, Line, Separator, Ended) && !Ended) {
        while (Log.ReadLine(Line)) {
            if (IsBbsLogoffLine(CurBbsType, Line, Separator, Ended) || Ended) break;
        }
    }
    Range.second = Log.Position();
    Log.Close();
    if (WriteExtract(LogName, {Range}))
        ShowExtract(LogName, VIEW_BBS_EXTRACT,
                    static_cast<uint8_t>(CurBbsType + LOG_TYPE_BBS_BASE));
    return true;
}

// The BBS log of Task (through its BBS_SUBST) with its type made current;
// Name is empty when the task has none.
bool OpenBbsLogOf(int Task, LogReader& Log, std::string& Name) {
    Name.clear();
    if (Task < 0 || Task >= MAX_TASK_SLOTS) return false;
    const uint8_t Subst = TaskCfg[static_cast<size_t>(Task)].BbsSubst;
    if (Subst >= MAX_TASK_SLOTS || TaskCfg[Subst].BbsLog.empty()) return false;
    SetBbsLogType(TaskCfg[Subst].BbsType);
    Name = LogTitle(TaskCfg[Subst].BbsLog, Subst);
    return Log.Open(Name);
}

} // namespace

std::string ExtractScratchName() {
    return OwnScratchName(RunEnv.ProgramDir, "QUORV");
}

bool ShowMailerExtract(const Session_T& Session, uint8_t Mode) {
    SetMailerLogType(TaskCfg[Session.Task % MAX_TASK_SLOTS].MailerType);
    LogReader Log;
    if (!OpenTaskMailerLog(Log, Session.Task, ViewDate.Month)) return false;
    const std::string Name = Log.Path();
    Log.Seek(Session.LogOffset);
    std::string_view Line;
    if (!Log.ReadLine(Line)) return false;
    std::vector<Range_T> Ranges{{Log.LineOffset(), Log.Position()}};
    bool MailingSeen = false;
    int64_t End = Log.Position();
    // A log that names each line's session: the extract holds this session's
    // lines only, the others' in between left out.
    const bool ById = LogNamesSessionIds();
    const std::string Id(ById ? LineSessionId(Line) : std::string_view{});
    while (Log.ReadLine(Line)) {
        if (ById) {
            if (LineSessionId(Line) != Id) continue;
            if (Log.LineOffset() != End) {
                Ranges.back().second = End;
                Ranges.push_back({Log.LineOffset(), Log.Position()});
            }
        }
        uint8_t Column = MsgColumn;
        bool Mailing = MailingSeen;
        const bool Ends = Mode == 1
                              ? IsSessionEndLine(Line, CurMailerType, true, Column, Mailing)
                              : IsOnlineSessionEnd(Line, CurMailerType, true, Column, Mailing);
        if (Ends) {
            // A call the mailer ended without an end line (a fax, say) ends
            // where the next call starts: that line belongs to the next one.
            Column = MsgColumn;
            bool Again = MailingSeen;
            const bool OwnEnd = Mode == 1
                                    ? IsSessionEndLine(Line, CurMailerType, false, Column, Again)
                                    : IsOnlineSessionEnd(Line, CurMailerType, false, Column, Again);
            End = OwnEnd ? Log.Position() : Log.LineOffset();
            break;
        }
        MailingSeen = Mailing;
        End = Log.Position();
    }
    Ranges.back().second = End;
    Log.Seek(End);
    if (Mode == 1 && CurMailerType == MAILER_TM) {
        Range_T Stats;
        if (TmailModemStatistics(Log, Stats)) Ranges.push_back(Stats);
    } else if (Mode == 1 && CurMailerType == MAILER_MM && Log.ReadLine(Line)) {
        const size_t At = static_cast<size_t>(MsgColumn > 0 ? MsgColumn - 1 : 0);
        if (Line.size() >= At + 8 && Line.substr(At, 8) == "Transfer")
            Ranges.push_back({Log.LineOffset(), Log.Position()});
    }
    Log.Close();
    if (!WriteExtract(Name, Ranges)) return false;
    const bool Filter = (Options.FilterExtract != 0) != (InvertedChoice != 0);
    if (Filter)
        ShowExtract(Name, VIEW_MAILER_EXTRACT, CurMailerType);
    else
        RunLogViewer(Name, Name, Session.LogOffset, VIEW_WHOLE_LOG, CurMailerType);
    return true;
}

void ShowBbsExtract(const Session_T& Session) {
    const uint8_t Task = Session.Task % MAX_TASK_SLOTS;
    if (TaskCfg[Task].BbsSubst == NO_TASK) {
        const std::string N = std::to_string(Task);
        ShowMessage(RunEnv.German ? "Das BBS-Logfile f\x81r Task " + N +
                                        " wurde von Ihnen gesperrt.\r(siehe BBS_SUBST in der "
                                        "Konfigdatei.)"
                                  : "The BBS logfile for task " + N +
                                        " has been excluded by yourself.\r(Refer to BBS_SUBST in "
                                        "the config file.)");
        return;
    }
    LogReader Log;
    std::string Name;
    if (Options.SearchAll && !Options.ShowUser) {
        // The visit may lie in any task's BBS log; the session stays with the
        // task whose mailer log holds it.
        std::string Tried;
        const int Last = std::min(Options.BeginCount + Options.MaxTasks - 1, MAX_TASK_SLOTS - 1);
        for (int T = Options.BeginCount; T <= Last; ++T) {
            if (OpenBbsLogOf(T, Log, Name) && ExtractBbsEntry(Session, Log, Name, false)) return;
            if (!Name.empty()) Tried = Name;
        }
        ShowMessage(Lang("Could not find this entry in the BBS logfile.\r(",
                         "Der Eintrag im BBS-Logfile konnte nicht gefunden werden.\r(") +
                    Tried + ")");
        return;
    }
    // The loader may have found the visit in another task's BBS log.
    const int Task2 = Session.BbsTask < MAX_TASK_SLOTS ? Session.BbsTask : Task;
    if (OpenBbsLogOf(Task2, Log, Name)) {
        ExtractBbsEntry(Session, Log, Name, true);
        return;
    }
    if (!Name.empty()) ReportLogNotFound(Name);
}

void ShowBbsCallerView(const Session_T& Session) {
    switch (Options.OnlineUserLogChoice) {
    case 2:
        ShowMailerExtract(Session, 2);
        return;
    case 3: {
        const std::string Items = std::string(Lang("BBS log extract", "BBS-Logauszug")) + "\r" +
                                  Lang("Mailer log extract", "Mailer-Logauszug");
        const uint8_t Choice =
            SelectBox(Lang("Log extract to show:", "Anzuzeigender Logauszug:"), Items, 1);
        if (Choice == 1) ShowBbsExtract(Session);
        if (Choice == 2) ShowMailerExtract(Session, 2);
        return;
    }
    default:
        ShowBbsExtract(Session);
        return;
    }
}

void ShowFaxExtract(const Session_T& Session) {
    const FaxLog_T Kind = Options.FaxLogType;
    if (Kind == FaxLog_T::bgfax || Kind == FaxLog_T::tm) {
        const std::string Name = LogTitle(CfgStrings.FaxLogPath, Session.Task);
        LogReader Log;
        if (!Log.Open(Name)) {
            ReportLogNotFound(Name);
        } else {
            std::string First;
            if (FindSessionInLog(Log, First, Session, SEARCH_FAX_LOG, static_cast<uint8_t>(Kind),
                                 ViewDate)) {
                Range_T Range{Log.LineOffset(), Log.Position()};
                std::string_view Line = First;
                if (!IsFaxReceivedLine(Kind, Line))
                    while (Log.ReadLine(Line))
                        if (IsFaxReceivedLine(Kind, Line)) break;
                Range.second = Log.Position();
                Log.Close();
                if (WriteExtract(Name, {Range}))
                    ShowExtract(Name, VIEW_FAX_EXTRACT, LOG_TYPE_DETECT);
                return;
            }
        }
    }
    ShowMailerExtract(Session, 1);
}

void ShowFileList(const Session_T& Session) {
    RebuildSessionFileList(Session);
    if (OutOfMemory) {
        OutOfMemory = false;
        const std::string N = std::to_string(FileCount);
        ShowMessage(RunEnv.German ? "Nicht genug Speicher f\x81r mehr als " + N +
                                        " Datei-Eintr\x84ge!\rDas Einlesen wurde abgebrochen."
                                  : "Not enough memory for more than " + N +
                                        " file entries!\rReading stopped.");
    }
    FilePtr Out = CreateExtract();
    if (!Out) {
        ClearFileList();
        return;
    }
    std::string Text = "\r\n";
    auto Cps = [](int64_t Bytes, int64_t Seconds) {
        return std::to_string(HeldInt64(BytesPerSecond(Bytes, Seconds)));
    };
    Text += Lang("Received: ", "Empfangen: ") + std::to_string(Session.FilesReceived) +
            Lang(" file(s), size: ", " Datei(en), Gr\xE1\x94\xE1"
                                     "e: ") +
            std::to_string(Session.BytesReceived) +
            Lang(" bytes, average CPS: ", " bytes, durchschn. CPS-Rate: ") +
            Cps(Session.BytesReceived, Session.SecondsReceiving) + "\r\n";
    Text += Lang("Sent:     ", "Gesendet:  ") + std::to_string(Session.FilesSent) +
            Lang(" file(s), size: ", " Datei(en), Gr\xE1\x94\xE1"
                                     "e: ") +
            std::to_string(Session.BytesSent) +
            Lang(" bytes, average CPS: ", " bytes, durchschn. CPS-Rate: ") +
            Cps(Session.BytesSent, Session.SecondsSending) + "\r\n";
    auto Block = [&](transferdir_t Dir, const char* English, const char* German) {
        std::string Lines;
        for (uint16_t I = 1; I < FileCount && I < FileTable.size(); ++I) {
            const FileEntry_T* F = FileTable[I].get();
            if (F == nullptr || F->Direction != Dir) continue;
            std::string Name = F->Name.size() > 52 ? F->Name.substr(F->Name.size() - 52) : F->Name;
            Name.resize(52, ' ');
            char Numbers[40];
            std::snprintf(Numbers, sizeof Numbers, " %10lld", static_cast<long long>(F->Size));
            char Rate[24];
            std::snprintf(Rate, sizeof Rate, "%5lld", static_cast<long long>(F->Cps));
            Lines += Name + Numbers + "b " + Rate + " cps\r\n";
        }
        if (!Lines.empty())
            Text += "\r\n" + std::string(Lang(English, German)) + "\r\n\r\n" + Lines;
    };
    if (Session.FilesReceived > 0) Block(recv, "Received files:", "Empfangene Dateien:");
    if (Session.FilesSent > 0) Block(sent, "Sent files:", "Gesendete Dateien:");
    Text += "\r\n";
    const bool Ok = std::fwrite(Text.data(), 1, Text.size(), Out.get()) == Text.size() &&
                    std::fclose(Out.release()) == 0;
    if (Ok)
        ShowExtract(Lang("Filelist of current session:", "Dateiliste der aktuellen Session:"),
                    VIEW_FILE_LIST, LOG_TYPE_DETECT);
    else
        ShowMessage(RunEnv.German ? "Kann die Datei\r" + ExtractScratchName() + "\rnicht anlegen."
                                  : "Unable to create the file\r" + ExtractScratchName());
    ClearFileList();
}

void OpenDetailView(uint32_t Number) {
    if (Number == 0 || Number > SessionCount || !SessionTable[Number]) return;
    ChosenSession = Number;
    Session_T& S = *SessionTable[Number];
    if (DetailKind == 0) {
        ShowFileList(S);
    } else if (S.OnlineUser) {
        ShowBbsCallerView(S);
    } else if (S.FaxCall) {
        const bool ShowImage = (Options.ShowFaxPrimarily != 0) != (InvertedChoice != 0);
        if (ShowImage && S.FilesReceived > 0 && !CfgStrings.FaxViewer.empty())
            ShowFaxImage(S.FaxFile);
        else
            ShowFaxExtract(S);
    } else {
        ShowMailerExtract(S, 1);
    }
    ChosenSession = 0;
}

} // namespace qv
