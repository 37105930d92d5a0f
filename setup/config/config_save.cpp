#include "setup/config/config_save.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

#include "config/value_rows.h"
#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "setup/config/config_backup.h"
#include "setup/config/line_merge.h"

namespace qv::setup {

namespace {

inline constexpr unsigned NEW_FILE_MODE = 0600;

struct KeyOrder {
    bool operator()(const LineKey_T& A, const LineKey_T& B) const {
        return A.Section != B.Section ? A.Section < B.Section : A.Index < B.Index;
    }
};

// Every key a set can hold, in the order they are appended.
std::vector<LineKey_T> AllKeys() {
    std::vector<LineKey_T> Keys;
    for (int I = 0; I < kw::INCLUDE; ++I)
        Keys.push_back({0, I});
    for (int A = 0; A < static_cast<int>(COLOR_AREAS); ++A)
        Keys.push_back({1, A});
    for (int I = 0; I <= COST_READ_FROM_LOG; ++I)
        Keys.push_back({2, I});
    return Keys;
}

bool KeyPresent(const ConfigSet_T& Set, const LineKey_T& Key) {
    if (Key.Section == 1) return Set.ColorTaken[Key.Index];
    if (Key.Section == 2) return Set.CostTaken[Key.Index];
    return Set.Flags[static_cast<size_t>(Key.Index)].Present;
}

// A key that gives one value (per task): of its lines the viewer uses the
// last it reads. Lists gather every line.
bool IsSingleValue(const LineKey_T& Key) {
    if (Key.Section == 2) return CostValueField(static_cast<CostItem>(Key.Index));
    if (Key.Section != 0) return false;
    const KeywordRow_T& Row = RowOf(KeywordTable()[static_cast<size_t>(Key.Index)].Id);
    // Every EXT_MAILER line names one more mailer.
    return OfOneValue(Row) && Row.Lines != LineRule::Every;
}

// A line of an edited key that the setup did not take its value from: left
// as it is, the viewer might read it over the edit, so it becomes a comment
// that says why.
ConfigLine_T Superseded(const ConfigLine_T& Line, const SetupConfig_T& Config) {
    ConfigLine_T Out = Line;
    Out.Text =
        (MessageLanguage(Config) == 'D' ? "; Durch den in qv_setup bearbeiteten Wert ersetzt: "
                                        : "; Replaced by the value edited in qv_setup: ") +
        Line.Text;
    Out.Key = {};
    Out.First = false;
    Out.Owned = false;
    Out.Entry = -1;
    return Out;
}

struct Renderer {
    const ConfigSet_T& Set;
    const SetupConfig_T& Config;
    const TextLookup& Texts;
    // The lines each entry of a key was read from.
    std::map<LineKey_T, std::map<int, const ConfigLine_T*>, KeyOrder> Sources;
    // The first line that gave a single value: the place of its value when
    // edited (the last such line is the one the value was read from).
    std::map<LineKey_T, const ConfigLine_T*, KeyOrder> SingleFirst;

    Renderer(const ConfigSet_T& S, const SetupConfig_T& C, const TextLookup& T)
        : Set(S), Config(C), Texts(T) {
        for (const ConfigFile_T& File : Set.Files)
            for (const ConfigLine_T& Line : File.Lines)
                if (Line.Owned) {
                    Sources[Line.Key][std::max(Line.Entry, 0)] = &Line;
                    if (Line.Entry < 0) SingleFirst.try_emplace(Line.Key, &Line);
                }
    }

    bool Edited(const LineKey_T& Key) const {
        return KeyLines(Config, Key, Texts) != KeyLines(Set.AsRead, Key, Texts);
    }

    bool ToAppend(const LineKey_T& Key) const {
        if (KeyPresent(Set, Key)) return false;
        if (Key.Section == 0) {
            const KeywordFlags_T& F = Set.Flags[static_cast<size_t>(Key.Index)];
            if (F.Appended || F.Changed) return true;
        }
        return Edited(Key);
    }

    static void Add(std::vector<ConfigLine_T>& Out, std::string Text, const std::string& End,
                    LineKey_T Key = {}, int Entry = -1, bool Owned = false) {
        ConfigLine_T Line;
        Line.Text = std::move(Text);
        Line.End = End;
        Line.Key = Key;
        Line.Entry = Entry;
        Line.Owned = Owned;
        Out.push_back(std::move(Line));
    }

    // One entry of an edited key as it is to be written: the line it was
    // read from (nullptr for a new entry) and its lines.
    struct Planned {
        const ConfigLine_T* Source = nullptr;
        int Entry = -1;
        std::vector<std::string> Lines;
    };

    // The entries of an edited key in the record's order: an entry the user
    // left as it was keeps the line it was read from; an edited one is
    // written over that line, keeping what was not edited.
    std::vector<Planned> Plan(const LineKey_T& Key) const {
        const EntryLines Now = KeyLines(Config, Key, Texts);
        const EntryLines Before = KeyLines(Set.AsRead, Key, Texts);
        const auto Found = Sources.find(Key);
        std::vector<bool> Used(Before.size(), false);
        const auto SourceOf = [&](size_t J) -> const ConfigLine_T* {
            if (Found == Sources.end() || J >= Before.size() || Used[J] || Before[J].empty())
                return nullptr;
            const auto From = Found->second.find(static_cast<int>(J));
            return From == Found->second.end() ? nullptr : From->second;
        };
        std::vector<Planned> Out(Now.size());
        for (size_t I = 0; I < Now.size(); ++I) {
            Out[I].Entry = static_cast<int>(I);
            // An entry the setup writes no line for, read from a line and
            // left alone, keeps that line.
            if (Now[I].empty() && I < Before.size() && Before[I].empty() &&
                Found != Sources.end()) {
                const auto From = Found->second.find(static_cast<int>(I));
                if (From != Found->second.end()) {
                    Out[I].Source = From->second;
                    Out[I].Lines = {From->second->Text};
                    Used[I] = true;
                }
            }
        }
        // An entry left as it was in its place keeps its own line, before an
        // equal entry elsewhere could take that line.
        for (size_t I = 0; I < Now.size(); ++I) {
            if (Now[I].empty() || Out[I].Source != nullptr || I >= Before.size() ||
                Before[I] != Now[I])
                continue;
            if (const ConfigLine_T* Source = SourceOf(I)) {
                Out[I].Source = Source;
                Out[I].Lines = {Source->Text};
                Used[I] = true;
            }
        }
        // One that moved keeps the line of an equal entry read.
        for (size_t I = 0; I < Now.size(); ++I) {
            if (Now[I].empty()) continue;
            for (size_t J = 0; J < Before.size() && Out[I].Source == nullptr; ++J) {
                if (Before[J] != Now[I] || SourceOf(J) == nullptr) continue;
                Out[I].Source = SourceOf(J);
                Out[I].Lines = {Out[I].Source->Text};
                Used[J] = true;
            }
        }
        for (size_t I = 0; I < Now.size(); ++I) {
            if (Now[I].empty() || Out[I].Source != nullptr) continue;
            if (const ConfigLine_T* Source = SourceOf(I)) {
                // An edited entry takes the place of its line. A list entry
                // keeps the fields that were not edited as written; a single
                // value is written as the setup writes it, at the first of
                // its lines.
                Used[I] = true;
                Out[I].Source = Source;
                Out[I].Lines = Now[I];
                if (Source->Entry < 0)
                    Out[I].Source = SingleFirst.at(Key);
                else if (const std::optional<std::string> Merged =
                             MergeEditedLine(Key, Now[I].back(), Before[I].back(), Source->Text))
                    Out[I].Lines = {*Merged};
                continue;
            }
            // The same entry in the same place as read, which no line gave
            // (a colour element, or the general MAILER line the file does not
            // have): the viewer uses it without a line, so it gets none.
            if (I < Before.size() && Before[I] == Now[I] &&
                (Found == Sources.end() || !Found->second.contains(static_cast<int>(I))))
                continue;
            Out[I].Lines = Now[I];
        }
        return Out;
    }

    // The file a line of the set stands in; -1 for none.
    int FileOf(const ConfigLine_T* Line) const {
        for (size_t F = 0; F < Set.Files.size(); ++F) {
            const std::vector<ConfigLine_T>& Lines = Set.Files[F].Lines;
            if (!Lines.empty() && Line >= Lines.data() && Line < Lines.data() + Lines.size())
                return static_cast<int>(F);
        }
        return -1;
    }

    // Colour elements do not depend on each other's place: each line stands
    // for its own element wherever it is.
    static bool OrderFree(const LineKey_T& Key) { return Key.Section == 1; }

    // Whether A stands before B in the set: by file, then by line.
    bool ReadBefore(const ConfigLine_T* A, const ConfigLine_T* B) const {
        const int FileA = FileOf(A), FileB = FileOf(B);
        return FileA != FileB ? FileA < FileB : A < B;
    }

    // Whether the entries can stay where their lines stand: the lines read
    // are all in one file, in the record's order, and new entries come last.
    // Colour elements always can.
    bool InPlace(const LineKey_T& Key, const std::vector<Planned>& P) const {
        if (OrderFree(Key)) return true;
        const ConfigLine_T* Last = nullptr;
        int File = -1;
        bool FreshSeen = false;
        for (const Planned& E : P) {
            if (E.Lines.empty()) continue;
            if (E.Source == nullptr) {
                FreshSeen = true;
                continue;
            }
            if (File < 0) File = FileOf(E.Source);
            if (FreshSeen || File < 0 || FileOf(E.Source) != File ||
                (Last != nullptr && E.Source < Last))
                return false;
            Last = E.Source;
        }
        return true;
    }

    void AddPlanned(std::vector<ConfigLine_T>& Out, const ConfigFile_T& File, const LineKey_T& Key,
                    const Planned& E, bool First = false) const {
        for (size_t L = 0; L < E.Lines.size(); ++L) {
            const bool Last = L + 1 == E.Lines.size();
            const std::string& End =
                E.Source != nullptr && !E.Source->End.empty() ? E.Source->End : File.NewLine;
            Add(Out, E.Lines[L], End, Last ? Key : LineKey_T{}, Last ? E.Entry : -1, Last);
            if (Last) Out.back().First = First;
        }
    }

    // An edited key's lines at its first line, in the record's order.
    void AddFresh(std::vector<ConfigLine_T>& Out, const ConfigFile_T& File,
                  const LineKey_T& Key) const {
        const size_t FirstAt = Out.size();
        for (const Planned& E : Plan(Key))
            AddPlanned(Out, File, Key, E);
        for (size_t At = FirstAt; At < Out.size(); ++At)
            if (Out[At].Key == Key) {
                Out[At].First = true;
                break;
            }
    }

    struct KeyPlan {
        std::vector<Planned> Entries;
        bool InPlace = false;
        std::map<const ConfigLine_T*, std::vector<const Planned*>> At;
        std::vector<const Planned*> Fresh;
        const ConfigLine_T* Last = nullptr;
        const ConfigLine_T* FirstSource = nullptr;
    };

    void AddBlock(std::vector<ConfigLine_T>& Out, const ConfigFile_T& File,
                  const LineKey_T& Key) const {
        const size_t FirstAt = Out.size();
        for (std::string& Text : KeyBlock(Config, Key, Texts))
            Add(Out, std::move(Text), File.NewLine);
        // Give the keyword lines of the block their key again.
        const EntryLines Now = KeyLines(Config, Key, Texts);
        size_t At = FirstAt;
        bool First = true;
        for (size_t I = 0; I < Now.size(); ++I) {
            for (size_t L = 0; L < Now[I].size(); ++L) {
                while (At < Out.size() && Out[At].Text != Now[I][L])
                    ++At;
                if (At >= Out.size()) return;
                if (L + 1 == Now[I].size()) {
                    Out[At].Key = Key;
                    Out[At].Entry = static_cast<int>(I);
                    Out[At].Owned = true;
                    Out[At].First = First;
                    First = false;
                }
                ++At;
            }
        }
    }

    std::vector<ConfigLine_T> Lines(size_t FileIndex) const {
        const ConfigFile_T& File = Set.Files[FileIndex];
        std::vector<ConfigLine_T> Out;
        if (File.IsNew)
            for (std::string& Text : FileHeader())
                Add(Out, std::move(Text), File.NewLine);
        std::map<LineKey_T, bool, KeyOrder> EditedKeys;
        std::map<LineKey_T, KeyPlan, KeyOrder> Plans;
        const auto PlanOf = [&](const LineKey_T& Key) -> const KeyPlan& {
            auto [It, Inserted] = Plans.try_emplace(Key);
            if (!Inserted) return It->second;
            KeyPlan& P = It->second;
            P.Entries = Plan(Key);
            P.InPlace = InPlace(Key, P.Entries);
            for (const Planned& E : P.Entries) {
                if (E.Lines.empty()) continue;
                if (E.Source == nullptr) {
                    P.Fresh.push_back(&E);
                } else {
                    P.At[E.Source].push_back(&E);
                    if (P.FirstSource == nullptr || ReadBefore(E.Source, P.FirstSource))
                        P.FirstSource = E.Source;
                    if (P.Last == nullptr || ReadBefore(P.Last, E.Source)) P.Last = E.Source;
                }
            }
            return P;
        };
        const auto IsEdited = [&](const LineKey_T& Key) {
            auto [It, Inserted] = EditedKeys.try_emplace(Key, false);
            if (Inserted) It->second = Edited(Key);
            return It->second;
        };
        // A line of an edited key whose value the setup does not hold.
        const auto AddKept = [&](const ConfigLine_T& Line) {
            if (IsSingleValue(Line.Key)) {
                Out.push_back(Superseded(Line, Config));
                return;
            }
            ConfigLine_T Kept = Line;
            Kept.First = false;
            Out.push_back(std::move(Kept));
        };
        for (const ConfigLine_T& Line : File.Lines) {
            if (Line.Key.Section < 0 || Line.Key == LineKey_T{0, kw::INCLUDE}) {
                Out.push_back(Line);
                continue;
            }
            if (!Line.Owned && !Line.First) {
                if (!File.IsNew && IsEdited(Line.Key))
                    AddKept(Line);
                else
                    Out.push_back(Line);
                continue;
            }
            if (File.IsNew) {
                AddBlock(Out, File, Line.Key);
                continue;
            }
            if (!IsEdited(Line.Key)) {
                Out.push_back(Line);
                continue;
            }
            const KeyPlan& P = PlanOf(Line.Key);
            const auto AddNew = [&] {
                for (const Planned* E : P.Fresh)
                    AddPlanned(Out, File, Line.Key, *E,
                               P.FirstSource == nullptr && E == P.Fresh.front());
            };
            if (P.InPlace) {
                // Each entry at the line it was read from, new ones after the
                // last of them (or at the first line when none is left); new
                // colour elements join the area right after its first line.
                // The key's first line is then the first of its entries.
                if (const auto At = P.At.find(&Line); At != P.At.end())
                    for (const Planned* E : At->second)
                        AddPlanned(Out, File, Line.Key, *E, E->Source == P.FirstSource);
                if (OrderFree(Line.Key)) {
                    if (!Line.Owned) AddKept(Line);
                    if (Line.First) AddNew();
                    continue;
                }
                if (&Line == P.Last || (P.Last == nullptr && Line.First)) AddNew();
            } else if (Line.First) {
                AddFresh(Out, File, Line.Key);
            }
            if (!Line.Owned) AddKept(Line);
        }

        if (FileIndex == 0) {
            for (const LineKey_T& Key : AllKeys()) {
                if (!ToAppend(Key)) continue;
                if (!Out.empty() && Out.back().End.empty()) Out.back().End = File.NewLine;
                AddBlock(Out, File, Key);
            }
        }
        return Out;
    }
};

std::string Bytes(const ConfigFile_T& File, const std::vector<ConfigLine_T>& Lines) {
    std::string Out;
    for (const ConfigLine_T& Line : Lines)
        Out += Line.Text + Line.End;
    if (File.EndsWithCtrlZ) Out += '\x1A';
    return Out;
}

// A file that exists may be replaced only when its owner may write it and
// the new content can be his again; 0 when it may.
bool MayReplace(const std::string& Path, SaveFailure_T& Failure) {
    struct stat St {};
    if (::stat(Path.c_str(), &St) != 0) return true; // a new file (or the writer says why not)
    Failure.Path = Path;
    if ((St.st_mode & S_IWUSR) == 0) {
        Failure.Fault = SaveFault::WriteProtected;
        Failure.Error = EACCES;
        return false;
    }
    if (::access(Path.c_str(), W_OK) != 0) {
        Failure.Fault = SaveFault::WriteProtected;
        Failure.Error = errno;
        return false;
    }
    if (::geteuid() != 0 && St.st_uid != ::geteuid()) {
        Failure.Fault = SaveFault::OwnerNotKept;
        Failure.Error = EPERM;
        return false;
    }
    return true;
}

// A line that gives the packet password a value.
bool GivesPassword(std::string_view Text) {
    const std::string_view Line = TrimLeadingBlanksView(Text);
    const size_t Blank = Line.find(' ');
    if (Blank == std::string_view::npos) return false;
    return UpCaseAscii(Line.substr(0, Blank)) == "PKT_PASSWORD" &&
           !TrimBlanksView(Line.substr(Blank)).empty();
}

// The password stands in a file that the group or others may read.
bool PasswordReadableByOthers(const std::string& Path, const std::vector<ConfigLine_T>& Lines) {
    if (std::none_of(Lines.begin(), Lines.end(),
                     [](const ConfigLine_T& Line) { return GivesPassword(Line.Text); }))
        return false;
    struct stat St {};
    return ::stat(Path.c_str(), &St) == 0 && (St.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

// New files are private to their owner: they may hold the packet password.
SaveFailure_T WriteWhole(const std::string& Path, const std::string& Content) {
    SaveFailure_T Failure;
    Failure.Path = Path;
    AtomicFileWriter Out(Path, NEW_FILE_MODE);
    if (Out.Ok() && !Out.OwnerKept()) {
        Out.Discard();
        Failure.Fault = SaveFault::OwnerNotKept;
        Failure.Error = EPERM;
        return Failure;
    }
    if (!Out.Ok() || !Out.Write(Content)) {
        Failure.Error = Out.Error();
        return Failure;
    }
    Failure.Error = Out.Commit();
    return Failure;
}

// ".<name>.qvtmp<pid>-<n>" or ".<name>.BAK.qvbak<pid>-<n>" of a process that
// is gone.
bool IsDeadTempOf(std::string_view Entry, std::string_view Base) {
    for (const std::string_view Marker : {".qvtmp", ".BAK.qvbak"}) {
        const std::string Prefix = "." + std::string(Base.substr(0, 64)) + std::string(Marker);
        if (!Entry.starts_with(Prefix)) continue;
        std::string_view Rest = Entry.substr(Prefix.size());
        const size_t Dash = Rest.find('-');
        if (Dash == 0 || Dash == std::string_view::npos) continue;
        const std::string_view Pid = Rest.substr(0, Dash), Serial = Rest.substr(Dash + 1);
        const auto Digits = [](std::string_view S) {
            return !S.empty() && S.size() <= 10 &&
                   S.find_first_not_of("0123456789") == std::string_view::npos;
        };
        if (!Digits(Pid) || !Digits(Serial)) continue;
        const long Id = std::stol(std::string(Pid));
        if (Id <= 0 || Id > INT32_MAX) continue;
        if (Id == ::getpid()) return false;
        return ::kill(static_cast<pid_t>(Id), 0) != 0 && errno == ESRCH;
    }
    return false;
}

} // namespace

int RemoveLeftoverTempFiles(const ConfigSet_T& Set) {
    int Removed = 0;
    std::vector<std::string> Done;
    for (const ConfigFile_T& File : Set.Files) {
        const std::string Dir = ExtractDir(File.Path);
        const std::string Base = ExtractFileName(File.Path);
        const std::string Key = Dir + "\n" + Base;
        if (Base.empty() || std::find(Done.begin(), Done.end(), Key) != Done.end()) continue;
        Done.push_back(Key);
        std::error_code Error;
        const std::filesystem::path Where(Dir.empty() ? std::string(".") : Dir);
        for (std::filesystem::directory_iterator It(Where, Error), End; !Error && It != End;
             It.increment(Error)) {
            const std::string Name = It->path().filename().string();
            if (!IsDeadTempOf(Name, Base)) continue;
            // Only files: a link or directory of that name is left alone.
            std::error_code StatError;
            if (!It->is_regular_file(StatError) || It->is_symlink(StatError)) continue;
            if (::unlink(It->path().c_str()) == 0) ++Removed;
        }
    }
    return Removed;
}

std::string RenderConfigFile(const ConfigSet_T& Set, size_t FileIndex, const SetupConfig_T& Config,
                             const TextLookup& Texts, std::vector<ConfigLine_T>& Lines) {
    const Renderer Render(Set, Config, Texts);
    Lines = Render.Lines(FileIndex);
    return Bytes(Set.Files[FileIndex], Lines);
}

SaveResult_T SaveAll(ConfigSet_T& Set, const SetupConfig_T& Config, const TextLookup& Texts) {
    SaveResult_T Result;
    // A set whose main file could not be read has nothing to save into.
    if (Set.Files.empty()) {
        Result.Ok = false;
        Result.Failures.push_back({SaveFault::NothingRead, "", "", 0});
        return Result;
    }
    std::vector<std::vector<ConfigLine_T>> NewLines(Set.Files.size());
    std::vector<std::string> Content(Set.Files.size());
    // A file read whose content stays as it was read is left alone: no
    // backup, no write, its time stamp and inode kept.
    std::vector<bool> Unchanged(Set.Files.size(), false);
    {
        const Renderer Render(Set, Config, Texts);
        for (size_t I = 0; I < Set.Files.size(); ++I) {
            NewLines[I] = Render.Lines(I);
            Content[I] = Bytes(Set.Files[I], NewLines[I]);
            Unchanged[I] =
                !Set.Files[I].IsNew && Content[I] == Bytes(Set.Files[I], Set.Files[I].Lines);
        }
    }
    // Nothing is written when one file of the set that must be written may
    // not be replaced: the files stay a set that belongs together.
    for (size_t I = 0; I < Set.Files.size(); ++I) {
        SaveFailure_T Failure;
        if (!Unchanged[I] && !MayReplace(Set.Files[I].Path, Failure))
            Result.Failures.push_back(std::move(Failure));
    }
    if (!Result.Failures.empty()) {
        Result.Ok = false;
        return Result;
    }
    for (size_t I = 0; I < Set.Files.size(); ++I) {
        if (Unchanged[I]) continue;
        const ConfigFile_T& File = Set.Files[I];
        const bool Exists = FileExists(File.Path);
        // A file made new for this set that appeared meanwhile is not ours
        // to replace.
        if (File.IsNew && Exists) {
            Result.Ok = false;
            Result.Failures.push_back({SaveFault::NotWritten, File.Path, "", EEXIST});
            continue;
        }
        if (Exists) {
            if (const int Error = WriteBackupCopy(File.Path); Error != 0) {
                Result.Ok = false;
                Result.Failures.push_back(
                    {SaveFault::NoBackup, File.Path, BackupPath(File.Path), Error});
                continue;
            }
        }
        if (SaveFailure_T Failure = WriteWhole(File.Path, Content[I]); Failure.Error != 0) {
            Result.Ok = false;
            Result.Failures.push_back(std::move(Failure));
            continue;
        }
        if (PasswordReadableByOthers(File.Path, NewLines[I]))
            Result.PasswordReadable.push_back(File.Path);
    }
    // When every file was written, the set holds what the files now hold.
    // Otherwise it stays as read: saving again writes the same content to
    // the files already written and tries the others again.
    if (!Result.Ok) return Result;
    for (size_t I = 0; I < Set.Files.size(); ++I) {
        Set.Files[I].Lines = std::move(NewLines[I]);
        Set.Files[I].IsNew = false;
    }
    Set.AsRead = Config;
    std::fill(std::begin(Set.ColorTaken), std::end(Set.ColorTaken), 0);
    std::fill(std::begin(Set.CostTaken), std::end(Set.CostTaken), 0);
    for (KeywordFlags_T& Flags : Set.Flags)
        Flags = KeywordFlags_T{};
    for (const ConfigFile_T& File : Set.Files)
        for (const ConfigLine_T& Line : File.Lines) {
            if (Line.Key.Section == 1) Set.ColorTaken[Line.Key.Index] = 1;
            if (Line.Key.Section == 2) Set.CostTaken[Line.Key.Index] = 1;
            if (Line.Key.Section == 0) {
                KeywordFlags_T& Flags = Set.Flags[static_cast<size_t>(Line.Key.Index)];
                Flags.Present = 1;
                Flags.Taken = Flags.Taken || Line.First;
            }
        }
    return Result;
}

int SaveExitCode(const SaveResult_T& Result) {
    return Result.Ok ? 0 : 2;
}

} // namespace qv::setup
