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
    // CutToken on a view: the session builder asks this of every dialled call.
    std::string_view Rest = Addr;
    auto SkipBlanks = [&Rest] {
        const size_t First = Rest.find_first_not_of(' ');
        Rest = First == std::string_view::npos ? std::string_view{} : Rest.substr(First);
    };
    auto Cut = [&](char Sep) {
        SkipBlanks();
        std::string_view Token = Rest;
        const size_t Found = Rest.find(Sep);
        if (Found == std::string_view::npos) {
            Rest = {};
        } else {
            Token = Rest.substr(0, Found);
            Rest.remove_prefix(Found + 1);
        }
        SkipBlanks();
        return Token;
    };
    const int16_t Zone = StrToInt(Cut(':'));
    const int16_t Net = StrToInt(Cut('/'));
    const int16_t Node = StrToInt(Cut('.'));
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
