/*
 * Splits paths and fits texts to a width; both path functions cut where NameStart points, so they
 * agree on where the directory ends.
 */
#include "setup/screen/setup_strings.h"

#include <algorithm>

#include "foundation/strings.h"

namespace qv::setup {

namespace {

constexpr size_t MAX_STRING = 255;

size_t NameStart(std::string_view Path) {
    const size_t Sep = Path.find_last_of("/\\:");
    return Sep == std::string_view::npos ? 0 : Sep + 1;
}

} // namespace

std::string FileBaseName(std::string_view Path) {
    std::string_view Name = Path.substr(NameStart(Path));
    // Without a dot, find gives npos and substr takes the whole name; "A.B.CFG" gives "A".
    return std::string(Name.substr(0, Name.find('.')));
}

std::string FileDirPart(std::string_view Path) {
    return std::string(Path.substr(0, NameStart(Path)));
}

std::string FillString(int N, char Ch) {
    // Clamped before the cast, as a negative N would turn into a huge size_t.
    return RepeatChar(Ch, static_cast<size_t>(std::clamp(N, 0, static_cast<int>(MAX_STRING))));
}

char UpCaseGerman(char Ch) {
    // char may be signed: without the cast, 0x81 could arrive as -127 and miss its case.
    switch (static_cast<uint8_t>(Ch)) {
    case 0x81:
        return static_cast<char>(0x9A); // ü
    case 0x84:
        return static_cast<char>(0x8E); // ä
    case 0x94:
        return static_cast<char>(0x99); // ö
    default:
        return UpCaseAsciiChar(Ch);
    }
}

std::string UpperStr(std::string_view S) {
    std::string Out(S);
    for (char& Ch : Out)
        Ch = UpCaseGerman(Ch);
    return Out;
}

std::string PadCut(std::string_view S, int Width) {
    return FitToWidth(S, static_cast<size_t>(std::clamp(Width, 0, static_cast<int>(MAX_STRING))));
}

} // namespace qv::setup
