#include "output/msg_address.h"

#include <optional>

#include "foundation/strings.h"

namespace qv {

namespace {

// The decimal number the text begins with (after blanks), as long as it fits
// a 16-bit word; nothing for an empty text, a non-number or an overflow.
std::optional<uint16_t> ReadWord(std::string_view s) {
    s = TrimBlanksView(s);
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    uint32_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<uint32_t>(c - '0');
        if (value > 0xFFFF) return std::nullopt;
    }
    return static_cast<uint16_t>(value);
}

struct AddrParts {
    std::optional<std::string_view> Zone, Net;
    std::string_view Node;
    std::optional<std::string_view> Point;
};

AddrParts SplitAddress(std::string_view text) {
    AddrParts parts;
    if (size_t at = text.find('@'); at != std::string_view::npos) text = text.substr(0, at);
    text = TrimBlanksView(text);
    if (size_t colon = text.find(':'); colon != std::string_view::npos) {
        parts.Zone = text.substr(0, colon);
        text.remove_prefix(colon + 1);
    }
    if (size_t slash = text.find('/'); slash != std::string_view::npos) {
        parts.Net = text.substr(0, slash);
        text.remove_prefix(slash + 1);
    }
    if (size_t dot = text.find('.'); dot != std::string_view::npos) {
        parts.Point = text.substr(dot + 1);
        text = text.substr(0, dot);
    }
    parts.Node = text;
    return parts;
}

uint16_t PartOrNotSet(std::optional<std::string_view> part) {
    if (!part) return FTN_PART_NOT_SET;
    return ReadWord(*part).value_or(FTN_PART_NOT_SET);
}

} // namespace

FtnAddr_T ParseFtnAddress(std::string_view Text) {
    AddrParts parts = SplitAddress(Text);
    FtnAddr_T addr;
    addr.Zone = PartOrNotSet(parts.Zone);
    addr.Net = PartOrNotSet(parts.Net);
    addr.Node = PartOrNotSet(parts.Node);
    addr.Point = parts.Point ? ReadWord(*parts.Point).value_or(0) : 0;
    return addr;
}

FtnAddr_T ParseFtnAddressFrom(std::string_view Text, const FtnAddr_T& Origin) {
    AddrParts parts = SplitAddress(Text);
    FtnAddr_T addr;
    addr.Zone = parts.Zone ? PartOrNotSet(parts.Zone) : Origin.Zone;
    addr.Net = parts.Net ? PartOrNotSet(parts.Net) : Origin.Net;
    addr.Node = TrimBlanksView(parts.Node).empty() ? Origin.Node : PartOrNotSet(parts.Node);
    addr.Point = parts.Point ? ReadWord(*parts.Point).value_or(0) : 0;
    return addr;
}

std::string FormatFtn3D(const FtnAddr_T& Addr) {
    return std::to_string(Addr.Zone) + ":" + std::to_string(Addr.Net) + "/" +
           std::to_string(Addr.Node);
}

std::string FormatFtn4D(const FtnAddr_T& Addr) {
    std::string text = FormatFtn3D(Addr);
    if (Addr.Point != 0) text += "." + std::to_string(Addr.Point);
    return text;
}

std::string StripZeroPoint(std::string_view Address) {
    size_t at = Address.find('@');
    std::string_view base = Address.substr(0, at);
    std::string_view domain =
        at == std::string_view::npos ? std::string_view{} : Address.substr(at);
    if (base.size() >= 2 && base.substr(base.size() - 2) == ".0") base.remove_suffix(2);
    return std::string(base) + std::string(domain);
}

} // namespace qv
