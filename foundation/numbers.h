#pragma once
// Integers to and from decimal text. Reading never fails: an empty text, one
// that does not begin with a number, or one whose number does not fit the
// target gives the target's not-set value, which the configuration reader,
// the log parsers and the dialogs test for.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace qv {

// Not-set values; a text that really holds one of them reads as not set.
inline constexpr uint8_t NOT_SET_BYTE = 255;
inline constexpr int16_t NOT_SET_INT = 32767;
inline constexpr int32_t NOT_SET_LONG = 0x7FFF7FFF;

// Decimal text of Value with '0' put in front up to Width (at most 8 for
// IntToStrZ, 10 for LongToStrZ). Width 1 gives the plain number.
std::string IntToStrZ(int32_t Value, int Width = 1);
std::string LongToStrZ(int32_t Value, int Width = 1);

// The number at the start of Text (leading blanks skipped, optional sign):
// '12x' -> 12, 'x2' -> not set, '' -> not set, '300' as a byte -> not set.
uint8_t StrToByte(std::string_view Text);
int16_t StrToInt(std::string_view Text);
int32_t StrToLong(std::string_view Text);
// As StrToLong after every ',' and '.' is removed (thousands separators of
// transfer sizes in logs).
int32_t StrToLongSep(std::string_view Text);

// Byte totals: decimal text with '.' between groups of three digits
// ('1.234.567'), blanks put in front up to Width (at most 79).
std::string CompToStrSep(int64_t Value, int Width = 0);
// The same without separators (Width at most 20).
std::string CompToStr(int64_t Value, int Width = 0);

// Sum += Add, held at the int64_t limits instead of wrapping: byte and second
// totals come from numbers in logs, which may be as large as a line can write.
constexpr void AddSaturating(int64_t& Sum, int64_t Add) {
    if (__builtin_add_overflow(Sum, Add, &Sum)) {
        Sum = Add > 0 ? INT64_MAX : INT64_MIN;
    }
}

// The heap grows on demand here; callers that refuse new records below a
// floor get a figure well above it.
int32_t GetFreeMemory();

// Small numeric helpers of the ported code.
constexpr int16_t MaxInteger(int16_t A, int16_t B) {
    return A > B ? A : B;
}
constexpr int32_t MaxLongint(int32_t A, int32_t B) {
    return A > B ? A : B;
}
constexpr uint16_t MinWord(uint16_t A, uint16_t B) {
    return A < B ? A : B;
}
constexpr int32_t MinLongint(int32_t A, int32_t B) {
    return A < B ? A : B;
}
constexpr int32_t AbsInteger(int16_t A) {
    return A < 0 ? -int32_t{A} : int32_t{A};
}
constexpr int32_t NonNegative(int32_t A) {
    return A < 0 ? 0 : A;
}
// Base to the power Exponent by repeated multiplication, kept in 16 bits.
constexpr uint16_t PowerOfByte(uint8_t Base, uint8_t Exponent) {
    uint16_t Result = 1;
    for (uint8_t I = 0; I < Exponent; ++I)
        Result = static_cast<uint16_t>(Result * Base);
    return Result;
}
inline void SwapBytes(uint8_t& A, uint8_t& B) {
    std::swap(A, B);
}
inline void SwapWords(uint16_t& A, uint16_t& B) {
    std::swap(A, B);
}
inline void SwapLongints(int32_t& A, int32_t& B) {
    std::swap(A, B);
}

} // namespace qv
