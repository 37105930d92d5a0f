#include "analysis/other_systems.h"

#include <algorithm>
#include <cctype>

#include "foundation/ftn_address.h"

namespace qv {

namespace {

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

// The digits from At on; At is left after them.
size_t Digits(std::string_view Line, size_t& At) {
    const size_t Start = At;
    while (At < Line.size() && IsDigit(Line[At]))
        ++At;
    return At - Start;
}

} // namespace

std::string OtherSystemNamed(std::string_view Line, std::span<const std::string> Own) {
    for (size_t Colon = Line.find(':'); Colon != std::string_view::npos;
         Colon = Line.find(':', Colon + 1)) {
        // The zone: digits right before the colon, not part of a longer word.
        size_t Start = Colon;
        while (Start > 0 && IsDigit(Line[Start - 1]))
            --Start;
        if (Start == Colon ||
            (Start > 0 && (std::isalnum(static_cast<unsigned char>(Line[Start - 1])) != 0)))
            continue;
        size_t At = Colon + 1;
        if (Digits(Line, At) == 0 || At >= Line.size() || Line[At] != '/') continue;
        ++At;
        if (Digits(Line, At) == 0) continue;
        if (At + 1 < Line.size() && Line[At] == '.' && IsDigit(Line[At + 1])) {
            ++At;
            Digits(Line, At);
        }
        const std::string Address = NormalizeFtnAddress(Line.substr(Start, At - Start));
        const bool Ours = std::any_of(Own.begin(), Own.end(), [&](const std::string& A) {
            return !A.empty() && NormalizeFtnAddress(A) == Address;
        });
        if (!Ours) return Address;
    }
    return {};
}

} // namespace qv
