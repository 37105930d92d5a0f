#include "foundation/money.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qv {

std::string FormatMoney(double Value, uint8_t IntWidth, uint8_t Decimals) {
    std::string Text = FormatMoneyWhole(Value, IntWidth, Decimals);
    if (Text.size() > 10) Text.resize(10);
    return Text;
}

std::string FormatMoneyWhole(double Value, uint8_t IntWidth, uint8_t Decimals) {
    // Beyond nine places the text is cut away anyway; keep the scale exact.
    if (Decimals > 9) Decimals = 9;
    int64_t Scale = 1;
    for (uint8_t I = 0; I < Decimals; ++I)
        Scale *= 10;
    const double Scaled = Value * static_cast<double>(Scale);
    // Amounts past what 64-bit hundredths hold are written whole from the
    // double (a sum of fabricated costs), never clamped to a smaller figure.
    const double Limit = 9.0e17;
    if (std::isfinite(Scaled) && (Scaled > Limit || Scaled < -Limit)) {
        // to_chars ignores the locale: the point stays a point.
        char Buffer[400];
        const std::to_chars_result R = std::to_chars(Buffer, Buffer + sizeof Buffer, Value,
                                                     std::chars_format::fixed, int(Decimals));
        std::string Text(Buffer, R.ec == std::errc() ? R.ptr : Buffer);
        if (Text.size() < IntWidth + (Decimals > 0 ? Decimals + 1u : 0u))
            Text.insert(0, IntWidth + (Decimals > 0 ? Decimals + 1u : 0u) - Text.size(), ' ');
        return Text;
    }
    const int64_t Rounded = std::isnan(Scaled) ? 0
                                               : std::llround(Scaled > Limit    ? Limit
                                                              : Scaled < -Limit ? -Limit
                                                                                : Scaled);
    const int64_t Whole = Rounded / Scale;
    const int64_t Fraction = std::llabs(Rounded % Scale);

    std::string Text = std::to_string(Whole);
    if (Whole == 0 && Rounded < 0) Text = "-0";
    if (Text.size() < IntWidth) Text.insert(0, IntWidth - Text.size(), ' ');
    if (Decimals > 0) {
        std::string Digits = std::to_string(Fraction);
        Digits.insert(0, Decimals - Digits.size(), '0');
        Text += '.';
        Text += Digits;
    }
    return Text;
}

double StrToReal(std::string_view S) {
    std::string Text(S);
    if (const size_t Comma = Text.find(','); Comma != std::string::npos) Text[Comma] = '.';
    size_t I = 0;
    while (I < Text.size() && Text[I] == ' ')
        ++I;
    // Only plain decimal notation: sign, digits, one point, digits, and an
    // exponent only when digits follow it.
    size_t End = I;
    if (End < Text.size() && (Text[End] == '+' || Text[End] == '-')) ++End;
    size_t Digits = 0;
    while (End < Text.size() && std::isdigit(static_cast<unsigned char>(Text[End])))
        ++End, ++Digits;
    if (End < Text.size() && Text[End] == '.') {
        ++End;
        while (End < Text.size() && std::isdigit(static_cast<unsigned char>(Text[End])))
            ++End, ++Digits;
    }
    if (Digits == 0) return 0.0;
    if (End < Text.size() && (Text[End] == 'e' || Text[End] == 'E')) {
        size_t Exp = End + 1;
        if (Exp < Text.size() && (Text[Exp] == '+' || Text[Exp] == '-')) ++Exp;
        const size_t ExpDigits = Exp;
        while (Exp < Text.size() && std::isdigit(static_cast<unsigned char>(Text[Exp])))
            ++Exp;
        if (Exp > ExpDigits) End = Exp;
    }
    // from_chars ignores the locale, so a German LC_NUMERIC cannot change
    // what a price in the configuration means.
    size_t Start = I;
    const bool Negative = Text[Start] == '-';
    if (Text[Start] == '+' || Text[Start] == '-') ++Start;
    double V = 0.0;
    std::from_chars(Text.data() + Start, Text.data() + End, V, std::chars_format::general);
    if (Negative) V = -V;
    return std::isfinite(V) ? V : 0.0;
}

} // namespace qv
