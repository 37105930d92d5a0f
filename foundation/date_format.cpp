#include "foundation/date_format.h"

#include "foundation/numbers.h"
#include "foundation/strings.h"

namespace qv {

namespace {

constexpr std::string_view MonthNames[2][12] = {
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"Jan", "Feb", "M\x84r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
};

bool StartsAt(std::string_view Text, size_t Pos, std::string_view Token) {
    return Text.substr(Pos, Token.size()) == Token;
}

} // namespace

std::string_view MonthAbbrev(uint16_t Month, uint8_t Language) {
    if (Month < 1 || Month > 12) return "???";
    return MonthNames[Language == LANG_GERMAN ? 1 : 0][Month - 1];
}

std::string FormatDate(uint16_t Day, uint16_t Month, uint16_t Year, std::string_view Template,
                       uint8_t Language) {
    std::string Text = UpCaseAscii(Template);
    // Replaced text is skipped, so digits and names never start a new token.
    size_t Pos = 0;
    while (Pos + 1 < Text.size()) {
        std::string Value;
        size_t TokenLen = 0;
        if (StartsAt(Text, Pos, "DD")) {
            Value = IntToStrZ(Day, 2), TokenLen = 2;
        } else if (StartsAt(Text, Pos, "MMM")) {
            Value = MonthAbbrev(Month, Language), TokenLen = 3;
        } else if (StartsAt(Text, Pos, "MM")) {
            Value = IntToStrZ(Month, 2), TokenLen = 2;
        } else if (StartsAt(Text, Pos, "YYYY")) {
            Value = IntToStrZ(Year, 4), TokenLen = 4;
        } else if (StartsAt(Text, Pos, "YY")) {
            Value = IntToStrZ(Year % 100, 2), TokenLen = 2;
        }
        if (TokenLen == 0) {
            ++Pos;
            continue;
        }
        Text.replace(Pos, TokenLen, Value);
        Pos += Value.size();
    }
    if (Text.size() > MAX_TEXT_LEN) Text.resize(MAX_TEXT_LEN);
    return Text;
}

std::string FormatPackedDate(PackedDateTime_T Packed, std::string_view Template, uint8_t Language) {
    return FormatDate(static_cast<uint16_t>((Packed >> 16) & 0x1F),
                      static_cast<uint16_t>((Packed >> 21) & 0x0F),
                      static_cast<uint16_t>(1980 + (Packed >> 25)), Template, Language);
}

} // namespace qv
