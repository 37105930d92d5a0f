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

struct Element {
    uint8_t Area;
    std::string_view Name;
    uint8_t ColorTable_T::*Field;
};

constexpr Element Elements[] = {
    {1, "BACK", &ColorTable_T::DesktopBack},
    {1, "TOP", &ColorTable_T::DesktopTop},
    {1, "BOTTOM", &ColorTable_T::DesktopBottom},
    {1, "AKA", &ColorTable_T::DesktopAka},
    {1, "TIME", &ColorTable_T::DesktopTime},
    {1, "PID", &ColorTable_T::DesktopPid},
    {1, "COUNTER", &ColorTable_T::DesktopCounter},
    {1, "BBS", &ColorTable_T::DesktopBbs},
    {1, "NAME", &ColorTable_T::DesktopName},
    {1, "KEYS", &ColorTable_T::DesktopKeys},
    {2, "TIME", &ColorTable_T::MainTime},
    {2, "KEYS", &ColorTable_T::MainKeys},
    {2, "HEADER", &ColorTable_T::MainHeader},
    {2, "WINDOW", &ColorTable_T::MainWindow},
    {2, "BAR", &ColorTable_T::MainBar},
    {2, "SCROLL", &ColorTable_T::MainScroll},
    {2, "SITE", &ColorTable_T::MainSite},
    {2, "OTIME", &ColorTable_T::MainOtime},
    {2, "FTIME", &ColorTable_T::MainFtime},
    {2, "FSITE", &ColorTable_T::MainFsite},
    {2, "OSITE", &ColorTable_T::MainOsite},
    {2, "ERROR", &ColorTable_T::MainError},
    {3, "HEADER", &ColorTable_T::InfoHeader},
    {3, "WINDOW", &ColorTable_T::InfoWindow},
    {3, "ITEM", &ColorTable_T::InfoItem},
    {3, "DATA", &ColorTable_T::InfoData},
    {4, "HEADER", &ColorTable_T::StateHeader},
    {4, "WINDOW", &ColorTable_T::StateWindow},
    {4, "ITEM", &ColorTable_T::StateItem},
    {4, "DATA", &ColorTable_T::StateData},
    {5, "KEYS", &ColorTable_T::LogKeys},
    {5, "HEADER", &ColorTable_T::LogHeader},
    {5, "WINDOW", &ColorTable_T::LogWindow},
    {5, "BAR", &ColorTable_T::LogBar},
    {5, "SCROLL", &ColorTable_T::LogScroll},
    {5, "TEXT", &ColorTable_T::LogText},
    {5, "MARK", &ColorTable_T::LogMark},
    {6, "HEADER", &ColorTable_T::InputHeader},
    {6, "WINDOW", &ColorTable_T::InputWindow},
    {6, "INPUT", &ColorTable_T::InputInput},
    {7, "HEADER", &ColorTable_T::ChooseHeader},
    {7, "WINDOW", &ColorTable_T::ChooseWindow},
    {7, "ITEM", &ColorTable_T::ChooseItem},
    {7, "BAR", &ColorTable_T::ChooseBar},
    {8, "WINDOW", &ColorTable_T::ErrorWindow},
    {9, "WINDOW", &ColorTable_T::NotesWindow},
    {10, "KEYS", &ColorTable_T::FindKeys},
    {10, "HEADER", &ColorTable_T::FindHeader},
    {10, "WINDOW", &ColorTable_T::FindWindow},
    {10, "ITEM", &ColorTable_T::FindItem},
    {10, "INPUT", &ColorTable_T::FindInput},
    {10, "HIGHLIGHT", &ColorTable_T::FindHighlight},
    {10, "TEXT", &ColorTable_T::FindText},
};
static_assert(std::size(Elements) == 53);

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
    constexpr std::array<std::string_view, 10> Areas = {
        "DESKTOP", "MAIN", "INFO", "STATE", "LOG", "INPUT", "CHOOSE", "ERROR", "NOTES", "FIND"};
    for (size_t I = 0; I < Areas.size(); ++I)
        if (Word == Areas[I]) return static_cast<uint8_t>(I + 1);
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
    for (const Element& E : Elements) {
        if (E.Area != Area || E.Name != Words.Element) continue;
        uint8_t Attr = ParseColorAttr(Words.Colours);
        if (E.Field == &ColorTable_T::MainError) Attr = static_cast<uint8_t>(Attr - 128);
        Colors.*E.Field = Attr;
        return;
    }
}

void ResetColors() {
    Colors = ColorTable_T{};
}

} // namespace qv
