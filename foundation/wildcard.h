#pragma once
// Wildcard matching for file names, address parts and extensions.
#include <string_view>

namespace qv {

// Case-sensitive. '*' stands for one or more characters, '?' for exactly one.
// An empty Text matches only an empty Pattern and "*"; a Text of "*" also
// matches an empty Pattern. 'A*' does not match 'A'; '*0' matches '100'.
bool MatchWildcard(std::string_view Text, std::string_view Pattern);

} // namespace qv
