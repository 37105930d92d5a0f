#include "foundation/wide_int.h"

#include <algorithm>

namespace qv {

std::string WideToString(WideInt V) {
    if (V == 0) return "0";
    const bool Negative = V < 0;
    std::string Text;
    // Digit by digit from the low end; the lowest value's digits are taken
    // as negative remainders, so it needs no positive counterpart.
    while (V != 0) {
        const int Digit = static_cast<int>(V % 10);
        Text += static_cast<char>('0' + (Digit < 0 ? -Digit : Digit));
        V /= 10;
    }
    if (Negative) Text += '-';
    std::reverse(Text.begin(), Text.end());
    return Text;
}

} // namespace qv
