#include "foundation/paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/strings.h"
#include "foundation/wildcard.h"

namespace qv {

namespace {

bool IsDriveLetter(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

} // namespace

std::string PathFromConfig(std::string_view Path) {
    if (Path.size() >= 2 && Path[1] == ':' && IsDriveLetter(Path[0])) Path.remove_prefix(2);
    std::string Result(Path);
    for (char& C : Result)
        if (C == '\\') C = PATH_SEP;
    return Result;
}

std::string ExtractFileName(std::string_view Path) {
    const size_t Last = Path.rfind(PATH_SEP);
    return std::string(Last == std::string_view::npos ? Path : Path.substr(Last + 1));
}

std::string ExtractDir(std::string_view Path) {
    const size_t Last = Path.rfind(PATH_SEP);
    if (Last == std::string_view::npos) return {};
    // '/name' lies in the root, which must not turn into "no directory".
    return std::string(Path.substr(0, Last == 0 ? 1 : Last));
}

std::string AddBackslash(std::string_view Path) {
    std::string Result(Path);
    if (!Result.empty() && Result.back() != PATH_SEP) Result += PATH_SEP;
    return Result;
}

std::string DelBackslash(std::string_view Path) {
    if (Path.size() > 1 && Path.back() == PATH_SEP) Path.remove_suffix(1);
    return std::string(Path);
}

bool IsBareFileName(std::string_view S) {
    return !S.empty() && S.find(PATH_SEP) == std::string_view::npos;
}

std::string AddDefaultDir(std::string_view Name, std::string_view Dir) {
    if (Name.find(PATH_SEP) != std::string_view::npos) return std::string(Name);
    return std::string(Dir) + std::string(Name);
}

std::string ExpandFileName(std::string_view Name) {
    if (!IsBareFileName(Name)) return std::string(Name);
    std::error_code Error;
    const std::filesystem::path Current = std::filesystem::current_path(Error);
    if (Error) return std::string(Name);
    return AddBackslash(Current.string()) + std::string(Name);
}

std::string ReplaceDir(std::string_view Path, std::string_view Dir) {
    return std::string(Dir) + ExtractFileName(Path);
}

std::string ReplaceExtIfMatch(std::string_view Path, std::string_view Pattern,
                              std::string_view NewExt) {
    // Only the file name's own last dot starts an extension: a dot in a
    // directory ('/var/log.d/mailer') or the first of several ('a.b.log') does not.
    const size_t LastSep = Path.rfind(PATH_SEP);
    const size_t NameStart = LastSep == std::string_view::npos ? 0 : LastSep + 1;
    const size_t Dot = Path.rfind('.');
    const bool HasExt = Dot != std::string_view::npos && Dot >= NameStart;
    const std::string_view Base = HasExt ? Path.substr(0, Dot) : Path;
    const std::string_view Ext = HasExt ? Path.substr(Dot + 1) : std::string_view();
    if (!MatchWildcard(UpCaseAscii(Ext), UpCaseAscii(Pattern))) return std::string(Path);
    return std::string(Base) + "." + std::string(NewExt);
}

void StripFilePaths(std::string& Text, size_t MaxLen) {
    // Log lines come from DOS programs, so the names in them use '\'.
    for (size_t Colon = Text.find(":\\"); Colon != std::string::npos; Colon = Text.find(":\\")) {
        const size_t Start = Colon == 0 ? 0 : Colon - 1;
        size_t End = Text.find_first_of(" ,;", Colon + 2);
        if (End == std::string::npos) End = std::min(Text.size(), Start + 127);
        const std::string_view Name = std::string_view(Text).substr(Start, End - Start);
        const size_t LastSep = Name.find_last_of("\\/");
        const std::string Bare(Name.substr(LastSep + 1));
        Text.replace(Start, End - Start, Bare);
        if (Text.size() > MaxLen) Text.resize(MaxLen);
    }
}

} // namespace qv
