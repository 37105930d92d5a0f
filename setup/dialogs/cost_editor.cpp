/*
 * Runs the cost menu over one configuration record. RunCostEditor copies the record, parks its
 * address in Edited and gives RunSubEditorMenu the hooks, which take no record argument and so
 * reach it through that pointer. The highlight and idle hooks talk through MenuGlobals:
 * CostDispatch carries out a pending command and sets HighlightChanged, and CostHighlight then
 * paints the current value and its explanation. Edits go straight into the record, so the result
 * comes from comparing it with the copy at the end.
 */
#include "setup/dialogs/cost_editor.h"

#include <string>

#include "config/value_rows.h"
#include "setup/dialogs/holiday_calendar.h"
#include "setup/dialogs/node_mask_editor.h"
#include "setup/dialogs/sub_editor_menu.h"
#include "setup/dialogs/tariff_zone_editor.h"
#include "setup/menus/field_painters.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/key_help.h"
#include "setup/menus/menu.h"
#include "setup/menus/modal_boxes.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {
namespace {

// The unit price as the configuration holds it: 0.125 is a price, and a
// field of four would cut it on a mere Enter.
constexpr int UNIT_PRICE_LEN = 10;

// COST CURRENCY keeps as many characters as the viewer does.
int CurrencyLen() {
    return static_cast<int>(CostValueField(CostItem::Currency)->Width);
}

// Commands start at 1 because CostDispatch takes 0 for "nothing chosen".
enum CostCommand : uint16_t {
    CMD_UNIT = 1,
    CMD_CURRENCY = 2,
    CMD_HOLIDAYS = 3,
    CMD_NODES = 4,
    CMD_ZONES = 5,
    CMD_READ_FROM_LOG = 6
};

// One row per menu item: its text, command and help number, and the two
// texts of its explanation box.
struct CostItem_T {
    int Text;
    uint16_t Command;
    uint16_t HelpNo;
    int Explain1, Explain2;
};
// The row order is the menu order, and HelpNo counts along it while Text and Command do not: the
// log switch is command 6 but help 3. CostHighlight tests help numbers 1 to 3 literally, so moving
// a row means changing it there too.
constexpr CostItem_T COST_ITEMS[] = {
    {1, CMD_UNIT, 1, 100, 101},          {2, CMD_CURRENCY, 2, 102, 103},
    {6, CMD_READ_FROM_LOG, 3, 110, 111}, {3, CMD_HOLIDAYS, 4, 104, 105},
    {4, CMD_NODES, 5, 106, 107},         {5, CMD_ZONES, 6, 108, 109},
};

// The hooks use it without a null test, so it must be set before the menu starts.
SetupConfig_T* Edited = nullptr; // the record of the running editor, for the menu hooks

// The marks go before the padding, so they take no part in the width and the colon stands right
// behind Width columns.
std::string Label(int Text, int Width) {
    return PadCut(StripMenuMarks(GetText(Text)), Width) + ":";
}

void CostHighlight() {
    if (!MenuGlobals.HighlightChanged) return;
    const SetupConfig_T& C = *Edited;
    const uint16_t Help = MenuGlobals.HelpNo;
    if (Help == 1) {
        PaintTextLine(Label(1, 28), 1, C.CostUnit, UNIT_PRICE_LEN, true);
        // The price field starts at HelpX + 31 and its ten characters end at + 40, so the currency
        // at + 42 leaves one column free.
        VideoWriteStr(Layout.HelpX + 32 + UNIT_PRICE_LEN, Layout.HelpY + 1, LabelAttr,
                      C.CostCurrency);
    } else if (Help == 2) {
        PaintTextLine(Label(2, 25), 1, C.CostCurrency, CurrencyLen(), true);
    } else if (Help == 3) {
        PaintFlagLine(Label(6, 28), 1, C.CostReadFromLog, GetText(320), GetText(321), true);
    } else {
        // The items that open editors of their own have no single value; restoring the window
        // removes the line of the item shown before.
        VideoRestoreRect(Layout.HelpX - 1, Layout.HelpY - 1, Layout.HelpArea);
    }
    for (const CostItem_T& Item : COST_ITEMS)
        if (Item.HelpNo == Help)
            ShowExplanationBox(GetText(Item.Explain1), GetText(Item.Explain2), "", 35);
    MenuGlobals.HighlightChanged = false;
}

void CostDispatch() {
    const uint16_t Command = MenuGlobals.Command;
    if (Command == 0) return;
    // The command may change the value on show, so CostHighlight has to paint it again.
    MenuGlobals.HighlightChanged = true;
    SetupConfig_T& C = *Edited;
    switch (Command) {
    case CMD_UNIT:
        EditUnitPrice(C);
        break;
    case CMD_CURRENCY:
        EditCurrency(C);
        break;
    case CMD_HOLIDAYS:
        EditHolidays(C);
        break;
    case CMD_NODES:
        RunNodeEditor(C);
        break;
    case CMD_ZONES:
        RunZoneEditor(C);
        break;
    case CMD_READ_FROM_LOG:
        C.CostReadFromLog = C.CostReadFromLog ? 0 : 1;
        break;
    default:
        break;
    }
    // The one-field inputs switch to key help 1 and leave it there; this brings the menu's own
    // back.
    if (Layout.KeyHelpHook != nullptr) Layout.KeyHelpHook(0, false);
    // Left standing, the command would run again on the next idle call.
    MenuGlobals.Command = 0;
}

MenuTree BuildCostMenu() {
    MenuTree Root = NewMenuRoot("Costmenu", 31);
    for (const CostItem_T& Item : COST_ITEMS)
        AddMenuItem(PadMenuText(GetText(Item.Text), 31), Item.Command, 0, Item.HelpNo, Root.get());
    return Root;
}

// Edits a copy and stores it on Enter alone. Other exit codes above EXIT_ENTER start the input
// again with the text typed so far, since Text lives outside the loop.
void EditOneField(int X, int MaxLen, std::string_view Charset, std::string& Value) {
    if (Layout.KeyHelpHook != nullptr) Layout.KeyHelpHook(1, false);
    std::string Text = Value;
    uint8_t Result = EXIT_ENTER;
    do {
        EditString(X, Layout.HelpY + 1, ValueAttr, FieldEditAttr, FieldMarkerAttr, MaxLen, Charset,
                   Text, Result);
    } while (Result > EXIT_ENTER);
    if (Result == EXIT_ENTER) Value = Text;
}

// Has to name every field this editor can change; one left out would be edited without the caller
// hearing of it.
bool SameCosts(const SetupConfig_T& A, const SetupConfig_T& B) {
    return A.CostUnit == B.CostUnit && A.CostCurrency == B.CostCurrency &&
           A.CostReadFromLog == B.CostReadFromLog && A.CostHoliday == B.CostHoliday &&
           A.CostNodes == B.CostNodes && A.CostZone == B.CostZone;
}

} // namespace

// The column follows the label width in CostHighlight: 28 + 3 = 31 here, 25 + 3 = 28 for the
// currency. Change them together.
void EditUnitPrice(SetupConfig_T& Config) {
    EditOneField(Layout.HelpX + 31, UNIT_PRICE_LEN, "0123456789.", Config.CostUnit);
}

void EditCurrency(SetupConfig_T& Config) {
    EditOneField(Layout.HelpX + 28, CurrencyLen(), "", Config.CostCurrency);
}

bool RunCostEditor(SetupConfig_T& Config, std::string_view TextDir) {
    const SetupConfig_T OnEntry = Config;
    Edited = &Config;
    RunSubEditorMenu({.Module = "COST",
                      .KeyHelp = PaintCostKeyHelp,
                      .Highlight = CostHighlight,
                      .Idle = CostDispatch,
                      .BuildTree = BuildCostMenu},
                     Config, TextDir);
    Edited = nullptr;
    return !SameCosts(OnEntry, Config);
}

} // namespace qv::setup
