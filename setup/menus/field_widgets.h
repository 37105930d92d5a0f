#pragma once
// The setup's input fields: a one-line text editor with a character filter
// and horizontal scrolling, number and text fields built on it, a yes/no
// toggle, a choice among up to 20 texts, and a colour field. Each takes the
// keyboard at its place and ends with an exit code naming the key that
// ended it, so one dialog loop can move between fields.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "setup/menus/menu.h"

namespace qv::setup {

// The exit codes of the fields.
enum : uint8_t {
    EXIT_ESC = 0, // the value stays as it was when the field was entered
    EXIT_ENTER = 1,
    EXIT_TAB = 2,
    EXIT_SHIFT_TAB = 3,
    EXIT_UP = 4,
    EXIT_DOWN = 5,
    EXIT_PGUP = 6,
    EXIT_PGDN = 7,
    EXIT_F1 = 8, // F1..F10: 8..17
    EXIT_LEFT = 18,
    EXIT_RIGHT = 19,
};

struct LineEditParams_T {
    int X = 1; // column of the left scroll marker; the text starts at X + 1
    int Y = 1;
    bool Upper = false; // typed characters are upper-cased (umlauts too)
    int MaxLen = 1;
    int FieldWidth = 2; // FieldWidth - 1 characters are visible; right marker at X + FieldWidth
    uint8_t NormalAttr = 0;
    uint8_t EditAttr = 0;
    uint8_t MarkerAttr = 0;
    std::string Charset; // the characters that may be typed; empty: 32..255
    std::string Initial;
    bool Masked = false; // one '*' shows for each character (a password)
};

using ColourPickerHook_T = void (*)(int X, int Y, uint8_t& Colour);

inline constexpr int MAX_CHOICES = 20;

// State shared by the fields and the dialogs that call them.
struct FieldGlobals_T {
    MenuHook FieldChangeHook = NoOperation; // on entering a toggle or choice, and on each change
    int ChoiceCount = 1;
    std::array<std::string, MAX_CHOICES + 1> ChoiceTexts; // 1..ChoiceCount
    std::array<std::string, 16> ColourNames;
    ColourPickerHook_T ColourPickerHook = nullptr;
};
extern FieldGlobals_T FieldGlobals;

// Edits P.Initial; Text gets the edited text, or the initial one after Esc.
void LineEdit(const LineEditParams_T& P, std::string& Text, uint8_t& Result);

// Digits 0: nothing is drawn and Value and Result stay. The value the field
// was entered with is kept as it is when it is left unchanged, in the range
// or not. A typed value above Max becomes Max; an emptied field gives Min; a
// typed value below Min is refused with the bell and the field stays open.
void EditNumber(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr, int Digits,
                int32_t Min, int32_t Max, int32_t& Value, uint8_t& Result);
// A number field that may also be left empty (nullopt), for values whose
// empty field means something of its own. As EditNumber, but the field is
// shown empty for nullopt, an emptied field gives nullopt, and with Min
// below 0 a minus sign can be typed; text that is no number in the range
// (a lone "-", "1-2", below Min) is refused with the bell.
void EditNumberOrEmpty(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr,
                       int Digits, int32_t Min, int32_t Max, std::optional<int32_t>& Value,
                       uint8_t& Result);
// Text fields: the whole text visible (EditString*) or scrolling in
// FieldWidth - 1 cells (EditStringWide*); the Upper forms upper-case what is typed.
void EditString(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr, int MaxLen,
                std::string_view Charset, std::string& Text, uint8_t& Result);
void EditStringUpper(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr,
                     int MaxLen, std::string_view Charset, std::string& Text, uint8_t& Result);
void EditStringWide(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr,
                    int MaxLen, int FieldWidth, std::string_view Charset, std::string& Text,
                    uint8_t& Result);
void EditStringWideUpper(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr,
                         int MaxLen, int FieldWidth, std::string_view Charset, std::string& Text,
                         uint8_t& Result);

// A secret: the field shows one '*' per character.
void EditStringMasked(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, uint8_t MarkerAttr,
                      int MaxLen, std::string_view Charset, std::string& Text, uint8_t& Result);

void ToggleFlag(uint8_t& Flag);
// Space switches; Left and Right end the field (18, 19).
void EditYesNo(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, std::string_view TrueText,
               std::string_view FalseText, uint8_t& Value, uint8_t& Result);
// Space and Right step forward, Left back, both wrapping; they keep the field
// open. A Value outside 1..ChoiceCount is shown as empty and kept until it
// is changed.
void EditChoice(int X, int Y, uint8_t NormalAttr, uint8_t EditAttr, int Width, uint8_t& Value,
                uint8_t& Result);

// The colour of a rule: a sample in the colour and its name (text 305 of
// the COLOR module). Space opens the colour picker (ColourPickerHook) and
// then ends the field with 18.
void EditColour(int X, int Y, uint8_t BracketAttr, uint8_t& Colour, uint8_t& Result);

} // namespace qv::setup
