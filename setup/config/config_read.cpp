#include "setup/config/config_read.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "config/config_reader.h"
#include "config/config_reader_state.h"
#include "config/value_forms.h"
#include "config/value_rows.h"
#include "foundation/paths.h"
#include "foundation/strings.h"

namespace qv::setup {

namespace {

enum class FileRead : uint8_t { Ok, Missing, Unreadable };

constexpr size_t SHOWN_NAME_LEN = 40;

// Only a regular file (or a link to one) is read: a device or pipe named by
// an INCLUDE line is never opened.
FileRead ReadWhole(const std::string& Path, std::string& Content) {
    std::error_code Error;
    const std::filesystem::file_status Status = std::filesystem::status(Path, Error);
    if (Status.type() == std::filesystem::file_type::not_found) return FileRead::Missing;
    if (Error || Status.type() != std::filesystem::file_type::regular) return FileRead::Unreadable;
    std::ifstream In(Path, std::ios::binary);
    if (!In) return FileRead::Unreadable;
    Content.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    return In.bad() ? FileRead::Unreadable : FileRead::Ok;
}

// Splits Content into lines with their own ends; a final ^Z is remembered,
// not a line.
void SplitLines(std::string_view Content, ConfigFile_T& File) {
    if (!Content.empty() && Content.back() == '\x1A') {
        File.EndsWithCtrlZ = true;
        Content.remove_suffix(1);
    }
    bool EndSeen = false;
    size_t Pos = 0;
    while (Pos < Content.size()) {
        const size_t End = Content.find_first_of("\r\n", Pos);
        ConfigLine_T Line;
        if (End == std::string_view::npos) {
            Line.Text = std::string(Content.substr(Pos));
            Pos = Content.size();
        } else {
            Line.Text = std::string(Content.substr(Pos, End - Pos));
            size_t Next = End + 1;
            if (Content[End] == '\r' && Next < Content.size() && Content[Next] == '\n') ++Next;
            Line.End = std::string(Content.substr(End, Next - End));
            Pos = Next;
            if (!EndSeen) {
                File.NewLine = Line.End;
                EndSeen = true;
            }
        }
        File.Lines.push_back(std::move(Line));
    }
}

struct Reader {
    ConfigSet_T& Set;
    SetupConfig_T& Config;
    LoadResult_T& Result;
    ListFirstSeen_T Lists;
    std::string LastComment;
    bool FollowIncludes = true;
    // The "[n]" lines of MAILER, BBS, MAILER_LOG and BBS_LOG that hold a
    // task's value, by keyword: a later line for the task, or a general
    // line, makes them lines the viewer reads but no longer uses.
    struct TaskLine {
        size_t File;
        size_t Line;
        int Task;
    };
    std::map<int, std::vector<TaskLine>> TaskLines;

    void TrackTaskLine(int Index, size_t FileAt, size_t LineNo, const ParseResult_T& Parsed) {
        if (Parsed.Outcome != ParseOutcome::Stored) return;
        std::vector<TaskLine>& Lines = TaskLines[Index];
        std::erase_if(Lines, [&](const TaskLine& T) {
            if (Parsed.Task >= 0 && T.Task != Parsed.Task) return false;
            Set.Files[T.File].Lines[T.Line].Owned = false;
            return true;
        });
        // A later general log line ends what an earlier one said, too: the
        // earlier one is no longer the line its entry is written over.
        if (Parsed.Task >= 0 || Index == kw::MAILER_LOG || Index == kw::BBS_LOG)
            Lines.push_back({FileAt, LineNo, Parsed.Task});
    }

    void Message(std::string_view German, std::string_view English, std::string_view Name,
                 std::string_view GermanEnd, std::string_view EnglishEnd) {
        const char Language = MessageLanguage(Config);
        if (Language == 'D')
            Result.Messages.push_back(std::string(German) + "\"" + std::string(Name) + "\"" +
                                      std::string(GermanEnd));
        else if (Language == 'E')
            Result.Messages.push_back(std::string(English) + "\"" + std::string(Name) + "\"" +
                                      std::string(EnglishEnd));
    }

    uint8_t& Taken(const LineKey_T& Key) {
        if (Key.Section == 1) return Set.ColorTaken[Key.Index];
        if (Key.Section == 2) return Set.CostTaken[Key.Index];
        return Set.Flags[static_cast<size_t>(Key.Index)].Taken;
    }

    void Place(ConfigLine_T& Line, const LineKey_T& Key, const ParseResult_T& Parsed) {
        Line.Key = Key;
        Line.Owned = Parsed.Outcome == ParseOutcome::Stored;
        Line.Entry = Parsed.Entry;
        uint8_t& WasTaken = Taken(Key);
        if (!WasTaken) {
            WasTaken = 1;
            Line.First = true;
        }
    }

    // A file reached under two names (the main file included by itself, a
    // link) is read once: saving it twice would undo the first write.
    bool IsSameFileRead(const std::string& Path) const {
        if (IsFileRead(Set, Path)) return true;
        for (const ConfigFile_T& File : Set.Files) {
            std::error_code Error;
            if (std::filesystem::equivalent(File.Path, Path, Error)) return true;
        }
        return false;
    }

    void Include(ConfigLine_T& Line, std::string_view Value, bool InMain) {
        Line.Key = {0, kw::INCLUDE};
        // The viewer reads INCLUDE in the main file only.
        if (!InMain || !FollowIncludes) return;
        const std::string Path = IncludePath(Value, Set.ProgramDir);
        std::string Content;
        if (Path.size() > CFG_PATH_LEN || ReadWhole(Path, Content) != FileRead::Ok) {
            Message("Include-Datei ", "Includefile ", Value.substr(0, SHOWN_NAME_LEN),
                    " nicht vorhanden.", " not found.");
            return;
        }
        if (IsSameFileRead(Path) || Set.Files.size() >= MAX_CONFIG_FILES) return;
        ReadFile(std::string(Value), Path, Content, false);
    }

    void ReadLine(size_t FileAt, size_t LineNo, bool InMain) {
        ConfigLine_T& Line = Set.Files[FileAt].Lines[LineNo];
        const std::string_view Text = Line.Text;
        if (Text.empty()) return;
        if (Text.front() == ';') {
            LastComment =
                std::string(Text.substr(Text.find_first_not_of("; ") == std::string_view::npos
                                            ? Text.size()
                                            : Text.find_first_not_of("; ")));
            return;
        }
        const std::string_view Trimmed = TrimLeadingBlanksView(Text);
        if (Trimmed.empty()) return;
        // A zone's name is the comment right above its first line, never a
        // comment further up or in another file.
        const std::string Comment = std::move(LastComment);
        LastComment.clear();
        const size_t Blank = Trimmed.find(' ');
        const std::string_view Written = Trimmed.substr(0, Blank);
        const std::string_view Value = Blank == std::string_view::npos
                                           ? std::string_view()
                                           : TrimLeadingBlanksView(Trimmed.substr(Blank));
        const std::string Upper = UpCaseAscii(Written);
        LineKey_T Key;
        if (Upper == "COLOR") {
            const ParseResult_T Parsed = ParseColorValue(Config, Value, Key);
            if (Key.Section >= 0) Place(Line, Key, Parsed);
            return;
        }
        if (Upper == "COST") {
            const ParseResult_T Parsed = ParseCostValue(Config, Value, Key, Comment, Lists);
            if (Key.Section >= 0) Place(Line, Key, Parsed);
            return;
        }
        const int Index = KeywordIndex(Upper);
        if (Index == kw::INCLUDE) {
            Include(Line, Value, InMain);
            return;
        }
        if (Index >= 0) {
            Set.Flags[static_cast<size_t>(Index)].Present = 1;
            const ParseResult_T Parsed = ParseKeywordValue(Config, Index, Value, Lists);
            Place(Line, {0, Index}, Parsed);
            if (Index == kw::MAILER || Index == kw::BBS || Index == kw::MAILER_LOG ||
                Index == kw::BBS_LOG)
                TrackTaskLine(Index, FileAt, LineNo, Parsed);
            return;
        }
        // A keyword of the viewer's that the setup has no dialog for.
        if (cfg::FindKeyword(Upper) != nullptr) return;
        // A box shows the name; a line of garbage gives only its beginning.
        Message("Das Keyword ", "The keyword ", Written.substr(0, SHOWN_NAME_LEN),
                " ist unbekannt.", " is unknown.");
    }

    void ReadFile(const std::string& Name, const std::string& Path, std::string_view Content,
                  bool InMain) {
        Set.Files.push_back({});
        const size_t At = Set.Files.size() - 1;
        Set.Files[At].Name = Name;
        Set.Files[At].Path = Path;
        SplitLines(Content, Set.Files[At]);
        LastComment.clear();
        // INCLUDE adds files behind this one: reach it by position.
        for (size_t I = 0; I < Set.Files[At].Lines.size(); ++I)
            ReadLine(At, I, InMain);
    }
};

// What the viewer makes of values only together: MAX_TASKS never reaches
// past the last task from BEGIN_COUNT's task on, and 0 is one task.
void CompleteAsViewer(SetupConfig_T& Config) {
    Config.MaxTasks = MaxTasksGiven(Config.MaxTasks);
    const uint8_t First = BeginCountValue(Config.BeginCount).Task;
    if (First != CFG_NOT_SET_BYTE) Config.MaxTasks = TasksUsed(First, Config.MaxTasks);
}

ConfigFile_T NewFile(std::string Name, std::string Path) {
    ConfigFile_T File;
    File.Name = std::move(Name);
    File.Path = std::move(Path);
    File.IsNew = true;
    return File;
}

void AddPlace(ConfigFile_T& File, LineKey_T Key) {
    ConfigLine_T Line;
    Line.Key = Key;
    Line.Owned = true;
    Line.First = true;
    Line.End = File.NewLine;
    File.Lines.push_back(std::move(Line));
}

void AddText(ConfigFile_T& File, std::string Text) {
    ConfigLine_T Line;
    Line.Text = std::move(Text);
    Line.End = File.NewLine;
    File.Lines.push_back(std::move(Line));
}

} // namespace

std::string IncludePath(std::string_view Value, std::string_view ProgramDir) {
    return IncludeFilePath(Value, AddBackslash(ProgramDir));
}

bool IsFileRead(const ConfigSet_T& Set, std::string_view Path) {
    for (const ConfigFile_T& File : Set.Files)
        if (File.Path == Path) return true;
    return false;
}

LoadResult_T LoadConfigSet(ConfigSet_T& Set, SetupConfig_T& Config, std::string_view MainPath,
                           std::string_view ProgramDir) {
    LoadResult_T Result;
    Set = ConfigSet_T{};
    Set.ProgramDir = std::string(ProgramDir);
    std::string Content;
    const std::string Path(MainPath);
    switch (ReadWhole(Path, Content)) {
    case FileRead::Missing:
        NewDefaultSet(Set, Config, MainPath, ProgramDir);
        Result.Status = LoadStatus::DefaultSet;
        return Result;
    case FileRead::Unreadable:
        // Never replace a file that exists by the default set.
        Result.Status = LoadStatus::Unreadable;
        return Result;
    case FileRead::Ok:
        break;
    }
    // What no line sets is what the viewer uses then.
    SetViewerDefaults(Config, false);
    Set.Files.reserve(MAX_CONFIG_FILES);
    Reader Read{Set, Config, Result, {}, {}};
    Read.ReadFile(Path, Path, Content, true);
    CompleteAsViewer(Config);
    Set.AsRead = Config;
    return Result;
}

LoadResult_T LoadConfigText(ConfigSet_T& Set, SetupConfig_T& Config, std::string_view Name,
                            std::string_view Content) {
    LoadResult_T Result;
    Set = ConfigSet_T{};
    SetViewerDefaults(Config, false);
    Reader Read{Set, Config, Result, {}, {}, false};
    Read.ReadFile(std::string(Name), std::string(Name), Content, true);
    CompleteAsViewer(Config);
    Set.AsRead = Config;
    return Result;
}

void NewDefaultSet(ConfigSet_T& Set, SetupConfig_T& Config, std::string_view MainPath,
                   std::string_view ProgramDir) {
    Set = ConfigSet_T{};
    Set.ProgramDir = std::string(ProgramDir);
    SetDefaults(Config, true);
    std::string Main(MainPath);
    const std::string Name = ExtractFileName(Main);
    if (Name == "COLOR.CFG" || Name == "COST.CFG")
        Main = Main.substr(0, Main.size() - Name.size()) + "QUORV.CFG";
    ConfigFile_T MainFile = NewFile(Main, Main);
    for (size_t I = 0; I < MAIN_KEYWORD_COUNT; ++I) {
        AddPlace(MainFile, {0, static_cast<int>(I)});
        Set.Flags[I].Present = 1;
        Set.Flags[I].Taken = 1;
    }
    AddText(MainFile, "INCLUDE COLOR.CFG");
    AddText(MainFile, "INCLUDE COST.CFG");
    Set.Files.push_back(std::move(MainFile));
    // A new set never replaces COLOR.CFG or COST.CFG that exist: they are
    // read as they stand and kept; only the missing ones are made anew.
    LoadResult_T Ignored;
    Reader Read{Set, Config, Ignored, {}, {}};
    const std::string ColorPath = IncludePath("COLOR.CFG", ProgramDir);
    std::string Content;
    if (const FileRead Found = ReadWhole(ColorPath, Content); Found == FileRead::Ok) {
        Read.ReadFile("COLOR.CFG", ColorPath, Content, false);
    } else if (Found == FileRead::Missing) {
        ConfigFile_T Colors = NewFile("COLOR.CFG", ColorPath);
        for (int I : {kw::HIGHLIGHT, kw::HIGHLIGHT_IF, kw::HIGHLIGHT_LINE}) {
            AddPlace(Colors, {0, I});
            Set.Flags[static_cast<size_t>(I)].Present = 1;
            Set.Flags[static_cast<size_t>(I)].Taken = 1;
        }
        for (int Area = 0; Area < static_cast<int>(COLOR_AREAS); ++Area) {
            AddPlace(Colors, {1, Area});
            Set.ColorTaken[Area] = 1;
        }
        Set.Files.push_back(std::move(Colors));
    }
    const std::string CostPath = IncludePath("COST.CFG", ProgramDir);
    Content.clear();
    if (const FileRead Found = ReadWhole(CostPath, Content); Found == FileRead::Ok) {
        Read.ReadFile("COST.CFG", CostPath, Content, false);
    } else if (Found == FileRead::Missing) {
        ConfigFile_T Cost = NewFile("COST.CFG", CostPath);
        for (int Item = COST_NODES; Item <= COST_ZONE; ++Item) {
            AddPlace(Cost, {2, Item});
            Set.CostTaken[Item] = 1;
        }
        Set.Files.push_back(std::move(Cost));
    }
    Set.AsRead = Config;
}

} // namespace qv::setup
