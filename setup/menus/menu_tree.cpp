/*
 * Builds the menu trees node by node. NewMenuRoot makes the shared root, and the three Add
 * functions go through AddChild, which checks the parent and appends the node. They return a plain
 * pointer that the caller can pass as the parent of the next entry, or null if nothing was added.
 */
#include "setup/menus/menu_tree.h"

#include <algorithm>

namespace qv::setup {

namespace {

MenuNode_T* AddChild(MenuNode_T* Parent, MenuKind Kind, std::string Text, uint16_t ItemId,
                     uint16_t HelpNo) {
    if (!Parent || Parent->Kind != MenuKind::Submenu || Parent->Count() >= MAX_MENU_CHILDREN)
        return nullptr;
    auto Node = std::make_unique<MenuNode_T>();
    Node->Kind = Kind;
    // Ids above 512 are clamped rather than refused, so 513 and 600 would share the enable bit of
    // 512.
    Node->ItemId = std::min(ItemId, MAX_MENU_ITEM_ID);
    Node->HelpNo = static_cast<uint8_t>(HelpNo & 0xFF);
    if (Kind != MenuKind::Separator) {
        const size_t Mark = Text.find('~');
        if (Mark != std::string::npos) {
            // "E~xit" has Mark 1. After the erase the x stands at index 1, so the 1-based HotPos
            // is 2.
            Text.erase(Mark, 1);
            // A marker at the very end marks nothing.
            if (Mark < Text.size() && Mark < MAX_MENU_TEXT)
                Node->HotPos = static_cast<uint8_t>(Mark + 1);
        }
        if (Text.size() > MAX_MENU_TEXT) Text.resize(MAX_MENU_TEXT);
        Node->Text = std::move(Text);
    }
    Parent->Children.push_back(std::move(Node));
    return Parent->Children.back().get();
}

} // namespace

MenuTree NewMenuRoot(std::string_view Text, uint8_t Width) {
    auto Root = std::make_shared<MenuNode_T>();
    Root->Width = Width;
    Root->Text = std::string(Text.substr(0, MAX_MENU_TEXT));
    return Root;
}

MenuNode_T* AddMenuItem(std::string_view Text, uint16_t Command, uint16_t ItemId, uint16_t HelpNo,
                        MenuNode_T* Parent) {
    MenuNode_T* Node = AddChild(Parent, MenuKind::Command, std::string(Text), ItemId, HelpNo);
    if (Node) Node->Command = Command;
    return Node;
}

MenuNode_T* AddSubmenu(std::string_view Text, uint8_t Width, uint16_t ItemId, uint16_t HelpNo,
                       MenuNode_T* Parent) {
    std::string Marked(Text);
    // Done before AddChild cuts the text to 33 characters: a longer text would lose the mark.
    if (!Marked.empty()) Marked.back() = SUBMENU_MARK;
    MenuNode_T* Node = AddChild(Parent, MenuKind::Submenu, std::move(Marked), ItemId, HelpNo);
    if (Node) Node->Width = Width;
    return Node;
}

MenuNode_T* AddSeparator(MenuNode_T* Parent) {
    return AddChild(Parent, MenuKind::Separator, {}, 0, 0);
}

} // namespace qv::setup
