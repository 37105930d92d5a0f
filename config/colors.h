#pragma once
// The colour table of every screen element, its built-in defaults and the
// COLOR lines of the configuration. An attribute is background * 16 + text
// colour (text 0..15, background 0..7; bit 7 blinks).
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

struct ColorTable_T {
    // DESKTOP
    uint8_t DesktopBack = 0x17, DesktopTop = 0x71, DesktopBottom = 0x70, DesktopAka = 0x74,
            DesktopTime = 0x71, DesktopPid = 0x71, DesktopCounter = 0x71, DesktopBbs = 0x74,
            DesktopName = 0x7E, DesktopKeys = 0x74;
    // MAIN; MainError is kept with bit 7 inverted: the session list writes the
    // error mark with it and the blank of an error-free session with it - 128.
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

inline constexpr uint8_t NO_COLOR = 255; // not a colour (or: leave unchanged)

// A colour name (BLACK .. WHITE, any case) or number. A number outside the
// range (text colours 0..15, backgrounds 0..7) is no colour either: it would
// spill into the other half of the attribute.
uint8_t FgColorByName(std::string_view Word);
// The name of colour 0..15 (of its low four bits), as a COLOR line writes it.
std::string_view ColorName(uint8_t Colour);
uint8_t BgColorByName(std::string_view Word);

// DESKTOP 1, MAIN 2, INFO 3, STATE 4, LOG 5, INPUT 6, CHOOSE 7, ERROR 8,
// NOTES 9, FIND 10; any other word (callers upper-case it) 0.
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
// Unknown areas, elements and colours change nothing and say nothing.
void ParseColorLine(std::string_view Value);

// The built-in colours.
void ResetColors();

// Hands the current dialog colours (error, input, select, notes) to the
// dialog module.
void ApplyDialogColors();

} // namespace qv
