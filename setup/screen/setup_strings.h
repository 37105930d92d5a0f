#pragma once
// The setup's string helpers: path parts, German-aware upper case and fixed
// widths for labels and values. Texts are code page 437 bytes.
#include <string>
#include <string_view>

namespace qv::setup {

// The file name of Path without directory and extension ("/logs/MAILER.LOG"
// -> "MAILER"). The directory ends at the last '/', '\' or ':'; the
// extension starts at the first '.' of the name. Names keep their full
// length: a Linux name is not cut to eight characters.
std::string FileBaseName(std::string_view Path);
// The directory part of Path with its trailing separator; empty without one.
std::string FileDirPart(std::string_view Path);
// N (at most 255) times Ch.
std::string FillString(int N, char Ch);
// a..z and the three umlauts ä, ö, ü; every other character stays (é, ß too).
char UpCaseGerman(char Ch);
std::string UpperStr(std::string_view S);
// Blanks behind up to Width (at most 255); when longer, the first Width characters.
std::string PadCut(std::string_view S, int Width);

} // namespace qv::setup
