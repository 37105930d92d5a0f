#include "viewer/external_program.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "config/config_records.h"
#include "foundation/file_utils.h"
#include "foundation/keyboard.h"
#include "foundation/message_box.h"
#include "foundation/paths.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/screen.h"
#include "foundation/strings.h"
#include "output/cut_journal.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/process.h"
#include "viewer/startup.h"
#include "viewer/watchers.h"

namespace qv {

namespace {

constexpr int BATCH_REPORT_WAIT_MS = 3000;

// The start errors the program has always named: a missing program and a
// missing directory on its path.
int StartCode(int Errno) {
    if (Errno == ENOTDIR) return PROGRAM_PATH_INVALID;
    return Errno;
}

void ConsoleLine(const std::string& Text) {
    console::TextAttr = 7;
    console::WriteLn(Text);
}

// Replaces every occurrence of Placeholder (any case) in Word by Value.
std::string FillPlaceholder(std::string Word, std::string_view Placeholder,
                            std::string_view Value) {
    const std::string Upper = UpCaseAscii(Placeholder);
    size_t From = 0;
    for (;;) {
        const size_t At = UpCaseAscii(Word).find(Upper, From);
        if (At == std::string::npos) return Word;
        Word.replace(At, Placeholder.size(), Value);
        From = At + Value.size();
    }
}

std::vector<std::string> FilesIn(std::string_view Dir) {
    std::vector<std::string> Files;
    std::error_code Error;
    for (const auto& Entry : std::filesystem::directory_iterator(std::string(Dir), Error)) {
        std::error_code TypeError;
        if (Entry.is_directory(TypeError)) continue;
        // A cut's journal beside the archive copies is no copy to pack.
        if (IsJournalFileName(Entry.path().filename().string())) continue;
        Files.push_back(Entry.path().string());
    }
    std::sort(Files.begin(), Files.end());
    return Files;
}

} // namespace

std::vector<std::string> SplitCommandWords(std::string_view Command) {
    std::vector<std::string> Words;
    std::string Word;
    bool InWord = false;
    bool Quoted = false;
    for (const char C : Command) {
        if (C == '"') {
            Quoted = !Quoted;
            InWord = true;
        } else if ((C == ' ' || C == '\t') && !Quoted) {
            if (InWord) Words.push_back(std::move(Word));
            Word.clear();
            InWord = false;
        } else {
            Word.push_back(C);
            InWord = true;
        }
    }
    if (InWord) Words.push_back(std::move(Word));
    return Words;
}

std::string FindProgram(std::string_view Name) {
    std::string Found = platform::FindInPath(Name, platform::EnvironmentPath());
    return Found.empty() ? std::string(Name) : Found;
}

void ReportProgramEnd(int Code, std::string_view Path, int ExitStatus) {
    const std::string CodeText = std::to_string(Code);
    // The return code says whether the program was started; what it did is
    // its own exit code, said beside it so the two lines never disagree.
    std::string Ended;
    if (Code == 0 && ExitStatus > 0)
        Ended = Lang(" (the program ended with exit code ", " (das Programm endete mit R\x81"
                                                            "ckgabewert ") +
                std::to_string(ExitStatus) + ")";
    else if (Code == 0 && ExitStatus < 0)
        Ended = Lang(" (the program did not end normally)", " (das Programm endete nicht normal)");
    WriteProgramLog(
        std::string(Lang("Returned to Quorvel: return code = ", "R\x81"
                                                                "ckkehr zu Quorvel: R\x81"
                                                                "ckgabewert = ")) +
            CodeText + Ended,
        LOG_INFO);
    if (Code == 0) return;
    const std::string P(Path);
    // A failure line: on standard error as well in a batch run, where cron
    // mails only that.
    console::TextAttr = 7;
    std::string Why;
    if (Code == PROGRAM_NOT_FOUND) {
        WriteFailureLine(Lang("Invalid file: ", "Ung\x81ltige Datei: ") + P);
        Why = Lang("not found", "nicht gefunden");
    } else if (Code == PROGRAM_PATH_INVALID) {
        WriteFailureLine(Lang("Invalid path: ", "Ung\x81ltiger Pfad: ") + P);
        Why = Lang("a directory of its path is missing", "ein Verzeichnis seines Pfads fehlt");
    } else {
        Why = std::strerror(Code);
        WriteFailureLine(Lang("Unable to start ", "Kann nicht starten: ") + P + " (" + Why + ")");
    }
    WriteProgramLog(std::string(Lang("Error starting external program",
                                     "Fehler beim Starten des externen Programms")) +
                        ": " + P + " (" + Why + ")",
                    LOG_ERROR);
    const bool Batch = RunEnv.WorkMode == ModeAuto;
    if (Batch && Options.BatchCut)
        ConsoleLine(Lang("Returning to Quorvel. (Return code: ", "R\x81"
                                                                 "ckkehr zu Quorvel. (R\x81"
                                                                 "ckgabewert: ") +
                    CodeText + ")");
    else
        ConsoleLine(Lang("Press any key to return to Quorvel. (Return code: ",
                         "Dr\x81"
                         "cken Sie eine Taste, um zu Quorvel zur\x81"
                         "ckzukehren. (R\x81"
                         "ckgabewert: ") +
                    CodeText + ")");
    if (Batch || !console::IsOpen()) {
        platform::CurrentClock().SleepMs(BATCH_REPORT_WAIT_MS);
        return;
    }
    if (ClockThread) ClockThread->Pause();
    if (ScreenSaverTimer) ScreenSaverTimer->Pause();
    Keyboard.WaitKey();
    if (ClockThread) ClockThread->Resume();
    if (ScreenSaverTimer) ScreenSaverTimer->Resume();
    Keyboard.Flush();
}

namespace {

BesideStart_T BesideStart = nullptr;

// A program with a window of its own started beside the viewer; false when
// it is to be run and waited for instead. The screen stays as it is unless
// the start failed and is reported.
bool StartedBeside(const std::vector<std::string>& Argv, ProgramResult_T& Result) {
    if (BesideStart == nullptr || Argv.empty()) return false;
    Result.Path = FindProgram(Argv[0]);
    if (Result.Path.find('/') == std::string::npos) return false; // reported by the run
    std::vector<std::string> Started = Argv;
    Started[0] = Result.Path;
    const int Code = BesideStart(Started);
    if (Code < 0) return false;
    Result.Code = StartCode(Code);
    if (Result.Code == 0) {
        ReportProgramEnd(0, Result.Path);
        return true;
    }
    const bool Terminal = console::IsOpen();
    const uint16_t Slot = Terminal ? Screen.SaveRect(1, 1, 80, Screen.GetRows()) : 0;
    if (Terminal) {
        console::TextAttr = 7;
        console::ClrScr();
    }
    ReportProgramEnd(Result.Code, Result.Path);
    if (Slot != 0) Screen.RestoreRect(Slot);
    console::Refresh();
    return true;
}

} // namespace

void SetBesideStart(BesideStart_T Start) {
    BesideStart = Start;
}

ProgramResult_T RunProgramArgs(std::vector<std::string> Argv, bool /*Related*/, bool OwnWindow) {
    ProgramResult_T Result;
    if (OwnWindow && StartedBeside(Argv, Result)) return Result;
    const bool Terminal = console::IsOpen();
    uint16_t Slot = 0;
    if (Terminal) Slot = Screen.SaveRect(1, 1, 80, Screen.GetRows());
    Result.Path = Argv.empty() ? std::string() : FindProgram(Argv[0]);
    if (Terminal) {
        console::TextAttr = 7;
        console::ClrScr();
        Screen.ShowCursor();
        console::Suspend();
    }
    if (Result.Path.empty() || Result.Path.find('/') == std::string::npos) {
        // Not on PATH: a bare name is never tried in the current directory.
        Result.Code = PROGRAM_NOT_FOUND;
    } else {
        Argv[0] = Result.Path;
        const platform::ProcessResult Run = platform::RunAndWait(Argv);
        Result.Code = StartCode(Run.StartError);
        Result.ExitStatus = Run.ExitStatus;
    }
    if (Terminal) console::Resume();
    ReportProgramEnd(Result.Code, Result.Path, Result.Code == 0 ? Result.ExitStatus : 0);
    if (Terminal) {
        // The program may have left the terminal in another size.
        SetTextModeLines();
        if (Slot != 0) Screen.RestoreRect(Slot);
        console::Refresh();
    }
    return Result;
}

ProgramResult_T RunProgram(std::string_view Command, const std::vector<std::string>& Params,
                           bool Related, bool OwnWindow) {
    std::vector<std::string> Argv = SplitCommandWords(Command);
    Argv.insert(Argv.end(), Params.begin(), Params.end());
    return RunProgramArgs(std::move(Argv), Related, OwnWindow);
}

void RunEditor(std::string_view FileName) {
    if (!CfgStrings.Editor.empty()) {
        WriteProgramLog(Lang("Starting external editor", "Starte externen Editor"), LOG_INFO);
        RunProgram(CfgStrings.Editor, {std::string(FileName)}, true);
    } else {
        ShowMessage(Lang("You have not set an \"EDITOR\" in the config file.",
                         "Sie haben in der Konfigurationsdatei\rkeinen \"EDITOR\" angegeben."));
        WriteProgramLog(Lang("No EDITOR set in config file", "Kein EDITOR in der CFG angegeben"),
                        LOG_ERROR);
    }
    Screen.HideCursor();
}

void ShowFaxImage(std::string& FaxFile) {
    WriteProgramLog(Lang("Starting external fax viewer", "Starte externen FAX-Viewer"), LOG_INFO);
    if (!FileExists(FaxFile) && !CfgStrings.FaxPath.empty()) {
        const std::string InFaxPath = AddBackslash(CfgStrings.FaxPath) + ExtractFileName(FaxFile);
        if (FileExists(InFaxPath)) FaxFile = InFaxPath;
    }
    // One argument, and one the viewer cannot take for an option: a name
    // from a log that starts with '-' is passed as a relative path.
    const std::string Argument =
        !FaxFile.empty() && FaxFile.front() == '-' ? "./" + FaxFile : FaxFile;
    // A fax is a picture: its viewer shows a window of its own.
    RunProgram(CfgStrings.FaxViewer, {Argument}, true, true);
    Screen.HideCursor();
}

std::vector<std::string> ExpandPackerCommand(std::string_view Command, std::string_view Archive,
                                             std::string_view FilesDir) {
    std::vector<std::string> Argv;
    for (std::string& Word : SplitCommandWords(Command)) {
        if (UpCaseAscii(Word) == "@FILES@") {
            for (std::string& File : FilesIn(FilesDir))
                Argv.push_back(std::move(File));
            continue;
        }
        Word = FillPlaceholder(std::move(Word), "@ARCHIVE@", Archive);
        Word = FillPlaceholder(std::move(Word), "@FILES@", std::string(FilesDir) + "*");
        Argv.push_back(std::move(Word));
    }
    return Argv;
}

std::string CommandText(const std::vector<std::string>& Argv) {
    std::string Text;
    for (const std::string& Word : Argv) {
        if (!Text.empty()) Text.push_back(' ');
        Text += Word.find(' ') != std::string::npos ? "\"" + Word + "\"" : Word;
    }
    return Text;
}

} // namespace qv
