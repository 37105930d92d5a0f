/*
 * Runs nested text-mode menus from the keyboard. MenuRun creates a MenuRunner for one run; its
 * loop reads a key, moves the highlight or opens and closes boxes, and then calls the hooks. A
 * chosen command does not end the loop: its number is left in MenuGlobals.Command for the hooks,
 * and the run ends once MenuGlobals.Leave is set. Menu_T keeps what outlasts a run: the tree, the
 * bounds and the enable bits. MenuGlobals is shared by every menu, so hooks and runner signal each
 * other through its flags.
 */
#include "setup/menus/menu.h"

#include <algorithm>
#include <vector>

#include "platform/console.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {

MenuGlobals_T MenuGlobals;

void NoOperation() {}

// Fills each slot with a function that does nothing. Set real hooks after this call, since it
// overwrites them.
void InitMenuHooks() {
    MenuGlobals.HighlightHook = NoOperation;
    MenuGlobals.IdleHook = NoOperation;
    MenuGlobals.FKeyHooks.fill(NoOperation);
    MenuGlobals.ShiftFKeyHooks.fill(NoOperation);
}

// Paints nothing; the new colours appear with the next drawing.
void SetMenuColors(const MenuColors_T& Colors) {
    MenuGlobals.Colors = Colors;
}

// The table starts with Shift+F1 at index 0, so index 9 is Shift+F10.
void CallShiftF10Hook() {
    if (MenuGlobals.ShiftFKeyHooks[9]) MenuGlobals.ShiftFKeyHooks[9]();
}

namespace {

// Counts the boxes opened on top of the root box. At the limit Open returns without doing
// anything.
constexpr int MAX_OPEN_BOXES = 31;
// How long a pass waits for a key before it calls the hooks again.
constexpr int IDLE_WAIT_MS = 250;

constexpr uint8_t KEY_ENTER = 13;
constexpr uint8_t KEY_ESC = 27;
// Scan codes, from here on, are the second byte of an extended key, read after a 0. They are
// compared separately from characters: 72 is also the letter H.
constexpr uint8_t SCAN_UP = 72;
constexpr uint8_t SCAN_DOWN = 80;
// F1..F10 and Shift+F1..Shift+F10 are each an unbroken range, so subtracting the first code gives
// the hook's index: 93 - 84 = 9 for Shift+F10.
constexpr uint8_t SCAN_F1 = 59;
constexpr uint8_t SCAN_F10 = 68;
constexpr uint8_t SCAN_SHIFT_F1 = 84;
constexpr uint8_t SCAN_SHIFT_F10 = 93;

// The letter of an Alt+letter scan code, or 0.
char AltLetter(uint8_t Scan) {
    // Alt+letter codes follow the rows of the keyboard and not the alphabet: 16 is Q, 30 is A and
    // 44 is Z.
    static constexpr std::string_view Row1 = "QWERTYUIOP";
    static constexpr std::string_view Row2 = "ASDFGHJKL";
    static constexpr std::string_view Row3 = "ZXCVBNM";
    if (Scan >= 16 && Scan <= 25) return Row1[Scan - 16];
    if (Scan >= 30 && Scan <= 38) return Row2[Scan - 30];
    if (Scan >= 44 && Scan <= 50) return Row3[Scan - 44];
    return 0;
}

void CallHook(MenuHook Hook) {
    if (Hook) Hook();
}

// HotPos counts from 1. With 0 no character gets the hot colour, since I + 1 starts at 1.
void PaintMenuText(int X, int Y, uint8_t Attr, uint8_t HotAttr, uint8_t HotPos,
                   std::string_view Text) {
    for (size_t I = 0; I < Text.size(); ++I)
        VideoPutCell(X + static_cast<int>(I), Y, static_cast<uint8_t>(Text[I]),
                     I + 1 == HotPos ? HotAttr : Attr);
}

// X is the column of the left border: the line covers Width + 2 cells, and its end characters join
// the frame on both sides.
void PaintSeparator(int X, int Y, int Width) {
    VideoWriteStr(X, Y, MenuGlobals.Colors.Frame, "\xC3" + FillString(Width, '\xC4') + "\xB4");
}

// Node.Width and the number of children measure the inside; the frame adds one cell on each side.
// A root of width 30 with 14 children at 1,1 reaches to column 32 and row 16.
void DrawBoxFrame(int X, int Y, const MenuNode_T& Node) {
    const MenuColors_T& C = MenuGlobals.Colors;
    VideoBox(X, Y, X + Node.Width + 1, Y + static_cast<int>(Node.Count()) + 1, C.Frame, C.Item,
             C.Shadow, SINGLE_FRAME);
}

// A box that a run has opened, with the screen it covers.
struct OpenBox_T {
    MenuNode_T* Node; // the box it was opened from
    size_t Highlight; // the highlighted child there
    int X, Y;         // the corner of the opened box
    int FromX, FromY; // the corner of the box it was opened from
    VideoRect_T Under;
};

class MenuRunner {
  public:
    explicit MenuRunner(Menu_T& Menu)
        : menu_(Menu), tree_(Menu.Tree()), node_(tree_.get()), boxX_(Menu.MinX), boxY_(Menu.MinY) {}

    bool Selectable(const MenuNode_T* Child) const {
        return Child && Child->Kind != MenuKind::Separator && menu_.IsEnabled(Child->ItemId);
    }

    // Moves the highlight to the first selectable child from the node's
    // Selected on; false when the box has none.
    bool FindSelectable() {
        // Goes round the box once from Selected, or from 1 if that is out of range. With five
        // children and Selected 4 the order is 4, 5, 1, 2, 3. An empty box skips the loop and
        // returns false.
        const size_t Count = node_->Count();
        size_t I = node_->Selected >= 1 && node_->Selected <= Count ? node_->Selected : 1;
        for (size_t Tried = 0; Tried < Count; ++Tried, I = I % Count + 1)
            if (Selectable(node_->Child(I))) {
                highlight_ = I;
                node_->Selected = static_cast<uint8_t>(I);
                return true;
            }
        highlight_ = 0;
        return false;
    }

    // Repaints each row of the current box, since any enable bit may have changed. The frame is
    // left out where it is already on the screen.
    void DrawItems(bool WithFrame) {
        const MenuColors_T& C = MenuGlobals.Colors;
        if (WithFrame) {
            DrawBoxFrame(boxX_, boxY_, *node_);
            const int CX = console::WhereX();
            const int CY = console::WhereY();
            const bool Inside = CX >= boxX_ && CX <= boxX_ + node_->Width + 1 && CY >= boxY_ &&
                                CY <= boxY_ + static_cast<int>(node_->Count()) + 1;
            // The text cursor would blink inside the box, so it is hidden there; elsewhere it gets
            // the state it had before the run.
            SetCursorVisible(Inside ? false : savedCursor_);
        }
        for (size_t I = 1; I <= node_->Count(); ++I) {
            const MenuNode_T& Child = *node_->Child(I);
            const int Row = boxY_ + static_cast<int>(I);
            if (Child.Kind == MenuKind::Separator)
                PaintSeparator(boxX_, Row, node_->Width);
            else if (!menu_.IsEnabled(Child.ItemId))
                PaintMenuText(boxX_ + 1, Row, C.Disabled, C.Item, Child.HotPos, Child.Text);
            else if (I == highlight_)
                PaintMenuText(boxX_ + 1, Row, C.Bar, C.BarHot, Child.HotPos, Child.Text);
            else
                PaintMenuText(boxX_ + 1, Row, C.Item, C.ItemHot, Child.HotPos, Child.Text);
        }
        // The rows just painted used the current enable bits, so the pending request is settled.
        MenuGlobals.EnableChanged = false;
    }

    // Only an enabled item answers to its hotkey.
    bool SelectByHotkey(char Key) {
        if (node_->Count() == 0) return false;
        const char Wanted = UpCaseGerman(Key);
        for (size_t I = 1; I <= node_->Count(); ++I) {
            const MenuNode_T& Child = *node_->Child(I);
            if (Child.HotPos == 0 || Child.HotPos > Child.Text.size() || !Selectable(&Child))
                continue;
            if (UpCaseGerman(Child.Text[Child.HotPos - 1]) != Wanted) continue;
            highlight_ = I;
            node_->Selected = static_cast<uint8_t>(I);
            // Run can call this with the start key before FindSelectable has set the flag; a match
            // proves that there is a selectable child.
            hasSelectable_ = true;
            DrawItems(boxes_.size() > 0);
            enterRequest_ = true;
            MenuGlobals.HighlightChanged = true;
            return true;
        }
        return false;
    }

    // Steps over separators and disabled items and wraps at both ends: with five children, Up from
    // 1 tries 5, then 4.
    void Move(int Step) {
        if (!hasSelectable_ || node_->Count() == 0) return;
        const size_t Count = node_->Count();
        size_t I = highlight_ >= 1 && highlight_ <= Count ? highlight_ : 1;
        // At most one round: the box has a selectable child, so this ends.
        for (size_t Tried = 0; Tried < Count; ++Tried) {
            I = Step < 0 ? (I == 1 ? Count : I - 1) : (I == Count ? 1 : I + 1);
            if (Selectable(node_->Child(I))) break;
        }
        highlight_ = I;
        node_->Selected = static_cast<uint8_t>(I);
        DrawItems(false);
        MenuGlobals.HighlightChanged = true;
    }

    void Open(MenuNode_T* Child) {
        if (boxes_.size() >= MAX_OPEN_BOXES) return;
        const int Count = static_cast<int>(Child->Count());
        // The new box starts two columns in and one row below the highlighted entry, then moves
        // left or up until its border fits the bounds. With MaxX 80 and width 28, a box at X = 60
        // would end at column 89, so X becomes 80 - 28 - 1 = 51 and the border falls on 80.
        int X = boxX_ + 2;
        int Y = boxY_ + static_cast<int>(highlight_) + 1;
        if (menu_.MaxX < X + Child->Width + 1) X = menu_.MaxX - Child->Width - 1;
        if (menu_.MaxY < Y + Count + 1) Y = menu_.MaxY - Count - 1;
        // The screen has to be saved after the position is final and before DrawItems paints over
        // it. Close restores at the same corner, X - 1 and Y - 1, so change both together.
        boxes_.push_back(
            OpenBox_T{node_, highlight_, X, Y, boxX_, boxY_,
                      VideoSaveRect(X - 1, Y - 1, X + Child->Width + 2, Y + Count + 1)});
        // Lets Close find its way back, because FindSelectable starts at Selected.
        node_->Selected = static_cast<uint8_t>(highlight_);
        node_ = Child;
        boxX_ = X;
        boxY_ = Y;
        highlight_ = Child->Selected;
        hasSelectable_ = FindSelectable();
        DrawItems(true);
        MenuGlobals.HighlightChanged = true;
    }

    // Call it only with an open box, as back() needs an element. The entry is moved out first
    // because pop_back destroys it.
    void Close() {
        OpenBox_T Box = std::move(boxes_.back());
        boxes_.pop_back();
        VideoRestoreRect(Box.X - 1, Box.Y - 1, Box.Under);
        node_ = Box.Node;
        boxX_ = Box.FromX;
        boxY_ = Box.FromY;
        highlight_ = Box.Highlight;
        hasSelectable_ = FindSelectable();
        MenuGlobals.HighlightChanged = true;
    }

    // Handles one key. Plain characters arrive as one byte, extended keys as 0 followed by a scan
    // code.
    void HandleKey() {
        const uint8_t Key = console::ReadKey();
        if (Key != 0) {
            const char Ch = static_cast<char>(Key);
            if ((Ch >= 'a' && Ch <= 'z') || (Ch >= 'A' && Ch <= 'Z') || (Ch >= '0' && Ch <= '9'))
                SelectByHotkey(Ch);
            else if (Key == KEY_ENTER)
                enterRequest_ = true;
            else if (Key == KEY_ESC) {
                if (!boxes_.empty()) {
                    Close();
                } else {
                    // Escape closes one box at a time; in the root box it ends the run with
                    // command 0, which tells the caller that nothing was chosen. The hooks are
                    // still called once before the loop ends.
                    MenuGlobals.Command = 0;
                    MenuGlobals.Leave = true;
                    MenuGlobals.HighlightChanged = true;
                }
            }
            return;
        }
        // Read before the check for an empty box; otherwise the scan code would be taken for a
        // character on the next call.
        const uint8_t Scan = console::ReadKey();
        if (node_->Count() == 0) return;
        if (const char Letter = AltLetter(Scan))
            SelectByHotkey(Letter);
        else if (Scan >= SCAN_F1 && Scan <= SCAN_F10)
            CallHook(MenuGlobals.FKeyHooks[Scan - SCAN_F1]);
        else if (Scan >= SCAN_SHIFT_F1 && Scan <= SCAN_SHIFT_F10)
            CallHook(MenuGlobals.ShiftFKeyHooks[Scan - SCAN_SHIFT_F1]);
        else if (Scan == SCAN_UP)
            Move(-1);
        else if (Scan == SCAN_DOWN)
            Move(+1);
    }

    void Act() {
        if (!enterRequest_ || !hasSelectable_) return;
        // Cleared before the child is opened, so one Enter goes down one level and does not act
        // again in the new box.
        enterRequest_ = false;
        MenuNode_T* Child = node_->Child(highlight_);
        if (!Child) return;
        if (Child->Kind == MenuKind::Submenu) {
            Open(Child);
        } else if (Child->Kind == MenuKind::Command) {
            MenuGlobals.Command = Child->Command;
            MenuGlobals.HighlightChanged = true;
        }
    }

    void Run(std::string_view StartKey, bool SaveScreen) {
        if (!node_) return;
        if (SaveScreen) PushScreen();
        menu_.CurX = menu_.MinX;
        menu_.CurY = menu_.MinY;
        savedCursor_ = Video.CursorVisible;
        // Clears the previous run's command, so that the hooks don't act on it again.
        MenuGlobals.Command = 0;
        if (!StartKey.empty()) {
            // Without a matching entry the run ends before its loop, so the pushed screen is taken
            // off again here.
            if (!SelectByHotkey(StartKey.front())) {
                if (SaveScreen) PopScreen();
                return;
            }
        } else {
            highlight_ = node_->Selected;
        }
        hasSelectable_ = FindSelectable();
        DrawItems(false);
        MenuGlobals.HighlightChanged = true;
        MenuGlobals.Leave = false;
        for (;;) {
            if (console::KeyPressed()) HandleKey();
            Act();
            const MenuNode_T* Child = node_->Child(highlight_);
            // Set before the hooks are called, so that they see the help number of the entry now
            // highlighted.
            MenuGlobals.HelpNo = Child ? Child->HelpNo : 0;
            CallHook(MenuGlobals.HighlightHook);
            if (MenuGlobals.EnableChanged) {
                hasSelectable_ = FindSelectable();
                DrawItems(true);
            }
            // HighlightChanged stays set until a hook clears it. Remembering its state before the
            // idle hook tells a new change from an old one; without this a flag left set would
            // keep the loop from ever waiting.
            const bool HighlightPending = MenuGlobals.HighlightChanged;
            CallHook(MenuGlobals.IdleHook);
            if (MenuGlobals.Leave) break;
            // What a command changed is shown at once, not after the next wait.
            const bool Repaint =
                MenuGlobals.EnableChanged || (MenuGlobals.HighlightChanged && !HighlightPending);
            // The wait has a limit, so the hooks run about four times a second even without a key.
            if (!Repaint && !console::KeyPressed()) console::WaitInput(IDLE_WAIT_MS);
        }
        if (SaveScreen) PopScreen();
        // Comes after PopScreen, which would otherwise cover the freshly drawn root box.
        menu_.DrawInactive();
        SetCursorVisible(savedCursor_);
    }

  private:
    Menu_T& menu_;
    MenuTree tree_; // kept alive for the whole run
    // Must stay declared after tree_: members are initialised in the order of declaration, and
    // this one takes its pointer from tree_.
    MenuNode_T* node_;
    int boxX_, boxY_;
    size_t highlight_ = 0;
    bool hasSelectable_ = false;
    bool enterRequest_ = false;
    bool savedCursor_ = true;
    std::vector<OpenBox_T> boxes_;
};

} // namespace

// Takes the screen size as it is at construction; if it changes later, SetBounds has to be called.
Menu_T::Menu_T() : MaxX(Video.ScreenCols + 1), MaxY(Video.ScreenRows + 1) {}

void Menu_T::SetBounds(int X, int Y, int NewMaxX, int NewMaxY) {
    MinX = CurX = X;
    MinY = CurY = Y;
    MaxX = NewMaxX;
    MaxY = NewMaxY;
}

// Draws at once at CurX and CurY, so set the bounds first. A run in progress holds its own tree_
// and goes on with the old tree.
void Menu_T::SetTree(MenuTree Root) {
    root_ = std::move(Root);
    DrawInactive();
}

bool Menu_T::IsEnabled(uint16_t ItemId) const {
    if (ItemId == 0) return true;
    // Item numbers start at 1 and are packed 16 to a word: 18 gives N = 17, which is word 1, bit
    // 1. Numbers above MAX_MENU_ITEM_ID share the last bit.
    const unsigned N = std::min<unsigned>(ItemId, MAX_MENU_ITEM_ID) - 1;
    return (enabled_[N / 16] >> (N % 16)) & 1;
}

// A Flag other than 0 or 1 leaves the bit as it is but still asks for a repaint. Item 0 has no bit
// and stays enabled.
void Menu_T::SetEnabled(uint16_t ItemId, uint8_t Flag) {
    if (ItemId == 0) return;
    const unsigned N = std::min<unsigned>(ItemId, MAX_MENU_ITEM_ID) - 1;
    const auto Bit = static_cast<uint16_t>(1u << (N % 16));
    if (Flag == 1)
        enabled_[N / 16] |= Bit;
    else if (Flag == 0)
        enabled_[N / 16] &= static_cast<uint16_t>(~Bit);
    MenuGlobals.EnableChanged = true;
}

// Paints the root box without a highlight, using the Disabled colour for usable entries so that
// the menu looks inactive. Does nothing until a tree is set.
void Menu_T::DrawInactive() const {
    if (!root_) return;
    const MenuColors_T& C = MenuGlobals.Colors;
    DrawBoxFrame(CurX, CurY, *root_);
    for (size_t I = 1; I <= root_->Count(); ++I) {
        const MenuNode_T& Child = *root_->Child(I);
        const int Row = CurY + static_cast<int>(I);
        if (Child.Kind == MenuKind::Separator)
            PaintSeparator(CurX, Row, root_->Width);
        else if (IsEnabled(Child.ItemId))
            PaintMenuText(CurX + 1, Row, C.Disabled, C.Item, Child.HotPos, Child.Text);
    }
}

void MenuRun(std::string_view StartKey, bool SaveScreen, Menu_T& Menu) {
    MenuRunner(Menu).Run(StartKey, SaveScreen);
}

} // namespace qv::setup
