/*
 * Applies the records of a software definition to log lines: it matches signs, cuts out fields,
 * reads dates and times, and recognises valid lines and date lines. Fields and dates go through
 * MarkerColumn, which turns a marker into a column counted from 1, or 0 without a marker, so that
 * the offset alone is then the column. Signs are matched either on a plain line or through an
 * SdLineSearch_T, which remembers where characters stand in its line; both ways must give the same
 * answer. The functions at the end use the globals MailerSd and BbsSd, which have to be read
 * beforehand.
 */
#include "analysis/sd_pattern.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "analysis/char_places.h"
#include "analysis/line_columns.h"
#include "analysis/month_name.h"
#include "foundation/strings.h"

namespace qv {
namespace {

// Each end is stripped on its own, so one quote at either end goes too. The second emptiness test
// is for a text that is a single quote.
std::string_view WithoutQuotePair(std::string_view S) {
    if (!S.empty() && S.front() == '"') S.remove_prefix(1);
    if (!S.empty() && S.back() == '"') S.remove_suffix(1);
    return S;
}

// Column of the N-th (overlapping) occurrence of Marker, N = 0 for the last;
// 0 for an empty marker; nothing when the line has fewer occurrences. As
// PosNth counts them, with the search that refuses most places before a
// compare: the fields of every file line are read this way.
[[gnu::noinline]] std::optional<int> NthMarkerColumn(std::string_view Line, std::string_view Marker,
                                                     uint8_t N);

std::optional<int> MarkerColumn(std::string_view Line, std::string_view Marker, uint8_t N) {
    if (Marker.empty()) return 0;
    // The first and the last occurrence (most fields) in one search each.
    if (N <= 1) {
        const size_t at = N == 1 ? cols::Find(Line, Marker) : cols::FindLast(Line, Marker);
        if (at == std::string_view::npos) return std::nullopt;
        return static_cast<int>(at + 1);
    }
    return NthMarkerColumn(Line, Marker, N);
}

// MarkerColumn of a later occurrence, counted from the first.
std::optional<int> NthMarkerColumn(std::string_view Line, std::string_view Marker, uint8_t N) {
    size_t found = std::string_view::npos;
    // Going on one character after each hit lets occurrences overlap: in "aaaa" the second "aa" is
    // at column 2. The bound keeps substr within the line.
    for (size_t from = 0, hit = 0; from <= Line.size(); from = found + 1) {
        const size_t at = cols::Find(Line.substr(from), Marker);
        if (at == std::string_view::npos) break;
        found = from + at;
        if (++hit == N) return static_cast<int>(found + 1);
    }
    // Reached with N not 0, the line has fewer than N occurrences; with N = 0, found is the last
    // one.
    if (N != 0 || found == std::string_view::npos) return std::nullopt;
    return static_cast<int>(found + 1);
}

// Where a date part stands: its marker's first occurrence plus the offset;
// nothing when the marker is missing from the line.
std::optional<int> DatePartColumn(std::string_view Line, const SdPosition_T& Position) {
    // A date part's Occurrence is not consulted; the first marker counts.
    const auto marker = MarkerColumn(Line, Position.Marker, 1);
    if (!marker) return std::nullopt;
    return *marker + Position.Offset;
}

} // namespace

bool MatchSdPattern(std::string_view Line, const SdPattern_T& Sign) {
    const std::string_view text = WithoutQuotePair(Sign.Text);
    // Without text, a sign matches an empty line at any Column, a line of any length when Column
    // is set, and no filled line when Column is 0.
    if (text.empty() && Line.empty()) return true;
    if (Sign.Column > 0) return text.empty() || cols::At(Line, Sign.Column, text);
    return !text.empty() && cols::Contains(Line, text);
}

bool MatchSdPatterns(std::string_view Line, const SdPatternList_T& List) {
    bool result = false;
    for (uint8_t i = 0; i < List.Count && i < SD_LIST_ITEMS; ++i) {
        const SdPattern_T& item = List.Items[i];
        if (!MatchSdPattern(Line, item)) continue;
        // A veto ends the search at once, while a positive hit must wait for the remaining items,
        // as a later one may veto. A list with vetoes alone therefore matches nothing.
        if (!item.Positive) return false;
        result = true;
    }
    return result;
}

namespace {

// Text stands at P (all of it lies within the line).
bool SameText(const char* P, std::string_view Text) {
    const size_t n = Text.size();
    // Two words that may overlap cover 8 to 16 characters: for 11, bytes 0-7 and 3-10. Beyond 16
    // the middle is compared as well, for 20 bytes 8-11. Shorter texts go byte by byte, as a word
    // could reach past the line's end.
    if (n >= sizeof(uint64_t)) {
        auto word = [](const char* W) {
            uint64_t w;
            std::memcpy(&w, W, sizeof w);
            return w;
        };
        return word(P) == word(Text.data()) && word(P + n - 8) == word(Text.data() + n - 8) &&
               (n <= 16 || std::memcmp(P + 8, Text.data() + 8, n - 16) == 0);
    }
    for (size_t k = 0; k < n; ++k) {
        if (P[k] != Text[k]) return false;
    }
    return true;
}

// The places of C in the search's line, found on the first question for C.
const std::array<uint64_t, 2>& PlacesOf(SdLineSearch_T& Search, char C) {
    for (uint8_t k = 0; k < Search.Known; ++k) {
        if (Search.Chars[k] == C) return Search.Places[k];
    }
    // Two characters are kept; a third takes the second's entry.
    const uint8_t k = Search.Known < Search.Chars.size() ? Search.Known++ : 1;
    Search.Chars[k] = C;
    Search.Places[k] = CharPlaces(Search.Line, C);
    return Search.Places[k];
}

} // namespace

bool MatchSdPattern(SdLineSearch_T& Search, const SdPattern_T& Sign) {
    const std::string_view text = WithoutQuotePair(Sign.Text);
    const std::string_view line = Search.Line;
    // Fixed columns and empty texts gain nothing from the places, and a line over MAX_LENGTH does
    // not fit their two words.
    if (Sign.Column > 0 || text.empty() || line.size() > SdLineSearch_T::MAX_LENGTH) {
        return MatchSdPattern(line, Sign);
    }
    // Without this test the subtraction below would wrap round.
    if (text.size() > line.size()) return false;
    const size_t last = line.size() - text.size(); // the last place text may begin
    const std::array<uint64_t, 2>& places = PlacesOf(Search, text[0]);
    for (size_t word = 0; word < places.size() && word * 64 <= last; ++word) {
        for (uint64_t m = places[word]; m != 0; m &= m - 1) {
            const size_t at = word * 64 + size_t(std::countr_zero(m));
            // Places rise, so once one is past the last possible start no later one can fit. A
            // text of 4 in a line of 10 may begin at index 6 at most.
            if (at > last) return false;
            if (SameText(line.data() + at, text)) return true;
        }
    }
    return false;
}

// Must keep the veto rule of the plain overload, since callers may use either.
bool MatchSdPatterns(SdLineSearch_T& Search, const SdPatternList_T& List) {
    bool result = false;
    for (uint8_t i = 0; i < List.Count && i < SD_LIST_ITEMS; ++i) {
        const SdPattern_T& item = List.Items[i];
        if (!MatchSdPattern(Search, item)) continue;
        if (!item.Positive) return false;
        result = true;
    }
    return result;
}

// Positive is left out here and compared in SameSdPatterns. Texts are compared as stored, so a
// quoted and an unquoted form differ although they match the same lines.
bool SameSdPattern(const SdPattern_T& A, const SdPattern_T& B) {
    return A.Column == B.Column && A.Text == B.Text;
}

// Order counts: the same items in another order are not the same list.
bool SameSdPatterns(const SdPatternList_T& A, const SdPatternList_T& B) {
    if (A.Count != B.Count) return false;
    for (uint8_t i = 0; i < A.Count && i < SD_LIST_ITEMS; ++i) {
        const SdPattern_T& a = A.Items[i];
        const SdPattern_T& b = B.Items[i];
        if (!SameSdPattern(a, b) || a.Positive != b.Positive) return false;
    }
    return true;
}

std::string_view ExtractSdField(std::string_view Line, const SdField_T& Field) {
    const auto startMarker = MarkerColumn(Line, Field.Start.Marker, Field.Start.Occurrence);
    if (!startMarker) return {};
    // Offsets count from the marker's first character. In "] from Bob, ok" the marker "from "
    // stands at column 3, and Offset 5 gives start 8; the end marker "," is at 11, so 3 characters
    // are cut: "Bob".
    int start = *startMarker + Field.Start.Offset;
    if (start < 1) start = 1;
    const auto endMarker = MarkerColumn(Line, Field.End.Marker, Field.End.Occurrence);
    // The end column itself is not part of the field. A missing end marker counts as the line's
    // end, with the offset still added.
    const int end = endMarker.value_or(SD_EOL_COLUMN) + Field.End.Offset;
    // An end before the start gives the rest of the line, whereas an end equal to the start gives
    // a length of zero.
    if (end < start) return cols::From(Line, start);
    return cols::Slice(Line, start, end - start);
}

bool SdFieldDefined(const SdField_T& Field) {
    // Occurrence alone does not define a position.
    auto set = [](const SdPosition_T& P) { return !P.Marker.empty() || P.Offset != 0; };
    return set(Field.Start) || set(Field.End);
}

// A part that cannot be read leaves the caller's value as it was, so the variables need a value
// beforehand. Only a definition without a year (YearLength 0) sets Year to YEAR_UNKNOWN.
void ParseSdDate(std::string_view Line, const SdDate_T& Date, uint16_t& Day, uint16_t& Month,
                 uint16_t& Year) {
    if (const auto dayColumn = DatePartColumn(Line, Date.Day)) {
        const auto day = cols::NumberAt(Line, *dayColumn, 2);
        if (day && *day >= 0 && *day <= 0xFFFF) Day = static_cast<uint16_t>(*day);
    }
    if (const auto monthColumn = DatePartColumn(Line, Date.Month)) {
        const std::string_view text = cols::Slice(Line, *monthColumn, Date.MonthLength);
        if (Date.MonthLength == 3) {
            // MonthFromName gives 0 for a text that is no month, which keeps the former Month.
            if (const uint8_t month = MonthFromName(text)) Month = month;
        } else if (Date.MonthLength == 2) {
            const auto month = cols::ReadNumber(text);
            if (month && *month >= 0 && *month <= 0xFFFF) Month = static_cast<uint16_t>(*month);
        }
    }
    if (Date.YearLength == 0) {
        Year = YEAR_UNKNOWN;
        return;
    }
    if (const auto yearColumn = DatePartColumn(Line, Date.Year)) {
        const auto year = cols::NumberAt(Line, *yearColumn, Date.YearLength);
        // Only the last two digits are kept: 1998 becomes 98.
        if (year && *year >= 0) Year = static_cast<uint16_t>(*year % 100);
    }
}

// Length 5 selects a time without seconds; any other length reads eight characters.
LineTime_T GetSdTime(std::string_view Line, uint8_t Column, uint8_t Length) {
    if (Length == 5) return LineTime_T::OfMinutes(cols::Slice(Line, Column, 5));
    return LineTime_T::Of(cols::Slice(Line, Column, 8));
}

// An Ident without pairs accepts every line, even an empty one.
bool MatchSdIdent(std::string_view Line, const SdIdent_T& Ident) {
    // Asked of every line read: one test per pair, a column 0 wrapping round
    // to beyond the line.
    const size_t count = std::min<size_t>(Ident.Count, SD_IDENT_PAIRS);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = size_t(Ident.Columns[i]) - 1;
        if (at >= Line.size() || Line[at] != Ident.Chars[i]) return false;
    }
    return true;
}

bool IsSdDateLine(std::string_view Line, const SdCommon_T& Sd) {
    // When each line carries its date, every valid line is a date line.
    return MatchSdIdent(Line, Sd.DateInEachLine ? Sd.IdentValidLine : Sd.IdentDateLine);
}

// Collects, as character codes, the columns that the valid-line test and ParseSdDate look at,
// provided they are all fixed and within Span. On false, Columns may be partly filled and must not
// be used. A day at 1 and a three-letter month at 4, without a year, add 1, 2, 4, 5 and 6; a
// column may appear twice.
bool SdDateKeyColumns(const SdCommon_T& Sd, size_t Span, std::string& Columns) {
    Columns.clear();
    if (!Sd.DateInEachLine) {
        return false;
    }
    auto add = [&](int First, int Count) {
        // First is tested before the cast, since a negative one would turn into a huge size. A
        // First of 1 with Count 2 needs a Span of at least 2.
        if (First < 1 || Count < 1 || size_t(First) + size_t(Count) - 1 > Span) {
            return false;
        }
        for (int c = First; c < First + Count; ++c) {
            Columns += char(c);
        }
        return true;
    };
    const SdIdent_T& ident = Sd.IdentValidLine;
    for (size_t i = 0; i < std::min<size_t>(ident.Count, SD_IDENT_PAIRS); ++i) {
        if (!add(ident.Columns[i], 1)) {
            return false;
        }
    }
    // A month of another length is never read: such a line has no date.
    const SdDate_T& date = Sd.Date;
    // A marker moves the part from line to line, so no fixed columns can stand for it.
    if (!date.Day.Marker.empty() || !date.Month.Marker.empty() || !date.Year.Marker.empty() ||
        (date.MonthLength != 2 && date.MonthLength != 3)) {
        return false;
    }
    return add(date.Day.Offset, 2) && add(date.Month.Offset, date.MonthLength) &&
           (date.YearLength == 0 || add(date.Year.Offset, date.YearLength));
}

// The sign table takes its texts from here so that it compares what MatchSdPattern compares. The
// view points into Sign.Text.
std::string_view SdSignText(const SdPattern_T& Sign) {
    return WithoutQuotePair(Sign.Text);
}

// Gives the ident's leading run of adjacent columns as one text to search for, and its index from
// 0 in Column. Columns 3, 4, 5, 9 give three characters and Column 2; the pair at 9 is left out,
// so a hit still needs MatchSdIdent. When the result is empty, Column is not set.
std::string SdDateMark(const SdCommon_T& Sd, size_t& Column) {
    const SdIdent_T& ident = Sd.DateInEachLine ? Sd.IdentValidLine : Sd.IdentDateLine;
    const size_t count = std::min<size_t>(ident.Count, SD_IDENT_PAIRS);
    if (count == 0 || ident.Columns[0] < 1) {
        return {};
    }
    std::string mark(1, ident.Chars[0]);
    for (size_t i = 1; i < count && ident.Columns[i] == ident.Columns[i - 1] + 1; ++i) {
        mark += ident.Chars[i];
    }
    if (mark.find_first_of("\r\n") != std::string::npos) {
        return {};
    }
    Column = size_t(ident.Columns[0]) - 1;
    return mark;
}

// Until a definition is read, MailerSd has no pairs and every line passes.
bool IsSdMailerValidLine(std::string_view Line) {
    return MatchSdIdent(Line, MailerSd.IdentValidLine);
}
bool IsSdMailerDateLine(std::string_view Line) {
    return IsSdDateLine(Line, MailerSd);
}
bool IsSdBbsValidLine(std::string_view Line) {
    return MatchSdIdent(Line, BbsSd.IdentValidLine);
}
bool IsSdBbsDateLine(std::string_view Line) {
    return IsSdDateLine(Line, BbsSd);
}

} // namespace qv
