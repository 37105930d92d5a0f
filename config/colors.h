#pragma once
// The colour table of every screen element, its built-in defaults and the
// COLOR lines of the configuration, with the one list of COLOR areas and
// elements that the viewer and the setup both read. An attribute is background * 16 + text
// colour (text 0..15, background 0..7; bit 7 blinks).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

struct ColorTable_T {
    // DESKTOP
    uint8_t DesktopBack = 0x17, DesktopTop = 0x71, DesktopBottom = 0x70, DesktopAka = 0x74,
            DesktopTime = 0x71, DesktopPid = 0x71, DesktopCounter = 0x71, DesktopBbs = 0x74,
            DesktopName = 0x7E, DesktopKeys = 0x74;
    // MAIN; MainError is kept with bit 7 inverted (COLOR_ELEMENTS).
    uint8_t MainTime = 0x02, MainKeys = 0x0F, MainHeader = 0x0E, MainWindow = 0x0B, MainBar = 0x4F,
            MainScroll = 0x0E, MainSite = 0x0A, MainOtime = 0x03, MainFtime = 0x06,
            MainFsite = 0x0E, MainOsite = 0x0B, MainError = 0x8C;
    // INFO
    uint8_t InfoHeader = 0x0F, InfoWindow = 0x03, InfoItem = 0x0B, InfoData = 0x07;
    // STATE
    uint8_t StateHeader = 0x0F, StateWindow = 0x03, StateItem = 0x0B, StateData = 0x07;
    // LOG
    uint8_t LogKeys = 0x0F, LogHeader = 0x0F, LogWindow = 0x0E, LogBar = 0x4F, LogScroll = 0x0B,
            LogText = 0x07, LogMark = 0x70;
    // INPUT
    uint8_t InputHeader = 0x7F, InputWindow = 0x71, InputInput = 0x1E;
    // CHOOSE
    uint8_t ChooseHeader = 0x7F, ChooseWindow = 0x71, ChooseItem = 0x70, ChooseBar = 0x1E;
    // ERROR, NOTES
    uint8_t ErrorWindow = 0x4F;
    uint8_t NotesWindow = 0x1E;
    // FIND
    uint8_t FindKeys = 0x0F, FindHeader = 0x0F, FindWindow = 0x0E, FindItem = 0x03,
            FindInput = 0x1E, FindHighlight = 0x0B, FindText = 0x07;

    friend bool operator==(const ColorTable_T&, const ColorTable_T&) = default;
};

extern ColorTable_T Colors;

// The COLOR areas, numbered from 1 in this order (ColorAreaByName).
inline constexpr std::array<std::string_view, 10> COLOR_AREA_NAMES = {
    "DESKTOP", "MAIN", "INFO", "STATE", "LOG", "INPUT", "CHOOSE", "ERROR", "NOTES", "FIND"};

// What the viewer makes of a COLOR line of an element.
enum class ColorHold : uint8_t {
    AsGiven,      // keeps the attribute the line gives
    Bit7Inverted, // keeps the attribute - 128: the session list writes the
                  // error mark with it and the blank of an error-free
                  // session with the attribute itself
    Skipped,      // keeps nothing: the element is the setup's alone (it
                  // writes the line and reads it back); it starts as the
                  // default of the viewer's element Field names
};

// One element of a COLOR area: its word in the line and the byte of the
// viewer's table that holds it.
struct ColorElement_T {
    uint8_t Area; // 1.. as COLOR_AREA_NAMES
    std::string_view Name;
    uint8_t ColorTable_T::*Field;
    ColorHold Hold = ColorHold::AsGiven;
};

// Every element of every area, an area's elements together, areas in their
// order and each area's elements in the order of its COLOR lines as the
// setup writes them. DESKTOP WINDOW the setup keeps and writes; the desktop
// has no window of its own, so it starts as the desktop's background.
inline constexpr ColorElement_T COLOR_ELEMENTS[] = {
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
    {1, "WINDOW", &ColorTable_T::DesktopBack, ColorHold::Skipped},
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
    {2, "ERROR", &ColorTable_T::MainError, ColorHold::Bit7Inverted},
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
    {10, "TEXT", &ColorTable_T::FindText},
    {10, "INPUT", &ColorTable_T::FindInput},
    {10, "HIGHLIGHT", &ColorTable_T::FindHighlight},
};
// Every byte of the viewer's table has an element (one of its own: the
// colour tests read each element's line).
static_assert(std::count_if(std::begin(COLOR_ELEMENTS), std::end(COLOR_ELEMENTS),
                            [](const ColorElement_T& E) { return E.Hold != ColorHold::Skipped; }) ==
              sizeof(ColorTable_T));

// The attribute a COLOR line gives for Held, the byte the viewer keeps for
// element E; and back.
constexpr uint8_t ColorAttrOf(const ColorElement_T& E, uint8_t Held) {
    return E.Hold == ColorHold::Bit7Inverted ? static_cast<uint8_t>(Held + 128) : Held;
}
constexpr uint8_t HeldColorOf(const ColorElement_T& E, uint8_t Attr) {
    return E.Hold == ColorHold::Bit7Inverted ? static_cast<uint8_t>(Attr - 128) : Attr;
}

// The attribute a COLOR line of element E would give for the built-in
// default.
constexpr uint8_t DefaultColorAttr(const ColorElement_T& E) {
    return ColorAttrOf(E, ColorTable_T{}.*E.Field);
}

inline constexpr uint8_t NO_COLOR = 255; // not a colour (or: leave unchanged)

// A colour name (BLACK .. WHITE, any case) or number. A number outside the
// range (text colours 0..15, backgrounds 0..7) is no colour either: it would
// spill into the other half of the attribute.
uint8_t FgColorByName(std::string_view Word);
// The name of colour 0..15 (of its low four bits), as a COLOR line writes it.
std::string_view ColorName(uint8_t Colour);
uint8_t BgColorByName(std::string_view Word);

// The area's number (COLOR_AREA_NAMES); any other word (callers upper-case
// it) 0.
uint8_t ColorAreaByName(std::string_view Word);

// "text [background]": a missing or unknown colour counts as 0.
uint8_t ParseColorAttr(std::string_view Text);

// The words of a COLOR line without its keyword, "area element text
// [background]": the area and the element upper-cased (the element cut to
// the 20 characters a name may have), and the colours that follow.
struct ColorLineWords_T {
    std::string Area;
    std::string Element;
    std::string_view Colours;
};
ColorLineWords_T SplitColorLine(std::string_view Value);

// One COLOR line without its keyword: "area element text [background]".
// Unknown areas, elements and colours change nothing and say nothing, nor
// does an element the viewer keeps nothing of.
void ParseColorLine(std::string_view Value);

// The built-in colours.
void ResetColors();

// Hands the current dialog colours (error, input, select, notes) to the
// dialog module.
void ApplyDialogColors();

} // namespace qv
