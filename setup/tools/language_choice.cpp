/*
 * Runs a two-entry choice field in the help window on a copy of the caller's value, which is
 * written back only on Enter.
 */
#include "setup/tools/language_choice.h"

#include "setup/menus/field_widgets.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"

namespace qv::setup {

namespace {
constexpr int TEXT_DEUTSCH = 13, TEXT_ENGLISH = 14;
constexpr int VALUE_COLUMN = 22, VALUE_WIDTH = 18;
constexpr uint8_t CHOICE_KEY_HELP = 8;
} // namespace

bool EditLanguageChoice(uint8_t& Selected) {
    FieldGlobals.ChoiceCount = 2;
    // Filled from index 1, so that the index equals the value of Selected.
    FieldGlobals.ChoiceTexts[1] = StripMenuMarks(GetText(TEXT_DEUTSCH));
    FieldGlobals.ChoiceTexts[2] = StripMenuMarks(GetText(TEXT_ENGLISH));
    if (Layout.KeyHelpHook != nullptr) Layout.KeyHelpHook(CHOICE_KEY_HELP, false);
    uint8_t Value = Selected;
    uint8_t Result = EXIT_ESC;
    // Exit codes above EXIT_ENTER do not close the dialog; the field opens again.
    do {
        EditChoice(Layout.HelpX + VALUE_COLUMN, Layout.HelpY + 1, ValueAttr, FieldEditAttr,
                   VALUE_WIDTH, Value, Result);
    } while (Result > EXIT_ENTER);
    if (Result != EXIT_ENTER) return false;
    Selected = Value;
    return true;
}

} // namespace qv::setup
