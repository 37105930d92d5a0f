#include "foundation/wildcard.h"

#include <cstddef>

namespace qv {

bool MatchWildcard(std::string_view Text, std::string_view Pattern) {
    // An address mask point '*' must also match an address without point.
    if ((Text.empty() && Pattern == "*") || (Text == "*" && Pattern.empty())) return true;

    // A star takes one character at once and then as few more as possible;
    // on a mismatch the most recent star takes one more and the rest is
    // tried again. Earlier stars never need to grow, so the work stays
    // within text length times pattern length.
    constexpr size_t None = std::string_view::npos;
    size_t T = 0, P = 0;
    size_t StarP = None, StarT = 0;
    while (T < Text.size()) {
        if (P < Pattern.size() && Pattern[P] == '*') {
            StarP = P++;
            StarT = ++T;
        } else if (P < Pattern.size() && (Pattern[P] == '?' || Pattern[P] == Text[T])) {
            ++P;
            ++T;
        } else if (StarP != None) {
            P = StarP + 1;
            T = ++StarT;
        } else {
            return false;
        }
    }
    return P == Pattern.size();
}

} // namespace qv
