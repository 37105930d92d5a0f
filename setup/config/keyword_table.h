#pragma once
// The keywords the setup knows, in their fixed order, each with its row's
// name and the setup's own columns (keyword_columns.h). The per-keyword
// flags that follow a keyword through reading, editing and saving live
// beside the table, in KeywordFlags_T.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/keyword_rows.h"
#include "setup/config/keyword_columns.h"

namespace qv::setup {

struct KeywordEntry_T {
    std::string_view Keyword; // its row's name
    KeywordId Id;
    uint8_t Kind;
    uint8_t HelpNo;
    uint8_t Offerable;
    uint8_t Command;
};

inline constexpr size_t KEYWORD_COUNT = std::size(KEYWORD_COLUMNS);
// The keywords of the main file stand first.
inline constexpr size_t MAIN_KEYWORD_COUNT = [] {
    size_t N = 0;
    while (N < KEYWORD_COUNT && KEYWORD_COLUMNS[N].Kind == KIND_MAIN)
        ++N;
    return N;
}();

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

// The index of a keyword in the table; -1 for one the setup does not know.
constexpr int ColumnIndex(KeywordId Id) {
    for (size_t I = 0; I < KEYWORD_COUNT; ++I)
        if (KEYWORD_COLUMNS[I].Id == Id) return static_cast<int>(I);
    return -1;
}

// Indices of the keywords the reader and writer treat specially.
namespace kw {
inline constexpr int AKA = ColumnIndex(KeywordId::AKA);
inline constexpr int BBS = ColumnIndex(KeywordId::BBS);
inline constexpr int EXT_MAILER = ColumnIndex(KeywordId::EXT_MAILER);
inline constexpr int BBS_LOG = ColumnIndex(KeywordId::BBS_LOG);
inline constexpr int BBS_SUBST = ColumnIndex(KeywordId::BBS_SUBST);
inline constexpr int FAX_CALLER = ColumnIndex(KeywordId::FAX_CALLER);
inline constexpr int FAX_LOG = ColumnIndex(KeywordId::FAX_LOG);
inline constexpr int HIDE_LINE = ColumnIndex(KeywordId::HIDE_LINE);
inline constexpr int LANGUAGE = ColumnIndex(KeywordId::LANGUAGE);
inline constexpr int LOG = ColumnIndex(KeywordId::LOG);
inline constexpr int MAILER = ColumnIndex(KeywordId::MAILER);
inline constexpr int MAILER_LOG = ColumnIndex(KeywordId::MAILER_LOG);
inline constexpr int NEWMAIL_NM = ColumnIndex(KeywordId::NEWMAIL_NM);
inline constexpr int PKT_PASSWORD = ColumnIndex(KeywordId::PKT_PASSWORD);
inline constexpr int REPLACE_IN_FAXNR = ColumnIndex(KeywordId::REPLACE_IN_FAXNR);
inline constexpr int REPORT_TO = ColumnIndex(KeywordId::REPORT_TO);
inline constexpr int START_APP = ColumnIndex(KeywordId::START_APP);
inline constexpr int HIGHLIGHT = ColumnIndex(KeywordId::HIGHLIGHT);
inline constexpr int HIGHLIGHT_IF = ColumnIndex(KeywordId::HIGHLIGHT_IF);
inline constexpr int HIGHLIGHT_LINE = ColumnIndex(KeywordId::HIGHLIGHT_LINE);
inline constexpr int INCLUDE = ColumnIndex(KeywordId::INCLUDE);
} // namespace kw

// A value that is a secret: shown masked, never logged.
bool IsSecretKeyword(int Index);
// The text to show for a secret value: one '*' per character.
std::string_view MaskedValue(std::string_view Value);
// A configuration line as it may be shown (the browser of the files read):
// the value of a secret keyword's line masked, every other line unchanged.
std::string MaskedLine(std::string_view Line);

} // namespace qv::setup
