/*
 * Drives the viewer's main window through a headless terminal and compares the text and colours of
 * its cells with a sample system of known calls. A test calls Start first, which configures the
 * sample, opens the screen at the wanted height and loads a day; it then queues keys and steps and
 * enters the list. The steps run while the list waits for input, so their checks see a finished
 * drawing, and a later step or key queued by one of them depends on what was just checked. Other
 * tests pass commands straight to RunListCommand and look at the reload flags. Options, list
 * position, view date and request flags are globals shared by all of this, so tests put back
 * several that they change.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/session.h"
#include "analysis/task_log.h"
#include "config/colors.h"
#include "config/config_records.h"
#include "foundation/screen.h"
#include "sample_system.h"
#include "screen_fixture.h"
#include "viewer/buffers.h"
#include "viewer/main_loop.h"
#include "viewer/main_window.h"
#include "viewer/session_list.h"
#include "viewer/viewer_state.h"

namespace qv {
namespace {

// The sample's FrontDoor line on 16 December 2026.
class MainWindowTest : public test::HeadlessScreen {
  protected:
    // Left empty because the height differs from test to test. Start opens the screen instead, so
    // a test must call it before using Term or reading cells.
    void SetUp() override {}
    void Start(int Rows) {
        ASSERT_TRUE(Sample.Configure()) << Sample.Messages();
        Open(Rows);
        test::SampleSystem::ResetListState();
        // These requests end a list without a key. One left over from an earlier test would make
        // the first RunList return CMD_REREAD or CMD_REBUILD_ALL.
        RereadRequested = ReindexRequested = false;
        DrawMainWindow();
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    }
    // The session table is global and outlives the fixture, so its entries are freed here for each
    // test.
    void TearDown() override {
        FreeAllSessions();
        HeadlessScreen::TearDown();
    }
    // Runs the list with the given keys; the last one must end it.
    int16_t RunList(const std::string& Keys) {
        // The bytes are queued before the list starts. With an empty string the list is fed by
        // steps the test pushed earlier, or ended by a pending request. Inbound sessions fill 1 to
        // InboundCount and outbound ones follow, so the sample day gives 1 to 5 and 6 to 7.
        Term->PushBytes(Keys);
        return ListSide == SIDE_INBOUND ? ShowSessionList(1, InboundCount, false)
                                        : ShowSessionList(InboundCount + 1, SessionCount, false);
    }

    test::SampleSystem Sample;
};

TEST_F(MainWindowTest, SampleDayAt25Rows) {
    Start(25);
    // Four connected calls and one that never connected come in; one connected
    // call and one busy attempt go out.
    ASSERT_EQ(InboundCount, 5);
    ASSERT_EQ(SessionCount, 7);
    Term->PushStep([&] {
        // Title bar.
        EXPECT_EQ(Text(2, 1, 15), "Quorvel v1.40a6");
        EXPECT_EQ(Text(HeaderLayout.AkaCol, 1, 10), "2:240/1000");
        EXPECT_EQ(Attr(HeaderLayout.AkaCol, 1), Colors.DesktopAka);
        EXPECT_EQ(Text(HeaderLayout.BbsCol, 1, 17), "Harbour Light BBS");
        EXPECT_EQ(Text(HeaderLayout.SysopCol, 1, 15), "Hans Mustermann");
        // List rows: time, name, error mark; the cursor row in MAIN BAR.
        EXPECT_EQ(Text(8, 3, 7), "Inbound");
        // The row is padded to the full 36 columns: 23 characters of text and 13 blanks.
        EXPECT_EQ(Text(7, 4, 36), "10:02:18 Bit Bucket BBS" + std::string(13, ' '));
        EXPECT_EQ(Attr(7, 4), Colors.MainBar);
        EXPECT_EQ(Text(7, 5, 27), "10:15:06 O: Hans Mustermann");
        EXPECT_EQ(Attr(7, 5), Colors.MainOtime) << "a BBS caller";
        // The name has its own colour: the time fills columns 7 to 14, column 15 is blank and the
        // name starts at 16.
        EXPECT_EQ(Attr(16, 5), Colors.MainOsite);
        EXPECT_EQ(Text(7, 6, 17), "14:20:09 Fax call");
        EXPECT_EQ(Attr(7, 6), Colors.MainFtime);
        EXPECT_EQ(Text(6, 7, 24), "!16:40:07 Noisy Line BBS");
        EXPECT_EQ(Attr(6, 7), Colors.MainError);
        EXPECT_EQ(Attr(7, 7), Colors.MainTime);
        // On the cursor row the mark column keeps the error colour with its top bit flipped,
        // unlike row 7 above, which has the plain colour.
        EXPECT_EQ(Attr(6, 4), Colors.MainError ^ 0x80);
        // The list window ends at row N - 5 = 20.
        EXPECT_EQ(Char(5, 20), 0xC8);
        EXPECT_EQ(Text(7, 20, 19), "ENTER - log-extract");
        // State and info windows.
        EXPECT_EQ(Text(59, 4, 1), "1");
        EXPECT_EQ(Text(59, 5, 10), "16.12.2026");
        EXPECT_EQ(Text(51, 10, 25), "Anna Schmidt             ");
        EXPECT_EQ(Text(51, 12, 16), "Luebeck, Germany");
        EXPECT_EQ(Text(51, 14, 15), "InterMail 2.29k");
        EXPECT_EQ(Text(51, 15, 15), "AKA: 2:240/7000");
        EXPECT_EQ(Text(59, 16, 8), "00:00:44");
        EXPECT_EQ(Text(59, 17, 4), " n/a");
        EXPECT_EQ(Text(56, 18, 11), "   1 (53 KB");
        EXPECT_EQ(Attr(56, 18), Colors.InfoData);
        // Counters and key hint on the bottom rows.
        EXPECT_EQ(Text(17, 25, 8), "   4 (3)");
        EXPECT_EQ(Text(29, 25, 1), "/");
        EXPECT_EQ(Text(31, 25, 8), "   1 (1)");
        EXPECT_EQ(Text(47, 25, 9), "   4 (74)");
        EXPECT_EQ(Text(64, 25, 8), "   2 (3)");
        EXPECT_EQ(Text(3, 25, 9), "F1 - Help");
        EXPECT_EQ(Attr(3, 25), Colors.DesktopKeys);
        EXPECT_EQ(Text(18, 24, 24), "Calls in/out (faultless)");
        // The key is queued before the nested step, so that step runs after the bar has moved and
        // the info window shows the second caller.
        Term->PushBytes(test::KEYS_DOWN);
        Term->PushStep([&] {
            EXPECT_EQ(Attr(7, 4), Colors.MainTime) << "the bar left the first row";
            EXPECT_EQ(Attr(7, 5), Colors.MainBar);
            EXPECT_EQ(Text(51, 9, 7), "Sysop: ");
            EXPECT_EQ(Text(51, 10, 15), "Hans Mustermann");
            EXPECT_EQ(Text(51, 15, 7), "Level: ");
            EXPECT_EQ(Text(58, 15, 3), "100");
            Term->PushBytes("\x1b"
                            "x"); // Alt+X
        });
    });
    EXPECT_EQ(RunList(""), CMD_QUIT);
}

TEST_F(MainWindowTest, OutboundSideAt50Rows) {
    Start(50);
    ListSide = SIDE_OUTBOUND;
    ListPos = ListPosition_T{static_cast<int32_t>(InboundCount + 1), 1};
    Term->PushStep([&] {
        EXPECT_EQ(Text(8, 3, 8), "Outbound");
        EXPECT_EQ(Text(7, 4, 21), "09:10:21 The Fine BBS");
        // The busy attempt is counted in SessionCount but puts no text in the row below the
        // connected call.
        EXPECT_EQ(Text(7, 5, 36), std::string(36, ' '));
        EXPECT_EQ(Char(5, 45), 0xC8) << "the list window ends at row N - 5";
        EXPECT_EQ(Text(3, 50, 9), "F1 - Help");
        EXPECT_EQ(Text(51, 10, 12), "Klaus Berger");
        // 49 seconds in the morning: two 30-second units at 0.12.
        EXPECT_EQ(Text(59, 17, 17), " 0.24 EUR        ");
        Term->PushBytes(test::KEYS_ESC);
    });
    EXPECT_EQ(RunList(""), CMD_QUIT);
}

TEST_F(MainWindowTest, KeysReturnTheirCommands) {
    Start(25);
    Options.UseIndex = 1;
    Options.MultiLine = 1;
    struct Case {
        const char* Keys;
        int16_t Code;
    };
    // Alt keys arrive as Escape followed by the letter. The literals are split because a letter
    // such as d is a hex digit and would otherwise be read as part of the \x escape.
    const Case Cases[] = {
        {" ", CMD_SWITCH_SIDE},
        {"\x1bOS", CMD_SWITCH_SIDE - 0} /* F4 */,
        {"\x1b[C", CMD_NEXT_DAY},
        {"\x1b[D", CMD_PREV_DAY},
        {"\x1b[1;5D", CMD_PREV_TASK},
        {"\x1b[1;5C", CMD_NEXT_TASK},
        {"\x1b"
         "d",
         CMD_DATE_DIALOG},
        {"\x1b"
         "t",
         CMD_TASK_DIALOG},
        {"\x1b"
         "n",
         CMD_RELOAD},
        {"\x1b"
         "l",
         CMD_VIEW_LOG},
        {"\x1b"
         "i",
         CMD_REINDEX_TASK},
        {"\x1b[1;5F", CMD_TODAY},
        {"\x1b"
         "w",
         CMD_LIST_KIND},
        {"\x1b"
         "g",
         CMD_SESSION_KIND},
        {"\x06", CMD_CLEAR_FILTER},
        {"\r", 1},
    };
    // Each case enters a new list on the same day. Enter comes last and returns the number of the
    // chosen session, here 1, in place of a command; the check of InvertedChoice after the loop
    // relies on that order.
    for (const Case& C : Cases)
        EXPECT_EQ(RunList(C.Keys), C.Code) << C.Keys;
    EXPECT_EQ(InvertedChoice, 0);
    EXPECT_EQ(RunList("\n"), 1) << "Ctrl+Enter";
    EXPECT_EQ(InvertedChoice, 1);
}

TEST_F(MainWindowTest, RequestRaisedDuringALoadIsKept) {
    Start(25);
    ReindexRequested = true; // raised by the watcher while the day loaded
    // No key is queued, so the request alone has to end the list. The list clears the flag it
    // answers, or the next call would return the same command again.
    EXPECT_EQ(RunList(""), CMD_REBUILD_ALL);
    EXPECT_FALSE(ReindexRequested);
    RereadRequested = true;
    EXPECT_EQ(RunList(""), CMD_REREAD);
    EXPECT_FALSE(RereadRequested);
    // Both at once: the rebuild first; the load it causes clears the reread.
    ReindexRequested = true;
    RereadRequested = true;
    EXPECT_EQ(RunList(""), CMD_REBUILD_ALL);
    EXPECT_TRUE(RereadRequested);
    // No load follows in this test, so the flag is cleared by hand.
    RereadRequested = false;
}

TEST_F(MainWindowTest, KeyHelpNamesTheTaskKeysAsTheyWork) {
    Start(25);
    Term->PushBytes("\x1bOP"); // F1
    Term->PushStep([&] {
        EXPECT_EQ(Text(8, 2, 4), "Help");
        EXPECT_EQ(Text(8, 20, 49), "Ctrl+Cursor le / ri - previous / next task (line)");
        // The two keys come from separate steps, so x is handled by the open help before Esc is
        // sent to end the list.
        Term->PushStep([&] { Term->PushBytes("x"); });
        Term->PushStep([&] { Term->PushBytes(test::KEYS_ESC); });
    });
    EXPECT_EQ(RunList(""), CMD_QUIT);
}

TEST_F(MainWindowTest, AResizeRedrawsAtTheNewSize) {
    Start(25);
    Screen.SetResizeHandler(NoteScreenResized);
    // The size changes inside a step because the list must already be drawn and waiting at 25
    // rows.
    Term->PushStep([&] {
        Term->SetSize(35, 100);
        // The keyboard notices the new size at its next wait; the window is
        // redrawn before the one after.
        Term->PushPause(2);
        Term->PushStep([&] {
            EXPECT_EQ(Char(5, 30), 0xC8) << "the list window ends at row N - 5";
            EXPECT_EQ(Text(3, 35, 9), "F1 - Help");
            EXPECT_EQ(Text(7, 4, 23), "10:02:18 Bit Bucket BBS");
            Term->PushBytes(test::KEYS_ESC);
        });
    });
    EXPECT_EQ(RunList(""), CMD_QUIT);
    // The handler sits on the shared Screen object and would otherwise stay set for later tests.
    Screen.SetResizeHandler(nullptr);
}

TEST_F(MainWindowTest, ReadingStatusAndGermanLabels) {
    Start(25);
    ShowReadingStatus(false, true, "/logs/LINE1.LOG");
    EXPECT_NE(Text(1, 12, 80).find("Creating Index for /logs/LINE1.LOG"), std::string::npos)
        << Text(1, 12, 80);
    // Each ShowReadingStatus is paired with a restore, which takes the status text off row 12
    // again.
    RestoreReadingStatus();
    EXPECT_EQ(Text(1, 12, 80).find("Creating Index"), std::string::npos);
    ShowReadingStatus(true, false, "/logs/LINE1.LOG");
    EXPECT_NE(Text(1, 12, 80).find("Please wait..."), std::string::npos);
    RestoreReadingStatus();

    RunEnv.German = 1;
    // The labels are chosen while drawing, so a change of language shows only after a redraw.
    DrawMainWindow();
    EXPECT_EQ(Text(8, 25, 5), "Hilfe");
    EXPECT_EQ(Text(31, 3, 11), "F4-Wechseln");
    // The bytes \x94 and \xE1 are ö and ß in the DOS code page. The literal breaks after \xE1
    // because the following e would count as a hex digit.
    EXPECT_EQ(Text(48, 24, 28), "Dateien in/out (Gr\x94\xE1"
                                "e in KB)");
    EXPECT_EQ(Text(7, 20, 17), "ENTER - Logauszug");
    RunEnv.German = 0;
}

// RunListCommand raises flags but does not lower them, so Flags is emptied before a check that
// needs a fresh start. A plain day change sets DayChanged alone; a change of task asks for a full
// reload.
TEST_F(MainWindowTest, DayAndTaskCommands) {
    Start(25);
    Options.MultiLine = 1;
    ReloadFlags_T Flags;
    ViewDate = GetToday();
    RunListCommand(CMD_NEXT_DAY, Flags);
    EXPECT_FALSE(Flags.DayChanged) << "no day after today";
    EXPECT_EQ(ViewDate, GetToday());
    RunListCommand(CMD_PREV_DAY, Flags);
    EXPECT_TRUE(Flags.DayChanged);
    EXPECT_FALSE(Flags.FullReload);
    // The sample's clock stands at 17 December 2026, so one day back is the 16th.
    EXPECT_EQ(ViewDate, (Date_T{16, 12, 2026}));

    Flags = {};
    Options.CurrentTask = 1;
    RunListCommand(CMD_PREV_TASK, Flags);
    EXPECT_EQ(Options.CurrentTask, 1) << "task 1 is the first";
    EXPECT_FALSE(Flags.FullReload);
    RunListCommand(CMD_NEXT_TASK, Flags);
    EXPECT_EQ(Options.CurrentTask, 2);
    EXPECT_TRUE(Flags.FullReload);
    Flags = {};
    RunListCommand(CMD_NEXT_TASK, Flags);
    EXPECT_EQ(Options.CurrentTask, 2) << "task 2 is the last";
    Options.MultiLine = 0;
    RunListCommand(CMD_PREV_TASK, Flags);
    EXPECT_EQ(Options.CurrentTask, 2) << "without MULTI_LINE the task keys do nothing";

    Flags = {};
    Options.MixTasks = 1;
    RunListCommand(CMD_PREV_DAY, Flags);
    EXPECT_TRUE(Flags.FullReload) << "mixed tasks load through the index";
    Options.MixTasks = 0;

    Flags = {};
    ViewDate = Date_T{16, 12, 2026};
    RunListCommand(CMD_REREAD, Flags);
    EXPECT_EQ(ViewDate, GetToday()) << "yesterday moves to today";
    EXPECT_TRUE(Flags.FullReload);
}

TEST_F(MainWindowTest, ADayChangeOnALineWithoutItsLogShowsAnEmptyDay) {
    std::filesystem::remove(Sample.Dir().dir() + "LOGS/LINE2.LOG");
    Start(25);
    Options.MultiLine = 1;
    Options.CurrentTask = 2;
    PrevTask = 255;             // no line shown before to fall back to
    LogMissingReported.fill(1); // the message about the log was seen already
    Term->PushStep([&] {
        EXPECT_EQ(Text(59, 4, 1), "2");
        Term->PushBytes(test::KEYS_LEFT);
    });
    // Esc waits for a step of its own, so the day change is complete before the loop ends.
    Term->PushStep([&] { Term->PushBytes(test::KEYS_ESC); });
    EXPECT_EQ(RunInteractiveLoop(), 0) << "the program goes on";
    EXPECT_EQ(ViewDate, (Date_T{15, 12, 2026}));
    EXPECT_EQ(Text(59, 5, 10), "15.12.2026") << "the state window follows";
    EXPECT_EQ(SessionCount, 0);
    EXPECT_EQ(Options.CurrentTask, 2);
    // The array is global, so later tests get the missing-log message back.
    LogMissingReported.fill(0);
}

// The Binkley line's days carry no year: they take the year of their most
// recent occurrence up to today, in 2027 and later as in 2026, also through
// the index written on an earlier day.
TEST_F(MainWindowTest, TheBinkleyLineFindsItsDaysInLaterYears) {
    Start(25);
    struct Case {
        Date_T Today;
        Date_T Shown;
    };
    // On 10 June 2027 the next 16 December is still ahead, so the entries belong to 2026; on 20
    // December 2027 it has passed and they belong to 2027. On 2 January 2031 the latest one lies
    // in 2030.
    const Case Cases[] = {{{10, 6, 2027}, {16, 12, 2026}},
                          {{20, 12, 2027}, {16, 12, 2027}},
                          {{2, 1, 2031}, {16, 12, 2030}}};
    for (const Case& C : Cases) {
        // The override lasts for one pass of the loop and must be in place before LoadDay works
        // out the years.
        const ScopedClockOverride Clock(C.Today);
        ViewDate = C.Shown;
        ASSERT_EQ(LoadDay(2), LoadResult_T::Loaded);
        // A fatal check, because the table is read by number next. It counts from 1, and with two
        // inbound sessions the first outbound one is number 3.
        ASSERT_EQ(InboundCount, 2) << C.Today.Year;
        EXPECT_EQ(SessionTable[1]->SystemName, "Point Five");
        EXPECT_EQ(SessionTable[2]->SystemName, "Tiny Node");
        ASSERT_GE(SessionCount, 3);
        EXPECT_EQ(SessionTable[3]->SystemName, "The Fine BBS");
    }
}

TEST_F(MainWindowTest, SwitchingSidesKeepsThePosition) {
    Start(25);
    ReloadFlags_T Flags;
    ListSide = SIDE_INBOUND;
    ListPos = ListPosition_T{1, 3};
    RunListCommand(CMD_SWITCH_SIDE, Flags);
    EXPECT_EQ(ListSide, SIDE_OUTBOUND);
    // The outbound side has not been visited since Start reset the list state, so it opens on its
    // first entry, number 6. Switching back must restore the inbound position, not reset it.
    EXPECT_EQ(ListPos, (ListPosition_T{static_cast<int32_t>(InboundCount + 1), 1}));
    RunListCommand(CMD_SWITCH_SIDE, Flags);
    EXPECT_EQ(ListSide, SIDE_INBOUND);
    EXPECT_EQ(ListPos, (ListPosition_T{1, 3}));
    // Both sides come from the day already loaded, so a switch asks for no reload.
    EXPECT_FALSE(Flags.FullReload || Flags.DayChanged);
}

} // namespace
} // namespace qv
