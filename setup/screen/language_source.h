#pragma once
// The readable source of QV_SETUP.DAT (setup/texts/qv_setup_texts.txt), and
// its packing into the module file at build time.
//
// Source lines, UTF-8:
//   [MAIN]                 starts a module (MAIN, COLOR, COST)
//   <number> en <text>     the English text of a number in that module
//   <number> de <text>     the German text
//   # ...                  a comment; blank lines are ignored
// The text is the rest of the line after one blank. A text that starts and
// ends with '"' loses those two quotes, so leading or trailing blanks can
// be written ("" is the empty text). Every character must exist in code
// page 437; the texts are stored in it.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qv::setup {

struct TextPair_T {
    std::optional<std::string> English; // code page 437
    std::optional<std::string> German;
};

// Per module (index 0 MAIN, 1 COLOR, 2 COST): text number -> its two texts.
using TextSource_T = std::array<std::map<uint16_t, TextPair_T>, 3>;

struct TextSourceResult_T {
    TextSource_T Texts;
    std::string Error; // empty when the source is sound: "line N: what"
};

TextSourceResult_T ParseTextSource(std::string_view Source);

// The whole module file; an error names the block that is missing a
// language or does not fit in its place.
struct PackResult_T {
    std::string File;
    std::string Error;
};
PackResult_T PackTextModules(const TextSource_T& Texts);

} // namespace qv::setup
