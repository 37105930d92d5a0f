#include "config/config_reader.h"
#include "config/software_codes.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/cfg_text.h"
#include "config/colors.h"
#include "config/config_reader_state.h"
#include "foundation/message_box.h"
#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "platform/console.h"

namespace qv {

namespace {

constexpr size_t KEYWORD_LEN = 40;
constexpr size_t UNKNOWN_LINE_SHOWN = 58;

// The whole file; false when it is no readable regular file.
bool ReadWholeFile(const std::string& Path, std::string& Content) {
    std::error_code Error;
    if (!std::filesystem::is_regular_file(Path, Error)) return false;
    std::ifstream In(Path, std::ios::binary);
    if (!In) return false;
    Content.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    return !In.bad();
}

void HandleLine(cfg::ReadState_T& State, std::string_view Line) {
    if (Line.empty() || Line.front() == ';') return;
    const std::string_view Text = TrimLeadingBlanksView(Line);
    if (Text.empty()) return;
    const size_t Blank = Text.find(' ');
    const std::string_view Written = Text.substr(0, Blank);
    const std::string_view Value = Blank == std::string_view::npos
                                       ? std::string_view()
                                       : TrimLeadingBlanksView(Text.substr(Blank));
    State.Keyword = UpCaseAscii(Written.substr(0, KEYWORD_LEN));
    State.Row = FindRow(State.Keyword);
    if (State.Row != nullptr && !(State.InInclude && State.Row->Id == KeywordId::INCLUDE)) {
        cfg::FindKeyword(State.Keyword)->Handler(State, Value);
        return;
    }
    if (!State.Interactive()) return;
    std::string Shown = std::string(Written) + " " + std::string(Value);
    Shown.resize(std::min(Shown.size(), UNKNOWN_LINE_SHOWN));
    State.Message(std::string(Lang("Unknown keyword in config file",
                                   "Unbekanntes Schl\x81sselwort in der Konfigurationsdatei")) +
                  "\n" + Lang("File: ", "Datei: ") + State.FileName + "\n" +
                  Lang("Line (", "Zeile (") + std::to_string(State.LineNo) + "): \"" + Shown +
                  "\"");
}

// Lines end at CR LF, CR or LF; a final ^Z is no line.
void ReadLines(cfg::ReadState_T& State, std::string_view Content) {
    if (!Content.empty() && Content.back() == '\x1A') Content.remove_suffix(1);
    State.LineNo = 0;
    size_t Pos = 0;
    while (Pos < Content.size()) {
        const size_t End = Content.find_first_of("\r\n", Pos);
        const std::string_view Line =
            Content.substr(Pos, End == std::string_view::npos ? std::string_view::npos : End - Pos);
        ++State.LineNo;
        HandleLine(State, Line);
        if (End == std::string_view::npos) break;
        Pos = End + 1;
        if (Content[End] == '\r' && Pos < Content.size() && Content[Pos] == '\n') ++Pos;
    }
}

uint8_t TypeByName(std::string_view Code, std::span<const Choice_T> Codes) {
    const std::string Upper = UpCaseAscii(Code.substr(0, 4));
    for (const Choice_T& C : Codes)
        if (Upper == C.Word) return C.Value;
    return UNKNOWN_LOG_TYPE;
}

// The value whose word Field is (any case); that of no word for another.
template <typename T> T ByWord(std::string_view Field, std::span<const Choice_T> Choices) {
    const std::string Upper = UpCaseAscii(TrimTrailingBlanksView(Field));
    for (const Choice_T& C : Choices)
        if (!C.Word.empty() && Upper == C.Word) return static_cast<T>(C.Value);
    return static_cast<T>(0);
}

arc_t ArcChoice(std::string_view Field) {
    return ByWord<arc_t>(Field, ARC_CHOICES);
}

} // namespace

namespace cfg {

bool ReadState_T::Interactive() const {
    return RunEnv.WorkMode != ModeAuto;
}

void ReadState_T::Message(std::string_view Text) const {
    if (Io.Message) Io.Message(Text);
}

void ReadState_T::MessageAtLine(std::string_view Text) const {
    Message(std::string(Text) + "\n" + Lang("File: ", "Datei: ") + FileName + "\n" +
            Lang("Line (", "Zeile (") + std::to_string(LineNo) + ")");
}

void ReadIncludeFile(ReadState_T& State, std::string_view Value) {
    const std::string Name = IncludeFilePath(Value, RunEnv.ProgramDir);
    std::string Content;
    if (Name.size() > CFG_PATH_LEN || !ReadWholeFile(Name, Content)) {
        State.Message(std::string(Lang("Include-file ", "Include-Datei ")) + std::string(Value) +
                      Lang(" not found.", " nicht gefunden."));
        return;
    }
    const std::string MainName = State.FileName;
    const int MainLine = State.LineNo;
    State.FileName = Name;
    State.InInclude = true;
    ReadLines(State, Content);
    State.FileName = MainName;
    State.LineNo = MainLine;
    State.InInclude = false;
}

} // namespace cfg

std::string IncludeFilePath(std::string_view Value, std::string_view ProgramDir) {
    std::string Name = PathFromConfig(Value);
    if (IsBareFileName(Name)) Name = std::string(ProgramDir) + Name;
    return Name;
}

int ConfigExitCode(ConfigStatus Status) {
    return Status == ConfigStatus::Ok ? 0 : 1;
}

ConfigIo_T DefaultConfigIo() {
    ConfigIo_T Io;
    Io.Message = [](std::string_view Text) { ShowMessage(Text); };
    Io.Console = [](std::string_view Text) { console::WriteLn(Text); };
    // A crontab that sends standard output away still mails it.
    Io.Fatal = [](std::string_view Text) {
        WriteFailureLine(Text);
        WriteProgramLog(std::string(Text), LOG_ERROR);
    };
    return Io;
}

ConfigStatus ReadConfigFile(std::string_view Path, const ConfigIo_T& Io) {
    if (Io.Console) {
        Io.Console("");
        Io.Console("Reading config file...");
    }
    ApplyDialogColors();
    cfg::ReadState_T State(Io);
    State.FileName = std::string(Path);
    std::string Content;
    if (!ReadWholeFile(State.FileName, Content)) {
        State.Message("Could not find the config file\n" + State.FileName + ".");
        return ConfigStatus::FileMissing;
    }
    ReadLines(State, Content);
    return cfg::CompleteConfig(State);
}

uint8_t MailerTypeByName(std::string_view Code) {
    return TypeByName(Code, MAILER_CODES);
}

std::string_view MailerTypeCode(uint8_t Type) {
    for (const Choice_T& C : MAILER_CODES)
        if (C.Value == Type) return C.Word;
    return {};
}

uint8_t BbsTypeByName(std::string_view Code) {
    return TypeByName(Code, BBS_CODES);
}

std::string_view ArcWord(arc_t Mode) {
    return ARC_CHOICES[static_cast<size_t>(Mode)].Word;
}

std::string_view CutStyleWord(cutstyle_t Style) {
    return CUT_STYLES[static_cast<size_t>(Style)].Word;
}

void ParseCutSettings(std::string_view Rest, CutSettings_T& Settings) {
    Settings.ArcMode = ArcChoice(TakeField(Rest, ','));
    Settings.CutSizeAbove = StrToLong(TakeField(Rest, ','));
    Settings.CutToSize = StrToLong(TakeField(Rest, ','));
    Settings.CutAfterDays = StrToLong(TakeField(Rest, ','));
    Settings.CutDays = StrToLong(TakeField(Rest, ','));
}

void ParseLogCutSettings(std::string_view Rest, LogListEntry_T& Entry) {
    Entry.CutStyle = ByWord<cutstyle_t>(TakeField(Rest, ','), CUT_STYLES);
    Entry.ArcMode = ArcChoice(TakeField(Rest, ','));
    Entry.CutSizeAbove = StrToLong(TakeField(Rest, ','));
    Entry.CutToSize = StrToLong(TakeField(Rest, ','));
    Entry.CutAfterDays = StrToLong(TakeField(Rest, ','));
    Entry.CutDays = StrToLong(TakeField(Rest, ','));
}

} // namespace qv
