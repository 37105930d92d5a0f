#pragma once
// Parts of file names and paths. The directory separator is '/'; paths keep
// their case. Paths from the configuration go through PathFromConfig first.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

inline constexpr char PATH_SEP = '/';

// A path as written in a configuration made for DOS: every '\' becomes '/'
// and a leading drive letter ("C:") is dropped.
std::string PathFromConfig(std::string_view Path);

// The part after the last '/'; a path without one is returned whole.
std::string ExtractFileName(std::string_view Path);
// Everything before the last '/': '/a/b.txt' -> '/a'; the root stays '/';
// a path without '/' gives ''.
std::string ExtractDir(std::string_view Path);
// Appends '/' unless Path is empty or already ends with it.
std::string AddBackslash(std::string_view Path);
// Removes a trailing '/' unless Path is the root.
std::string DelBackslash(std::string_view Path);
// Not empty and without '/'.
bool IsBareFileName(std::string_view S);
// Dir + Name when Name holds no '/', else Name (Dir used as given).
std::string AddDefaultDir(std::string_view Name, std::string_view Dir);
// A bare Name is put into the current directory; other names stay.
std::string ExpandFileName(std::string_view Name);
// Dir as given, followed by the file name of Path.
std::string ReplaceDir(std::string_view Path, std::string_view Dir);
// When the extension of Path's file name (after its last '.', compared in
// upper case) matches Pattern by MatchWildcard, it is replaced by NewExt; a
// name without extension gains one only when '' matches Pattern ('*').
std::string ReplaceExtIfMatch(std::string_view Path, std::string_view Pattern,
                              std::string_view NewExt);
// Replaces every DOS file name ("X:\dir\name") inside a log line by its bare
// name, so a line can be shown or written without paths; Text is cut to MaxLen.
void StripFilePaths(std::string& Text, size_t MaxLen);

} // namespace qv
