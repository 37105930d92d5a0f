/*
 * Joins the column table with the keyword names and finds a keyword's index by name or by id,
 * checking the table's order while compiling. Both runtime tables are built on first use and stay
 * unchanged afterwards. The masking functions at the end rely on the name lookup to recognise a
 * secret line.
 */
#include "setup/config/keyword_table.h"

#include <algorithm>
#include <string>

#include "foundation/strings.h"

namespace qv::setup {

namespace {

constexpr const auto& Table = KEYWORD_COLUMNS;

// The main file's keywords, then the colour file's, INCLUDE last.
constexpr bool KindsInPlace() {
    for (size_t I = 0; I < KEYWORD_COUNT; ++I) {
        const uint8_t Want = I < MAIN_KEYWORD_COUNT  ? KIND_MAIN
                             : I < KEYWORD_COUNT - 1 ? KIND_COLOR_FILE
                                                     : KIND_INCLUDE;
        if (Table[I].Kind != Want) return false;
    }
    return true;
}
static_assert(KindsInPlace());

// A keyword stands once, so that its index is one.
constexpr bool EachOnce() {
    for (size_t I = 0; I < KEYWORD_COUNT; ++I)
        if (ColumnIndex(Table[I].Id) != static_cast<int>(I)) return false;
    return true;
}
static_assert(EachOnce());

constexpr std::string_view STARS =
    "****************************************************************************************"
    "****************************************************************************************"
    "*******************************************************************************";

} // namespace

const std::array<KeywordEntry_T, KEYWORD_COUNT>& KeywordTable() {
    static const std::array<KeywordEntry_T, KEYWORD_COUNT> Entries = [] {
        std::array<KeywordEntry_T, KEYWORD_COUNT> Out{};
        for (size_t I = 0; I < KEYWORD_COUNT; ++I) {
            const KeywordColumns_T& C = Table[I];
            Out[I] = {RowOf(C.Id).Keyword, C.Id, C.Kind, C.HelpNo, C.Offerable, C.Command};
        }
        return Out;
    }();
    return Entries;
}

int KeywordIndex(KeywordId Id) {
    // Turns the search through the columns into one array access. Rows the setup has no columns
    // for keep the -1.
    static const std::array<int, KEYWORD_ROWS> ByRow = [] {
        std::array<int, KEYWORD_ROWS> Out;
        Out.fill(-1);
        for (size_t I = 0; I < KEYWORD_COUNT; ++I)
            Out[static_cast<size_t>(Table[I].Id)] = static_cast<int>(I);
        return Out;
    }();
    return Id < KeywordId::COUNT ? ByRow[static_cast<size_t>(Id)] : -1;
}

int KeywordIndex(std::string_view Name) {
    const KeywordRow_T* Row = FindRow(UpCaseAscii(Name));
    return Row != nullptr ? KeywordIndex(Row->Id) : -1;
}

bool IsSecretKeyword(int Index) {
    return Index == kw::PKT_PASSWORD;
}

std::string_view MaskedValue(std::string_view Value) {
    // The result is a view into STARS, not into Value, so it outlives the secret. A value longer
    // than STARS shows only as many stars as there are.
    return STARS.substr(0, std::min(Value.size(), STARS.size()));
}

std::string MaskedLine(std::string_view Line) {
    const size_t Start = Line.find_first_not_of(' ');
    if (Start == std::string_view::npos) return std::string(Line);
    const size_t Blank = Line.find(' ', Start);
    if (Blank == std::string_view::npos) return std::string(Line);
    // An unknown word has index -1 and is not secret, so its line comes back unchanged. For the
    // secret keyword the leading blanks and the gap stay: "PKT_PASSWORD  abc" becomes
    // "PKT_PASSWORD  ***". Blanks inside or after the value are masked too.
    if (!IsSecretKeyword(KeywordIndex(Line.substr(Start, Blank - Start)))) return std::string(Line);
    const size_t ValueAt = Line.find_first_not_of(' ', Blank);
    if (ValueAt == std::string_view::npos) return std::string(Line);
    return std::string(Line.substr(0, ValueAt)) + std::string(MaskedValue(Line.substr(ValueAt)));
}

} // namespace qv::setup
