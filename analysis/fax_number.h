#pragma once
// Fax numbers as FAX_CALLER entries and remote fax ids are compared: reduced to
// their plus sign and digits, then rewritten by the REPLACE_IN_FAXNR pairs.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

inline constexpr size_t FAX_NUMBER_LEN = 30;

using FaxNrReplacement = std::pair<std::string, std::string>; // From, To

// Keeps '+' and '0'-'9' in their order; then, for each pair in order, replaces
// the first occurrence of From by To and cuts the result to 30 characters. An
// empty From never matches.
std::string NormalizeFaxNumber(std::string_view Number,
                               const std::vector<FaxNrReplacement>& Replace);

} // namespace qv
