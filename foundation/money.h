#pragma once
// Money amounts and unit prices are real numbers. A cost of -1 means "not
// computed" and 0 "free"; callers tell them apart by the text FormatMoney
// makes ("-1.00", and " 0.00" at integer width 2).
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// Value rounded to Decimals places: the integer part right-aligned in
// IntWidth characters, ".", then exactly Decimals digits; cut to 10
// characters. FormatMoney(12.5, 1, 1) is "12.5".
std::string FormatMoney(double Value, uint8_t IntWidth, uint8_t Decimals);
// The same, not cut: every digit of the amount (report and statistics
// templates, where an amount is a figure).
std::string FormatMoneyWhole(double Value, uint8_t IntWidth, uint8_t Decimals);

// The first ',' counts as the decimal point (German comma); the real number
// at the start of S after leading blanks, 0 when there is none ('1.5 DM' is
// 1.5).
double StrToReal(std::string_view S);

} // namespace qv
