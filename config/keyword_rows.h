#pragma once
// What a keyword made of several fields is: its fields in the order they
// are written, each with its kind, the characters the viewer keeps of it and
// the range of a number. The viewer's reader and the setup program both take
// a value apart and read its fields through these rows, so that the two agree
// on every field and the setup can give back a field it did not change as it
// was written.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class FieldKind : uint8_t {
    Path,     // a file or directory, written for DOS or Unix
    Text,     // a free text
    Number,   // a whole number within Min..Max
    Switch,   // "+" or J/Y for on
    Choice,   // one word of a fixed set
    Address,  // a FidoNet address or an address mask
    Flags,    // a flag word such as -CRA (REPORT_TO)
    Colour,   // a colour name or number
    Time,     // HH:MM
    Fraction, // a number with a decimal point
};

// A number that is none leaves the value as it was (a line without effect).
inline constexpr int32_t NO_EFFECT = INT32_MIN;
// A number outside the range that the viewer uses as it is written.
inline constexpr int32_t AS_GIVEN = INT32_MIN + 1;

struct FieldRow_T {
    std::string_view Name;
    FieldKind Kind;
    size_t Width = 0; // characters kept; 0 for no cut of its own
    int32_t Min = 0, Max = 0;
    // A keyword of one number: what the viewer uses for a value that is no
    // number, below Min and above Max (NO_EFFECT: the line changes nothing;
    // AS_GIVEN: the number itself).
    int32_t NotGiven = NO_EFFECT, Below = NO_EFFECT, Above = NO_EFFECT;
};

struct KeywordRow_T {
    std::string_view Keyword; // "REPORT_TO", or "COST ZONE" for a COST item
    char Separator;           // ',' or ' ' (words)
    std::span<const FieldRow_T> Fields;
    // The last field is the rest of the value, separators and all
    // (FAX_CALLER's name); otherwise a value with more fields than the row
    // names repeats its last field (REPORT_TO's flags and template).
    bool LastTakesRest = false;
};

// The row of a keyword (upper-cased; COST items as "COST ZONE"); nullptr for
// a keyword of one value.
const KeywordRow_T* FindKeywordRow(std::string_view Keyword);
// The row's field at Index; past the last field, the last one.
const FieldRow_T& RowField(const KeywordRow_T& Row, size_t Index);

// The value's fields as the viewer takes them apart: leading blanks of each
// field go, trailing blanks stay; words for a row of words.
std::vector<std::string_view> SplitRowFields(const KeywordRow_T& Row, std::string_view Value);
// The fields written back between the row's separators.
std::string JoinRowFields(const KeywordRow_T& Row, const std::vector<std::string>& Fields);

// A number field as the viewer reads it: the number its text begins with.
// NotGiven when the text begins with none; OutOfRange (with the number)
// outside the field's range.
enum class NumberRead : uint8_t { Ok, NotGiven, OutOfRange };
struct NumberField_T {
    NumberRead Status = NumberRead::NotGiven;
    int32_t Value = 0;
};
NumberField_T ReadNumberField(const FieldRow_T& Field, std::string_view Text);
// A keyword of one number (SAVER, MAX_TASKS, the intervals, the CUT_*
// values): its row's only field; nullptr for any other keyword.
const FieldRow_T* NumberRow(std::string_view Keyword);
// The value the viewer uses for Text by the number row: nullopt when the
// line changes nothing.
std::optional<int32_t> NumberByRow(const FieldRow_T& Field, std::string_view Text);

// A text field as the viewer keeps it: without trailing blanks, cut to the
// field's width.
std::string ReadTextField(const FieldRow_T& Field, std::string_view Text);

// A value taken apart by its keyword's row, each field read by its row.
struct RowValue_T {
    const KeywordRow_T& Row;
    std::vector<std::string_view> Fields;
    // Keyword must have a row.
    RowValue_T(std::string_view Keyword, std::string_view Value);
    // The field as written; empty past the last.
    std::string_view At(size_t Index) const;
    // Without trailing blanks and cut to the field's width.
    std::string Text(size_t Index) const;
    // Cut to the field's width, trailing blanks kept (names the viewer
    // always kept so).
    std::string Cut(size_t Index) const;
    NumberField_T Number(size_t Index) const;
};
// The message for a number outside its field's range ("pos 300: out of
// range (0..254)"), in the viewer's language.
std::string FieldRangeMessage(const FieldRow_T& Field, std::string_view Text);

} // namespace qv
