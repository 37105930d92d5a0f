#pragma once
// The setting dialogs behind the main menu's commands. Choosing an item only
// stores its command; the menu's idle hook, DispatchCommand, then runs the
// command's dialog in the help window below the open menu. A dialog edits
// the configuration in place and marks its keyword as changed only when it
// is left with Enter; Esc leaves the value as it was.
//
// Every dialog is one row of a table: a single field (text, number, masked
// text or choice), a switch, or a value chosen in a submenu of the menu.
#include <cstdint>
#include <span>
#include <string_view>

#include "config/keyword_rows.h"

namespace qv::setup {

enum class DialogKind : uint8_t {
    Text,     // a text field
    Number,   // a number field
    Secret,   // a text field that shows '*' for each character
    YesNo,    // a switch: flipped at once from the menu
    Choice,   // a value chosen among a few words in the field
    Submenu,  // a value chosen as an item of a submenu of the menu
    CutLogs,  // three switches, one per kind of log
    List,     // a list of entries, one shown at a time
    Compound, // a dialog of its own (FAX_LOG, BBS_SUBST, the logs)
    File,     // leaving, or loading another configuration file
};

// The command and the row are the keyword's (its row in
// config/keyword_rows.h, its command in the setup's keyword table); the
// name, widths and ranges of the fields are its row's.
struct SettingDialog_T {
    uint16_t Command;
    DialogKind Kind;
    uint8_t Col = 0, Row = 0; // the field, from the help window's corner
    int MaxLen = 0;           // a choice field's width
    std::string_view Charset = {};
    bool Upper = false;
    KeywordId Id = KeywordId::COUNT; // COUNT for the two file commands
};

std::span<const SettingDialog_T> SettingDialogs();
// The row of a command; nullptr when no dialog runs it yet.
const SettingDialog_T* FindSettingDialog(uint16_t Command);

// The dialogs of a single field, a switch or a few switches (not Submenu
// and File, which the dispatcher runs itself).
void RunFieldDialog(const SettingDialog_T& Dialog);

// The main menu's idle hook: runs the dialog of the chosen command.
void DispatchCommand();

} // namespace qv::setup
