#pragma once
// Small text steps of the configuration parsers, on views of the line.
#include <string>
#include <string_view>

#include "foundation/strings.h"

namespace qv::cfg {

inline std::string_view TrimLeadingBlanks(std::string_view S) {
    while (!S.empty() && S.front() == ' ')
        S.remove_prefix(1);
    return S;
}

inline std::string_view TrimTrailingBlanks(std::string_view S) {
    while (!S.empty() && S.back() == ' ')
        S.remove_suffix(1);
    return S;
}

// The text before the first Sep (all of Rest without one); Rest keeps what
// follows Sep. Leading blanks go from Rest before and after; the field keeps
// trailing blanks.
inline std::string_view TakeField(std::string_view& Rest, char Sep) {
    Rest = TrimLeadingBlanks(Rest);
    const size_t At = Rest.find(Sep);
    std::string_view Field = Rest.substr(0, At);
    Rest = At == std::string_view::npos ? std::string_view() : Rest.substr(At + 1);
    Rest = TrimLeadingBlanks(Rest);
    return Field;
}

inline std::string_view TakeWord(std::string_view& Rest) {
    return TakeField(Rest, ' ');
}

inline bool StartsWithUpper(std::string_view S, std::string_view Prefix) {
    return S.size() >= Prefix.size() && UpCaseAscii(S.substr(0, Prefix.size())) == Prefix;
}

// Switches are on when the value begins with J (ja) or Y, either case.
inline bool IsYes(std::string_view Value) {
    return !Value.empty() &&
           (Value[0] == 'J' || Value[0] == 'j' || Value[0] == 'Y' || Value[0] == 'y');
}

// One leading and one trailing double quote removed, where present.
inline std::string_view StripOneQuotePair(std::string_view S) {
    if (!S.empty() && S.front() == '"') S.remove_prefix(1);
    if (!S.empty() && S.back() == '"') S.remove_suffix(1);
    return S;
}

inline std::string CutTo(std::string_view S, size_t Max) {
    return std::string(S.substr(0, Max));
}

} // namespace qv::cfg
