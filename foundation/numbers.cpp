#include "foundation/numbers.h"

#include <algorithm>
#include <cstdlib>

namespace qv {

namespace {

// Reads the number at the start of Text; anything unreadable or outside
// [Min, Max] gives NotSet. Digits beyond any real value are only counted,
// so a long run of digits cannot overflow.
int64_t ReadLeadingInteger(std::string_view Text, int64_t Min, int64_t Max, int64_t NotSet) {
    size_t I = 0;
    while (I < Text.size() && (Text[I] == ' ' || Text[I] == '\t'))
        ++I;
    bool Negative = false;
    if (I < Text.size() && (Text[I] == '+' || Text[I] == '-')) {
        Negative = Text[I] == '-';
        ++I;
    }
    const size_t FirstDigit = I;
    constexpr int64_t Cap = int64_t{1} << 40;
    int64_t Value = 0;
    while (I < Text.size() && Text[I] >= '0' && Text[I] <= '9') {
        if (Value < Cap) Value = Value * 10 + (Text[I] - '0');
        ++I;
    }
    if (I == FirstDigit) return NotSet;
    if (Negative) Value = -Value;
    if (Value < Min || Value > Max) return NotSet;
    return Value;
}

std::string ZeroPadded(int64_t Value, int Width, int MaxWidth) {
    Width = std::clamp(Width, 0, MaxWidth);
    std::string Digits = std::to_string(Value < 0 ? -Value : Value);
    const size_t Wanted = static_cast<size_t>(Width) - (Value < 0 && Width > 0 ? 1 : 0);
    if (Digits.size() < Wanted) Digits.insert(0, Wanted - Digits.size(), '0');
    return Value < 0 ? "-" + Digits : Digits;
}

std::string BlankPadded(std::string Text, int Width, int MaxWidth) {
    const size_t Wanted = static_cast<size_t>(std::clamp(Width, 0, MaxWidth));
    if (Text.size() < Wanted) Text.insert(0, Wanted - Text.size(), ' ');
    return Text;
}

} // namespace

std::string IntToStrZ(int32_t Value, int Width) {
    return ZeroPadded(Value, Width, 8);
}

std::string LongToStrZ(int32_t Value, int Width) {
    return ZeroPadded(Value, Width, 10);
}

uint8_t StrToByte(std::string_view Text) {
    return static_cast<uint8_t>(ReadLeadingInteger(Text, 0, 255, NOT_SET_BYTE));
}

int16_t StrToInt(std::string_view Text) {
    return static_cast<int16_t>(ReadLeadingInteger(Text, INT16_MIN, INT16_MAX, NOT_SET_INT));
}

int32_t StrToLong(std::string_view Text) {
    return static_cast<int32_t>(ReadLeadingInteger(Text, INT32_MIN, INT32_MAX, NOT_SET_LONG));
}

int32_t StrToLongSep(std::string_view Text) {
    std::string Plain;
    Plain.reserve(Text.size());
    for (char C : Text)
        if (C != ',' && C != '.') Plain += C;
    return StrToLong(Plain);
}

std::string CompToStrSep(int64_t Value, int Width) {
    const std::string Digits =
        std::to_string(Value < 0 ? -static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value));
    std::string Grouped;
    Grouped.reserve(Digits.size() + Digits.size() / 3 + 1);
    for (size_t I = 0; I < Digits.size(); ++I) {
        if (I > 0 && (Digits.size() - I) % 3 == 0) Grouped += '.';
        Grouped += Digits[I];
    }
    if (Value < 0) Grouped.insert(0, 1, '-');
    return BlankPadded(std::move(Grouped), Width, 79);
}

std::string CompToStr(int64_t Value, int Width) {
    return BlankPadded(std::to_string(Value), Width, 20);
}

int32_t GetFreeMemory() {
    return 2000000000;
}

} // namespace qv
