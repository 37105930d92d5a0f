#pragma once
// The lines the setup writes for a keyword, a COLOR area or a COST item, the
// help comment block above a keyword, and the header of a new file. What
// the viewer reads from these lines is what the record holds.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/config/config_parse.h"
#include "setup/config/setup_config.h"

namespace qv::setup {

// The numbered texts of the language module in the current language; empty
// for a number it does not hold.
using TextLookup = std::function<std::string(int)>;

inline constexpr size_t HELP_WIDTH = 78;
inline constexpr size_t MAX_HELP_LINES = 11;
inline constexpr int TEXT_YES = 300;
inline constexpr int TEXT_NO = 301;

std::vector<std::string> FileHeader();
// An empty line, then the three texts joined and wrapped at 78 characters
// (a "~" forces a break after the character that follows it), at most 11
// lines, each ";;" and 78 characters.
std::vector<std::string> HelpBlock(std::string_view Text1, std::string_view Text2,
                                   std::string_view Text3);
// Texts 300 and 301 upper-cased. The viewer takes only J or Y as yes, so a
// module word that would read otherwise gives way to "YES" or "NO".
std::string YesNo(bool Flag, const TextLookup& Texts);
// Sep, the foreground name, Sep, the background name.
std::string ColourPair(uint8_t Attr, char Sep);

// The lines of a key (Section 0 keyword, 1 COLOR area, 2 COST item), one
// group per list entry or colour element (one group for a single value).
using EntryLines = std::vector<std::vector<std::string>>;
EntryLines KeyLines(const SetupConfig_T& Config, LineKey_T Key, const TextLookup& Texts);

// The whole block of a key in a file written afresh: help block (keywords),
// the lines, an empty line.
std::vector<std::string> KeyBlock(const SetupConfig_T& Config, LineKey_T Key,
                                  const TextLookup& Texts);

} // namespace qv::setup
