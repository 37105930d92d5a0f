#pragma once
// The setup's cascading pull-down menus: a root box whose items open further
// boxes, each one row below and two columns right of its item. A run polls
// the keyboard and calls the highlight hook and then the idle hook on every
// pass; choosing a command item only stores its number in MenuGlobals.Command
// for the idle hook to act on while the menu stays open.
//
// Runs can nest (an editor runs its own menu from the idle hook): each run
// keeps its open boxes to itself and holds its tree alive until it returns,
// so a hook may build a new tree and hand it to the menu at any time.
#include <array>
#include <cstdint>
#include <string_view>

#include "setup/menus/menu_tree.h"

namespace qv::setup {

struct MenuColors_T {
    uint8_t Shadow = 0x08;
    uint8_t Item = 0x70;    // item text and box fill
    uint8_t ItemHot = 0x74; // hotkey letter of an item
    uint8_t Bar = 0x20;     // the highlighted item
    uint8_t BarHot = 0x24;  // its hotkey letter
    uint8_t Disabled = 0x78;
    uint8_t Frame = 0x70; // box frame and separator lines
};

using MenuHook = void (*)();
void NoOperation();

// Program-wide menu state, shared by every menu of the setup.
struct MenuGlobals_T {
    MenuColors_T Colors;
    uint16_t Command = 0; // the command chosen last; the consumer resets it
    uint16_t HelpNo = 0;  // HelpNo of the highlighted item
    MenuHook HighlightHook = NoOperation;
    MenuHook IdleHook = NoOperation;
    bool Leave = false;                        // the run ends after the pass
    bool EnableChanged = false;                // the current box is redrawn
    bool HighlightChanged = false;             // the highlight hook repaints and clears it
    std::array<MenuHook, 10> FKeyHooks{};      // F1..F10
    std::array<MenuHook, 10> ShiftFKeyHooks{}; // Shift+F1..Shift+F10 (10: also every field)
};
extern MenuGlobals_T MenuGlobals;

// Every hook to NoOperation.
void InitMenuHooks();
void SetMenuColors(const MenuColors_T& Colors);
// Calls the Shift+F10 hook (fields and boxes do so on Shift+F10).
void CallShiftF10Hook();

inline constexpr std::string_view SINGLE_FRAME = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";

class Menu_T {
  public:
    Menu_T();

    // The root box's corner and the last column and row a box frame may use.
    void SetBounds(int X, int Y, int MaxX, int MaxY);
    // Takes the tree and draws the root box in its inactive look.
    void SetTree(MenuTree Root);
    const MenuTree& Tree() const { return root_; }

    // Id 0 is always enabled; ids 1..512 start disabled.
    bool IsEnabled(uint16_t ItemId) const;
    // Flag 1 sets, 0 clears, other values leave the bit; the box is redrawn.
    void SetEnabled(uint16_t ItemId, uint8_t Flag);
    void DrawInactive() const;

    int CurX = 1, CurY = 1;
    int MinX = 1, MinY = 1;
    int MaxX, MaxY;

  private:
    MenuTree root_;
    std::array<uint16_t, 32> enabled_{};
};

// Runs Menu until MenuGlobals.Leave is set at the end of a pass. StartKey's
// first character, when given, selects by hotkey first (no match: the run
// ends at once). SaveScreen puts the screen back as it was afterwards.
void MenuRun(std::string_view StartKey, bool SaveScreen, Menu_T& Menu);

} // namespace qv::setup
