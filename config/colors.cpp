#include "config/colors.h"

#include <array>
#include <string>

#include "config/cfg_text.h"
#include "foundation/numbers.h"

namespace qv {

ColorTable_T Colors;

namespace {

constexpr std::array<std::string_view, 16> ColorNames = {
    "BLACK", "BLUE",  "GREEN",  "CYAN",  "RED",  "MAGENTA",  "BROWN",  "LGRAY",
    "GRAY",  "LBLUE", "LGREEN", "LCYAN", "LRED", "LMAGENTA", "YELLOW", "WHITE"};

uint8_t ColorByName(std::string_view Word, uint8_t Highest) {
    const std::string Upper = UpCaseAscii(Word);
    for (uint8_t I = 0; I <= Highest; ++I)
        if (Upper == ColorNames[I]) return I;
    if (Upper == "LGREY") return 7;
    if (Upper == "GREY" && Highest >= 8) return 8;
    const int32_t Number = StrToLong(Word);
    if (Number == NOT_SET_LONG || Number < 0 || Number > Highest) return NO_COLOR;
    return static_cast<uint8_t>(Number);
}

} // namespace

std::string_view ColorName(uint8_t Colour) {
    return ColorNames[Colour & 15];
}

uint8_t FgColorByName(std::string_view Word) {
    return ColorByName(Word, 15);
}

uint8_t BgColorByName(std::string_view Word) {
    return ColorByName(Word, 7);
}

uint8_t ColorAreaByName(std::string_view Word) {
    for (size_t I = 0; I < COLOR_AREA_NAMES.size(); ++I)
        if (Word == COLOR_AREA_NAMES[I]) return static_cast<uint8_t>(I + 1);
    return 0;
}

uint8_t ParseColorAttr(std::string_view Text) {
    std::string_view Rest = Text;
    uint8_t Fg = FgColorByName(TakeWord(Rest));
    uint8_t Bg = BgColorByName(TakeWord(Rest));
    if (Fg == NO_COLOR) Fg = 0;
    if (Bg == NO_COLOR) Bg = 0;
    return static_cast<uint8_t>(Bg * 16 + Fg);
}

ColorLineWords_T SplitColorLine(std::string_view Value) {
    ColorLineWords_T W;
    W.Area = UpCaseAscii(TakeWord(Value));
    W.Element = UpCaseAscii(TakeWord(Value).substr(0, 20));
    W.Colours = Value;
    return W;
}

void ParseColorLine(std::string_view Value) {
    const ColorLineWords_T Words = SplitColorLine(Value);
    const uint8_t Area = ColorAreaByName(Words.Area);
    if (Area == 0) return;
    for (const ColorElement_T& E : COLOR_ELEMENTS) {
        if (E.Area != Area || E.Name != Words.Element) continue;
        if (E.Hold != ColorHold::Skipped)
            Colors.*E.Field = HeldColorOf(E, ParseColorAttr(Words.Colours));
        return;
    }
}

void ResetColors() {
    Colors = ColorTable_T{};
}

} // namespace qv
