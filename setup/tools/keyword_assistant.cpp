/*
 * Counts the missing keywords, asks once whether to start, then walks the table in order with a
 * question for each missing keyword that can be offered. A Yes sends the entry's command through
 * the menu's IdleHook, and the entry's Changed flag then tells whether a value was stored.
 * AssistantMode is 1 and a screen is pushed during the walk; both are undone after the loop,
 * however it ends.
 */
#include "setup/tools/keyword_assistant.h"

#include <array>

#include "setup/menus/menu.h"
#include "setup/menus/modal_boxes.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_stack.h"
#include "setup/tools/assistant_mode.h"

namespace qv::setup {

namespace {

constexpr int TEXT_ASK_ADD = 332;
constexpr int TEXT_ALL_PRESENT = 334;
constexpr int TEXT_START_1 = 335, TEXT_START_2 = 336;

// Keywords that are never counted as missing: lists and files the set has
// its own ways of adding.
bool LeftOutOfCount(std::string_view Keyword) {
    static constexpr std::array<std::string_view, 4> Names{"BBS_SUBST", "COST", "COLOR", "INCLUDE"};
    for (const std::string_view Name : Names)
        if (Keyword == Name) return true;
    return false;
}

} // namespace

uint8_t AskAddKeyword(std::string_view Keyword) {
    SetTextParams(Keyword, "", "", "");
    uint8_t Answer = ANSWER_CANCEL;
    AskYesNoCancel(2, 2, 38, 7, GetText(TEXT_ASK_ADD), "", "", false, Answer);
    return Answer;
}

void AddMissingKeywords(KeywordFlagTable& Flags) {
    const auto& Table = KeywordTable();
    int Missing = 0;
    for (size_t E = 0; E < KEYWORD_COUNT; ++E)
        if (!Flags[E].Present && !LeftOutOfCount(Table[E].Keyword)) ++Missing;
    if (Missing == 0) {
        ShowOkBox(22, 5, 58, 11, GetText(TEXT_ALL_PRESENT), "", "", true);
        return;
    }
    uint8_t Answer = ANSWER_CANCEL;
    AskYesNoCancel(20, 5, 60, 15, GetText(TEXT_START_1), GetText(TEXT_START_2), "", true, Answer);
    if (Answer != ANSWER_YES) return;

    AssistantMode = 1;
    PushScreen();
    for (size_t E = 0; E < KEYWORD_COUNT; ++E) {
        if (Flags[E].Present) continue;
        MenuGlobals.HighlightChanged = true;
        if (!Table[E].Offerable) continue;
        MenuGlobals.HelpNo = Table[E].HelpNo;
        MenuGlobals.HighlightHook();
        const uint8_t Add = AskAddKeyword(Table[E].Keyword);
        // Cancel ends the whole walk while No only skips this keyword; flags set for earlier
        // keywords stay.
        if (Add == ANSWER_CANCEL) break;
        if (Add != ANSWER_YES) continue;
        // Changed is cleared so that a 1 after the hook can only come from this run of it; the old
        // value is merged back below. With Changed 1 before and Esc in the dialog, the test sees
        // 0, Appended stays as it was, and Changed is 1 again.
        const uint8_t ChangedBefore = Flags[E].Changed;
        Flags[E].Changed = 0;
        MenuGlobals.Command = Table[E].Command;
        MenuGlobals.IdleHook();
        if (Flags[E].Changed) Flags[E].Appended = 1;
        Flags[E].Changed |= ChangedBefore;
    }
    PopScreen();
    AssistantMode = 0;
}

} // namespace qv::setup
