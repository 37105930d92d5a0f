#pragma once
// The 105 keywords the setup knows, in their fixed order: the columns only
// the setup needs beside the keyword's row (config/keyword_rows.h): what
// file they belong to, their help number, whether the keyword assistant
// offers them and the command of the dialog that edits them. The
// per-keyword flags that follow a keyword through reading, editing and
// saving live beside the table, in KeywordFlags_T.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/keyword_rows.h"

namespace qv::setup {

enum KeywordKind : uint8_t { KIND_INCLUDE = 0, KIND_MAIN = 1, KIND_COLOR_FILE = 2 };

struct KeywordEntry_T {
    std::string_view Keyword; // its row's name
    KeywordId Id;
    uint8_t Kind;
    uint8_t HelpNo;
    uint8_t Offerable;
    uint8_t Command;
};

inline constexpr size_t KEYWORD_COUNT = 105;
inline constexpr size_t MAIN_KEYWORD_COUNT = 101; // indices 0..100 are Kind 1

struct KeywordFlags_T {
    uint8_t Changed = 0;  // edited since reading or the last save
    uint8_t Present = 0;  // stands in a file of the set
    uint8_t Appended = 0; // to be added to the main file at the next save
    uint8_t Taken = 0;    // its first line in this reading has its place
};
using KeywordFlagTable = std::array<KeywordFlags_T, KEYWORD_COUNT>;

const std::array<KeywordEntry_T, KEYWORD_COUNT>& KeywordTable();

// The index of the keyword (compared upper-cased), -1 when the table has no
// such keyword.
int KeywordIndex(std::string_view Name);
// The index of the keyword of a row; -1 for one the setup does not know.
int KeywordIndex(KeywordId Id);

// Indices of the keywords the reader and writer treat specially.
namespace kw {
inline constexpr int AKA = 0, BBS = 7, EXT_MAILER = 25, BBS_LOG = 9, BBS_SUBST = 10,
                     FAX_CALLER = 26, FAX_LOG = 27, HIDE_LINE = 34, LANGUAGE = 38, LOG = 40,
                     MAILER = 41, MAILER_LOG = 42, NEWMAIL_NM = 47, PKT_PASSWORD = 58,
                     REPLACE_IN_FAXNR = 62, REPORT_TO = 65, START_APP = 85, HIGHLIGHT = 101,
                     HIGHLIGHT_IF = 102, HIGHLIGHT_LINE = 103, INCLUDE = 104;
} // namespace kw

// A value that is a secret: shown masked, never logged.
bool IsSecretKeyword(int Index);
// The text to show for a secret value: one '*' per character.
std::string_view MaskedValue(std::string_view Value);
// A configuration line as it may be shown (the browser of the files read):
// the value of a secret keyword's line masked, every other line unchanged.
std::string MaskedLine(std::string_view Line);

} // namespace qv::setup
