// Every dialog of the setup through the headless screen, on configurations a
// sysop writes by hand: each holds every keyword the viewer reads, at its
// widest value or in a form of its own. Opened and left with Enter without
// typing, no dialog changes a byte of the files, and saving makes no backup;
// one edit typed into a keyword's dialog changes that keyword's lines alone,
// and the viewer reads the edit.
//
// A row in a form that once lost its value in its dialog names that fault in
// Fault; such rows run in a test of their own, so that a fault that comes
// back is named.
//
// COLOR and COST lines have a row per area or item, each walked through its
// own dialog: the colour editor's group of the area, the cost editor's
// field, calendar or list.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "config/colors.h"
#include "config/config_reader.h"
#include "config/config_reader_state.h"
#include "config/tariffs.h"
#include "foundation/strings.h"
#include "setup/config/keyword_table.h"
#include "setup/dialogs/color_editor.h"
#include "setup/dialogs/cost_editor.h"
#include "setup/dialogs/holiday_calendar.h"
#include "setup/dialogs/node_mask_editor.h"
#include "setup/dialogs/setting_dialogs.h"
#include "setup/dialogs/tariff_zone_editor.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/main_menu.h"
#include "setup/menus/menu.h"
#include "setup/menus/setup_state.h"
#include "setup/program/setup_main.h"
#include "setup/tools/assistant_mode.h"
#include "tests/setup/editor_test_support.h"
#include "tests/setup/setup_test_support.h"
#include "tests/setup/viewer_values.h"
#include "tests/support/headless_console.h"

namespace qv::test {
namespace {

using namespace qv::setup;
namespace keys = test::keys;

// The program's record (a fixture's own Setup() hides the name).
SetupState_T& State = qv::setup::Setup;

// A text of Width characters: Head, then letters.
std::string Wide(std::string_view Head, size_t Width) {
    std::string Out(Head);
    for (size_t I = 0; Out.size() < Width; ++I)
        Out += static_cast<char>('a' + I % 26);
    return Out.substr(0, Width);
}

// One form of a keyword in the file, the keys that open its dialog's fields
// and leave it with Enter without typing, and one edit with the lines it
// gives.
struct FormRow {
    std::string Keyword;     // as the viewer names it ("COST" for a COST line)
    std::string Lines;       // the keyword's lines in the file, "\r\n" between
    std::string Walk = "\r"; // the keys that pass through the dialog and leave with Enter
    std::string Edit;        // the keys of one edit, ending with Enter; empty: no edit
    std::string Edited;      // the lines after the edit
    std::string Fault;       // the fault this form once showed
    bool ViewerUses = true;  // false: a value this build's viewer reads and drops
    // The dialog: the main menu's command; 0 for the keyword's own dialog
    // by its name; -1 for none (a keyword the setup keeps as written).
    int Command = 0;
    std::function<void()> Run; // a dialog outside the main menu's commands
    // The COLOR area or COST item of the lines: rows of one keyword and item
    // are forms of one another.
    std::string Item;
    // Checks that the viewer holds the edited value (beyond its value of
    // the keyword changing).
    std::function<void()> Holds;
};

std::string Repeat(std::string_view Key, int Times) {
    std::string Out;
    for (int I = 0; I < Times; ++I)
        Out += Key;
    return Out;
}

std::string Bs(int Times) {
    return Repeat(keys::Backspace, Times);
}

// The last character of a one-line value replaced by x.
FormRow TextRow(const std::string& Keyword, const std::string& Value) {
    return {Keyword, Keyword + " " + Value, "\r", std::string(keys::End) + Bs(1) + "x\r",
            Keyword + " " + Value.substr(0, Value.size() - 1) + "x"};
}

// A switch, shown as a field by the keyword assistant, flipped with Space.
FormRow SwitchRow(const std::string& Keyword, bool On) {
    return {Keyword, Keyword + (On ? " Y" : " N"), "\r", " \r", Keyword + (On ? " NO" : " YES")};
}

FormRow NumberRow(const std::string& Keyword, const std::string& Value, const std::string& New) {
    return {Keyword, Keyword + " " + Value, "\r", Bs(static_cast<int>(Value.size())) + New + "\r",
            Keyword + " " + New};
}

FormRow KeptRow(const std::string& Keyword, const std::string& Lines) {
    FormRow R{Keyword, Lines};
    R.Command = -1;
    return R;
}

// An editor of another language module, run on the setup's record.
void InModule(std::string_view Module, const std::function<void()>& Run) {
    ASSERT_EQ(LoadTextModule(Module, SETUP_TEXT_DIR).Status, TextModuleLoad::Loaded);
    SelectTextBlock(TextLanguage::English);
    for (int I = 0; I < 16; ++I)
        FieldGlobals.ColourNames[static_cast<size_t>(I)] = GetText(314 + I);
    Run();
}

// One element's COLOR lines, walked in the colour editor: the walk opens the
// element's group and leaves every colour picker of the group with Enter;
// the edit turns the element's text colour one step on. Held is the byte
// the viewer's table then holds in Field.
FormRow ColourRow(std::string_view Area, std::string_view Element, const std::string& Lines,
                  const std::string& Edited, uint8_t ColorTable_T::*Field, uint8_t Held) {
    const int Group = ColorAreaByName(Area);
    std::vector<std::string_view> Menu; // the group's elements in menu order
    for (const ColourCommand_T& C : ColourCommands())
        if (C.Group == Group) Menu.push_back(ColorAreas()[Group - 1u].Elements[C.Position - 1u]);
    const std::string Open = "\r" + Repeat(keys::Down, Group - 1) + "\r";
    const std::string Leave = Repeat(keys::Esc, 3);
    const auto At = std::find(Menu.begin(), Menu.end(), Element);
    FormRow R{"COLOR", Lines,
              Open + Repeat(std::string("\r\r") + keys::Down, static_cast<int>(Menu.size())) +
                  Leave,
              Open + Repeat(keys::Down, static_cast<int>(At - Menu.begin())) + "\r" + keys::Right +
                  "\r" + Leave,
              Edited};
    R.Run = [] { InModule("COLOR", [] { RunColorEditor(State.Config, SETUP_TEXT_DIR); }); };
    R.Item = Area;
    R.Holds = [Field, Held] { EXPECT_EQ(Colors.*Field, Held); };
    return R;
}

// A COST item's lines, walked in the cost editor's dialog Dialog.
FormRow CostRow(std::string Item, std::string Lines, std::string Walk, std::string Edit,
                std::string Edited, void (*Dialog)(SetupConfig_T&), std::function<void()> Holds) {
    FormRow R{"COST", std::move(Lines), std::move(Walk), std::move(Edit), std::move(Edited)};
    R.Run = [Dialog] { InModule("COST", [Dialog] { Dialog(State.Config); }); };
    R.Item = std::move(Item);
    R.Holds = std::move(Holds);
    return R;
}

class EveryDialog : public ViewerReadsBack<SetupConfigTest> {
  protected:
    void SetUp() override {
        SetupConfigTest::SetUp();
        RunViewerHere();
        ASSERT_NO_FATAL_FAILURE(OpenSetupScreen("MAIN"));
        State.Config = SetupConfig_T{};
        SetDefaults(State.Config, true);
        State.Set = ConfigSet_T{};
        State.MainMenu = Menu_T();
        RebuildMainMenu();
        State.ProgramDir = Temp.dir();
        // The keyword assistant's way: switches and submenu choices are
        // fields that Enter leaves as they are.
        AssistantMode = 1;
        // A dialog that waits for more keys than its row gives fails the
        // case and is left with Esc.
        Con.Term().SetStarvedHandler([this] {
            std::string Screen;
            for (int Y = 1; Y <= 25; ++Y)
                Screen += Con.RowTrimmed(Y) + "\n";
            ADD_FAILURE() << "a dialog waits for more keys:\n" << Screen;
            Con.Keys(keys::Esc).Pause(2);
        });
        for (const char* Log : {"line0.log", "line1.log", "line2.log", "line3.log", "line4.log",
                                "lineB.log", "lineC.log", "lineD.log", "lineE.log", "one.log",
                                "a.log", "bbs1.log", "two.log", "bg.log"})
            Temp.write(Log, "");
        Temp.write("MORE.CFG", MORE);
        // The directory of the widest paths: the viewer opens its own log there.
        std::filesystem::create_directory(Temp.dir() + "p");
        Rows = MakeRows();
    }
    void TearDown() override {
        AssistantMode = 0;
        State.MainMenuRoot.reset();
        State.Choices = MainMenuChoices_T{};
        State.MainMenu = Menu_T();
        FreeTextModule();
        ViewerReadsBack<SetupConfigTest>::TearDown();
    }

    std::vector<FormRow> MakeRows() const {
        const std::string D = Temp.dir();
        const std::string Path = Wide(D + "p/", CFG_PATH_LEN);
        const std::string Text = Wide("Text ", CFG_TEXT_LEN);
        std::vector<FormRow> R;
        // ---- General
        R.push_back({"LANGUAGE", "LANGUAGE English", "\r", " \r", "LANGUAGE Deutsch"});
        R.push_back({"BBSNAME", "BBSNAME \"" + Wide("Harbour ", CFG_TEXT_LEN) + "\"", "\r",
                     std::string(keys::End) + Bs(1) + "x\r",
                     "BBSNAME " + Wide("Harbour ", CFG_TEXT_LEN - 1) + "x"});
        R.push_back(TextRow("SYSOP", Wide("Hans ", CFG_TEXT_LEN)));
        R.push_back({"AKA", "AKA 2:240/1\r\nAKA 2:240/2.65535", "\r", Bs(1) + "3\r",
                     "AKA 2:240/3\r\nAKA 2:240/2.65535"});
        R.push_back(TextRow("DATE_FORMAT", "DD.MM.YYYY"));
        {
            FormRow Odd = TextRow("DATE_FORMAT", "DD. MMM YYYY (YY)");
            Odd.Fault = "DATE_FORMAT: the dialog cuts the value to 12 characters";
            R.push_back(Odd);
        }
        // ---- Mailer and BBS
        R.push_back({"MAILER", "MAILER BINK", "\r", " \r", "MAILER TM"});
        // A binkd system: its mailer described by a definition file.
        R.push_back({"MAILER", "MAILER MSD", "\r\r", "", ""});
        R.push_back({"MAILER", "MAILER BINK\r\nMAILER [2] FD", "\r\r", " \r\r",
                     "MAILER TM\r\nMAILER [2] FD"});
        R.push_back(TextRow("MAILER_SD", Path));
        R.push_back({"BBS", "BBS MAX", "\r", " \r", "BBS PRO"});
        R.push_back({"BBS", "BBS BSD", "\r\r", "", ""});
        R.push_back(TextRow("BBS_SD", Wide(D + "bbs/", 80)));
        R.push_back({"BBS_SUBST", "BBS_SUBST 2 1\r\nBBS_SUBST 3 NO", "\r",
                     std::string(keys::Tab) + Bs(1) + "1\r", "BBS_SUBST 1 1\r\nBBS_SUBST 3 NO"});
        {
            FormRow Odd{"BBS_SUBST", "BBS_SUBST 7 1", Repeat(keys::Tab, 3) + "\r"};
            Odd.Fault = "BBS_SUBST: passing through the task field clamps 7 to MAX_TASKS";
            R.push_back(Odd);
        }
        R.push_back(SwitchRow("MULTI_LINE", true));
        R.push_back(NumberRow("MAX_TASKS", "3", "4"));
        R.push_back(NumberRow("MAX_TASKS", "55", "4"));
        R.push_back({"BEGIN_COUNT", "BEGIN_COUNT 1", "\r", Bs(1) + "B\r", "BEGIN_COUNT B"});
        R.push_back({"BEGIN_COUNT", "BEGIN_COUNT B", "\r", Bs(1) + "c\r", "BEGIN_COUNT c"});
        R.push_back({"EXT_MAILER", "EXT_MAILER " + Wide("PPP ", 30), "\r", Bs(1) + "x\r",
                     "EXT_MAILER " + Wide("PPP ", 29) + "x"});
        // Every line names a mailer; the dialog edits the first.
        R.push_back({"EXT_MAILER", "EXT_MAILER PPP\r\nEXT_MAILER IP", "\r",
                     std::string(keys::End) + "x\r", "EXT_MAILER PPPx\r\nEXT_MAILER IP"});
        // ---- Files
        // Archived by ARC_LOGS until the line names a choice.
        R.push_back({"MAILER_LOG", "MAILER_LOG " + D + "line$TASK$.log,Line $TASK$",
                     Repeat(keys::Tab, 8) + "\r", Repeat(keys::Tab, 3) + " \r",
                     "MAILER_LOG " + D + "line$TASK$.log,Line $TASK$,NO_ARC"});
        R.push_back({"MAILER_LOG",
                     "MAILER_LOG " + D +
                         "line$TASK$.log,Line $TASK$,NO_ARC,-1,-1,-1,-1\r\n"
                         "MAILER_LOG [1] " +
                         D + "one.log,One,ARC,,,30,14",
                     Repeat(keys::Tab, 3) + keys::PgDn + Repeat(keys::Tab, 8) + "\r",
                     std::string(keys::PgDn) + Repeat(keys::Tab, 3) + " \r",
                     "MAILER_LOG " + D +
                         "line$TASK$.log,Line $TASK$,NO_ARC,-1,-1,-1,-1\r\n"
                         "MAILER_LOG [1] " +
                         D + "one.log,One,NO_ARC,,,30,14"});
        R.push_back({"BBS_LOG", "BBS_LOG " + D + "bbs1.log,BBS", Repeat(keys::Tab, 8) + "\r",
                     Repeat(keys::Tab, 3) + " \r", "BBS_LOG " + D + "bbs1.log,BBS,NO_ARC"});
        R.push_back({"LOG", "LOG " + D + "a.log,A,BINK,ARC,100,50,3,2\r\nLOG " + D + "two.log,Two",
                     Repeat(keys::Tab, 8) + keys::PgDn + Repeat(keys::Tab, 3) + "\r",
                     std::string(keys::Tab) + "x\r",
                     "LOG " + D + "a.log,Ax,BINK,ARC,100,50,3,2\r\nLOG " + D + "two.log,Two"});
        R.push_back(TextRow("QV_LOG", Path));
        R.push_back(TextRow("EMSI_LOG", Path));
        R.push_back(TextRow("SAVE_FILE", Wide(D + "save/", 200)));
        R.push_back(SwitchRow("ARC_CHG_LOG_EXT", false));
        R.push_back(TextRow("SEMA", Wide(D + "sema/", 200) + "/"));
        R.back().Edited = "SEMA " + Wide(D + "sema/", 200) + "x";
        for (const char* Sema : {"RESCAN_SEMA", "REREAD_SEMA", "REINDEX_SEMA", "TERMINATE_SEMA"})
            R.push_back(TextRow(Sema, "FLAG.NOW"));
        for (const char* Interval : {"REREAD_INT", "REINDEX_INT", "TERMINATE_INT", "NEW_MAIL_INT"})
            R.push_back(NumberRow(Interval, "30", "45"));
        R.push_back(NumberRow("NEW_MAIL_INT", "99999", "45"));
        R.push_back(TextRow("FAX_VIEWER", Wide("view ", 200)));
        R.push_back(TextRow("FAX_VIEWER/2", Wide("view2 ", 200)));
        R.back().ViewerUses = false; // the OS/2 build's own
        R.push_back(TextRow("FAX_PATH", Wide(D + "fax/", 200)));
        R.push_back({"FAX_LOG", "FAX_LOG BGFAX," + D + "bg.log,Bgfax log",
                     Repeat(keys::Tab, 3) + "\r", " \r",
                     "FAX_LOG T-Mail," + D + "bg.log,Bgfax log"});
        // The name is the rest of the line: commas and semicolons are part of it.
        R.push_back({"FAX_CALLER", "FAX_CALLER 0421,Joe, Jr.; Bremen",
                     std::string(keys::Tab) + "\r", std::string(keys::Tab) + "x\r",
                     "FAX_CALLER 0421,Joe, Jr.; Bremenx"});
        R.push_back({"REPLACE_IN_FAXNR", "REPLACE_IN_FAXNR +49,0\r\nREPLACE_IN_FAXNR 0421,",
                     std::string(keys::Tab) + keys::PgDn + keys::Tab + "\r", Bs(1) + "8\r",
                     "REPLACE_IN_FAXNR +48,0\r\nREPLACE_IN_FAXNR 0421,"});
        R.push_back(SwitchRow("SHOW_FAX_PRIMARILY", true));
        R.push_back(TextRow("FAX_SET_AKA", Text));
        R.push_back(TextRow("NETMAIL", Wide(D + "netmail/", 200)));
        R.push_back(TextRow("NEWMAIL_NM", Wide(D + "newmail/", 200)));
        R.push_back(TextRow("EDITOR", Wide("edit ", 200)));
        R.push_back(TextRow("EDITOR/2", Wide("edit2 ", 200)));
        R.back().ViewerUses = false; // the OS/2 build's own
        R.push_back(TextRow("OLUSER_SET_AKA", Text));
        R.push_back(
            {"OLUSER_SHOW_LOG", "OLUSER_SHOW_LOG MAILER", "\r", " \r", "OLUSER_SHOW_LOG ASK"});
        // ---- Reports and statistics
        R.push_back(TextRow("STATIST_TEXT", Wide(D + "stat/", 200)));
        R.push_back(TextRow("STATIST_TEMPLATE", Path));
        R.push_back({"WEEKLY_STAT_ON", "WEEKLY_STAT_ON 3", "\r", " \r", "WEEKLY_STAT_ON 4"});
        R.push_back(NumberRow("MONTHLY_STAT_ON", "15", "16"));
        R.push_back(
            {"MONTHLY_STAT_ON", "MONTHLY_STAT_ON LAST", "\r", Bs(4) + "7\r", "MONTHLY_STAT_ON 7"});
        R.push_back(SwitchRow("SHOW_EMPTY_STAT", false));
        R.push_back(SwitchRow("DETAILED_STAT", true));
        R.push_back(TextRow("STAT_NM_SUBJ", Text));
        R.push_back(TextRow("STAT_EM_SUBJ", Text));
        R.push_back(SwitchRow("REPORT_TO_SYSOP", true));
        R.push_back({"REPORT_TO",
                     "REPORT_TO " + Wide("Hans ", CFG_REPORT_NAME_LEN) +
                         ",2:240/1000.1,-CRASH,/HLD,HANS.TPL\r\nREPORT_TO Mona,2:240/7",
                     Repeat(keys::Tab, 7) + keys::PgDn + "\r", Bs(1) + "x\r",
                     "REPORT_TO " + Wide("Hans ", CFG_REPORT_NAME_LEN - 1) +
                         "x,2:240/1000.1,-CRASH,/HLD,HANS.TPL\r\nREPORT_TO Mona,2:240/7"});
        R.push_back(TextRow("REPORT_TEMPLATE", Path));
        R.push_back(TextRow("REPORT_TEXT", Wide(D + "report/", 200)));
        R.push_back(SwitchRow("APPEND", true));
        R.push_back(SwitchRow("SHOW_EMPTY_REPORT", false));
        R.push_back(TextRow("REP_NM_SUBJ", Text));
        R.push_back(TextRow("REP_EM_SUBJ", Text));
        // ---- Netmail and packets
        R.push_back(SwitchRow("KILL_NETMAIL", true));
        R.push_back(TextRow("USER_NM_TEMPLATE", Path));
        R.push_back(SwitchRow("CREATE_NM_AS_PKT", false));
        R.push_back(TextRow("NM_AREA", Text));
        R.push_back(TextRow("CALLER_SUBJ", Text));
        R.push_back(TextRow("PKT_AREA", "STATISTICS.LOCAL"));
        R.back().Edited = "PKT_AREA STATISTICS.LOCAX"; // the field upper-cases
        R.push_back(TextRow("PKT_PATH", Wide(D + "pkt/", 200)));
        R.push_back(TextRow("PKT_ORIGIN", Text));
        R.push_back({"PKT_AKA", "PKT_AKA 2:240/1000.65535", "\r",
                     std::string(keys::End) + Bs(1) + "4\r", "PKT_AKA 2:240/1000.65534"});
        R.push_back(TextRow("PKT_PASSWORD", "PLOMBY12"));
        // ---- Cutting and archiving
        R.push_back(NumberRow("CUT_DAYS", "14", "0"));
        R.push_back(NumberRow("CUT_DAYS", "-1", "21"));
        R.push_back({"CUT_LOGS", "CUT_LOGS MB", "\r", " \r", "CUT_LOGS B"});
        R.push_back(NumberRow("CUT_AFTER_DAYS", "30", "40"));
        R.push_back(NumberRow("CUT_SIZE_ABOVE", "999999999", "300000"));
        R.push_back(NumberRow("CUT_TO_SIZE", "100000", "100001"));
        R.push_back(SwitchRow("ARC_LOGS", true));
        R.push_back(TextRow("ARC_NAME", "@day@@month@@year@"));
        R.push_back(TextRow("ARC_PACKER", Wide("pack @archive@ @files@ ", 200)));
        R.push_back(TextRow("ARC_PATH", Wide(D + "arc/", 200)));
        // ---- Viewer options
        for (const char* Switch :
             {"EXIT_PROMPT", "TIME_SLICES", "SEARCH_ALL", "FILTER_EXTRACT", "SHOW_USER",
              "USE_INDEX", "FD_SCRIPT", "SHOW_ALL", "SAVE_LAST", "INTRO", "HIDE_SMALL_ERRORS",
              "SHOW_SYSOP_IN_LIST", "START_IN_OUTBOUND", "NO_PATHS_IN_FILELIST",
              "NO_PATHS_IN_LOG_EXTRACT", "START_AT_BOTTOM", "NEW_MAIL_FLAG"})
            R.push_back(SwitchRow(Switch, true));
        // On, by the lastread file.
        R.push_back({"NEW_MAIL_FLAG", "NEW_MAIL_FLAG L", "\r", " \r", "NEW_MAIL_FLAG NO"});
        R.push_back(NumberRow("LINES", "50", "43"));
        R.push_back(NumberRow("SAVER", "10", "15"));
        R.push_back(TextRow("SAVER_TEXT", Text));
        R.push_back({"HIDE_LINE", "HIDE_LINE Rescan,5\r\nHIDE_LINE Ring,0", "\r", "s\r",
                     "HIDE_LINE Rescans,5\r\nHIDE_LINE Ring,0"});
        {
            FormRow Odd{"HIDE_LINE", "HIDE_LINE Using:,13,+", "\r", "s\r",
                        "HIDE_LINE Using:s,13,+"};
            Odd.Fault = "HIDE_LINE Using:,13,+ is used by the viewer but not listed";
            R.push_back(Odd);
        }
        R.push_back({"START_APP", "START_APP W", "\r", " \r", "START_APP F"});
        // ---- The colour and tariff files' keywords, edited in their editors
        // The colour editor's list of line rules; the tariff editor's nodes.
        R.push_back({"HIGHLIGHT_LINE", "HIGHLIGHT_LINE CONNECT,3,LGREEN,BLACK", keys::Esc,
                     std::string(keys::Down) + "\r" + "S\r" + keys::Esc,
                     "HIGHLIGHT_LINE CONNECTS,3,LGREEN,BLACK"});
        R.back().Run = [] {
            InModule("COLOR", [] { RunColorEditor(State.Config, SETUP_TEXT_DIR); });
        };
        R.push_back(KeptRow("HIGHLIGHT", "HIGHLIGHT ERROR,LRED"));
        R.push_back(KeptRow("HIGHLIGHT_IF", "HIGHLIGHT_IF Terminate,WHITE,BLUE"));
        // An area's edited element is written as the setup writes it; the
        // setup's own DESKTOP WINDOW, which the viewer skips, stays as typed.
        R.push_back(ColourRow("DESKTOP", "KEYS",
                              "COLOR DESKTOP WINDOW BLUE\r\nCOLOR DESKTOP KEYS RED LGRAY",
                              "COLOR DESKTOP WINDOW BLUE\r\nCOLOR DESKTOP KEYS    MAGENTA LGRAY",
                              &ColorTable_T::DesktopKeys, 0x75));
        // The viewer keeps MAIN ERROR with bit 7 inverted.
        R.push_back(ColourRow("MAIN", "ERROR", "COLOR MAIN ERROR LRED",
                              "COLOR MAIN ERROR  LMAGENTA BLACK", &ColorTable_T::MainError, 0x8D));
        R.push_back(ColourRow("INFO", "DATA", "color info data lgray blue",
                              "COLOR INFO DATA   GRAY BLUE", &ColorTable_T::InfoData, 0x18));
        R.push_back(ColourRow("STATE", "ITEM", "COLOR STATE ITEM 11 0",
                              "COLOR STATE ITEM   LRED BLACK", &ColorTable_T::StateItem, 0x0C));
        R.push_back(ColourRow("LOG", "TEXT", "COLOR LOG TEXT YELLOW BLUE",
                              "COLOR LOG TEXT   WHITE BLUE", &ColorTable_T::LogText, 0x1F));
        // White steps on to black.
        R.push_back(ColourRow("INPUT", "INPUT", "COLOR INPUT INPUT WHITE CYAN",
                              "COLOR INPUT INPUT  BLACK CYAN", &ColorTable_T::InputInput, 0x30));
        R.push_back(ColourRow("CHOOSE", "BAR", "COLOR CHOOSE BAR YELLOW BLUE",
                              "COLOR CHOOSE BAR    WHITE BLUE", &ColorTable_T::ChooseBar, 0x1F));
        R.push_back(ColourRow("ERROR", "WINDOW", "COLOR ERROR WINDOW WHITE RED",
                              "COLOR ERROR WINDOW BLACK RED", &ColorTable_T::ErrorWindow, 0x40));
        R.push_back(ColourRow("NOTES", "WINDOW", "COLOR NOTES WINDOW YELLOW BLUE",
                              "COLOR NOTES WINDOW WHITE BLUE", &ColorTable_T::NotesWindow, 0x1F));
        R.push_back(ColourRow("FIND", "HIGHLIGHT", "COLOR FIND HIGHLIGHT LCYAN BLUE",
                              "COLOR FIND HIGHLIGHT LRED BLUE", &ColorTable_T::FindHighlight,
                              0x1C));
        // The zone editor's first band: 90 seconds a unit.
        R.push_back(CostRow(
            "ZONE", "COST ZONE 1 00:00 24:00 60\r\nCOST ZONE 3 00:00 24:00 22.5 +++++-- 0,25", "\r",
            Repeat(keys::Right, 6) + "090\r",
            "COST ZONE 1 00:00 24:00 90\r\nCOST ZONE 3 00:00 24:00 22.5 +++++-- 0,25",
            [](SetupConfig_T& C) { RunZoneEditor(C); },
            [] {
                ASSERT_FALSE(TariffZones.empty());
                EXPECT_DOUBLE_EQ(TariffZones[0].UnitSeconds, 90);
            }));
        R.push_back(CostRow(
            "NODES", "COST NODES 2:240/* 3 ; Germany", "\r",
            std::string(keys::Down) + keys::Down + keys::Tab + " " + Bs(3) + "1/*\r\r",
            "COST NODES 2:241/* 3 ; Germany", [](SetupConfig_T& C) { RunNodeEditor(C); },
            [] {
                ASSERT_FALSE(TariffNodes.empty());
                EXPECT_EQ(TariffNodes[0].Pattern, "2:241/*");
            }));
        R.push_back(CostRow("UNIT", "COST UNIT 0.12", "\r", Bs(4) + "0.15\r", "COST UNIT 0.15",
                            EditUnitPrice, [] { EXPECT_DOUBLE_EQ(UnitPrice, 0.15); }));
        R.push_back(CostRow("CURRENCY", "COST CURRENCY EUR", "\r", Bs(3) + "DM\r",
                            "COST CURRENCY DM", EditCurrency,
                            [] { EXPECT_EQ(qv::CostCurrency, "DM"); }));
        // The calendar opens on 1 January.
        R.push_back(CostRow(
            "HOLIDAY", "COST HOLIDAY 2412", "\r", " \r", "COST HOLIDAY 0101\r\nCOST HOLIDAY 2412",
            [](SetupConfig_T& C) { EditHolidays(C); },
            [] {
                ASSERT_EQ(Holidays.size(), 2u);
                EXPECT_EQ(Holidays[0].Day, 1);
                EXPECT_EQ(Holidays[0].Month, 1);
            }));
        R.push_back(KeptRow("COST", "COST READ_FROM_LOG N"));
        R.back().Item = "READ_FROM_LOG";
        // ---- Keywords the setup has no dialog for: kept as written.
        R.push_back(KeptRow("MINUTES_ONLINE", "MINUTES_ONLINE 600"));
        R.push_back(KeptRow("DAILY_STAT_ALWAYS", "DAILY_STAT_ALWAYS N ; not daily"));
        R.push_back(KeptRow("MIX_TASKS", "mix_tasks Yes"));
        R.push_back(
            KeptRow("SUSPEND_MAILER", "SUSPEND_MAILER sleep.sem,wake.sem,90,DEL_SLEPT_SEMA\r\n"
                                      "SUSPEND_MAILER " +
                                          D + "two.sem," + D + "up.sem"));
        R.push_back(KeptRow("TOSS_SEMA", "TOSS_SEMA " + Wide(D + "toss/", 200)));
        R.push_back(KeptRow("USE_P2K", "USE_P2K Y\r\nUSE_P2K N"));
        R.push_back(KeptRow("ZQ_FEATURE", "ZQ_FEATURE  y"));
        R.push_back(KeptRow("INCLUDE", "INCLUDE MORE.CFG"));
        return R;
    }

    // The file of variant V: of each keyword its V-th form that passes (all
    // forms with WithFaults), else its first.
    std::string FileOf(size_t V, bool WithFaults, std::vector<const FormRow*>* Used = nullptr) {
        std::map<std::string, std::vector<const FormRow*>> ByKeyword;
        std::vector<std::string> Order;
        for (const FormRow& Row : Rows) {
            if (!Row.Fault.empty() && !WithFaults) continue;
            const std::string Key = FormsKey(Row);
            if (!ByKeyword.contains(Key)) Order.push_back(Key);
            ByKeyword[Key].push_back(&Row);
        }
        std::string File;
        for (const std::string& Keyword : Order) {
            const std::vector<const FormRow*>& Forms = ByKeyword[Keyword];
            const FormRow* Row = Forms[V < Forms.size() ? V : 0];
            File += Row->Lines + "\r\n";
            if (Used) Used->push_back(Row);
        }
        return File;
    }
    size_t Variants() const {
        std::map<std::string, size_t> Count;
        size_t Most = 0;
        for (const FormRow& Row : Rows)
            Most = std::max(Most, ++Count[FormsKey(Row)]);
        return Most;
    }
    static std::string FormsKey(const FormRow& Row) { return Row.Keyword + " " + Row.Item; }

    ViewerValues ValuesOf(const std::string& Text, const std::string& Name) {
        const std::string Path = Temp.write(Name, Text);
        ResetConfiguration();
        Messages.clear();
        ViewerReads(Path);
        CloseProgramLog();
        return ReadViewerValues();
    }

    void Open(const std::string& Text) {
        ASSERT_EQ(LoadTextModule("MAIN", SETUP_TEXT_DIR).Status, TextModuleLoad::Loaded);
        SelectTextBlock(TextLanguage::English);
        Temp.write("MORE.CFG", MORE);
        std::filesystem::remove(Temp.dir() + "QUORV.CFG.BAK");
        std::filesystem::remove(Temp.dir() + "MORE.CFG.BAK");
        ASSERT_TRUE(ReadConfiguration(Temp.write("QUORV.CFG", Text), true));
        // The file holds a packet password: the notice of its rights is no dialog of these.
        State.PasswordNoticeGiven = true;
        SyncMenuChoices(State.Choices, State.Config);
        RebuildMainMenu();
    }

    // Keys one at a time, each as a terminal sends it.
    void PushKeys(std::string_view Keys) {
        while (!Keys.empty()) {
            size_t Length = 1;
            // Esc alone is pushed alone.
            if (Keys.front() == '\x1b' && Keys.size() > 2 && (Keys[1] == 'O' || Keys[1] == '[')) {
                Length = Keys[1] == 'O' ? 3 : Keys.find_first_of("ABCDFHPQRSZ~", 2) + 1;
            }
            Con.Keys(Keys.substr(0, Length));
            Keys.remove_prefix(Length);
        }
    }

    // Runs the dialog of Row with Keys.
    void RunDialog(const FormRow& Row, const std::string& Keys) {
        SCOPED_TRACE(Row.Keyword + ": " + Row.Lines);
        if (Row.Run) {
            PushKeys(Keys);
            Row.Run();
            EXPECT_TRUE(Con.Term().ScriptDone()) << "keys left after " << Row.Keyword;
            return;
        }
        if (Row.Command < 0) return;
        int Command = Row.Command;
        for (const SettingDialog_T& D : SettingDialogs())
            if (Command == 0 && D.Id != KeywordId::COUNT && RowOf(D.Id).Keyword == Row.Keyword)
                Command = D.Command;
        ASSERT_GT(Command, 0) << "no dialog for " << Row.Keyword;
        PushKeys(Keys);
        MenuGlobals.Command = static_cast<uint16_t>(Command);
        DispatchCommand();
        EXPECT_TRUE(Con.Term().ScriptDone()) << "keys left after " << Row.Keyword;
    }

    // Every dialog of variant V's file opened and left with Enter, the setup
    // saved: no file changed, no backup made.
    void WalkAndSave(size_t V, bool WithFaults) {
        std::vector<const FormRow*> Used;
        const std::string Text = FileOf(V, WithFaults, &Used);
        SCOPED_TRACE("variant " + std::to_string(V));
        ASSERT_NO_FATAL_FAILURE(Open(Text));
        for (const FormRow* Row : Used)
            RunDialog(*Row, Row->Walk);
        ASSERT_TRUE(SaveConfiguration());
        EXPECT_EQ(Temp.read("QUORV.CFG"), Text);
        EXPECT_EQ(Temp.read("MORE.CFG"), MORE);
        EXPECT_FALSE(std::filesystem::exists(Temp.dir() + "QUORV.CFG.BAK"));
        EXPECT_FALSE(std::filesystem::exists(Temp.dir() + "MORE.CFG.BAK"));
    }

    // Row's edit typed into its dialog: only its lines change, and the viewer
    // reads the edit and every other value as before.
    void EditAndSave(const FormRow& Row, bool WithFaults) {
        if (Row.Edited.empty()) return;
        SCOPED_TRACE(Row.Keyword + ": " + Row.Lines);
        size_t V = 0;
        std::string Text;
        for (; V < Variants(); ++V) {
            std::vector<const FormRow*> Used;
            Text = FileOf(V, WithFaults, &Used);
            if (std::find(Used.begin(), Used.end(), &Row) != Used.end()) break;
        }
        const size_t At = Text.find(Row.Lines + "\r\n");
        ASSERT_NE(At, std::string::npos);
        std::string Meant = Text;
        Meant.replace(At, Row.Lines.size(), Row.Edited);
        Temp.write("MORE.CFG", MORE);
        const ViewerValues Before = ValuesOf(Text, "ORIGINAL.CFG");
        ASSERT_NO_FATAL_FAILURE(Open(Text));
        RunDialog(Row, Row.Edit);
        ASSERT_TRUE(SaveConfiguration());
        const std::string Saved = Temp.read("QUORV.CFG");
        EXPECT_EQ(Saved, Meant);
        const ViewerValues After = ValuesOf(Saved, "QUORV.CFG");
        if (Row.ViewerUses) {
            EXPECT_NE(After.at(Row.Keyword), Before.at(Row.Keyword))
                << "the viewer missed the edit";
        }
        if (Row.Holds) Row.Holds();
        for (const auto& [Other, Value] : Before) {
            if (ViewerValueDependsOn(Other, Row.Keyword)) continue;
            EXPECT_EQ(After.at(Other), Value) << Other << " changed; saved as:\n" << Saved;
        }
    }

    // The file the main file includes.
    static constexpr const char* MORE = "COLOR DESKTOP BACK WHITE BLUE\r\n";

    HeadlessConsole Con;
    std::vector<FormRow> Rows;
};

TEST_F(EveryDialog, TheFilesHoldEveryKeywordTheViewerReadsAndEveryDialogHasARow) {
    std::set<std::string> Named;
    for (const FormRow& Row : Rows)
        Named.insert(Row.Keyword);
    for (const cfg::Keyword_T& K : cfg::ConfigKeywords())
        EXPECT_TRUE(Named.contains(std::string(K.Name))) << K.Name;
    for (const SettingDialog_T& D : SettingDialogs()) {
        if (D.Kind == DialogKind::File) continue;
        const std::string Keyword(RowOf(D.Id).Keyword);
        EXPECT_TRUE(Named.contains(Keyword)) << Keyword;
    }
    // The viewer reads the file of the widest values without a message.
    ValuesOf(FileOf(0, false), "CHECK.CFG");
    EXPECT_TRUE(Messages.empty()) << Messages.front();
}

TEST_F(EveryDialog, LeftWithEnterNoDialogChangesAByteAndSavingMakesNoBackup) {
    for (size_t V = 0; V < Variants(); ++V)
        WalkAndSave(V, false);
}

TEST_F(EveryDialog, OneEditChangesItsKeywordsLinesAloneAndTheViewerReadsIt) {
    for (const FormRow& Row : Rows)
        if (Row.Fault.empty()) EditAndSave(Row, false);
}

// The forms that once showed the fault named in their row's Fault.
TEST_F(EveryDialog, FormsOfKnownFaultsSurviveTheirDialogs) {
    for (size_t V = 0; V < Variants(); ++V)
        WalkAndSave(V, true);
    for (const FormRow& Row : Rows) {
        if (Row.Fault.empty()) continue;
        SCOPED_TRACE(Row.Fault);
        EditAndSave(Row, true);
    }
}

} // namespace
} // namespace qv::test
