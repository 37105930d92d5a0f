#pragma once
// Applies a software definition (sd_file.h) to one log line. These tests run
// on every line of a scan: they compare in place and allocate nothing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/line_time.h"
#include "analysis/sd_file.h"
#include "foundation/date.h"

namespace qv {

// Column > 0: Text (one pair of surrounding quotes dropped) stands at Column,
// so an empty Text matches every line. Column 0: Text occurs in the line; an
// empty Text then matches only an empty line.
bool MatchSdPattern(std::string_view Line, const SdPattern_T& Sign);
// At least one positive item matches and no negative item does.
bool MatchSdPatterns(std::string_view Line, const SdPatternList_T& List);
// One line searched for several signs found anywhere in it: the places of a
// sign's first character are found once per line and character (binkd's
// signs all begin with the "] " after the process id, which a line holds
// once), and a sign is compared only there. Answers as MatchSdPattern(s).
struct SdLineSearch_T {
    static constexpr size_t MAX_LENGTH = 128; // longer lines are searched sign by sign
    std::string_view Line;
    std::array<char, 2> Chars{};
    std::array<std::array<uint64_t, 2>, 2> Places{}; // bit I: the character stands at I
    uint8_t Known = 0;                               // entries of Chars filled
};
bool MatchSdPattern(SdLineSearch_T& Search, const SdPattern_T& Sign);
bool MatchSdPatterns(SdLineSearch_T& Search, const SdPatternList_T& List);

// Column and Text equal (Positive is not compared).
bool SameSdPattern(const SdPattern_T& A, const SdPattern_T& B);
// The two lists take and veto the same lines: the same items, Positive
// included, in the same order.
bool SameSdPatterns(const SdPatternList_T& A, const SdPatternList_T& B);

// The line's text from the field's start up to the column before its end,
// or to the line's end when the end lies before the start. A start marker
// missing from the line gives an empty text; a start before column 1 counts
// as column 1. A missing end marker ends the text at column 127, like EOL.
// The result views into Line.
std::string_view ExtractSdField(std::string_view Line, const SdField_T& Field);
// The definition file set the field (a marker or a column at either end).
bool SdFieldDefined(const SdField_T& Field);

// Reads the parts of Date that the line holds: Day and Month are changed
// only when their text is a number (a month name of length 3), Year becomes
// the number mod 100, or YEAR_UNKNOWN when the definition has no year.
void ParseSdDate(std::string_view Line, const SdDate_T& Date, uint16_t& Day, uint16_t& Month,
                 uint16_t& Year);

// Length 5: the five characters at Column and ":59"; else the 8 characters.
LineTime_T GetSdTime(std::string_view Line, uint8_t Column, uint8_t Length);

// Every (character, column) pair of Ident occurs in Line; true without pairs.
bool MatchSdIdent(std::string_view Line, const SdIdent_T& Ident);

bool IsSdMailerValidLine(std::string_view Line);
bool IsSdMailerDateLine(std::string_view Line);
bool IsSdBbsValidLine(std::string_view Line);
bool IsSdBbsDateLine(std::string_view Line);
// With a date in each line, the valid-line pattern; else the date-line one.
bool IsSdDateLine(std::string_view Line, const SdCommon_T& Sd);
// The columns (counted from 1, in any order) that decide whether a line of
// Sd is a date line and which date it carries, when they are fixed places
// within the first Span columns: the date in each line, its valid-line
// pairs, and day, month and year read at columns (no marker). False when
// some part is found by a marker or lies further out.
bool SdDateKeyColumns(const SdCommon_T& Sd, size_t Span, std::string& Columns);
// A sign's text as it is looked for (one pair of surrounding quotes dropped).
std::string_view SdSignText(const SdPattern_T& Sign);

// Characters that every date line of Sd has in one place: the first pair of
// its date-line identification and the pairs that follow it column by column
// (Column: where the first stands, counted from 0). Empty when there are none
// such (an empty identification takes every line).
std::string SdDateMark(const SdCommon_T& Sd, size_t& Column);

} // namespace qv
