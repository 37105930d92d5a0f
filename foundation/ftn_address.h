#pragma once
// FidoNet addresses: zone ":" net "/" node, optionally "." point and
// "@" domain.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

inline constexpr size_t FTN_ADDRESS_LEN = 23;

// The text before the first '@'.
std::string StripDomain(std::string_view Addr);
// Without domain and without a point of 0 ('2:5020/1.0@fidonet' ->
// '2:5020/1'); a point is written as a plain number ('.05' -> '.5');
// at most FTN_ADDRESS_LEN characters.
std::string NormalizeFtnAddress(std::string_view Addr);
// Zone, net and node all read as numbers.
bool IsValidFtnAddress(std::string_view Addr);
// Zone, net, node and point matched part by part with MatchWildcard (address
// part as text, mask part as pattern). Every mask needs all three parts; a
// mask point of "0" or none matches only addresses without point, '*' any.
bool MatchFtnAddress(std::string_view Addr, std::string_view Mask);

} // namespace qv
