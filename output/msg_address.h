#pragma once
// FidoNet addresses as the message and packet writers need them: four 16-bit
// numbers. A domain ("@fidonet") is dropped before the numbers are read, and a
// point is read whole, so '2:240/1.12345@fidonet' gives point 12345.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// The value of a part that is missing or does not read as a number.
inline constexpr uint16_t FTN_PART_NOT_SET = 32767;

struct FtnAddr_T {
    uint16_t Zone = FTN_PART_NOT_SET;
    uint16_t Net = FTN_PART_NOT_SET;
    uint16_t Node = FTN_PART_NOT_SET;
    uint16_t Point = 0; // 0: no point
    friend bool operator==(const FtnAddr_T&, const FtnAddr_T&) = default;
};

// zone:net/node[.point][@domain]; a part that is missing or not a number
// (or above 65535) is FTN_PART_NOT_SET, a point that is not a number is 0.
FtnAddr_T ParseFtnAddress(std::string_view Text);

// As ParseFtnAddress, but zone, net and node that the text does not give are
// taken from Origin: '20' from 9:99/10 is 9:99/20, '98/20' is 9:98/20.
FtnAddr_T ParseFtnAddressFrom(std::string_view Text, const FtnAddr_T& Origin);

// "zone:net/node", numbers without leading zeros (the INTL form).
std::string FormatFtn3D(const FtnAddr_T& Addr);
// "zone:net/node" with ".point" when the point is not 0.
std::string FormatFtn4D(const FtnAddr_T& Addr);

// The address without a ".0" point; a domain behind it stays:
// '2:240/1.0' -> '2:240/1', '2:240/1.0@fidonet' -> '2:240/1@fidonet'.
std::string StripZeroPoint(std::string_view Address);

} // namespace qv
