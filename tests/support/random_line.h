#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace qv::test {

// Garbage for a generated log: a line of fewer than Below random bytes, none
// of them one of Ends (which would cut it into lines of the log's making).
inline std::string RandomBytesLine(std::mt19937& Rng, size_t Below,
                                   std::string_view Ends = "\r\n") {
    std::string g(size_t(Rng() % Below), ' ');
    for (char& c : g) {
        c = char(Rng() % 256);
        if (Ends.find(c) != std::string_view::npos) {
            c = '?';
        }
    }
    return g;
}

} // namespace qv::test
