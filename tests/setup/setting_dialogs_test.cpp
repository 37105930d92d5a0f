// The setting dialogs, run by the dispatcher as the main menu runs them:
// a command is chosen, keys are typed into its field, and the record and
// the keyword's Changed flag are checked.
#include "setup/dialogs/setting_dialogs.h"

#include <sys/stat.h>

#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "foundation/program_log.h"
#include "setup/config/keyword_table.h"
#include "setup/dialogs/item_help.h"
#include "setup/menus/key_help.h"
#include "setup/menus/main_menu.h"
#include "setup/menus/setup_state.h"
#include "setup/program/setup_main.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/video_screen.h"
#include "setup/tools/assistant_mode.h"
#include "tests/setup/editor_test_support.h"
#include "tests/setup/viewer_values.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"

namespace qv::setup {
namespace {

namespace keys = test::keys;

// The program's record (a fixture's own Setup() hides the name).
SetupState_T& State = qv::setup::Setup;

class SettingDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::OpenSetupScreen("MAIN"));
        Layout.KeyHelpHook = PaintMainKeyHelp;
        State.Config = SetupConfig_T{};
        SetDefaults(State.Config, true);
        State.Set = ConfigSet_T{};
        AssistantMode = 0;
        State.MainMenu = Menu_T();
        RebuildMainMenu();
    }
    void TearDown() override {
        State.MainMenuRoot.reset();
        State.Choices = MainMenuChoices_T{};
        State.MainMenu = Menu_T();
        FreeTextModule();
    }

    void Run(uint16_t Command) {
        MenuGlobals.Command = Command;
        DispatchCommand();
        EXPECT_EQ(MenuGlobals.Command, 0);
    }
    bool Changed(std::string_view Keyword) const {
        return State.Set.Flags[static_cast<size_t>(KeywordIndex(Keyword))].Changed != 0;
    }
    static std::string Erase(int N) {
        std::string Keys;
        for (int I = 0; I < N; ++I)
            Keys += keys::Backspace;
        return Keys;
    }

    test::HeadlessConsole Con;
};

TEST_F(SettingDialogTest, OnlyEnterStoresAndMarksATextField) {
    State.Config.Sysop = "Old";
    Con.Keys("x").Keys(keys::Tab).Keys("y").Keys(keys::Esc);
    Run(4);
    EXPECT_EQ(State.Config.Sysop, "Old");
    EXPECT_FALSE(Changed("SYSOP"));

    // Tab re-enters the same field; Enter stores.
    Con.Keys(Erase(3)).Keys("Jane").Keys(keys::Tab).Keys(" Doe").Keys(keys::Enter);
    Run(4);
    EXPECT_EQ(State.Config.Sysop, "Jane Doe");
    EXPECT_TRUE(Changed("SYSOP"));
}

TEST_F(SettingDialogTest, ATextAsLongAsTheViewerKeepsItSurvivesEnter) {
    State.Config.DateFormat = "DD. MMM YYYY (YY)";
    Con.Keys(keys::Enter);
    Run(6);
    EXPECT_EQ(State.Config.DateFormat, "DD. MMM YYYY (YY)");
    // The field takes as many characters as the viewer keeps, no more.
    Con.Keys(Erase(20)).Keys(std::string(70, 'D')).Keys(keys::Enter);
    Run(6);
    EXPECT_EQ(State.Config.DateFormat, std::string(CFG_TEXT_LEN, 'D'));
}

TEST_F(SettingDialogTest, PathFieldsKeepTheirCaseAndTakeSlashesAndMacros) {
    State.Config.Netmail.clear();
    Con.Keys("$ENV:HOME$/Fido/netmail").Keys(keys::Enter);
    Run(38);
    EXPECT_EQ(State.Config.Netmail, "$ENV:HOME$/Fido/netmail");
}

TEST_F(SettingDialogTest, TextRulesOfSingleFields) {
    struct Case {
        uint16_t Command;
        std::string Typed;
        std::function<std::string()> Value;
        std::string Stored;
        bool Marked;
    };
    const Case Cases[] = {
        {12, "1a", [] { return State.Config.BeginCount; }, "1", true},
        {12, "12", [] { return State.Config.BeginCount; }, "12", true},
        // One letter alone is a task to the viewer; "ab" would be task 1.
        {12, "ab1", [] { return State.Config.BeginCount; }, "a", true},
        // A letter in upper case is a task as well; an emptied field would be
        // no task at all and is refused.
        {12, "B", [] { return State.Config.BeginCount; }, "B", true},
        {12, "", [] { return State.Config.BeginCount; }, "", false},
        {47, "last", [] { return State.Config.MonthlyStatOn; }, "LAST", true},
        {47, "15", [] { return State.Config.MonthlyStatOn; }, "15", true},
        // 0 is the viewer's "off".
        {47, "0", [] { return State.Config.MonthlyStatOn; }, "0", true},
        // A day that is none is refused: the value and the flag stay.
        {47, "32", [] { return State.Config.MonthlyStatOn; }, "", false},
        {47, "x", [] { return State.Config.MonthlyStatOn; }, "", false},
        // The value the field showed is taken back as it stands.
        {47, "", [] { return State.Config.MonthlyStatOn; }, "", true},
        // Subjects take blanks and "$".
        {50, "Stats of $DATE$", [] { return State.Config.StatNmSubj; }, "Stats of $DATE$", true},
        {76, "Log@X.ZIP", [] { return State.Config.ArcName; }, "og@", true},
    };
    for (const Case& C : Cases) {
        SetUp();
        State.Config.BeginCount.clear();
        State.Config.MonthlyStatOn.clear();
        State.Config.StatNmSubj.clear();
        State.Config.ArcName.clear();
        Con.Keys(C.Typed).Keys(keys::Enter);
        Run(C.Command);
        const std::string Keyword(RowOf(FindSettingDialog(C.Command)->Id).Keyword);
        EXPECT_EQ(C.Value(), C.Stored) << C.Command << " " << C.Typed;
        EXPECT_EQ(Changed(Keyword), C.Marked) << C.Command << " " << C.Typed;
        TearDown();
    }
}

TEST_F(SettingDialogTest, NumberFieldsKeepTheirBoundsAndTheFullRange) {
    // The ranges are the viewer's: an interval up to 65535 seconds, a bigger
    // number is brought down to it.
    State.Config.RereadInt = 5;
    Con.Keys(Erase(5)).Keys("99999").Keys(keys::Enter);
    Run(26);
    EXPECT_EQ(State.Config.RereadInt, 65535);
    EXPECT_TRUE(Changed("REREAD_INT"));

    Con.Keys(Erase(9)).Keys("999999999").Keys(keys::Enter);
    Run(73);
    EXPECT_EQ(State.Config.CutToSize, 999999999);

    // SAVER 0 (never) and MAX_TASKS up to the viewer's 50 tasks.
    Con.Keys(Erase(3)).Keys("0").Keys(keys::Enter);
    Run(90);
    EXPECT_EQ(State.Config.Saver, 0);
    Con.Keys(Erase(3)).Keys("99").Keys(keys::Enter);
    Run(90);
    EXPECT_EQ(State.Config.Saver, 59);
    // From task 0 the viewer runs 50 tasks, from task 1 on 49.
    State.Config.BeginCount = "0";
    Con.Keys(Erase(3)).Keys("60").Keys(keys::Enter);
    Run(11);
    EXPECT_EQ(State.Config.MaxTasks, 50);
    State.Config.BeginCount = "1";
    Con.Keys(Erase(3)).Keys("60").Keys(keys::Enter);
    Run(11);
    EXPECT_EQ(State.Config.MaxTasks, 49);
    // CUT_DAYS beyond a month, and emptied: -1, "do not cut".
    Con.Keys(Erase(9)).Keys("45").Keys(keys::Enter);
    Run(70);
    EXPECT_EQ(State.Config.CutDays, 45);
    Con.Keys(Erase(9)).Keys(keys::Enter);
    Run(70);
    EXPECT_EQ(State.Config.CutDays, -1);

    // CUT_AFTER_DAYS never falls below CUT_DAYS.
    State.Config.CutDays = 14;
    State.Config.CutAfterDays = 20;
    Con.Keys(Erase(2)).Keys("7").Keys(keys::Enter);
    Con.Then([&] { EXPECT_EQ(Con.Term().Beeps(), 1); }).Keys(keys::Esc);
    Run(72);
    EXPECT_EQ(State.Config.CutAfterDays, 20);
    EXPECT_FALSE(Changed("CUT_AFTER_DAYS"));
}

// The ranges are the viewer's: SAVER 0 (never) to 59, CUT_DAYS above 30,
// MAX_TASKS up to the viewer's 50 tasks from task 0; a value shown is taken
// back as it stands, in the range or not.
TEST_F(SettingDialogTest, NumberFieldsTakeWhatTheViewerTakes) {
    struct Case {
        uint16_t Command;
        int32_t Before;
        std::string Typed; // after the field was emptied; "" leaves it as shown
        int32_t After;
    };
    const Case Cases[] = {
        {90, 10, "0", 0},     {90, 10, "75", 59}, {70, 30, "45", 45}, {70, -1, "", -1},
        {70, 14, "365", 365}, {11, 3, "60", 50},  {11, 3, "50", 50},  {73, -1, "", -1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Command) + " " + C.Typed);
        State.Config.Saver = static_cast<uint8_t>(C.Before);
        State.Config.CutDays = C.Before;
        State.Config.MaxTasks = static_cast<uint8_t>(C.Before);
        State.Config.CutToSize = C.Before;
        State.Config.BeginCount = "0";
        if (!C.Typed.empty()) Con.Keys(Erase(9)).Keys(C.Typed);
        Con.Keys(keys::Enter);
        Run(C.Command);
        const int32_t After = C.Command == 90   ? State.Config.Saver
                              : C.Command == 70 ? State.Config.CutDays
                              : C.Command == 11 ? State.Config.MaxTasks
                                                : State.Config.CutToSize;
        EXPECT_EQ(After, C.After);
        EXPECT_EQ(Con.Term().Beeps(), 0);
    }
}

TEST_F(SettingDialogTest, ASwitchChosenInTheMenuFlipsAtOnce) {
    State.Config.HideSmallErrors = 0;
    Run(94);
    EXPECT_EQ(State.Config.HideSmallErrors, 1);
    EXPECT_TRUE(Changed("HIDE_SMALL_ERRORS"));
    Run(94);
    EXPECT_EQ(State.Config.HideSmallErrors, 0);
}

TEST_F(SettingDialogTest, InTheAssistantASwitchIsAFieldAndEscKeepsIt) {
    AssistantMode = 1;
    State.Config.SaveLast = 1;
    Con.Keys(" ").Keys(keys::Esc);
    Run(87);
    EXPECT_EQ(State.Config.SaveLast, 1);
    EXPECT_FALSE(Changed("SAVE_LAST"));
    Con.Keys(" ").Keys(keys::Enter);
    Run(87);
    EXPECT_EQ(State.Config.SaveLast, 0);
    EXPECT_TRUE(Changed("SAVE_LAST"));
}

TEST_F(SettingDialogTest, InTheAssistantLanguageIsAskedFirstAndEscChangesNothing) {
    AssistantMode = 1;
    State.Config.Language = "English";
    SyncMenuChoices(State.Choices, State.Config);
    MenuGlobals.Leave = false;
    Con.Keys(keys::Left).Keys(keys::Esc);
    Run(2);
    EXPECT_EQ(State.Config.Language, "English");
    EXPECT_FALSE(Changed("LANGUAGE"));
    EXPECT_FALSE(MenuGlobals.Leave);

    Con.Keys(keys::Left).Keys(keys::Enter);
    Run(2);
    EXPECT_EQ(State.Config.Language, "Deutsch");
    EXPECT_TRUE(Changed("LANGUAGE"));
    EXPECT_TRUE(MenuGlobals.Leave);
    SelectTextBlock(TextLanguage::English);
    MenuGlobals.Leave = false;
}

TEST_F(SettingDialogTest, InTheAssistantEscLeavesMailerAndBbsAsTheyWere) {
    AssistantMode = 1;
    State.Config.Mailer = "FD";
    State.Config.Bbs = "RA";
    SyncMenuChoices(State.Choices, State.Config);
    Con.Keys(" ").Keys(keys::Esc);
    Run(7);
    Con.Keys(" ").Keys(keys::Esc);
    Run(8);
    EXPECT_EQ(State.Config.Mailer, "FD");
    EXPECT_EQ(State.Config.Bbs, "RA");
    EXPECT_FALSE(Changed("MAILER"));
    EXPECT_FALSE(Changed("BBS"));
    EXPECT_EQ(State.Choices.Mailer->Selected, 2);

    Con.Keys(" ").Keys(keys::Enter);
    Run(7);
    EXPECT_EQ(State.Config.Mailer, "BINK");
    EXPECT_TRUE(Changed("MAILER"));
}

// Choosing a mailer leaves RESCAN_SEMA as it is: nobody edited it, and
// without it the viewer raises each log's own mailer flag.
TEST_F(SettingDialogTest, ChoosingAMailerLeavesTheRescanFlagAsItIs) {
    State.Config.Mailer = "FD";
    State.Config.RescanSema = "MY.FLG";
    State.Choices.Mailer->Selected = 2;
    Run(7);
    EXPECT_FALSE(Changed("MAILER"));
    State.Choices.Mailer->Selected = 3;
    Run(7);
    EXPECT_EQ(State.Config.Mailer, "BINK");
    EXPECT_EQ(State.Config.RescanSema, "MY.FLG");
    EXPECT_TRUE(Changed("MAILER"));
    State.Config.RescanSema.clear();
    State.Choices.Mailer->Selected = 2;
    Run(7);
    EXPECT_EQ(State.Config.RescanSema, "");
    EXPECT_FALSE(Changed("RESCAN_SEMA"));
}

TEST_F(SettingDialogTest, TheWeekdaySubmenuChoosesADayOrOff) {
    State.Config.WeeklyStatOn = 3;
    SyncMenuChoices(State.Choices, State.Config);
    EXPECT_EQ(State.Choices.StatDay->Selected, 3);
    Run(46);
    EXPECT_FALSE(Changed("WEEKLY_STAT_ON"));
    State.Choices.StatDay->Selected = STAT_DAY_OFF_ITEM;
    Run(46);
    EXPECT_EQ(State.Config.WeeklyStatOn, 0);
    EXPECT_TRUE(Changed("WEEKLY_STAT_ON"));
}

TEST_F(SettingDialogTest, CutLogsCannotBeSwitchedEntirelyOff) {
    State.Config.CutLogs = "LM";
    // M on, B off, L on: switching M and L off is refused with a message box.
    Con.Keys(" ").Keys(keys::Down).Keys(keys::Down).Keys(" ").Keys(keys::Enter);
    Con.Then([&] {
           bool Shown = false;
           for (int Row = 1; Row <= 25; ++Row)
               Shown = Shown || Con.Row(Row).find("At least one") != std::string::npos;
           EXPECT_TRUE(Shown);
       })
        .Keys(keys::Enter)
        .Keys(" ")
        .Keys(keys::Enter);
    Run(71);
    EXPECT_EQ(State.Config.CutLogs, "L");
    EXPECT_TRUE(Changed("CUT_LOGS"));
}

TEST_F(SettingDialogTest, ThePacketPasswordIsMaskedWhileItIsTyped) {
    State.Config.PktPassword = "abc";
    Con.Keys("d");
    Con.Then([&] {
           const std::string Row = Con.Row(Layout.HelpY + 1);
           EXPECT_NE(Row.find("****"), std::string::npos) << Row;
           EXPECT_EQ(Row.find("abcd"), std::string::npos) << Row;
       })
        .Keys(keys::Enter);
    Run(61);
    EXPECT_EQ(State.Config.PktPassword, "abcd");
}

TEST_F(SettingDialogTest, OnlineUserLogAndStartAppShowTheChoiceTheViewerReads) {
    State.Config.OluserShowLog = "mailer";
    Con.Keys(keys::Enter);
    Run(43);
    EXPECT_EQ(State.Config.OluserShowLog, "MAILER");
    State.Config.StartApp = 0;
    Con.Keys(keys::Right).Keys(keys::Enter);
    Run(100);
    EXPECT_EQ(State.Config.StartApp, 2);
}

TEST_F(SettingDialogTest, MultiLineSwitchesTheTaskItemsOfTheMenu) {
    State.Config.MultiLine = 1;
    State.MainMenu.SetEnabled(1, 1);
    Run(10);
    EXPECT_EQ(State.Config.MultiLine, 0);
    EXPECT_FALSE(State.MainMenu.IsEnabled(1));
}

TEST_F(SettingDialogTest, AListGrowsByANewEntryAndEscKeepsItAsItWas) {
    State.Config.Aka = {"2:240/1000"};
    // PgDn on the last entry shows a new one; it joins once it is filled in.
    Con.Keys(keys::PgDn).Keys("2:240/1000.1");
    Con.Then([&] {
           bool Counter = false;
           for (int Col = 1; Col <= 80; ++Col)
               Counter = Counter || Con.Text(Col, Layout.HelpY, 9) == "[ New ent";
           EXPECT_TRUE(Counter) << Con.Row(Layout.HelpY);
       })
        .Keys(keys::Esc);
    Run(5);
    EXPECT_EQ(State.Config.Aka, (std::vector<std::string>{"2:240/1000"}));
    EXPECT_FALSE(Changed("AKA"));

    Con.Keys(keys::PgDn).Keys("2:240/1000.1").Keys(keys::Enter);
    Run(5);
    EXPECT_EQ(State.Config.Aka, (std::vector<std::string>{"2:240/1000", "2:240/1000.1"}));
    EXPECT_TRUE(Changed("AKA"));
}

TEST_F(SettingDialogTest, PgDnOnAnEmptyEntryStaysAndF8OnTheOnlyEntryEmptiesTheList) {
    State.Config.Aka = {"1:2/3"};
    Con.Keys(keys::PgDn).Keys(keys::PgDn).Keys(keys::PgUp).Keys("\x1b[19~").Keys(keys::Enter);
    Run(5);
    EXPECT_TRUE(State.Config.Aka.empty());
}

TEST_F(SettingDialogTest, AnEmptiedEntryIsNotStored) {
    State.Config.FaxCaller = {{"4930123", "Office"}, {"4940456", "Home"}};
    Con.Keys(Erase(10)).Keys(keys::Enter);
    Run(34);
    ASSERT_EQ(State.Config.FaxCaller.size(), 1u);
    EXPECT_EQ(State.Config.FaxCaller[0].Name, "Home");
}

TEST_F(SettingDialogTest, HideLineRulesTakeColumnZeroAndRefuseCommas) {
    State.Config.HideLine.clear();
    // "a,b" is refused with the bell; the field stays open.
    Con.Keys("a,b").Keys(keys::Enter);
    Con.Then([&] { EXPECT_EQ(Con.Term().Beeps(), 1); });
    Con.Keys(keys::Backspace).Keys(keys::Backspace).Keys("b").Keys(keys::Tab);
    Con.Keys(Erase(2)).Keys("0").Keys(keys::Enter);
    Run(93);
    ASSERT_EQ(State.Config.HideLine.size(), 1u);
    EXPECT_EQ(State.Config.HideLine[0].Text, "ab");
    EXPECT_EQ(State.Config.HideLine[0].Pos, 0);
    EXPECT_EQ(Con.Term().Beeps(), 1);
}

TEST_F(SettingDialogTest, WithoutAFaxLogTheCursorStaysOnTheKindAndEscKeepsAll) {
    State.Config.FaxLogKind = 0;
    State.Config.FaxLogPath.clear();
    Con.Keys(keys::Tab).Keys(" ").Keys(keys::Tab).Keys("/var/fax/Fax.log").Keys(keys::Esc);
    Run(33);
    EXPECT_EQ(State.Config.FaxLogKind, 0);
    EXPECT_FALSE(Changed("FAX_LOG"));

    Con.Keys(keys::Tab).Keys(" ").Keys(keys::Tab).Keys("/var/fax/Fax.log").Keys(keys::Tab);
    Con.Keys(Erase(40)).Keys("My faxes").Keys(keys::Enter);
    Run(33);
    EXPECT_EQ(State.Config.FaxLogKind, 1);
    EXPECT_EQ(State.Config.FaxLogPath, "/var/fax/Fax.log");
    EXPECT_EQ(State.Config.FaxLogTitle, "My faxes");
    EXPECT_TRUE(Changed("FAX_LOG"));
}

TEST_F(SettingDialogTest, BbsSubstTasksStayInTheTaskRangeWhenEdited) {
    State.Config.BeginCount = "1";
    State.Config.MaxTasks = 2;
    State.Config.BbsSubst = {{5, SUBST_NONE}};
    // Looking at the entry changes nothing.
    Con.Keys(keys::Esc);
    Run(9);
    EXPECT_EQ(State.Config.BbsSubst[0].From, 5);

    // Switched on: To becomes the first task; From, only passed through,
    // keeps its task (another task would get this BBS log).
    Con.Keys(" ").Keys(keys::Tab).Keys(keys::Enter);
    Run(9);
    ASSERT_EQ(State.Config.BbsSubst.size(), 1u);
    EXPECT_EQ(State.Config.BbsSubst[0].From, 5);
    EXPECT_EQ(State.Config.BbsSubst[0].To, 1);
    EXPECT_TRUE(Changed("BBS_SUBST"));

    // From typed is brought into the task range.
    Con.Keys(keys::Tab).Keys(Erase(2)).Keys("7").Keys(keys::Enter);
    Run(9);
    EXPECT_EQ(State.Config.BbsSubst[0].From, 2);
    EXPECT_EQ(State.Config.BbsSubst[0].To, 1);
}

TEST_F(SettingDialogTest, BbsSubstNewEntryJoinsOnEnter) {
    State.Config.BeginCount = "1";
    State.Config.MaxTasks = 3;
    State.Config.BbsSubst.clear();
    Con.Keys(keys::Tab).Keys(Erase(2)).Keys("3").Keys(keys::Enter);
    Run(9);
    ASSERT_EQ(State.Config.BbsSubst.size(), 1u);
    EXPECT_EQ(State.Config.BbsSubst[0].From, 3);
    EXPECT_EQ(State.Config.BbsSubst[0].To, SUBST_NONE);
}

// What the user types is cut where the viewer would cut it, and a list
// takes no entry beyond what the viewer keeps.
TEST_F(SettingDialogTest, FieldsAndListsStopWhereTheViewerStops) {
    State.Config.PktPassword.clear();
    Con.Keys(std::string(20, 'p')).Keys(keys::Enter);
    Run(61);
    EXPECT_EQ(State.Config.PktPassword, std::string(CFG_PKT_PASSWORD_LEN, 'p'));

    State.Config.ReportTo.clear();
    Con.Keys(std::string(60, 'N')).Keys(keys::Enter);
    Run(63);
    ASSERT_EQ(State.Config.ReportTo.size(), 1u);
    EXPECT_EQ(State.Config.ReportTo[0].Name, std::string(CFG_REPORT_NAME_LEN, 'N'));

    State.Config.FaxCaller.clear();
    Con.Keys(std::string(40, '9')).Keys(keys::Tab).Keys(std::string(60, 'F')).Keys(keys::Enter);
    Run(34);
    ASSERT_EQ(State.Config.FaxCaller.size(), 1u);
    EXPECT_EQ(State.Config.FaxCaller[0].Number, std::string(CFG_FAX_CALLER_NUMBER_LEN, '9'));
    EXPECT_EQ(State.Config.FaxCaller[0].Name, std::string(CFG_FAX_CALLER_NAME_LEN, 'F'));

    // REPLACE_IN_FAXNR: full, PgDn opens no further entry.
    State.Config.ReplaceInFaxNr.assign(MAX_SETUP_FAX_REPLACE, {"0049", "0"});
    for (size_t I = 0; I <= MAX_SETUP_FAX_REPLACE; ++I)
        Con.Keys(keys::PgDn);
    Con.Keys(Erase(14)).Keys(std::string(14, '1')).Keys(keys::Enter);
    Run(35);
    ASSERT_EQ(State.Config.ReplaceInFaxNr.size(), MAX_SETUP_FAX_REPLACE);
    EXPECT_EQ(State.Config.ReplaceInFaxNr.back().From, std::string(CFG_FAX_NR_PART_LEN, '1'));
}

TEST_F(SettingDialogTest, AReportRecipientIsAddedWithItsFlags) {
    State.Config.ReportTo.clear();
    // Name, Tab, address, Tab, template, Tab, HLD on, Right, CRA on, Enter.
    Con.Keys("Joe Sysop").Keys(keys::Tab).Keys("2:240/5").Keys(keys::Tab).Keys("/t/Rep.tpl");
    Con.Keys(keys::Tab).Keys(" ").Keys(keys::Right).Keys(" ").Keys(keys::Enter);
    Run(63);
    ASSERT_EQ(State.Config.ReportTo.size(), 1u);
    const SetupRecipient_T& R = State.Config.ReportTo[0];
    EXPECT_EQ(R.Name, "Joe Sysop");
    EXPECT_EQ(R.Address, "2:240/5");
    EXPECT_EQ(R.Template, "/t/Rep.tpl");
    EXPECT_EQ(R.Hold, 1);
    EXPECT_EQ(R.Crash, 1);
    EXPECT_EQ(R.Direct, 0);
    EXPECT_TRUE(Changed("REPORT_TO"));
}

TEST_F(SettingDialogTest, RightOnTheLastFlagOfARecipientWrapsToTheName) {
    State.Config.ReportTo = {{.Name = "Ann", .Address = "1:1/1"}};
    for (int I = 0; I < 3; ++I)
        Con.Keys(keys::Tab);
    for (int I = 0; I < 4; ++I)
        Con.Keys(keys::Right);
    Con.Keys("e").Keys(keys::Enter);
    Run(63);
    EXPECT_EQ(State.Config.ReportTo[0].Name, "Anne");
}

TEST_F(SettingDialogTest, ALogWithoutCuttingOffersThreeFieldsUntilAStyleIsChosen) {
    State.Config.MailerLog = {"/logs/MD.LOG", "Mailer", CUT_NONE, 0, 4000, -1, -1, -1};
    const std::vector<SetupLog_T> Logs = State.Config.Log;
    // Field 3, Tab: back to field 1 (nothing typed there), so "x" lands in the path.
    Con.Keys(keys::Tab).Keys(keys::Tab).Keys(keys::Tab).Keys("x").Keys(keys::Esc);
    Run(14);
    EXPECT_EQ(State.Config.MailerLog.Path, "/logs/MD.LOG");

    // Cutting by the log's dates opens the cut fields: CUT_TO_SIZE 5000 above 4000 is held at 4000.
    Con.Keys(keys::Tab).Keys(keys::Tab).Keys(" ").Keys(keys::Tab).Keys(keys::Tab).Keys(keys::Tab);
    Con.Keys(Erase(3)).Keys("5000").Keys(keys::Enter);
    Run(14);
    EXPECT_EQ(State.Config.MailerLog.CutStyle, CUT_FD);
    EXPECT_EQ(State.Config.MailerLog.Cut1, 4000);
    EXPECT_EQ(State.Config.MailerLog.Cut2, 4000);
    EXPECT_TRUE(Changed("MAILER_LOG"));
    EXPECT_EQ(State.Config.Log, Logs);
}

// The log editor's words follow the language: no German in English screens.
TEST_F(SettingDialogTest, TheLogEditorsWordsFollowTheLanguage) {
    const auto Shows = [&](std::string_view Text) {
        for (int Y = 1; Y <= 25; ++Y)
            if (Con.Row(Y).find(Text) != std::string::npos) return true;
        return false;
    };
    struct Case {
        TextLanguage Language;
        std::string_view None, No;
    };
    for (const Case& C : {Case{TextLanguage::English, ": <none>", ": NO "},
                          Case{TextLanguage::German, ": <nicht>", ": NEIN "}}) {
        SelectTextBlock(C.Language);
        State.Config.MailerLog = {"/logs/MD.LOG", "Mailer", CUT_NONE, 0, -1, -1, -1, -1};
        Con.Then([&] { EXPECT_TRUE(Shows(C.None)) << C.None; }).Keys(keys::Esc);
        Run(14);
        State.Config.MailerLog.CutStyle = CUT_FD;
        State.Config.MailerLog.Cut3 = 30; // a log cut by its dates
        Con.Then([&] {
               EXPECT_TRUE(Shows(C.No)) << C.No;
               EXPECT_FALSE(Shows(C.Language == TextLanguage::English ? "NEIN" : ": NO "));
           })
            .Keys(keys::Esc);
        Run(14);
    }
}

// A value line is labelled as the menu entry that shows it (FAX_PATH's
// once read "Packet origin").
TEST_F(SettingDialogTest, EveryValueLineIsLabelledAsItsMenuEntry) {
    // The entries of the four choice submenus show the value of their
    // submenu; PKT_AKA's line reads "Address", CUT_LOGS's "Cut these logs".
    const std::set<int> Choices{1, 5, 7, 41};
    const std::set<int> OwnWords{
        KeywordTable()[static_cast<size_t>(KeywordIndex("PKT_AKA"))].HelpNo,
        KeywordTable()[static_cast<size_t>(KeywordIndex("CUT_LOGS"))].HelpNo};
    for (const TextLanguage L : {TextLanguage::English, TextLanguage::German}) {
        SelectTextBlock(L);
        std::vector<int> ParentHelp{0};
        for (const MainMenuRow_T& Row : MainMenuRows()) {
            ParentHelp.resize(Row.Depth);
            if (Row.Kind == MenuKind::Submenu) ParentHelp.push_back(Row.HelpNo);
            if (Row.Kind != MenuKind::Command || Row.Depth < 2 || Row.Weekday) continue;
            if (Choices.contains(ParentHelp.back()) || OwnWords.contains(Row.HelpNo)) continue;
            VideoClearRect(1, Layout.HelpY, 80, 25, 0x07);
            ShowItemValue(Row.HelpNo, State.Config);
            const std::string Label = StripMenuMarks(GetText(Row.Text));
            const std::string Line = Con.Row(Layout.HelpY + 1);
            if (Line.find(':') == std::string::npos) continue; // no value line of its own
            EXPECT_NE(Line.find(Label.substr(0, 12)), std::string::npos) << Label << " | " << Line;
        }
    }
}

TEST_F(SettingDialogTest, ANewLogEntryStartsInTheDirectoryBeforeAndJoinsWhenChanged) {
    State.Config.Log = {{"/logs/A.LOG", "A", CUT_NONE, 0, -1, -1, -1, -1}};
    Con.Keys(keys::PgDn).Keys(keys::Enter);
    Run(17);
    ASSERT_EQ(State.Config.Log.size(), 1u);

    Con.Keys(keys::PgDn).Keys("B.LOG").Keys(keys::Enter);
    Run(17);
    ASSERT_EQ(State.Config.Log.size(), 2u);
    EXPECT_EQ(State.Config.Log[1].Path, "/logs/B.LOG");

    // F8 on the first entry: the second moves up.
    Con.Keys("\x1b[19~").Keys(keys::Enter);
    Run(17);
    ASSERT_EQ(State.Config.Log.size(), 1u);
    EXPECT_EQ(State.Config.Log[0].Path, "/logs/B.LOG");
}

TEST_F(SettingDialogTest, TheBbsLogEditorIgnoresPagingAndDeleting) {
    State.Config.BbsLog = {"/logs/RA.LOG", "RA", CUT_NONE, 0, -1, -1, -1, -1};
    Con.Keys(keys::PgDn).Keys("\x1b[19~").Keys(keys::Enter);
    Run(15);
    EXPECT_EQ(State.Config.BbsLog.Path, "/logs/RA.LOG");
    EXPECT_EQ(Layout.HelpY, 19); // the window is back in its place
}

class LoadAnotherFileTest : public SettingDialogTest {
  protected:
    void SetUp() override {
        SettingDialogTest::SetUp();
        const std::string Main = Temp.write("QUORV.CFG", "SYSOP Main Sysop\r\n");
        Temp.write("OTHER.CFG", "SYSOP Other Sysop\r\nLANGUAGE Deutsch\r\n");
        State.ProgramDir = Temp.dir();
        ASSERT_TRUE(ReadConfiguration(Main, true));
        State.Config.Sysop = "Edited";
        MarkChanged(KeywordId::SYSOP);
        MenuGlobals.Leave = false;
        State.MenuReentry = true;
    }
    test::TempDir Temp;
};

TEST_F(LoadAnotherFileTest, CancelChangesNothing) {
    Con.Keys("c");
    Run(104);
    EXPECT_EQ(State.Config.Sysop, "Edited");
    EXPECT_TRUE(Changed("SYSOP"));
    EXPECT_FALSE(MenuGlobals.Leave);
}

TEST_F(LoadAnotherFileTest, NoDropsTheChangesAndReadsTheNamedFileInItsLanguage) {
    Con.Keys("n").Keys(Erase(300)).Keys(Temp.file("OTHER.CFG")).Keys(keys::Enter);
    Run(104);
    EXPECT_EQ(State.Config.Sysop, "Other Sysop");
    EXPECT_FALSE(Changed("SYSOP"));
    EXPECT_EQ(State.ConfigFileName, Temp.file("OTHER.CFG"));
    // The menu ends and is entered again, in German, without the leave question.
    EXPECT_TRUE(MenuGlobals.Leave);
    EXPECT_FALSE(State.MenuReentry);
    EXPECT_EQ(State.MainMenuRoot->Child(1)->Text.substr(0, 9), "Allgemein");
    EXPECT_EQ(Temp.read("QUORV.CFG"), "SYSOP Main Sysop\r\n");
}

TEST_F(LoadAnotherFileTest, YesSavesFirstAndEscReadsTheSameFileAgain) {
    Con.Keys("y").Keys("x").Keys(keys::Esc);
    Run(104);
    EXPECT_NE(Temp.read("QUORV.CFG").find("Edited"), std::string::npos);
    EXPECT_EQ(State.Config.Sysop, "Edited");
    EXPECT_EQ(State.ConfigFileName, Temp.file("QUORV.CFG"));
    EXPECT_FALSE(Changed("SYSOP"));
}

// The mailer and BBS choices when tasks have lines of their own: after the
// code, the line it is for is chosen; the viewer reads that task's new code.
class TaskCodeChoiceBase : public SettingDialogTest {
  protected:
    test::TempDir Temp;
};

class TaskCodeChoiceTest : public test::ViewerReadsBack<TaskCodeChoiceBase> {
  protected:
    void SetUp() override {
        TaskCodeChoiceBase::SetUp();
        RunViewerHere();
        Temp.write("line.log", "");
        State.ProgramDir = Temp.dir();
        ASSERT_TRUE(ReadConfiguration(Temp.write("QUORV.CFG", Lines(Codes)), true));
        SyncMenuChoices(State.Choices, State.Config);
    }
    void TearDown() override {
        test::ViewerReadsBack<TaskCodeChoiceBase>::TearDown();
        SettingDialogTest::TearDown();
    }

    // A file the viewer reads: tasks 0..3, a mailer log, and the code lines.
    std::string Lines(std::string_view CodeLines) const {
        return "MULTI_LINE Y\r\nMAX_TASKS 3\r\nMAILER_LOG " + Temp.dir() + "line.log,Line\r\n" +
               std::string(CodeLines);
    }
    // The viewer's MAILER and BBS, task by task, from Text.
    std::string ViewerCodes(const std::string& Text) {
        const std::string Path = Temp.write("READ.CFG", Text);
        ResetConfiguration();
        ViewerReads(Path);
        CloseProgramLog();
        const test::ViewerValues V = test::ReadViewerValues();
        return V.at("MAILER") + " " + V.at("BBS");
    }
    bool ScreenHas(std::string_view Text) const {
        for (int Y = 0; Y <= 26; ++Y)
            if (Con.Row(Y).find(Text) != std::string::npos) return true;
        return false;
    }

    static constexpr std::string_view Codes =
        "MAILER BINK\r\nMAILER [1] FD\r\nMAILER [2] IM\r\nBBS RA\r\nBBS [3] PRO\r\n";
};

TEST_F(TaskCodeChoiceTest, ACodeChosenForATaskChangesThatTasksLine) {
    // T-Mail for the second task line: Right twice steps from the general
    // line to MAILER [2].
    State.Choices.Mailer->Selected = 4;
    Con.Keys(keys::Right).Keys(keys::Right).Keys(keys::Enter);
    Run(7);
    EXPECT_TRUE(ScreenHas("Line to change: MAILER [2]"));
    EXPECT_EQ(State.Config.Mailer, "BINK");
    EXPECT_EQ(State.Config.MailerTasks.at(1).Code, "TM");
    EXPECT_EQ(State.Choices.Mailer->Selected, 3); // the menu keeps the general mailer
    EXPECT_TRUE(Changed("MAILER"));

    // MAX for task 3's BBS line, reached with PgDn.
    State.Choices.Bbs->Selected = 2;
    Con.Keys(keys::PgDn).Keys(keys::Enter);
    Run(8);
    EXPECT_EQ(State.Config.Bbs, "RA");
    EXPECT_EQ(State.Config.BbsTasks.at(0).Code, "MAX");

    ASSERT_TRUE(SaveConfiguration());
    EXPECT_EQ(ViewerCodes(Temp.read("QUORV.CFG")),
              ViewerCodes(Lines("MAILER BINK\r\nMAILER [1] FD\r\nMAILER [2] TM\r\n"
                                "BBS RA\r\nBBS [3] MAX\r\n")));
}

// A file with a task's line and no general one: the edit of that line
// changes it alone, and no general MAILER line comes in.
TEST_F(TaskCodeChoiceTest, AnEditOfOneTasksLineChangesThatLineAlone) {
    const std::string Before = Lines("; the codes\r\nMAILER      [2] fd\r\nBBS RA\r\n");
    ASSERT_TRUE(ReadConfiguration(Temp.write("QUORV.CFG", Before), true));
    SyncMenuChoices(State.Choices, State.Config);
    State.Choices.Mailer->Selected = 3; // BINK, for the line of task 2
    Con.Keys(keys::Right).Keys(keys::Enter);
    Run(7);
    ASSERT_TRUE(SaveConfiguration());
    const std::string Meant = Lines("; the codes\r\nMAILER [2] BINK\r\nBBS RA\r\n");
    EXPECT_EQ(Temp.read("QUORV.CFG"), Meant);
    EXPECT_EQ(ViewerCodes(Temp.read("QUORV.CFG")), ViewerCodes(Meant));
}

TEST_F(TaskCodeChoiceTest, TheGeneralLineIsTheFirstAndEscChangesNothing) {
    State.Choices.Mailer->Selected = 2;
    Con.Keys(keys::Right).Keys(keys::Esc);
    Run(7);
    EXPECT_EQ(State.Config.MailerTasks.at(0).Code, "FD");
    EXPECT_EQ(State.Config.MailerTasks.at(1).Code, "IM");
    EXPECT_EQ(State.Config.Mailer, "BINK");
    EXPECT_EQ(State.Choices.Mailer->Selected, 3);
    EXPECT_FALSE(Changed("MAILER"));

    // Enter at once: the general line, the tasks' own lines as they were.
    State.Choices.Mailer->Selected = 2;
    Con.Keys(keys::Enter);
    Run(7);
    EXPECT_EQ(State.Config.Mailer, "FD");
    ASSERT_TRUE(SaveConfiguration());
    EXPECT_EQ(ViewerCodes(Temp.read("QUORV.CFG")),
              ViewerCodes(Lines("MAILER FD\r\nMAILER [1] FD\r\nMAILER [2] IM\r\n"
                                "BBS RA\r\nBBS [3] PRO\r\n")));
}

// The packet password, read, edited in its dialog and saved, with the
// viewer reading back what was saved.
class PasswordTest : public test::ViewerReadsBack<TaskCodeChoiceBase> {
  protected:
    void SetUp() override {
        TaskCodeChoiceBase::SetUp();
        RunViewerHere();
        State.ProgramDir = Temp.dir();
        State.PasswordNoticeGiven = false;
    }
    void TearDown() override {
        test::ViewerReadsBack<TaskCodeChoiceBase>::TearDown();
        SettingDialogTest::TearDown();
    }
    std::string ViewerPassword(const std::string& Path) {
        ResetConfiguration();
        ViewerReads(Path);
        CloseProgramLog();
        return Options.PktPassword;
    }
    bool ScreenHas(std::string_view Text) const {
        for (int Y = 1; Y <= 25; ++Y)
            if (Con.Row(Y).find(Text) != std::string::npos) return true;
        return false;
    }
};

// Blanks at the password's end are part of it for both programs: kept on
// reading, kept through an edit elsewhere, and typed ones are written.
TEST_F(PasswordTest, BlanksAtItsEndAreReadAlikeByBothPrograms) {
    const std::string Path = Temp.write("QUORV.CFG", "PKT_PASSWORD ab  \r\nSYSOP Joe\r\n");
    ::chmod(Path.c_str(), 0600);
    ASSERT_TRUE(ReadConfiguration(Path, true));
    EXPECT_EQ(State.Config.PktPassword, "ab  ");
    EXPECT_EQ(ViewerPassword(Path), "ab  ");
    Con.Keys("!").Keys(keys::Enter);
    Run(4); // SYSOP
    ASSERT_TRUE(SaveConfiguration());
    EXPECT_EQ(Temp.read("QUORV.CFG"), "PKT_PASSWORD ab  \r\nSYSOP Joe!\r\n");

    Con.Keys(Erase(4)).Keys("cd ").Keys(keys::Enter);
    Run(61); // PKT_PASSWORD
    EXPECT_EQ(State.Config.PktPassword, "cd ");
    ASSERT_TRUE(SaveConfiguration());
    EXPECT_EQ(ViewerPassword(Path), "cd ");
    ASSERT_TRUE(ReadConfiguration(Path, true));
    EXPECT_EQ(State.Config.PktPassword, "cd ");
}

// Saved into a file that others may read, the password is mentioned once a
// run; the file's rights stay as they were. A private file says nothing.
TEST_F(PasswordTest, AFileOthersMayReadIsMentionedOnceAndKeepsItsRights) {
    const std::string Path = Temp.write("QUORV.CFG", "PKT_PASSWORD secret\r\nSYSOP Joe\r\n");
    ::chmod(Path.c_str(), 0644);
    ASSERT_TRUE(ReadConfiguration(Path, true));
    State.Config.Sysop = "Erika";
    Con.Then([&] {
           EXPECT_TRUE(ScreenHas("holds the packet password")) << Con.Row(6);
           EXPECT_TRUE(ScreenHas("QUORV.CFG")) << Con.Row(6);
       })
        .Keys(keys::Enter);
    ASSERT_TRUE(SaveConfiguration());
    EXPECT_TRUE(Con.Term().ScriptDone());
    struct stat St {};
    ASSERT_EQ(::stat(Path.c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0644u);
    // Saved again in the same run: not said twice.
    State.Config.Sysop = "Erika M.";
    ASSERT_TRUE(SaveConfiguration());
    EXPECT_NE(Temp.read("QUORV.CFG").find("Erika M."), std::string::npos);

    // A file only its owner reads: nothing is said.
    State.PasswordNoticeGiven = false;
    ::chmod(Path.c_str(), 0600);
    State.Config.Sysop = "Hans";
    ASSERT_TRUE(SaveConfiguration());
    EXPECT_NE(Temp.read("QUORV.CFG").find("Hans"), std::string::npos);
}

// Every command of the main menu that edits one keyword is the command the
// keyword table gives it, and the dialogs name keywords the table knows.
TEST(SettingDialogTable, AgreesWithTheKeywordTableAndTheMenu) {
    std::set<uint16_t> MenuCommands;
    for (const MainMenuRow_T& Row : MainMenuRows())
        if (Row.Kind == MenuKind::Command) MenuCommands.insert(Row.Command);
    for (const SettingDialog_T& D : SettingDialogs()) {
        EXPECT_TRUE(MenuCommands.count(D.Command)) << D.Command;
        if (D.Id == KeywordId::COUNT) continue;
        const std::string_view Keyword = RowOf(D.Id).Keyword;
        const int Index = KeywordIndex(Keyword);
        ASSERT_GE(Index, 0) << Keyword;
        EXPECT_EQ(KeywordTable()[static_cast<size_t>(Index)].Command, D.Command) << Keyword;
    }
    for (const KeywordEntry_T& K : KeywordTable())
        if (K.Command != 0) {
            EXPECT_TRUE(MenuCommands.count(K.Command)) << K.Keyword;
        }
}

} // namespace
} // namespace qv::setup

namespace qv::setup {
namespace {

bool ScreenShows(const test::HeadlessConsole& Con, std::string_view Text) {
    for (int Y = 1; Y <= 25; ++Y)
        if (Con.Row(Y).find(Text) != std::string::npos) return true;
    return false;
}

// The viewer reads a REPORT_TO field beginning with '-', or one of the four
// flag words after '/', as a flag: such a template would be lost. It is
// refused with a message and stays in the field to be mended.
TEST_F(SettingDialogTest, ATemplateTheViewerWouldReadAsAFlagIsRefusedWithAMessage) {
    for (const std::string Typed : {"/hld", "-x.tpl", "/DIR"}) {
        SCOPED_TRACE(Typed);
        State.Config.ReportTo = {{.Name = "Ann", .Address = "1:1/1"}};
        Con.Keys(keys::Tab).Keys(keys::Tab).Keys(Typed).Keys(keys::Enter);
        Con.Then([this] { EXPECT_TRUE(ScreenShows(Con, "as a flag")); }).Keys(keys::Enter);
        Con.Keys(Erase(static_cast<int>(Typed.size()))).Keys("/DIRECT/r.tpl").Keys(keys::Enter);
        Run(63);
        ASSERT_EQ(State.Config.ReportTo.size(), 1u);
        EXPECT_EQ(State.Config.ReportTo[0].Template, "/DIRECT/r.tpl");
        EXPECT_EQ(State.Config.ReportTo[0].Hold + State.Config.ReportTo[0].Direct, 0);
    }
}

// A fax caller's name is the rest of its line: commas and semicolons are
// part of it, typed like any other character.
TEST_F(SettingDialogTest, AFaxCallersNameTakesCommasAndSemicolons) {
    State.Config.FaxCaller = {{"0421", "Joe"}};
    Con.Keys(keys::Tab).Keys(", Jr.; Bremen").Keys(keys::Enter);
    Run(34);
    ASSERT_EQ(State.Config.FaxCaller.size(), 1u);
    EXPECT_EQ(State.Config.FaxCaller[0].Name, "Joe, Jr.; Bremen");
    // The number still stands between commas.
    Con.Keys(",").Keys(keys::Enter);
    Run(34);
    EXPECT_EQ(State.Config.FaxCaller[0].Number, "0421");
}

// A MAILER_LOG line names no cut style: the viewer cuts the log by the
// dates its lines carry and by size, or not at all (-1 everywhere). Only
// those two are offered; the LOG list keeps its four styles.
TEST_F(SettingDialogTest, AMailerLogOffersOnlyTheCutFormsItsLineCanHold) {
    State.Config.MailerLog = {"/logs/binkd.log", "binkd", CUT_FD, ARC_DEFAULT, {}, {}, 30, 14};
    Con.Then([this] { EXPECT_TRUE(ScreenShows(Con, ": By log dates")); });
    Con.Keys(keys::Tab).Keys(keys::Tab).Keys(" ");
    Con.Then([this] { EXPECT_TRUE(ScreenShows(Con, ": <none>")); }).Keys(" ");
    Con.Then([this] {
           EXPECT_TRUE(ScreenShows(Con, ": By log dates"));
           EXPECT_FALSE(ScreenShows(Con, "FrontDoor"));
       })
        .Keys(" ")
        .Keys(keys::Enter);
    Run(14);
    EXPECT_EQ(State.Config.MailerLog.CutStyle, CUT_NONE);
    EXPECT_TRUE(Changed("MAILER_LOG"));

    State.Config.Log = {{"/logs/a.log", "A"}};
    Con.Keys(keys::Tab).Keys(keys::Tab).Keys(" ");
    Con.Then([this] { EXPECT_TRUE(ScreenShows(Con, ": FrontDoor")); }).Keys(keys::Esc);
    Run(17);
}

} // namespace
} // namespace qv::setup

namespace qv::setup {
namespace {

// The days of a log line are any number the viewer reads there, a year too.
TEST_F(SettingDialogTest, ALogsDaysTakeAsManyDigitsAsTheViewerReads) {
    State.Config.MailerLog = {"/logs/binkd.log", "binkd", CUT_FD, ARC_DEFAULT, {}, {}, 30, 14};
    for (int I = 0; I < 6; ++I)
        Con.Keys(keys::Tab);
    Con.Keys(Erase(2)).Keys("400").Keys(keys::Tab).Keys(Erase(2)).Keys("365").Keys(keys::Enter);
    Run(14);
    EXPECT_EQ(State.Config.MailerLog.Cut3, 400);
    EXPECT_EQ(State.Config.MailerLog.Cut4, 365);
}

} // namespace
} // namespace qv::setup
