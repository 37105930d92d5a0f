// The session list's keys are one table with their F1 lines: every key a
// help line names is pressed in the running list and must do what the line
// says, and no line or key of the help is left untried.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/day_loader.h"
#include "config/config_records.h"
#include "foundation/run_env.h"
#include "sample_system.h"
#include "screen_fixture.h"
#include "tests/support/headless_console.h"
#include "viewer/main_window.h"
#include "viewer/session_list.h"
#include "viewer/viewer_state.h"

namespace qv {
namespace {

namespace keys = test::keys;

// The sample's FrontDoor line on 16 December 2026, session 1 (Bit Bucket
// BBS, a mailer call) under the cursor.
class SessionListKeysTest : public test::HeadlessScreen {
  protected:
    // Runs before each test. The ASSERTs stop at the first failure, so a day that did not load
    // never reaches a test body. The requests and the list state are globals and are reset here so
    // that one test does not colour the next.
    void SetUp() override {
        ASSERT_TRUE(Sample.Configure()) << Sample.Messages();
        Open(25);
        test::SampleSystem::ResetListState();
        RereadRequested = ReindexRequested = false;
        DrawMainWindow();
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    }
    // The loaded sessions are freed before the base class takes its screen down.
    void TearDown() override {
        FreeAllSessions();
        HeadlessScreen::TearDown();
    }

    test::SampleSystem Sample;
};

// A key a help line names, as the line spells it, and what pressing it in
// the list must give: the list's result, and whatever else the line promises.
struct Pressed {
    const char* Name;
    std::string Bytes;
    // What ShowSessionList returns: a CMD_ code, or 1 for the keys that open a detail of session
    // 1.
    int16_t Result;
    // Keys that promise no more than their command keep this default, which holds for every state.
    std::function<bool()> Effect = [] { return true; };
    // When set, Result belongs to the closing Esc and not to the key itself, so only Effect shows
    // that the key worked.
    bool ListGoesOn = false; // the list stays; Esc then ends it
};

// What each help line says, read from its words after " - ".
struct Said {
    // Compared for equality with the help text, so a reworded help line fails the test until this
    // text follows.
    const char* Says;
    // The order counts where one name begins another, because each name is struck from the line at
    // its first match. With "Alt+F" before "Alt+F1", the shorter name would be cut out of the
    // longer one and leave a stray "1".
    std::vector<Pressed> Keys;
};

// The test sets the option to 0 before each key, so a 1 here can only come from the key press.
bool MixedNow() {
    return Options.MixTasks == 1;
}
bool SysopShown() {
    return Options.ShowSysopInList == 1;
}
bool ExtractChosen(uint8_t Inverted) {
    return DetailKind == 1 && InvertedChoice == Inverted;
}

std::vector<Said> WhatTheHelpSays() {
    return {
        {"switch between inbound and outbound",
         {{"Space", " ", CMD_SWITCH_SIDE}, {"F4", keys::F4, CMD_SWITCH_SIDE}}},
        {"switch between one task and all tasks",
         {{"Alt+A", keys::Alt('a'), CMD_MIX_TASKS, MixedNow},
          {"F2", keys::F2, CMD_MIX_TASKS, MixedNow}}},
        {"create statistics",
         {{"Alt+S", keys::Alt('s'), CMD_STATISTICS}, {"F3", keys::F3, CMD_STATISTICS}}},
        {"change task/line",
         {{"Alt+T", keys::Alt('t'), CMD_TASK_DIALOG}, {"F5", keys::F5, CMD_TASK_DIALOG}}},
        {"change date",
         {{"Alt+D", keys::Alt('d'), CMD_DATE_DIALOG}, {"F6", keys::F6, CMD_DATE_DIALOG}}},
        {"create report", {{"Alt+R", keys::Alt('r'), CMD_REPORT}, {"F7", keys::F7, CMD_REPORT}}},
        {"reread logfile", {{"Alt+N", keys::Alt('n'), CMD_RELOAD}, {"F8", keys::F8, CMD_RELOAD}}},
        {"internal logfile-viewer",
         {{"Alt+L", keys::Alt('l'), CMD_VIEW_LOG}, {"F9", keys::F9, CMD_VIEW_LOG}}},
        {"rebuild index",
         {{"Alt+I", keys::Alt('i'), CMD_REINDEX_TASK}, {"F10", keys::F10, CMD_REINDEX_TASK}}},
        {"search", {{"Alt+F1", keys::AltF1, CMD_SEARCH}, {"Alt+F", keys::Alt('f'), CMD_SEARCH}}},
        {"swap system- and sysop-name",
         {{"TAB", keys::Tab, CMD_QUIT, SysopShown, true},
          {"Alt+F2", keys::AltF2, CMD_QUIT, SysopShown, true}}},
        {"group filter: all/mailer/online calls",
         {{"Alt+F3", keys::AltF3, CMD_SESSION_KIND}, {"Alt+G", keys::Alt('g'), CMD_SESSION_KIND}}},
        {"show list of transfered files",
         {{"Alt+F5", keys::AltF5, 1, [] { return DetailKind == 0; }},
          {"Alt+Y", keys::Alt('y'), 1, [] { return DetailKind == 0; }}}},
        {"switch: normal list <=> no connect list",
         {{"Alt+F6", keys::AltF6, CMD_LIST_KIND}, {"Alt+W", keys::Alt('w'), CMD_LIST_KIND}}},
        {"clear search filter", {{"Ctrl+F", keys::CtrlF, CMD_CLEAR_FILTER}}},
        {"previous / next day",
         {{"Cursor left", keys::Left, CMD_PREV_DAY}, {"right", keys::Right, CMD_NEXT_DAY}}},
        {"today's date", {{"Ctrl + End", keys::CtrlEnd, CMD_TODAY}}},
        {"previous / next task (line)",
         {{"Ctrl+Cursor le", keys::CtrlLeft, CMD_PREV_TASK},
          {"ri", keys::CtrlRight, CMD_NEXT_TASK}}},
        {"show log extract (FILTER_EXTRACT inverted)",
         {{"Ctrl+Enter/Return", keys::CtrlEnter, 1, [] { return ExtractChosen(1); }}}},
        {"exit Quorvel", {{"Alt+X", keys::AltX, CMD_QUIT}, {"ESC", keys::Esc, CMD_QUIT}}},
    };
}

// Checks both ways: each help line must have an entry in WhatTheHelpSays, and each entry must turn
// up in the help.
TEST_F(SessionListKeysTest, EveryKeyTheHelpNamesDoesWhatItsLineSays) {
    const std::vector<Said> Lines = WhatTheHelpSays();
    std::set<std::string_view> Tried;
    for (const ListKey_T& Row : ListKeys()) {
        // A row without an English text has no line in the help, so there is no promise to test.
        if (Row.English == nullptr) continue;
        const std::string_view Line = Row.English;
        const size_t Dash = Line.find(" - ");
        ASSERT_NE(Dash, std::string_view::npos) << Line;
        // A copy that shrinks as the keys are tried; what is left at the end was named but not
        // pressed.
        std::string KeyPart(Line.substr(0, Dash));
        const std::string_view Says = Line.substr(Dash + 3);
        const Said* Known = nullptr;
        for (const Said& S : Lines)
            if (Says == S.Says) Known = &S;
        // Must be an ASSERT, since Known is dereferenced below.
        ASSERT_NE(Known, nullptr) << "a help line this test does not know: " << Line;
        Tried.insert(Says);
        for (const Pressed& Key : Known->Keys) {
            SCOPED_TRACE(std::string(Line) + " / " + Key.Name);
            // The key is named by the line...
            const size_t At = KeyPart.find(Key.Name);
            // Erasing at npos would throw, so the test ends here if the line does not name the
            // key.
            ASSERT_NE(At, std::string::npos);
            KeyPart.erase(At, std::string_view(Key.Name).size());
            // ...and does what it says, from the same start every time.
            Options.UseIndex = 1;
            Options.MultiLine = 1;
            Options.MixTasks = 0;
            Options.ExitPrompt = 0;
            Options.ShowSysopInList = 0;
            // 9 is a value no Effect accepts, so a key that leaves these two untouched fails
            // instead of passing on an old value.
            DetailKind = 9;
            InvertedChoice = 9;
            ListSide = SIDE_INBOUND;
            ListPos = ListPosition_T{1, 1};
            Term->PushBytes(Key.Bytes);
            if (Key.ListGoesOn) Term->PushStep([&] { Term->PushBytes(keys::Esc); });
            EXPECT_EQ(ShowSessionList(1, InboundCount, false), Key.Result);
            EXPECT_TRUE(Key.Effect());
        }
        // Nothing the line names is left untried.
        for (const std::string_view Joint : {" or ", "/", " "})
            for (size_t At = KeyPart.find(Joint); At != std::string::npos; At = KeyPart.find(Joint))
                KeyPart.erase(At, Joint.size());
        // The joints go in the order listed: " or " before the single space, otherwise the letters
        // "or" would remain. A key part "Alt+T or F5" shrinks to " or " and then to nothing.
        EXPECT_EQ(KeyPart, "") << Line;
    }
    // The set holds each text once and only texts found in Lines, so equal sizes mean that no
    // entry went unused.
    EXPECT_EQ(Tried.size(), Lines.size()) << "every line this test knows is in the help";
}

TEST_F(SessionListKeysTest, TheHelpBoxShowsTheTablesLinesInEitherLanguage) {
    for (const uint8_t German : {0, 1}) {
        RunEnv.German = German;
        std::vector<std::string> Shown;
        Term->PushBytes(keys::F1);
        Term->PushStep([&] {
            // Rows 3 to 22 are 20 lines, so the table must have exactly 20 rows with a help text;
            // a blank row in the box would add an empty string and fail the comparison.
            for (int Y = 3; Y <= 22; ++Y) {
                std::string Row = Text(8, Y, 68);
                // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row
                // is erased.
                Row.erase(Row.find_last_not_of(' ') + 1);
                Shown.push_back(Row);
            }
            // The "x" goes to the open help box; Alt+X follows in a step of its own and ends the
            // list with CMD_QUIT.
            Term->PushBytes("x");
            Term->PushStep([&] { Term->PushBytes(keys::AltX); });
        });
        Options.ExitPrompt = 0;
        EXPECT_EQ(ShowSessionList(1, InboundCount, false), CMD_QUIT);
        std::vector<std::string> Expected;
        // The English text alone decides whether a row counts, so such a row needs a German text
        // too: a null one cannot become a std::string.
        for (const ListKey_T& Row : ListKeys())
            if (Row.English != nullptr) Expected.push_back(German ? Row.German : Row.English);
        EXPECT_EQ(Shown, Expected);
    }
    RunEnv.German = 0;
}

} // namespace
} // namespace qv
