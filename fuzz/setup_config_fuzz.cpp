// The setup program against the viewer, on any configuration: the first two
// bytes choose an edit (a keyword of one text, switch or number, and its new
// value; with the first byte's high bit, one field of the first entry of a
// list or COST item, and QUORV.CFG includes the input after its first NUL),
// the rest is QUORV.CFG. Read and saved unchanged, the file keeps its
// bytes. Edited and saved by the setup, the file gives the viewer the edited
// value, as the original with that one line in place of the keyword's lines
// would, and every keyword the edit does not bear on keeps the value the
// viewer took before.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_reader.h"
#include "config/config_records.h"
#include "config/value_forms.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/strings.h"
#include "fuzz/fuzz_support.h"
#include "setup/config/config_fields.h"
#include "setup/config/config_read.h"
#include "setup/config/config_save.h"
#include "setup/config/config_write.h"
#include "setup/config/keyword_table.h"
#include "tests/setup/viewer_values.h"

namespace {

using namespace qv;
using namespace qv::setup;

std::string Text(int Number) {
    return Number == TEXT_YES ? "Yes" : Number == TEXT_NO ? "No" : "";
}

test::ViewerValues ViewerReads(const std::string& Path) {
    ResetConfiguration();
    ConfigIo_T Io;
    Io.Message = [](std::string_view) {};
    Io.Console = [](std::string_view) {};
    const ConfigStatus Status = ReadConfigFile(Path, Io);
    CloseProgramLog();
    test::ViewerValues Values = test::ReadViewerValues();
    // A fatal end (the shown task has no mailer log) leaves the completion
    // undone: the values then say nothing about the edit.
    if (Status != ConfigStatus::Ok) Values.clear();
    return Values;
}

// The keywords an edit may choose: those of one value the viewer takes from
// the last line that gives it. MAILER and BBS also have per-task lines,
// EDITOR and FAX_VIEWER take the first line, EXT_MAILER gathers every line
// (the setup holds one), QV_LOG would open a file.
std::vector<int> EditableKeywords() {
    std::vector<int> Out;
    for (size_t I = 0; I < MAIN_KEYWORD_COUNT; ++I) {
        const std::string_view Kw = KeywordTable()[I].Keyword;
        if (SimpleField(static_cast<int>(I)) == nullptr || Kw == "MAILER" || Kw == "BBS" ||
            Kw == "EDITOR" || Kw == "FAX_VIEWER" || Kw == "EXT_MAILER" || Kw == "QV_LOG")
            continue;
        Out.push_back(static_cast<int>(I));
    }
    return Out;
}

// Text without the lines the viewer reads as Keyword's: what remains when
// the setup has replaced them by its one line.
std::string WithoutKeyword(std::string_view Text, std::string_view Keyword) {
    if (!Text.empty() && Text.back() == '\x1A') Text.remove_suffix(1);
    std::string Out;
    for (const std::string_view Line : fuzz::SplitLines(Text)) {
        if (!Line.empty() && Line.front() != ';') {
            std::string_view Rest = TrimLeadingBlanksView(Line);
            const std::string_view Word = Rest.substr(0, Rest.find(' '));
            if (UpCaseAscii(Word.substr(0, 40)) == Keyword) continue;
        }
        Out += std::string(Line) + "\r\n";
    }
    return Out;
}

// Says which check failed, for the artifact's reader, and ends the run.
[[noreturn]] void Fail(std::string_view Edit, std::string_view Keyword, std::string_view Expected,
                       std::string_view Found) {
    std::fprintf(stderr, "edit \"%.*s\": %.*s is \"%.*s\", expected \"%.*s\"\n",
                 static_cast<int>(Edit.size()), Edit.data(), static_cast<int>(Keyword.size()),
                 Keyword.data(), static_cast<int>(Found.size()), Found.data(),
                 static_cast<int>(Expected.size()), Expected.data());
    std::abort();
}

constexpr std::string_view TEXTS[] = {
    "/srv/fido/new", "Erika", "2:240/5", "L", "DD.MM.YY", "", "\"Erika\" Jr", "Erika \"E\"", " E "};
constexpr int32_t NUMBERS[] = {0, 1, 7, 30, 255, 1000, -1};

// The lists and COST items a list edit may choose, and the edit of one field
// of their first entry; false when the list is empty.
struct ListEdit {
    LineKey_T Key;
    std::string_view Word; // what its lines begin with
    bool (*Edit)(SetupConfig_T&);
};

// A letter typed at the start of a field: the field keeps its width, as the
// dialogs keep it.
void Prefix(std::string& Field, size_t Width) {
    Field = ("x" + Field).substr(0, Width);
}

template <typename T> T* First(std::vector<T>& List) {
    return List.empty() ? nullptr : &List.front();
}

const ListEdit LIST_EDITS[] = {
    {{0, kw::REPORT_TO},
     "REPORT_TO",
     [](SetupConfig_T& C) {
         return First(C.ReportTo) && (Prefix(First(C.ReportTo)->Name, 40), true);
     }},
    {{0, kw::HIDE_LINE},
     "HIDE_LINE",
     [](SetupConfig_T& C) {
         return First(C.HideLine) && (Prefix(First(C.HideLine)->Text, 80), true);
     }},
    {{0, kw::HIGHLIGHT_LINE},
     "HIGHLIGHT_LINE",
     [](SetupConfig_T& C) {
         return First(C.HighlightLine) && (Prefix(First(C.HighlightLine)->Text, 80), true);
     }},
    {{0, kw::HIGHLIGHT},
     "HIGHLIGHT",
     [](SetupConfig_T& C) { return First(C.Highlight) && (First(C.Highlight)->Plus ^= 1, true); }},
    {{0, kw::LOG},
     "LOG",
     [](SetupConfig_T& C) { return First(C.Log) && (Prefix(First(C.Log)->Title, 255), true); }},
    {{0, kw::MAILER_LOG},
     "MAILER_LOG",
     [](SetupConfig_T& C) {
         if (TaskLog_T* T = First(C.MailerLogTasks)) return Prefix(T->Log.Title, 255), true;
         return !C.MailerLog.Path.empty() && (Prefix(C.MailerLog.Title, 255), true);
     }},
    {{0, kw::FAX_CALLER},
     "FAX_CALLER",
     [](SetupConfig_T& C) {
         return First(C.FaxCaller) && (Prefix(First(C.FaxCaller)->Number, 20), true);
     }},
    {{0, kw::BBS_SUBST},
     "BBS_SUBST",
     [](SetupConfig_T& C) {
         BbsSubst_T* P = First(C.BbsSubst);
         return P && (P->To = P->To == SUBST_NONE ? 1 : SUBST_NONE, true);
     }},
    {{2, COST_NODES},
     "COST",
     [](SetupConfig_T& C) {
         CostNode_T* N = First(C.CostNodes);
         return N && (N->Zone = static_cast<uint8_t>(N->Zone % 9 + 1), true);
     }},
    {{2, COST_ZONE},
     "COST",
     [](SetupConfig_T& C) {
         SetupCostZone_T* Z = First(C.CostZone);
         // The zone editor edits bands of times it can show.
         return Z && Z->Days != DAYS_HOLIDAY && Z->From.size() == 5 && Z->To.size() == 5 &&
                (Z->Days ^= 1, true);
     }},
};

// The lines of Text in order, without those that begin with Word (any case).
std::vector<std::string> LinesBesides(std::string_view Text, std::string_view Word) {
    if (!Text.empty() && Text.back() == '\x1A') Text.remove_suffix(1);
    std::vector<std::string> Out;
    // A line of the edited keyword that the viewer might read over the edit
    // becomes a comment that says so, in the file's language: it is still
    // that keyword's line.
    constexpr std::string_view Replaced[] = {"; Replaced by the value edited in qv_setup: ",
                                             "; Durch den in qv_setup bearbeiteten Wert ersetzt: "};
    for (std::string_view Line : fuzz::SplitLines(Text)) {
        std::string_view Rest = TrimLeadingBlanksView(Line);
        for (const std::string_view Note : Replaced)
            if (Rest.starts_with(Note)) Rest.remove_prefix(Note.size());
        if (UpCaseAscii(TakeWord(Rest).substr(0, 40)) != Word) Out.emplace_back(Line);
    }
    return Out;
}

// A list entry edited in the setup: read again, the set holds the edit; the
// viewer takes every other keyword's value as before; every line of the
// files that is not the list's stays as it was.
int CheckListEdit(const ListEdit& Edit, const std::string& Path, std::string_view Main,
                  std::string_view Included, const test::ViewerValues& Before) {
    SetupConfig_T Config;
    SetDefaults(Config, true);
    ConfigSet_T Set;
    if (LoadConfigSet(Set, Config, Path, fuzz::ScratchDir()).Status != LoadStatus::Ok) return 0;
    if (!Edit.Edit(Config)) return 0;
    if (!SaveAll(Set, Config, Text).Ok) return 0;
    SetupConfig_T Again;
    SetDefaults(Again, true);
    ConfigSet_T AgainSet;
    LoadConfigSet(AgainSet, Again, Path, fuzz::ScratchDir());
    if (KeyLines(Again, Edit.Key, Text) != KeyLines(Config, Edit.Key, Text))
        Fail(Edit.Word, Edit.Word, "the edit", "another value");
    const std::string Keyword = Edit.Key.Section == 2 ? "COST" : std::string(Edit.Word);
    const test::ViewerValues After = ViewerReads(Path);
    if (!Before.empty() && !After.empty())
        for (const auto& [Other, Value] : Before)
            if (!test::ViewerValueDependsOn(Other, Keyword) && After.at(Other) != Value)
                Fail(Edit.Word, Other, Value, After.at(Other));
    const auto Same = [&](std::string_view Name, std::string_view Was) {
        std::ifstream In(fuzz::ScratchDir() + std::string(Name), std::ios::binary);
        const std::string Now{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
        if (LinesBesides(Now, Edit.Word) != LinesBesides(Was, Edit.Word))
            Fail(Edit.Word, Name, "its other lines as they were", "other lines");
    };
    Same("QUORV.CFG", Main);
    if (!Included.empty()) Same("INC.CFG", Included);
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 2) return 0;
    // QV_LOG would open the program log wherever the input says, an INCLUDE
    // could name the files this target writes beside the configuration:
    // both become words no reader knows.
    std::string Input(fuzz::AsText(Data + 2, Size - 2));
    const std::string Upper = UpCaseAscii(Input);
    for (const std::string_view Word : {"QV_LOG", "INCLUDE"})
        for (size_t At = Upper.find(Word); At != std::string::npos; At = Upper.find(Word, At + 1))
            Input[At + Word.size() - 1] = 'X';
    RunEnv.ProgramDir = fuzz::ScratchDir();
    RunEnv.TempDir = fuzz::ScratchDir() + "QUORVTMP/";
    RunEnv.WorkMode = ModeInteractive;
    if (Data[0] & 0x80) {
        const ListEdit& Edit = LIST_EDITS[(Data[0] & 0x7F) % std::size(LIST_EDITS)];
        const size_t Nul = Input.find('\0');
        const std::string Included =
            Nul == std::string::npos ? std::string() : Input.substr(Nul + 1);
        std::string Main = Input.substr(0, Nul);
        if (Nul != std::string::npos) {
            fuzz::WriteScratchFile("INC.CFG", Included);
            Main = "INCLUDE INC.CFG\r\n" + Main;
        }
        const std::string Path = fuzz::WriteScratchFile("QUORV.CFG", Main);
        return CheckListEdit(Edit, Path, Main, Included, ViewerReads(Path));
    }
    const std::string_view Bytes = Input;

    static const std::vector<int> Editable = EditableKeywords();
    const int Index = Editable[Data[0] % Editable.size()];
    const std::string Keyword(KeywordTable()[static_cast<size_t>(Index)].Keyword);
    const SimpleField_T& Field = *SimpleField(Index);

    const std::string Path = fuzz::WriteScratchFile("QUORV.CFG", Bytes);
    const test::ViewerValues Before = ViewerReads(Path);

    SetupConfig_T Config;
    SetDefaults(Config, true);
    ConfigSet_T Set;
    if (LoadConfigSet(Set, Config, Path, fuzz::ScratchDir()).Status != LoadStatus::Ok) return 0;
    // Several files (INCLUDE) take part: the bytes check is of the main file.
    std::vector<ConfigLine_T> Lines;
    if (RenderConfigFile(Set, 0, Config, Text, Lines) != Bytes) Fail("unchanged set", "", "", "");

    // The edit, and the line that says what it means. An edit that leaves
    // the value as the setup showed it changes nothing.
    const SetupConfig_T Shown = Config;
    std::string Line = Keyword + " ";
    switch (Field.Type) {
    case FieldType::Text: {
        const std::string_view Value = TEXTS[Data[1] % std::size(TEXTS)];
        Config.*Field.Text = std::string(Value);
        // A quoted text means what stands between the quotes.
        Line += Field.Row->Form == ValueForm::Quoted ? "\"" + std::string(Value) + "\""
                                                     : std::string(Value);
        break;
    }
    case FieldType::Flag:
        Config.*Field.Byte = Data[1] % 2;
        Line += Data[1] % 2 ? "YES" : "NO";
        break;
    case FieldType::Byte:
    case FieldType::Word:
    case FieldType::Long: {
        int32_t Value = NUMBERS[Data[1] % std::size(NUMBERS)];
        if (Field.Byte) Value = Config.*Field.Byte = static_cast<uint8_t>(Value);
        if (Field.Word) Value = Config.*Field.Word = static_cast<uint16_t>(Value);
        if (Field.Long) Config.*Field.Long = Value;
        Line += std::to_string(Value);
        break;
    }
    }
    const std::string MeantText = WithoutKeyword(Bytes, Keyword) + Line + "\r\n";
    const test::ViewerValues Meant = ViewerReads(fuzz::WriteScratchFile("MEANT.CFG", MeantText));

    if (!SaveAll(Set, Config, Text).Ok) return 0;
    const test::ViewerValues After = ViewerReads(Path);
    if (Before.empty() || After.empty() || Meant.empty()) return 0;
    const bool Same = KeyLines(Config, {0, Index}, Text) == KeyLines(Shown, {0, Index}, Text);
    const std::string& Expected = Same ? Before.at(Keyword) : Meant.at(Keyword);
    if (After.at(Keyword) != Expected) Fail(Line, Keyword, Expected, After.at(Keyword));
    for (const auto& [Other, Value] : Before)
        if (!test::ViewerValueDependsOn(Other, Keyword) && After.at(Other) != Value)
            Fail(Line, Other, Value, After.at(Other));
    return 0;
}
