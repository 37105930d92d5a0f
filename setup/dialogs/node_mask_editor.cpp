/*
 * Runs a modal screen with two lists, in which the masks of each zone are typed, changed and
 * deleted. RunNodeEditor loads Config.CostNodes into one NodeEditor_T, and the drawing and editing
 * functions share that state until Enter or Esc ends the key loop. The masks of all zones stay in
 * a single flat vector; the right-hand list is a view of it that ZoneMasks works out from the
 * current zone. After Enter the vector is filtered, joined with the entries held back on loading,
 * and stored if the result differs.
 */
#include "setup/dialogs/node_mask_editor.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "setup/dialogs/editor_lists.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/menu.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {
namespace {

namespace scan = platform::scan;

constexpr uint8_t KEY_TAB = 9, KEY_ENTER = 13, KEY_ESC = 27, KEY_SPACE = 32;
constexpr uint8_t SCAN_SHIFT_F10 = 0x5D;
// Used twice: the key loop starts an edit only on one of these characters or Space, and EditString
// gets the same set for the rest of the input.
constexpr std::string_view MASK_CHARS = "0123456789/.:*";
constexpr size_t MASK_LEN = 23;
// The mask list's own title (the tariff editor's band list has 245).
constexpr int TEXT_MASKS = 342;

// The editor box and its windows.
constexpr int BOX_X1 = 9, BOX_Y1 = 2, BOX_X2 = 60, BOX_Y2 = 15;
constexpr int ZONES_X1 = 10, ZONES_X2 = 32, LISTS_Y1 = 3, LISTS_Y2 = 9;
constexpr int MASKS_X1 = 33, MASKS_X2 = 59;
constexpr int HELP_X1 = 9, HELP_Y1 = 10, HELP_X2 = 45, HELP_Y2 = 15;

struct NodeEditor_T {
    // Every mask in the order read, with its zone; new ones go to the end.
    std::vector<CostNode_T> Masks;
    // Set for a zone that has a mask or a tariff row on entry, and not cleared when its last mask
    // is deleted. Index 0 is unused, so a zone number indexes both arrays directly.
    std::array<bool, EDITOR_ZONES + 1> HasGroup{};
    std::array<std::string, EDITOR_ZONES + 1> Names;
    // 1 is the zone list, 2 the mask list.
    int Field = 1;
    // Cursors count from 1 and tops from 0: screen row R shows entry top + R, so with MaskTop 2
    // the first row is slot 3.
    int ZoneTop = 0, Zone = 1;
    int MaskTop = 0, Slot = 1;

    // Indices into Masks of the current zone's masks, in order.
    std::vector<size_t> ZoneMasks() const {
        // Built anew on each call, because an erase shifts the indices behind it and a list kept
        // from before would point at the wrong masks.
        std::vector<size_t> R;
        for (size_t I = 0; I < Masks.size(); ++I)
            if (Masks[I].Zone == Zone) R.push_back(I);
        return R;
    }
    // The slot after the last mask exists while the table has room.
    int LastSlot() const {
        const int N = static_cast<int>(ZoneMasks().size());
        // The limit counts the masks of all zones together. A zone with 3 masks gives 4 while
        // there is room and 3 once the table is full; max keeps the cursor position at 1 or more
        // for a zone without masks.
        return Masks.size() < MAX_SETUP_COST_NODES ? N + 1 : std::max(N, 1);
    }
    bool MaskFieldEnabled() const { return HasGroup[static_cast<size_t>(Zone)]; }
};

void DrawMaskList(const NodeEditor_T& E) {
    const ListLook_T Look = ListLook(E.Field == 2);
    const std::vector<size_t> Own = E.ZoneMasks();
    for (int R = 1; R <= EDITOR_LIST_ROWS; ++R) {
        const int Slot = E.MaskTop + R;
        // 25 columns fill the space between the frame columns 33 and 59. Rows without a mask are
        // written as blanks, which wipes what the previous zone left there.
        std::string Row(25, ' ');
        if (E.MaskFieldEnabled()) {
            if (Slot <= static_cast<int>(Own.size()))
                Row = " " + PadCut(E.Masks[Own[static_cast<size_t>(Slot - 1)]].Pattern, 24);
            else if (Slot == static_cast<int>(Own.size()) + 1 && Slot <= E.LastSlot())
                Row = " " + PadCut(GetText(248), 24);
        }
        VideoWriteStr(MASKS_X1 + 1, LISTS_Y1 + R,
                      E.Field == 2 && Slot == E.Slot ? Look.Cursor : Look.Rows, Row);
    }
}

void DrawLists(const NodeEditor_T& E) {
    TitledFrame(ZONES_X1, LISTS_Y1, ZONES_X2, LISTS_Y2, ListLook(E.Field == 1).Frame, GetText(246));
    TitledFrame(MASKS_X1, LISTS_Y1, MASKS_X2, LISTS_Y2, ListLook(E.Field == 2).Frame,
                GetText(TEXT_MASKS));
    DrawZoneList(ZONES_X1, LISTS_Y1, E.ZoneTop, E.Zone, E.Field == 1, E.Names, E.HasGroup,
                 GetText(247));
    DrawMaskList(E);
}

void DrawEditor(const NodeEditor_T& E) {
    VideoBox(BOX_X1, BOX_Y1, BOX_X2, BOX_Y2, HelpFrameAttr, LabelAttr, PANEL_SHADOW_ATTR,
             DOUBLE_FRAME);
    VideoWriteStr(50, 14, LabelAttr, GetText(249));
    EditorHelpWindow(HELP_X1, HELP_Y1, HELP_X2, HELP_Y2, GetText(244));
    DrawLists(E);
}

// Space opens the mask under the cursor with its text, or an empty field on the free slot; any
// other key starts a new text with that character, replacing the old one if it is stored.
void EditMask(NodeEditor_T& E, uint8_t Key) {
    if (!E.MaskFieldEnabled()) return;
    const std::vector<size_t> Own = E.ZoneMasks();
    const bool Existing = E.Slot <= static_cast<int>(Own.size());
    if (!Existing && E.Slot > E.LastSlot()) return;
    const std::string Old = Existing ? E.Masks[Own[static_cast<size_t>(E.Slot - 1)]].Pattern : "";
    std::string Text = Key == KEY_SPACE ? Old : std::string(1, static_cast<char>(Key));
    uint8_t Result = EXIT_ESC;
    EditString(MASKS_X1 + 1, LISTS_Y1 + E.Slot - E.MaskTop, ValueAttr, FieldEditAttr, FieldEditAttr,
               static_cast<int>(MASK_LEN), MASK_CHARS, Text, Result);
    // Esc gives the mask back as it was, whatever started the edit.
    if (Result != EXIT_ESC) {
        // An existing mask that was emptied stays in the vector as an empty pattern, so the slots
        // below it keep their numbers; RunNodeEditor drops it when writing.
        if (Existing)
            E.Masks[Own[static_cast<size_t>(E.Slot - 1)]].Pattern = Text;
        else if (!Text.empty())
            E.Masks.push_back({Text, static_cast<uint8_t>(E.Zone)});
    }
    // LastSlot is asked after the text is stored, so Down from a newly added mask can reach the
    // next free slot.
    if (Result == EXIT_UP) MoveListCursor(E.Slot, E.MaskTop, -1, E.LastSlot());
    if (Result == EXIT_DOWN) MoveListCursor(E.Slot, E.MaskTop, 1, E.LastSlot());
    DrawMaskList(E);
}

// Slot is left alone: the next mask moves up under the cursor, and after deleting the third of
// three masks the cursor stands on the free slot 3. On the free slot there is nothing to delete.
void DeleteMask(NodeEditor_T& E) {
    const std::vector<size_t> Own = E.ZoneMasks();
    if (E.Slot > static_cast<int>(Own.size())) return;
    E.Masks.erase(E.Masks.begin() +
                  static_cast<std::ptrdiff_t>(Own[static_cast<size_t>(E.Slot - 1)]));
    DrawLists(E);
}

void KeyOverview(const NodeEditor_T& E) {
    const std::string Up = std::string("Cursor \x18\x19"), Side = std::string("Cursor \x1A\x1B");
    std::vector<KeyOverviewLine_T> Lines = {{Up, GetText(200)}, {Side, GetText(206)}};
    // The two extra lines are added only while the mask list has the focus.
    if (E.Field == 2) {
        Lines.push_back({GetText(221), GetText(225)});
        Lines.push_back({GetText(222), GetText(226)});
    }
    Lines.push_back({"ESC", GetText(217)});
    Lines.push_back({"ENTER", GetText(218)});
    ShowKeyOverview(11, 5, 58, 12, Lines, GetText(223));
}

void SwitchField(NodeEditor_T& E, int Step) {
    const int Next = E.Field == 1 ? 2 : 1;
    // With two fields, forward and back are the same move. The mask list is refused for a zone
    // without a group, while the way back to the zones is open.
    if (Step != 0 && (Next == 1 || E.MaskFieldEnabled())) E.Field = Next;
    DrawLists(E);
}

} // namespace

bool RunNodeEditor(SetupConfig_T& Config) {
    NodeEditor_T E;
    for (const CostNode_T& N : Config.CostNodes) {
        // Keeps the zone a valid index into HasGroup and Names; the entries skipped here are
        // picked up again from Config when writing.
        if (N.Zone == 0 || N.Zone > EDITOR_ZONES) continue;
        if (E.Masks.size() >= MAX_SETUP_COST_NODES) break;
        E.Masks.push_back(N);
        E.HasGroup[N.Zone] = true;
    }
    uint8_t Previous = 0;
    for (const SetupCostZone_T& Z : Config.CostZone) {
        // Only the first row of a run with the same zone is looked at. For rows of zones 2, 2, 5,
        // 2 the second is skipped, and the last gives zone 2 a name only if it still has none.
        if (Z.Zone != 0 && Z.Zone <= EDITOR_ZONES && Z.Zone != Previous) {
            E.HasGroup[Z.Zone] = true;
            if (E.Names[Z.Zone].empty()) E.Names[Z.Zone] = Z.Name.substr(0, 13);
        }
        Previous = Z.Zone;
    }
    // Both ways out of the loop are breaks, so the PopScreen below matches this on Enter as well
    // as on Esc.
    PushScreen();
    DrawEditor(E);
    bool Write = false;
    for (;;) {
        EditorHelpText(HELP_X1, HELP_Y1, GetText(E.Field == 1 ? 340 : 341));
        const uint8_t Key = console::ReadKey();
        if (Key == KEY_ESC) break;
        if (Key == KEY_ENTER) {
            Write = true;
            break;
        }
        if (Key == KEY_TAB) {
            SwitchField(E, 1);
            continue;
        }
        // A nonzero key is complete in itself. Zero announces an extended key whose scan code is
        // the next read, so this branch must not fall through to the second ReadKey.
        if (Key != 0) {
            if (E.Field == 2 && (Key == KEY_SPACE ||
                                 MASK_CHARS.find(static_cast<char>(Key)) != std::string_view::npos))
                EditMask(E, Key);
            continue;
        }
        const uint8_t Scan = console::ReadKey();
        int Step = 0;
        if (Scan == scan::Up) Step = -1;
        if (Scan == scan::Down) Step = 1;
        if (Scan == scan::PgUp) Step = -EDITOR_LIST_ROWS;
        if (Scan == scan::PgDn) Step = EDITOR_LIST_ROWS;
        if (Step != 0) {
            if (E.Field == 1) {
                MoveListCursor(E.Zone, E.ZoneTop, Step, EDITOR_ZONES);
                // Slot and MaskTop count within one zone, so they start over when the zone
                // changes; kept, they could lie past the end of a shorter list.
                E.Slot = 1;
                E.MaskTop = 0;
            } else {
                MoveListCursor(E.Slot, E.MaskTop, Step, E.LastSlot());
            }
            DrawLists(E);
        } else if (Scan == scan::Right || Scan == scan::ShiftTab || Scan == scan::Left) {
            SwitchField(E, 1);
        } else if (Scan == scan::Del && E.Field == 2) {
            DeleteMask(E);
        } else if (Scan == scan::F1) {
            KeyOverview(E);
        } else if (Scan == SCAN_SHIFT_F10) {
            CallShiftF10Hook();
        }
    }
    PopScreen();
    if (!Write) return false;
    // Built apart from Config.CostNodes, because the old entries are still needed for the second
    // loop and for the comparison.
    std::vector<CostNode_T> Written;
    for (const CostNode_T& N : E.Masks)
        if (!N.Pattern.empty()) Written.push_back(N);
    // Entries the editor could not show (zone 0 or above 100) stay behind the others.
    for (const CostNode_T& N : Config.CostNodes)
        if ((N.Zone == 0 || N.Zone > EDITOR_ZONES) && Written.size() < MAX_SETUP_COST_NODES)
            Written.push_back(N);
    if (Written == Config.CostNodes) return false;
    Config.CostNodes = std::move(Written);
    return true;
}

} // namespace qv::setup
