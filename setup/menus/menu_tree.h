#pragma once
// The tree behind a pull-down menu: submenus (boxes of up to 22 children),
// command items and separator lines. Each node owns its children; the tree
// is held by a shared pointer, so a menu run that is still drawing an old
// tree keeps it alive while the program builds a new one (after a language
// change).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv::setup {

enum class MenuKind : uint8_t { Submenu = 0, Command = 1, Separator = 2 };

inline constexpr size_t MAX_MENU_CHILDREN = 22;
inline constexpr size_t MAX_MENU_TEXT = 33;
inline constexpr uint16_t MAX_MENU_ITEM_ID = 512;
// Drawn in place of a submenu entry's last character.
inline constexpr char SUBMENU_MARK = '\x10';

struct MenuNode_T {
    MenuKind Kind = MenuKind::Submenu;
    uint8_t Selected = 1; // submenus: the child highlighted when the box opens (1-based)
    uint8_t Width = 0;    // submenus: inner width of the box of the children
    uint8_t HotPos = 0;   // 1-based position of the hotkey letter in Text; 0 = none
    uint16_t ItemId = 0;  // enable-bit number 1..512; 0 = always enabled
    std::string Text;     // without the "~" marker, at most 33 characters
    uint8_t HelpNo = 0;
    uint16_t Command = 0; // command items: the number choosing it delivers
    std::vector<std::unique_ptr<MenuNode_T>> Children;

    size_t Count() const { return Children.size(); }
    MenuNode_T* Child(size_t I) const {
        return I >= 1 && I <= Children.size() ? Children[I - 1].get() : nullptr;
    }
};

using MenuTree = std::shared_ptr<MenuNode_T>;

MenuTree NewMenuRoot(std::string_view Text, uint8_t Width);
// The children are appended to Parent; nothing happens for a missing parent,
// one that is no submenu, or one that has 22 children already. The first
// "~" of Text marks the hotkey and is removed.
MenuNode_T* AddMenuItem(std::string_view Text, uint16_t Command, uint16_t ItemId, uint16_t HelpNo,
                        MenuNode_T* Parent);
// The last character of Text becomes the submenu mark (callers pad the text
// with a blank to the box width).
MenuNode_T* AddSubmenu(std::string_view Text, uint8_t Width, uint16_t ItemId, uint16_t HelpNo,
                       MenuNode_T* Parent);
MenuNode_T* AddSeparator(MenuNode_T* Parent);

} // namespace qv::setup
