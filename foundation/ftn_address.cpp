#include "foundation/ftn_address.h"

#include <algorithm>

#include "foundation/numbers.h"
#include "foundation/strings.h"
#include "foundation/wildcard.h"

namespace qv {

std::string StripDomain(std::string_view Addr) {
    return std::string(Addr.substr(0, Addr.find('@')));
}

std::string NormalizeFtnAddress(std::string_view Addr) {
    const size_t At = std::min(Addr.find('@'), Addr.size());
    const size_t Dot = Addr.find('.');
    std::string Result;
    if (Dot != std::string_view::npos && Dot < At) {
        Result = TrimLeadingSpaces(Addr.substr(0, Dot));
        const int16_t Point = StrToInt(Addr.substr(Dot + 1, At - Dot - 1));
        if (Point != 0 && Point != NOT_SET_INT) Result += "." + std::to_string(Point);
    } else {
        Result = TrimLeadingSpaces(Addr.substr(0, At));
    }
    if (Result.size() > FTN_ADDRESS_LEN) Result.resize(FTN_ADDRESS_LEN);
    return Result;
}

bool IsValidFtnAddress(std::string_view Addr) {
    std::string Rest(Addr);
    const int16_t Zone = StrToInt(CutToken(Rest, ":"));
    const int16_t Net = StrToInt(CutToken(Rest, "/"));
    const int16_t Node = StrToInt(CutToken(Rest, "."));
    return Zone != NOT_SET_INT && Net != NOT_SET_INT && Node != NOT_SET_INT;
}

bool MatchFtnAddress(std::string_view Addr, std::string_view Mask) {
    std::string AddrRest(Addr);
    std::string MaskRest(Mask);
    for (const char* Sep : {":", "/", "."}) {
        const std::string AddrPart = CutToken(AddrRest, Sep).substr(0, 5);
        const std::string MaskPart = CutToken(MaskRest, Sep).substr(0, 5);
        if (!MatchWildcard(AddrPart, MaskPart)) return false;
    }
    if (MaskRest == "0") MaskRest.clear();
    return MatchWildcard(AddrRest, MaskRest);
}

} // namespace qv
